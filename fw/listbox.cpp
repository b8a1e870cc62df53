#include "fw/listbox.h"

#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaObject>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeWidget>
#include <QVariant>
#include <algorithm>
#include <functional>

#include "fw/window.h"
#include "fwcore/exceptions.h"
#include "fwcore/guard.h"
#include "fwcore/text.h"

namespace fw {

struct Listbox::Row {
    QStringList cells;
    std::vector<bool> bold;
    std::vector<CellType> types;
    bool folder = false;
    bool expanded = false;
    int depth = 0;
    bool fonted = false;  // a cell was given a font of its own
    QTreeWidgetItem* item = nullptr;
};

// Watches the list's widgets for what QTreeWidget does not report: clicks before the list
// acts on them, typed keys, and resizes.
class ListboxView : public QObject {
public:
    explicit ListboxView(Listbox* list) : list_(list) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        QTreeWidget* tree = list_->tree_;
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick: {
                if (watched != tree->viewport()) return false;
                auto* mouse = static_cast<QMouseEvent*>(event);
                const QPoint pos = mouse->position().toPoint();
                QTreeWidgetItem* item = tree->itemAt(pos);
                if (!item) return false;
                const int row = list_->RowOf(item);
                const int column = tree->columnAt(pos.x());
                const QRect cell = tree->visualItemRect(item);
                bool handled = false;
                if (list_->CellClick) {
                    Guard([&] {
                        handled = list_->CellClick(
                            row, column, pos.x() - tree->header()->sectionViewportPosition(column),
                            pos.y() - cell.top());
                    });
                }
                if (!handled && list_->toggle_) Guard([&] { list_->ClickedRow(row); });
                swallowRelease_ = handled;
                if (handled) return true;
                // The list, not Qt, toggles a check box: a click anywhere in its cell, after
                // CellClick has seen the state before it.
                if (mouse->button() == Qt::LeftButton && row >= 0 && column >= 0) {
                    Guard([&] { list_->ToggleCheckCell(row, column); });
                }
                return false;
            }
            case QEvent::MouseMove: {
                if (watched != tree->viewport() || !list_->MouseMove) return false;
                const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
                QTreeWidgetItem* item = tree->itemAt(pos);
                const int row = item ? list_->RowOf(item) : -1;
                Guard([&] { list_->MouseMove(row, pos.x(), pos.y()); });
                return false;
            }
            case QEvent::MouseButtonRelease:
                if (watched != tree->viewport() || !swallowRelease_) return false;
                swallowRelease_ = false;
                return true;
            case QEvent::KeyPress: {
                if (watched != tree || !list_->KeyDown) return false;
                const auto* keyEvent = static_cast<QKeyEvent*>(event);
                const QString key = KeyText(keyEvent);
                if (key.isEmpty()) return false;
                const KeyEventKeys held(keyEvent);
                bool drop = false;
                Guard([&] { drop = list_->KeyDown(key); });
                return drop;
            }
            case QEvent::Resize:
                // The viewport is resized after the tree: only then is its width final.
                if (watched == tree->viewport()) list_->ApplyWidths();
                return false;
            default:
                return false;
        }
    }

private:
    Listbox* list_;
    bool swallowRelease_ = false;
};

Listbox::Listbox(Window& window, const QString& name, int columns, int index)
    : Control(window, new QTreeWidget(window.Content()), name, index),
      tree_(static_cast<QTreeWidget*>(Widget())),
      columns_(std::max(1, columns)),
      editable_(static_cast<size_t>(std::max(1, columns)), false) {
    tree_->setColumnCount(columns_);
    tree_->setRootIsDecorated(false);
    tree_->setUniformRowHeights(true);
    tree_->setSortingEnabled(false);
    tree_->setAllColumnsShowFocus(true);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked |
                           QAbstractItemView::EditKeyPressed);
    tree_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tree_->header()->setStretchLastSection(true);
    tree_->header()->setSectionsClickable(true);
    tree_->header()->setSortIndicatorShown(false);

    // MouseMove reports the pointer over the rows without a button held.
    tree_->viewport()->setMouseTracking(true);

    auto* view = new ListboxView(this);
    view_.reset(view);
    tree_->installEventFilter(view);
    tree_->viewport()->installEventFilter(view);

    QObject::connect(tree_, &QTreeWidget::itemSelectionChanged, tree_, [this] {
        if (!updating_) SelectionChanged(true);
    });
    QObject::connect(tree_, &QTreeWidget::itemExpanded, tree_,
                     [this](QTreeWidgetItem* item) { UserExpanded(item, true); });
    QObject::connect(tree_, &QTreeWidget::itemCollapsed, tree_,
                     [this](QTreeWidgetItem* item) { UserExpanded(item, false); });
    QObject::connect(tree_, &QTreeWidget::itemChanged, tree_,
                     [this](QTreeWidgetItem* item, int column) { UserItemChanged(item, column); });
    QObject::connect(tree_, &QTreeWidget::itemDoubleClicked, tree_,
                     [this](QTreeWidgetItem*, int) { RaiseUserEvent(DoubleClick); });
    QObject::connect(tree_->header(), &QHeaderView::sectionClicked, tree_,
                     [this](int column) { Guard([&] { ClickHeading(column); }); });
}

