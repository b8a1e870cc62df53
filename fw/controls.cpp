#include "fw/controls.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "fw/guard.h"
#include "fw/text.h"
#include "fw/window.h"

namespace fw {

namespace {

// The key as the old platform's key events delivered it; "" for keys that type nothing and
// for shortcuts (a Ctrl chord is a command, not a typed key).
QString KeyText(const QKeyEvent* event) {
    if (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return QString();
    switch (event->key()) {
        case Qt::Key_Backspace:
            return Chr(8);
        case Qt::Key_Tab:
            return Chr(9);
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return Chr(13);
        case Qt::Key_Escape:
            return Chr(27);
        case Qt::Key_Left:
            return Chr(28);
        case Qt::Key_Right:
            return Chr(29);
        case Qt::Key_Up:
            return Chr(30);
        case Qt::Key_Down:
            return Chr(31);
        case Qt::Key_Delete:
            return Chr(127);
        default:
            return event->text();
    }
}

template <typename F>
void Raise(const std::function<F>& event) {
    if (event) Guard([&] { event(); });
}

std::optional<bool> g_optionKey;

}  // namespace

bool OptionKeyDown() {
    if (g_optionKey) return *g_optionKey;
    return QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier;
}

void SetOptionKeyForTesting(std::optional<bool> down) {
    g_optionKey = down;
}

// ---------------------------------------------------------------------------------------------

Control::Control(Window& window, QWidget* widget, const QString& name, int index)
    : window_(window), widget_(widget), name_(name), index_(index) {
    widget_->setObjectName(index < 0 ? name : QString("%1(%2)").arg(name).arg(index));
    widget_->show();
}

Control::~Control() = default;

bool Control::Enabled() const {
    return widget_->isEnabled();
}

void Control::SetEnabled(bool enabled) {
    widget_->setEnabled(enabled);
}

bool Control::Visible() const {
    return !widget_->isHidden();
}

void Control::SetVisible(bool visible) {
    widget_->setVisible(visible);
}

void Control::SetHelpTag(const QString& tip) {
    widget_->setToolTip(tip);
}

void Control::SetLayoutFontSize(int points) {
    if (points <= 0) return;
    QFont f = widget_->font();
    const double standard = QApplication::font().pointSizeF();
    f.setPointSizeF(std::max(1.0, standard * points / 12.0));
    widget_->setFont(f);
}

void Control::SetBold(bool bold) {
    QFont f = widget_->font();
    f.setBold(bold);
    widget_->setFont(f);
}

void Control::SetTextColor(const QColor& colour) {
    QPalette pal = widget_->palette();
    pal.setColor(QPalette::WindowText, colour);
    pal.setColor(QPalette::Text, colour);
    widget_->setPalette(pal);
}

int Control::Left() const {
    return widget_->x();
}

int Control::Top() const {
    return widget_->y();
}

int Control::Width() const {
    return widget_->width();
}

int Control::Height() const {
    return widget_->height();
}

void Control::SetBounds(int left, int top, int width, int height) {
    widget_->setGeometry(left, top, width, height);
}

// ---------------------------------------------------------------------------------------------

StaticText::StaticText(Window& window, const QString& name, const QString& text, int index)
    : Control(window, new QLabel(text, window.Content()), name, index),
      label_(static_cast<QLabel*>(Widget())) {
    label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

QString StaticText::Text() const {
    return label_->text();
}

void StaticText::SetText(const QString& text) {
    label_->setText(text);
}

void StaticText::SetMultiline(bool multiline) {
    label_->setWordWrap(multiline);
    label_->setAlignment(multiline ? Qt::AlignLeft | Qt::AlignTop
                                   : Qt::AlignLeft | Qt::AlignVCenter);
}

void StaticText::SetAlignment(Qt::Alignment alignment) {
    label_->setAlignment(alignment);
}

// ---------------------------------------------------------------------------------------------

PushButton::PushButton(Window& window, const QString& name, const QString& caption, int index)
    : Control(window, new QPushButton(caption, window.Content()), name, index),
      button_(static_cast<QPushButton*>(Widget())) {
    button_->setAutoDefault(false);
    QObject::connect(button_, &QPushButton::clicked, button_, [this] { Raise(Action); });
}

QString PushButton::Caption() const {
    return button_->text();
}

void PushButton::SetCaption(const QString& caption) {
    button_->setText(caption);
}

void PushButton::SetDefault(bool isDefault) {
    button_->setDefault(isDefault);
    if (isDefault) PushOnKeys({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
}

void PushButton::SetCancel(bool isCancel) {
    if (isCancel) PushOnKeys({QKeySequence(Qt::Key_Escape)});
}

void PushButton::PushOnKeys(const QList<QKeySequence>& keys) {
    auto* shortcut = new QAction(button_);
    shortcut->setShortcuts(keys);
    shortcut->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QAction::triggered, button_, [this] {
        if (button_->isEnabled() && button_->isVisible()) Raise(Action);
    });
    button_->addAction(shortcut);
}

void PushButton::Push() {
    if (button_->isEnabled()) Raise(Action);
}

// ---------------------------------------------------------------------------------------------

CheckBox::CheckBox(Window& window, const QString& name, const QString& caption, int index)
    : Control(window, new QCheckBox(caption, window.Content()), name, index),
      box_(static_cast<QCheckBox*>(Widget())) {
    QObject::connect(box_, &QCheckBox::clicked, box_, [this] { Raise(Action); });
}

QString CheckBox::Caption() const {
    return box_->text();
}

void CheckBox::SetCaption(const QString& caption) {
    box_->setText(caption);
}

bool CheckBox::Value() const {
    return box_->isChecked();
}

void CheckBox::SetValue(bool value) {
    if (value == Value()) return;
    {
        const QSignalBlocker block(box_);
        box_->setChecked(value);
    }
    if (Action) Action();
}

// ---------------------------------------------------------------------------------------------

RadioButton::RadioButton(Window& window, const QString& name, const QString& caption, int index)
    : Control(window, new QRadioButton(caption, window.Content()), name, index),
      button_(static_cast<QRadioButton*>(Widget())) {
    QObject::connect(button_, &QRadioButton::clicked, button_, [this](bool checked) {
        if (checked) Raise(Action);
    });
}

QString RadioButton::Caption() const {
    return button_->text();
}

bool RadioButton::Value() const {
    return button_->isChecked();
}

void RadioButton::SetValue(bool value) {
    if (value == Value()) return;
    {
        const QSignalBlocker block(button_);
        if (value) {
            button_->setChecked(true);
        } else {
            // Auto-exclusive buttons cannot be cleared directly.
            button_->setAutoExclusive(false);
            button_->setChecked(false);
            button_->setAutoExclusive(true);
        }
    }
    if (value && Action) Action();
}

// ---------------------------------------------------------------------------------------------

class EditFieldFilter : public QObject {
public:
    explicit EditFieldFilter(EditField* field) : QObject(field->Widget()), field_(field) {}
    // The widget may outlive its field by a turn of the event loop.
    void Detach() { field_ = nullptr; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (!field_) return false;
        // Only the key being pressed now counts as typed: a taken key that changed nothing
        // (an arrow) must not let a later paste, drop or undo through unjudged.
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::MouseButtonPress:
            case QEvent::ContextMenu:
            case QEvent::Drop:
                field_->typing_ = false;
                break;
            default:
                break;
        }
        if (event->type() != QEvent::KeyPress) return false;
        const QString key = KeyText(static_cast<QKeyEvent*>(event));
        if (key.isEmpty()) return false;
        bool drop = false;
        if (field_->KeyDown) Guard([&] { drop = field_->KeyDown(key); });
        if (drop) return true;
        field_->typing_ = true;
        return false;
    }

private:
    EditField* field_;
};

EditField::EditField(Window& window, const QString& name, const QString& text, int index)
    : Control(window, new QLineEdit(text, window.Content()), name, index),
      edit_(static_cast<QLineEdit*>(Widget())),
      lastText_(text) {
    filter_ = new EditFieldFilter(this);
    edit_->installEventFilter(filter_);
    QObject::connect(edit_, &QLineEdit::textEdited, edit_, [this](const QString& now) {
        const bool typed = typing_;
        typing_ = false;
        if (!typed && AcceptEdit) {
            bool ok = true;
            Guard([&] { ok = AcceptEdit(now); });
            if (!ok) {
                const QSignalBlocker block(edit_);
                edit_->setText(lastText_);
                return;
            }
        }
        lastText_ = now;
        Raise(TextChange);
    });
}

EditField::~EditField() {
    filter_->Detach();
}

QString EditField::Text() const {
    return edit_->text();
}

void EditField::SetText(const QString& text) {
    if (text == edit_->text()) return;
    {
        const QSignalBlocker block(edit_);
        edit_->setText(text);
    }
    lastText_ = text;
    if (TextChange) TextChange();
}

void EditField::SetReadOnly(bool readOnly) {
    edit_->setReadOnly(readOnly);
}

void EditField::SetFocus() {
    edit_->setFocus();
}

void EditField::SelectAll() {
    edit_->selectAll();
}

void EditField::TypeKey(const QString& key) {
    bool drop = false;
    if (KeyDown) Guard([&] { drop = KeyDown(key); });
    if (drop || key.isEmpty()) return;
    const int code = Asc(key);
    QString now = edit_->text();
    if (code == 8) {
        now.chop(1);
    } else if (code >= 32 && code != 127) {
        now += key;
    } else {
        return;
    }
    {
        const QSignalBlocker block(edit_);
        edit_->setText(now);
    }
    lastText_ = now;
    Raise(TextChange);
}

// ---------------------------------------------------------------------------------------------

TextArea::TextArea(Window& window, const QString& name, int index)
    : Control(window, new QTextEdit(window.Content()), name, index),
      edit_(static_cast<QTextEdit*>(Widget())) {
    edit_->setAcceptRichText(false);
    edit_->setTabChangesFocus(true);
    edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit_->setLineWrapMode(QTextEdit::WidgetWidth);
}

QString TextArea::Text() const {
    return edit_->toPlainText();
}

void TextArea::SetText(const QString& text) {
    QString plain = text;
    plain.replace('\r', '\n');
    edit_->setPlainText(plain);
}

void TextArea::SetReadOnly(bool readOnly) {
    edit_->setReadOnly(readOnly);
}

void TextArea::SetTextBold(int start, int length, bool bold) {
    const int size = static_cast<int>(edit_->toPlainText().size());
    start = std::clamp(start, 0, size);
    const int end = std::clamp(start + std::max(0, length), start, size);
    if (end == start) return;
    QTextCursor cursor(edit_->document());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    cursor.mergeCharFormat(format);
}

bool TextArea::TextBold(int position) const {
    if (position < 0 || position >= edit_->toPlainText().size()) return false;
    QTextCursor cursor(edit_->document());
    // A cursor reports the format of the character before it.
    cursor.setPosition(position + 1);
    return cursor.charFormat().fontWeight() >= QFont::Bold;
}

// ---------------------------------------------------------------------------------------------

PopupMenu::PopupMenu(Window& window, const QString& name, int index)
    : Control(window, new QComboBox(window.Content()), name, index),
      combo_(static_cast<QComboBox*>(Widget())) {
    combo_->setCurrentIndex(-1);
    QObject::connect(combo_, &QComboBox::activated, combo_, [this](int row) {
        listIndex_ = row;
        Raise(Change);
    });
}

void PopupMenu::Sync() {
    const QSignalBlocker block(combo_);
    combo_->setCurrentIndex(listIndex_);
}

void PopupMenu::AddRow(const QString& text) {
    {
        const QSignalBlocker block(combo_);
        combo_->addItem(text);
    }
    Sync();
}

void PopupMenu::InsertRow(int row, const QString& text) {
    row = std::clamp(row, 0, ListCount());
    {
        const QSignalBlocker block(combo_);
        combo_->insertItem(row, text);
    }
    if (listIndex_ >= row) ++listIndex_;
    Sync();
}

void PopupMenu::RemoveRow(int row) {
    if (row < 0 || row >= ListCount()) throw OutOfBoundsException();
    {
        const QSignalBlocker block(combo_);
        combo_->removeItem(row);
    }
    if (listIndex_ == row) {
        listIndex_ = -1;
    } else if (listIndex_ > row) {
        --listIndex_;
    }
    Sync();
}

void PopupMenu::DeleteAllRows() {
    {
        const QSignalBlocker block(combo_);
        combo_->clear();
    }
    listIndex_ = -1;
    Sync();
}

int PopupMenu::ListCount() const {
    return combo_->count();
}

QString PopupMenu::List(int row) const {
    if (row < 0 || row >= ListCount()) throw OutOfBoundsException();
    return combo_->itemText(row);
}

void PopupMenu::SetList(int row, const QString& text) {
    if (row < 0 || row >= ListCount()) throw OutOfBoundsException();
    combo_->setItemText(row, text);
}

void PopupMenu::SetListIndex(int row) {
    if (row < -1 || row >= ListCount()) throw OutOfBoundsException();
    listIndex_ = row;
    Sync();
    if (Change) Change();
}

QString PopupMenu::Text() const {
    return listIndex_ < 0 ? QString() : combo_->itemText(listIndex_);
}

void PopupMenu::Pick(int row) {
    if (row < 0 || row >= ListCount() || !combo_->isEnabled()) return;
    listIndex_ = row;
    Sync();
    Raise(Change);
}

// ---------------------------------------------------------------------------------------------

ComboBox::ComboBox(Window& window, const QString& name, int index)
    : Control(window, new QComboBox(window.Content()), name, index),
      combo_(static_cast<QComboBox*>(Widget())) {
    combo_->setEditable(true);
    combo_->setCompleter(nullptr);
    combo_->setInsertPolicy(QComboBox::NoInsert);
    combo_->setCurrentIndex(-1);
    QObject::connect(combo_, &QComboBox::activated, combo_, [this](int) { Raise(Change); });
    QObject::connect(combo_, &QComboBox::editTextChanged, combo_,
                     [this](const QString&) { Raise(TextChanged); });
}

void ComboBox::AddRow(const QString& text) {
    const QString keep = combo_->currentText();
    const int index = combo_->currentIndex();
    const QSignalBlocker block(combo_);
    combo_->addItem(text);
    combo_->setCurrentIndex(index);
    combo_->setEditText(keep);
}

void ComboBox::RemoveRow(int row) {
    if (row < 0 || row >= ListCount()) throw OutOfBoundsException();
    const QString keep = combo_->currentText();
    const QSignalBlocker block(combo_);
    combo_->removeItem(row);
    combo_->setEditText(keep);
}

void ComboBox::DeleteAllRows() {
    const QString keep = combo_->currentText();
    const QSignalBlocker block(combo_);
    combo_->clear();
    combo_->setEditText(keep);
}

int ComboBox::ListCount() const {
    return combo_->count();
}

QString ComboBox::List(int row) const {
    if (row < 0 || row >= ListCount()) throw OutOfBoundsException();
    return combo_->itemText(row);
}

int ComboBox::ListIndex() const {
    return combo_->currentIndex();
}

void ComboBox::SetListIndex(int row) {
    if (row < -1 || row >= ListCount()) throw OutOfBoundsException();
    const QString before = combo_->currentText();
    {
        const QSignalBlocker block(combo_);
        combo_->setCurrentIndex(row);
    }
    if (combo_->currentText() != before && TextChanged) TextChanged();
    if (Change) Change();
}

QString ComboBox::Text() const {
    return combo_->currentText();
}

void ComboBox::SelectAll() {
    combo_->lineEdit()->selectAll();
}

void ComboBox::SetText(const QString& text) {
    if (text == combo_->currentText()) return;
    {
        const QSignalBlocker block(combo_);
        combo_->setEditText(text);
    }
    if (TextChanged) TextChanged();
}

// ---------------------------------------------------------------------------------------------

Separator::Separator(Window& window, const QString& name, int index)
    : Control(window, new QFrame(window.Content()), name, index) {
    auto* line = static_cast<QFrame*>(Widget());
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
}

Canvas::Canvas(Window& window, const QString& name, int index)
    : Control(window, new QLabel(window.Content()), name, index),
      label_(static_cast<QLabel*>(Widget())) {
    label_->setScaledContents(true);
    label_->setFocusPolicy(Qt::NoFocus);
}

void Canvas::SetBackdrop(const QPixmap& picture) {
    label_->setPixmap(picture);
}

// ---------------------------------------------------------------------------------------------

DisclosureTriangle::DisclosureTriangle(Window& window, const QString& name, int index)
    : Control(window, new QToolButton(window.Content()), name, index),
      button_(static_cast<QToolButton*>(Widget())) {
    button_->setAutoRaise(true);
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setIconSize(QSize(10, 10));
    Paint();
    QObject::connect(button_, &QToolButton::clicked, button_, [this] {
        value_ = !value_;
        Paint();
        Raise(Action);
    });
}

void DisclosureTriangle::Paint() {
    button_->setArrowType(value_ ? Qt::DownArrow : Qt::RightArrow);
}

void DisclosureTriangle::SetValue(bool value) {
    value_ = value;
    Paint();
}

void DisclosureTriangle::Click() {
    if (!button_->isEnabled()) return;
    value_ = !value_;
    Paint();
    Raise(Action);
}

// ---------------------------------------------------------------------------------------------

LittleArrows::LittleArrows(Window& window, const QString& name, int index)
    : Control(window, new QWidget(window.Content()), name, index) {
    auto* layout = new QVBoxLayout(Widget());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    up_ = new QToolButton(Widget());
    down_ = new QToolButton(Widget());
    for (QToolButton* b : {up_, down_}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(b);
    }
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    QObject::connect(up_, &QToolButton::clicked, up_, [this] { Raise(Up); });
    QObject::connect(down_, &QToolButton::clicked, down_, [this] { Raise(Down); });
}

void LittleArrows::ClickUp() {
    if (Enabled()) Raise(Up);
}

void LittleArrows::ClickDown() {
    if (Enabled()) Raise(Down);
}

// ---------------------------------------------------------------------------------------------

struct Listbox::Row {
    QStringList cells;
    std::vector<bool> bold;
    std::vector<CellType> types;
    QVariant tag;
    bool folder = false;
    bool expanded = false;
    int depth = 0;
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
                if (!item || !list_->CellClick) return false;
                const int row = list_->RowOf(item);
                const int column = tree->columnAt(pos.x());
                const QRect cell = tree->visualItemRect(item);
                bool handled = false;
                Guard([&] {
                    handled = list_->CellClick(
                        row, column, pos.x() - tree->header()->sectionViewportPosition(column),
                        pos.y() - cell.top());
                });
                swallowRelease_ = handled;
                return handled;
            }
            case QEvent::MouseButtonRelease:
                if (watched != tree->viewport() || !swallowRelease_) return false;
                swallowRelease_ = false;
                return true;
            case QEvent::KeyPress: {
                if (watched != tree || !list_->KeyDown) return false;
                const QString key = KeyText(static_cast<QKeyEvent*>(event));
                if (key.isEmpty()) return false;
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
                     [this](QTreeWidgetItem*, int) { Raise(DoubleClick); });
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
    for (int c = 0; c < columns_ - 1; ++c) {
        tree_->header()->resizeSection(c, fixed[c] >= 0 ? fixed[c] : share);
    }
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
    tree_->setSelectionMode(multiple ? QAbstractItemView::ExtendedSelection
                                     : QAbstractItemView::SingleSelection);
}

int Listbox::InsertAt(int row, const QStringList& cells, int depth, bool folder) {
    row = std::clamp(row, 0, ListCount());
    auto r = std::make_unique<Row>();
    r->cells = cells;
    while (r->cells.size() < columns_) r->cells << QString();
    r->bold.assign(static_cast<size_t>(columns_), false);
    r->types.assign(static_cast<size_t>(columns_), CellType::Normal);
    r->folder = folder;
    r->depth = depth;
    r->item = new QTreeWidgetItem();
    if (folder) {
        r->item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        tree_->setRootIsDecorated(true);
    }

    ++updating_;
    if (depth == 0) {
        int position = 0;
        for (int i = 0; i < row; ++i) {
            if (rows_[static_cast<size_t>(i)]->depth == 0) ++position;
        }
        tree_->insertTopLevelItem(position, r->item);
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
    ApplyRow(row);
    return row;
}

void Listbox::ApplyRow(int row) {
    Row& r = At(row);
    ++updating_;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    for (int c = 0; c < columns_; ++c) {
        const size_t ci = static_cast<size_t>(c);
        if (r.types[ci] == CellType::CheckBox) {
            flags |= Qt::ItemIsUserCheckable;
            if (!r.item->data(c, Qt::CheckStateRole).isValid())
                r.item->setCheckState(c, Qt::Unchecked);
        } else {
            r.item->setData(c, Qt::CheckStateRole, QVariant());
        }
        if (editable_[ci]) flags |= Qt::ItemIsEditable;
        r.item->setText(c, r.cells[c]);
        QFont f = tree_->font();
        f.setBold(r.bold[ci]);
        r.item->setFont(c, f);
        if (const auto it = aligns_.find(c); it != aligns_.end()) {
            r.item->setTextAlignment(c, it->second | Qt::AlignVCenter);
        }
    }
    r.item->setFlags(flags);
    --updating_;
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
    if (expanding_ >= 0) {
        const int at = expanding_ + 1 + expandingAdded_;
        ++expandingAdded_;
        return InsertAt(at, cells, At(expanding_).depth + 1, folder);
    }
    return InsertAt(ListCount(), cells, 0, folder);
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

void Listbox::SetCell(int row, int column, const QString& text) {
    CheckColumn(column);
    Row& r = At(row);
    r.cells[column] = text;
    ++updating_;
    r.item->setText(column, text);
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
    r.item->setFont(column, f);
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

QVariant Listbox::RowTag(int row) const {
    return At(row).tag;
}

void Listbox::SetRowTag(int row, const QVariant& tag) {
    At(row).tag = tag;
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
    if (r.types[static_cast<size_t>(column)] == CellType::CheckBox &&
        item->data(column, Qt::CheckStateRole).isValid()) {
        if (CellAction) Guard([&] { CellAction(row, column); });
    }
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
        std::stable_sort(groups.begin(), groups.end(), [&](const Group& x, const Group& y) {
            const int c = Compare(x.head, y.head, sortColumn_);
            return ascending_ ? c < 0 : c > 0;
        });
        std::vector<int> out;
        for (const Group& g : groups) {
            out.push_back(g.head);
            const std::vector<int> inner = order(g.head + 1, g.end, depth + 1);
            out.insert(out.end(), inner.begin(), inner.end());
        }
        return out;
    };
    const std::vector<int> sorted = order(0, ListCount(), 0);

    const std::vector<const Row*> selected = CurrentSelection();
    std::vector<std::unique_ptr<Row>> reordered;
    reordered.reserve(rows_.size());
    for (int i : sorted) reordered.push_back(std::move(rows_[static_cast<size_t>(i)]));
    rows_ = std::move(reordered);

    // Put the view's items in the same order.
    ++updating_;
    std::vector<QTreeWidgetItem*> top;
    for (const auto& r : rows_) {
        QTreeWidgetItem* item = r->item;
        QTreeWidgetItem* parent = item->parent();
        if (parent) {
            parent->removeChild(item);
        } else {
            tree_->takeTopLevelItem(tree_->indexOfTopLevelItem(item));
        }
    }
    std::vector<QTreeWidgetItem*> parents;  // the open parent at each depth
    for (const auto& r : rows_) {
        parents.resize(static_cast<size_t>(r->depth));
        if (r->depth == 0) {
            tree_->addTopLevelItem(r->item);
        } else {
            parents.back()->addChild(r->item);
        }
        parents.push_back(r->item);
    }
    for (const auto& r : rows_) {
        if (r->folder) r->item->setExpanded(r->expanded);
        r->item->setSelected(std::find(selected.begin(), selected.end(), r.get()) !=
                             selected.end());
    }
    --updating_;
    lastSelection_ = CurrentSelection();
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
    Row& r = At(row);
    ++updating_;
    tree_->clearSelection();
    r.item->setSelected(true);
    --updating_;
    SelectionChanged(true);
    if (column >= 0 && column < columns_ &&
        r.types[static_cast<size_t>(column)] == CellType::CheckBox) {
        ++updating_;
        r.item->setCheckState(
            column, r.item->checkState(column) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        --updating_;
        if (CellAction) Guard([&] { CellAction(row, column); });
    }
}

void Listbox::DoubleClickRow(int row) {
    if (!Enabled()) return;
    ClickCell(row, 0);
    Raise(DoubleClick);
}

void Listbox::TypeKey(const QString& key) {
    // The list takes no typed text, so whether KeyDown drops the key changes nothing.
    if (KeyDown) Guard([&] { KeyDown(key); });
}

}  // namespace fw
