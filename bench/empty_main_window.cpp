// The yardstick of the start-up benchmark: an empty Qt main window with a menu bar, shown, and
// closed at its first idle pass, as the program's batch run closes its window.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&File"));
    window.resize(1280, 900);
    window.show();
    QTimer::singleShot(0, &app, &QApplication::quit);
    return app.exec();
}
