#include "rules/rulesfile.h"

#include "fw/text.h"
#include "rules/skills.h"
#include "rules/stringstuff.h"

namespace rules {

bool ReadRulesLines(const fw::FolderItem& file, QStringList& lines) {
    auto in = file.OpenAsTextFile();
    if (!in) return false;
    do {
        lines << in->ReadLine();
    } while (!in->EndOfFile());
    in->Close();
    return true;
}

bool ListNamesSkill(const QString& list, const QString& skill) {
    if (fw::InStr(list, skill) > 0) return true;
    if (!Skills::IsASubSkill(skill)) return false;
    if (const int q = fw::InStr(skill, "..."); q > 0) {
        return fw::InStr(list, fw::Left(skill, q - 2)) > 0;
    }
    return fw::InStr(list, StringStuff::FindUntil(skill, "(") + "(...)") > 0;
}

}  // namespace rules
