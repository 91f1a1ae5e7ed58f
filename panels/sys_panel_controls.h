#pragma once
// The selection controls, colour control, filter buttons and static icons of the system panel.
// They hold and exchange their values; their lists are filled from the kernel's data.

#include "panels/colour_select_dialog.h"
#include "panels/data_exchange.h"
#include "panels/filter_controls.h"
#include "panels/name_combos.h"
#include "panels/selection_combos.h"
#include "panels/sys_panel_ids.h"
#include "platform/ui/bar_controls.h"

#include <QPixmap>

namespace ui {
class PropExchange;
}

// The special line type chosen from its popup; the kernel only reads it.
class CControlPopupSpecLineType : public ui::Control, public IDataExchange {
public:
    explicit CControlPopupSpecLineType(ui::CommandBar* parent, unsigned id = syspanel::CtlSpecLineType);
    void Reset() override {}
    bool SetData(ZRDocument*, const PanelData&) override { return false; }
    PanelData GetData() override { return m_value; }
    void SetValue(int index) { m_value = index; }

private:
    int m_value = -1;
};

// One special line type in a popup.
class CControlButtonSpecLineType : public ui::Control {
public:
    CControlButtonSpecLineType(ui::CommandBar* parent, int index);
    int Index() const { return m_index; }
    void onExecute() override;
    // The index travels with the bar's layout and with a copy.
    void DoPropExchange(ui::PropExchange& exchange);
    void Copy(const CControlButtonSpecLineType& other) { m_index = other.m_index; }

private:
    int m_index;
};

// What a special line type's button shows: the line with its arrows, empty for an index the
// kernel's table does not have.
inline constexpr int kSpecialSampleWidth = 200, kSpecialSampleHeight = 17;
QPixmap SpecialLineSample(int index);

// Fills a popup bar with one button per special line type of the kernel.
void FillSpecialLineTypes(ui::CommandBar& popup);
