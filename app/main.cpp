#include "app/ostrel_app.h"
#include "platform/core/user_interaction.h"
#include "platform/dialogs/qt_user_interaction.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/window.h"

#include <QApplication>
#include <QWidget>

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

} // namespace

OstrelApp theApp;

int main(int argc, char* argv[]) {
    // A batch run asks no person, so it needs no display either.
    if (BatchMode() && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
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
        qt.exec();
    }
    return theApp.ExitInstance();
}
