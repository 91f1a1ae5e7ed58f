/*
 * Declares the implementation of the application proxy for the toolbar panel, the property window,
 * the overview, the diagnostics window and the manipulator panels. The class adds no data of its
 * own, since the state lives in the windows that its methods look up. Callers share the single
 * object that GetSysPanelProxy returns.
 */
#pragma once
// The system panel's slots of the application proxy (49-71): each finds the main window's panel
// first and does nothing (or answers 0, false, -1 or nothing) when there is none.

#include "kernel_api/ostrel_server_app_proxy.h"

// Each method is marked override, so a signature changed only in the base or only here stops the
// build instead of silently leaving a slot unconnected.
class SysPanelProxy : public OstrelServerAppProxy {
public:
    // False also when the set has no row in the table; the controls already on the bar then stay.
    bool ShowSyspanelSet(int set) override;
    bool EditSketchGlobalOptions(ZRSketchGlobalOptions* options) override;
    int GetSyspanelSet() override;
    bool SetSyspanelControls(const std::vector<SysPanelControlDef>& list) override;
    // Reaches only controls now on the bar, whereas the SetSyspanelDouble family also reaches
    // registered controls that are off it.
    void EnableSyspanelControl(int id, bool enable) override;
    void DisableSyspanelControls() override;
    void UpdateSyspanelFilterStates() override;
    void UpdateSyspanelHatchControls() override;
    QString GetSyspanelHatchPattern() override;
    QString GetSyspanelFontName() override;
    void SetSyspanelDouble(ZRDocument* document, int id, double value, int variableIndex) override;
    void SetSyspanelInt(ZRDocument* document, int id, int value, int variableIndex) override;
    void SetSyspanelData(ZRDocument* document, int id, const PanelData& data) override;
    void SetSyspanelFont(ZRDocument* document, int id, const QString* fontName) override;
    void SetSyspanelValue(ZRDocument* document, int id, const SysPanelValue& value) override;
    // Either output may be null when the caller does not need it.
    void SplitSyspanelDouble(const SysPanelValue* value, double* number, short* variableIndex) override;
    void SplitSyspanelInt(const SysPanelValue* value, int* number, short* variableIndex) override;
    int GetSyspanelInt(int id, int* out) override;
    void SetSyspanelFilterButtonRes(int id, int icon, int stringId) override;
    void SetSyspanelFilterButton(int id, int icon, const QString* tooltip) override;
    void SetSyspanelControlState(int id, bool checked, bool disabled) override;
    // False when the control is not on the bar; both outputs are then left alone.
    bool GetSyspanelControlState(int id, bool* checked, bool* disabled) override;
    PanelData GetSyspanelControlData(int id) override;
    // The property window (39-44, 47).
    void PushPropertyForm(CBaseDockFormView* form, CVek32Doc* document, bool show) override;
    void PopPropertyForm() override;
    CBaseDockFormView* GetTopPropertyFormChild() override;
    ui::Window* GetTopPropertyHeaderWnd() override;
    CBaseDockFormView* GetTopPropertyForm() override;
    // Null also when the window object exists but its isWindow answers false.
    CPropWnd* GetPropertyWindow() override;
    void InvalidatePropertyLayout() override;
    // The overview (35-38).
    CZRView* GetBirdsEyeViewView() override;
    void OnActiveViewChanged(CZRView* view) override;
    void OnViewZoomChanged(const ZRGC* gc) override;
    void RedrawBirdsEyeView() override;
    DiagnosticsWindowProxy* GetDiagnosticsWindow() override;
    CManipPanelProxy* GetFirstManipPanel() override;
    CManipPanelProxy* GetSecondManipPanel() override;
};

// The panel's slots as the application proxy's target for the panels.
SysPanelProxy& GetSysPanelProxy();
