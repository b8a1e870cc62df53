#pragma once

// The copy sheet's text: the character's feats and skills as lines to paste into another
// document, the two headings in bold. Plain code, so that the text is tested without a window.

#include <QString>
#include <QStringList>
#include <vector>

#include "charactermodel/charrecords.h"

namespace copytext {

// The copy sheet's six options; Multi-line is on when singleLine is off.
struct Options {
    bool showFeats = false;
    bool showZeroRank = false;
    bool singleLine = false;
    bool hideRanks = false;
    bool hideTotal = false;
};

// Positions and lengths count characters from 0.
struct BoldRun {
    int start = 0;
    int length = 0;
    bool operator==(const BoldRun&) const = default;
};

struct Text {
    QString text;
    std::vector<BoldRun> bold;
};

// The whole text. Lines end in LF, the platform's line break, so that a copy keeps its lines
// in any program it is pasted into. Every entry is followed by its separator, the last too.
Text Build(const std::vector<SimpleSkillInfoPtr>& lines, const QStringList& feats,
           const Options& options);

}  // namespace copytext
