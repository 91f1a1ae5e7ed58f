#pragma once
// The edit window of the panel's numeric edit: its keys, commands, context menu, history of
// entered texts and spin-step mode.

#include "kernel_api/menu_item_array.h"
#include "platform/ui/bar_controls.h"

class CSyspanelEdit;

class CSyspanelEditCtrl : public ui::EditWindow {
public:
    enum SpinMode { kSpinDefault = 0, kSpinCustom = 1, kSpinHistory = 2 };
    static constexpr double kDefaultStep = 1.0;

    CSyspanelEditCtrl(unsigned controlId, unsigned barId, double step);
    ~CSyspanelEditCtrl() override;

    void SetOwner(CSyspanelEdit* owner) { m_owner = owner; }
    int SpinMode() const { return m_spinMode; }
    double Step() const { return m_step; }
    void SetSpin(int mode, double step);
    CMenuItemArray& History() { return m_history; }
    void SetHistoryModified(bool modified) { m_historyModified = modified; }

    // Keys reach the edit here before anyone else: true when the edit took the key.
    bool PreTranslateMessage(const ui::Message& m) override;
    bool OnKeyDown(ui::WParam key, int modifiers);
    bool OnSysKeyDown(ui::WParam key);

    bool IsCommandEnabled(unsigned command) const;
    // Runs an enabled command; false for one that is not (it is not handled).
    bool OnEditCommand(unsigned command);
    void onContextMenu(int x, int y) override;

    // The history entry after (next) or before the current text replaces it; false when none.
    bool WalkHistory(bool next);

protected:
    void onWidgetDestroyed() override;

private:
    void WriteHistory();
    void PutHistoryEntry(int index);
    void RunSpinStepDialog();
    void InsertKernelText();
    void EditAngle();

    CSyspanelEdit* m_owner = nullptr;
    CMenuItemArray m_history;
    bool m_historyModified = false;
    unsigned m_controlId;
    unsigned m_barId;
    int m_spinMode = kSpinDefault;
    double m_defaultStep = kDefaultStep;
    double m_step;
};
