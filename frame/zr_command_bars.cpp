#include "frame/zr_command_bars.h"

#include "frame/frame_ids.h"
#include "platform/ui/frame_window.h"

std::unique_ptr<ui::Control> CZRCommandBars::createControl(ui::CommandBar* parent, ui::ControlType type,
                                                           unsigned id) {
    return std::make_unique<CZRControlButton>(parent, type, id);
}

void CZRCommandBars::ToggleToolBar(unsigned id) {
    const unsigned index = id - frameid::ToggleToolBarFirst;
    if (index >= m_toolBarList.size())
        return;
    if (ui::CommandBar* bar = findBar(m_toolBarList[index])) {
        bar->setBarVisible(!bar->isBarVisible());
        m_toolBarList.clear();
    }
}

CZRCommandBars* GetFrameCommandBars(ui::Window* frame) {
    auto* f = dynamic_cast<ui::FrameWindow*>(frame);
    return f ? dynamic_cast<CZRCommandBars*>(f->commandBars()) : nullptr;
}
