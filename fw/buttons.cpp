#include "fw/buttons.h"

#include <QAction>
#include <QCheckBox>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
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

namespace {

// A solid triangle filling most of its button: the style's own arrow is a few pixels wide at
// the sizes the layouts give. The disabled look is derived from it.
QIcon ArrowIcon(bool up, const QColor& colour) {
    const QSize size(LittleArrows::kMinWidth * 4, LittleArrows::kMinHeight * 2);
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const qreal w = size.width(), h = size.height();
    const QPolygonF triangle =
        up ? QPolygonF({{w * 0.1, h * 0.85}, {w * 0.9, h * 0.85}, {w / 2, h * 0.15}})
           : QPolygonF({{w * 0.1, h * 0.15}, {w * 0.9, h * 0.15}, {w / 2, h * 0.85}});
    p.drawPolygon(triangle);
    return QIcon(pixmap);
}

}  // namespace

LittleArrows::LittleArrows(Window& window, const QString& name, int index)
    : Control(window, new QWidget(window.Content()), name, index) {
    // Smaller bounds grow from the same top left corner.
    Widget()->setMinimumSize(kMinWidth, kMinHeight);
    auto* layout = new QVBoxLayout(Widget());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    up_ = new QToolButton(Widget());
    down_ = new QToolButton(Widget());
    const QColor ink = Widget()->palette().color(QPalette::ButtonText);
    for (QToolButton* b : {up_, down_}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        b->setIcon(ArrowIcon(b == up_, ink));
        b->setIconSize(QSize(kMinWidth - 8, kMinHeight / 2 - 7));
        layout->addWidget(b);
    }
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
