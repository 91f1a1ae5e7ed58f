/*
 * Gives the kernel a single object to call for what it needs from the program. A few queries have
 * a fixed answer here, the start-page bitmap id and the auxiliary value live in the object itself,
 * and the remaining slots are defined out of line, with the application pointer and the target
 * groups to draw on. The groups are reached through a mutable reference and start as null, so a
 * part has to register its group before the first kernel call that needs a real answer from it.
 */
#pragma once
// The program's side of the kernel's application proxy: the kernel's only way to the application,
// the main frame, its command bars, panes and tool windows, the system panel and the other panes.

#include "kernel_api/ostrel_server_app_proxy.h"

#include <map>

// The forward declaration is enough because this header only stores and returns a pointer; code
// that calls into the application through it must include the full class.
class CVek32App;

// The parts of the program the proxy reaches that come after it: each group is an object that
// answers its slots of the kernel interface and is the kernel's own "nothing there" until that
// part registers its own. The proxy keeps its gates (main frame, command-bars mode) before them.
struct ServerAppProxyTargets {
    // The system panel, property window, bird's-eye view, diagnostics window, manipulator panels
    // and the sketch options dialog.
    OstrelServerAppProxy* panels = nullptr;
    // The automenu toolbar, the status line, command-bar images, add-on toolbars and menus, the
    // tabbed main bar, tool windows, image documents, the form pane, splitters, popup menus, the
    // floating object toolbar, embedded help, the PDM mode and child-frame panes.
    OstrelServerAppProxy* frameParts = nullptr;
    // Help, text browsers, the icon list, command states, add-on application commands, the crash
    // reporter's context and drops from the library browser.
    OstrelServerAppProxy* appParts = nullptr;
};

// The targets in use; each null group answers as absent.
ServerAppProxyTargets& GetServerAppProxyTargets();

// The slots are marked `override`, so a signature changed in the kernel interface stops the build
// here instead of leaving a new, unrelated function that the kernel would never call. Changing a
// parameter type therefore means changing both headers together.
class ServerAppProxy : public OstrelServerAppProxy {
public:
    // Only the starting value: SetStartPageBitmapId replaces the number kept in one proxy object
    // and leaves this constant as it is.
    static constexpr int kStartPageBitmapId = 476;

    // The pointer is stored without a check and has no setter, so the proxy stays tied to this
    // application for its whole life, and the application has to outlive any use of it through the
    // proxy.
    explicit ServerAppProxy(CVek32App* application) : m_application(application) {}
    // Returns exactly what the constructor was given, null included. The pointer is to a non-const
    // application even when the proxy itself is const.
    CVek32App* Application() const { return m_application; }

    // Fixed to true whatever target groups are registered, so it is no proof that a particular
    // pane or toolbar exists yet.
    bool HasUserInterface() const override { return true; }
    bool IsTextBrowsersBlocked() const override { return false; }
    bool HasDocumentWindows() const override { return true; }
    bool IsEmbeddedOnly() const override { return false; }
    // Defined out of line, unlike the fixed answers around it, as are the other edition queries; a
    // caller should not assume a constant here.
    bool IsEdGEdition() const override;
    bool IsBatchRun() const override { return false; }
    bool IsEdHEdition() const override;
    bool IsEdIEdition() const override;
    bool IsEdHAdministratorEdition() const override;
    bool IsAutomationOnly() const override { return false; }

    // Callable on a const proxy, while GetActiveDocument below is not, so code holding a const
    // reference can ask for the template but not for the document.
    ui::DocTemplate* GetDocTemplate() const override;
    CVek32Doc* GetActiveDocument() override;
    void SetActiveDocument(CVek32Doc* document) override;
    void OnDocumentClosed(CVek32Doc* document) override;
    int GetHelpContext() override;
    int SetHelpContext(int context, const QString* helpFile) override;
    bool ShowHelp() override;
    void CancelAllCommands() override;
    void CancelCurrentCommand() override;
    bool BlockPaintAllDocuments(bool block) override;
    void RepaintDocuments() override;

    bool RunTextBrowser(int browser, const QString& a, const QString& b) override;
    int SetTextBrowsersEditMode(int value) override;
    bool RunTextBrowserByHotKey(unsigned key, const QString& a, const QString& b, int c) override;
    int GetTextBrowserMenuTexts(QStringList* texts) override;

