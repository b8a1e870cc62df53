#pragma once

// The list box: columns, rows that may be folders, cell types, selection and sorting.

#include <QString>
#include <QStringList>
#include <Qt>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "fw/control.h"

class QObject;
class QTreeWidget;
class QTreeWidgetItem;

namespace fw {

// A multi-column list whose rows may be folders that the user expands. Rows are counted
// from 0 over what the list shows: a folder's child rows exist only while it is expanded.
class Listbox : public Control {
public:
    enum class CellType { Normal, CheckBox };

    Listbox(Window& window, const QString& name, int columns, int index = -1);
    ~Listbox() override;

    void SetHeadings(const QStringList& headings);
    void SetHeadingVisible(bool visible);
    // Such as "50%, *", "60%,*" or "75%": percent of the list's width, pixels, or an equal
    // share of what is left.
    void SetColumnWidths(const QString& widths);
    // A column's width now, in pixels.
    int ColumnWidth(int column) const;
    // The width column needs to show each of texts whole in bold (the widest a cell is drawn),
    // in rows of depth (a child row is indented).
    int ColumnWidthFor(int column, const QStringList& texts, int depth = 0) const;
    // What the list takes of its width besides its columns: its frame and a vertical scroll
    // bar.
    int ChromeWidth() const;
    void SetColumnAlignment(int column, Qt::Alignment alignment);
    void SetColumnEditable(int column, bool editable);
    void SetMultipleSelection(bool multiple);
    // Several rows may be selected, and only clicks on rows change which: each click toggles
    // its row alone, whatever keys are held, unless CellClick takes it. Keys, drags and clicks
    // beside the rows select nothing; code still selects with SetSelected.
    void SetToggleSelection(bool toggle);

    // Adds a row at the end; while ExpandRow runs, beneath the expanding folder instead, after
    // the children added before it.
    int AddRow(const QString& text);
    int AddRow(const QStringList& cells);
    int AddFolder(const QString& text);
    // Adds rows at the end, one list of cells each, in one go: the way to fill a long list.
    // Returns the first new row.
    int AddRows(const std::vector<QStringList>& rows);
    // As AddRows, each new row's cells of the given types (a check box unchecked).
    int AddRows(const std::vector<QStringList>& rows, const std::vector<CellType>& types);
    // As DeleteAllRows then AddRows: a refill of a long list that keeps the rows already there
    // which a new row names (by its first cell), so that little change costs little.
    void ReplaceAllRows(const std::vector<QStringList>& rows);
    void InsertRow(int row, const QString& text, int depth = 0);
    // Removes the row with its child rows.
    void RemoveRow(int row);
    void DeleteAllRows();
    int ListCount() const { return static_cast<int>(rows_.size()); }
    int LastIndex() const { return ListCount() - 1; }

    QString List(int row) const { return Cell(row, 0); }
    QString Cell(int row, int column) const;
    void SetCell(int row, int column, const QString& text);
    bool CellBold(int row, int column) const;
    void SetCellBold(int row, int column, bool bold);
    CellType CellTypeOf(int row, int column) const;
    void SetCellType(int row, int column, CellType type);
    // A check-box cell's state; setting it from code raises no click.
    bool CellCheck(int row, int column) const;
    void SetCellCheck(int row, int column, bool checked);
    bool RowIsFolder(int row) const;
    int RowDepth(int row) const;

    bool Expanded(int row) const;
    // Expanding raises ExpandRow, which adds the children; collapsing removes them.
    void SetExpanded(int row, bool expanded);

    // The (first) selected row, -1 for none. Setting it selects that row alone.
    int ListIndex() const;
    void SetListIndex(int row);
    bool Selected(int row) const;
    void SetSelected(int row, bool selected);
    int SelCount() const;

    void EditCell(int row, int column);
    // As the user editing a cell in place: opens its editor, types text over what it holds and
    // presses Return. Nothing happens in a disabled list or a row without an editable column.
    void TypeInCell(int row, int column, const QString& text);

    // Sorting by a column: the CompareRows event decides when it returns True (result < 0
    // puts row1 first), else the cells' texts are compared. A folder's children stay
    // beneath it. SortedColumn -1: no sort column, and Sort changes nothing.
    int SortedColumn() const { return sortColumn_; }
    bool SortAscending() const { return ascending_; }
    void SetSortedColumn(int column, bool ascending = true);
    void Sort();
    // Whether a click on a heading sorts the list (on by default).
    void SetHeadingSortEnabled(bool enabled) { headingSort_ = enabled; }
    // As the user clicking a heading: that column ascending, or the other way when it is
    // already the sort column; nothing while heading sorts are off.
    void ClickHeading(int column);

