#pragma once

// The message seam (fwcore/dialogs.h) as Qt dialogs.

namespace fw {

// Makes the Qt dialogs the seam's default, and how they show windows the way ScriptedDialogs
// shows them too. The application object and every window do it when made; a program that
// shows a dialog before either calls it first.
void UseQtDialogs();

}  // namespace fw
