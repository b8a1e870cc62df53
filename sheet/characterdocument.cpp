// The character document: writing it and reading it back.
//
// The sheet's Save command and its close prompt call these; the writer and the reader come
// with the document format. Until then nothing is written, and a save reports that it did
// not complete.

#include "sheet/characterwdw.h"

bool CharacterWdw::SaveChar(const fw::FolderItem& f) {
    (void)f;
    return false;
}

bool CharacterWdw::SaveCharAs() {
    return false;
}

void CharacterWdw::OpenCharDoc() {}
