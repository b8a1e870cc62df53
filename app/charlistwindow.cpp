#include "app/charlistwindow.h"

#include "app/app.h"
#include "fw/buttons.h"
#include "fw/dialogs.h"
#include "fw/menus.h"
#include "fw/popups.h"
#include "fw/text.h"
#include "fw/textcontrols.h"
#include "sheet/characterwdw.h"
#include "sheet/classwindow.h"

QString CharListWindow::RegistryName(const QString& typed) {
    return fw::ReplaceAll(typed, " ", "");
}

bool CharListWindow::NameAllowed(const QString& name) {
    return !name.isEmpty() && fw::InStr(name, fw::Chr(13)) == 0 &&
           fw::InStr(name, fw::Chr(10)) == 0;
}

CharListWindow::CharListWindow()
    : fw::Window(fw::WindowKind::Floating, "Characters"),
      makeSheet_([](const QString& name, const QColor& colour, const fw::FolderItem& f) {
          return std::make_shared<CharacterWdw>(name, colour, f);
      }) {
    Resize(800, 32);
    StaticText1 = Make<fw::StaticText>("StaticText1", "Character");
    StaticText1->SetBounds(20, 8, 60, 16);
    charListCombo = Make<fw::ComboBox>("charListCombo");
    charListCombo->SetBounds(82, 5, 146, 22);
    newBtn = Make<fw::PushButton>("newBtn", "New");
    newBtn->SetBounds(240, 5, 69, 22);
    newBtn->SetDefault(true);
    newBtn->SetEnabled(false);
    DeleteBtn = Make<fw::PushButton>("DeleteBtn", "Delete");
    DeleteBtn->SetBounds(711, 5, 69, 22);
    DeleteBtn->SetLocks(fw::LockRight | fw::LockTop);
    DeleteBtn->SetEnabled(false);
    for (fw::Control* c :
         std::initializer_list<fw::Control*>{StaticText1, charListCombo, newBtn, DeleteBtn}) {
        c->SetLayoutFontSize(10);
    }

    charListCombo->Change = [this] { charListCombo_Change(); };
    charListCombo->TextChanged = [this] { charListCombo_TextChanged(); };
    newBtn->Action = [this] { newBtn_Action(); };
    DeleteBtn->Action = [this] { DeleteBtn_Action(); };

    if (fw::MenuBar* bar = fw::TheMenuBar()) bar->Install(*this);
    SetCloseBox(false);

    // Across the top of the main screen's available area.
    SetResizable(800, 32, 32000, 32);
    if (const auto area = fw::MainScreenArea()) {
        Resize(area->width(), 32);
        // The strip's own menu bar sits at the very top; its controls below it.
        Move(area->left(), area->top() + MenuBarHeight());
    }
}

CharListWindow::~CharListWindow() = default;

void CharListWindow::NewCharCmd() {
    charListCombo->SetText("Name " + fw::Str(untitledValue));
    ++untitledValue;
    // Typing replaces the proposal, also when the command came from a sheet.
    charListCombo->SetFocus();
    charListCombo->SelectAll();
}

void CharListWindow::charListCombo_Change() {
    SelectCharWindow(charListCombo->Text());
}

void CharListWindow::charListCombo_TextChanged() {
    ButtonStates(charListCombo->Text());
}

void CharListWindow::ButtonStates(const QString& text) {
    // Judged by the name New would register, so the buttons never offer a clash.
    const QString name = RegistryName(text);
    const bool registered = !name.isEmpty() && charList.HasKey(name);
    newBtn->SetEnabled(NameAllowed(name) && !registered);
    DeleteBtn->SetEnabled(registered);
}

void CharListWindow::newBtn_Action() {
    const QString name = RegistryName(charListCombo->Text());
    if (!NameAllowed(name) || charList.HasKey(name)) {
        fw::Beep();
        return;
    }
    const QColor colour = GetACharColour();
    std::shared_ptr<CharacterWdw> sheet;
    try {
        sheet = makeSheet_(name, colour, fw::FolderItem());
        Register(name, sheet);
    } catch (...) {
        fw::Beep();
        fw::MsgBox("Could not create new character");
    }
}

