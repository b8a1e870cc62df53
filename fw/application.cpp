#include "fw/application.h"

#include <QApplication>
#include <QDebug>
#include <QSessionManager>
#include <QTimer>
#include <algorithm>

#include "fw/instancechannel.h"
#include "fw/qtdialogs.h"
#include "fw/window.h"
#include "fwcore/dialogs.h"
#include "fwcore/guard.h"

namespace fw {

namespace {
Application* g_current = nullptr;
}

namespace {

// The platform's session manager behind SessionCommit.
class QtSessionCommit : public SessionCommit {
public:
    explicit QtSessionCommit(QSessionManager& manager) : manager_(manager) {}
    bool AllowsInteraction() override { return manager_.allowsInteraction(); }
    void Release() override { manager_.release(); }
    void Cancel() override { manager_.cancel(); }

private:
    QSessionManager& manager_;
};

// The platform's request that the program end (Qt sends the application a Quit event for the
// session manager's Die) goes to the application object, not to Qt's closing of every window,
// which stops at the first window that only hides.
class QuitFilter : public QObject {
public:
    explicit QuitFilter(Application& app) : app_(app) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != QCoreApplication::instance() || event->type() != QEvent::Quit) return false;
        Guard("Event_QuitRequested", [this] { app_.Event_QuitRequested(); });
        if (!app_.QuitStatus()) event->ignore();
        return true;
    }

private:
    Application& app_;
};

}  // namespace

Application::Application() : timerContext_(std::make_unique<QObject>()) {
    g_current = this;
    UseQtDialogs();
    if (QCoreApplication* core = QCoreApplication::instance()) {
        quitFilter_ = std::make_unique<QuitFilter>(*this);
        core->installEventFilter(quitFilter_.get());
    }
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QObject::connect(
            gui, &QGuiApplication::commitDataRequest, timerContext_.get(),
            [this](QSessionManager& manager) {
                QtSessionCommit session(manager);
                Guard("Event_CommitData", [this, &session] { Event_CommitData(session); });
            },
            Qt::DirectConnection);
    }
}

Application::~Application() {
    quitFilter_.reset();
    channel_.reset();
    ReleasePending();
    if (g_current == this) g_current = nullptr;
}

Application* Application::Current() {
    return g_current;
}

int Application::Run(const QStringList& documentPaths) {
    if (!instanceName_.isEmpty()) {
        channel_ = std::make_unique<InstanceChannel>(
            [this](const InstanceChannel::HandOver& handOver) { ReceiveDocuments(handOver); });
        switch (channel_->ClaimOrHandOver(instanceName_, documentPaths)) {
            case InstanceChannel::Claim::Listening:
                break;
            case InstanceChannel::Claim::HandedOver:
                channel_.reset();
                return 0;
            case InstanceChannel::Claim::Failed:
                qWarning().noquote() << "The running" << QCoreApplication::applicationName()
                                     << "did not take the documents.";
                channel_.reset();
                return 1;
            case InstanceChannel::Claim::Alone:
                channel_.reset();
                break;
        }
    }
    if (auto* qapp = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        qapp->setQuitOnLastWindowClosed(false);
    }
    QTimer::singleShot(0, timerContext_.get(), [this, documentPaths] {
        bool opened = false;
        Guard("Event_Open", [this, &opened] {
            Event_Open();
            opened = true;
        });
        // A start-up that failed without quitting would leave a program without its windows,
        // holding the channel that later launches hand their documents to.
        if (!opened && !quitStatus_) {
            Guard("Quit", [this] { Quit(1); });
            if (!quitStatus_) {
                quitStatus_ = 1;
                QCoreApplication::exit(1);
            }
        }
        if (!quitStatus_) {
            InstanceChannel::HandOver launched;
            if (documentPaths.size() > kMostHandedOver) {
                launched.refused = documentPaths.size();
            } else {
                launched.paths = documentPaths;
            }
            OpenHandOver(launched);
        }
        opened_ = true;
        DeliverReceived();
        if (quitAfterOpen_ && !quitStatus_) {
            // Posted now, it runs after what showing the first windows posted.
            QTimer::singleShot(0, timerContext_.get(),
                               [this] { Guard("Quit", [this] { Quit(0); }); });
        }
    });
    const int rc = QCoreApplication::exec();
    channel_.reset();
    return quitStatus_.value_or(rc);
}

void Application::ReceiveDocuments(const InstanceChannel::HandOver& handOver) {
    received_.push_back(handOver);
    ScheduleDelivery(0);
}

void Application::ScheduleDelivery(int delayMs) {
    if (deliveryScheduled_) return;
    deliveryScheduled_ = true;
    QTimer::singleShot(delayMs, timerContext_.get(), [this] {
        deliveryScheduled_ = false;
        DeliverReceived();
    });
}

