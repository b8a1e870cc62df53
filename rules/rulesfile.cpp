#include "rules/rulesfile.h"

#include "fw/text.h"
#include "rules/skills.h"
#include "rules/stringstuff.h"

namespace rules {

bool ReadRulesLines(const fw::FolderItem& file, QStringList& lines) {
    auto in = file.OpenAsTextFile();
    if (!in) return false;
    ReadRulesLines(*in, lines);
    in->Close();
    return true;
}

void ReadRulesLines(fw::TextInputStream& in, QStringList& lines) {
    do {
        lines << in.ReadLine();
    } while (!in.EndOfFile());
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
