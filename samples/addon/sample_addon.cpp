// A sample add-on application: one command, on a toolbar of its own and in the menu beside the
// add-on manager, that says which add-on it is.
#include "kernel_api/app_command.h"
#include "kernel_api/documents/addon_library.h"
#include "kernel_api/global_container.h"
#include "kernel_api/kernel_version.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "platform/core/file_version.h"
#include "platform/core/user_interaction.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include <array>

#ifndef SAMPLE_ADDON_BUILD
// A build may define SAMPLE_ADDON_BUILD beforehand to stamp the library with a build number other
// than the kernel's.
#define SAMPLE_ADDON_BUILD kernel::kVersionBuild
#endif

OSTREL_EXPORT_FILE_VERSION(kernel::kVersionMajor, kernel::kVersionMinor, SAMPLE_ADDON_BUILD, 0);

namespace {

// The number AddAppCommand gave out in OstrelAddOnStart. 0 means there is no command, and
// OstrelAddOnCreateTools then adds nothing.
unsigned g_command = 0;

QIcon SampleIcon(int size) {
    QPixmap picture(size, size);
    picture.fill(QColor(40, 110, 180));
    QPainter painter(&picture);
    painter.setPen(Qt::white);
    painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("S"));
    return QIcon(picture);
}

void SayHello(const QString& key) {
    platform::ShowMessageBox(QStringLiteral("The sample add-on \"%1\" is running.").arg(key), {});
}

} // namespace

// Registers the command and keeps its number for OstrelAddOnCreateTools, so it has to run first.
// Returns false with the reason in `error` when there is no application object or no command
// number was given.
extern "C" __attribute__((visibility("default"))) bool OstrelAddOnStart(const QString& key, QString& error) {
    OstrelServerAppProxy* program = GlobalContainer::Instance().Application();
    if (!program) {
        error = QStringLiteral("The sample add-on needs the program's window.");
        return false;
    }
    const QIcon small = SampleIcon(16), large = SampleIcon(32);
    // The handler captures `key` by value because it runs after this function has returned, when
    // the caller's string may be gone. The empty update handler leaves the command's state as it
    // is.
    auto* command = new CZRAppCommand(
        key, [key](CVek32Doc*, unsigned) { SayHello(key); }, [](CVek32Doc*, ui::CommandUpdate&) {},
        QStringLiteral("Sample add-on command"), 1, true);
    g_command = program->AddAppCommand(command, 0, &small, &large);
    if (g_command == 0) {
        error = QStringLiteral("The program has no room for the sample add-on's command.");
        return false;
    }
    return true;
}

extern "C" __attribute__((visibility("default"))) void OstrelAddOnCreateTools(const QString& key) {
    OstrelServerAppProxy* program = GlobalContainer::Instance().Application();
    // Also covers a start that failed: without a number, the toolbar button and the menu entry
    // would have no command to refer to.
    if (!program || g_command == 0)
        return;
    const std::array buttons{g_command};
    program->CreateAppToolBarWithButtons(key, QStringLiteral("Sample add-on"), buttons, true);
    // Last in the menu that holds the add-on manager.
    constexpr int kAddOnManager = 1258;
    constexpr unsigned kLastBeside = 4;
    program->AddMenuCommand(QStringLiteral("Sample add-on command"), g_command, kAddOnManager, kLastBeside);
}
