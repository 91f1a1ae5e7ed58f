#include "app/program_globals.h"
#include "app/ready_report.h"
#include "platform/core/user_interaction.h"
#include "platform/dialogs/qt_user_interaction.h"
#include "platform/ui/kept_icons_style.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/window.h"

#include <QApplication>
#include <QFontDatabase>
#include <QThreadPool>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <future>

namespace {

// Made once the window system is there and undone before it ends.
ProgramGlobals* g_program = nullptr;

OstrelApp& App() {
    return g_program->App();
}

// Exit status of a start-up that failed.
constexpr int kStartupFailed = 1;

bool BatchMode() {
    return qEnvironmentVariable("OSTREL_UI") == "batch";
}

// At the first idle pass: whoever waits for the window is told, Qt's pool gets its threads back,
// the picture of the main window is saved when OSTREL_SNAPSHOT names a file, and a batch run, which
// has no one to close the window, closes it.
void InstallFirstIdleActions(bool batch, int poolThreads) {
    const QString snapshot = qEnvironmentVariable("OSTREL_SNAPSHOT");
    ui::setIdleHandler([batch, snapshot, poolThreads](long count) {
        const bool more = App().OnIdle(count);
        ui::Window* main = ui::mainWindow();
        if (count == 0 && main && main->widget()) {
            ready_report::Send();
            QThreadPool::globalInstance()->setMaxThreadCount(poolThreads);
            if (!snapshot.isEmpty())
                main->widget()->grab().save(snapshot, "PNG");
            ui::setIdleHandler([](long next) { return App().OnIdle(next); });
            if (batch || !snapshot.isEmpty())
                main->post(ui::msg::Close);
        }
        return more;
    });
}

// Every event reaches its handler through here, so a C++ fault that no window caught ends the
// loop through the crash reporter instead of through the toolkit.
class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    if (!g_program)
        return QApplication::notify(receiver, event);
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& fault) {
        App().OnLoopFault(QString::fromLocal8Bit(fault.what()));
    } catch (...) {
        App().OnLoopFault(QStringLiteral("unknown exception"));
    }
    return false;
}

namespace {

// The application's own life: start-up, the loop and the exit sequence.
int Run(const QApplication& qt) {
    // The raster engine splits each large fill of the first paints over Qt's global pool and
    // starts a thread for each part: starting ten costs the start more than the split saves. Only
    // Qt's own parts run there (the program's background work has a pool of its own), so a single
    // thread holds nothing up for long.
    const int poolThreads = QThreadPool::globalInstance()->maxThreadCount();
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    App().SetArguments(qt.arguments().mid(1));
    if (!App().InitInstance()) {
        App().ExitInstance();
        return App().HandedToRunningInstance() ? 0 : kStartupFailed;
    }
    if (ui::mainWindow()) {
        InstallFirstIdleActions(BatchMode(), poolThreads);
        const int code = App().Run();
        if (App().LoopFaulted()) {
            // Nothing of the run's state is trusted any more: no exit sequence, no destructors.
            std::fflush(nullptr);
            std::_Exit(code);
        }
    }
    return App().ExitInstance();
}

} // namespace

int main(int argc, char* argv[]) {
    ready_report::Take();
    // A batch run asks no person, so it needs no display either.
    if (BatchMode() && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    GuardedApplication qt(argc, argv);
    QApplication::setStyle(new ui::KeptIconsStyle);
    // The font database reads the description of every installed font when the first text is
    // measured: a sixth of the window thread's start. The start has other work before its first
    // text, so the reading runs beside it; the database is thread-safe, and a text measured
    // sooner waits for the reading to end. Joined before the application object goes.
    const std::future<void> fontsRead =
        std::async(std::launch::async, [] { (void)QFontDatabase::families(); });
    if (BatchMode())
        platform::InstallUserInteraction(std::make_unique<platform::BatchUserInteraction>());
    else
        platform::InstallUserInteraction(std::make_unique<platform::QtUserInteraction>());

    ProgramGlobals program;
    g_program = &program;
    const int status = Run(qt);
    g_program = nullptr;
    return status;
}
