#pragma once

#include <memory>

#include "fw/menus.h"

// Builds the application's one menu bar with every item, caption and shortcut.
std::unique_ptr<fw::MenuBar> MakeMenuBar1();
