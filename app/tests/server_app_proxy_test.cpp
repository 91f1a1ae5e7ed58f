// Every operation of the application proxy against the component it reaches, with and without
// the main frame and in both command-bars modes; and the answers the proxy gives itself.
#include "kernel_api/workspace/ws_model.h"
#include "app/server_app_proxy.h"

#include "app/edition.h"
#include "app/settings.h"
#include "app/vek32_app.h"
#include "frame/main_frame.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_3d_gateway.h"
#include "kernel_api/documents/zr_session_state.h"
#include "kernel_api/global_container.h"
#include "kernel_api/kernel_ui_calls.h"
#include "library/clipart_view.h"
#include "platform/core/program_folder.h"
#include "platform/ui/window.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using P = OstrelServerAppProxy;

template <typename T> T Fake() {
    return reinterpret_cast<T>(quintptr{0x1000});
}

std::string R(bool v) {
    return v ? "true" : "false";
}
std::string R(int v) {
    return std::to_string(v);
}
std::string R(unsigned v) {
    return std::to_string(v) + "u";
}
std::string R(quintptr v) {
    return std::to_string(v) + "p";
}
std::string R(const QString& v) {
    return "'" + v.toStdString() + "'";
}
std::string R(const PanelData& v) {
    return "data" + std::to_string(v.index());
}
template <typename T> std::string R(T* v) {
    return v ? "ptr" : "null";
}

// A part of the program that answers every operation with a value of its own and logs it.
class Recorder : public OstrelServerAppProxy {
public:
    Recorder(std::string group, std::vector<std::string>& log) : m_group(std::move(group)), m_log(log) {}

