#pragma once

// The About and Preferences windows: made once, hidden; closing them only hides them.

#include <QPixmap>

#include "fw/window.h"

namespace fw {
class CheckBox;
}

// The About picture, loaded once and kept for the run.
const QPixmap& AppIconv2();

class AboutWdw : public fw::Window {
public:
    AboutWdw();

protected:
    bool Event_CancelClose(bool appQuitting) override;
};

class PrefsWdw : public fw::Window {
public:
    PrefsWdw();

    fw::CheckBox* colourCheck;

protected:
    bool Event_CancelClose(bool appQuitting) override;

private:
    void colourCheck_Action();
};
