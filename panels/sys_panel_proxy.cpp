/*
 * Passes the application proxy's calls on to the panel toolbar, the property window, the overview,
 * the diagnostics window and the manipulator panels. No window pointer is kept between calls: each
 * method looks its target up again, so calls may come before a window exists or after it has gone.
 * Toolbar calls go through GetSysPanelToolbar, property calls through this class's
 * GetPropertyWindow, and overview calls through GetBirdsEyeView. Where a getter fills an output
 * pointer, a missing target leaves that output as the caller set it.
 */
#include "panels/sys_panel_proxy.h"

#include "panels/birds_eye_view.h"
#include "panels/diagnostics_window.h"
#include "panels/manip_panel.h"
#include "panels/property_window.h"
#include "panels/sketch_options_dialog.h"
#include "panels/sys_panel_toolbar.h"

bool SysPanelProxy::ShowSyspanelSet(int set) {
    CSysPanelToolbar* panel = GetSysPanelToolbar();
    // Without force, asking for the set already on show answers true and rebuilds nothing.
    return panel ? panel->ShowSet(set, false) : false;
}

int SysPanelProxy::GetSyspanelSet() {
    CSysPanelToolbar* panel = GetSysPanelToolbar();
    // The answer is also -1 while the panel shows a list given through SetSyspanelControls, since
    // that list belongs to no set.
    return panel ? panel->CurrentSet() : -1;
}

bool SysPanelProxy::SetSyspanelControls(const std::vector<SysPanelControlDef>& list) {
    CSysPanelToolbar* panel = GetSysPanelToolbar();
    // SetControls itself answers true, so false here means that there is no panel.
    return panel ? panel->SetControls(list) : false;
}

void SysPanelProxy::EnableSyspanelControl(int id, bool enable) {
    if (CSysPanelToolbar* panel = GetSysPanelToolbar())
        panel->EnableControl(id, enable);
}

void SysPanelProxy::DisableSyspanelControls() {
    if (CSysPanelToolbar* panel = GetSysPanelToolbar())
        panel->DisableControls();
}

void SysPanelProxy::UpdateSyspanelFilterStates() {
    if (CSysPanelToolbar* panel = GetSysPanelToolbar())
        panel->UpdateFilterStates();
}

void SysPanelProxy::UpdateSyspanelHatchControls() {
    if (CSysPanelToolbar* panel = GetSysPanelToolbar())
        panel->UpdateHatchControls();
}

// The name comes from the registered pattern list, which exists even while it is off the bar; with
// no panel the name stays empty.
QString SysPanelProxy::GetSyspanelHatchPattern() {
    QString name;
    if (CSysPanelToolbar* panel = GetSysPanelToolbar())
        panel->GetHatchPatternName(name);
    return name;
}

QString SysPanelProxy::GetSyspanelFontName() {
    QString name;
    if (CSysPanelToolbar* panel = GetSysPanelToolbar())
        panel->GetFontName(name);
    return name;
}

void SysPanelProxy::SetSyspanelDouble(ZRDocument* document, int id, double value, int variableIndex) {
    // The panel joins the number and the variable index into one value, and enables the control as
    // well as filling it.
    if (CSysPanelToolbar* panel = GetSysPanelToolbar())
        panel->SetControlDouble(document, id, value, variableIndex);
}

void SysPanelProxy::SetSyspanelInt(ZRDocument* document, int id, int value, int variableIndex) {
    if (CSysPanelToolbar* panel = GetSysPanelToolbar())
        panel->SetControlInt(document, id, value, variableIndex);
}

void SysPanelProxy::SetSyspanelData(ZRDocument* document, int id, const PanelData& data) {
    if (CSysPanelToolbar* panel = GetSysPanelToolbar())
        panel->SetControlData(document, id, data);
}

void SysPanelProxy::SetSyspanelFont(ZRDocument* document, int id, const QString* fontName) {
    // A null font name changes nothing, not even the enabled state.
    if (CSysPanelToolbar* panel = GetSysPanelToolbar())
        panel->SetFontData(document, id, fontName);
}

void SysPanelProxy::SetSyspanelValue(ZRDocument* document, int id, const SysPanelValue& value) {
    if (CSysPanelToolbar* panel = GetSysPanelToolbar())
        panel->SetControlValue(document, id, value);
}

// Nothing is written without a panel or with a null value, so the caller should initialise both
// outputs first.
void SysPanelProxy::SplitSyspanelDouble(const SysPanelValue* value, double* number, short* variableIndex) {
    if (CSysPanelToolbar* panel = GetSysPanelToolbar())
        panel->SplitDoubleValue(value, number, variableIndex);
}

void SysPanelProxy::SplitSyspanelInt(const SysPanelValue* value, int* number, short* variableIndex) {
    // The fraction is cut off: 2.9 gives 2 and -2.9 gives -2.
    if (CSysPanelToolbar* panel = GetSysPanelToolbar())
        panel->SplitIntValue(value, number, variableIndex);
}

