#include "rules/charclasses.h"

#include "fw/dialogs.h"
#include "fw/text.h"
#include "rules/datafolder.h"
#include "rules/rulesfile.h"
#include "rules/skills.h"
#include "rules/stringstuff.h"

using namespace fw;

namespace CharClasses {

namespace {

Dictionary<CharClassPtr> classes;
QStringList classLines;

const QString kBlankTab = QStringLiteral(" \t");

// A script is a file of the data folder itself; anything that could reach elsewhere is none.
bool NamesADataFile(const QString& name) {
    return !name.isEmpty() && InStr(name, "/") == 0 && InStr(name, "\\") == 0 &&
           InStr(name, "..") == 0;
}

}  // namespace

void Init() {
    classes = Dictionary<CharClassPtr>();
}

std::int32_t LoadClasses() {
    const FolderItem f = rules::DataFolder().Child("Class_Skills.txt");
    if (!f.Exists()) {
        MsgBox("The 'Class_Skills.txt' file is missing. Tallivar cannot proceed without it");
        return 1;
    }
    QStringList lines;
    if (!rules::ReadRulesLines(f, lines)) return 1;
    classLines = lines;
    ParseClassLines(classLines);
    return 0;
}

void ParseClassLines(const QStringList& lines) {
    bool inSection = false;
    for (const QString& line : lines) {
        if (line.startsWith(u'#')) {
            // Any other marker, a comment included, ends the section.
            inSection = InStr(line, "#class_skills") == 1;
        } else if (inSection) {
            ParseClassLine(line);
        }
    }
}

void ParseClassLine(const QString& line) {
    const int p = InStr(line, ":");
    if (p == 0) return;
    auto data = std::make_shared<CharClassData>();
    data->name = Left(line, p - 1);
    const QString rest = StringStuff::StripLeading(Mid(line, p + 1), kBlankTab);

    data->PointsPerLevel = 2;
    if (const int q = InStr(rest, "PerLevel="); q > 0) {
        const std::int32_t n = ToInt32(Val(StringStuff::FindUntil(Mid(rest, q + 9), kBlankTab)));
        if (n > 0) data->PointsPerLevel = n;
    }

    if (const int q = InStr(rest, "skills["); q > 0) {
        const QString b = Mid(rest, q + 7);
        const int e = InStr(b, "]");
        QString list;
        if (e == 0) {
            MsgBox("Class skill list is missing a ']'");
        } else {
            list = Left(b, e - 1);
        }
        for (const QString& item : Split(list, ",")) {
            data->classSkillsAsString +=
                StringStuff::StripTrailingChars(StringStuff::StripLeading(item, kBlankTab),
                                                kBlankTab) +
                ";";
        }
    }

    data->usesDomains = InStr(rest, "Domains") > 0;

    if (const int q = InStr(rest, "scriptFile="); q > 0) {
        const QString name = StringStuff::FindUntil(Mid(rest, q + 11), kBlankTab);
        if (NamesADataFile(name)) {
            const FolderItem f = rules::DataFolder().Child(name);
            if (f.Exists()) LoadScript(f, *data);
        }
    }

    classes.SetValue(data->name, data);
}

void LoadScript(const FolderItem& f, CharClassData& data) {
    data.classScript.clear();
    auto in = f.OpenAsTextFile();
    if (!in) return;
    data.classScript = in->ReadAll();
    in->Close();
}

void Release() {
    classLines.clear();
    classes.Clear();
}

QString GetClassList() {
    return GetClassNames().join(';');
}

QStringList GetClassNames() {
    return classes.Keys();
}

std::int32_t GetPointsPerLevel(const QString& cls) {
    const CharClassPtr c = classes.Lookup(cls);
    return c ? c->PointsPerLevel : 0;
}

bool GetClassData(const QString& cls, CharClassPtr& data) {
    const CharClassPtr c = classes.Lookup(cls);
    if (!c) return false;
    data = c;
    return true;
}

bool IsClassSkill(const QString& cls, const QString& skill) {
    // The Expert's class skills are chosen per character, by the sheet.
    if (Same(cls, QStringLiteral("Expert"))) return false;
    const CharClassPtr c = classes.Lookup(cls);
    return c && Skills::ListNamesSkill(c->classSkillsAsString, skill);
}

bool ClassExists(const QString& cls) {
    return classes.HasKey(cls);
}

const Dictionary<CharClassPtr>& Classes() {
    return classes;
}

}  // namespace CharClasses
