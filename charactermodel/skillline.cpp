#include "charactermodel/skillline.h"

#include <cstdint>
#include <limits>
#include <optional>

#include "charactermodel/character.h"
#include "charactermodel/characterdocument.h"
#include "charactermodel/charrecords.h"
#include "fwcore/exceptions.h"
#include "fwcore/text.h"
#include "rules/skills.h"
#include "rules/stringstuff.h"

namespace SkillLine {

namespace {

// Appends in place: a large character's line holds a hundred thousand entries, and each
// entry made as a string of its own cost more than the writing.
void AppendGroup(QString& out, const QString& name, const charSkillData& pool) {
    out += name;
    out += u'[';
    for (const auto& [skill, points] : pool.pointsForSkill) {
        out += skill;
        out += u'=';
        fw::AppendStr(out, fw::ToInt32(points));
        out += u',';
    }
    out += u"]\t";
}

}  // namespace

QString GetSkillStringForSave(const Character& character) {
    QString body;
    AppendGroup(body, character.Race(), *character.RacePool());
    for (const auto& [cls, pool] : character.ClassPools()) AppendGroup(body, cls, *pool);
    return body;
}

void SetSkillsFromFile(Character& character, const QString& value) {
    constexpr double kMost = std::numeric_limits<std::int32_t>::max();
    // Only the line's own key: a ":" inside a name is part of the name.
    const QString text = fw::InStr(value, "Skill:") == 1 ? fw::Mid(value, 7) : value;
    for (const QString& group : fw::Split(text, "\t")) {
        const int bracket = fw::InStr(group, "[");
        if (bracket == 0) continue;
        const QString written = StringStuff::StripLeading(fw::Left(group, bracket - 1), " ");
        auto poolOf = [&character](const QString& name) -> CharSkillDataPtr {
            if (const CharSkillDataPtr pool = character.Pool(name)) return pool;
            return fw::Same(name, character.Race()) ? character.RacePool() : nullptr;
        };
        const CharSkillDataPtr pool = poolOf(CharacterDocument::KnownName(
            written, [&](const QString& name) { return poolOf(name) != nullptr; }));
        if (!pool) throw InvalidCharFormatException();

        QStringView entries = QStringView(group).sliced(bracket);
        if (entries.endsWith(u']')) entries.chop(1);
        // Room for every entry at once: the table does not grow step by step.
        pool->pointsForSkill.Reserve(pool->pointsForSkill.Count() +
                                     static_cast<int>(entries.count(u',')) + 1);
        // A line holds an entry for every skill a pool spent points on: each is read in place,
        // and only a name read as a skill's is copied.
        StringStuff::ForEachField(entries, u',', [&](QStringView entry) {
            const qsizetype equals = fw::IndexOfChar(entry, u'=');
            const QStringView name =
                StringStuff::StripLeading(equals < 0 ? entry : entry.first(equals), u" ");
            // CharacterDocument::KnownName: blanks for underscores, else the name as written.
            QString skill = name.toString();
            skill.replace(u'_', u' ');
            if (!Skills::SkillExists(skill)) {
                if (skill == name) return;
                skill = name.toString();
                if (!Skills::SkillExists(skill)) return;
            }
            QStringView number;  // the second "="-field
            if (equals >= 0) {
                number = entry.sliced(equals + 1);
                if (const qsizetype next = fw::IndexOfChar(number, u'='); next >= 0)
                    number = number.first(next);
            }
            const double points = fw::Val(StringStuff::StripLeading(number, u" \t"));
            if (points < 0 || points > kMost) throw InvalidCharFormatException();
            const std::int32_t whole = fw::ToInt32(points);
            const double spent = static_cast<double>(pool->pointsSpent) -
                                 fw::ToInt32(pool->pointsForSkill.Lookup(skill, 0)) + whole;
            if (spent > kMost) throw InvalidCharFormatException();
            pool->pointsForSkill.SetValue(skill, whole);
            pool->pointsSpent = fw::ToInt32(spent);
        });
    }
}

}  // namespace SkillLine