    int GetIconCount() override;
    ZRIconHandle GetIcon(int index) override;
    // Returns nothing, whereas AddIcon returns an int, so a caller that needs a number back for
    // its icon cannot get it from this call.
    void AddResourceIcon(unsigned id) override;
    int AddIcon(ZRIconHandle icon) override;
    int GetDocumentIconIndex(const QString& path) override;
    void ReplaceDocumentIcon(const QString& path, ZRIconHandle icon) override;

    CZRView* GetBirdsEyeViewView() override;
    void OnActiveViewChanged(CZRView* view) override;
    void OnViewZoomChanged(const ZRGC* gc) override;
    void RedrawBirdsEyeView() override;

    void PushPropertyForm(CBaseDockFormView* form, CVek32Doc* document, bool show) override;
    // Takes no form, so the caller cannot say which one it means; the order of the surrounding
    // PushPropertyForm calls is all it controls.
    void PopPropertyForm() override;
    CBaseDockFormView* GetTopPropertyFormChild() override;
    ui::Window* GetTopPropertyHeaderWnd() override;
    CBaseDockFormView* GetTopPropertyForm() override;
    CPropWnd* GetPropertyWindow() override;
    void ShowPropertyPane(int) override;
    bool IsPropertyPaneFloating() override;
    void InvalidatePropertyLayout() override;
    ui::Window* GetEditModuleWnd() override;

    bool ShowSyspanelSet(int set) override;
    int GetSyspanelSet() override;
    bool SetSyspanelControls(const std::vector<SysPanelControlDef>& controls) override;
    void EnableSyspanelControl(int id, bool enable) override;
    void DisableSyspanelControls() override;
    void UpdateSyspanelFilterStates() override;
    void UpdateSyspanelHatchControls() override;
    QString GetSyspanelHatchPattern() override;
    QString GetSyspanelFontName() override;
    void SetSyspanelDouble(ZRDocument* document, int id, double value, int variable) override;
    void SetSyspanelInt(ZRDocument* document, int id, int value, int variable) override;
    void SetSyspanelData(ZRDocument* document, int id, const PanelData& data) override;
    void SetSyspanelFont(ZRDocument* document, int id, const QString* font) override;
    void SetSyspanelValue(ZRDocument* document, int id, const SysPanelValue& value) override;
    // Takes a panel value apart into a number and a variable. The variable comes out as a short
    // while SetSyspanelDouble takes an int: 12 passes through both unchanged, but 40000 would not
    // fit the short, whose usual upper limit is 32767.
    void SplitSyspanelDouble(const SysPanelValue* value, double* number, short* variable) override;
    void SplitSyspanelInt(const SysPanelValue* value, int* number, short* variable) override;
    // The control's value goes out through the pointer; the returned int is a separate result and
    // must not be taken for the value.
    int GetSyspanelInt(int id, int* value) override;
    void SetSyspanelFilterButtonRes(int id, int icon, int tooltip) override;
    // Differs from SetSyspanelFilterButtonRes only in the tooltip, which is text passed by pointer
    // here and an int there; the icon is an int in both.
    void SetSyspanelFilterButton(int id, int icon, const QString* tooltip) override;
    void SetSyspanelControlState(int id, bool checked, bool disabled) override;
    // The returned bool stands apart from the two states written through the pointers. Nothing in
    // the signature promises that they are written when it is false, so initialise both before the
    // call.
    bool GetSyspanelControlState(int id, bool* checked, bool* disabled) override;
    PanelData GetSyspanelControlData(int id) override;
    PanelData GetSyspanelControlDataAgain(int id) override;

    void ExecuteAutoMenuCommand(unsigned button, CZRView* view) override;
    void UpdateAutoMenuCommandUI(ui::CommandUpdate* update, CZRView* view) override;
    AutoToolBarProxy* GetAutoToolBarProxy() override;
    ui::MenuTemplate* CreateAutoToolBarMenu() override;
    void ResetAutoToolBarStickyButton() override;
    unsigned FinishAutoToolBarStickyButton(CZRView* view) override;
    StatusLineProxy* GetStatusLineProxy() override;

