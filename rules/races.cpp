#include "rules/races.h"

#include <algorithm>

#include "fw/dialogs.h"
#include "fw/text.h"
#include "rules/datafolder.h"
#include "rules/rulesfile.h"
#include "rules/skills.h"
#include "rules/stringstuff.h"

using namespace fw;

namespace racesModule {

namespace {

Dictionary<RaceInfoPtr> races;
Dictionary<RaceTypePtr> raceTypes;
QStringList racesLines;

const QString kBlankTab = QStringLiteral(" \t");

// Cuts the keyword found at q (1-based) and its value out of text; what follows stays.
QString CutOut(const QString& text, int q, const QString& keyword, const QString& value) {
    return Left(text, q - 1) + Mid(text, q + Len(keyword) + Len(value));
}

void ParseRaceLine(const QString& line) {
    auto r = std::make_shared<RaceInfoClass>();
    const int p = InStr(line, ":");
    if (p == 0) {
        MsgBox("Race line has no name");
        return;
    }
    r->name = Left(line, p - 1);
    QString a = StringStuff::StripTrailingChars(Mid(line, p + 1), kBlankTab);

    r->raceType = "Humanoid";
    if (const int q = InStr(a, "type="); q > 0) {
        const QString v = StringStuff::FindUntil(Mid(a, q + 5), "\t");
        r->raceType = v;
        a = CutOut(a, q, "type=", v);
    }

    r->size = "M";
    if (const int q = InStr(a, "size="); q > 0) {
        const QString v = StringStuff::FindUntil(Mid(a, q + 5), kBlankTab);
        r->size = Left(v, 1);
        if (InStr("FDTSMLHCGV", v) == 0) {
            MsgBox(r->name + " race has invalid size");
            return;
        }
        a = CutOut(a, q, "size=", v);
    }

    r->HD = 1;
    if (const int q = InStr(a, "HD="); q > 0) {
        const QString v = StringStuff::FindUntil(Mid(a, q + 3), kBlankTab);
        if (Same(Left(v, 1), "V")) {
            r->HDVariable = true;
        } else {
            r->HDVariable = false;
            // Below 1 would give every character of the race hit dice its document can't hold.
            r->HD = std::max(1, ToInt32(Val(v)));
        }
        a = CutOut(a, q, "HD=", v);
    }

    r->PointBonus = InStr(a, "PointBonus") > 0;

    if (const int q = InStr(a, "skills["); q > 0) {
        const QString b = Mid(a, q + 7);
        const int e = InStr(b, "]");
        if (e == 0) {
            MsgBox(r->name + " race skill list is missing a ']'");
            return;
        }
        for (const QString& field : Split(Left(b, e - 1), ",")) {
            r->racialSkillsAsString +=
                ";" + StringStuff::StripTrailingChars(StringStuff::StripLeading(field, " "), " ");
        }
        a = Left(a, q - 1) + Mid(b, e + 1);
    }

    r->RacialSkillModifier = std::make_shared<Dictionary<double>>();
    a = StringStuff::StripTrailingChars(StringStuff::StripLeading(a, kBlankTab), kBlankTab);
    a = ReplaceAll(a, "\t", "~");
    const QStringList fields = Split(a, "~");
    for (const QString& field : fields) {
        const int e = InStr(field, "=");
        if (e == 0) continue;
        const double n = Val(Mid(field, e + 1));
        if (n != 0) r->RacialSkillModifier->SetValue(Left(field, e - 1), n);
    }

    races.SetValue(r->name, r);
}

void ParseTypeLine(const QString& line) {
    auto t = std::make_shared<raceTypeInfoClass>();
    const int p = InStr(line, ":");
    if (p == 0) return;
    t->name = Left(line, p - 1);
    const QString a = StringStuff::StripLeading(Mid(line, p + 1), kBlankTab);
    t->PerLevel = 2;
    if (const int q = InStr(a, "PerLevel="); q > 0) {
        t->PerLevel = ToInt32(Val(StringStuff::FindUntil(Mid(a, q + 9), "\t")));
    }
    raceTypes.SetValue(t->name, t);
}

RaceInfoPtr Find(const QString& race) {
    return races.Lookup(race);
}

}  // namespace

void Init() {
    races = Dictionary<RaceInfoPtr>();
    raceTypes = Dictionary<RaceTypePtr>();
}

std::int32_t LoadRaces() {
    const FolderItem f = rules::DataFolder().Child("Races.txt");
    if (!f.Exists()) {
        MsgBox("The 'Races.txt' file is missing. Tallivar cannot proceed without it.");
        return 1;
    }
    QStringList lines;
    if (!rules::ReadRulesLines(f, lines)) return 1;
    racesLines += lines;
    ParseRacesLines(lines);
    return 0;
}

void ParseRacesLines(const QStringList& lines) {
    enum class Section { None, Race, Type } section = Section::None;
    for (const QString& line : lines) {
        if (line.startsWith(u'#')) {
            if (InStr(line, "#race") == 1) {
                section = Section::Race;
            } else if (InStr(line, "#type") == 1) {
                section = Section::Type;
            }
            continue;
        }
        if (section == Section::Race) {
            ParseRaceLine(line);
        } else if (section == Section::Type) {
            ParseTypeLine(line);
        }
    }
}

void Release() {
    racesLines.clear();
    races.Clear();
    raceTypes.Clear();
}

QString GetRaceTypeList() {
    return GetRaceTypeNames().join(';');
}

QStringList GetRaceTypeNames() {
    QStringList names;
    names.reserve(raceTypes.Count());
    for (const auto& [key, type] : raceTypes) names << type->name;
    return names;
}

QString GetRaceListForType(const QString& type) {
    return GetRaceNamesForType(type).join(';');
}

QStringList GetRaceNamesForType(const QString& type) {
    QStringList names;
    for (const auto& [key, race] : races) {
        if (Same(race->raceType, type)) names << race->name;
    }
    return names;
}

void GetDataForRace(const QString& name, RaceInfoPtr& race) {
    if (name.isEmpty()) return;
    if (RaceInfoPtr r = Find(name)) race = r;
}

std::int32_t GetPointsForRace(const QString& race) {
    const RaceInfoPtr r = Find(race);
    const RaceTypePtr t = raceTypes.Lookup(r ? r->raceType : QString());
    return t ? t->PerLevel : 0;
}

bool RaceHasPointBouns(const QString& race) {
    const RaceInfoPtr r = Find(race);
    return r && r->PointBonus;
}

bool RaceHasSkills(const QString& race) {
    const RaceInfoPtr r = Find(race);
    return r && r->HDVariable;
}

bool RaceExists(const QString& name) {
    return races.HasKey(name);
}

bool RaceTypeExists(const QString& name) {
    return raceTypes.HasKey(name);
}

bool IsRacialSkill(const QString& race, const QString& skill) {
    const RaceInfoPtr r = Find(race);
    if (!r) return false;
    return Skills::ListNamesSkill(r->racialSkillsAsString, skill);
}

const Dictionary<RaceInfoPtr>& Races() {
    return races;
}

const Dictionary<RaceTypePtr>& RaceTypes() {
    return raceTypes;
}

}  // namespace racesModule
