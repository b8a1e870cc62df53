#include "rules/races.h"

#include <QHash>
#include <algorithm>
#include <cstring>

#include "fwcore/dialogs.h"
#include "fwcore/text.h"
#include "rules/datafolder.h"
#include "rules/rulesfile.h"
#include "rules/skills.h"
#include "rules/stringstuff.h"

using namespace fw;
using namespace Qt::StringLiterals;

namespace racesModule {

namespace {

Dictionary<RaceInfoPtr> races;
Dictionary<RaceTypePtr> raceTypes;

constexpr QStringView kBlankTab = u" \t";

// What parsing one file keeps from line to line: the texts races repeat (types, sizes, the
// skills they name, their lists) and working copies.
struct RaceParse {
    // Where the line read is, for its messages.
    QString fileName;
    qsizetype lineNumber = 0;
    rules::SharedTexts texts;
    QString rest;
    QString list;
    // Races with the same bonuses share one table of them (no bonuses, most often), found by
    // the bonuses written out.
    QHash<QString, std::shared_ptr<Dictionary<double>>> bonusTables;
    QString bonuses;
};

// Appends the bits of d to key, four characters that may be anything.
void AppendBits(QString& key, double d) {
    char16_t bits[4];
    static_assert(sizeof bits == sizeof d);
    std::memcpy(bits, &d, sizeof d);
    key.append(reinterpret_cast<const QChar*>(bits), 4);
}

void ParseRaceLine(QStringView line, RaceParse& parse) {
    auto r = std::make_shared<RaceInfoClass>();
    const qsizetype p = IndexOfChar(line, u':');
    if (p < 0) {
        MsgBox(rules::LineMessage("Race line has no name", parse.fileName, parse.lineNumber));
        return;
    }
    r->name = line.first(p).toString();
    // The keywords below are cut out of a as they are read: what follows one is read without it.
    QString& a = parse.rest;
    a.resize(0);
    a.append(StringStuff::StripTrailingChars(line.sliced(p + 1), kBlankTab));

    static const QString kHumanoid = QStringLiteral("Humanoid");
    r->raceType = kHumanoid;
    if (const qsizetype q = IndexOfAscii(a, "type="_L1); q >= 0) {
        const QStringView v = StringStuff::FindUntil(QStringView(a).sliced(q + 5), u"\t");
        r->raceType = parse.texts.Get(v);
        a.remove(q, 5 + v.size());
    }

    static const QString kMedium = QStringLiteral("M");
    r->size = kMedium;
    if (const qsizetype q = IndexOfAscii(a, "size="_L1); q >= 0) {
        const QStringView v = StringStuff::FindUntil(QStringView(a).sliced(q + 5), kBlankTab);
        r->size = parse.texts.Get(v.first(std::min<qsizetype>(v.size(), 1)));
        if (v.isEmpty() || QStringView(u"FDTSMLHCGV").indexOf(v, 0, Qt::CaseInsensitive) < 0) {
            MsgBox(rules::LineMessage(r->name + " race has invalid size", parse.fileName,
                                      parse.lineNumber));
            return;
        }
        a.remove(q, 5 + v.size());
    }

    r->HD = 1;
    if (const qsizetype q = IndexOfAscii(a, "HD="_L1); q >= 0) {
        const QStringView v = StringStuff::FindUntil(QStringView(a).sliced(q + 3), kBlankTab);
        if (StartsWithAscii(v, "V"_L1)) {
            r->HDVariable = true;
        } else {
            r->HDVariable = false;
            // Below 1 would give every character of the race hit dice its document can't hold.
            r->HD = std::max(1, ToInt32(Val(v)));
        }
        a.remove(q, 3 + v.size());
    }

    r->PointBonus = IndexOfAscii(a, "PointBonus"_L1) >= 0;

    if (const qsizetype q = IndexOfAscii(a, "skills["_L1); q >= 0) {
        const QStringView b = QStringView(a).sliced(q + 7);
        const qsizetype e = IndexOfChar(b, u']');
        if (e < 0) {
            MsgBox(rules::LineMessage(r->name + " race skill list is missing a ']'", parse.fileName,
                                      parse.lineNumber));
            return;
        }
        QString& list = parse.list;
        list.resize(0);
        StringStuff::ForEachField(b.first(e), u',', [&list](QStringView field) {
            list += u';';
            list += StringStuff::StripTrailingChars(StringStuff::StripLeading(field, u" "), u" ");
        });
        r->racialSkillsAsString = parse.texts.Get(list);
        a.remove(q, 7 + e + 1);
    }

    const QStringView fields =
        StringStuff::StripTrailingChars(StringStuff::StripLeading(a, kBlankTab), kBlankTab);
    // A field ends at a TAB or a "~"; one with "=" and a number other than 0 is a bonus. Each
    // is written out as its name, a TAB, the number's bits and a line end.
    QString& bonuses = parse.bonuses;
    bonuses.resize(0);
    int count = 0;
    for (qsizetype start = 0; !fields.isEmpty();) {
        qsizetype end = start;
        while (end < fields.size() && fields[end] != u'\t' && fields[end] != u'~') ++end;
        const QStringView field = fields.sliced(start, end - start);
        if (const qsizetype e = IndexOfChar(field, u'='); e >= 0) {
            if (const double n = Val(field.sliced(e + 1)); n != 0) {
                bonuses.append(field.first(e)).append(u'\t');
                AppendBits(bonuses, n);
                bonuses.append(u'\n');
                ++count;
            }
        }
        if (end == fields.size()) break;
        start = end + 1;
    }
    std::shared_ptr<Dictionary<double>>& table = parse.bonusTables[bonuses];
    if (!table) {
        table = std::make_shared<Dictionary<double>>();
        table->Reserve(count);
        for (QStringView rest = bonuses; !rest.isEmpty();) {
            const qsizetype tab = IndexOfChar(rest, u'\t');
            double n = 0;
            std::memcpy(&n, rest.utf16() + tab + 1, sizeof n);
            table->SetValue(parse.texts.Get(rest.first(tab)), n);
            rest = rest.sliced(tab + 6);
        }
    }
    r->RacialSkillModifier = table;

    races.SetValue(r->name, r);
}

void ParseTypeLine(QStringView line) {
    const qsizetype p = IndexOfChar(line, u':');
    if (p < 0) return;
    auto t = std::make_shared<raceTypeInfoClass>();
    t->name = line.first(p).toString();
    const QStringView a = StringStuff::StripLeading(line.sliced(p + 1), kBlankTab);
    t->PerLevel = 2;
    if (const qsizetype q = IndexOfAscii(a, "PerLevel="_L1); q >= 0) {
        t->PerLevel = ToInt32(Val(StringStuff::FindUntil(a.sliced(q + 9), u"\t")));
    }
    raceTypes.SetValue(t->name, t);
}

RaceInfoPtr Find(const QString& race) {
    return races.Lookup(race);
}

void ParseRaces(const std::vector<QStringView>& lines, const QString& fileName) {
    enum class Section { None, Race, Type };
    // Each line of a section, with its section and its number in the file.
    const auto walk = [&lines](auto&& f) {
        Section section = Section::None;
        for (size_t i = 0; i < lines.size(); ++i) {
            const QStringView line = lines[i];
            if (line.startsWith(u'#')) {
                if (StartsWithAscii(line, "#race"_L1)) {
                    section = Section::Race;
                } else if (StartsWithAscii(line, "#type"_L1)) {
                    section = Section::Type;
                }
            } else if (section != Section::None) {
                f(section, line, static_cast<qsizetype>(i) + 1);
            }
        }
    };
    // The tables take room for every line of their section first.
    int raceLines = 0, typeLines = 0;
    walk([&](Section section, QStringView, qsizetype) {
        ++(section == Section::Race ? raceLines : typeLines);
    });
    races.Reserve(races.Count() + raceLines);
    raceTypes.Reserve(raceTypes.Count() + typeLines);
    RaceParse parse;
    parse.fileName = fileName;
    walk([&parse](Section section, QStringView line, qsizetype number) {
        if (section == Section::Race) {
            parse.lineNumber = number;
            ParseRaceLine(line, parse);
        } else {
            ParseTypeLine(line);
        }
    });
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
    rules::RulesText text;
    if (!text.Read(f)) return 1;
    ParseRaces(text.Lines(), f.Name());
    return 0;
}

void ParseRacesLines(const QStringList& lines) {
    ParseRaces(rules::RulesText(lines).Lines(), QStringLiteral("Races.txt"));
}

void Release() {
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
