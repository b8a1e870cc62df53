#include <QApplication>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/app.h"
#include "fw/instancechannel.h"
#include "rules/allrules.h"

int main(int argc, char* argv[]) {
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
        status = app.Run(QApplication::arguments().mid(1));
    }
    rules::ReleaseAll();
    return status;
}