    bool HasUserInterface() const override {
        Log("HasUserInterface");
        return true;
    }
    bool IsTextBrowsersBlocked() const override {
        Log("IsTextBrowsersBlocked");
        return true;
    }
    bool HasDocumentWindows() const override {
        Log("HasDocumentWindows");
        return true;
    }
    bool IsEmbeddedOnly() const override {
        Log("IsEmbeddedOnly");
        return true;
    }
    bool IsEdGEdition() const override {
        Log("IsEdGEdition");
        return true;
    }
    bool IsBatchRun() const override {
        Log("IsBatchRun");
        return true;
    }
    bool IsConverter() const override {
        Log("IsConverter");
        return true;
    }
    bool IsEdHEdition() const override {
        Log("IsEdHEdition");
        return true;
    }
    bool IsEdIEdition() const override {
        Log("IsEdIEdition");
        return true;
    }
    bool IsEdHAdministratorEdition() const override {
        Log("IsEdHAdministratorEdition");
        return true;
    }
    bool IsPreview() const override {
        Log("IsPreview");
        return true;
    }
    bool IsAutomationOnly() const override {
        Log("IsAutomationOnly");
        return true;
    }
    void Reserved12() override { Log("Reserved12"); }
    ui::DocTemplate* GetDocTemplate() const override {
        Log("GetDocTemplate");
        return Fake<ui::DocTemplate*>();
    }
    CVek32Doc* GetActiveDocument() override {
        Log("GetActiveDocument");
        return Fake<CVek32Doc*>();
    }
    void SetActiveDocument(CVek32Doc*) override { Log("SetActiveDocument"); }
    void OnDocumentClosed(CVek32Doc*) override { Log("OnDocumentClosed"); }
    int GetHelpContext() override {
        Log("GetHelpContext");
        return 7;
    }
    int SetHelpContext(int, const QString*) override {
        Log("SetHelpContext");
        return 7;
    }
    bool ShowHelp() override {
        Log("ShowHelp");
        return true;
    }
    QString BuildDate() override {
        Log("BuildDate");
        return QStringLiteral("r");
    }
    void CancelAllCommands() override { Log("CancelAllCommands"); }
    void CancelCurrentCommand() override { Log("CancelCurrentCommand"); }
    bool BlockPaintAllDocuments(bool) override {
        Log("BlockPaintAllDocuments");
        return true;
    }
    void RepaintDocuments() override { Log("RepaintDocuments"); }
    bool RunTextBrowser(int, const QString&, const QString&) override {
        Log("RunTextBrowser");
        return true;
    }
    int SetTextBrowsersEditMode(int) override {
        Log("SetTextBrowsersEditMode");
        return 7;
    }
    bool RunTextBrowserByHotKey(unsigned, const QString&, const QString&, int) override {
        Log("RunTextBrowserByHotKey");
        return true;
    }
    int GetTextBrowserMenuTexts(QStringList*) override {
        Log("GetTextBrowserMenuTexts");
        return 7;
    }
    int GetIconCount() override {
        Log("GetIconCount");
        return 7;
    }
    ZRIconHandle GetIcon(int) override {
        Log("GetIcon");
        return Fake<ZRIconHandle>();
    }
    void AddResourceIcon(unsigned) override { Log("AddResourceIcon"); }
    int AddIcon(ZRIconHandle) override {
        Log("AddIcon");
        return 7;
    }
    int GetDocumentIconIndex(const QString&) override {
        Log("GetDocumentIconIndex");
        return 7;
    }
    void ReplaceDocumentIcon(const QString&, ZRIconHandle) override { Log("ReplaceDocumentIcon"); }
    CZRView* GetBirdsEyeViewView() override {
        Log("GetBirdsEyeViewView");
        return Fake<CZRView*>();
    }
    void OnActiveViewChanged(CZRView*) override { Log("OnActiveViewChanged"); }
    void OnViewZoomChanged(ZRGC*) override { Log("OnViewZoomChanged"); }
    void RedrawBirdsEyeView() override { Log("RedrawBirdsEyeView"); }
    void PushPropertyForm(CBaseDockFormView*, CVek32Doc*, bool) override { Log("PushPropertyForm"); }
    void PopPropertyForm() override { Log("PopPropertyForm"); }
    CBaseDockFormView* GetTopPropertyFormChild() override {
        Log("GetTopPropertyFormChild");
        return Fake<CBaseDockFormView*>();
    }
    ui::Window* GetTopPropertyHeaderWnd() override {
        Log("GetTopPropertyHeaderWnd");
        return Fake<ui::Window*>();
    }
    CBaseDockFormView* GetTopPropertyForm() override {
        Log("GetTopPropertyForm");
        return Fake<CBaseDockFormView*>();
    }
    CPropWnd* GetPropertyWindow() override {
        Log("GetPropertyWindow");
        return Fake<CPropWnd*>();
    }
    void ShowPropertyPane(int) override { Log("ShowPropertyPane"); }
    bool IsPropertyPaneFloating() override {
        Log("IsPropertyPaneFloating");
        return true;
    }
    void InvalidatePropertyLayout() override { Log("InvalidatePropertyLayout"); }
    ui::Window* GetEditModuleWnd() override {
        Log("GetEditModuleWnd");
        return Fake<ui::Window*>();
    }
    bool ShowSyspanelSet(int) override {
        Log("ShowSyspanelSet");
        return true;
    }
    int GetSyspanelSet() override {
        Log("GetSyspanelSet");
        return 7;
    }
    bool SetSyspanelControls(const std::vector<SysPanelControlDef>&) override {
        Log("SetSyspanelControls");
        return true;
    }
    void EnableSyspanelControl(int, bool) override { Log("EnableSyspanelControl"); }
    void DisableSyspanelControls() override { Log("DisableSyspanelControls"); }
    void UpdateSyspanelFilterStates() override { Log("UpdateSyspanelFilterStates"); }
    void UpdateSyspanelHatchControls() override { Log("UpdateSyspanelHatchControls"); }
    QString GetSyspanelHatchPattern() override {
        Log("GetSyspanelHatchPattern");
        return QStringLiteral("r");
    }
    QString GetSyspanelFontName() override {
        Log("GetSyspanelFontName");
        return QStringLiteral("r");
    }
    void SetSyspanelDouble(ZRDocument*, int, double, int) override { Log("SetSyspanelDouble"); }
    void SetSyspanelInt(ZRDocument*, int, int, int) override { Log("SetSyspanelInt"); }
    void SetSyspanelData(ZRDocument*, int, const PanelData&) override { Log("SetSyspanelData"); }
    void SetSyspanelFont(ZRDocument*, int, const QString*) override { Log("SetSyspanelFont"); }
    void SetSyspanelValue(ZRDocument*, int, const SysPanelValue&) override { Log("SetSyspanelValue"); }
    void SplitSyspanelDouble(const SysPanelValue*, double*, short*) override { Log("SplitSyspanelDouble"); }
    void SplitSyspanelInt(const SysPanelValue*, int*, short*) override { Log("SplitSyspanelInt"); }
    int GetSyspanelInt(int, int*) override {
        Log("GetSyspanelInt");
        return 7;
    }
    void SetSyspanelFilterButtonRes(int, int, int) override { Log("SetSyspanelFilterButtonRes"); }
    void SetSyspanelFilterButton(int, int, const QString*) override { Log("SetSyspanelFilterButton"); }
    void SetSyspanelControlState(int, bool, bool) override { Log("SetSyspanelControlState"); }
    bool GetSyspanelControlState(int, bool*, bool*) override {
        Log("GetSyspanelControlState");
        return true;
    }
    PanelData GetSyspanelControlData(int) override {
        Log("GetSyspanelControlData");
        return PanelData{7};
    }
    PanelData GetSyspanelControlDataAgain(int) override {
        Log("GetSyspanelControlDataAgain");
        return PanelData{7};
    }
    void ExecuteAutoMenuCommand(unsigned, CZRView*) override { Log("ExecuteAutoMenuCommand"); }
    void UpdateAutoMenuCommandUI(ui::CommandUpdate*, CZRView*) override { Log("UpdateAutoMenuCommandUI"); }
    AutoToolBarProxy* GetAutoToolBarProxy() override {
        Log("GetAutoToolBarProxy");
        return Fake<AutoToolBarProxy*>();
    }
    ui::MenuTemplate* CreateAutoToolBarMenu() override {
        Log("CreateAutoToolBarMenu");
        return Fake<ui::MenuTemplate*>();
    }
    void ResetAutoToolBarStickyButton() override { Log("ResetAutoToolBarStickyButton"); }
    unsigned FinishAutoToolBarStickyButton(CZRView*) override {
        Log("FinishAutoToolBarStickyButton");
        return 7;
    }
    StatusLineProxy* GetStatusLineProxy() override {
        Log("GetStatusLineProxy");
        return Fake<StatusLineProxy*>();
    }
    bool IsRestartRequested() override {
        Log("IsRestartRequested");
        return true;
    }
    bool IsErrorReported() override {
        Log("IsErrorReported");
        return true;
    }
    void SetErrorReported() override { Log("SetErrorReported"); }
    const std::vector<ui::Accelerator>* GetMainFrameAccelTable() override {
        Log("GetMainFrameAccelTable");
        return Fake<const std::vector<ui::Accelerator>*>();
    }
    int OnDropLibraryData(const QMimeData*, int, QPoint, ui::Window*) override {
        Log("OnDropLibraryData");
        return 7;
    }
    void SetCommandState(unsigned, bool, bool) override { Log("SetCommandState"); }
    void ResetCommandState(unsigned) override { Log("ResetCommandState"); }
    bool GetCommandState(unsigned, bool*, bool*) override {
        Log("GetCommandState");
        return true;
    }
    void OnAppCommand(unsigned) override { Log("OnAppCommand"); }
    void OnUpdateAppCommand(ui::CommandUpdate*) override { Log("OnUpdateAppCommand"); }
    unsigned AddAppCommand(IApplicationCommand*, unsigned, ZRIconHandle, ZRIconHandle) override {
        Log("AddAppCommand");
        return 7;
    }
    void SetCommandIcon(unsigned, ZRIconHandle) override { Log("SetCommandIcon"); }
    void SetCommandIconResource(unsigned, unsigned) override { Log("SetCommandIconResource"); }
    IApplicationCommand* GetAppCommand(unsigned) override {
        Log("GetAppCommand");
        return Fake<IApplicationCommand*>();
    }
    unsigned FindManagedAppCommand(const QUuid&, int) override {
        Log("FindManagedAppCommand");
        return 7;
    }
    bool IsToolCreated(const QString&) override {
        Log("IsToolCreated");
        return true;
    }
    void SetToolCreated(const QString&) override { Log("SetToolCreated"); }
    bool AddMenuPopup(const QString&, const QString&, int, unsigned) override {
        Log("AddMenuPopup");
        return true;
    }
    bool AddMenuCommand(const QString&, unsigned, int, unsigned) override {
        Log("AddMenuCommand");
        return true;
    }
    void UpdateInstalledLibrariesMenu() override { Log("UpdateInstalledLibrariesMenu"); }
    ZRIconHandle LoadDocumentTypeIcon() override {
        Log("LoadDocumentTypeIcon");
        return Fake<ZRIconHandle>();
    }
    bool AddAutoToolBarBitmap(int, unsigned, int, int*, int) override {
        Log("AddAutoToolBarBitmap");
        return true;
    }
    unsigned CreateAppToolBar(const QString&, const QString&, unsigned, unsigned, std::span<const unsigned>,
                              bool, unsigned) override {
        Log("CreateAppToolBar");
        return 7;
    }
    bool IsAppToolBarVisible(const QString&, int, const QString&) override {
        Log("IsAppToolBarVisible");
        return true;
    }
    bool ShowAppToolBar(const QString&, int, bool, const QString&) override {
        Log("ShowAppToolBar");
        return true;
    }
    bool IsToolBarVisible(unsigned) override {
        Log("IsToolBarVisible");
        return true;
    }
    bool ShowToolBar(unsigned, bool) override {
        Log("ShowToolBar");
        return true;
    }
    QString GetCompanyName() override {
        Log("GetCompanyName");
        return QStringLiteral("r");
    }
    QString GetRegistryName() override {
        Log("GetRegistryName");
        return QStringLiteral("r");
    }
    bool IsIdleEventFree() override {
        Log("IsIdleEventFree");
        return true;
    }
    ui::Window* RedirectAltKeyUp(ui::Window*) override {
        Log("RedirectAltKeyUp");
        return Fake<ui::Window*>();
    }
    ui::Window* GetFirst3DPaneWnd() override {
        Log("GetFirst3DPaneWnd");
        return Fake<ui::Window*>();
    }
    ui::Window* GetSecond3DPaneWnd() override {
        Log("GetSecond3DPaneWnd");
        return Fake<ui::Window*>();
    }
    ui::Window* GetThird3DPaneWnd() override {
        Log("GetThird3DPaneWnd");
        return Fake<ui::Window*>();
    }
    ui::CommandTarget* OpenImageDocument(const QString&) override {
        Log("OpenImageDocument");
        return Fake<ui::CommandTarget*>();
    }
    bool CreateImageViewFrame(ui::CommandTarget*, const QString&, ui::Window*, int) override {
        Log("CreateImageViewFrame");
        return true;
    }
    quintptr GetDibDocumentImage(ui::CommandTarget*) override {
        Log("GetDibDocumentImage");
        return 7;
    }
    unsigned CreateAppToolBarWithButtons(const QString&, const QString&, std::span<const unsigned>,
                                         bool) override {
        Log("CreateAppToolBarWithButtons");
        return 7;
    }
    bool SetCommandBitmaps(std::span<const unsigned>, ZRBitmapHandle, ZRBitmapHandle) override {
        Log("SetCommandBitmaps");
        return true;
    }
    bool AddAutoToolBarBitmapHandle(std::span<int>, ZRBitmapHandle, int) override {
        Log("AddAutoToolBarBitmapHandle");
        return true;
    }
    int AddAutoToolBarIcon(ZRIconHandle) override {
        Log("AddAutoToolBarIcon");
        return 7;
    }
    bool AddCommandSetTab(const QString&, const QUuid&, const QString&, unsigned, unsigned,
                          std::span<const unsigned>, const QUuid&, bool, bool) override {
        Log("AddCommandSetTab");
        return true;
    }
    int GetCommandSetTabCount() override {
        Log("GetCommandSetTabCount");
        return 7;
    }
    bool GetCommandSetTab(int, QUuid*, QString*, bool*) override {
        Log("GetCommandSetTab");
        return true;
    }
    bool SetCommandSetTabVisible(const QUuid&, bool) override {
        Log("SetCommandSetTabVisible");
        return true;
    }
    void SetDefaultCommandSet(int, const QUuid&) override { Log("SetDefaultCommandSet"); }
    void RedrawCommandBars() override { Log("RedrawCommandBars"); }
    int ReadAnnotationIndex(ZRAnnotationList*, const QString&) override {
        Log("ReadAnnotationIndex");
        return 7;
    }
    bool EditSketchGlobalOptions(ZRSketchGlobalOptions*) override {
        Log("EditSketchGlobalOptions");
        return true;
    }
    void SetProfileName(const QString&) override { Log("SetProfileName"); }
    unsigned GetDocTemplateId() override {
        Log("GetDocTemplateId");
        return 7;
    }
    unsigned SetDocTemplateId(unsigned) override {
        Log("SetDocTemplateId");
        return 7;
    }
    unsigned GetTitleStringId() override {
        Log("GetTitleStringId");
        return 7;
    }
    unsigned SetTitleStringId(unsigned) override {
        Log("SetTitleStringId");
        return 7;
    }
    ui::Window* CreateAppWindowPane(const QString&, int, const QString&, const QRect&, unsigned) override {
        Log("CreateAppWindowPane");
        return Fake<ui::Window*>();
    }
    bool IsToolWindowVisible(const QString&, int) override {
        Log("IsToolWindowVisible");
        return true;
    }
    void ShowToolWindow(const QString&, int, bool) override { Log("ShowToolWindow"); }
    void SetToolWindowTitle(const QString&, int, const QString&) override { Log("SetToolWindowTitle"); }
    void SetToolWindowIcon(const QString&, int, ZRIconHandle) override { Log("SetToolWindowIcon"); }
    bool SetCartulaMode(bool) override {
        Log("SetCartulaMode");
        return true;
    }
    void ActivateSecond3DPane() override { Log("ActivateSecond3DPane"); }
    bool IsSecond3DPaneOpen() override {
        Log("IsSecond3DPaneOpen");
        return true;
    }
    void Reserved141() override { Log("Reserved141"); }
    QString GetProfileFileExtension() override {
        Log("GetProfileFileExtension");
        return QStringLiteral("r");
    }
    void ShowDrawingMenuWorkspace() override { Log("ShowDrawingMenuWorkspace"); }
    void SaveDrawingMenuState() override { Log("SaveDrawingMenuState"); }
    QString GetWindowsProfileCurrentSectionName() override {
        Log("GetWindowsProfileCurrentSectionName");
        return QStringLiteral("r");
    }
    void ShowHelpTopic(const QString&, int) override { Log("ShowHelpTopic"); }
    void CloseHelpTopic() override { Log("CloseHelpTopic"); }
    void GetApplicationsIniPath(QString*) override { Log("GetApplicationsIniPath"); }
    void RegisterDocumentPanes(CVek32Doc*) override { Log("RegisterDocumentPanes"); }
    void RefreshSplitBars(ui::Window*) override { Log("RefreshSplitBars"); }
    void ShowFormPane(CBaseDockFormView*) override { Log("ShowFormPane"); }
    void CloseFormPane() override { Log("CloseFormPane"); }
    void FitFormPane() override { Log("FitFormPane"); }
    int UpdateProfileComboBoxes(const QStringList&, const std::vector<unsigned>&) override {
        Log("UpdateProfileComboBoxes");
        return 7;
    }
    unsigned TrackPopupMenu(ui::MenuTemplate*, unsigned, int, int, ui::Window*, const unsigned*,
                            const unsigned* const*, const ZRIconCommandPair*, const QRect*,
                            unsigned) override {
        Log("TrackPopupMenu");
        return 7;
    }
    void ShowPopupToolbarForView(CZRView*) override { Log("ShowPopupToolbarForView"); }
    void DetachLibraryFromViews(CZRLibrary*) override { Log("DetachLibraryFromViews"); }
    int GetStartPageBitmapId() override {
        Log("GetStartPageBitmapId");
        return 7;
    }
    int GetAuxValue() override {
        Log("GetAuxValue");
        return 7;
    }
    void SetStartPageBitmapId(int) override { Log("SetStartPageBitmapId"); }
    void SetAuxValue(int) override { Log("SetAuxValue"); }
    DiagnosticsWindowProxy* GetDiagnosticsWindow() override {
        Log("GetDiagnosticsWindow");
        return Fake<DiagnosticsWindowProxy*>();
    }
    CManipPanelProxy* GetFirstManipPanel() override {
        Log("GetFirstManipPanel");
        return Fake<CManipPanelProxy*>();
    }
    CManipPanelProxy* GetSecondManipPanel() override {
        Log("GetSecondManipPanel");
        return Fake<CManipPanelProxy*>();
    }
    void HidePopupToolbar() override { Log("HidePopupToolbar"); }
    GenerateDumpFileAppContext* GetDumpFileContext() override {
        Log("GetDumpFileContext");
        return Fake<GenerateDumpFileAppContext*>();
    }

private:
    void Log(const char* name) const { m_log.push_back(m_group + ":" + name); }
    std::string m_group;
    std::vector<std::string>& m_log;
};

