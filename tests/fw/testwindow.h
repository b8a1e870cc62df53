#pragma once

#include "fw/window.h"

namespace fwtesting {

// A plain document window to put controls in.
struct TestWindow : fw::Window {
    TestWindow() : fw::Window(fw::WindowKind::Document, "Test") { Resize(400, 300); }
};

}  // namespace fwtesting
