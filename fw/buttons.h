#pragma once

// Controls the user clicks: push buttons, check boxes, radio buttons, the disclosure triangle
// and the little step arrows.

#include <QKeySequence>
#include <QList>
#include <QString>
#include <functional>

#include "fw/control.h"

class QCheckBox;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace fw {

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

// Up and down step arrows, at least large enough to read and to hit.
class LittleArrows : public Control {
public:
    static constexpr int kMinWidth = 18;
    static constexpr int kMinHeight = 30;

    LittleArrows(Window& window, const QString& name, int index = -1);
    void ClickUp();
    void ClickDown();

    std::function<void()> Up;
    std::function<void()> Down;

private:
    QToolButton* up_;
    QToolButton* down_;
};

}  // namespace fw
