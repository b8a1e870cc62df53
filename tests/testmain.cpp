#include <gtest/gtest.h>

#include <QApplication>

#include "fw/qtdialogs.h"
#include "fw/script.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Some tests show Qt dialogs with no window made.
    fw::UseQtDialogs();
    fw::VextScript::SetRunnerPath(TALLIVAR_SCRIPT_RUNNER);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
