#include "app/prefswdw.h"

#include "app/app.h"
#include "app/charlistwindow.h"
#include "fw/buttons.h"

PrefsWdw::PrefsWdw() : fw::Window(fw::WindowKind::Document, "Preferences") {
    Resize(262, 106);
    CloseOnEscape();
    colourCheck = Make<fw::CheckBox>("colourCheck", "Use Colour");
    colourCheck->SetBounds(20, 14, 100, 20);
    colourCheck->SetValue(true);
    colourCheck->SetEnabled(false);
    ScaleLayout();
    colourCheck->Action = [this] { colourCheck_Action(); };
}

void PrefsWdw::colourCheck_Action() {
    if (const auto& list = TheApp().mainCW) list->ColorPrefChanged(colourCheck->Value());
}

bool PrefsWdw::Event_CancelClose(bool appQuitting) {
    if (appQuitting) return false;
    Hide();
    return true;
}
