#pragma once

// The floating Classes palette: adds and removes classes of the active character.

#include <QString>

#include "fw/window.h"

class CharacterWdw;

class ClassWindow : public fw::Window {
public:
    ClassWindow();
    ~ClassWindow() override;

    // Binds the palette to a sheet, known by name; "" and null unbind it.
    virtual void CurrentCharacter(const QString& name, CharacterWdw* w);
    // The sheet lost a class: Remove is disabled when the palette shows that class.
    void ClassRemoved(const QString& className);
};
