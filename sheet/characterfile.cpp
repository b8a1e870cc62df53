// Saving the sheet's character: the save dialog, and the message when a save fails. Its
// document decides where the character may be saved and writes it (OpenDocument).

#include "charactermodel/characterdocument.h"
#include "fwcore/dialogs.h"
#include "fwcore/text.h"
#include "sheet/characterwdw.h"

bool CharacterWdw::SaveChar(const fw::FolderItem& f) {
    QString error;
    if (document_->SaveAs(f, &error)) return true;
    fw::MsgBox(QString("Could not save the character to \"%1\": %2")
                   .arg(fw::ShownFileName(f.AbsolutePath()), error));
    return false;
}

bool CharacterWdw::SaveCharAs() {
    fw::FileDialogSpec spec;
    spec.title = "Save Character";
    spec.prompt = "Select a directory to save the character in";
    spec.filters = {{CharacterDocument::TypeName, {"*." + CharacterDocument::Extension}}};
    spec.initialFolder = OpenDocument::ProposedFolder();
    spec.suggestedName = document_->ProposedName();
    spec.defaultSuffix = CharacterDocument::Extension;
    const fw::FolderItem f = fw::Dialogs().ShowSaveDialog(spec, this);
    return !f.IsNull() && SaveChar(f);
}
