// The menu bar's list of the workspaces installed with the program.
#include "frame/main_frame.h"
#include "frame/menu_bar_edit.h"
#include "kernel_api/messages.h"
#include "kernel_api/workspace/ws_model.h"
#include "platform/ui/command_bars.h"
#include "platform/ui/menu_template.h"

namespace {

constexpr unsigned kOpenWorkspace = 1109, kFirstInstalled = 1144, kMaxInstalled = 11;
constexpr unsigned kMsgInstalledWorkspaces = 3087;
const QString kInstalledKey = QStringLiteral("InstalledLibraries");

} // namespace

void CMainFrame::UpdateInstalledLibrariesMenu() {
    QStringList names, paths;
    WSGroup().GetInstalledWorkSpaces(names, paths);
    if (names.isEmpty()) {
        if (commandBars())
            RemoveControlsByKey(commandBars()->menuBar(), kInstalledKey);
        return;
    }
    ui::MenuTemplate menu;
    for (qsizetype i = 0; i < names.size() && i < qsizetype(kMaxInstalled); ++i)
        menu.items.push_back({ui::MenuItem::Kind::Command, kFirstInstalled + unsigned(i), names[i], {}});
    // The key replaces the popup made last time, wherever it stands.
    AddMenuPopup(ZRGetMessage(kMsgInstalledWorkspaces), &menu, int(kOpenWorkspace), menumode::After,
                 kInstalledKey);
}