    bool IsRestartRequested() override;
    bool IsErrorReported() override;
    void SetErrorReported() override;
    // The pointer is to a const table, so callers can read the accelerators but not edit them
    // through it, and unlike a reference it can be null.
    const std::vector<ui::Accelerator>* GetMainFrameAccelTable() override;
    int OnDropLibraryData(const QMimeData* data, int effect, QPoint point, ui::Window* view) override;

    void SetCommandState(unsigned id, bool enabled, bool checked) override;
    void ResetCommandState(unsigned id) override;
    bool GetCommandState(unsigned id, bool* enabled, bool* checked) override;
    void OnAppCommand(unsigned id) override;
    void OnUpdateAppCommand(ui::CommandUpdate* update) override;
    unsigned AddAppCommand(IApplicationCommand* command, unsigned iconId, ZRIconHandle small,
                           ZRIconHandle large) override;
    void SetCommandIcon(unsigned id, ZRIconHandle icon) override;
    void SetCommandIconResource(unsigned id, unsigned iconId) override;
    IApplicationCommand* GetAppCommand(unsigned id) override;
    unsigned FindManagedAppCommand(const QUuid& key, int number) override;
    bool IsToolCreated(const QString& key) override;
    void SetToolCreated(const QString& key) override;

    bool AddMenuPopup(const QString& a, const ui::MenuTemplate* b, int c, unsigned d,
                      const QString& e) override;
    bool AddMenuCommand(const QString& a, unsigned b, int c, unsigned d) override;
    void UpdateInstalledLibrariesMenu() override;
    ZRIconHandle LoadDocumentTypeIcon() override;
    bool AddAutoToolBarBitmap(int, unsigned bitmapId, int, int* imageIds, int count) override;
    // The span only points at the caller's button ids. Whatever has to remember them after the
    // call must copy them, or it is left with a view of an array that may be gone.
    unsigned CreateAppToolBar(const QString& key, const QString& name, unsigned smallBitmap,
                              unsigned largeBitmap, std::span<const unsigned> buttons, bool visible,
                              unsigned dockPosition) override;
    bool IsAppToolBarVisible(const QString& key, int, const QString& name) override;
    bool ShowAppToolBar(const QString& key, int, bool visible, const QString& name) override;
    bool IsToolBarVisible(unsigned barId) override;
    bool ShowToolBar(unsigned barId, bool visible) override;

    QString GetCompanyName() override;
    QString GetRegistryName() override;
    bool IsIdleEventFree() override;
    ui::Window* RedirectAltKeyUp(ui::Window* window) override;
    ui::Window* GetFirst3DPaneWnd() override;
    ui::Window* GetSecond3DPaneWnd() override;
    ui::Window* GetThird3DPaneWnd() override;

    // The returned command target is the handle for the image: its type is what
    // CreateImageViewFrame and GetDibDocumentImage take as their document.
    ui::CommandTarget* OpenImageDocument(const QString& path) override;
    bool CreateImageViewFrame(ui::CommandTarget* document, const QString& title, ui::Window* owner,
                              int flag) override;
    ZRBitmapHandle GetDibDocumentImage(ui::CommandTarget* document) override;

    unsigned CreateAppToolBarWithButtons(const QString& key, const QString& name,
                                         std::span<const unsigned> buttons, bool visible) override;
    bool SetCommandBitmaps(std::span<const unsigned> ids, ZRBitmapHandle small,
                           ZRBitmapHandle large) override;
    // The elements are not const, unlike the command ids of SetCommandBitmaps, so the call can
    // write into the caller's array. The span brings its own length, which AddAutoToolBarBitmap
    // needs as a separate count.
    bool AddAutoToolBarBitmapHandle(std::span<int> imageIds, ZRBitmapHandle bitmap, int) override;
    int AddAutoToolBarIcon(ZRIconHandle icon) override;
    // The two ids share a type, and so do the two flags at the end, so swapping either pair still
    // compiles; check the argument order at each call.
    bool AddCommandSetTab(const QString& caption, const QUuid& set, const QString& key, unsigned smallBitmap,
                          unsigned largeBitmap, std::span<const unsigned> ids, const QUuid& before,
                          bool visible, bool standardButtons) override;
    int GetCommandSetTabCount() override;
    bool GetCommandSetTab(int index, QUuid* set, QString* caption, bool* visible) override;
    bool SetCommandSetTabVisible(const QUuid& set, bool visible) override;
    void SetDefaultCommandSet(int viewKind, const QUuid& set) override;
    void RedrawCommandBars() override;

