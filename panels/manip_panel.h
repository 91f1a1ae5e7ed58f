#pragma once
// The manipulator panel: a running kernel command's own edits, check boxes and labels on the
// system panel, in one of the panel's two manipulator groups, each bound to the kernel's object
// that hears what the user does with it.

#include "kernel_api/manip_panel_proxy.h"
#include "panels/syspanel_edit.h"

class CSysPanelToolbar;

namespace manip {
// Edit styles of the read-only state.
inline constexpr unsigned StyleReadOnly = 0x800, StyleNoHideSelection = 0x100;
inline constexpr unsigned FlagReadOnly = 2;
inline constexpr int EditWidth = 75;
inline constexpr double EditStep = 0.1;
} // namespace manip

class CManipPanelEdit : public CSyspanelEdit {
public:
    CManipPanelEdit(ui::CommandBar* parent, CZRSysPanelCtrlImpl* object);

    bool OnKeyHook(ui::WParam key, ui::LParam flags) override;
    int LastKey() const { return m_lastKey; }
    unsigned EditStyle() const { return m_editStyle; }
    void SetEditStyle(unsigned style) { m_editStyle = style; }

protected:
    void onTextChanged() override;
    void onFocusLost() override;
    // The kernel's object hears of each change: the panel command is not posted.
    void onRedraw() override {}

private:
    CZRSysPanelCtrlImpl::Binding m_object;
    int m_lastKey = 0;
    unsigned m_editStyle = 0;
};

class CManipPanelCheckBox : public ui::CheckBoxControl {
public:
    CManipPanelCheckBox(ui::CommandBar* parent, CZRSysPanelCtrlImpl* object);

protected:
    void onToggled() override;

private:
    CZRSysPanelCtrlImpl::Binding m_object;
};

class CManipPanelLabel : public ui::Control {
public:
    CManipPanelLabel(ui::CommandBar* parent, CZRSysPanelCtrlImpl* object);
    void onExecute() override {}

private:
    CZRSysPanelCtrlImpl::Binding m_object;
};

class CManipPanel : public CManipPanelProxy {
public:
    explicit CManipPanel(int placement) : m_placement(placement) {}

    void ClearControls() override;
    bool IsPanelVisible() override;
    bool GetBeginGroup() override { return m_beginGroup; }
    void RecalcLayout() override;
    void UpdatePanel() override;
    void AddEdit(CZRSysPanelCtrlImpl* object) override;
    void AddCheckBox(CZRSysPanelCtrlImpl* object) override;
    void AddLabel(CZRSysPanelCtrlImpl* object) override;
    void EnableControl(ui::Control* control, bool enable) override;
    void ShowControl(ui::Control* control, bool show) override;
    bool IsControlEnabled(ui::Control* control) override;
    void SetValue(ui::Control* control, ZRDocument* document, double value, short variableIndex) override;
    bool GetValue(ui::Control* control, double* value, int* variableIndex) override;
    void SetSigned(ui::Control* control, bool on) override;
    bool IsSigned(ui::Control* control) override;
    void SetPrecision(ui::Control* control, double precision) override;
    double GetPrecision(ui::Control* control) override;
    void SetReadOnly(ui::Control* control, bool on) override;
    bool IsReadOnly(ui::Control* control) override;
    void SetFocus(ui::Control* control) override;
    long SendEditMessage(ui::Control* control, unsigned message, unsigned long wParam, bool lParam) override;
    void GetSelection(ui::Control* control, unsigned* start, unsigned* end) override;
    void SetChecked(ui::Control* control, bool checked) override;
    bool IsChecked(ui::Control* control) override;
    void SetLabelText(ui::Control* control, const QString& text) override;
    QString GetLabelText(ui::Control* control) override;
    bool IsOwnControl(CSysPanelToolbar* panel, ui::Control* control) override;

    int Placement() const { return m_placement; }

private:
    void Add(std::shared_ptr<ui::Control> control, CZRSysPanelCtrlImpl* object);
    // The control when it is this panel's own and of the kind asked for, else null.
    template <class Kind> Kind* Own(ui::Control* control);

    bool m_beginGroup = true;
    int m_placement;
    std::vector<std::shared_ptr<ui::Control>> m_unplaced;
};

// Who owns the two panels: the main window's tools engine.
class IManipPanelOwner {
public:
    virtual ~IManipPanelOwner() = default;
    virtual CManipPanel* GetManipPanel(int placement) const = 0;
};

// The main window's panel of that placement (1 or 2), null without one.
CManipPanel* GetMainManipPanel(int placement);