Listbox::~Listbox() {
    // The filter object must not outlive its hold on this list while Qt still delivers events.
    tree_->removeEventFilter(view_.get());
    tree_->viewport()->removeEventFilter(view_.get());
}

void Listbox::CheckColumn(int column) const {
    if (column < 0 || column >= columns_) throw OutOfBoundsException();
}

Listbox::Row& Listbox::At(int row) {
    if (row < 0 || row >= ListCount()) throw OutOfBoundsException();
    return *rows_[static_cast<size_t>(row)];
}

const Listbox::Row& Listbox::At(int row) const {
    if (row < 0 || row >= ListCount()) throw OutOfBoundsException();
    return *rows_[static_cast<size_t>(row)];
}

int Listbox::RowOf(const QTreeWidgetItem* item) const {
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i]->item == item) return static_cast<int>(i);
    }
    return -1;
}

void Listbox::SetHeadings(const QStringList& headings) {
    tree_->setHeaderLabels(headings);
}

void Listbox::SetHeadingVisible(bool visible) {
    tree_->setHeaderHidden(!visible);
}

void Listbox::SetColumnWidths(const QString& widths) {
    widths_ = widths;
    ApplyWidths();
}

void Listbox::ApplyWidths() {
    if (widths_.isEmpty()) return;
    const int total = tree_->viewport()->width();
    const QStringList specs = widths_.split(',');
    std::vector<int> fixed(static_cast<size_t>(columns_), -1);
    int used = 0;
    int shares = 0;
    for (int c = 0; c < columns_; ++c) {
        const QString spec = c < specs.size() ? specs[c].trimmed() : QString("*");
        if (spec.endsWith('%')) {
            fixed[c] = static_cast<int>(total * Val(spec) / 100.0);
        } else if (!spec.isEmpty() && spec != "*") {
            fixed[c] = static_cast<int>(Val(spec));
        }
        if (fixed[c] >= 0) {
            used += fixed[c];
        } else {
            ++shares;
        }
    }
    const int share = shares > 0 ? std::max(0, total - used) / shares : 0;
    QHeaderView* header = tree_->header();
    int rest = total;
    for (int c = 0; c < columns_ - 1; ++c) {
        header->resizeSection(c, fixed[c] >= 0 ? fixed[c] : share);
        rest -= header->sectionSize(c);
    }
    // The stretched last column never shrinks below the size it had when stretching began
    // (100 at first), which would let a click scroll the list sideways: restart it at what is
    // left.
    header->setStretchLastSection(false);
    header->resizeSection(columns_ - 1, std::max(header->minimumSectionSize(), rest));
    header->setStretchLastSection(true);
}

int Listbox::ColumnWidth(int column) const {
    CheckColumn(column);
    return tree_->header()->sectionSize(column);
}

int Listbox::ColumnWidthFor(int column, const QStringList& texts, int depth) const {
    CheckColumn(column);
    // Measured as the view sizes a cell: the style's item size for the text in that font. The
    // widest text by its advance (a long list has thousands) makes the widest cell.
    QStyleOptionViewItem option;
    option.initFrom(tree_);
    option.font = tree_->font();
    option.font.setBold(true);
    option.fontMetrics = QFontMetrics(option.font);
    option.features = QStyleOptionViewItem::HasDisplay;
    int advance = -1;
    for (const QString& text : texts) {
        if (const int a = option.fontMetrics.horizontalAdvance(text); a > advance) {
            advance = a;
            option.text = text;
        }
    }
    if (advance < 0) return 0;
    int widest =
        tree_->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), tree_).width();
    if (tree_->header()->visualIndex(column) == 0)
        widest += tree_->indentation() * (depth + (tree_->rootIsDecorated() ? 1 : 0));
    return widest;
}

int Listbox::ChromeWidth() const {
    return 2 * tree_->frameWidth() +
           tree_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, tree_);
}

