#pragma once
// The system panel: the toolbar on which the running kernel command shows its parameters. It
// owns every value control, keeps them registered by id whether shown or not, and rebuilds its
// row from a built-in set or from a list the kernel hands over.

#include "kernel_api/sys_panel_values.h"
#include "panels/sys_panel_ids.h"
#include "platform/ui/command_bars.h"

#include <map>
#include <memory>

class IDataExchange;
class ZRDocument;

class CSysPanelToolbar : public ui::CommandBar {
public:
    // The command-bar library's create-control request for one id.
    struct CreateControlRecord {
        int id = 0;
        std::shared_ptr<ui::Control> control; // out
        ui::ControlType controlType = ui::ControlType::Button;
        bool iconOnly = false;
    };

    explicit CSysPanelToolbar(ui::CommandBars* owner);
    ~CSysPanelToolbar() override;

    // Control sets and lists.
    bool ShowSet(int set, bool force);
    int CurrentSet() const { return m_nCurrentSet; }
    bool SetControls(const std::vector<SysPanelControlDef>& list);
    int OnCreateControl(CreateControlRecord& record);

    // States.
    void EnableControl(int id, bool enable);
    void DisableControls();
    void UpdateFilterStates();
    void UpdateHatchControls();
    void SetControlState(int id, bool checked, bool disabled);
    bool GetControlState(int id, bool* checked, bool* disabled) const;

    // Values.
    void GetHatchPatternName(QString& name) const;
    void GetFontName(QString& name) const;
    void SetControlDouble(ZRDocument* document, int id, double value, int variableIndex);
    void SetControlInt(ZRDocument* document, int id, int value, int variableIndex);
    void SetControlData(ZRDocument* document, int id, const PanelData& data);
    void SetFontData(ZRDocument* document, int id, const QString* fontName);
    void SetControlValue(ZRDocument* document, int id, SysPanelValue value);
    static void SplitDoubleValue(const SysPanelValue* value, double* number, short* variableIndex);
    static void SplitIntValue(const SysPanelValue* value, int* number, short* variableIndex);
    int GetControlInt(int id, int* out);
    PanelData GetControlData(int id);

    // Buttons and icons.
    void SetFilterButtonRes(int id, int icon, int stringId);
    void SetFilterButton(int id, int icon, const QString* tooltip);
    void SetControlIcon(int id, int icon);

    // Registered controls on and off the bar.
    void ShowControl(int id);
    void HideControl(int id);
    ui::Control* FindRegisteredControl(int id) const;
    // How many hold the control: the registry, and the bar while it stands on it.
    long ControlReferences(int id) const;
    int FindTaggedControl(int tag, int start) const;

    // The manipulator panel's two groups of controls on this bar.
    void AddManipControl1(std::shared_ptr<ui::Control> control);
    void AddManipControl2(std::shared_ptr<ui::Control> control);
    bool IsManipControl1(const ui::Control* control) const;
    bool IsManipControl2(const ui::Control* control) const;
    void RemoveManipControls1();
    void RemoveManipControls2();

private:
    void CreateControls();
    void RegisterControl(std::shared_ptr<ui::Control> control);
    // The command-bar library's rebuild: the bar's content becomes the controls of these ids.
    bool SetButtons(const std::vector<int>& ids);
    void UpdateSetButtons();
    IDataExchange* ExchangeOf(int id) const;
    void AddManipControl(std::shared_ptr<ui::Control> control, int openTag, int closeTag);
    bool IsManipControl(const ui::Control* control, int openTag, int closeTag) const;
    void RemoveManipControls(int openTag, int closeTag);

    std::map<int, std::shared_ptr<ui::Control>> m_controls;
    int m_nCurrentSet = -1;
};

// The system panel of the main window, or null.
CSysPanelToolbar* GetSysPanelToolbar();

// Makes the panel as command bar 1002 of the main frame's command bars; the frame calls it while
// it creates its bars. Null when the bars have no frame window yet.
CSysPanelToolbar* CreateSysPanelToolbar(ui::CommandBars& bars, const QString& title);

// What the controls send: a synchronous WM_COMMAND to the application's main window, or a posted
// one (edits report once the user leaves them).
void SendPanelCommand(unsigned id);
void PostPanelCommand(unsigned id);
