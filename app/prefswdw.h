#pragma once

// The Preferences window: made once, hidden; closing it only hides it.

#include "fw/window.h"

namespace fw {
class CheckBox;
}

class PrefsWdw : public fw::Window {
public:
    PrefsWdw();

    fw::CheckBox* colourCheck;

protected:
    bool Event_CancelClose(bool appQuitting) override;

private:
    void colourCheck_Action();
};
