// The sheet's skill list: the totals its Update button lists, as the character works them out.

#include <QHash>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <numeric>

#include "charactermodel/skilltotals.h"
#include "fw/listbox.h"
#include "fwcore/text.h"
#include "sheet/characterwdw.h"

void CharacterWdw::UpdateBtn_Action() {
    std::vector<Character::Total> lines = character_->Totals();
    // Added in the order the list sorts them in, the rows are where Sort would put them: the
    // number columns compare as SkillList_CompareRows reads them, and a stable sort by them is
    // the list's own. The names sort as text, by the list.
    std::vector<size_t> order(lines.size());
    std::iota(order.begin(), order.end(), 0);
    const int column = SkillList->SortedColumn();
    if (column > 0) {
        const bool ascending = SkillList->SortAscending();
        const auto key = [&](size_t i) { return column == 1 ? lines[i].ranks : lines[i].total; };
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return ascending ? key(a) < key(b) : key(a) > key(b);
        });
    }
    // Most totals and ranks repeat: each number is written once, and its rows share the text.
    QHash<std::uint64_t, QString> ranksTexts, totalTexts;
    const auto text = [](QHash<std::uint64_t, QString>& texts, double value, auto write) {
        QString& written = texts[std::bit_cast<std::uint64_t>(value)];
        if (written.isNull()) written = write(value);
        return written;
    };
    std::vector<QStringList> rows;
    rows.reserve(lines.size());
    for (const size_t i : order) {
        rows.push_back({lines[i].skill, text(ranksTexts, lines[i].ranks, skilltotals::RanksText),
                        text(totalTexts, lines[i].total, skilltotals::TotalText)});
    }
    shownTotals_ = std::move(lines);
    shownIndex_.clear();
    SkillList->ReplaceAllRows(rows);
    if (column == 0) SkillList->Sort();
}

const Character::Total* CharacterWdw::ShownLine(int row) {
    if (shownIndex_.isEmpty() && !shownTotals_.empty()) {
        shownIndex_.reserve(static_cast<qsizetype>(shownTotals_.size()));
        for (size_t i = 0; i < shownTotals_.size(); ++i)
            shownIndex_.insert(shownTotals_[i].skill, static_cast<int>(i));
    }
    const int line = shownIndex_.value(SkillList->List(row), -1);
    return line < 0 ? nullptr : &shownTotals_[static_cast<size_t>(line)];
}
