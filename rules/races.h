#pragma once

// The races and creature types of the rules, read from "Races.txt".

#include <QString>
#include <QStringList>
#include <cstdint>

#include "rules/records.h"

namespace racesModule {

void Init();
// 0 when the file was read; 1 when it is missing (after its message) or cannot be opened.
std::int32_t LoadRaces();
// Parses lines as the loader does, without a file; what LoadRaces runs after reading.
void ParseRacesLines(const QStringList& lines);
// Releases the tables at the end of the run.
void Release();

// Names joined by ";", without a ";" at either end; the Names forms give them as a list, for
// filling a list without splitting the text again.
QString GetRaceTypeList();
QStringList GetRaceTypeNames();
QString GetRaceListForType(const QString& type);
QStringList GetRaceNamesForType(const QString& type);
// Sets race to the table's own record; leaves it untouched for an unknown or empty name.
void GetDataForRace(const QString& name, RaceInfoPtr& race);
std::int32_t GetPointsForRace(const QString& race);
bool RaceHasPointBouns(const QString& race);
bool RaceHasSkills(const QString& race);
bool RaceExists(const QString& name);
bool RaceTypeExists(const QString& name);
bool IsRacialSkill(const QString& race, const QString& skill);

// The tables themselves, for tests and the benchmarks.
const fw::Dictionary<RaceInfoPtr>& Races();
const fw::Dictionary<RaceTypePtr>& RaceTypes();

}  // namespace racesModule
