#pragma once

// The feats of the rules, read from the optional "QV_Feats.txt": each feat's bonuses to
// skills and the source it comes from.

#include <QString>
#include <QStringList>
#include <cstdint>

#include "rules/records.h"

namespace FeatMod {

void Init();
// 0 when the file was read or is missing (after its warning); 1 when it cannot be opened.
std::int32_t LoadAllFeats();
// LoadAllFeats in two steps, so that the first can run while the skills load: it reads the
// file, its status and messages those of LoadAllFeats; once the skills are loaded, the second
// gives the feats their bonuses, keeping those that name a skill exactly ("Hide[2]") only
// when the skills hold it.
std::int32_t ReadFeatsFile();
void CheckFeatSkills();
// Walks the lines of a feats file as the loader does, without reading one.
void ParseFeatsLines(const QStringList& lines);
void ParseFeatLine(const QString& line);
// Releases the table and the sources at the end of the run, or when start-up stops before
// the feats are read.
void Release();

// Appends every feat name to names, which is not emptied first.
void GetFeatListAsArray(QStringList& names);
// The table's own record; null for an unknown feat.
FeatPtr GetDataForFeat(const QString& name);
// What GetSkillModForFeat gives for "Artist" and "Education", whose bonus goes to the skills
// the character chose for them: the character's feats work it out.
constexpr std::int32_t kBonusForChosenSkills = -99;
// The feat's bonus to the skill, with its circumstance; 0, false and "" when it gives none.
// "Artist" and "Education" give kBonusForChosenSkills and leave circumstantial and text alone.
std::int32_t GetSkillModForFeat(const QString& feat, const QString& skill, bool& circumstantial,
                                QString& text);
// "" followed by the sources in the order first met; empty when no feat names a source.
QStringList GetSourcesAsArray();

// The table itself, for tests and the benchmarks.
const fw::Dictionary<FeatPtr>& Feats();

}  // namespace FeatMod
