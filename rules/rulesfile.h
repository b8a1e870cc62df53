#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>
#include <vector>

#include "fwcore/files.h"

namespace rules {

// Opens a rules file or a script (at most fw::FolderItem::kMaxTextFileBytes): nil when it
// cannot be read, and a file that is there but cannot be read is named in a message saying
// why.
std::unique_ptr<fw::TextInputStream> OpenRulesFile(const fw::FolderItem& file);

// Appends every line of a rules file to lines (fw::TextInputStream::ForEachLine). False when
// the file cannot be read (OpenRulesFile).
bool ReadRulesLines(const fw::FolderItem& file, QStringList& lines);
// The same from a stream already open, such as one over text held in memory.
void ReadRulesLines(fw::TextInputStream& in, QStringList& lines);

// A rules file's lines, the ones ReadRulesLines gives, as views into the file's text: the
// loaders walk them without a copy of each line.
class RulesText {
public:
    RulesText() = default;
    // Lines given one by one, as the tests and the fuzz targets give them.
    explicit RulesText(const QStringList& lines);
    RulesText(RulesText&&) = default;
    RulesText& operator=(RulesText&&) = default;

    // Reads the file in place of what was held; false, with nothing held, when it cannot be
    // read (OpenRulesFile).
    bool Read(const fw::FolderItem& file);
    const std::vector<QStringView>& Lines() const { return lines_; }

private:
    std::unique_ptr<fw::TextInputStream> in_;  // the text the lines are views into
    QString joined_;                           // or this, for lines given as a list
    std::vector<QStringView> lines_;
};

// A bad line's message: its own words first, then the file's name and the line's number
// (from 1), as in "Race line has no name (Races.txt, line 12)"; the name alone for line 0.
QString LineMessage(const QString& message, const QString& fileName, qsizetype line);

// Gives one text for all equal texts it is given, so that what the rules repeat (a type, a
// skill named in many bonuses) is held once. Kept while one file is read.
class SharedTexts {
public:
    QString Get(QStringView text);

private:
    QHash<QStringView, QString> known_;  // each key a view of its own value
};

}  // namespace rules
