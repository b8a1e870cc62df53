#include "rules/skills.h"

#include <QHash>
#include <QSet>

#include "fw/dialogs.h"
#include "fw/text.h"
#include "rules/datafolder.h"
#include "rules/rulesfile.h"
#include "rules/stringstuff.h"

using namespace fw;

namespace {
const QString kBlankTab = QStringLiteral(" \t");
}

void SkillClass::LoadSubSkills(const QString& line) {
    if (line.isEmpty()) return;
    const int p = InStr(line, ":");
    QString t = StringStuff::StripLeading(p > 0 ? Mid(line, p + 1) : line, kBlankTab);
    t.replace(u'\t', u';');
    if (t.endsWith(u';')) t.chop(1);
    t.remove(u'\'');
    subskills = t;
}

namespace Skills {

namespace {

Dictionary<SkillPtr> skillData;
QStringList skillLines;
QStringList subSkillLines;
// Folded name before ":" of each sub-skills line to the first line of that name.
QHash<QString, std::int32_t> subSkillLineByName;

SubSkillsViewFactory viewFactory;
std::shared_ptr<SubSkillsView> ssWindow;
SubSkillsListener subSkillsListener;

QString LineKey(const QString& name) {
    return StringStuff::StripTrailingChars(name, kBlankTab).toCaseFolded();
}

void IndexSubSkillLines() {
    subSkillLineByName.clear();
    for (std::int32_t i = 0; i < subSkillLines.size(); ++i) {
        const int p = InStr(subSkillLines[i], ":");
        if (p == 0) continue;
        const QString key = LineKey(Left(subSkillLines[i], p - 1));
        if (!subSkillLineByName.contains(key)) subSkillLineByName.insert(key, i);  // first wins
    }
}

// The skill's sub-skill names, as "Skill(sub)", in list order.
QStringList SubSkillNames(const SkillClass& r) {
    QStringList names;
    for (const QString& sub : Split(r.subskills, ";")) names << r.name + "(" + sub + ")";
    return names;
}

QSet<QString> Folded(const QStringList& names) {
    QSet<QString> out;
    for (const QString& n : names) out.insert(n.toCaseFolded());
    return out;
}

// The names of from that to does not hold, compared whole and ignoring case, in from's order.
QStringList Missing(const QStringList& from, const QStringList& to) {
    const QSet<QString> present = Folded(to);
    QStringList out;
    for (const QString& n : from) {
        if (!present.contains(n.toCaseFolded())) out << n;
    }
    return out;
}

}  // namespace

void SetSubSkillsViewFactory(SubSkillsViewFactory factory) {
    viewFactory = std::move(factory);
}

std::shared_ptr<SubSkillsView> SSWindow() {
    return ssWindow;
}

void SetSubSkillsListener(SubSkillsListener listener) {
    subSkillsListener = std::move(listener);
}

void Init() {
    skillData = Dictionary<SkillPtr>();
    ssWindow = viewFactory ? viewFactory() : nullptr;
}

std::int32_t LoadSkills() {
    const FolderItem f = rules::DataFolder().Child("Skills-3.5.txt");
    if (!f.Exists()) {
        MsgBox("The 'Skills-3.5.txt' file is missing. Tallivar cannot proceed without it");
        return 1;
    }
    QStringList lines;
    if (!rules::ReadRulesLines(f, lines)) return 1;
    // The sub-skills file is optional: without it the skills simply have none.
    QStringList subs;
    if (!rules::ReadRulesLines(rules::DataFolder().Child("SubSkills.txt"), subs)) {
        subs = subSkillLines;
    }
    ParseSkillsLines(lines, subs);
    if (ssWindow) ssWindow->Relist();
    return 0;
}

void ParseSkillsLines(const QStringList& lines, const QStringList& subLines) {
    skillLines = lines;
    subSkillLines = subLines;
    IndexSubSkillLines();
    bool inSection = false;
    for (const QString& line : skillLines) {
        if (line.startsWith(u'#')) {
            inSection = InStr(line, "#skills") == 1;
        } else if (inSection) {
            ParseSkillLine(line);
        }
    }
}

void ParseSkillLine(const QString& line) {
    const int p = InStr(line, ":");
    if (p == 0) return;
    auto r = std::make_shared<SkillClass>();
    r->name = Left(line, p - 1);
    const QString attrs = StringStuff::StripLeading(Mid(line, p + 1), kBlankTab);

    r->ability = -1;
    if (const int q = InStr(attrs, "Ability="); q > 0) {
        r->ability = GetConstForAbility(StringStuff::FindUntil(Mid(attrs, q + 8), kBlankTab));
    }
    r->subskill = InStr(attrs, "subskill") > 0;
    if (r->subskill) {
        if (const std::int32_t i = FindSubSkillIndex(r->name); i >= 0) {
            r->LoadSubSkills(subSkillLines.at(i));
        }
    }
    r->armourpenalty = InStr(attrs, "armourpenalty") > 0 || InStr(attrs, "armorpenalty") > 0;
    r->sizemod = InStr(attrs, "sizemod") > 0;
    r->untrained = InStr(attrs, "untrained=no") > 0;
    skillData.SetValue(r->name, r);
}

std::int32_t GetConstForAbility(const QString& s) {
    static const char* const kAbilities[] = {"str", "dex", "con", "int", "wis", "cha"};
    const QString head = Left(s, 3);
    for (std::int32_t i = 0; i < 6; ++i) {
        if (Same(head, kAbilities[i])) return i;
    }
    return -1;
}

std::int32_t FindSubSkillIndex(const QString& name) {
    // The line of exactly this name first, so that "Craft Magic:" cannot lend Craft its list.
    if (const auto it = subSkillLineByName.constFind(LineKey(name));
        it != subSkillLineByName.cend()) {
        return *it;
    }
    const int n = Len(name);
    for (std::int32_t i = 0; i < subSkillLines.size(); ++i) {
        if (Same(Left(subSkillLines[i], n), name)) return i;
    }
    return -1;
}

void Release() {
    skillData.Clear();
    skillLines.clear();
    subSkillLines.clear();
    subSkillLineByName.clear();
    ssWindow.reset();
}

std::int32_t GetAllSkills(std::vector<SkillPtr>& skills, bool flag) {
    (void)flag;
    skills = skillData.Values();
    return skillData.Count();
}

SkillPtr GetSkillData(const QString& name) {
    return skillData.Lookup(StringStuff::FindUntil(name, "("));
}

bool IsASubSkill(const QString& name) {
    const SkillPtr s = GetSkillData(name);
    return s && s->subskill;
}

bool SkillExists(const QString& name) {
    const int open = InStr(name, "(");
    if (open == 0) return skillData.HasKey(name);
    const SkillPtr s = skillData.Lookup(Left(name, open - 1));
    if (!s || !s->subskill) return false;
    return InStr(s->subskills, ReplaceAll(Mid(name, open + 1), ")", "")) > 0;
}

bool ListNamesSkill(const QString& list, const QString& skill) {
    if (fw::InStr(list, skill) > 0) return true;
    if (!IsASubSkill(skill)) return false;
    if (const int q = fw::InStr(skill, "..."); q > 0) {
        return fw::InStr(list, fw::Left(skill, q - 2)) > 0;
    }
    return fw::InStr(list, StringStuff::FindUntil(skill, "(") + "(...)") > 0;
}

void GetSkillStringArray(QStringList& names) {
    names.clear();
    for (const auto& [key, r] : skillData) {
        if (!r->subskill) {
            names << key;
            continue;
        }
        for (const QString& sub : Split(r->subskills, ";")) names << key + "(" + sub + ")";
    }
}

QStringList GetSubSkillList(const QString& skill) {
    QStringList result;
    for (const auto& [key, r] : skillData) {
        if (!r->subskill) continue;
        if (skill.isEmpty()) {
            result << r->name;
        } else if (Same(r->name, skill)) {
            return Split(r->subskills, ";");
        }
    }
    return result;
}

bool SubSkillNameFits(const QString& name) {
    static const QString kSeparators = QStringLiteral(";\t\r\n:[],=_'");
    for (const QChar c : name) {
        if (kSeparators.contains(c)) return false;
    }
    return true;
}

bool UpdateSubSkills(const QString& skill, const QStringList& subs, bool* written) {
    const SkillPtr r = skillData.Lookup(skill);
    if (!r || !r->subskill) return false;
    for (const QString& sub : subs) {
        if (!SubSkillNameFits(sub)) return false;
    }
    // Every name carries its skill's, so only this skill's names can come or go.
    const QStringList before = SubSkillNames(*r);
    r->subskills = Join(subs, ";");
    const bool wrote = WriteSubSkills();
    if (written) *written = wrote;
    const QStringList after = SubSkillNames(*r);
    const QStringList added = Missing(after, before);
    const QStringList removed = Missing(before, after);
    if (subSkillsListener) subSkillsListener(added, removed);
    return true;
}

bool WriteSubSkills() {
    // CreateTextFile writes beside the old file and swaps it in only once all is written.
    auto out = rules::DataFolder().Child("SubSkills.txt").CreateTextFile();
    bool written = false;
    if (out) {
        out->WriteLine("#Predefined sub skills");
        for (const auto& [key, r] : skillData) {
            if (!r->subskill) continue;
            QString line = r->name + ":\t";
            if (!r->subskills.isEmpty()) {
                line += "'" + QString(r->subskills).replace(u';', "'\t'") + "'";
            }
            out->WriteLine(line);
        }
        written = out->Close();
    }
    if (!written) MsgBox("Could not write subskill list to file");
    return written;
}

Dictionary<SkillPtr>& SkillTable() {
    return skillData;
}

}  // namespace Skills
