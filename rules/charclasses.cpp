#include "rules/charclasses.h"

#include <QFileInfo>
#include <QHash>

#include "fwcore/dialogs.h"
#include "fwcore/text.h"
#include "rules/datafolder.h"
#include "rules/rulesfile.h"
#include "rules/skills.h"
#include "rules/stringstuff.h"

using namespace fw;
using namespace Qt::StringLiterals;

namespace CharClasses {

namespace {

Dictionary<CharClassPtr> classes;

constexpr QStringView kBlankTab = u" \t";

// A script is a file of the data folder itself; anything that could reach elsewhere is none.
bool NamesADataFile(QStringView name) {
    return !name.isEmpty() && name != u"." && IndexOfChar(name, u'/') < 0 &&
           IndexOfChar(name, u'\\') < 0 && !name.contains(QStringView(u".."));
}

// A named script file that can be run: there, and not a plain file that is empty. Nothing of
// it is read: start-up holds no script, whatever the folder holds.
FolderItem ScriptFile(const QString& name) {
    const FolderItem f = rules::DataFolder().Child(name);
    if (!f.Exists()) return FolderItem();
    const QFileInfo info(f.AbsolutePath());
    return info.isFile() && info.size() == 0 ? FolderItem() : f;
}

// What parsing one file keeps from line to line: the script files found, by name, so that
// classes naming one script look for it once; the skill lists classes repeat; a working copy.
struct ClassParse {
    // Where the line read is, for its messages.
    QString fileName;
    qsizetype lineNumber = 0;
    QHash<QString, FolderItem> scripts;
    rules::SharedTexts texts;
    QString list;
};

void ParseClass(QStringView line, ClassParse& parse) {
    const qsizetype p = IndexOfChar(line, u':');
    if (p < 0) return;
    auto data = std::make_shared<CharClassData>();
    data->name = line.first(p).toString();
    const QStringView rest = StringStuff::StripLeading(line.sliced(p + 1), kBlankTab);

    data->PointsPerLevel = 2;
    if (const qsizetype q = IndexOfAscii(rest, "PerLevel="_L1); q >= 0) {
        const std::int32_t n = ToInt32(Val(StringStuff::FindUntil(rest.sliced(q + 9), kBlankTab)));
        if (n > 0) data->PointsPerLevel = n;
    }

    if (const qsizetype q = IndexOfAscii(rest, "skills["_L1); q >= 0) {
        const QStringView b = rest.sliced(q + 7);
        const qsizetype e = IndexOfChar(b, u']');
        QStringView list;
        if (e < 0) {
            MsgBox(rules::LineMessage("Class skill list is missing a ']'", parse.fileName,
                                      parse.lineNumber));
        } else {
            list = b.first(e);
        }
        // Each item followed by ";".
        QString& skills = parse.list;
        skills.resize(0);
        StringStuff::ForEachField(list, u',', [&skills](QStringView item) {
            skills += StringStuff::StripTrailingChars(StringStuff::StripLeading(item, kBlankTab),
                                                      kBlankTab);
            skills += u';';
        });
        data->classSkillsAsString = parse.texts.Get(skills);
    }

    data->usesDomains = IndexOfAscii(rest, "Domains"_L1) >= 0;

    if (const qsizetype q = IndexOfAscii(rest, "scriptFile="_L1); q >= 0) {
        const QStringView name = StringStuff::FindUntil(rest.sliced(q + 11), kBlankTab);
        if (NamesADataFile(name)) {
            const QString key = name.toString();
            auto found = parse.scripts.constFind(key);
            if (found == parse.scripts.cend()) found = parse.scripts.insert(key, ScriptFile(key));
            data->classScript = *found;
        }
    }

    classes.SetValue(data->name, data);
}

void ParseClasses(const std::vector<QStringView>& lines, const QString& fileName) {
    // Each line of the section, with its number in the file; any other marker, a comment
    // included, ends it.
    const auto walk = [&lines](auto&& f) {
        bool inSection = false;
        for (size_t i = 0; i < lines.size(); ++i) {
            const QStringView line = lines[i];
            if (line.startsWith(u'#')) {
                inSection = StartsWithAscii(line, "#class_skills"_L1);
            } else if (inSection) {
                f(line, static_cast<qsizetype>(i) + 1);
            }
        }
    };
    int count = 0;
    walk([&count](QStringView, qsizetype) { ++count; });
    classes.Reserve(classes.Count() + count);
    ClassParse parse;
    parse.fileName = fileName;
    walk([&parse](QStringView line, qsizetype number) {
        parse.lineNumber = number;
        ParseClass(line, parse);
    });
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
    rules::RulesText text;
    if (!text.Read(f)) return 1;
    ParseClasses(text.Lines(), f.Name());
    return 0;
}

void ParseClassLines(const QStringList& lines) {
    ParseClasses(rules::RulesText(lines).Lines(), QStringLiteral("Class_Skills.txt"));
}

void ParseClassLine(const QString& line) {
    ClassParse parse;
    ParseClass(line, parse);
}

std::optional<QString> LoadScript(const FolderItem& f, QString* error) {
    auto in = f.OpenAsTextFile(error);
    if (!in) return std::nullopt;
    QString text = in->ReadAll();
    in->Close();
    return text;
}

void Release() {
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
