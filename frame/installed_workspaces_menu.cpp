// The menu bar's list of the workspaces installed with the program.
#include "frame/main_frame.h"
#include "kernel_api/messages.h"
#include "kernel_api/workspace/ws_model.h"
#include "platform/ui/command_bars.h"

namespace {

constexpr unsigned kOpenWorkspace = 1109, kFirstInstalled = 1144, kMaxInstalled = 11;
constexpr unsigned kMsgInstalledWorkspaces = 3087;

struct Place {
    ui::CommandBar* bar = nullptr;
    int index = -1;
};

Place FindControl(ui::CommandBar* bar, unsigned id) {
    for (int i = 0; bar && i < bar->controlCount(); ++i) {
        ui::Control* control = bar->control(i);
        if (control->id() == id)
            return {bar, i};
        if (Place inside = FindControl(control->popupBar(), id); inside.bar)
            return inside;
    }
    return {};
}

bool IsInstalledPopup(const ui::Control* control) {
    const ui::CommandBar* popup = control->popupBar();
    return popup && popup->controlCount() > 0 && popup->control(0)->id() == kFirstInstalled;
}

} // namespace

void CMainFrame::UpdateInstalledLibrariesMenu() {
    const Place open = FindControl(commandBars() ? commandBars()->menuBar() : nullptr, kOpenWorkspace);
    if (!open.bar)
        return;
    // The popup made last time goes first, so that there is one at most.
    for (int i = open.bar->controlCount() - 1; i >= 0; --i)
        if (IsInstalledPopup(open.bar->control(i)))
            open.bar->removeControl(i);
    QStringList names, paths;
    WSGroup().GetInstalledWorkSpaces(names, paths);
    if (names.isEmpty())
        return;
    const int index = FindControl(open.bar, kOpenWorkspace).index + 1;
    ui::Control* popup = open.bar->addControl(ui::ControlType::Popup, 0, index);
    popup->setCaption(ZRGetMessage(kMsgInstalledWorkspaces));
    for (qsizetype i = 0; i < names.size() && i < qsizetype(kMaxInstalled); ++i)
        popup->popupBar()
            ->addControl(ui::ControlType::Button, kFirstInstalled + unsigned(i))
            ->setCaption(names[i]);
}
