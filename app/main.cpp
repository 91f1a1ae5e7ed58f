#include "app/ostrel_app.h"
#include "platform/core/user_interaction.h"
#include "platform/dialogs/qt_user_interaction.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/window.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <exception>

extern OstrelApp theApp;

namespace {

// Exit status of a start-up that failed.
constexpr int kStartupFailed = 1;

bool BatchMode() {
    return qEnvironmentVariable("OSTREL_UI") == "batch";
}

// At the first idle pass: the picture of the main window is saved when OSTREL_SNAPSHOT names a
// file, and a batch run, which has no one to close the window, closes it.
void InstallFirstIdleActions(bool batch) {
    const QString snapshot = qEnvironmentVariable("OSTREL_SNAPSHOT");
    if (!batch && snapshot.isEmpty())
        return;
    ui::setIdleHandler([batch, snapshot](long count) {
        const bool more = theApp.OnIdle(count);
        ui::Window* main = ui::mainWindow();
        if (count == 0 && main && main->widget()) {
            if (!snapshot.isEmpty())
                main->widget()->grab().save(snapshot, "PNG");
            ui::setIdleHandler([](long next) { return theApp.OnIdle(next); });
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

OstrelApp theApp;

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& fault) {
        theApp.OnLoopFault(QString::fromLocal8Bit(fault.what()));
    } catch (...) {
        theApp.OnLoopFault(QStringLiteral("unknown exception"));
    }
    return false;
}

int main(int argc, char* argv[]) {
    // A batch run asks no person, so it needs no display either.
    if (BatchMode() && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    GuardedApplication qt(argc, argv);
    if (BatchMode())
        platform::InstallUserInteraction(std::make_unique<platform::BatchUserInteraction>());
    else
        platform::InstallUserInteraction(std::make_unique<platform::QtUserInteraction>());

    theApp.SetArguments(qt.arguments().mid(1));
    if (!theApp.InitInstance()) {
        theApp.ExitInstance();
        return theApp.HandedToRunningInstance() ? 0 : kStartupFailed;
    }
    if (ui::mainWindow()) {
        InstallFirstIdleActions(BatchMode());
        const int code = theApp.Run();
        if (theApp.LoopFaulted()) {
            // Nothing of the run's state is trusted any more: no exit sequence, no destructors.
            std::fflush(nullptr);
            std::_Exit(code);
        }
    }
    return theApp.ExitInstance();
}