void Listbox::SetColumnAlignment(int column, Qt::Alignment alignment) {
    if (column < 0 || column >= columns_) return;
    tree_->headerItem()->setTextAlignment(column, alignment | Qt::AlignVCenter);
    for (auto& row : rows_) row->item->setTextAlignment(column, alignment | Qt::AlignVCenter);
    aligns_[column] = alignment;
}

void Listbox::SetColumnEditable(int column, bool editable) {
    if (column < 0 || column >= columns_) return;
    editable_[static_cast<size_t>(column)] = editable;
    for (int r = 0; r < ListCount(); ++r) ApplyRow(r);
}

void Listbox::SetMultipleSelection(bool multiple) {
    toggle_ = false;
    tree_->setSelectionMode(multiple ? QAbstractItemView::ExtendedSelection
                                     : QAbstractItemView::SingleSelection);
}

void Listbox::SetToggleSelection(bool toggle) {
    toggle_ = toggle;
    // The view itself selects nothing; the list toggles rows on its clicks.
    tree_->setSelectionMode(toggle ? QAbstractItemView::NoSelection
                                   : QAbstractItemView::SingleSelection);
}

void Listbox::ClickedRow(int row) {
    Row& r = At(row);
    ++updating_;
    if (toggle_) {
        r.item->setSelected(!r.item->isSelected());
    } else {
        tree_->clearSelection();
        r.item->setSelected(true);
        // As a click does: the keys then act from this row.
        tree_->setCurrentItem(r.item, 0, QItemSelectionModel::NoUpdate);
    }
    --updating_;
    SelectionChanged(true);
}

std::unique_ptr<Listbox::Row> Listbox::MakeRow(const QStringList& cells, int depth, bool folder,
                                               const std::vector<CellType>& types) {
    auto r = std::make_unique<Row>();
    r->cells = cells;
    while (r->cells.size() < columns_) r->cells << QString();
    r->bold.assign(static_cast<size_t>(columns_), false);
    r->types.assign(static_cast<size_t>(columns_), CellType::Normal);
    for (size_t c = 0; c < types.size() && c < r->types.size(); ++c) r->types[c] = types[c];
    r->folder = folder;
    r->depth = depth;
    r->item = new QTreeWidgetItem();
    if (folder) {
        r->item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        tree_->setRootIsDecorated(true);
    }
    // The cells go in before the item joins the view, which then has nothing to redraw.
    FillItem(*r, true);
    return r;
}

int Listbox::InsertAt(int row, const QStringList& cells, int depth, bool folder) {
    return InsertAt(row, cells, depth, folder, Place{});
}

int Listbox::InsertAt(int row, const QStringList& cells, int depth, bool folder,
                      const Place& place) {
    row = std::clamp(row, 0, ListCount());
    std::unique_ptr<Row> r = MakeRow(cells, depth, folder);

    ++updating_;
    if (depth == 0) {
        int position = place.position;
        if (position < 0) {
            position = 0;
            for (int i = 0; i < row; ++i) {
                if (rows_[static_cast<size_t>(i)]->depth == 0) ++position;
            }
        }
        tree_->insertTopLevelItem(position, r->item);
    } else if (place.parent >= 0) {
        rows_[static_cast<size_t>(place.parent)]->item->insertChild(place.position, r->item);
    } else {
        int parent = row - 1;
        while (parent >= 0 && rows_[static_cast<size_t>(parent)]->depth >= depth) --parent;
        if (parent < 0) {
            --updating_;
            delete r->item;
            throw OutOfBoundsException();
        }
        int position = 0;
        for (int i = parent + 1; i < row; ++i) {
            if (rows_[static_cast<size_t>(i)]->depth == depth) ++position;
        }
        rows_[static_cast<size_t>(parent)]->item->insertChild(position, r->item);
    }
    rows_.insert(rows_.begin() + row, std::move(r));
    --updating_;
    return row;
}

void Listbox::ApplyRow(int row) {
    Row& r = At(row);
    ++updating_;
    FillItem(r, false);
    --updating_;
}

