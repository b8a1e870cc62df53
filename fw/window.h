#pragma once

// A top-level window with the framework's events. The window owns its Qt widget; whoever
// holds the Window object keeps it alive, and a closed window stays closed.

#include <QColor>
#include <QPointer>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace fw {

enum class WindowKind {
    Document,  // an ordinary window with a title bar
    Floating,  // a palette or strip: stays above documents, does not become the document
    Sheet,     // shown modal within another window
    Modal,     // a modal dialog
};

class Window {
public:
    explicit Window(WindowKind kind, const QString& title = QString());
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    QWidget* Widget() const { return widget_; }
    WindowKind Kind() const { return kind_; }

    QString Title() const;
    void SetTitle(const QString& title);

    // Content-area coordinates on the screen.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetBounds(int left, int top, int width, int height);
    void Move(int left, int top);
    void Resize(int width, int height);

    void SetBackColor(const QColor& colour);
    QColor BackColor() const { return backColour_; }

    // Shows the window and brings it to the front.
    void Show();
    void Hide();
    bool Visible() const;
    bool IsClosed() const { return closed_; }
    bool IsActive() const;

    // Asks Event_CancelClose (with the application's quitting flag), then runs Event_Close
    // and takes the window off the screen for good. False when the close was refused.
    bool Close();

    // Shows the window modal to parent and returns once it is hidden again.
    void ShowModalWithin(Window& parent);
    void ShowModal();

    // Called (once) each time the window is hidden; used by the modal loop.
    void SetHiddenCallback(std::function<void()> callback) { hidden_ = std::move(callback); }

    // Raised by the widget; public so that the platform glue can forward them.
    void HandleCloseRequest();
    void HandleActivation(bool active);
    void HandleMoved();
    void HandleHidden();

protected:
    virtual bool Event_CancelClose(bool appQuitting) { (void)appQuitting; return false; }
    virtual void Event_Close() {}
    virtual void Event_Activate() {}
    virtual void Event_Deactivate() {}
    virtual void Event_Moved() {}

private:
    friend class Application;

    WindowKind kind_;
    QWidget* widget_ = nullptr;
    QColor backColour_;
    bool closed_ = false;
    std::function<void()> hidden_;
};

// True when the application is quitting (windows let their close through then).
bool AppQuitting();

}  // namespace fw
