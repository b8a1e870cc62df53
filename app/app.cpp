#include "app/app.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/aboutwdw.h"
#include "app/charlistwindow.h"
#include "app/menubar1.h"
#include "app/prefswdw.h"
#include "app/subskillwindow.h"
#include "fw/menus.h"
#include "fwcore/dialogs.h"
#include "fwcore/text.h"
#include "rules/allrules.h"
#include "rules/datafolder.h"
#include "rules/skills.h"
#include "sheet/classwindow.h"

App::App() : menuBar_(MakeMenuBar1()) {
    fw::SetTheMenuBar(menuBar_.get());
    AddMenuHandlers();
    SetSheetHost(this);
    Skills::SetSubSkillsViewFactory([] { return std::make_shared<SubSkillWindow>(); });
    Skills::SetSubSkillsListener([this](const Skills::SubSkillChanges& changes) {
        if (mainCW) mainCW->SubSkillsChanged(changes);
    });
}

App::~App() {
    Skills::SetSubSkillsListener(nullptr);
    Skills::SetSubSkillsViewFactory(nullptr);
    // The windows go before the menu bar they show.
    abt.reset();
    prefs.reset();
    mainCW.reset();
    classWindowMain.reset();
    // Sheets released after this point have no shell left to tell.
    if (TheSheetHost() == this) SetSheetHost(nullptr);
    fw::SetTheMenuBar(nullptr);
}

App& TheApp() {
    return *static_cast<App*>(fw::Application::Current());
}

ClassWindow* App::ClassesPalette() const {
    return classWindowMain.get();
}

std::optional<int> App::CharListBottom() const {
    if (!mainCW) return std::nullopt;
    return mainCW->OuterBottom();
}

std::optional<QPoint> App::NewSheetPlace(const QSize& outerSize) const {
    if (!mainCW) return std::nullopt;
    return mainCW->NewSheetPlace(outerSize);
}

void App::SheetClosed(const QString& name) {
    if (mainCW) mainCW->DeleteWindow(name);
}

QString App::ArrowKeyCharacters() const {
    return ArrowKeys;
}

void App::Event_Open() {
    // Without a Documents folder there is no data folder either: say so rather than vanish.
    const fw::FolderItem documents = fw::FolderItem::Documents();
    if (!documents.IsNull()) QVFolder = documents.Child("QV_Files");
    if (documents.IsNull() || !documents.Exists() || !QVFolder.Exists()) {
        fw::MsgBox("The 'QVFolder' is missing. Tallivar will quit");
        Quit(1);
        return;
    }
    rules::SetDataFolder(QVFolder);

    if (const std::int32_t status = rules::InitAndLoadAll(); status != 0) {
        Quit(status);
        return;
    }
#ifdef __GLIBC__
    // The loaders' threads free what they parsed with, but the pages stay with their heaps:
    // give them back before the windows take more.
    malloc_trim(0);
#endif

    ArrowKeys = fw::Chr(28) + fw::Chr(29) + fw::Chr(30) + fw::Chr(31);

    classWindowMain = std::make_shared<ClassWindow>();
    mainCW = std::make_shared<CharListWindow>();
    mainCW->Show();
    classWindowMain->Show();
}

void App::Event_OpenDocument(const fw::FolderItem& item) {
    if (mainCW) mainCW->OpenChar(item);
}