void Listbox::FillItem(Row& r, bool fresh) {
    // A fresh item is not in the view yet: it raises no change per cell, and what it shows by
    // default (no text, the list's font, no check box) needs no setting. Check boxes are not
    // user-checkable for Qt: only a click, through CellClick, toggles them.
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    for (int c = 0; c < columns_; ++c) {
        const size_t ci = static_cast<size_t>(c);
        if (r.types[ci] == CellType::CheckBox) {
            if (!r.item->data(c, Qt::CheckStateRole).isValid())
                r.item->setCheckState(c, Qt::Unchecked);
        } else if (!fresh && r.item->data(c, Qt::CheckStateRole).isValid()) {
            r.item->setData(c, Qt::CheckStateRole, QVariant());
        }
        if (editable_[ci]) flags |= Qt::ItemIsEditable;
        if (!fresh || !r.cells[c].isEmpty()) r.item->setText(c, r.cells[c]);
        // A plain cell shows in the list's own font; only a bold one needs a font of its own.
        if (r.bold[ci] || (!fresh && r.item->data(c, Qt::FontRole).isValid())) {
            QFont f = tree_->font();
            f.setBold(r.bold[ci]);
            r.item->setFont(c, f);
            r.fonted = true;
        }
        if (const auto it = aligns_.find(c); it != aligns_.end()) {
            r.item->setTextAlignment(c, it->second | Qt::AlignVCenter);
        }
    }
    r.item->setFlags(flags);
}

int Listbox::AddRow(const QString& text) {
    return AddRow(QStringList{text});
}

int Listbox::AddRow(const QStringList& cells) {
    return Append(cells, false);
}

int Listbox::AddFolder(const QString& text) {
    return Append({text}, true);
}

int Listbox::Append(const QStringList& cells, bool folder) {
    // Where an appended row goes is known: no counting of the rows before it, so a list is
    // filled in time linear in its rows.
    if (expanding_ >= 0) {
        const int at = expanding_ + 1 + expandingAdded_;
        const Place place{expanding_, expandingAdded_};
        ++expandingAdded_;
        return InsertAt(at, cells, At(expanding_).depth + 1, folder, place);
    }
    return InsertAt(ListCount(), cells, 0, folder, Place{-1, tree_->topLevelItemCount()});
}

int Listbox::AddRows(const std::vector<QStringList>& rows) {
    return AddRows(rows, {});
}

int Listbox::AddRows(const std::vector<QStringList>& rows, const std::vector<CellType>& types) {
    const int first = ListCount();
    if (expanding_ >= 0) {
        for (const QStringList& cells : rows) {
            const int row = Append(cells, false);
            for (size_t c = 0; c < types.size(); ++c) {
                if (types[c] != CellType::Normal) SetCellType(row, static_cast<int>(c), types[c]);
            }
        }
        return first;
    }
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(rows.size()));
    rows_.reserve(rows_.size() + rows.size());
    for (const QStringList& cells : rows) {
        rows_.push_back(MakeRow(cells, 0, false, types));
        items.append(rows_.back()->item);
    }
    // One insertion for the view instead of one per row.
    ++updating_;
    tree_->addTopLevelItems(items);
    --updating_;
    return first;
}

bool Listbox::IsPlainRow(const Row& r) const {
    if (r.folder || r.depth != 0 || r.fonted) return false;
    return std::all_of(r.types.begin(), r.types.end(),
                       [](CellType t) { return t == CellType::Normal; });
}

bool Listbox::RefillInPlace(const std::vector<QStringList>& rows) {
    // The rows that show another name than before lie between first and last; they keep
    // their order but for one row that moved across them, as a new total moves a sorted row.
    const size_t n = rows.size();
    auto name = [](const QStringList& cells) { return cells.isEmpty() ? QString() : cells[0]; };
    auto same = [&](size_t oldRow, size_t newRow) {
        return rows_[oldRow]->cells[0] == name(rows[newRow]);
    };
    size_t first = 0;
    while (first < n && same(first, first)) ++first;
    size_t last = n;
    while (last > first && same(last - 1, last - 1)) --last;
    // The old row now at each place: from (moved to to), the rest shifting by one.
    size_t from = first;
    size_t to = first;
    if (last - first >= 2) {
        auto shifted = [&](size_t shift, size_t begin, size_t end) {
            for (size_t i = begin; i < end; ++i) {
                if (!same(i + shift - 1, i)) return false;
            }
            return true;
        };
        if (same(last - 1, first) && shifted(0, first + 1, last)) {
            from = last - 1;  // moved up
        } else if (same(first, last - 1) && shifted(2, first, last - 1)) {
            to = last - 1;  // moved down
        } else {
            return false;
        }
    } else if (last != first) {
        return false;
    }
    auto oldRowAt = [&](size_t i) {
        if (i < first || i >= last || from == to) return i;
        if (from > to) return i == to ? from : i - 1;
        return i == to ? from : i + 1;
    };
    // Few cells changed: each changes in the view.
    constexpr int kFewCells = 64;
    int changed = 0;
    for (size_t i = 0; i < n && changed <= kFewCells; ++i) {
        const QStringList& was = rows_[oldRowAt(i)]->cells;
        for (int c = 1; c < columns_; ++c) {
            if ((c < rows[i].size() ? rows[i][c] : QString()) != was[c]) ++changed;
        }
    }
    if (changed > kFewCells) return false;

    ++updating_;
    if (from != to) {
        QTreeWidgetItem* item = tree_->takeTopLevelItem(static_cast<int>(from));
        tree_->insertTopLevelItem(static_cast<int>(to), item);
        std::unique_ptr<Row> moved = std::move(rows_[from]);
        rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(from));
        rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(to), std::move(moved));
    }
    --updating_;
    for (size_t i = 0; i < n; ++i) {
        for (int c = 1; c < columns_; ++c) {
            SetCell(static_cast<int>(i), c, c < rows[i].size() ? rows[i][c] : QString());
        }
    }
    // As a list emptied and filled again: nothing selected or current, at the top.
    ++updating_;
    tree_->clearSelection();
    tree_->setCurrentItem(nullptr);
    tree_->scrollToTop();
    --updating_;
    SelectionChanged(false);
    return true;
}