enum class Group { Panels, FrameParts, AppParts };
enum class Gate { Always, Frame, Bars, NoBars };

struct ForwardCase {
    int slot;
    const char* name;
    Group group;
    Gate gate;
    std::function<std::string(P&)> call;
};

const ForwardCase kForwardCases[] = {
    {13, "GetDocTemplate", Group::AppParts, Gate::Always, [](P& p) { return R(p.GetDocTemplate()); }},
    {17, "GetHelpContext", Group::AppParts, Gate::Always, [](P& p) { return R(p.GetHelpContext()); }},
    {18, "SetHelpContext", Group::AppParts, Gate::Always, [](P& p) { return R(p.SetHelpContext(1, nullptr)); }},
    {19, "ShowHelp", Group::AppParts, Gate::Always, [](P& p) { return R(p.ShowHelp()); }},
    {25, "RunTextBrowser", Group::AppParts, Gate::Always, [](P& p) { return R(p.RunTextBrowser(1, {}, {})); }},
    {26, "SetTextBrowsersEditMode", Group::AppParts, Gate::Always, [](P& p) { return R(p.SetTextBrowsersEditMode(1)); }},
    {27, "RunTextBrowserByHotKey", Group::AppParts, Gate::Always, [](P& p) { return R(p.RunTextBrowserByHotKey(1, {}, {}, 1)); }},
    {28, "GetTextBrowserMenuTexts", Group::AppParts, Gate::Always, [](P& p) { return R(p.GetTextBrowserMenuTexts(nullptr)); }},
    {29, "GetIconCount", Group::AppParts, Gate::Always, [](P& p) { return R(p.GetIconCount()); }},
    {30, "GetIcon", Group::AppParts, Gate::Always, [](P& p) { return R(p.GetIcon(1)); }},
    {31, "AddResourceIcon", Group::AppParts, Gate::Always, [](P& p) { p.AddResourceIcon(1); return std::string(); }},
    {32, "AddIcon", Group::AppParts, Gate::Always, [](P& p) { return R(p.AddIcon(nullptr)); }},
    {33, "GetDocumentIconIndex", Group::AppParts, Gate::Always, [](P& p) { return R(p.GetDocumentIconIndex({})); }},
    {34, "ReplaceDocumentIcon", Group::AppParts, Gate::Always, [](P& p) { p.ReplaceDocumentIcon({}, nullptr); return std::string(); }},
    {35, "GetBirdsEyeViewView", Group::Panels, Gate::Frame, [](P& p) { return R(p.GetBirdsEyeViewView()); }},
    {36, "OnActiveViewChanged", Group::Panels, Gate::Frame, [](P& p) { p.OnActiveViewChanged(nullptr); return std::string(); }},
    {37, "OnViewZoomChanged", Group::Panels, Gate::Frame, [](P& p) { p.OnViewZoomChanged(nullptr); return std::string(); }},
    {38, "RedrawBirdsEyeView", Group::Panels, Gate::Frame, [](P& p) { p.RedrawBirdsEyeView(); return std::string(); }},
    {39, "PushPropertyForm", Group::Panels, Gate::Frame, [](P& p) { p.PushPropertyForm(nullptr, nullptr, true); return std::string(); }},
    {40, "PopPropertyForm", Group::Panels, Gate::Frame, [](P& p) { p.PopPropertyForm(); return std::string(); }},
    {41, "GetTopPropertyFormChild", Group::Panels, Gate::Frame, [](P& p) { return R(p.GetTopPropertyFormChild()); }},
    {42, "GetTopPropertyHeaderWnd", Group::Panels, Gate::Frame, [](P& p) { return R(p.GetTopPropertyHeaderWnd()); }},
    {43, "GetTopPropertyForm", Group::Panels, Gate::Frame, [](P& p) { return R(p.GetTopPropertyForm()); }},
    {44, "GetPropertyWindow", Group::Panels, Gate::Frame, [](P& p) { return R(p.GetPropertyWindow()); }},
    {47, "InvalidatePropertyLayout", Group::Panels, Gate::Frame, [](P& p) { p.InvalidatePropertyLayout(); return std::string(); }},
    {49, "ShowSyspanelSet", Group::Panels, Gate::Frame, [](P& p) { return R(p.ShowSyspanelSet(1)); }},
    {50, "GetSyspanelSet", Group::Panels, Gate::Frame, [](P& p) { return R(p.GetSyspanelSet()); }},
    {51, "SetSyspanelControls", Group::Panels, Gate::Frame, [](P& p) { return R(p.SetSyspanelControls({})); }},
    {52, "EnableSyspanelControl", Group::Panels, Gate::Frame, [](P& p) { p.EnableSyspanelControl(1, true); return std::string(); }},
    {53, "DisableSyspanelControls", Group::Panels, Gate::Frame, [](P& p) { p.DisableSyspanelControls(); return std::string(); }},
    {54, "UpdateSyspanelFilterStates", Group::Panels, Gate::Frame, [](P& p) { p.UpdateSyspanelFilterStates(); return std::string(); }},
    {55, "UpdateSyspanelHatchControls", Group::Panels, Gate::Frame, [](P& p) { p.UpdateSyspanelHatchControls(); return std::string(); }},
    {56, "GetSyspanelHatchPattern", Group::Panels, Gate::Frame, [](P& p) { return R(p.GetSyspanelHatchPattern()); }},
    {57, "GetSyspanelFontName", Group::Panels, Gate::Frame, [](P& p) { return R(p.GetSyspanelFontName()); }},
    {58, "SetSyspanelDouble", Group::Panels, Gate::Frame, [](P& p) { p.SetSyspanelDouble(nullptr, 1, 1, 1); return std::string(); }},
    {59, "SetSyspanelInt", Group::Panels, Gate::Frame, [](P& p) { p.SetSyspanelInt(nullptr, 1, 1, 1); return std::string(); }},
    {60, "SetSyspanelData", Group::Panels, Gate::Frame, [](P& p) { p.SetSyspanelData(nullptr, 1, {}); return std::string(); }},
    {61, "SetSyspanelFont", Group::Panels, Gate::Frame, [](P& p) { p.SetSyspanelFont(nullptr, 1, nullptr); return std::string(); }},
    {62, "SetSyspanelValue", Group::Panels, Gate::Frame, [](P& p) { p.SetSyspanelValue(nullptr, 1, {}); return std::string(); }},
    {63, "SplitSyspanelDouble", Group::Panels, Gate::Frame, [](P& p) { p.SplitSyspanelDouble(nullptr, nullptr, nullptr); return std::string(); }},
    {64, "SplitSyspanelInt", Group::Panels, Gate::Frame, [](P& p) { p.SplitSyspanelInt(nullptr, nullptr, nullptr); return std::string(); }},
    {65, "GetSyspanelInt", Group::Panels, Gate::Frame, [](P& p) { return R(p.GetSyspanelInt(1, nullptr)); }},
    {66, "SetSyspanelFilterButtonRes", Group::Panels, Gate::Frame, [](P& p) { p.SetSyspanelFilterButtonRes(1, 1, 1); return std::string(); }},
    {67, "SetSyspanelFilterButton", Group::Panels, Gate::Frame, [](P& p) { p.SetSyspanelFilterButton(1, 1, nullptr); return std::string(); }},
    {68, "SetSyspanelControlState", Group::Panels, Gate::Frame, [](P& p) { p.SetSyspanelControlState(1, true, true); return std::string(); }},
    {69, "GetSyspanelControlState", Group::Panels, Gate::Frame, [](P& p) { return R(p.GetSyspanelControlState(1, nullptr, nullptr)); }},
    {70, "GetSyspanelControlData", Group::Panels, Gate::Frame, [](P& p) { return R(p.GetSyspanelControlData(1)); }},
    {72, "ExecuteAutoMenuCommand", Group::FrameParts, Gate::Frame, [](P& p) { p.ExecuteAutoMenuCommand(1, nullptr); return std::string(); }},
    {73, "UpdateAutoMenuCommandUI", Group::FrameParts, Gate::Frame, [](P& p) { p.UpdateAutoMenuCommandUI(nullptr, nullptr); return std::string(); }},
    {74, "GetAutoToolBarProxy", Group::FrameParts, Gate::Frame, [](P& p) { return R(p.GetAutoToolBarProxy()); }},
    {75, "CreateAutoToolBarMenu", Group::FrameParts, Gate::Frame, [](P& p) { return R(p.CreateAutoToolBarMenu()); }},
    {76, "ResetAutoToolBarStickyButton", Group::FrameParts, Gate::Frame, [](P& p) { p.ResetAutoToolBarStickyButton(); return std::string(); }},
    {77, "FinishAutoToolBarStickyButton", Group::FrameParts, Gate::Frame, [](P& p) { return R(p.FinishAutoToolBarStickyButton(nullptr)); }},
    {78, "GetStatusLineProxy", Group::FrameParts, Gate::Frame, [](P& p) { return R(p.GetStatusLineProxy()); }},
    {82, "GetMainFrameAccelTable", Group::AppParts, Gate::Always, [](P& p) { return R(p.GetMainFrameAccelTable()); }},
    {83, "OnDropLibraryData", Group::AppParts, Gate::Frame, [](P& p) { p.OnDropLibraryData(nullptr, 1, QPoint(), nullptr); return std::string(); }},
    {84, "SetCommandState", Group::AppParts, Gate::Always, [](P& p) { p.SetCommandState(1, true, true); return std::string(); }},
    {85, "ResetCommandState", Group::AppParts, Gate::Always, [](P& p) { p.ResetCommandState(1); return std::string(); }},
    {86, "GetCommandState", Group::AppParts, Gate::Always, [](P& p) { return R(p.GetCommandState(1, nullptr, nullptr)); }},
    {87, "OnAppCommand", Group::AppParts, Gate::Always, [](P& p) { p.OnAppCommand(1); return std::string(); }},
    {88, "OnUpdateAppCommand", Group::AppParts, Gate::Always, [](P& p) { p.OnUpdateAppCommand(nullptr); return std::string(); }},
    {89, "AddAppCommand", Group::AppParts, Gate::Bars, [](P& p) { return R(p.AddAppCommand(nullptr, 1, nullptr, nullptr)); }},
    {90, "SetCommandIcon", Group::FrameParts, Gate::Frame, [](P& p) { p.SetCommandIcon(1, nullptr); return std::string(); }},
    {91, "SetCommandIconResource", Group::FrameParts, Gate::Frame, [](P& p) { p.SetCommandIconResource(1, 1); return std::string(); }},
    {92, "GetAppCommand", Group::AppParts, Gate::Always, [](P& p) { return R(p.GetAppCommand(1)); }},
    {93, "FindManagedAppCommand", Group::AppParts, Gate::Always, [](P& p) { return R(p.FindManagedAppCommand({}, 1)); }},
    {94, "IsToolCreated", Group::AppParts, Gate::Always, [](P& p) { return R(p.IsToolCreated({})); }},
    {95, "SetToolCreated", Group::AppParts, Gate::Always, [](P& p) { p.SetToolCreated({}); return std::string(); }},
    {96, "AddMenuPopup", Group::FrameParts, Gate::Bars, [](P& p) { return R(p.AddMenuPopup({}, {}, 1, 1)); }},
    {97, "AddMenuCommand", Group::FrameParts, Gate::Bars, [](P& p) { return R(p.AddMenuCommand({}, 1, 1, 1)); }},
    {98, "UpdateInstalledLibrariesMenu", Group::FrameParts, Gate::Frame, [](P& p) { p.UpdateInstalledLibrariesMenu(); return std::string(); }},
    {100, "AddAutoToolBarBitmap", Group::FrameParts, Gate::NoBars, [](P& p) { return R(p.AddAutoToolBarBitmap(1, 1, 1, nullptr, 1)); }},
    {101, "CreateAppToolBar", Group::FrameParts, Gate::Bars, [](P& p) { return R(p.CreateAppToolBar({}, {}, 1, 1, {}, true, 1)); }},
    {102, "IsAppToolBarVisible", Group::FrameParts, Gate::Frame, [](P& p) { return R(p.IsAppToolBarVisible({}, 1, {})); }},
    {103, "ShowAppToolBar", Group::FrameParts, Gate::Frame, [](P& p) { return R(p.ShowAppToolBar({}, 1, true, {})); }},
    {104, "IsToolBarVisible", Group::FrameParts, Gate::Frame, [](P& p) { return R(p.IsToolBarVisible(1)); }},
    {105, "ShowToolBar", Group::FrameParts, Gate::Frame, [](P& p) { return R(p.ShowToolBar(1, true)); }},
    {113, "OpenImageDocument", Group::FrameParts, Gate::Always, [](P& p) { return R(p.OpenImageDocument({})); }},
    {114, "CreateImageViewFrame", Group::FrameParts, Gate::Frame, [](P& p) { return R(p.CreateImageViewFrame(nullptr, {}, nullptr, 1)); }},
    {115, "GetDibDocumentImage", Group::FrameParts, Gate::Always, [](P& p) { return R(p.GetDibDocumentImage(nullptr)); }},
    {116, "CreateAppToolBarWithButtons", Group::FrameParts, Gate::Bars, [](P& p) { return R(p.CreateAppToolBarWithButtons({}, {}, {}, true)); }},
    {117, "SetCommandBitmaps", Group::FrameParts, Gate::Bars, [](P& p) { return R(p.SetCommandBitmaps({}, nullptr, nullptr)); }},
    {118, "AddAutoToolBarBitmapHandle", Group::FrameParts, Gate::NoBars, [](P& p) { return R(p.AddAutoToolBarBitmapHandle({}, nullptr, 1)); }},
    {119, "AddAutoToolBarIcon", Group::FrameParts, Gate::NoBars, [](P& p) { return R(p.AddAutoToolBarIcon(nullptr)); }},
    {120, "AddCommandSetTab", Group::FrameParts, Gate::Bars, [](P& p) { return R(p.AddCommandSetTab({}, {}, {}, 1, 1, {}, {}, true, true)); }},
    {121, "GetCommandSetTabCount", Group::FrameParts, Gate::Frame, [](P& p) { return R(p.GetCommandSetTabCount()); }},
    {122, "GetCommandSetTab", Group::FrameParts, Gate::Frame, [](P& p) { return R(p.GetCommandSetTab(1, nullptr, nullptr, nullptr)); }},
    {123, "SetCommandSetTabVisible", Group::FrameParts, Gate::Frame, [](P& p) { return R(p.SetCommandSetTabVisible({}, true)); }},
    {124, "SetDefaultCommandSet", Group::FrameParts, Gate::Frame, [](P& p) { p.SetDefaultCommandSet(1, {}); return std::string(); }},
    {126, "ReadAnnotationIndex", Group::AppParts, Gate::Always, [](P& p) { return R(p.ReadAnnotationIndex(nullptr, {})); }},
    {127, "EditSketchGlobalOptions", Group::Panels, Gate::Always, [](P& p) { return R(p.EditSketchGlobalOptions(nullptr)); }},
    {133, "CreateAppWindowPane", Group::FrameParts, Gate::Bars, [](P& p) { return R(p.CreateAppWindowPane({}, 1, {}, {}, 1)); }},
    {134, "IsToolWindowVisible", Group::FrameParts, Gate::Frame, [](P& p) { return R(p.IsToolWindowVisible({}, 1)); }},
    {135, "ShowToolWindow", Group::FrameParts, Gate::Frame, [](P& p) { p.ShowToolWindow({}, 1, true); return std::string(); }},
    {136, "SetToolWindowTitle", Group::FrameParts, Gate::Frame, [](P& p) { p.SetToolWindowTitle({}, 1, {}); return std::string(); }},
    {137, "SetToolWindowIcon", Group::FrameParts, Gate::Frame, [](P& p) { p.SetToolWindowIcon({}, 1, nullptr); return std::string(); }},
    {138, "SetCartulaMode", Group::FrameParts, Gate::Frame, [](P& p) { return R(p.SetCartulaMode(true)); }},
    {145, "GetWindowsProfileCurrentSectionName", Group::FrameParts, Gate::Frame, [](P& p) { return R(p.GetWindowsProfileCurrentSectionName()); }},
    {146, "ShowHelpTopic", Group::FrameParts, Gate::Frame, [](P& p) { p.ShowHelpTopic({}, 1); return std::string(); }},
    {147, "CloseHelpTopic", Group::FrameParts, Gate::Frame, [](P& p) { p.CloseHelpTopic(); return std::string(); }},
    {149, "RegisterDocumentPanes", Group::FrameParts, Gate::Always, [](P& p) { p.RegisterDocumentPanes(nullptr); return std::string(); }},
    {150, "RefreshSplitBars", Group::FrameParts, Gate::Always, [](P& p) { p.RefreshSplitBars(nullptr); return std::string(); }},
    {151, "ShowFormPane", Group::FrameParts, Gate::Frame, [](P& p) { p.ShowFormPane(nullptr); return std::string(); }},
    {152, "CloseFormPane", Group::FrameParts, Gate::Frame, [](P& p) { p.CloseFormPane(); return std::string(); }},
    {153, "FitFormPane", Group::FrameParts, Gate::Frame, [](P& p) { p.FitFormPane(); return std::string(); }},
    {154, "UpdateProfileComboBoxes", Group::FrameParts, Gate::Frame, [](P& p) { return R(p.UpdateProfileComboBoxes({}, {})); }},
    {155, "TrackPopupMenu", Group::FrameParts, Gate::Frame, [](P& p) { return R(p.TrackPopupMenu(nullptr, 1, 1, 1, nullptr, nullptr, nullptr, nullptr, nullptr, 1)); }},
    {156, "ShowPopupToolbarForView", Group::FrameParts, Gate::Always, [](P& p) { p.ShowPopupToolbarForView(Fake<CZRView*>()); return std::string(); }},
    {162, "GetDiagnosticsWindow", Group::Panels, Gate::Always, [](P& p) { return R(p.GetDiagnosticsWindow()); }},
    {163, "GetFirstManipPanel", Group::Panels, Gate::Frame, [](P& p) { return R(p.GetFirstManipPanel()); }},
    {164, "GetSecondManipPanel", Group::Panels, Gate::Frame, [](P& p) { return R(p.GetSecondManipPanel()); }},
    {166, "GetDumpFileContext", Group::AppParts, Gate::Always, [](P& p) { return R(p.GetDumpFileContext()); }},
};

