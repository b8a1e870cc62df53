#include <gtest/gtest.h>

#include <QApplication>

#include "fw/qtdialogs.h"
#include "fw/script.h"

int main(int argc, char** argv) {
    // Offscreen, on a screen of a common laptop's size (1440 by 900), so that windows stand
    // side by side as on a desktop.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" TALLIVAR_TEST_SCREEN);
    QApplication app(argc, argv);
    // Some tests show Qt dialogs with no window made.
    fw::UseQtDialogs();
    fw::VextScript::SetRunnerPath(TALLIVAR_SCRIPT_RUNNER);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
