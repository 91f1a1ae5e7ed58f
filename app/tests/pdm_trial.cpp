// The program with the folder-backed PDM product, for trying the PDM panes by hand in a real
// window: pdm_trial <repository folder> <local folder> [--interface] [the program's arguments].
// The program connects to the product's layer (PDM mode) unless --interface is given.
#include "app/ostrel_app.h"
#include "kernel_api/folder_pdm/folder_pdm.h"
#include "kernel_api/option_ids.h"
#include "kernel_api/zr_options.h"
#include "platform/core/user_interaction.h"
#include "platform/dialogs/qt_user_interaction.h"
#include "platform/ui/window.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication qt(argc, argv);
    QStringList arguments = qt.arguments();
    if (arguments.size() < 3) {
        std::fprintf(stderr,
                     "usage: pdm_trial <repository folder> <local folder> [--interface] [arguments]\n");
        return 2;
    }
    platform::InstallUserInteraction(std::make_unique<platform::QtUserInteraction>());
    ZRCartulaAPI::Install(std::make_unique<FolderPdm>(arguments[1], arguments[2]));
    arguments = arguments.mid(3);
    if (!arguments.isEmpty() && arguments.front() == "--interface") {
        arguments.removeFirst();
    } else {
        GetOptions().SetInt(opt::PdmMode, 2);
        GetOptions().SetInt(opt::PdmVersion, 12);
    }
    OstrelApp app;
    app.SetArguments(arguments);
    if (!app.InitInstance()) {
        app.ExitInstance();
        return 1;
    }
    if (ui::mainWindow())
        app.Run();
    const int code = app.ExitInstance();
    ZRCartulaAPI::Install(nullptr);
    return code;
}
