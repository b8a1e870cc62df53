#include "app/charlistwindow.h"

#include <algorithm>

#include "app/app.h"
#include "app/renamewindow.h"
#include "charactermodel/character.h"
#include "charactermodel/characterdocument.h"
#include "charactermodel/charrecords.h"
#include "fw/buttons.h"
#include "fw/menus.h"
#include "fw/popups.h"
#include "fw/textcontrols.h"
#include "fwcore/dialogs.h"
#include "fwcore/text.h"
#include "rules/rulesfile.h"
#include "sheet/characterwdw.h"
#include "sheet/classwindow.h"

QString CharListWindow::RegistryName(const QString& typed) {
    return fw::ReplaceAll(typed, " ", "");
}

bool CharListWindow::NameAllowed(const QString& name) {
    return !name.isEmpty() && fw::InStr(name, fw::Chr(13)) == 0 &&
           fw::InStr(name, fw::Chr(10)) == 0;
}

bool CharListWindow::NameUsable(const QString& name) {
    return name.size() <= kNameLimit && NameAllowed(RegistryName(name));
}

QString CharListWindow::ProposedName(const QString& name) const {
    const QString number = " " + fw::Str(colourIndex);
    QString base = name;
    base.replace(u'\r', u' ').replace(u'\n', u' ');
    base = fw::CutToLength(base, kNameLimit - number.size());
    if (RegistryName(base).isEmpty()) base = "Name";
    return base + number;
}

CharListWindow::CharListWindow()
    : fw::Window(fw::WindowKind::Floating, "Characters"),
      makeSheet_([](const std::shared_ptr<OpenDocument>& document, const QColor& colour) {
          return std::make_shared<CharacterWdw>(document, colour);
      }) {
    Resize(800, 32);
    StaticText1 = Make<fw::StaticText>("StaticText1", "Character");
    StaticText1->SetBounds(20, 8, 60, 16);
    charListCombo = Make<fw::ComboBox>("charListCombo");
    charListCombo->SetAccessibleName(StaticText1->Text());
    charListCombo->SetBounds(82, 5, 146, 22);
    charListCombo->SetMaxLength(kNameLimit);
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
    ScaleLayout();
    if (const auto area = fw::MainScreenArea()) {
        Resize(area->width(), Height());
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
        auto character = std::make_shared<Character>();
        character->StartNew(name);
        sheet = makeSheet_(documents_.Add(character), colour);
        Register(name, sheet);
    } catch (...) {
        fw::Beep();
        fw::MsgBox("Could not create new character");
    }
}