    int ReadAnnotationIndex(ZRAnnotationList* list, const QString& path) override;
    bool EditSketchGlobalOptions(ZRSketchGlobalOptions* options) override;
    void SetProfileName(const QString& name) override;
    unsigned GetDocTemplateId() override;
    unsigned SetDocTemplateId(unsigned id) override;
    unsigned GetTitleStringId() override;
    unsigned SetTitleStringId(unsigned id) override;

    ui::Window* CreateAppWindowPane(const QString& name, int kind, const QString& title, const QRect& rect,
                                    unsigned flags) override;
    // No window pointer is passed: the window is picked by name together with kind, the same two
    // arguments CreateAppWindowPane takes.
    bool IsToolWindowVisible(const QString& name, int kind) override;
    void ShowToolWindow(const QString& name, int kind, bool show) override;
    void SetToolWindowTitle(const QString& name, int kind, const QString& title) override;
    void SetToolWindowIcon(const QString& name, int kind, ZRIconHandle icon) override;

    bool SetCartulaMode(bool on) override;
    void ActivateSecond3DPane() override;
    bool IsSecond3DPaneOpen() override;
    QString GetProfileFileExtension() override;
    void ShowDrawingMenuWorkspace() override;
    void SaveDrawingMenuState() override;
    QString GetWindowsProfileCurrentSectionName() override;
    void ShowHelpTopic(const QString& topic, int value) override;
    void CloseHelpTopic() override;
    // Writes the path into the caller's string and returns nothing, so the return gives no sign of
    // failure.
    void GetApplicationsIniPath(QString* path) override;
    void RegisterDocumentPanes(CVek32Doc* document) override;

    void RefreshSplitBars(ui::Window* window) override;
    void ShowFormPane(CBaseDockFormView* form) override;
    void CloseFormPane() override;
    void FitFormPane() override;
    int UpdateProfileComboBoxes(const QStringList& names, const std::vector<unsigned>& colours) override;
    // The bitmap ids, command id lists and icon pairs come as bare pointers without counts, so
    // where each ends has to be settled by the data itself or by agreement with the caller.
    unsigned TrackPopupMenu(ui::MenuTemplate* menu, unsigned flags, int x, int y, ui::Window* owner,
                            const unsigned* bitmapIds, const unsigned* const* commandIdLists,
                            const ZRIconCommandPair* iconPairs, const QRect* excluded,
                            unsigned options) override;
    void ShowPopupToolbarForView(CZRView* view) override;
    void DetachLibraryFromViews(CZRLibrary* library) override;

    // Answered from the member without going through a target group: 476 at first, and after
    // SetStartPageBitmapId(500) it returns 500.
    int GetStartPageBitmapId() override { return m_startPageBitmapId; }
    int GetAuxValue() override { return m_auxValue; }
    void SetStartPageBitmapId(int id) override { m_startPageBitmapId = id; }
    // Stored as given, with no range check.
    void SetAuxValue(int value) override { m_auxValue = value; }
    DiagnosticsWindowProxy* GetDiagnosticsWindow() override;
    CManipPanelProxy* GetFirstManipPanel() override;
    CManipPanelProxy* GetSecondManipPanel() override;
    void HidePopupToolbar() override;
    GenerateDumpFileAppContext* GetDumpFileContext() override;

private:
    // 3D command id -> the property pane was left hidden during that command.
    std::map<int, bool> m_3dCommandPropertyPane;
    CVek32App* m_application; // not owned
    // Kept per proxy object, so a second proxy would start again from the default.
    int m_startPageBitmapId = kStartPageBitmapId;
    int m_auxValue = 0;
};

// The profile file extension and the add-on list file name of an edition code.
QString ProfileFileExtensionOf(unsigned editionCode);
// Needs no proxy, since the edition code is an argument; the name for any code can be asked for
// before one exists.
QString ApplicationsIniNameOf(unsigned editionCode);
