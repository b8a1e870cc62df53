#include "fw/buttons.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "fw/window.h"

namespace fw {

PushButton::PushButton(Window& window, const QString& name, const QString& caption, int index)
    : Control(window, new QPushButton(caption, window.Content()), name, index),
      button_(static_cast<QPushButton*>(Widget())) {
    button_->setAutoDefault(false);
    QObject::connect(button_, &QPushButton::clicked, button_, [this] { RaiseUserEvent(Action); });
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
        if (button_->isEnabled() && button_->isVisible()) RaiseUserEvent(Action);
    });
    button_->addAction(shortcut);
}

void PushButton::Push() {
    if (button_->isEnabled()) RaiseUserEvent(Action);
}
// ---------------------------------------------------------------------------------------------

CheckBox::CheckBox(Window& window, const QString& name, const QString& caption, int index)
    : Control(window, new QCheckBox(caption, window.Content()), name, index),
      box_(static_cast<QCheckBox*>(Widget())) {
    QObject::connect(box_, &QCheckBox::clicked, box_, [this] { RaiseUserEvent(Action); });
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
        if (checked) RaiseUserEvent(Action);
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
        RaiseUserEvent(Action);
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
    RaiseUserEvent(Action);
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
    QObject::connect(up_, &QToolButton::clicked, up_, [this] { RaiseUserEvent(Up); });
    QObject::connect(down_, &QToolButton::clicked, down_, [this] { RaiseUserEvent(Down); });
}

void LittleArrows::ClickUp() {
    if (Enabled()) RaiseUserEvent(Up);
}

void LittleArrows::ClickDown() {
    if (Enabled()) RaiseUserEvent(Down);
}

}  // namespace fw
