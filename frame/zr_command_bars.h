#pragma once
// The program's command-bar classes over the window system's: the collection and the button.

#include "platform/ui/command_bars.h"

class CZRControlButton : public ui::Control {
public:
    using ui::Control::Control;
};

// Every ordinary toolbar of the frame.
class CZRToolBar : public ui::CommandBar {
public:
    using ui::CommandBar::CommandBar;
};

// The frame's menu bar.
class CZRMenuBar : public ui::CommandBar {
public:
    using ui::CommandBar::CommandBar;
};

class CZRCommandBars : public ui::CommandBars {
public:
    using ui::CommandBars::CommandBars;

    std::unique_ptr<ui::CommandBar> createBar(ui::CommandBar::Kind kind, unsigned barId) override;
    std::unique_ptr<ui::Control> createControl(ui::CommandBar* parent, ui::ControlType type,
                                               unsigned id) override;

    // The automenu bars' look at the frame's messages and keys before the frame's own handling.
    virtual bool OnFrameWndMsg(const ui::Message&, ui::LResult&) { return false; }
    virtual bool PreTranslateFrameMessage(const ui::Message&) { return false; }
    // Shows or hides the toolbar listed under command 700 + position.
    void ToggleToolBar(unsigned id);
    // The toolbars the last toolbars popup listed, by bar id.
    std::vector<unsigned> m_toolBarList;
};

// The command bars of a frame, for toggling and lookups by bar id.
CZRCommandBars* GetFrameCommandBars(ui::Window* frame);