void Listbox::ReplaceAllRows(const std::vector<QStringList>& rows) {
    if (!std::all_of(rows_.begin(), rows_.end(), [&](const auto& r) { return IsPlainRow(*r); })) {
        DeleteAllRows();
        AddRows(rows);
        return;
    }
    auto padded = [this](QStringList cells) {
        while (cells.size() < columns_) cells << QString();
        return cells;
    };

    if (rows.size() == rows_.size() && RefillInPlace(rows)) return;

    // The rows that can serve again, by name; a name shown twice is made afresh.
    QHash<QString, qsizetype> byName;
    byName.reserve(static_cast<qsizetype>(rows_.size()));
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (const auto it = byName.find(rows_[i]->cells[0]); it != byName.end()) {
            *it = -1;
        } else {
            byName.insert(rows_[i]->cells[0], static_cast<qsizetype>(i));
        }
    }
    // Out of the view all at once, as Sort does: a detached item changes without a signal,
    // and it comes back unselected, as a new row would.
    ++updating_;
    tree_->invisibleRootItem()->takeChildren();
    std::vector<std::unique_ptr<Row>> old = std::move(rows_);
    rows_.clear();
    rows_.reserve(rows.size());
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(rows.size()));
    for (const QStringList& given : rows) {
        const QStringList cells = padded(given);
        const qsizetype at = byName.value(cells[0], -1);
        if (at < 0 || !old[static_cast<size_t>(at)]) {
            rows_.push_back(MakeRow(cells, 0, false));
        } else {
            std::unique_ptr<Row> r = std::move(old[static_cast<size_t>(at)]);
            for (int c = 1; c < columns_; ++c) {
                if (r->cells[c] != cells[c]) r->item->setText(c, cells[c]);
            }
            r->cells = cells;
            rows_.push_back(std::move(r));
        }
        items.append(rows_.back()->item);
    }
    for (const auto& r : old) {
        if (r) delete r->item;
    }
    tree_->addTopLevelItems(items);
    --updating_;
    SelectionChanged(false);
}

void Listbox::InsertRow(int row, const QString& text, int depth) {
    InsertAt(row, {text}, depth, false);
}

void Listbox::RemoveRow(int row) {
    const Row& r = At(row);
    int end = row + 1;
    while (end < ListCount() && rows_[static_cast<size_t>(end)]->depth > r.depth) ++end;
    const std::vector<const Row*> before = CurrentSelection();
    ++updating_;
    delete r.item;  // takes its child items with it
    rows_.erase(rows_.begin() + row, rows_.begin() + end);
    KeepSelection(before);
    --updating_;
    SelectionChanged(false);
}

void Listbox::KeepSelection(const std::vector<const Row*>& before) {
    // Qt moves the selection to a neighbour of a removed row; the list's selection only
    // ever loses the rows that went.
    for (const auto& r : rows_) {
        const bool was = std::find(before.begin(), before.end(), r.get()) != before.end();
        if (r->item->isSelected() != was) r->item->setSelected(was);
    }
}

void Listbox::DeleteAllRows() {
    ++updating_;
    tree_->clear();
    rows_.clear();
    --updating_;
    SelectionChanged(false);
}

QString Listbox::Cell(int row, int column) const {
    CheckColumn(column);
    return At(row).cells[column];
}

