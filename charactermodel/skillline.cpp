#include "charactermodel/skillline.h"

#include <cstdint>
#include <limits>
#include <vector>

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
    for (const auto& [skill, points] : pool.PointsForSkill()) {
        out += skill;
        out += u'=';
        fw::AppendStr(out, points);
        out += u',';
    }
    out += u"]\t";
}

}  // namespace

QString GetSkillStringForSave(const Character& character) {
    QString body;
    AppendGroup(body, character.Race(), character.RacePool());
    for (const auto& [cls, pool] : character.ClassPools()) AppendGroup(body, cls, pool);
    return body;
}

void SetSkillsFromFile(Character& character, const QString& value, QStringList* leftOut) {
    constexpr double kMost = std::numeric_limits<std::int32_t>::max();
    // Only the line's own key: a ":" inside a name is part of the name.
    const QString text = fw::InStr(value, "Skill:") == 1 ? fw::Mid(value, 7) : value;
    for (const QString& group : fw::Split(text, "\t")) {
        const int bracket = fw::InStr(group, "[");
        if (bracket == 0) continue;
        const QString written = StringStuff::StripLeading(fw::Left(group, bracket - 1), " ");
        const QString poolName = CharacterDocument::KnownName(
            written, [&](const QString& name) { return character.PoolNamed(name) != nullptr; });
        if (!character.PoolNamed(poolName)) throw InvalidCharFormatException();

        QStringView entries = QStringView(group).sliced(bracket);
        if (entries.endsWith(u']')) entries.chop(1);
        std::vector<Character::PointsEntry> read;
        read.reserve(static_cast<size_t>(entries.count(u',')) + 1);
        // A line holds an entry for every skill a pool spent points on: each is read in place,
        // and only a name read as a skill's is copied.
        StringStuff::ForEachField(entries, u',', [&](QStringView entry) {
            const qsizetype equals = fw::IndexOfChar(entry, u'=');
            const QStringView name =
                StringStuff::StripLeading(equals < 0 ? entry : entry.first(equals), u" ");
            QStringView number;  // the second "="-field
            if (equals >= 0) {
                number = entry.sliced(equals + 1);
                if (const qsizetype next = fw::IndexOfChar(number, u'='); next >= 0)
                    number = number.first(next);
            }
            const auto points = [&] { return fw::Val(StringStuff::StripLeading(number, u" \t")); };
            // CharacterDocument::KnownName: blanks for underscores, else the name as written.
            QString skill = name.toString();
            skill.replace(u'_', u' ');
            if (!Skills::SkillExists(skill)) {
                if (skill == name || !Skills::SkillExists(name.toString())) {
                    // Points the rules no longer have a skill for: said, not kept.
                    const double lost = points();
                    if (leftOut && lost >= 1 && lost <= kMost) {
                        const std::int32_t whole = fw::ToInt32(lost);
                        *leftOut << QString("%1, %2 %3 (%4)")
                                        .arg(skill, fw::Str(whole),
                                             whole == 1 ? QStringLiteral("point")
                                                        : QStringLiteral("points"),
                                             poolName);
                    }
                    return;
                }
                skill = name.toString();
            }
            const double value = points();
            if (value < 0 || value > kMost) throw InvalidCharFormatException();
            read.push_back({std::move(skill), fw::ToInt32(value)});
        });
        character.ReadPoints(poolName, read);
    }
}

}  // namespace SkillLine