const char* GroupName(Group group) {
    switch (group) {
    case Group::Panels:
        return "panels";
    case Group::FrameParts:
        return "frame";
    case Group::AppParts:
        break;
    }
    return "app";
}

bool Reaches(Gate gate, bool frame, bool commandBars) {
    switch (gate) {
    case Gate::Always:
        return true;
    case Gate::Frame:
        return frame;
    case Gate::Bars:
        return frame && commandBars;
    case Gate::NoBars:
        break;
    }
    return frame && !commandBars;
}

struct ProxyFixture : ::testing::Test {
    void SetUp() override {
        targets = GetServerAppProxyTargets();
        GetServerAppProxyTargets() = {&panels, &frameParts, &appParts};
    }
    void TearDown() override {
        GetServerAppProxyTargets() = targets;
        GlobalContainer::Instance().SetCommandBarsMode(1);
        ui::setMainWindow(nullptr);
        g_editionCode = 0;
    }

    std::vector<std::string> log;
    Recorder panels{"panels", log};
    Recorder frameParts{"frame", log};
    Recorder appParts{"app", log};
    ServerAppProxyTargets targets;
    CVek32App app;
    ServerAppProxy proxy{&app};
};

} // namespace

TEST_F(ProxyFixture, EveryForwardedOperationReachesItsPartOnlyThroughItsGates) {
    CMainFrame frame;
    ASSERT_TRUE(frame.Create());
    for (const bool withFrame : {false, true}) {
        ui::setMainWindow(withFrame ? &frame : nullptr);
        for (const int mode : {1, 0}) {
            GlobalContainer::Instance().SetCommandBarsMode(mode);
            for (const ForwardCase& c : kForwardCases) {
                SCOPED_TRACE(testing::Message() << "slot " << c.slot << " " << c.name << " frame "
                                                << withFrame << " mode " << mode);
                log.clear();
                const bool reached = Reaches(c.gate, withFrame, mode != 0);
                OstrelServerAppProxy absent;
                Recorder direct{"direct", log};
                const std::string expected = reached ? c.call(direct) : c.call(absent);
                log.clear();
                EXPECT_EQ(c.call(proxy), expected);
                const std::vector<std::string> expectedLog =
                    reached ? std::vector<std::string>{std::string(GroupName(c.group)) + ":" + c.name}
                            : std::vector<std::string>{};
                EXPECT_EQ(log, expectedLog);
            }
        }
    }
}

