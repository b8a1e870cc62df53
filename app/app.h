#pragma once

#include <QString>
#include <memory>

#include "fw/application.h"
#include "fwcore/files.h"
#include "sheet/sheethost.h"

class AboutWdw;
class CharListWindow;
class ClassWindow;
class PrefsWdw;

namespace fw {
class MenuBar;
}

// The application object: start-up, the program-wide properties, the end of the run. It is
// the character sheets' host.
class App : public fw::Application, public SheetHost {
public:
    App();
    ~App() override;

    void Event_Open() override;
    void Event_OpenDocument(const fw::FolderItem& item) override;
    void Event_EnableMenuItems() override;
    // A logout, a shutdown or a save of the session asks as Quit does, over each changed
    // character, when the session lets it ask, but closes nothing; the user's Cancel, or a
    // save that did not complete, calls the logout off. Without leave to ask, a changed
    // character makes the session hear that not everything was saved.
    void Event_CommitData(fw::SessionCommit& session) override;
    // The logout goes ahead: the program ends, closing the characters let go at its
    // questions without asking again.
    void Event_QuitRequested() override;

    // The application's menu commands, bound by item name when the object is made.
    bool WindowCharItem_MenuAction(int index);
    bool WindowSkillWindow_MenuAction();
    bool WindowClassWindow_MenuAction();
    bool FileOpenCharacter_MenuAction();
    bool FileAboutTallivar_MenuAction();
    bool FileNewCharacter_MenuAction();
    bool FileQuit_MenuAction();
    bool FileSaveAs_MenuAction();
    bool FileSaveAll_MenuAction();
    bool FilePreferences_MenuAction();
    bool WindowSubSkills_MenuAction();

    // Set once by the Open event; the windows are hidden and shown, never replaced.
    std::shared_ptr<CharListWindow> mainCW;
    fw::FolderItem QVFolder;
    std::shared_ptr<ClassWindow> classWindowMain;
    QString ArrowKeys;
    // Made the first time their menu items are chosen after start-up, so that start-up does
    // not build windows nobody may open; then hidden and shown, never replaced.
    std::shared_ptr<AboutWdw> abt;
    std::shared_ptr<PrefsWdw> prefs;

    // What the character sheets ask of the shell.
    ClassWindow* ClassesPalette() const override;
    std::optional<int> CharListBottom() const override;
    std::optional<QPoint> NewSheetPlace(const QSize& outerSize) const override;
    void SheetClosed(const QString& name) override;
    QString ArrowKeyCharacters() const override;

private:
    void AddMenuHandlers();
    void ShowSubSkills();

    std::unique_ptr<fw::MenuBar> menuBar_;
};

// The application object, valid for the whole run.
App& TheApp();
