#pragma once

// The application object: its Open and OpenDocument events, the open windows, and Quit.

#include <QStringList>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "fw/instancechannel.h"
#include "fw/window.h"
#include "fwcore/files.h"

namespace fw {

class Window;

// The session manager's request that the program keep what it must: before a logout or a
// shutdown, and when the session is saved while it goes on. The request does not say which:
// a logout's Die follows it, and reaches the program as Event_QuitRequested.
class SessionCommit {
public:
    virtual ~SessionCommit() = default;
    // Whether the user may be asked now; the session manager lets one program at a time ask.
    virtual bool AllowsInteraction() = 0;
    // The program asks the user no more.
    virtual void Release() = 0;
    // Reports that the program did not keep everything: calls a logout off, and a save of the
    // session goes on without it.
    virtual void Cancel() = 0;
};

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The application object, or null before one exists.
    static Application* Current();

    // Runs the event loop: first Event_Open, then Event_OpenDocument for each path, unless
    // the application quit meanwhile. Returns the exit status.
    // With an instance name, when another Run already runs under that name, it hands the
    // paths to that one instead and returns 0 (1 when it did not take them) without running
    // anything; the running one opens them through Event_OpenDocument once Open is done.
    // The paths of one launch are one hand-over: whatever messages opening them gives are
    // shown together, in one Notice (the first few, and how many more), and a hand-over of
    // more than kMostHandedOver paths opens none of them, with one Notice saying so.
    int Run(const QStringList& documentPaths);
    static constexpr qsizetype kMostHandedOver = HandOverReader::kMostPaths;
    // The most messages of one hand-over's Notice that are shown, and the most characters of
    // one (of each, when there are several, half as many).
    static constexpr qsizetype kMessagesShown = 5;
    static constexpr qsizetype kLongestMessage = 600;
    // The name of the socket through which runs keep to one instance (for the program:
    // InstanceChannel::PerUserName()); empty, the default, lets every run go its own way.
    void SetInstanceName(const QString& name) { instanceName_ = name; }
    // Makes Run quit with status 0 once Open and the documents are done and the event loop
    // has nothing left to do, for timing start-up.
    void SetQuitAfterOpen(bool quit) { quitAfterOpen_ = quit; }

    // Closes every window, each asked with the quitting flag set, and ends the run with
    // status. When it goes ahead it does not return: QuitRequested unwinds the caller to the
    // handler boundary. When a window refuses to close, the quit is called off and it returns.
    void Quit(int status = 0);
    bool Quitting() const { return quitting_; }
    // The status of a quit that went ahead; tests read it instead of the process ending.
    std::optional<int> QuitStatus() const { return quitStatus_; }

    // Open windows, the one brought to the front or activated last first.
    const std::vector<Window*>& Windows() const { return windows_; }
    // The active document window (floating windows, sheets and dialogs never count).
    Window* ActiveDocument() const { return activeDocument_; }

    // Used by Window.
    void Register(Window* w);
    void Unregister(Window* w);
    void NoteActivated(Window* w);
    void NoteRaised(Window* w);
    void NoteHidden(Window* w);

    virtual void Event_Open() {}
    virtual void Event_OpenDocument(const FolderItem& item) { (void)item; }
    // Sets the state of the menu items the application decides; runs before a menu opens.
    virtual void Event_EnableMenuItems() {}
    // The platform's commit-data request (see SessionCommit). Unanswered, the program ends
    // with the session and what it did not keep is lost.
    virtual void Event_CommitData(SessionCommit& session) { (void)session; }
    // The platform asks the program to end: the session manager's Die once a logout has been
    // agreed to. Unless the program quits here, it goes on running.
    virtual void Event_QuitRequested() { Quit(0); }

    // Menu commands the application handles when the active document window does not.
    void BindMenuHandler(const QString& itemName, MenuHandler handler);
    MenuHandler FindMenuHandler(const QString& itemName) const;

private:
    void ReceiveDocuments(const InstanceChannel::HandOver& handOver);
    void ScheduleDelivery(int delayMs);
    void DeliverReceived();
    void OpenHandOver(const InstanceChannel::HandOver& handOver);

    std::map<QString, MenuHandler> menuHandlers_;
    std::vector<Window*> windows_;
    Window* activeDocument_ = nullptr;
    bool quitting_ = false;
    std::optional<int> quitStatus_;

    QString instanceName_;
    bool quitAfterOpen_ = false;
    std::unique_ptr<InstanceChannel> channel_;
    // What later launches handed over, each launch's on its own; a launch without documents
    // asks for the program to come forward.
    std::deque<InstanceChannel::HandOver> received_;
    bool opened_ = false;
    bool delivering_ = false;
    bool deliveryScheduled_ = false;
    // Keeps delivery timers from outliving the application object.
    std::unique_ptr<QObject> timerContext_;
    // Takes the platform's quit to Event_QuitRequested.
    std::unique_ptr<QObject> quitFilter_;
};

}  // namespace fw
