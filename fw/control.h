#pragma once

// The base of every control: controls with the framework's semantics, placed at fixed
// positions in a window.
//
// Events are plain std::function members that the window assigns. An event raised by the
// user arrives through fw::Guard (an exception drops the action); an event raised because
// code changed a control (a pop-up's ListIndex, a field's text) runs inside that call, so an
// exception reaches the code that made the change.
//
// Each family of controls has its own header: buttons.h, textcontrols.h, popups.h, listbox.h
// and decor.h.

#include <QColor>
#include <QString>
#include <Qt>
#include <functional>
#include <optional>
#include <vector>

class QKeyEvent;
class QWidget;

namespace fw {

class Window;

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
    // The name screen readers say for the control: for a field, its label's text.
    void SetAccessibleName(const QString& name);
    QString AccessibleName() const;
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

// The option key of the old platform: Alt here, read at the moment of the event.
bool OptionKeyDown();
// Shift, read at the moment of the event.
bool ShiftKeyDown();
// Tests hold these keys down (Qt::AltModifier for the option key, Qt::ShiftModifier), none
// of them, or give them back to the keyboard (nullopt).
void SetKeysForTesting(std::optional<Qt::KeyboardModifiers> held);

// For the control families: the key a key event types, as KeyDown events receive it; "" for
// keys that type nothing and for shortcuts.
QString KeyText(const QKeyEvent* event);
// For the control families: while a key event's KeyDown runs, OptionKeyDown and ShiftKeyDown
// read the keys held with that key.
class KeyEventKeys {
public:
    explicit KeyEventKeys(const QKeyEvent* event);
    ~KeyEventKeys();
    KeyEventKeys(const KeyEventKeys&) = delete;
    KeyEventKeys& operator=(const KeyEventKeys&) = delete;

private:
    std::optional<Qt::KeyboardModifiers> outer_;
};
// For the control families: raises an event of the user's through the handler boundary.
void RaiseUserEvent(const std::function<void()>& event);

}  // namespace fw