void CharListWindow::Register(const QString& name, const std::shared_ptr<CharacterWdw>& sheet) {
    try {
        charList.SetValue(name, sheet);
        sheet->Show();
        if (fw::MenuBar* bar = fw::TheMenuBar()) {
            if (fw::MenuItem* item = bar->InstallClone("WindowCharItem", name)) {
                charMenuItem.SetValue(name, item);
                item->SetEnabled(true);
            }
        }
        newBtn->SetEnabled(false);
        DeleteBtn->SetEnabled(true);
        charListCombo->AddRow(name);
        SelectCharWindow(name);
    } catch (...) {
        // Nothing half-registered may stay behind.
        Forget(name);
        sheet->Model().ClearChanged();
        sheet->Close();
        fw::ReleaseLater(sheet);
        throw;
    }
}

void CharListWindow::Forget(const QString& name) {
    if (charList.HasKey(name)) charList.Remove(name);
    for (int r = charListCombo->ListCount() - 1; r >= 0; --r) {
        if (fw::Same(charListCombo->List(r), name)) charListCombo->RemoveRow(r);
    }
    if (charMenuItem.HasKey(name)) {
        if (fw::MenuBar* bar = fw::TheMenuBar()) bar->RemoveItem(charMenuItem.Value(name));
        charMenuItem.Remove(name);
    }
    ButtonStates(charListCombo->Text());
}

void CharListWindow::DeleteBtn_Action() {
    const QString name = RegistryName(charListCombo->Text());
    if (name.isEmpty() || !charList.HasKey(name)) return;
    const std::shared_ptr<CharacterWdw> sheet = charList.Value(name);
    sheet->Close();
}

void CharListWindow::SelectCharWindow(const QString& name) {
    if (const auto sheet = charList.Lookup(name)) sheet->Show();
}

QString CharListWindow::NameForMenuItem(const fw::MenuItem* item) const {
    for (const auto& [name, entry] : charMenuItem) {
        if (entry == item) return name;
    }
    return QString();
}

void CharListWindow::DeleteWindow(const QString& name) {
    try {
        if (!charList.HasKey(name)) return;
        // The sheet is still inside its own close: it must outlive this call.
        fw::ReleaseLater(charList.Value(name));
        Forget(name);
        if (charList.Count() == 0) {
            if (const auto& palette = TheApp().classWindowMain)
                palette->CurrentCharacter("", nullptr);
        }
    } catch (const fw::RuntimeException&) {
    }
}

std::int32_t CharListWindow::GetCharCount() const {
    return charList.Count();
}

void CharListWindow::OpenChar(const fw::FolderItem& f) {
    (void)f;
}

void CharListWindow::SubSkillsChanged(const QStringList& added, const QStringList& removed) {
    for (const auto& sheet : charList.Values()) sheet->SubSkillsChanged(added, removed);
}

QColor CharListWindow::GetACharColour() {
    struct Hsv {
        double h, s, v;
    };
    static const Hsv cycle[16] = {
        {0, 0, 1},         {0.06, 1, 0.75},   {0.125, 1, 0.75},   {0.18, 1, 0.75},
        {0.25, 1, 0.75},   {0.31, 1, 0.75},   {0.375, 1, 0.75},   {0.44, 1, 0.75},
        {0.5, 1, 0.75},    {0.56, 1, 0.75},   {0.625, 0.5, 0.75}, {0.69, 0.5, 0.75},
        {0.75, 0.5, 0.75}, {0.81, 0.5, 0.75}, {0.875, 0.5, 0.75}, {0.93, 0.5, 0.75},
    };
    colourIndex = (colourIndex + 1) % 16;
    if (colourIndex == 0) return QColor(255, 255, 255);
    const Hsv& c = cycle[colourIndex];
    return QColor::fromHsvF(static_cast<float>(c.h), static_cast<float>(c.s),
                            static_cast<float>(c.v));
}

bool CharListWindow::DeleteAllWindows() {
    bool allClosed = true;
    for (const auto& sheet : charList.Values()) {
        if (!sheet->Close()) allClosed = false;
    }
    return allClosed;
}

void CharListWindow::ColorPrefChanged(bool useColour) {
    for (const auto& sheet : charList.Values()) sheet->SetHasBackColor(useColour);
}