TEST_F(ProxyFixture, OperationsNotOnTheListAnswerAsTheKernelDoes) {
    // 83 gives 0 whatever the drop did; 156 without a view does nothing.
    ui::setMainWindow(nullptr);
    EXPECT_EQ(proxy.OnDropLibraryData(nullptr, 1, {}, nullptr), 0);
    CMainFrame frame;
    ASSERT_TRUE(frame.Create());
    ui::setMainWindow(&frame);
    EXPECT_EQ(proxy.OnDropLibraryData(nullptr, 1, {}, nullptr), 0);
    log.clear();
    proxy.ShowPopupToolbarForView(nullptr);
    EXPECT_TRUE(log.empty());
}

struct EditionCase {
    unsigned code;
    bool g, h, i, hAdministrator;
    const char* extension; // null: the kernel's own
    const char* applicationsIni;
};

TEST_F(ProxyFixture, EditionsAnswerTheirQueriesProfileExtensionAndAddOnList) {
    const EditionCase cases[] = {
        {1, false, false, false, false, "EdBenv", "Applications.ini"},
        {2, false, false, false, false, "EdBenv", "Applications.ini"},
        {4, false, false, false, false, "EdCenv", "Applications.ini"},
        {8, false, false, false, false, "EdDenv", "Applications.ini"},
        {16, false, false, false, false, "EdJenv", "Applications.ini"},
        {32, false, false, false, false, "EdJEdDenv", "Applications.ini"},
        {64, true, false, false, false, "EdGenv", "Applications.ini"},
        {256, false, true, false, false, "EdKenv", "EdHApplications.ini"},
        {512, false, false, true, false, "EdLenv", "EdIApplications.ini"},
        {1024, false, false, false, true, "EdMenv", "EdHApplications.ini"},
        {1151, false, false, false, false, nullptr, "Applications.ini"},
    };
    OstrelServerAppProxy kernel;
    for (const EditionCase& c : cases) {
        SCOPED_TRACE(c.code);
        g_editionCode = c.code;
        EXPECT_EQ(proxy.IsEdGEdition(), c.g);
        EXPECT_EQ(proxy.IsEdHEdition(), c.h);
        EXPECT_EQ(proxy.IsEdIEdition(), c.i);
        EXPECT_EQ(proxy.IsEdHAdministratorEdition(), c.hAdministrator);
        EXPECT_EQ(proxy.GetProfileFileExtension(),
                  c.extension ? QString(c.extension) : kernel.GetProfileFileExtension());
        QString path;
        proxy.GetApplicationsIniPath(&path);
        EXPECT_EQ(path, platform::AppendProgramPath(c.applicationsIni));
    }
}

