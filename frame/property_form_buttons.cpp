// The property window's top form shows the 3D module's state of its OK, Apply and Cancel buttons.
#include "frame/main_frame.h"

#include "kernel_api/documents/dock_form_view.h"
#include "kernel_api/documents/zr_3d_gateway.h"
#include "kernel_api/global_container.h"
#include "kernel_api/ostrel_server_app_proxy.h"

#include <array>

namespace {

// Pairs a command of the 3D module with the index EnableButton takes for its button.
struct FormButton {
    unsigned command;
    int index;
};
constexpr std::array<FormButton, 3> kFormButtons = {{{2493, 0}, {2488, 2}, {2487, 5}}};

} // namespace

void CMainFrame::UpdatePropertyFormButtons() {
    OstrelServerAppProxy* proxy = GlobalContainer::Instance().Application();
    if (!proxy)
        return;
    // A page that keeps its own buttons is left alone, so its state is not overwritten here.
    if (const CBaseDockFormView* page = proxy->GetTopPropertyForm(); page && page->KeepsOwnButtons())
        return;
    auto* top = dynamic_cast<ExpandedTop*>(proxy->GetTopPropertyHeaderWnd());
    ZR3DGateway* threeD = Get3DGateway();
    if (!top || !threeD)
        return;
    for (const FormButton& b : kFormButtons) {
        bool handled = false;
        bool enabled = false;
        // The button follows UpdateCommand's return value; both flags start as false again for
        // each command.
        top->EnableButton(b.index, threeD->UpdateCommand(b.command, handled, enabled));
    }
}