void CharListWindow::Register(const QString& name, const std::shared_ptr<CharacterWdw>& sheet) {
    // A name read from a document may hold blanks: it is shown as written and registered in
    // the blank-free form the box and the dialogs judge by.
    const QString key = RegistryName(name);
    try {
        lastPlace_ = sheet->OuterRect().topLeft();
        charList.SetValue(key, sheet);
        sheet->Show();
        if (fw::MenuBar* bar = fw::TheMenuBar()) {
            if (fw::MenuItem* item = bar->InstallClone("WindowCharItem", name)) {
                charMenuItem.SetValue(key, item);
                item->SetEnabled(true);
            }
        }
        charListCombo->AddRow(name);
        // The box names the character in front, so that Delete means it.
        if (RegistryName(charListCombo->Text()) != key) charListCombo->SetText(name);
        ButtonStates(charListCombo->Text());
        SelectCharWindow(key);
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
    const QString key = RegistryName(name);
    if (charList.HasKey(key)) charList.Remove(key);
    for (int r = charListCombo->ListCount() - 1; r >= 0; --r) {
        if (fw::Same(RegistryName(charListCombo->List(r)), key)) charListCombo->RemoveRow(r);
    }
    if (charMenuItem.HasKey(key)) {
        if (fw::MenuBar* bar = fw::TheMenuBar()) bar->RemoveItem(charMenuItem.Value(key));
        charMenuItem.Remove(key);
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
    if (const auto sheet = charList.Lookup(RegistryName(name))) sheet->Show();
}

QString CharListWindow::NameForMenuItem(const fw::MenuItem* item) const {
    for (const auto& [name, entry] : charMenuItem) {
        if (entry == item) return name;
    }
    return QString();
}

void CharListWindow::DeleteWindow(const QString& name) {
    try {
        const QString key = RegistryName(name);
        if (!charList.HasKey(key)) return;
        // The sheet is still inside its own close: it must outlive this call.
        fw::ReleaseLater(charList.Value(key));
        const bool named = fw::Same(RegistryName(charListCombo->Text()), key);
        Forget(name);
        // The box never goes on naming a closed character: it names the one in front.
        if (named) {
            const std::shared_ptr<CharacterWdw> front = FrontSheet();
            charListCombo->SetText(front ? front->GetName() : QString());
        }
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
    // A character registers under its own name, so its name finds its sheet.
    if (const OpenDocument* open = documents_.UsingFile(f)) {
        SelectCharWindow(open->Model().Name());
        return;
    }

    bool replaced = false;
    QStringList leftOut;
    try {
        // The whole document is read before any window is made, and its errors told.
        const std::shared_ptr<Character> character =
            CharacterDocument::Load(f, &replaced, &leftOut);
        QString name = character->Name();
        if (name.isEmpty()) name = f.Name();

        bool renamed = false;
        // A name that could not have been typed (too long, on two lines, none) is changed
        // before anything shows it.
        const bool usable = NameUsable(name);
        if (usable && charList.HasKey(RegistryName(name))) {
            fw::MessageDialogSpec spec;
            spec.title = "Name Exists";
            spec.message = "A Character with the name '" + name + "' already exists";
            spec.explanation = "Do you wish to rename it or cancel opening?";
            spec.actionCaption = "New Name";
            spec.cancelVisible = true;
            if (fw::Dialogs().ShowMessageDialog(spec, nullptr) == fw::DialogButton::Cancel) return;
        }
        if (!usable || charList.HasKey(RegistryName(name))) {
            RenameWindow rename(name, ProposedName(name), charList);
            rename.ShowModal();
            name = rename.NewName();
            renamed = true;
        }

        character->SetName(name);
        // Its document still carries the old name.
        if (renamed) character->MarkAsChanged();
        const QColor colour = GetACharColour();
        const std::shared_ptr<CharacterWdw> sheet =
            makeSheet_(documents_.Add(character, f), colour);
        Register(name, sheet);
        if (replaced) {
            fw::MsgBox("Some characters in the '" + f.Name() +
                       "' file could not be read; they show as \uFFFD.");
        }
        if (!leftOut.isEmpty()) fw::MsgBox(CharacterDocument::LeftOutNotice(f.Name(), leftOut));
    } catch (const fw::QuitRequested&) {
        throw;
    } catch (const fw::UnsupportedFormatException& e) {
        // Which file it is matters once several are opened together.
        fw::MsgBox(rules::LineMessage(QString::fromUtf8(e.what()), f.Name(), 0));
    } catch (const fw::UnreadableFileException& e) {
        fw::MsgBox(QString::fromUtf8(e.what()));
    } catch (const InvalidRaceException& e) {
        fw::MsgBox(rules::LineMessage("Unknown race in file", f.Name(), e.line));
    } catch (const InvalidCharFormatException& e) {
        fw::MsgBox(rules::LineMessage(
            "Character file format is invalid or contains an invalid line", f.Name(), e.line));
    } catch (...) {
        fw::MsgBox(rules::LineMessage("Could not create Character", f.Name(), 0));
    }
}

void CharListWindow::SubSkillsChanged(const Skills::SubSkillChanges& changes) {
    for (const auto& sheet : charList.Values()) sheet->SubSkillsChanged(changes);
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
    for (const auto& sheet : charList.Values()) {
        if (!sheet->Close()) return false;
    }
    return true;
}

bool CharListWindow::AskToSaveAll() {
    letGo_.clear();
    for (const auto& sheet : charList.Values()) {
        switch (sheet->AskToSave()) {
            case CharacterWdw::SaveAnswer::Saved:
                break;
            case CharacterWdw::SaveAnswer::LetGo:
                letGo_.push_back(sheet);
                break;
            case CharacterWdw::SaveAnswer::Kept:
                return false;
        }
    }
    return true;
}

bool CharListWindow::DeleteAllWindowsAtSessionEnd() {
    for (const auto& gone : letGo_) {
        if (const auto sheet = gone.lock()) sheet->Model().ClearChanged();
    }
    letGo_.clear();
    return DeleteAllWindows();
}

bool CharListWindow::AnyChanged() const {
    const auto sheets = charList.Values();
    return std::any_of(sheets.begin(), sheets.end(),
                       [](const auto& sheet) { return sheet->Model().Changed(); });
}

bool CharListWindow::SaveAll() {
    for (const auto& sheet : charList.Values()) {
        if (!sheet->Model().Changed()) continue;
        const fw::FolderItem file = sheet->GetDocLocation();
        if (!(file.IsNull() ? sheet->SaveCharAs() : sheet->SaveChar(file))) return false;
    }
    return true;
}

QPoint CharListWindow::CascadePlace(const QPoint& first, const std::optional<QPoint>& last,
                                    const QSize& size, const QRect& area,
                                    const std::optional<QRect>& palette) {
    if (!last) return first;
    // The palette stays above the sheets: a sheet under it would lose its buttons. Where even
    // the first place meets it (a large font on a low screen), the sheets step right only, so
    // that each still shows apart from the last.
    const bool roomBelow = !palette || !palette->intersects(QRect(first, size));
    const QRect next(*last + QPoint(kCascadeStep, roomBelow ? kCascadeStep : 0), size);
    const bool clear = !palette || !roomBelow || !palette->intersects(next);
    return area.contains(next) && clear ? next.topLeft() : first;
}

QPoint CharListWindow::NewSheetPlace(const QSize& outerSize) const {
    const std::optional<QRect> area = fw::MainScreenArea();
    const QPoint first((area ? area->left() : 0) + 3, OuterBottom() + 20);
    if (!area || charList.Count() == 0) return first;
    // The new sheet's frame is not known before it shows: the open ones' are as large.
    QSize size = outerSize;
    for (const auto& sheet : charList.Values()) size = size.expandedTo(sheet->OuterRect().size());
    std::optional<QRect> palette;
    if (const auto& classes = TheApp().classWindowMain) palette = classes->OuterRect();
    return CascadePlace(first, lastPlace_, size, *area, palette);
}

std::shared_ptr<CharacterWdw> CharListWindow::FrontSheet() const {
    const fw::Application* app = fw::Application::Current();
    if (!app) return nullptr;
    for (fw::Window* w : app->Windows()) {
        for (const auto& sheet : charList.Values()) {
            if (sheet.get() == w) return sheet;
        }
    }
    return nullptr;
}

void CharListWindow::ColorPrefChanged(bool useColour) {
    for (const auto& sheet : charList.Values()) sheet->SetHasBackColor(useColour);
}