int SysPanelProxy::GetSyspanelInt(int id, int* out) {
    CSysPanelToolbar* panel = GetSysPanelToolbar();
    // A result of 0 can be a real value or a failure. Only success writes to out, so a caller that
    // presets it to -1 can tell the two apart.
    return panel ? panel->GetControlInt(id, out) : 0;
}

void SysPanelProxy::SetSyspanelFilterButtonRes(int id, int icon, int stringId) {
    if (CSysPanelToolbar* panel = GetSysPanelToolbar())
        panel->SetFilterButtonRes(id, icon, stringId);
}

void SysPanelProxy::SetSyspanelFilterButton(int id, int icon, const QString* tooltip) {
    // An icon of 0 or a null tooltip takes the button off the bar instead of changing it.
    if (CSysPanelToolbar* panel = GetSysPanelToolbar())
        panel->SetFilterButton(id, icon, tooltip);
}

void SysPanelProxy::SetSyspanelControlState(int id, bool checked, bool disabled) {
    if (CSysPanelToolbar* panel = GetSysPanelToolbar())
        panel->SetControlState(id, checked, disabled);
}

bool SysPanelProxy::GetSyspanelControlState(int id, bool* checked, bool* disabled) {
    CSysPanelToolbar* panel = GetSysPanelToolbar();
    return panel ? panel->GetControlState(id, checked, disabled) : false;
}

PanelData SysPanelProxy::GetSyspanelControlData(int id) {
    CSysPanelToolbar* panel = GetSysPanelToolbar();
    return panel ? panel->GetControlData(id) : PanelData{};
}

void SysPanelProxy::PushPropertyForm(CBaseDockFormView* form, CVek32Doc* document, bool show) {
    if (CPropWnd* properties = GetPropertyWindow())
        properties->PushPage(form, document, show);
}

void SysPanelProxy::PopPropertyForm() {
    if (CPropWnd* properties = GetPropertyWindow())
        properties->PopPage();
}

// Gives the same form as GetTopPropertyForm; the two slots differ only in name.
CBaseDockFormView* SysPanelProxy::GetTopPropertyFormChild() {
    return GetTopPropertyForm();
}

ui::Window* SysPanelProxy::GetTopPropertyHeaderWnd() {
    CPropWnd* properties = GetPropertyWindow();
    return properties ? properties->GetTopHeaderWnd() : nullptr;
}

CBaseDockFormView* SysPanelProxy::GetTopPropertyForm() {
    CPropWnd* properties = GetPropertyWindow();
    return properties ? properties->GetTopPage() : nullptr;
}

// The property methods here share this check: an object whose isWindow answers false counts as no
// property window, so pages are neither pushed to it nor read from it.
CPropWnd* SysPanelProxy::GetPropertyWindow() {
    CPropWnd* properties = GetPropWnd();
    return properties && properties->isWindow() ? properties : nullptr;
}

void SysPanelProxy::InvalidatePropertyLayout() {
    if (CPropWnd* properties = GetPropertyWindow())
        properties->InvalidateLayout();
}

CZRView* SysPanelProxy::GetBirdsEyeViewView() {
    ZRBEV* overview = GetBirdsEyeView();
    // The result is the view that the overview follows, not the overview's own view, and it may be
    // null.
    return overview ? overview->View().FollowedView() : nullptr;
}

void SysPanelProxy::OnActiveViewChanged(CZRView* view) {
    if (ZRBEV* overview = GetBirdsEyeView())
        overview->View().OnActiveViewChanged(view);
}

void SysPanelProxy::OnViewZoomChanged(const ZRGC* gc) {
    if (ZRBEV* overview = GetBirdsEyeView())
        overview->View().OnViewZoomChanged(gc);
}

void SysPanelProxy::RedrawBirdsEyeView() {
    // The setting is tested only after the overview is known to exist, and kRedrawIgnored drops
    // the request altogether.
    if (ZRBEV* overview = GetBirdsEyeView();
        overview && overview->View().RedrawSetting() != ZRBEView::kRedrawIgnored)
        overview->View().Redraw();
}

DiagnosticsWindowProxy* SysPanelProxy::GetDiagnosticsWindow() {
    // The leading colons select the free function, which this member's name would otherwise hide.
    // It returns a reference, so the pointer is never null.
    return &::GetDiagnosticsWindow();
}

CManipPanelProxy* SysPanelProxy::GetFirstManipPanel() {
    return GetMainManipPanel(1);
}

CManipPanelProxy* SysPanelProxy::GetSecondManipPanel() {
    return GetMainManipPanel(2);
}

SysPanelProxy& GetSysPanelProxy() {
    // The object is built on the first call and shared from then on, so callers may keep the
    // reference while the program runs.
    static SysPanelProxy proxy;
    return proxy;
}

bool SysPanelProxy::EditSketchGlobalOptions(ZRSketchGlobalOptions* options) {
    // Without the leading colons this would call itself without end.
    return ::EditSketchGlobalOptions(options);
}
