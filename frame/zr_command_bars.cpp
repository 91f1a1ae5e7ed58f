#include "frame/zr_command_bars.h"

#include "frame/frame_ids.h"
#include "frame/main_frame.h"
#include "platform/ui/frame_window.h"

std::unique_ptr<ui::Control> CZRCommandBars::createControl(ui::CommandBar* parent, ui::ControlType type,
                                                           unsigned id) {
    auto control = std::make_unique<CZRControlButton>(parent, type, id);
    if (const auto* frame = dynamic_cast<const CMainFrame*>(site());
        frame && frame->IsControlCreationOverride()) {
        control->setDescription({});
        control->setTooltip({});
        control->setFlags(control->flags() | ui::controlflag::ManualUpdate);
    }
    return control;
}

std::unique_ptr<ui::CommandBar> CZRCommandBars::createBar(ui::CommandBar::Kind kind, unsigned barId) {
    switch (kind) {
    case ui::CommandBar::Kind::MenuBar:
        return std::make_unique<CZRMenuBar>(this, kind, barId);
    case ui::CommandBar::Kind::ToolBar:
        return std::make_unique<CZRToolBar>(this, kind, barId);
    case ui::CommandBar::Kind::Popup:
        break;
    }
    return ui::CommandBars::createBar(kind, barId);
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