void Application::DeliverReceived() {
    if (!opened_ || quitStatus_ || received_.empty()) return;
    // A document opened under a modal dialog would run its handlers inside the dialog's own
    // event loop: wait until the dialog is dismissed.
    if (delivering_ || QApplication::activeModalWidget()) {
        ScheduleDelivery(200);
        return;
    }
    delivering_ = true;
    while (!received_.empty() && !quitStatus_) {
        const InstanceChannel::HandOver handOver = std::move(received_.front());
        received_.pop_front();
        if (handOver.paths.isEmpty() && handOver.refused == 0) {
            // Launched again without documents: the program comes forward.
            const auto front = std::find_if(windows_.begin(), windows_.end(),
                                            [](Window* w) { return w->Visible(); });
            if (front != windows_.end()) (*front)->Show();
            continue;
        }
        OpenHandOver(handOver);
    }
    delivering_ = false;
}

namespace {

// The text, or its start and end around an ellipsis when it is longer than most characters.
QString Shortened(const QString& text, qsizetype most) {
    if (text.size() <= most) return text;
    qsizetype head = most / 2, tail = most - head - 1;
    // A character of two code units stays whole.
    if (text[head].isLowSurrogate()) --head;
    if (text[text.size() - tail].isLowSurrogate()) --tail;
    return text.first(head) + u'\u2026' + text.last(tail);
}

}  // namespace

void Application::OpenHandOver(const InstanceChannel::HandOver& handOver) {
    if (handOver.refused > 0) {
        Notice(QString("None of the %1 documents was opened: at most %2 can be opened at once.")
                   .arg(handOver.refused)
                   .arg(kMostHandedOver));
        return;
    }
    // Each document's messages are held while it opens, and the hand-over's are shown at the
    // end, together: hundreds of files that are no documents give one message, not hundreds.
    QStringList shown;
    qsizetype failed = 0;
    for (const QString& path : handOver.paths) {
        if (quitStatus_) return;
        HeldMessages held;
        Guard("Event_OpenDocument", [this, &path] { Event_OpenDocument(FolderItem(path)); });
        if (held.Texts().isEmpty()) continue;
        ++failed;
        if (shown.size() < kMessagesShown) shown << held.Texts().join(u'\n');
    }
    if (quitStatus_ || failed == 0) return;
    // A path no file can have (thousands of characters, sent by anyone) must not make the box
    // taller than the screen.
    if (handOver.paths.size() == 1) return Notice(Shortened(shown.front(), kLongestMessage));
    for (QString& message : shown) message = Shortened(message, kLongestMessage / 2);
    QString text = QString("Of the %1 documents, %2 could not be opened, or not in full:")
                       .arg(handOver.paths.size())
                       .arg(failed);
    for (const QString& message : shown) text += u'\n' + message;
    if (failed > shown.size()) text += QString("\n\u2026 and %1 more").arg(failed - shown.size());
    Notice(text);
}

void Application::Quit(int status) {
    quitting_ = true;
    const std::vector<Window*> open = windows_;
    for (Window* w : open) {
        if (std::find(windows_.begin(), windows_.end(), w) == windows_.end()) continue;
        if (!w->Close()) {
            quitting_ = false;
            return;
        }
    }
    quitStatus_ = status;
    QCoreApplication::exit(status);
    throw QuitRequested(status);
}

void Application::BindMenuHandler(const QString& itemName, MenuHandler handler) {
    menuHandlers_[itemName.toCaseFolded()] = std::move(handler);
}

MenuHandler Application::FindMenuHandler(const QString& itemName) const {
    const auto it = menuHandlers_.find(itemName.toCaseFolded());
    return it == menuHandlers_.end() ? MenuHandler() : it->second;
}

void Application::Register(Window* w) {
    if (std::find(windows_.begin(), windows_.end(), w) == windows_.end()) windows_.push_back(w);
}

void Application::Unregister(Window* w) {
    windows_.erase(std::remove(windows_.begin(), windows_.end(), w), windows_.end());
    if (activeDocument_ == w) activeDocument_ = nullptr;
}

void Application::NoteHidden(Window* w) {
    // A hidden window is no longer in front for menu commands.
    if (activeDocument_ == w) activeDocument_ = nullptr;
}

void Application::NoteRaised(Window* w) {
    const auto it = std::find(windows_.begin(), windows_.end(), w);
    if (it != windows_.end()) std::rotate(windows_.begin(), it, it + 1);
}

void Application::NoteActivated(Window* w) {
    NoteRaised(w);
    if (w->Kind() != WindowKind::Document || activeDocument_ == w) return;
    Window* previous = activeDocument_;
    activeDocument_ = w;
    if (previous && !previous->IsClosed()) previous->Event_Deactivate();
    w->Event_Activate();
}

}  // namespace fw