TEST_F(ProxyFixture, ConstantAnswersAndValuesKeptByTheProxy) {
    OstrelServerAppProxy kernel;
    EXPECT_TRUE(proxy.HasUserInterface());
    EXPECT_FALSE(proxy.IsTextBrowsersBlocked());
    EXPECT_TRUE(proxy.HasDocumentWindows());
    EXPECT_FALSE(proxy.IsEmbeddedOnly());
    EXPECT_FALSE(proxy.IsBatchRun());
    EXPECT_FALSE(proxy.IsAutomationOnly());
    EXPECT_EQ(proxy.IsConverter(), kernel.IsConverter());
    EXPECT_EQ(proxy.IsPreview(), kernel.IsPreview());
    EXPECT_EQ(proxy.BuildDate(), kernel.BuildDate());

    EXPECT_EQ(proxy.GetAuxValue(), 0);
    proxy.SetAuxValue(12);
    EXPECT_EQ(proxy.GetAuxValue(), 12);
    EXPECT_EQ(proxy.GetStartPageBitmapId(), 476);
    proxy.SetStartPageBitmapId(480);
    EXPECT_EQ(proxy.GetStartPageBitmapId(), 480);
    EXPECT_EQ(proxy.GetAuxValue(), 12);

    EXPECT_EQ(proxy.SetDocTemplateId(130), 0u);
    EXPECT_EQ(proxy.GetDocTemplateId(), 130u);
    EXPECT_EQ(proxy.SetTitleStringId(9), 0u);
    EXPECT_EQ(proxy.SetTitleStringId(10), 9u);
    EXPECT_EQ(app.GetTitleStringId(), 10u);
    proxy.SetProfileName("Profile");
    EXPECT_EQ(app.ProfileName(), "Profile");
    g_companyName = "Company";
    g_registryName = "Product";
    EXPECT_EQ(proxy.GetCompanyName(), "Company");
    EXPECT_EQ(proxy.GetRegistryName(), "Product");

    EXPECT_FALSE(proxy.IsErrorReported());
    EXPECT_FALSE(proxy.IsRestartRequested());
    proxy.SetErrorReported();
    EXPECT_TRUE(proxy.IsErrorReported());
    EXPECT_FALSE(proxy.IsRestartRequested());
    app.SetCrashFlag(CVek32App::kCrashRestartRequested);
    EXPECT_TRUE(proxy.IsRestartRequested());

    EXPECT_TRUE(proxy.IsIdleEventFree());
    app.SetIdleEvent(std::make_shared<std::atomic<bool>>(false), {});
    EXPECT_FALSE(proxy.IsIdleEventFree());
}

