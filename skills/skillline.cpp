#include "skills/skillline.h"

#include <cstdint>
#include <limits>
#include <optional>

#include "fw/exceptions.h"
#include "fw/text.h"
#include "rules/charrecords.h"
#include "rules/skills.h"
#include "rules/stringstuff.h"
#include "sheet/character.h"
#include "sheet/characterdocument.h"

namespace SkillLine {

namespace {

QString Group(const QString& name, const charSkillData& pool) {
    QString group = name + "[";
    for (const auto& [skill, points] : pool.pointsForSkill) {
        group += skill + "=" + fw::Str(fw::ToInt32(points)) + ",";
    }
    return group + "]\t";
}

}  // namespace

QString GetSkillStringForSave(const Character& character) {
    QString body = Group(character.Race(), *character.RacePool());
    for (const auto& [cls, pool] : character.ClassPools()) body += Group(cls, *pool);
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

        QString entries = fw::Mid(group, bracket + 1);
        if (entries.endsWith(u']')) entries.chop(1);
        // A line holds an entry for every skill a pool spent points on: what is asked of
        // each entry is asked once.
        static const QString kEquals = QStringLiteral("=");
        static const QString kBlank = QStringLiteral(" ");
        for (const QString& entry : fw::Split(entries, QStringLiteral(","))) {
            std::optional<bool> known;  // the last answer, which is about the name chosen
            const QString skill = CharacterDocument::KnownName(
                StringStuff::StripLeading(fw::NthField(entry, kEquals, 1), kBlank),
                [&known](const QString& name) { return *(known = Skills::SkillExists(name)); });
            if (!(known ? *known : Skills::SkillExists(skill))) continue;
            const double points = CharacterDocument::Number(fw::NthField(entry, kEquals, 2));
            if (points < 0 || points > kMost) throw InvalidCharFormatException();
            const std::int32_t whole = fw::ToInt32(points);
            const double spent = static_cast<double>(pool->pointsSpent) -
                                 fw::ToInt32(pool->pointsForSkill.Lookup(skill, 0)) + whole;
            if (spent > kMost) throw InvalidCharFormatException();
            pool->pointsForSkill.SetValue(skill, whole);
            pool->pointsSpent = fw::ToInt32(spent);
        }
    }
}

}  // namespace SkillLine
