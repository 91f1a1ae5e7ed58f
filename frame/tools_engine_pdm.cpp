// PDM mode: the PDM menu commands, the PDM panes and the PDM browser tool windows follow it.
#include "frame/frame_ids.h"
#include "frame/frame_tools_engine.h"
#include "frame/main_frame.h"
#include "frame/tool_windows.h"
#include "kernel_api/option_ids.h"
#include "kernel_api/zr_options.h"
#include "library/cartula_frame.h"

#include <algorithm>
#include <array>

using namespace frameid;

namespace {

constexpr std::array<unsigned, 12> kCartulaMenuCommands = {1912, 1765, 787,  788,  789,  814,
                                                           791,  9101, 1657, 9131, 1551, 1552};

// Walks a bar and, through each control's popup, the menus below it. The null test ends the
// recursion where there is no bar to enter. A listed control has its popup searched too, whether
// it is shown or hidden.
void ShowCommandsIn(ui::CommandBar* bar, bool show) {
    if (!bar)
        return;
    for (int i = 0; i < bar->controlCount(); ++i) {
        ui::Control* control = bar->control(i);
        if (std::find(kCartulaMenuCommands.begin(), kCartulaMenuCommands.end(), control->id()) !=
            kCartulaMenuCommands.end())
            control->setVisible(show);
        ShowCommandsIn(control->popupBar(), show);
    }
}

} // namespace

void ShowCartulaMenuCommands(ui::CommandBar* menuBar, bool show) {
    ShowCommandsIn(menuBar, show);
}

// Returns false, with nothing changed, while there is no main frame. Refreshing happens on each
// call with on set, but the panes are brought up only when the stored option was 0, so a second
// call with true leaves the pane layout alone.
bool CFrameToolsEngine::SetCartulaMode(bool on) {
    if (!m_pFrame)
        return false;
    ShowCartulaMenuCommands(m_pFrame->GetMenuBar(), on);
    CZRDockingPaneManager& panes = m_pFrame->GetDockingPaneManager();
    ZROptions& options = GetOptions();
    if (on) {
        for (auto& frame : m_pCartula)
            frame->Refresh();
        m_pAssembly->RefreshIconIfVisible();
        RefreshCartulaBrowserWindows();
        if (options.GetInt(opt::PdmPanesShown) == 0) {
            // The first PDM pane of each group stays the selected tab.
            SuppressTabSelection = true;
            for (unsigned id : {PanePdmStorage, PanePdmDesktop, PanePdmFavourites, PanePdmFourth}) {
                // A pane whose member is no CCartulaFrame gives null here and is skipped, as is
                // one that is not available.
                auto* frame = dynamic_cast<CCartulaFrame*>(PaneMember(id));
                if (frame && frame->IsAvailable())
                    panes.showPane(panes.findPane(id), false);
            }
            if (m_pAssembly->IsAvailable())
                panes.showPane(panes.findPane(PanePdmAssembly), false);
            SuppressTabSelection = false;
        }
    } else {
        // Browser windows go first, then the controls inside the panes, then the panes themselves.
        CloseCartulaBrowserWindows(*m_pFrame);
        for (auto& frame : m_pCartula)
            frame->DestroyControl();
        m_pAssembly->ReleaseAllControls();
        for (unsigned id :
             {PanePdmFourth, PanePdmFavourites, PanePdmDesktop, PanePdmStorage, PanePdmAssembly})
            panes.closePane(panes.findPane(id));
    }
    // Written last, because the test above needs the value from before this call.
    options.SetInt(opt::PdmPanesShown, on ? 1 : 0);
    return true;
}
