#pragma once

// Controls with the framework's semantics, placed at fixed positions in a window.
//
// Events are plain std::function members that the window assigns. An event raised by the
// user arrives through fw::Guard (an exception drops the action); an event raised because
// code changed a control (a pop-up's ListIndex, a field's text) runs inside that call, so an
// exception reaches the code that made the change.

#include <QColor>
#include <QKeySequence>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QWidget;
class QLabel;
class QPushButton;
class QLineEdit;
class QComboBox;
class QCheckBox;
class QRadioButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QTextEdit;
class QObject;
class QPixmap;

namespace fw {

class Window;
class EditFieldFilter;

// Edges a control keeps its distance to when its window is resized.
enum Lock { LockNone = 0, LockLeft = 1, LockTop = 2, LockRight = 4, LockBottom = 8 };

class Control {
public:
    Control(Window& window, QWidget* widget, const QString& name, int index);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const QString& Name() const { return name_; }
    // The member's index in its control array; -1 for a control outside an array.
    int Index() const { return index_; }
    Window& Owner() const { return window_; }
    QWidget* Widget() const { return widget_; }

    bool Enabled() const;
    void SetEnabled(bool enabled);
    bool Visible() const;
    void SetVisible(bool visible);
    void SetHelpTag(const QString& tip);
    // A size in the points of the window layouts, where 12 was the standard size: scaled to
    // this platform's standard size, so small print stays smaller than the rest.
    void SetLayoutFontSize(int points);
    void SetBold(bool bold);
    void SetTextColor(const QColor& colour);

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetBounds(int left, int top, int width, int height);
    // Which edges follow the window when it is resized (a combination of Lock values).
    void SetLocks(int locks) { locks_ = locks; }
    int Locks() const { return locks_; }

private:
    Window& window_;
    QWidget* widget_;
    QString name_;
    int index_;
    int locks_ = LockLeft | LockTop;
};

class StaticText : public Control {
public:
    StaticText(Window& window, const QString& name, const QString& text, int index = -1);
    QString Text() const;
    void SetText(const QString& text);
    // Wraps the text and puts it at the top; set an alignment after this to change that.
    void SetMultiline(bool multiline);
    void SetAlignment(Qt::Alignment alignment);

private:
    QLabel* label_;
};

class PushButton : public Control {
public:
    PushButton(Window& window, const QString& name, const QString& caption, int index = -1);
    QString Caption() const;
    void SetCaption(const QString& caption);
    // Return presses the default button, Escape the cancel button.
    void SetDefault(bool isDefault);
    void SetCancel(bool isCancel);
    // As a click by the user.
    void Push();

    std::function<void()> Action;

private:
    void PushOnKeys(const QList<QKeySequence>& keys);
    QPushButton* button_;
};

class CheckBox : public Control {
public:
    CheckBox(Window& window, const QString& name, const QString& caption, int index = -1);
    QString Caption() const;
    void SetCaption(const QString& caption);
    bool Value() const;
    // Raises Action when the value changes, as a click does.
    void SetValue(bool value);

    std::function<void()> Action;

private:
    QCheckBox* box_;
};

class RadioButton : public Control {
public:
    RadioButton(Window& window, const QString& name, const QString& caption, int index = -1);
    QString Caption() const;
    bool Value() const;
    // Turning a button on turns off the other buttons of its window; Action follows a change
    // to on, as a click does.
    void SetValue(bool value);

    std::function<void()> Action;

private:
    QRadioButton* button_;
};

class EditField : public Control {
public:
    EditField(Window& window, const QString& name, const QString& text = QString(), int index = -1);
    ~EditField() override;
    QString Text() const;
    // Raises TextChange when the text differs, as typing does.
    void SetText(const QString& text);
    void SetReadOnly(bool readOnly);
    void SetFocus();
    void SelectAll();
    // Types one key as the user would: KeyDown first, then the text if the key is taken.
    void TypeKey(const QString& key);

    // The text changed, by the user or by code.
    std::function<void()> TextChange;
    // A key is about to be typed: the character, or Chr(8) backspace, Chr(127) delete,
    // Chr(13) return, Chr(9) tab, Chr(28..31) left/right/up/down. True drops the key.
    std::function<bool(const QString& key)> KeyDown;
    // Judges a change the user makes other than by typing a key (pasting, dropping, undo):
    // given the text it would leave, False undoes the change.
    std::function<bool(const QString& newText)> AcceptEdit;

private:
    friend class EditFieldFilter;
    QLineEdit* edit_;
    EditFieldFilter* filter_ = nullptr;
    QString lastText_;
    bool typing_ = false;
};

// A multi-line text field with a vertical scroll bar whose text can have bold runs. Line
// breaks read back as LF; a CR set by code becomes one LF, so positions stay where they were.
class TextArea : public Control {
public:
    TextArea(Window& window, const QString& name, int index = -1);
    QString Text() const;
    // Replaces the whole text, all of it plain.
    void SetText(const QString& text);
    void SetReadOnly(bool readOnly);
    // Positions count characters from 0; a run past the end stops at the end.
    void SetTextBold(int start, int length, bool bold);
    bool TextBold(int position) const;

private:
    QTextEdit* edit_;
};

class PopupMenu : public Control {
public:
    PopupMenu(Window& window, const QString& name, int index = -1);
    // Adding, inserting and removing rows raise no Change.
    void AddRow(const QString& text);
    void InsertRow(int row, const QString& text);
    void RemoveRow(int row);
    void DeleteAllRows();
    int ListCount() const;
    QString List(int row) const;
    void SetList(int row, const QString& text);
    int ListIndex() const { return listIndex_; }
    // Raises Change on every assignment, also to -1 and to the row already selected.
    void SetListIndex(int row);
    // The selected row's text; "" when none is selected.
    QString Text() const;
    // Picks a row as the user would.
    void Pick(int row);

