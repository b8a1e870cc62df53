#pragma once

// The modal "New Name" dialog for a character whose name is already open.

#include <QString>
#include <memory>

#include "fw/window.h"
#include "fwcore/dictionary.h"

class CharacterWdw;

namespace fw {
class EditField;
class PushButton;
class StaticText;
}  // namespace fw

class RenameWindow : public fw::Window {
public:
    using Names = fw::Dictionary<std::shared_ptr<CharacterWdw>>;

    // names: the open characters, whose names may not be chosen.
    RenameWindow(const QString& origName, const QString& proposed, const Names& names);

    // The name the user chose, as the registry holds it: the field's text without blanks.
    QString NewName() const;

    fw::EditField* newNameEdit;
    fw::PushButton* newNameBtn;
    fw::StaticText* origNameStatic;

protected:
    // There is no cancelling here: only the button ends the dialog.
    bool Event_CancelClose(bool appQuitting) override { return !appQuitting; }

private:
    void newNameEdit_TextChange();
    void newNameBtn_Action();
    // The name in the field can be registered, and no open character has it.
    bool NameTakeable() const;

    const Names& existing;
};
