#include "fw/popups.h"

#include <QComboBox>
#include <QHelpEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStringListModel>
#include <QStylePainter>
#include <QToolTip>
#include <algorithm>

#include "fw/window.h"
#include "fwcore/dialogs.h"
#include "fwcore/exceptions.h"
#include "fwcore/text.h"

namespace fw {

namespace {

// A pop-up whose chosen row is longer than it is wide (a long name from the rules) shows the
// row cut with an ellipsis, and the whole of it when the pointer rests on it.
class ElidingComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;

    bool Elided() const {
        QStyleOptionComboBox option;
        initStyleOption(&option);
        return fontMetrics().horizontalAdvance(option.currentText) > TextRect(option).width();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        painter.setPen(palette().color(QPalette::Text));
        QStyleOptionComboBox option;
        initStyleOption(&option);
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        option.currentText =
            fontMetrics().elidedText(option.currentText, Qt::ElideRight, TextRect(option).width());
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    }

    bool event(QEvent* e) override {
        if (e->type() == QEvent::ToolTip && toolTip().isEmpty() && Elided()) {
            QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), currentText(), this);
            return true;
        }
        return QComboBox::event(e);
    }

private:
    QRect TextRect(const QStyleOptionComboBox& option) const {
        return style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField,
                                       this);
    }
};

}  // namespace

PopupMenu::PopupMenu(Window& window, const QString& name, int index)
    : Control(window, new ElidingComboBox(window.Content()), name, index),
      combo_(static_cast<QComboBox*>(Widget())) {
    // Rows are texts only: held as a list of texts, a long menu (every class of the rules)
    // takes a quarter of the memory an item per row takes.
    combo_->setModel(new QStringListModel(combo_));
    combo_->setCurrentIndex(-1);
    QObject::connect(combo_, &QComboBox::activated, combo_, [this](int row) {
        listIndex_ = row;
        RaiseUserEvent(Change);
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

void PopupMenu::AddRows(const QStringList& texts) {
    {
        const QSignalBlocker block(combo_);
        combo_->addItems(texts);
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
    RaiseUserEvent(Change);
}
// ---------------------------------------------------------------------------------------------

ComboBox::ComboBox(Window& window, const QString& name, int index)
    : Control(window, new QComboBox(window.Content()), name, index),
      combo_(static_cast<QComboBox*>(Widget())) {
    combo_->setEditable(true);
    combo_->setCompleter(nullptr);
    combo_->setInsertPolicy(QComboBox::NoInsert);
    combo_->setCurrentIndex(-1);
    QObject::connect(combo_, &QComboBox::activated, combo_,
                     [this](int) { RaiseUserEvent(Change); });
    QObject::connect(combo_, &QComboBox::editTextChanged, combo_, [this](const QString& now) {
        if (maxLength_ >= 0 && now.size() > maxLength_) {
            Beep();
            const QSignalBlocker block(combo_);
            combo_->setEditText(CutToLength(now, maxLength_));
        }
        RaiseUserEvent(TextChanged);
    });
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

void ComboBox::SetFocus() {
    Owner().Activate();
    combo_->setFocus(Qt::OtherFocusReason);
}

void ComboBox::SetMaxLength(int count) {
    maxLength_ = count;
    if (count >= 0 && combo_->currentText().size() > count) SetText(combo_->currentText());
}

void ComboBox::SetText(const QString& given) {
    const QString text = maxLength_ >= 0 ? CutToLength(given, maxLength_) : given;
    if (text == combo_->currentText()) return;
    {
        const QSignalBlocker block(combo_);
        combo_->setEditText(text);
    }
    if (TextChanged) TextChanged();
}

}  // namespace fw
