#include "fw/window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QPalette>
#include <QWidget>
#include <QWindow>

#include "fw/application.h"
#include "fw/dialogs.h"
#include "fw/guard.h"

namespace fw {

namespace {

class WindowWidget : public QWidget {
public:
    WindowWidget(Window* owner, Qt::WindowFlags flags) : QWidget(nullptr, flags), owner_(owner) {}
    void Detach() { owner_ = nullptr; }

protected:
    void closeEvent(QCloseEvent* event) override {
        // The framework decides; Qt never closes the widget on its own.
        event->ignore();
        if (owner_) Guard([this] { owner_->HandleCloseRequest(); });
    }
    void changeEvent(QEvent* event) override {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::ActivationChange && owner_) {
            Guard([this] { owner_->HandleActivation(isActiveWindow()); });
        }
    }
    void moveEvent(QMoveEvent* event) override {
        QWidget::moveEvent(event);
        if (owner_) Guard([this] { owner_->HandleMoved(); });
    }
    void hideEvent(QHideEvent* event) override {
        QWidget::hideEvent(event);
        if (owner_ && !event->spontaneous()) Guard([this] { owner_->HandleHidden(); });
    }

private:
    Window* owner_;
};

Qt::WindowFlags FlagsFor(WindowKind kind) {
    switch (kind) {
        case WindowKind::Document:
            return Qt::Window;
        case WindowKind::Floating:
            return Qt::Tool | Qt::WindowStaysOnTopHint;
        case WindowKind::Sheet:
        case WindowKind::Modal:
            return Qt::Dialog;
    }
    return Qt::Window;
}

}  // namespace

bool AppQuitting() {
    const Application* app = Application::Current();
    return app && app->Quitting();
}

Window::Window(WindowKind kind, const QString& title) : kind_(kind) {
    widget_ = new WindowWidget(this, FlagsFor(kind));
    widget_->setWindowTitle(title);
    if (kind == WindowKind::Floating) widget_->setAttribute(Qt::WA_ShowWithoutActivating, false);
    if (Application* app = Application::Current()) app->Register(this);
}

Window::~Window() {
    if (Application* app = Application::Current()) app->Unregister(this);
    auto* w = static_cast<WindowWidget*>(widget_);
    w->Detach();
    for (QObject* child : w->findChildren<QObject*>()) child->blockSignals(true);
    w->hide();
    if (QCoreApplication::instance()) {
        w->deleteLater();
    } else {
        delete w;
    }
}

QString Window::Title() const {
    return widget_->windowTitle();
}

void Window::SetTitle(const QString& title) {
    widget_->setWindowTitle(title);
}

int Window::Left() const {
    return widget_->geometry().left();
}

int Window::Top() const {
    return widget_->geometry().top();
}

int Window::Width() const {
    return widget_->width();
}

int Window::Height() const {
    return widget_->height();
}

void Window::SetBounds(int left, int top, int width, int height) {
    widget_->setGeometry(left, top, width, height);
}

void Window::Move(int left, int top) {
    widget_->setGeometry(left, top, widget_->width(), widget_->height());
}

void Window::Resize(int width, int height) {
    widget_->resize(width, height);
}

void Window::SetBackColor(const QColor& colour) {
    backColour_ = colour;
    QPalette pal = widget_->palette();
    pal.setColor(QPalette::Window, colour);
    widget_->setPalette(pal);
    widget_->setAutoFillBackground(colour.isValid());
}

void Window::Show() {
    if (closed_) return;
    widget_->show();
    widget_->raise();
    if (kind_ != WindowKind::Floating) widget_->activateWindow();
}

void Window::Hide() {
    widget_->hide();
}

bool Window::Visible() const {
    return !closed_ && widget_->isVisible();
}

bool Window::IsActive() const {
    return widget_->isActiveWindow();
}

bool Window::Close() {
    if (closed_) return true;
    if (Event_CancelClose(AppQuitting())) return false;
    Event_Close();
    closed_ = true;
    widget_->hide();
    if (Application* app = Application::Current()) app->Unregister(this);
    return true;
}

void Window::ShowModalWithin(Window& parent) {
    Dialogs().RunModal(*this, &parent);
}

void Window::ShowModal() {
    Dialogs().RunModal(*this, nullptr);
}

void Window::HandleCloseRequest() {
    Close();
}

void Window::HandleActivation(bool active) {
    if (!active || closed_) return;
    if (Application* app = Application::Current()) {
        app->NoteActivated(this);
    } else if (kind_ == WindowKind::Document) {
        Event_Activate();
    }
}

void Window::HandleMoved() {
    Event_Moved();
}

void Window::HandleHidden() {
    if (hidden_) {
        auto callback = std::move(hidden_);
        hidden_ = nullptr;
        callback();
    }
}

}  // namespace fw
