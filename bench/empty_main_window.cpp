// The yardstick of the start-up benchmark: an empty Qt main window with a menu bar, shown, and
// closed at its first idle pass, as the program's batch run closes its window. Like the program,
// it writes one byte to the pipe OSTREL_READY_FD names at that pass (the idle pass runs from a
// zero timer started when the loop is about to wait, as the program's does).
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

#include <unistd.h>

int main(int argc, char** argv) {
    bool hasPipe = false;
    const int pipe = qEnvironmentVariableIntValue("OSTREL_READY_FD", &hasPipe);
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&File"));
    window.resize(1280, 900);
    window.show();
    auto* dispatcher = QAbstractEventDispatcher::instance();
    QObject::connect(
        dispatcher, &QAbstractEventDispatcher::aboutToBlock, &app,
        [&] {
            QTimer::singleShot(0, &app, [&] {
                if (hasPipe)
                    (void)!::write(pipe, "\1", 1);
                QApplication::quit();
            });
        },
        Qt::SingleShotConnection);
    return app.exec();
}
