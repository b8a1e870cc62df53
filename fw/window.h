#pragma once

// A top-level window with the framework's events. The window owns its Qt widget; whoever
// holds the Window object keeps it alive, and a closed window stays closed.

#include <QColor>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QMenuBar;
class QWidget;

namespace fw {

class Control;

// A menu command's handler; index is the item's index in an item array, else -1. True when
// the command was handled.
using MenuHandler = std::function<bool(int index)>;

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
    // The area below the menu bar where the controls stand.
    QWidget* Content() const { return content_; }
    WindowKind Kind() const { return kind_; }

    // Creates a control in this window; the window owns it.
    template <typename T, typename... Args>
    T* Make(Args&&... args) {
        auto control = std::make_unique<T>(*this, std::forward<Args>(args)...);
        T* raw = control.get();
        controls_.push_back(std::move(control));
        return raw;
    }
    // The control of that name (and index, for a control array member); null when none.
    Control* FindControl(const QString& name, int index = -1) const;
    const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }

    // The user may resize the window between these content sizes; locked controls follow.
    void SetResizable(int minWidth, int minHeight, int maxWidth = 16777215,
                      int maxHeight = 16777215);
    bool Resizable() const { return resizable_; }
    // Grows the window, its size limits and its controls, as the design places them, by
    // LayoutScale(): the arrangement stays and the text of a larger font fits. A window calls
    // it once, when its controls stand where its design puts them.
    void ScaleLayout();

    void SetMenuBar(QMenuBar* bar);
    QMenuBar* MenuBar() const { return menuBar_; }

    // Menu commands this window handles, by item name.
    void BindMenuHandler(const QString& itemName, MenuHandler handler);
    MenuHandler FindMenuHandler(const QString& itemName) const;
    // Sets the state of the menu items this window decides; runs before a menu opens.
    virtual void Event_EnableMenuItems() {}

    QString Title() const;
    void SetTitle(const QString& title);

    // Content-area coordinates on the screen (below the menu bar, inside the frame).
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetBounds(int left, int top, int width, int height);
    void Move(int left, int top);
    void Resize(int width, int height);
    // The whole window's edges on the screen, its frame and menu bar included: what must not
    // overlap another window is measured here.
    int OuterTop() const;
    int OuterBottom() const;
    // The whole window on the screen; before it is first shown, without the frame the window
    // manager adds.
    QRect OuterRect() const;
    // Moves the window up or down so that its whole top edge is at top.
    void SetOuterTop(int top);
    // Moves the window so that its whole top left corner is at place.
    void MoveOuter(const QPoint& place);
    // Puts the window beside other, gap pixels from its whole window: on its right where the
    // usable area of other's screen has room, else on its left, else as far right as the area
    // lets it; its content top level with other's, moved up or down to keep the whole window
    // within the area.
    void PlaceBeside(const Window& other, int gap);
    // The part of the window's screen that windows may take; the main screen's before it shows.
    std::optional<QRect> ScreenArea() const;

    void SetBackColor(const QColor& colour);
    QColor BackColor() const { return backColour_; }
    // Shows the window's own background colour, or the platform's plain one; the colour is kept.
    void SetHasBackColor(bool has);
    bool HasBackColor() const { return hasBackColour_; }

    // Without a close box the user cannot close the window; code still can.
    void SetCloseBox(bool has);
    // Escape then closes the window as its close box does.
    void CloseOnEscape();
    bool HasCloseBox() const { return closeBox_; }

    // Shows the window and brings it to the front, restored when it was minimised.
    void Show();
    void Hide();
    bool Visible() const;
    bool IsClosed() const { return closed_; }
    // Shows the window in front and gives it the keyboard, floating windows included.
    void Activate();

    // Asks Event_CancelClose (with the application's quitting flag), then runs Event_Close
    // and takes the window off the screen for good. False when the close was refused, and
    // while the window's own close is still asking: a window is closed once.
    bool Close();
    bool IsClosing() const { return closing_; }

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
    void HandleResized(int width, int height);
    int MenuBarHeight() const;

protected:
    virtual bool Event_CancelClose(bool appQuitting) {
        (void)appQuitting;
        return false;
    }
    virtual void Event_Close() {}
    // Runs as Show is about to put the window on the screen, or in front.
    virtual void Event_Showing() {}
    virtual void Event_Activate() {}
    virtual void Event_Deactivate() {}
    virtual void Event_Moved() {}

private:
    friend class Application;

    WindowKind kind_;
    QWidget* widget_ = nullptr;
    QWidget* content_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    std::vector<std::unique_ptr<Control>> controls_;
    std::map<QString, MenuHandler> menuHandlers_;
    bool resizable_ = false;
    QSize laidOutSize_;
    QColor backColour_;
    bool hasBackColour_ = false;
    bool closed_ = false;
    bool closing_ = false;
    bool closeBox_ = true;
    std::function<void()> hidden_;
};

// True when the application is quitting (windows let their close through then).
bool AppQuitting();

// The part of the main screen that windows may take (panels left out); none without a screen.
std::optional<QRect> MainScreenArea();

// How much larger than designed windows and controls stand (Window::ScaleLayout): as much as
// the application's font is wider than the one the layouts were drawn for, never less than 1.
double LayoutScale();
// A length of a window's design at the layout scale.
int Scaled(int designed);

// Keeps an object alive until the event loop runs again: a window that is dropped from
// inside one of its own events must outlive that event.
void ReleaseLater(std::shared_ptr<void> object);
// Releases what ReleaseLater holds now; the application object does so when it goes.
void ReleasePending();

}  // namespace fw