namespace {

// Tells the view that every cell of the rows it holds may have changed.
void TellViewOfChanges(QTreeWidget* tree) {
    QAbstractItemModel* model = tree->model();
    const int columns = model->columnCount();
    const std::function<void(const QModelIndex&)> tell = [&](const QModelIndex& parent) {
        const int rows = model->rowCount(parent);
        if (rows == 0 || columns == 0) return;
        emit model->dataChanged(model->index(0, 0, parent),
                                model->index(rows - 1, columns - 1, parent));
        for (int r = 0; r < rows; ++r) {
            const QModelIndex child = model->index(r, 0, parent);
            if (model->rowCount(child) > 0) tell(child);
        }
    };
    tell(QModelIndex());
}

}  // namespace

void Listbox::ChangeCell(const std::function<void()>& change) {
    // Few enough changes cost the view little one by one, and it repaints only their rows.
    constexpr int kToldChanges = 64;
    PendingChanges& pending = *pending_;
    if (!pending.queued) {
        pending.queued = true;
        QMetaObject::invokeMethod(
            tree_,
            [tree = tree_, shared = pending_] {
                const bool untold = shared->untold;
                *shared = PendingChanges();
                if (untold) TellViewOfChanges(tree);
            },
            Qt::QueuedConnection);
    }
    if (pending.told < kToldChanges) {
        ++pending.told;
        change();
        return;
    }
    pending.untold = true;
    const QSignalBlocker quiet(tree_->model());
    change();
}

void Listbox::SetCell(int row, int column, const QString& text) {
    CheckColumn(column);
    Row& r = At(row);
    // Relists set every cell again: an unchanged one costs the view nothing.
    if (r.cells[column] == text) return;
    r.cells[column] = text;
    ++updating_;
    ChangeCell([&] { r.item->setText(column, text); });
    --updating_;
}

bool Listbox::CellBold(int row, int column) const {
    CheckColumn(column);
    return At(row).bold[static_cast<size_t>(column)];
}

void Listbox::SetCellBold(int row, int column, bool bold) {
    CheckColumn(column);
    Row& r = At(row);
    if (r.bold[static_cast<size_t>(column)] == bold) return;
    r.bold[static_cast<size_t>(column)] = bold;
    ++updating_;
    QFont f = tree_->font();
    f.setBold(bold);
    ChangeCell([&] { r.item->setFont(column, f); });
    r.fonted = true;
    --updating_;
}

Listbox::CellType Listbox::CellTypeOf(int row, int column) const {
    CheckColumn(column);
    return At(row).types[static_cast<size_t>(column)];
}

void Listbox::SetCellType(int row, int column, CellType type) {
    CheckColumn(column);
    At(row).types[static_cast<size_t>(column)] = type;
    ApplyRow(row);
}

bool Listbox::CellCheck(int row, int column) const {
    CheckColumn(column);
    return At(row).item->checkState(column) == Qt::Checked;
}

void Listbox::SetCellCheck(int row, int column, bool checked) {
    CheckColumn(column);
    Row& r = At(row);
    if (r.types[static_cast<size_t>(column)] != CellType::CheckBox) {
        r.types[static_cast<size_t>(column)] = CellType::CheckBox;
        ApplyRow(row);
    }
    ++updating_;
    r.item->setCheckState(column, checked ? Qt::Checked : Qt::Unchecked);
    --updating_;
}

bool Listbox::RowIsFolder(int row) const {
    return At(row).folder;
}

int Listbox::RowDepth(int row) const {
    return At(row).depth;
}

bool Listbox::Expanded(int row) const {
    return At(row).expanded;
}

void Listbox::SetExpanded(int row, bool expanded) {
    Expand(row, expanded, false);
}

void Listbox::Expand(int row, bool expanded, bool byUser) {
    Row& r = At(row);
    if (!r.folder) return;
    if (expanded == r.expanded) {
        ++updating_;
        r.item->setExpanded(expanded);
        --updating_;
        return;
    }
    r.expanded = expanded;
    ++updating_;
    r.item->setExpanded(expanded);
    --updating_;
    if (!expanded) {
        int end = row + 1;
        while (end < ListCount() && rows_[static_cast<size_t>(end)]->depth > r.depth) ++end;
        const std::vector<const Row*> before = CurrentSelection();
        ++updating_;
        for (int i = end - 1; i > row; --i) {
            Row& child = *rows_[static_cast<size_t>(i)];
            if (child.depth == r.depth + 1) delete child.item;
        }
        rows_.erase(rows_.begin() + row + 1, rows_.begin() + end);
        KeepSelection(before);
        --updating_;
        SelectionChanged(byUser);
        return;
    }
    if (!ExpandRow) return;
    const int savedRow = expanding_;
    const int savedAdded = expandingAdded_;
    expanding_ = row;
    expandingAdded_ = 0;
    auto restore = [&] {
        expanding_ = savedRow;
        expandingAdded_ = savedAdded;
    };
    if (byUser) {
        Guard([&] { ExpandRow(row); });
    } else {
        try {
            ExpandRow(row);
        } catch (...) {
            restore();
            throw;
        }
    }
    restore();
}

