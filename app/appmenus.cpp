// The application's menu commands and their enabling.

#include "app/aboutwdw.h"
#include "app/app.h"
#include "app/charlistwindow.h"
#include "app/filetypes.h"
#include "app/prefswdw.h"
#include "fw/menus.h"
#include "fwcore/dialogs.h"
#include "rules/skills.h"
#include "sheet/characterwdw.h"
#include "sheet/classwindow.h"

void App::AddMenuHandlers() {
    BindMenuHandler("WindowCharItem",
                    [this](int index) { return WindowCharItem_MenuAction(index); });
    BindMenuHandler("WindowSkillWindow", [this](int) { return WindowSkillWindow_MenuAction(); });
    BindMenuHandler("WindowClassWindow", [this](int) { return WindowClassWindow_MenuAction(); });
    BindMenuHandler("FileOpenCharacter", [this](int) { return FileOpenCharacter_MenuAction(); });
    BindMenuHandler("FileAboutTallivar", [this](int) { return FileAboutTallivar_MenuAction(); });
    BindMenuHandler("FileNewCharacter", [this](int) { return FileNewCharacter_MenuAction(); });
    BindMenuHandler("FileQuit", [this](int) { return FileQuit_MenuAction(); });
    BindMenuHandler("FileSaveAs", [this](int) { return FileSaveAs_MenuAction(); });
    BindMenuHandler("FileSaveAll", [this](int) { return FileSaveAll_MenuAction(); });
    BindMenuHandler("FilePreferences", [this](int) { return FilePreferences_MenuAction(); });
    BindMenuHandler("WindowSubSkills", [this](int) { return WindowSubSkills_MenuAction(); });
}

void App::Event_EnableMenuItems() {
    fw::MenuBar* bar = fw::TheMenuBar();
    if (!bar) return;
    auto enable = [bar](const char* name, bool on) {
        if (fw::MenuItem* item = bar->Item(name)) item->SetEnabled(on);
    };
    const bool anyCharacter = mainCW && mainCW->GetCharCount() > 0;
    enable("WindowClassWindow", true);
    enable("WindowFeatWindow", true);
    enable("WindowSkillWindow", true);
    enable("FileNewCharacter", true);
    enable("FileSaveAs", anyCharacter);
    enable("FileSaveAll", anyCharacter);
    enable("FileOpenCharacter", true);
}

bool App::WindowCharItem_MenuAction(int index) {
    if (index <= 0 || !mainCW) return false;
    // By the name the entry was registered with: a caption may not show a name exactly.
    if (fw::MenuItem* item =
            fw::TheMenuBar() ? fw::TheMenuBar()->Item("WindowCharItem", index) : nullptr) {
        mainCW->SelectCharWindow(mainCW->NameForMenuItem(item));
    }
    return false;
}

void App::ShowSubSkills() {
    if (auto* window = dynamic_cast<fw::Window*>(Skills::SSWindow().get())) window->Show();
}

bool App::WindowSkillWindow_MenuAction() {
    ShowSubSkills();
    return false;
}

bool App::WindowSubSkills_MenuAction() {
    ShowSubSkills();
    return false;
}

bool App::WindowClassWindow_MenuAction() {
    // The palette takes the keyboard, so that a class can be added without the mouse.
    if (classWindowMain) classWindowMain->Activate();
    return false;
}

bool App::FileOpenCharacter_MenuAction() {
    fw::FileDialogSpec spec;
    spec.filters = {{FileTypes::pTallivarChar.Name, {"*." + FileTypes::pTallivarChar.Extensions}},
                    {"Text", {"*"}}};
    spec.initialFolder = fw::FolderItem::Documents();
    if (!spec.initialFolder.Directory()) {
        fw::MsgBox("The Documents folder is missing; choose the character from another folder.");
        spec.initialFolder = fw::FolderItem();
    }
    spec.prompt = "Select Character to open";
    spec.title = "Open Character";
    const fw::FolderItem f = fw::Dialogs().ShowOpenDialog(spec);
    if (f.IsNull()) return true;
    if (mainCW) mainCW->OpenChar(f);
    return false;
}

bool App::FileAboutTallivar_MenuAction() {
    // Made the first time it is asked for, once start-up is done; hidden, never replaced.
    if (mainCW && !abt) abt = std::make_shared<AboutWdw>();
    if (abt) abt->Show();
    return false;
}

bool App::FileNewCharacter_MenuAction() {
    if (mainCW) mainCW->NewCharCmd();
    return false;
}

bool App::FileQuit_MenuAction() {
    // A running script ends first, before any character asks to be saved.
    if (classWindowMain) classWindowMain->EndScript();
    // A character whose close did not complete stays open, and so does the application.
    if (mainCW && !mainCW->DeleteAllWindows()) return true;
    Quit(0);
    return false;
}

void App::Event_CommitData(fw::SessionCommit& session) {
    if (!mainCW) return;
    // Without leave to ask, a changed character cannot be saved: the session is told so.
    if (!session.AllowsInteraction()) {
        if (mainCW->AnyChanged()) session.Cancel();
        return;
    }
    // Nothing closes here: a logout ends the program with the Die that follows, and a save
    // of the session that goes on leaves every character open.
    if (!mainCW->AskToSaveAll()) session.Cancel();
    session.Release();
}

void App::Event_QuitRequested() {
    if (classWindowMain) classWindowMain->EndScript();
    // The characters let go at the logout's questions go without asking again.
    if (mainCW && !mainCW->DeleteAllWindowsAtSessionEnd()) return;
    Quit(0);
}

// A sheet in front handles Save As itself; from any other window it saves the front sheet.
bool App::FileSaveAs_MenuAction() {
    if (const auto sheet = mainCW ? mainCW->FrontSheet() : nullptr) sheet->SaveCharAs();
    return true;
}

bool App::FileSaveAll_MenuAction() {
    if (mainCW) mainCW->SaveAll();
    return true;
}

bool App::FilePreferences_MenuAction() {
    if (mainCW && !prefs) prefs = std::make_shared<PrefsWdw>();
    if (prefs) prefs->Show();
    return false;
}
