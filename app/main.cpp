#include "app/ostrel_app.h"
#include "platform/core/user_interaction.h"
#include "platform/dialogs/qt_user_interaction.h"

#include <QApplication>

namespace {

// Exit status of a start-up that failed.
constexpr int kStartupFailed = 1;

bool BatchMode() {
    return qEnvironmentVariable("OSTREL_UI") == "batch";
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
        return kStartupFailed;
    }
    // Without a main window, start-up is the whole run.
    return theApp.ExitInstance();
}