void Listbox::UserExpanded(QTreeWidgetItem* item, bool expanded) {
    if (updating_) return;
    const int row = RowOf(item);
    if (row < 0) return;
    Guard([&] { Expand(row, expanded, true); });
}

void Listbox::UserItemChanged(QTreeWidgetItem* item, int column) {
    if (updating_) return;
    const int row = RowOf(item);
    if (row < 0 || column < 0 || column >= columns_) return;
    Row& r = At(row);
    if (item->text(column) != r.cells[column]) {
        r.cells[column] = item->text(column);
        if (CellTextChange) Guard([&] { CellTextChange(row, column); });
    }
}

std::vector<const Listbox::Row*> Listbox::CurrentSelection() const {
    std::vector<const Row*> out;
    for (const auto& r : rows_) {
        if (r->item->isSelected()) out.push_back(r.get());
    }
    return out;
}

void Listbox::SelectionChanged(bool byUser) {
    std::vector<const Row*> now = CurrentSelection();
    if (now == lastSelection_) return;
    lastSelection_ = std::move(now);
    if (!Change) return;
    if (byUser) {
        Guard([&] { Change(); });
    } else {
        Change();
    }
}

int Listbox::ListIndex() const {
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i]->item->isSelected()) return static_cast<int>(i);
    }
    return -1;
}

void Listbox::SetListIndex(int row) {
    if (row < -1 || row >= ListCount()) throw OutOfBoundsException();
    ++updating_;
    tree_->clearSelection();
    if (row >= 0) {
        rows_[static_cast<size_t>(row)]->item->setSelected(true);
        tree_->setCurrentItem(rows_[static_cast<size_t>(row)]->item, 0,
                              QItemSelectionModel::NoUpdate);
        tree_->scrollToItem(rows_[static_cast<size_t>(row)]->item);
    }
    --updating_;
    SelectionChanged(false);
}

bool Listbox::Selected(int row) const {
    return At(row).item->isSelected();
}

void Listbox::SetSelected(int row, bool selected) {
    Row& r = At(row);
    ++updating_;
    if (selected && tree_->selectionMode() == QAbstractItemView::SingleSelection)
        tree_->clearSelection();
    r.item->setSelected(selected);
    --updating_;
    SelectionChanged(false);
}

int Listbox::SelCount() const {
    return static_cast<int>(CurrentSelection().size());
}

void Listbox::EditCell(int row, int column) {
    CheckColumn(column);
    Row& r = At(row);
    tree_->setCurrentItem(r.item, column);
    tree_->editItem(r.item, column);
}

void Listbox::TypeInCell(int row, int column, const QString& text) {
    CheckColumn(column);
    QTreeWidgetItem* item = At(row).item;
    if (!Enabled() || !(item->flags() & Qt::ItemIsEditable)) return;
    // The cell's editor may be open already, as after a new row.
    tree_->setCurrentItem(item, column);
    auto editor = [this] {
        return qobject_cast<QLineEdit*>(tree_->indexWidget(tree_->currentIndex()));
    };
    if (!editor()) EditCell(row, column);
    QLineEdit* field = editor();
    if (!field) return;
    field->setText(text);
    // What the item delegate does for Return, without waiting for the event loop.
    QAbstractItemDelegate* delegate = tree_->itemDelegateForIndex(tree_->currentIndex());
    emit delegate->commitData(field);
    emit delegate->closeEditor(field, QAbstractItemDelegate::SubmitModelCache);
}

