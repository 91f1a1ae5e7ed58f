/*
 * A filter button derives its command from its control id when it is built and sends that command
 * on a click or double click. The configuration control is a placeholder in a popup: at each
 * layout it removes the filter-set entries it added before, then hides itself and puts fresh ones
 * in its place. Those entries are plain buttons whose ids count up from kFirstCommand, and that id
 * range is the only mark by which the next layout recognises them.
 */
#include "panels/filter_controls.h"

#include "kernel_api/documents/zr_view.h"
#include "kernel_api/filter_sets.h"
#include "panels/sys_panel_ids.h"
#include "panels/sys_panel_toolbar.h"
#include "platform/ui/prop_exchange.h"
#include "platform/ui/resource_icons.h"

CStaticImageControl::CStaticImageControl(ui::CommandBar* parent, unsigned id, unsigned iconId)
    : ui::StaticControl(parent, id, iconId) {
    setIcon(LoadResourceIcon(iconId));
    setTooltip({});
}

// An id outside FilterFirst to FilterLast gets command 0, the same value DoPropExchange uses as
// its default.
CFilterControlButton::CFilterControlButton(ui::CommandBar* parent, unsigned id)
    : ui::Control(parent, ui::ControlType::Button, id),
      m_commandId(id >= syspanel::FilterFirst && id <= syspanel::FilterLast
                      ? id + syspanel::FilterCommandOffset
                      : 0) {}

void CFilterControlButton::onExecute() {
    SendPanelCommand(m_commandId);
}

bool CFilterControlButton::onDoubleClick() {
    // The flag is up only while the command is being sent, so code that runs inside that call can
    // tell a double click from a single one. It must come down again or the next single click
    // would look double.
    CZRView::SetFilterDoubleClicked(true);
    SendPanelCommand(m_commandId);
    CZRView::SetFilterDoubleClicked(false);
    return true;
}

void CFilterControlButton::DoPropExchange(ui::PropExchange& exchange) {
    int command = static_cast<int>(m_commandId);
    exchange.exchange(QStringLiteral("CommandID"), command, 0);
    m_commandId = static_cast<unsigned>(command);
}

CFilterConfigurationControl::CFilterConfigurationControl(ui::CommandBar* parent, unsigned id)
    : ui::Control(parent, ui::ControlType::Button, id) {}

bool CFilterConfigurationControl::AcceptsDropOnto(const ui::CommandBar& bar) {
    return bar.kind() == ui::CommandBar::Kind::Popup;
}

void CFilterConfigurationControl::onBarLayout() {
    ui::CommandBar* bar = parent();
    if (!bar || bar->kind() != ui::CommandBar::Kind::Popup)
        return;
    const int at = bar->indexOf(this);
    // Removing a control moves the rest up, so the index stays at + 1. With the item at 2 and
    // three old entries, index 3 is removed three times. The first id outside the range ends the
    // run, so controls after it stay.
    while (at + 1 < bar->controlCount()) {
        const unsigned id = bar->control(at + 1)->id();
        if (id < CZRFilterSetManager::kFirstCommand || id > CZRFilterSetManager::kLastCommand)
            break;
        bar->removeControl(at + 1);
    }
    // Shown first so that customize mode, which returns here, leaves the item itself visible and
    // without entries.
    setVisible(true);
    if (bar->owner() && bar->owner()->isCustomizeMode())
        return;
    setVisible(false);
    const auto& sets = CZRFilterSetManager::Instance().Sets();
    const int count = std::min(static_cast<int>(sets.size()), kMaxSets);
    for (int i = 0; i < count; ++i) {
        ui::Control* item =
            bar->addControl(ui::ControlType::Button, CZRFilterSetManager::kFirstCommand + i, at + 1 + i);
        if (!item)
            continue;
        item->setCaption(sets[i].name);
        item->setFlags(item->flags() | ui::controlflag::ManualUpdate);
        // The hidden item cannot show its own group separator, so the first entry takes it over.
        item->setBeginGroup(i == 0 && beginGroup());
    }
}
