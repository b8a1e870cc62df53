#include <QApplication>

#include "app/app.h"
#include "rules/allrules.h"

int main(int argc, char* argv[]) {
    QApplication qapp(argc, argv);
    QApplication::setApplicationName("Tallivar");
    QApplication::setApplicationDisplayName("Tallivar");
    QApplication::setDesktopFileName("tallivar");

    int status = 0;
    {
        App app;
        status = app.Run(QApplication::arguments().mid(1));
    }
    rules::ReleaseAll();
    return status;
}
