#pragma once

#include <QString>

#include "fw/application.h"
#include "fw/files.h"

// The application object: start-up, the program-wide properties, the end of the run.
class App : public fw::Application {
public:
    App();
    ~App() override;

    void Event_Open() override;
    void Event_OpenDocument(const fw::FolderItem& item) override;

    // Releases the rules tables; run once the event loop has ended.
    static void ReleaseRules();

    fw::FolderItem QVFolder;
    QString ArrowKeys;
};

// The application object, valid for the whole run.
App& TheApp();
