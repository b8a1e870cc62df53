#pragma once

// The character-list strip across the top of the screen and the registry of open
// characters.

#include <QString>
#include <QStringList>
#include <cstdint>

#include "fw/window.h"

class CharListWindow : public fw::Window {
public:
    CharListWindow();
    ~CharListWindow() override;

    // Forgets a sheet that is closing: its registry entry, menu entry and name-box row.
    void DeleteWindow(const QString& name);
    std::int32_t GetCharCount() const;
    // Passes a sub-skill change on to every open sheet.
    void SubSkillsChanged(const QStringList& added, const QStringList& removed);
};