    // As the user clicking a cell: CellClick first; unless it returns True, the row is
    // selected and a check-box cell toggles.
    void ClickCell(int row, int column);
    // As the user moving the pointer over a row (-1: over the list but no row).
    void MovePointer(int row);
    void DoubleClickRow(int row);
    // As the user typing a key while the list has the focus.
    void TypeKey(const QString& key);

    std::function<void()> Change;
    // A click on a cell, before the list acts on it; x and y are within the cell. True stops
    // the list's own handling; otherwise a check-box cell toggles after it, so the handler
    // sees the state before the click. Check boxes toggle only through a click.
    std::function<bool(int row, int column, int x, int y)> CellClick;
    // The pointer moved over the list: the row under it (-1 for none), x and y within the
    // list's rows.
    std::function<void(int row, int x, int y)> MouseMove;
    // A check-box cell was toggled by the user.
    std::function<void(int row, int column)> CellAction;
    std::function<void(int row, int column)> CellTextChange;
    std::function<void()> DoubleClick;
    std::function<bool(const QString& key)> KeyDown;
    std::function<void(int row)> ExpandRow;
    std::function<bool(int row1, int row2, int column, int& result)> CompareRows;
    // A sort moved rows: row i is the row that was row from[i] before it.
    std::function<void(const std::vector<int>& from)> Sorted;

private:
    struct Row;
    friend class ListboxView;

    Row& At(int row);
    const Row& At(int row) const;
    void CheckColumn(int column) const;
    int Append(const QStringList& cells, bool folder);
    std::unique_ptr<Row> MakeRow(const QStringList& cells, int depth, bool folder,
                                 const std::vector<CellType>& types = {});
    // Whether a row is as MakeRow makes a plain row, but for its cells.
    bool IsPlainRow(const Row& r) const;
    // ReplaceAllRows where the rows differ in few cells and at most one row moved: it changes
    // them in the view. False, with nothing changed, otherwise.
    bool RefillInPlace(const std::vector<QStringList>& rows);
    int RowOf(const QTreeWidgetItem* item) const;
    int InsertAt(int row, const QStringList& cells, int depth, bool folder);
    // Where a row goes in the view when the caller knows: the parent row (-1 for the top
    // level) and the position among that parent's children; a negative position: count.
    struct Place {
        int parent = -1;
        int position = -1;
    };
    int InsertAt(int row, const QStringList& cells, int depth, bool folder, const Place& place);
    void ApplyRow(int row);
    // Runs change, which changes cells of an item in the view. The view is told of each of
    // the first changes between two turns of the event loop; past those, of none until the
    // next turn, when it learns of them all at once, before it paints: for each change it is
    // told of, it searches the item's parent's rows for the item, which a relist of
    // thousands of new rows turns into millions of steps.
    void ChangeCell(const std::function<void()>& change);
    struct PendingChanges {
        int told = 0;         // changes the view was told of since the last turn
        bool untold = false;  // changes it was not told of
        bool queued = false;  // the end of the turn is awaited
    };
    std::shared_ptr<PendingChanges> pending_ = std::make_shared<PendingChanges>();
    // Shows the row's cells, cell types and flags on its item; fresh: an item not yet in
    // the view.
    void FillItem(Row& r, bool fresh);
    void ApplyWidths();

    int Compare(int a, int b, int column);
    void UserExpanded(QTreeWidgetItem* item, bool expanded);
    void UserItemChanged(QTreeWidgetItem* item, int column);
    // Toggles a check-box cell as a click does and raises CellAction.
    void ToggleCheckCell(int row, int column);
    void Expand(int row, bool expanded, bool byUser);
    std::vector<const Row*> CurrentSelection() const;
    void SelectionChanged(bool byUser);
    // A click on a row that CellClick left to the list.
    void ClickedRow(int row);
    void KeepSelection(const std::vector<const Row*>& before);

    QTreeWidget* tree_;
    std::unique_ptr<QObject> view_;
    int columns_;
    QString widths_;
    std::vector<std::unique_ptr<Row>> rows_;
    std::vector<bool> editable_;
    std::map<int, Qt::Alignment> aligns_;
    int sortColumn_ = -1;
    bool ascending_ = true;
    bool headingSort_ = true;
    bool toggle_ = false;
    int expanding_ = -1;      // the folder whose ExpandRow is running
    int expandingAdded_ = 0;  // children it has added so far
    int updating_ = 0;        // code is changing the view: ignore Qt's signals
    std::vector<const Row*> lastSelection_;
};

}  // namespace fw