TEST_F(ProxyFixture, SlotsSeventyAndSeventyOneGiveTheSameData) {
    CMainFrame frame;
    ui::setMainWindow(&frame);
    EXPECT_EQ(proxy.GetSyspanelControlData(904), proxy.GetSyspanelControlDataAgain(904));
    EXPECT_EQ(log,
              (std::vector<std::string>{"panels:GetSyspanelControlData", "panels:GetSyspanelControlData"}));
}

TEST_F(ProxyFixture, FrameOperationsWithoutAMainFrameGiveNothing) {
    OstrelServerAppProxy kernel;
    // Another kind of main window is no main frame.
    ui::Window other;
    for (ui::Window* main : {static_cast<ui::Window*>(nullptr), &other}) {
        ui::setMainWindow(main);
        EXPECT_EQ(proxy.GetEditModuleWnd(), nullptr);
        EXPECT_FALSE(proxy.IsPropertyPaneFloating());
        EXPECT_EQ(proxy.RedirectAltKeyUp(&other), nullptr);
        EXPECT_EQ(proxy.GetFirst3DPaneWnd(), nullptr);
        EXPECT_EQ(proxy.GetSecond3DPaneWnd(), nullptr);
        EXPECT_EQ(proxy.GetThird3DPaneWnd(), nullptr);
        EXPECT_FALSE(proxy.IsSecond3DPaneOpen());
        EXPECT_EQ(proxy.GetSyspanelSet(), -1);
        EXPECT_EQ(proxy.GetWindowsProfileCurrentSectionName(), kernel.GetWindowsProfileCurrentSectionName());
        proxy.ShowPropertyPane(0);
        proxy.ActivateSecond3DPane();
        proxy.RedrawCommandBars();
        proxy.ShowDrawingMenuWorkspace();
        proxy.SaveDrawingMenuState();
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(ProxyFixture, FrameOperationsReachTheMainFrame) {
    CMainFrame frame;
    ASSERT_TRUE(frame.Create());
    ui::setMainWindow(&frame);
    EXPECT_EQ(proxy.GetEditModuleWnd(), frame.GetPaneWindow(1011));
    EXPECT_EQ(proxy.GetFirst3DPaneWnd(), frame.GetPaneWindow(1006));
    EXPECT_EQ(proxy.GetSecond3DPaneWnd(), frame.GetPaneWindow(1008));
    EXPECT_EQ(proxy.GetThird3DPaneWnd(), frame.GetPaneWindow(1009));
    ui::Window target;
    EXPECT_EQ(proxy.RedirectAltKeyUp(&target), &frame);

    ui::DockingPane* properties = frame.GetDockingPaneManager().findPane(1007);
    ASSERT_NE(properties, nullptr);
    frame.GetDockingPaneManager().closePane(properties);
    proxy.ShowPropertyPane(0);
    EXPECT_FALSE(properties->isClosed());
    EXPECT_EQ(proxy.IsPropertyPaneFloating(), properties->isFloating());

    // Without a 3D module the second 3D pane has no window, so it is not open.
    ASSERT_EQ(frame.GetPaneByCommand(790), nullptr);
    proxy.ActivateSecond3DPane();
    EXPECT_FALSE(proxy.IsSecond3DPaneOpen());
}

TEST_F(ProxyFixture, LibraryGoingAwayTurnsEveryToolWindowToItsFolder) {
    CZRLibrary library("Parts", "/libraries/parts");
    CZRLibrary other("Other", "/libraries/other");
    CClipartView first(&library);
    CClipartView second(&other);
    CClipartView third(&library);
    proxy.DetachLibraryFromViews(&library);
    EXPECT_EQ(first.Library(), nullptr);
    EXPECT_EQ(second.Library(), &other);
    EXPECT_EQ(third.Library(), nullptr);
    EXPECT_EQ(first.FolderPath(), third.FolderPath());
}

TEST_F(ProxyFixture, DocumentOperationsReachTheApplication) {
    CVek32Doc doc;
    proxy.SetActiveDocument(&doc);
    EXPECT_EQ(proxy.GetActiveDocument(), &doc);
    EXPECT_EQ(app.GetActiveDocument(), &doc);
    out_prompt("Pick a point");
    proxy.CancelAllCommands();
    EXPECT_EQ(CurrentPrompt(), QString());
    EXPECT_FALSE(proxy.BlockPaintAllDocuments(true));
    proxy.SetActiveDocument(nullptr);
    EXPECT_EQ(proxy.GetActiveDocument(), nullptr);
    EXPECT_TRUE(log.empty());
}

namespace {

class Forms : public OstrelServerAppProxy {
public:
    void PushPropertyForm(CBaseDockFormView*, CVek32Doc*, bool show) override { shows.push_back(show); }
    std::vector<bool> shows;
};

class ThreeDCommand : public ZR3DGateway {
public:
    bool IsBusy() const override { return busy; }
    int CurrentCommandId() const override { return command; }
    bool busy = false;
    int command = 77;
};

} // namespace

TEST_F(ProxyFixture, AThreeDCommandKeepsThePropertyPaneHiddenOnceTheUserClosedIt) {
    CMainFrame frame;
    ASSERT_TRUE(frame.Create());
    ui::setMainWindow(&frame);
    Forms forms;
    GetServerAppProxyTargets().panels = &forms;
    ThreeDCommand threeD;
    Set3DGateway(&threeD);
    ui::DockingPane* properties = frame.GetDockingPaneManager().findPane(1007);
    ASSERT_NE(properties, nullptr);

    proxy.PushPropertyForm(nullptr, nullptr, true);      // docked and shown: nothing remembered
    frame.GetDockingPaneManager().closePane(properties); // the user closes it during the command
    proxy.PopPropertyForm();
    proxy.PushPropertyForm(nullptr, nullptr, true); // the command's next form stays hidden
    threeD.command = 78;
    proxy.PushPropertyForm(nullptr, nullptr, true); // another command shows its forms
    threeD.command = 77;
    threeD.busy = true;
    proxy.PushPropertyForm(nullptr, nullptr, true); // a busy module is not asked
    EXPECT_EQ(forms.shows, (std::vector<bool>{true, false, true, true}));
    Set3DGateway(nullptr);
}
