#pragma once

// The character classes of the rules, read from "Class_Skills.txt" with the script files its
// lines name.

#include <QString>
#include <QStringList>
#include <cstdint>

#include "fwcore/files.h"
#include "rules/records.h"

namespace CharClasses {

void Init();
// 0 when the file was read; 1 when it is missing (after its message) or cannot be opened.
std::int32_t LoadClasses();
// Walks the lines of a classes file as the loader does, without reading one.
void ParseClassLines(const QStringList& lines);
void ParseClassLine(const QString& line);
// Sets the class's script to the whole text of f; empty when f cannot be read.
void LoadScript(const fw::FolderItem& f, CharClassData& data);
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
