// Saving the sheet's character: the save dialog and SaveChar. The document is written from
// the character (CharacterDocument).

#include "charactermodel/characterdocument.h"
#include "fwcore/dialogs.h"
#include "fwcore/text.h"
#include "sheet/characterwdw.h"
#include "sheet/sheethost.h"

bool CharacterWdw::SaveChar(const fw::FolderItem& f) {
    QString error;
    // Another open character would go on saving there, over this one.
    const SheetHost* host = TheSheetHost();
    const QString other = host ? host->CharacterUsingFile(f, this) : QString();
    if (!other.isEmpty()) {
        error = "it is the file of the open character \"" + other + "\"";
    } else if (CharacterDocument(*character_).Save(f, &error)) {
        character_->ClearChanged();
        return true;
    }
    fw::MsgBox(QString("Could not save the character to \"%1\": %2")
                   .arg(fw::ShownFileName(f.AbsolutePath()), error));
    return false;
}

bool CharacterWdw::SaveCharAs() {
    fw::FileDialogSpec spec;
    spec.title = "Save Character";
    spec.prompt = "Select a directory to save the character in";
    spec.filters = {{CharacterDocument::TypeName, {"*." + CharacterDocument::Extension}}};
    spec.initialFolder = fw::FolderItem::Documents();
    // A long name is cut to a file name the system can hold.
    spec.suggestedName =
        spec.initialFolder.FittingChildName(character_->Name(), CharacterDocument::Extension);
    spec.defaultSuffix = CharacterDocument::Extension;
    const fw::FolderItem f = fw::Dialogs().ShowSaveDialog(spec, this);
    // The sheet keeps its file until another one has really been written.
    if (f.IsNull() || !SaveChar(f)) return false;
    charDocLocation = f;
    return true;
}
