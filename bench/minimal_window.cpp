// The yardstick for startup_bench: the least a Qt Widgets program does before its first
// window is up, a window with a menu bar and a 200-row list. With TALLIVAR_QUIT_AFTER_STARTUP
// set it quits as the application does, once the event loop has nothing left to do.

#include <QApplication>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    QMenu* file = window.menuBar()->addMenu("File");
    file->addAction("Quit", &app, &QCoreApplication::quit);
    window.menuBar()->addMenu("Window");
    auto* list = new QListWidget(&window);
    for (int i = 1; i <= 200; ++i) list->addItem(QString("Row %1").arg(i));
    window.setCentralWidget(list);
    window.resize(400, 600);
    window.show();
    if (qEnvironmentVariableIntValue("TALLIVAR_QUIT_AFTER_STARTUP") != 0) {
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    }
    return QApplication::exec();
}
