#pragma once

// The character classes of the rules, read from "Class_Skills.txt". A class line may name a
// script file of the data folder, which is read when the script runs, not with the rules.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "fwcore/files.h"
#include "rules/records.h"

namespace CharClasses {

void Init();
// 0 when the file was read; 1 when it is missing (after its message) or cannot be opened.
std::int32_t LoadClasses();
// Walks the lines of a classes file as the loader does, without reading one.
void ParseClassLines(const QStringList& lines);
void ParseClassLine(const QString& line);
// The whole text of a class's script file, read now (at most
// fw::FolderItem::kMaxTextFileBytes); none when it cannot be read, and then error, if given,
// names the file and says why.
std::optional<QString> LoadScript(const fw::FolderItem& f, QString* error = nullptr);
// Releases the table at the end of the run.
void Release();

// Every class name joined by ";", without a ";" at either end; GetClassNames as a list.
QString GetClassList();
QStringList GetClassNames();
std::int32_t GetPointsPerLevel(const QString& cls);
// Sets data to the table's own record; false, with data untouched, for an unknown class.
bool GetClassData(const QString& cls, CharClassPtr& data);
bool IsClassSkill(const QString& cls, const QString& skill);
bool ClassExists(const QString& cls);

// The table itself, for tests and the benchmarks.
const fw::Dictionary<CharClassPtr>& Classes();

}  // namespace CharClasses
