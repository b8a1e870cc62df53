#include "fw/application.h"

#include <QApplication>
#include <QTimer>
#include <algorithm>

#include "fw/guard.h"
#include "fw/window.h"

namespace fw {

namespace {
Application* g_current = nullptr;
}

Application::Application() {
    g_current = this;
}

Application::~Application() {
    ReleasePending();
    if (g_current == this) g_current = nullptr;
}

Application* Application::Current() {
    return g_current;
}

int Application::Run(const QStringList& documentPaths) {
    if (auto* qapp = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        qapp->setQuitOnLastWindowClosed(false);
    }
    QTimer::singleShot(0, [this, documentPaths] {
        Guard("Event_Open", [this] { Event_Open(); });
        for (const QString& path : documentPaths) {
            if (quitStatus_) break;
            Guard("Event_OpenDocument", [this, &path] { Event_OpenDocument(FolderItem(path)); });
        }
    });
    const int rc = QCoreApplication::exec();
    return quitStatus_.value_or(rc);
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

void Application::NoteActivated(Window* w) {
    const auto it = std::find(windows_.begin(), windows_.end(), w);
    if (it != windows_.end()) std::rotate(windows_.begin(), it, it + 1);
    if (w->Kind() != WindowKind::Document || activeDocument_ == w) return;
    Window* previous = activeDocument_;
    activeDocument_ = w;
    if (previous && !previous->IsClosed()) previous->Event_Deactivate();
    w->Event_Activate();
}

}  // namespace fw