void Listbox::SetSortedColumn(int column, bool ascending) {
    sortColumn_ = column < columns_ ? column : -1;
    ascending_ = ascending;
    tree_->header()->setSortIndicatorShown(sortColumn_ >= 0);
    if (sortColumn_ >= 0) {
        tree_->header()->setSortIndicator(sortColumn_,
                                          ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
}

int Listbox::Compare(int a, int b, int column) {
    if (CompareRows) {
        int result = 0;
        if (CompareRows(a, b, column, result)) return result;
    }
    return Cell(a, column).compare(Cell(b, column), Qt::CaseInsensitive);
}

void Listbox::Sort() {
    if (sortColumn_ < 0 || rows_.empty()) return;
    // Sorts the groups (a row and the rows beneath it) that share a parent, level by level;
    // comparisons see the row numbers as they stand before the sort.
    struct Group {
        int head;
        int end;
    };
    std::function<std::vector<int>(int, int, int)> order = [&](int from, int to, int depth) {
        std::vector<Group> groups;
        for (int i = from; i < to;) {
            int end = i + 1;
            while (end < to && rows_[static_cast<size_t>(end)]->depth > depth) ++end;
            groups.push_back({i, end});
            i = end;
        }
        const auto before = [&](const Group& x, const Group& y) {
            const int c = Compare(x.head, y.head, sortColumn_);
            return ascending_ ? c < 0 : c > 0;
        };
        // Rows added in order, or kept in order by a relist, need one pass only.
        if (!std::is_sorted(groups.begin(), groups.end(), before)) {
            std::stable_sort(groups.begin(), groups.end(), before);
        }
        std::vector<int> out;
        out.reserve(static_cast<size_t>(to - from));
        for (const Group& g : groups) {
            out.push_back(g.head);
            if (g.end == g.head + 1) continue;  // no rows beneath
            const std::vector<int> inner = order(g.head + 1, g.end, depth + 1);
            out.insert(out.end(), inner.begin(), inner.end());
        }
        return out;
    };
    const std::vector<int> sorted = order(0, ListCount(), 0);
    bool moved = false;
    for (size_t i = 0; i < sorted.size() && !moved; ++i) moved = sorted[i] != static_cast<int>(i);
    if (!moved) return;

    const std::vector<const Row*> selected = CurrentSelection();
    std::vector<std::unique_ptr<Row>> reordered;
    reordered.reserve(rows_.size());
    for (int i : sorted) reordered.push_back(std::move(rows_[static_cast<size_t>(i)]));
    rows_ = std::move(reordered);

    // Put the view's items in the same order: all taken out and put back at once, since
    // one by one would be quadratic in the rows.
    ++updating_;
    for (const auto& r : rows_) {
        if (r->item->childCount() > 0) r->item->takeChildren();
    }
    tree_->invisibleRootItem()->takeChildren();
    QList<QTreeWidgetItem*> top;
    std::vector<QTreeWidgetItem*> parents;  // the open parent at each depth
    for (const auto& r : rows_) {
        parents.resize(static_cast<size_t>(r->depth));
        if (r->depth == 0) {
            top.append(r->item);
        } else {
            parents.back()->addChild(r->item);
        }
        parents.push_back(r->item);
    }
    tree_->addTopLevelItems(top);
    for (const auto& r : rows_) {
        if (r->folder) r->item->setExpanded(r->expanded);
    }
    // Items taken out of the view lost their selection.
    for (const Row* r : selected) r->item->setSelected(true);
    --updating_;
    lastSelection_ = CurrentSelection();
    if (Sorted) Sorted(sorted);
}

void Listbox::ClickHeading(int column) {
    if (!headingSort_ || column < 0 || column >= columns_) return;
    SetSortedColumn(column, column == sortColumn_ ? !ascending_ : true);
    Sort();
}

void Listbox::ClickCell(int row, int column) {
    if (!Enabled()) return;
    At(row);
    bool handled = false;
    if (CellClick) Guard([&] { handled = CellClick(row, column, 0, 0); });
    if (handled) return;
    ClickedRow(row);
    ToggleCheckCell(row, column);
}

void Listbox::ToggleCheckCell(int row, int column) {
    if (column < 0 || column >= columns_) return;
    Row& r = At(row);
    if (r.types[static_cast<size_t>(column)] != CellType::CheckBox) return;
    ++updating_;
    r.item->setCheckState(column,
                          r.item->checkState(column) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    --updating_;
    if (CellAction) Guard([&] { CellAction(row, column); });
}

void Listbox::MovePointer(int row) {
    QPoint at;
    if (row >= 0) at = tree_->visualItemRect(At(row).item).center();
    if (MouseMove) Guard([&] { MouseMove(row, at.x(), at.y()); });
}

void Listbox::DoubleClickRow(int row) {
    if (!Enabled()) return;
    ClickCell(row, 0);
    RaiseUserEvent(DoubleClick);
}

void Listbox::TypeKey(const QString& key) {
    // The list takes no typed text, so whether KeyDown drops the key changes nothing.
    if (KeyDown) Guard([&] { KeyDown(key); });
}

}  // namespace fw