    std::function<void()> Change;

private:
    void Sync();
    QComboBox* combo_;
    int listIndex_ = -1;
};

class ComboBox : public Control {
public:
    ComboBox(Window& window, const QString& name, int index = -1);
    void AddRow(const QString& text);
    void RemoveRow(int row);
    void DeleteAllRows();
    int ListCount() const;
    QString List(int row) const;
    int ListIndex() const;
    // Selects a row (its text becomes the text) and raises Change.
    void SetListIndex(int row);
    QString Text() const;
    // Raises TextChanged when the text differs.
    void SetText(const QString& text);
    // Selects the whole text, so that typing replaces it.
    void SelectAll();

    // A row was chosen, by the user or by code.
    std::function<void()> Change;
    // The text changed, by typing, by a chosen row, or by code.
    std::function<void()> TextChanged;

private:
    QComboBox* combo_;
};

class Separator : public Control {
public:
    Separator(Window& window, const QString& name, int index = -1);
};

// Shows a picture scaled to its size.
class Canvas : public Control {
public:
    Canvas(Window& window, const QString& name, int index = -1);
    void SetBackdrop(const QPixmap& picture);

private:
    QLabel* label_;
};

class DisclosureTriangle : public Control {
public:
    DisclosureTriangle(Window& window, const QString& name, int index = -1);
    // True: set (pointing down). Setting it from code raises nothing.
    bool Value() const { return value_; }
    void SetValue(bool value);
    // As a click by the user: flips the value, then raises Action.
    void Click();

    std::function<void()> Action;

private:
    void Paint();
    QToolButton* button_;
    bool value_ = false;
};

// Up and down step arrows.
class LittleArrows : public Control {
public:
    LittleArrows(Window& window, const QString& name, int index = -1);
    void ClickUp();
    void ClickDown();

    std::function<void()> Up;
    std::function<void()> Down;

private:
    QToolButton* up_;
    QToolButton* down_;
};

// The option key of the old platform: Alt here, read at the moment of the event.
bool OptionKeyDown();
// Tests hold the key down (true), let it go (false), or give it back to the keyboard.
void SetOptionKeyForTesting(std::optional<bool> down);

// A multi-column list whose rows may be folders that the user expands. Rows are counted
// from 0 over what the list shows: a folder's child rows exist only while it is expanded.
class Listbox : public Control {
public:
    enum class CellType { Normal, CheckBox };

    Listbox(Window& window, const QString& name, int columns, int index = -1);
    ~Listbox() override;

    int ColumnCount() const { return columns_; }
    void SetHeadings(const QStringList& headings);
    void SetHeadingVisible(bool visible);
    // Such as "50%, *", "60%,*" or "75%": percent of the list's width, pixels, or an equal
    // share of what is left.
    void SetColumnWidths(const QString& widths);
    void SetColumnAlignment(int column, Qt::Alignment alignment);
    void SetColumnEditable(int column, bool editable);
    void SetMultipleSelection(bool multiple);

    // Adds a row at the end; while ExpandRow runs, beneath the expanding folder instead, after
    // the children added before it.
    int AddRow(const QString& text);
    int AddRow(const QStringList& cells);
    int AddFolder(const QString& text);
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
    QVariant RowTag(int row) const;
    void SetRowTag(int row, const QVariant& tag);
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
    void DoubleClickRow(int row);
    // As the user typing a key while the list has the focus.
    void TypeKey(const QString& key);

    std::function<void()> Change;
    std::function<bool(int row, int column, int x, int y)> CellClick;
    // A check-box cell was toggled by the user.
    std::function<void(int row, int column)> CellAction;
    std::function<void(int row, int column)> CellTextChange;
    std::function<void()> DoubleClick;
    std::function<bool(const QString& key)> KeyDown;
    std::function<void(int row)> ExpandRow;
    std::function<bool(int row1, int row2, int column, int& result)> CompareRows;

private:
    struct Row;
    friend class ListboxView;

    Row& At(int row);
    const Row& At(int row) const;
    void CheckColumn(int column) const;
    int Append(const QStringList& cells, bool folder);
    int RowOf(const QTreeWidgetItem* item) const;
    int InsertAt(int row, const QStringList& cells, int depth, bool folder);
    void ApplyRow(int row);
    void ApplyWidths();

    int Compare(int a, int b, int column);
    void UserExpanded(QTreeWidgetItem* item, bool expanded);
    void UserItemChanged(QTreeWidgetItem* item, int column);
    void Expand(int row, bool expanded, bool byUser);
    std::vector<const Row*> CurrentSelection() const;
    void SelectionChanged(bool byUser);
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
    int expanding_ = -1;      // the folder whose ExpandRow is running
    int expandingAdded_ = 0;  // children it has added so far
    int updating_ = 0;        // code is changing the view: ignore Qt's signals
    std::vector<const Row*> lastSelection_;
};

// Members of a control array share one handler that is told the member's index.
template <typename T>
class ControlArray {
public:
    void Add(T* member) { members_.push_back(member); }
    T* operator()(int index) const {
        for (T* m : members_) {
            if (m->Index() == index) return m;
        }
        return nullptr;
    }
    const std::vector<T*>& Members() const { return members_; }

private:
    std::vector<T*> members_;
};

}  // namespace fw
