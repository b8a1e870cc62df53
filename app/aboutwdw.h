#pragma once

// The About window: made once, hidden; closing it only hides it.

#include <QPixmap>

#include "fw/window.h"

// The About picture, loaded once and kept for the run.
const QPixmap& AppIconv2();

class AboutWdw : public fw::Window {
public:
    AboutWdw();

protected:
    bool Event_CancelClose(bool appQuitting) override;
};
