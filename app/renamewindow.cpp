#include "app/renamewindow.h"

#include "fw/buttons.h"
#include "fw/textcontrols.h"

RenameWindow::RenameWindow(const QString& origName, const QString& proposed, const Names& names)
    : fw::Window(fw::WindowKind::Modal, "New Name"), existing(names) {
    Resize(312, 120);
    newNameEdit = Make<fw::EditField>("newNameEdit");
    newNameEdit->SetBounds(20, 46, 272, 22);
    newNameBtn = Make<fw::PushButton>("newNameBtn", "New Name");
    newNameBtn->SetBounds(200, 80, 92, 20);
    newNameBtn->SetDefault(true);
    origNameStatic = Make<fw::StaticText>("origNameStatic", "Original Name:");
    origNameStatic->SetBounds(20, 14, 272, 20);

    newNameEdit->TextChange = [this] { newNameEdit_TextChange(); };
    newNameBtn->Action = [this] { newNameBtn_Action(); };

    origNameStatic->SetText("Original Name : " + origName);
    newNameEdit->SetText(proposed);
    newNameEdit->SelectAll();
    newNameEdit_TextChange();
}

QString RenameWindow::NewName() const {
    return newNameEdit->Text();
}

void RenameWindow::newNameEdit_TextChange() {
    // A blank name would be registered under a name nobody can type back.
    const QString name = newNameEdit->Text();
    newNameBtn->SetEnabled(!name.trimmed().isEmpty() && !existing.HasKey(name));
}

void RenameWindow::newNameBtn_Action() {
    Hide();
}
