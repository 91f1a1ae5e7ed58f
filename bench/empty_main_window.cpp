// The yardstick of the start-up benchmark: an empty Qt main window with a menu bar, shown, and
// closed at its first idle pass after it has painted, as the program's batch run closes its
// window once it is drawn. Like the program, it writes one byte to the pipe OSTREL_READY_FD names
// at that pass (the idle pass runs from a zero timer started when the loop is about to wait, as
// the program's does).
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

#include <unistd.h>

namespace {

// Notes the window's first paint: the loop can wait before the window has drawn anything.
class FirstPaint : public QObject {
public:
    bool seen = false;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            seen = true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int main(int argc, char** argv) {
    bool hasPipe = false;
    const int pipe = qEnvironmentVariableIntValue("OSTREL_READY_FD", &hasPipe);
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&File"));
    window.resize(1280, 900);
    FirstPaint painted;
    window.installEventFilter(&painted);
    window.show();
    auto* dispatcher = QAbstractEventDispatcher::instance();
    QMetaObject::Connection idle;
    idle = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &app, [&] {
        if (!painted.seen)
            return;
        QObject::disconnect(idle);
        QTimer::singleShot(0, &app, [&] {
            if (hasPipe)
                (void)!::write(pipe, "\1", 1);
            QApplication::quit();
        });
    });
    return app.exec();
}
