#pragma once
// Small controls of the panel and the frame's bars: the selection-filter buttons, the popup item
// that lists the kernel's filter sets, and the icons that label value controls.

#include "platform/ui/bar_controls.h"

namespace ui {
class PropExchange;
}

// A static icon beside the value controls; it takes no input and shows no tooltip.
class CStaticImageControl : public ui::StaticControl {
public:
    CStaticImageControl(ui::CommandBar* parent, unsigned id, unsigned iconId);
};

// A filter button of the panel: its control id becomes the filter command it sends.
class CFilterControlButton : public ui::Control {
public:
    CFilterControlButton(ui::CommandBar* parent, unsigned id);
    unsigned CommandId() const { return m_commandId; }
    void onExecute() override;
    // Sends the command with the view told of the double click.
    bool onDoubleClick() override;
    // The command id travels with the bar's layout and with a copy.
    void DoPropExchange(ui::PropExchange& exchange);
    void Copy(const CFilterControlButton& other) { m_commandId = other.m_commandId; }

private:
    unsigned m_commandId;
};

// Stands in a popup for the kernel's filter sets: each time the popup is laid out it lists them
// after itself as commands 1872 on, at most 28; while the bars are customized it shows as itself.
class CFilterConfigurationControl : public ui::Control {
public:
    static constexpr unsigned kId = 2438;
    static constexpr int kMaxSets = 28;
    explicit CFilterConfigurationControl(ui::CommandBar* parent, unsigned id = kId);
    void onBarLayout() override;
    // In customize mode it may be dropped onto popups only.
    static bool AcceptsDropOnto(const ui::CommandBar& bar);
};
