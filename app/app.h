#pragma once

#include <QString>
#include <memory>

#include "fw/application.h"
#include "fw/files.h"

class CharListWindow;
class ClassWindow;

// The application object: start-up, the program-wide properties, the end of the run.
class App : public fw::Application {
public:
    App();
    ~App() override;

    void Event_Open() override;
    void Event_OpenDocument(const fw::FolderItem& item) override;

    // Releases the rules tables; run once the event loop has ended.
    static void ReleaseRules();

    // Set once by the Open event; the windows are hidden and shown, never replaced.
    std::shared_ptr<CharListWindow> mainCW;
    fw::FolderItem QVFolder;
    std::shared_ptr<ClassWindow> classWindowMain;
    QString ArrowKeys;
};

// The application object, valid for the whole run.
App& TheApp();
