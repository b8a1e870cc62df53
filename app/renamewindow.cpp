#include "app/renamewindow.h"

#include "app/charlistwindow.h"
#include "fw/buttons.h"
#include "fw/textcontrols.h"
#include "fwcore/dialogs.h"
#include "fwcore/text.h"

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
    ScaleLayout();

    newNameEdit->TextChange = [this] { newNameEdit_TextChange(); };
    newNameBtn->Action = [this] { newNameBtn_Action(); };

    newNameEdit->SetMaxLength(CharListWindow::kNameLimit);
    // The name as read may be longer than any title and hold line breaks: the label shows
    // its start, on one line.
    QString shown = origName;
    shown.replace(u'\r', u' ').replace(u'\n', u' ');
    if (shown.size() > CharListWindow::kNameLimit)
        shown = fw::CutToLength(shown, CharListWindow::kNameLimit) + u'\u2026';
    origNameStatic->SetText("Original Name : " + shown);
    // The proposal as the registry will hold it, as the strip registers what is typed there.
    newNameEdit->SetText(CharListWindow::RegistryName(proposed));
    newNameEdit->SelectAll();
    newNameEdit_TextChange();
}

QString RenameWindow::NewName() const {
    return CharListWindow::RegistryName(newNameEdit->Text());
}

bool RenameWindow::NameTakeable() const {
    const QString name = NewName();
    return CharListWindow::NameAllowed(name) && !existing.HasKey(name);
}

void RenameWindow::newNameEdit_TextChange() {
    newNameBtn->SetEnabled(NameTakeable());
}

void RenameWindow::newNameBtn_Action() {
    if (!NameTakeable()) {
        fw::Beep();
        return;
    }
    Hide();
}
