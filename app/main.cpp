#include <QApplication>
#include <QDebug>
#include <QStringList>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/app.h"
#include "fw/application.h"
#include "fw/instancechannel.h"
#include "fwcore/files.h"
#include "rules/allrules.h"

namespace {

// The documents named on the command line, each as the system names its file: a name that is
// not UTF-8 still names the file.
QStringList DocumentPaths(int argc, char* argv[]) {
    QStringList paths;
    for (int i = 1; i < argc; ++i) paths << fw::DecodeFileName(QByteArray(argv[i]));
    return paths;
}

// A later launch hands its documents to the running program before it makes an application
// of its own, which costs more than the hand-over. Only plain arguments: the application
// takes Qt's options out of the list. NoInstance when it is the first launch, or when it
// cannot tell.
fw::InstanceChannel::Sent HandOverEarly(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '-') return fw::InstanceChannel::Sent::NoInstance;
    }
    const QStringList paths = DocumentPaths(argc, argv);
    const QString name = fw::InstanceChannel::PerUserName();
    if (name.isEmpty()) return fw::InstanceChannel::Sent::NoInstance;
    return fw::InstanceChannel::Send(name, paths);
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication::setApplicationName("Tallivar");
    switch (HandOverEarly(argc, argv)) {
        case fw::InstanceChannel::Sent::Delivered:
            return 0;
        case fw::InstanceChannel::Sent::Refused:
            qWarning().noquote() << "The running Tallivar opened none of the documents: at most"
                                 << fw::Application::kMostHandedOver << "can be opened at once.";
            return 1;
        case fw::InstanceChannel::Sent::Failed:
            qWarning().noquote() << "The running Tallivar did not take the documents.";
            return 1;
        case fw::InstanceChannel::Sent::NoInstance:
            break;
    }
#ifdef __GLIBC__
    // A rules file's text is read whole and let go once parsed: blocks that large go back to
    // the system when freed, instead of staying in the heap for the rest of the run.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
#endif
    QApplication qapp(argc, argv);
    QApplication::setApplicationName("Tallivar");
    QApplication::setApplicationDisplayName("Tallivar");
    QApplication::setDesktopFileName("tallivar");

    int status = 0;
    {
        App app;
        // A second launch hands its documents to the program already running and ends.
        app.SetInstanceName(fw::InstanceChannel::PerUserName());
        // For the start-up benchmark: quit once the first windows are up.
        app.SetQuitAfterOpen(qEnvironmentVariableIntValue("TALLIVAR_QUIT_AFTER_STARTUP") != 0);
        // What is left once the application has taken its own options out.
        status = app.Run(DocumentPaths(argc, argv));
    }
    rules::ReleaseAll();
    return status;
}
