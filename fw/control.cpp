#include "fw/control.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>

#include "fw/window.h"
#include "fwcore/guard.h"
#include "fwcore/text.h"

namespace fw {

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

void RaiseUserEvent(const std::function<void()>& event) {
    if (event) Guard([&] { event(); });
}

namespace {

std::optional<Qt::KeyboardModifiers> g_heldKeys;
// The keys held with the key event being handled.
std::optional<Qt::KeyboardModifiers> g_eventKeys;

bool KeyDown(Qt::KeyboardModifier key) {
    if (g_eventKeys) return g_eventKeys->testFlag(key);
    if (g_heldKeys) return g_heldKeys->testFlag(key);
    return QGuiApplication::queryKeyboardModifiers().testFlag(key);
}

}  // namespace

bool OptionKeyDown() {
    return KeyDown(Qt::AltModifier);
}

bool ShiftKeyDown() {
    return KeyDown(Qt::ShiftModifier);
}

void SetKeysForTesting(std::optional<Qt::KeyboardModifiers> held) {
    g_heldKeys = held;
}

KeyEventKeys::KeyEventKeys(const QKeyEvent* event) : outer_(g_eventKeys) {
    g_eventKeys = event->modifiers();
}

KeyEventKeys::~KeyEventKeys() {
    g_eventKeys = outer_;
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

void Control::SetAccessibleName(const QString& name) {
    widget_->setAccessibleName(name);
}

QString Control::AccessibleName() const {
    return widget_->accessibleName();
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

}  // namespace fw
