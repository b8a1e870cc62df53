// The character document. The sheet's Save command and its close prompt call these; nothing
// is written or read, and a save reports that it did not complete.

#include "sheet/characterwdw.h"

bool CharacterWdw::SaveChar(const fw::FolderItem& f) {
    (void)f;
    return false;
}

bool CharacterWdw::SaveCharAs() {
    return false;
}

void CharacterWdw::OpenCharDoc() {}
