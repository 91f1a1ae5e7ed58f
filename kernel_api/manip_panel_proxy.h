#pragma once
// How a running kernel command puts controls of its own on the system panel: the panel
// interface the program implements, and the kernel's object behind each control, which hears
// what the user does with it.

#include <QString>

#include <functional>
#include <memory>

class CSysPanelToolbar;
class ZRDocument;
namespace ui {
class Control;
}

// The kernel's object of one manipulator control. The program binds the control with
// setControl and tells the object of the user's input through the four notifications.
class CZRSysPanelCtrlImpl {
public:
    CZRSysPanelCtrlImpl();
    virtual ~CZRSysPanelCtrlImpl();
    CZRSysPanelCtrlImpl(const CZRSysPanelCtrlImpl&) = delete;
    CZRSysPanelCtrlImpl& operator=(const CZRSysPanelCtrlImpl&) = delete;

    virtual void OnCreated(void*) {} // the program never calls it
    // An accept key, a text that is a number, a check-box click.
    virtual void OnValueAccepted() {}
    // Up or Down, or a text that is not a number.
    virtual void OnValuePending() {}
    // The edit lost the focus other than by Enter or Esc.
    virtual void OnFocusLost() {}
    // Every key of the edit; true when the object took it.
    virtual bool OnKeyDown(unsigned /*key*/, long /*flags*/) { return false; }

    void setControl(ui::Control* control) { m_control = control; }
    ui::Control* control() const { return m_control; }

    // What a control keeps of its object: it reads null once the object is gone, so a control
    // that outlives its object notifies nobody.
    using Binding = std::shared_ptr<CZRSysPanelCtrlImpl* const>;
    Binding binding() const { return m_binding; }

private:
    ui::Control* m_control = nullptr;
    std::shared_ptr<CZRSysPanelCtrlImpl*> m_binding;
};

// The kernel's view of one manipulator panel, in slot order. "Control" is a control of the
// system panel; an operation on a control that is not the panel's own does nothing.
class CManipPanelProxy {
public:
    virtual void Reserved(void*) {}                                    // 0
    virtual void ClearControls() = 0;                                  // 1
    virtual bool IsPanelVisible() = 0;                                 // 2
    virtual bool GetBeginGroup() = 0;                                  // 3
    virtual void RecalcLayout() = 0;                                   // 4
    virtual void UpdatePanel() = 0;                                    // 5
    virtual void AddEdit(CZRSysPanelCtrlImpl* object) = 0;             // 6
    virtual void AddCheckBox(CZRSysPanelCtrlImpl* object) = 0;         // 7
    virtual void AddLabel(CZRSysPanelCtrlImpl* object) = 0;            // 8
    virtual void EnableControl(ui::Control* control, bool enable) = 0; // 9
    virtual void ShowControl(ui::Control* control, bool show) = 0;     // 10
    virtual bool IsControlEnabled(ui::Control* control) = 0;           // 11
    virtual void SetValue(ui::Control* control, ZRDocument* document, double value,
                          short variableIndex) = 0;                                     // 12
    virtual bool GetValue(ui::Control* control, double* value, int* variableIndex) = 0; // 13
    virtual void SetSigned(ui::Control* control, bool on) = 0;                          // 14
    virtual bool IsSigned(ui::Control* control) = 0;                                    // 15
    virtual void SetPrecision(ui::Control* control, double precision) = 0;              // 16
    virtual double GetPrecision(ui::Control* control) = 0;                              // 17
    virtual void SetReadOnly(ui::Control* control, bool on) = 0;                        // 18
    virtual bool IsReadOnly(ui::Control* control) = 0;                                  // 19
    virtual void SetFocus(ui::Control* control) = 0;                                    // 20
    virtual long SendEditMessage(ui::Control* control, unsigned message, unsigned long wParam,
                                 bool lParam) = 0;                                       // 21
    virtual void GetSelection(ui::Control* control, unsigned* start, unsigned* end) = 0; // 22
    virtual void SetChecked(ui::Control* control, bool checked) = 0;                     // 23
    virtual bool IsChecked(ui::Control* control) = 0;                                    // 24
    virtual void SetLabelText(ui::Control* control, const QString& text) = 0;            // 25
    virtual QString GetLabelText(ui::Control* control) = 0;                              // 26
    virtual bool IsOwnControl(CSysPanelToolbar* panel, ui::Control* control) = 0;        // 27

protected:
    // The kernel never deletes a panel.
    ~CManipPanelProxy() = default;
};
