#pragma once

#include <QString>
#include <QStringList>

#include "fw/files.h"

namespace rules {

// Appends every line of a rules file to lines, reading a line before testing for the end so
// that an empty file gives one empty line. False when the file cannot be opened.
bool ReadRulesLines(const fw::FolderItem& file, QStringList& lines);
// The same from a stream already open, such as one over text held in memory.
void ReadRulesLines(fw::TextInputStream& in, QStringList& lines);

}  // namespace rules
