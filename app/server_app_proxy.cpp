/*
 * Serves requests made through the proxy interface by routing them to whatever can answer. Some go
 * straight to m_application, some to the main frame, and the rest to three registered targets:
 * panels, frameParts and appParts. A target is looked up at the time of the call, and a group with
 * none falls back to a plain OstrelServerAppProxy. Many calls first pass a gate that needs a main
 * frame, in places also a certain command-bars mode, and otherwise give a fixed neutral value. The
 * main state kept between calls is the property pane record for 3D commands.
 */
#include "app/server_app_proxy.h"
#include "app/crash_report_context.h"

#include "app/edition.h"
#include "app/settings.h"
#include "app/vek32_app.h"
#include "frame/frame_ids.h"
#include "frame/main_frame.h"
#include "kernel_api/documents/zr_3d_gateway.h"
#include "kernel_api/global_container.h"
#include "library/clipart_view.h"
#include "platform/core/program_folder.h"
#include "platform/ui/command_bars.h"
#include "platform/ui/docking.h"
#include "platform/ui/resource_icons.h"
#include "platform/ui/window.h"

#include <QDockWidget>
#include <QIcon>

#include <array>

namespace {

// The number by which the main frame finds the second 3D pane. ActivateSecond3DPane and
// IsSecond3DPaneOpen share it so that both act on the same pane; GetSecond3DPaneWnd goes by a pane
// id instead.
constexpr unsigned kSecond3DPaneCommand = 790;

// Only the pointer to the text is kept, so the text has to be a literal or something else that
// outlives the table.
struct EditionText {
    unsigned code;
    const char* text;
};

// Codes are compared whole and not as bit masks, so 3 matches no row although 1 and 2 do. 128 has
// no row either, which sends GetProfileFileExtension to the base class answer. The row count is
// part of the type and has to change with the rows.
constexpr std::array<EditionText, 10> kProfileExtensions = {{
    {1, "EdBenv"},
    {2, "EdBenv"},
    {4, "EdCenv"},
    {8, "EdDenv"},
    {16, "EdJenv"},
    {32, "EdJEdDenv"},
    {64, "EdGenv"},
    {256, "EdKenv"},
    {512, "EdLenv"},
    {1024, "EdMenv"},
}};

// Lists just the editions whose file name differs from the common one; ApplicationsIniNameOf
// supplies Applications.ini for the others. 256 and 1024 share a name.
constexpr std::array<EditionText, 3> kApplicationsIniNames = {{
    {256, "EdHApplications.ini"},
    {512, "EdIApplications.ini"},
    {1024, "EdHApplications.ini"},
}};

// The first match wins, so a second row with the same code would never be reached. Null means that
// there is no row, and each caller then picks its own fallback: an empty string or a default name.
template <std::size_t N> const char* TextOf(const std::array<EditionText, N>& table, unsigned code) {
    for (const EditionText& row : table)
        if (row.code == code)
            return row.text;
    return nullptr;
}

// A group of targets that nothing registered: the kernel's own answers.
OstrelServerAppProxy& Target(OstrelServerAppProxy* registered) {
    // One default object stands in for all three groups and lives until the program ends. A
    // registered pointer is used as it is, so its object must stay alive for as long as it is
    // registered.
    static OstrelServerAppProxy absent;
    return registered ? *registered : absent;
}

// The three accessors read the registry afresh on each call, so setting or clearing a target takes
// effect with the next request. Keeping the returned reference for later would miss such a change.
OstrelServerAppProxy& Panels() {
    return Target(GetServerAppProxyTargets().panels);
}
OstrelServerAppProxy& FrameParts() {
    return Target(GetServerAppProxyTargets().frameParts);
}
OstrelServerAppProxy& AppParts() {
    return Target(GetServerAppProxyTargets().appParts);
}

bool CommandBarsMode() {
    // Any nonzero number from the container counts as command-bars mode. Nothing is cached, so the
    // gates below follow a change of mode at once.
    return GlobalContainer::Instance().CommandBarsMode() != 0;
}

// Operations that need the main frame give `absent` without it.
template <typename Result, typename Operation> Result WithFrame(Result absent, Operation operation) {
    // The type of the absent value fixes the return type. That is why unsigned results pass 0u,
    // and why callers that pass nullptr spell out the pointer type. The operation runs before this
    // returns, so lambdas may capture the caller's arguments by reference.
    CMainFrame* frame = GetMainFrame();
    return frame ? operation(*frame) : absent;
}
template <typename Operation> void WithFrame(Operation operation) {
    // The form without a result drops the operation silently when there is no frame; the caller
    // gets no sign of it.
    if (CMainFrame* frame = GetMainFrame())
        operation(*frame);
}

// Operations of the command bars: main frame and command-bars mode.
template <typename Result, typename Operation> Result WithCommandBars(Result absent, Operation operation) {
    // The mode is tested first, so outside it the operation does not run even with a frame. A
    // wrong mode and a missing frame give the same value, and callers cannot tell them apart.
    return CommandBarsMode() ? WithFrame(absent, operation) : absent;
}
// Operations of the automenu toolbar's own images: only outside command-bars mode.
template <typename Result, typename Operation> Result WithoutCommandBars(Result absent, Operation operation) {
    // The mode test is the reverse of the one in WithCommandBars: with a frame present, exactly
    // one of the two helpers runs its operation.
    return CommandBarsMode() ? absent : WithFrame(absent, operation);
}

} // namespace

ServerAppProxyTargets& GetServerAppProxyTargets() {
    // Returned by reference, so that whoever fills in the pointers changes the very object that
    // Panels, FrameParts and AppParts read. A function-local static is built on first use, which
    // makes it usable from other static initialisers.
    static ServerAppProxyTargets targets;
    return targets;
}

QString ProfileFileExtensionOf(unsigned editionCode) {
    // For example, 64 gives EdGenv, while 128 finds no row and gives an empty string, which
    // GetProfileFileExtension takes as "unknown".
    const char* text = TextOf(kProfileExtensions, editionCode);
    return text ? QString::fromLatin1(text) : QString();
}

QString ApplicationsIniNameOf(unsigned editionCode) {
    // Unlike the extension, the name is never empty: 512 gives EdIApplications.ini, and 1, which
    // has no row, gives Applications.ini.
    const char* text = TextOf(kApplicationsIniNames, editionCode);
    return QString::fromLatin1(text ? text : "Applications.ini");
}

// Editions.

bool ServerAppProxy::IsEdGEdition() const {
    // The edition tests compare the code for equality and do not test single bits, in line with
    // the table lookups above.
    return GetEditionCode() == edition::kEdG;
}
bool ServerAppProxy::IsEdHEdition() const {
    return GetEditionCode() == edition::kEdH;
}
bool ServerAppProxy::IsEdIEdition() const {
    return GetEditionCode() == edition::kEdI;
}
bool ServerAppProxy::IsEdHAdministratorEdition() const {
    return GetEditionCode() == edition::kEdHAdministrator;
}

// Documents, help and commands.

ui::DocTemplate* ServerAppProxy::GetDocTemplate() const {
    return AppParts().GetDocTemplate();
}
CVek32Doc* ServerAppProxy::GetActiveDocument() {
    // m_application is used without a null check here and in the other direct forwards to it, so
    // it has to be set before any of them is called.
    return m_application->GetActiveDocument();
}
void ServerAppProxy::SetActiveDocument(CVek32Doc* document) {
    m_application->SetActiveDocument(document);
}
void ServerAppProxy::OnDocumentClosed(CVek32Doc* document) {
    // With no main frame there is nobody to tell, and the notice is dropped.
    WithFrame([&](CMainFrame& frame) { frame.OnDocumentClosed(document); });
}
int ServerAppProxy::GetHelpContext() {
    // Help requests have no frame gate. They reach appParts even before a main window exists, and
    // the base class answers when no target is registered.
    return AppParts().GetHelpContext();
}
int ServerAppProxy::SetHelpContext(int context, const QString* helpFile) {
    return AppParts().SetHelpContext(context, helpFile);
}
bool ServerAppProxy::ShowHelp() {
    return AppParts().ShowHelp();
}
void ServerAppProxy::CancelAllCommands() {
    m_application->CancelAllCommands(nullptr);
}
void ServerAppProxy::CancelCurrentCommand() {
    m_application->CancelCurrentCommand(nullptr);
}
bool ServerAppProxy::BlockPaintAllDocuments(bool block) {
    return m_application->BlockPaintAllDocuments(block);
}
void ServerAppProxy::RepaintDocuments() {
    m_application->RepaintDocuments();
}

// Text browsers and the icon list belong to the application.

bool ServerAppProxy::RunTextBrowser(int browser, const QString& a, const QString& b) {
    // Like the help requests, the text browser and icon calls depend on appParts alone. Wrapping
    // them in WithFrame would make them fail during startup, before there is a frame.
    return AppParts().RunTextBrowser(browser, a, b);
}
int ServerAppProxy::SetTextBrowsersEditMode(int value) {
    return AppParts().SetTextBrowsersEditMode(value);
}
bool ServerAppProxy::RunTextBrowserByHotKey(unsigned key, const QString& a, const QString& b, int c) {
    return AppParts().RunTextBrowserByHotKey(key, a, b, c);
}
int ServerAppProxy::GetTextBrowserMenuTexts(QStringList* texts) {
    return AppParts().GetTextBrowserMenuTexts(texts);
}
int ServerAppProxy::GetIconCount() {
    return AppParts().GetIconCount();
}
ZRIconHandle ServerAppProxy::GetIcon(int index) {
    return AppParts().GetIcon(index);
}
void ServerAppProxy::AddResourceIcon(unsigned id) {
    AppParts().AddResourceIcon(id);
}
int ServerAppProxy::AddIcon(ZRIconHandle icon) {
    return AppParts().AddIcon(icon);
}
int ServerAppProxy::GetDocumentIconIndex(const QString& path) {
    return AppParts().GetDocumentIconIndex(path);
}
void ServerAppProxy::ReplaceDocumentIcon(const QString& path, ZRIconHandle icon) {
    AppParts().ReplaceDocumentIcon(path, icon);
}

// The bird's-eye view and the property window.

CZRView* ServerAppProxy::GetBirdsEyeViewView() {
    // The frame itself is not used by the operation. The test is purely a gate that keeps the
    // panels from being asked while there is no main window.
    return WithFrame<CZRView*>(nullptr, [](CMainFrame&) { return Panels().GetBirdsEyeViewView(); });
}
void ServerAppProxy::OnActiveViewChanged(CZRView* view) {
    WithFrame([&](CMainFrame&) { Panels().OnActiveViewChanged(view); });
}
void ServerAppProxy::OnViewZoomChanged(const ZRGC* gc) {
    WithFrame([&](CMainFrame&) { Panels().OnViewZoomChanged(gc); });
}
void ServerAppProxy::RedrawBirdsEyeView() {
    WithFrame([](CMainFrame&) { Panels().RedrawBirdsEyeView(); });
}
namespace {
// The 3D module, when the property pane is out of the way (floating or closed) and the module is
// free; null otherwise.
const ZR3DGateway* ThreeDCommandWithPaneAside(const ui::DockingPane* properties) {
    const ZR3DGateway* threeD = Get3DGateway();
    // A missing pane is accepted before any call on it, so the later tests never see null. An
    // open, docked pane makes the result null, and then both callers leave their record as it was.
    const bool aside = !properties || properties->isClosed() || properties->isFloating();
    return threeD && aside && !threeD->IsBusy() ? threeD : nullptr;
}
} // namespace

// Uses m_3dCommandPropertyPane, which PopPropertyForm fills: per 3D command, true means that the
// pane was closed or missing when a form was last popped. If command 5 left true behind, its next
// push with show set reaches the panel with show cleared, and the pane the user closed does not
// come back.
void ServerAppProxy::PushPropertyForm(CBaseDockFormView* form, CVek32Doc* document, bool show) {
    WithFrame([&](CMainFrame& frame) {
        const ui::DockingPane* properties = frame.GetDockingPaneManager().findPane(frameid::PaneProperties);
        // try_emplace leaves an existing entry alone and adds false for a command met for the
        // first time, so a first push keeps the caller's choice. The record can turn show off but
        // never on, and the push itself takes place either way.
        if (const ZR3DGateway* threeD = ThreeDCommandWithPaneAside(properties))
            if (m_3dCommandPropertyPane.try_emplace(threeD->CurrentCommandId(), false).first->second)
                show = false;
        Panels().PushPropertyForm(form, document, show);
    });
}
// The pane is examined before the panel pops the form, so the record describes how the pane stood
// while the form was still there. Reversing the two steps could record the effect of the pop
// instead.
void ServerAppProxy::PopPropertyForm() {
    WithFrame([&](CMainFrame& frame) {
        const ui::DockingPane* properties = frame.GetDockingPaneManager().findPane(frameid::PaneProperties);
        if (const ZR3DGateway* threeD = ThreeDCommandWithPaneAside(properties)) {
            // The pane in front of its tab group is the one whose window can be seen.
            const bool shown = properties && !properties->isClosed();
            // A pane without a dock widget counts as not selected. The visible region can be empty
            // even though the pane is not closed, so this is a separate test.
            const bool selected =
                shown && properties->dock() && !properties->dock()->visibleRegion().isEmpty();
            // A shown pane stores false whether or not it is in front; a closed or missing one
            // stores true. Indexing overwrites the earlier entry, so the latest pop decides for
            // that command.
            m_3dCommandPropertyPane[threeD->CurrentCommandId()] = selected ? false : !shown;
        }
        Panels().PopPropertyForm();
    });
}
CBaseDockFormView* ServerAppProxy::GetTopPropertyFormChild() {
    return WithFrame<CBaseDockFormView*>(nullptr,
                                         [](CMainFrame&) { return Panels().GetTopPropertyFormChild(); });
}
ui::Window* ServerAppProxy::GetTopPropertyHeaderWnd() {
    return WithFrame<ui::Window*>(nullptr, [](CMainFrame&) { return Panels().GetTopPropertyHeaderWnd(); });
}
CBaseDockFormView* ServerAppProxy::GetTopPropertyForm() {
    return WithFrame<CBaseDockFormView*>(nullptr, [](CMainFrame&) { return Panels().GetTopPropertyForm(); });
}
CPropWnd* ServerAppProxy::GetPropertyWindow() {
    return WithFrame<CPropWnd*>(nullptr, [](CMainFrame&) { return Panels().GetPropertyWindow(); });
}
void ServerAppProxy::ShowPropertyPane(int) {
    // The method's argument has no influence. If the manager does not know the pane, the call has
    // no effect.
    WithFrame([](CMainFrame& frame) {
        if (ui::DockingPane* pane = frame.GetDockingPaneManager().findPane(frameid::PaneProperties))
            frame.GetDockingPaneManager().showPane(pane, false);
    });
}
bool ServerAppProxy::IsPropertyPaneFloating() {
    return WithFrame(false, [](CMainFrame& frame) {
        const ui::DockingPane* pane = frame.GetDockingPaneManager().findPane(frameid::PaneProperties);
        // Here a missing pane counts as not floating, whereas ThreeDCommandWithPaneAside treats a
        // missing pane as out of the way.
        return pane && pane->isFloating();
    });
}
void ServerAppProxy::InvalidatePropertyLayout() {
    WithFrame([](CMainFrame&) { Panels().InvalidatePropertyLayout(); });
}
ui::Window* ServerAppProxy::GetEditModuleWnd() {
    // The window comes from the frame itself, so this works even when no panels target is
    // registered.
    return WithFrame<ui::Window*>(
        nullptr, [](CMainFrame& frame) { return frame.GetPaneWindow(frameid::PaneEditModule); });
}

// The system panel is the main frame's.

bool ServerAppProxy::ShowSyspanelSet(int set) {
    return WithFrame(false, [&](CMainFrame&) { return Panels().ShowSyspanelSet(set); });
}
int ServerAppProxy::GetSyspanelSet() {
    // Without a frame the answer is -1 and not 0, which could be mistaken for a set number.
    return WithFrame(-1, [](CMainFrame&) { return Panels().GetSyspanelSet(); });
}
bool ServerAppProxy::SetSyspanelControls(const std::vector<SysPanelControlDef>& controls) {
    return WithFrame(false, [&](CMainFrame&) { return Panels().SetSyspanelControls(controls); });
}
void ServerAppProxy::EnableSyspanelControl(int id, bool enable) {
    WithFrame([&](CMainFrame&) { Panels().EnableSyspanelControl(id, enable); });
}
void ServerAppProxy::DisableSyspanelControls() {
    WithFrame([](CMainFrame&) { Panels().DisableSyspanelControls(); });
}
void ServerAppProxy::UpdateSyspanelFilterStates() {
    WithFrame([](CMainFrame&) { Panels().UpdateSyspanelFilterStates(); });
}
void ServerAppProxy::UpdateSyspanelHatchControls() {
    WithFrame([](CMainFrame&) { Panels().UpdateSyspanelHatchControls(); });
}
QString ServerAppProxy::GetSyspanelHatchPattern() {
    return WithFrame(QString(), [](CMainFrame&) { return Panels().GetSyspanelHatchPattern(); });
}
QString ServerAppProxy::GetSyspanelFontName() {
    return WithFrame(QString(), [](CMainFrame&) { return Panels().GetSyspanelFontName(); });
}
void ServerAppProxy::SetSyspanelDouble(ZRDocument* document, int id, double value, int variable) {
    WithFrame([&](CMainFrame&) { Panels().SetSyspanelDouble(document, id, value, variable); });
}
void ServerAppProxy::SetSyspanelInt(ZRDocument* document, int id, int value, int variable) {
    WithFrame([&](CMainFrame&) { Panels().SetSyspanelInt(document, id, value, variable); });
}
void ServerAppProxy::SetSyspanelData(ZRDocument* document, int id, const PanelData& data) {
    WithFrame([&](CMainFrame&) { Panels().SetSyspanelData(document, id, data); });
}
void ServerAppProxy::SetSyspanelFont(ZRDocument* document, int id, const QString* font) {
    WithFrame([&](CMainFrame&) { Panels().SetSyspanelFont(document, id, font); });
}
void ServerAppProxy::SetSyspanelValue(ZRDocument* document, int id, const SysPanelValue& value) {
    WithFrame([&](CMainFrame&) { Panels().SetSyspanelValue(document, id, value); });
}
void ServerAppProxy::SplitSyspanelDouble(const SysPanelValue* value, double* number, short* variable) {
    // Without a frame neither output is written, here and in SplitSyspanelInt. A caller that reads
    // them afterwards has to initialise them first.
    WithFrame([&](CMainFrame&) { Panels().SplitSyspanelDouble(value, number, variable); });
}
void ServerAppProxy::SplitSyspanelInt(const SysPanelValue* value, int* number, short* variable) {
    WithFrame([&](CMainFrame&) { Panels().SplitSyspanelInt(value, number, variable); });
}
int ServerAppProxy::GetSyspanelInt(int id, int* value) {
    // 0 is returned without a frame and the value behind the pointer stays as it was, so it must
    // not be read unless the caller had set it.
    return WithFrame(0, [&](CMainFrame&) { return Panels().GetSyspanelInt(id, value); });
}
void ServerAppProxy::SetSyspanelFilterButtonRes(int id, int icon, int tooltip) {
    WithFrame([&](CMainFrame&) { Panels().SetSyspanelFilterButtonRes(id, icon, tooltip); });
}
void ServerAppProxy::SetSyspanelFilterButton(int id, int icon, const QString* tooltip) {
    WithFrame([&](CMainFrame&) { Panels().SetSyspanelFilterButton(id, icon, tooltip); });
}
void ServerAppProxy::SetSyspanelControlState(int id, bool checked, bool disabled) {
    WithFrame([&](CMainFrame&) { Panels().SetSyspanelControlState(id, checked, disabled); });
}
bool ServerAppProxy::GetSyspanelControlState(int id, bool* checked, bool* disabled) {
    // False without a frame, with both flags left as the caller had them.
    return WithFrame(false,
                     [&](CMainFrame&) { return Panels().GetSyspanelControlState(id, checked, disabled); });
}
PanelData ServerAppProxy::GetSyspanelControlData(int id) {
    return WithFrame(PanelData(), [&](CMainFrame&) { return Panels().GetSyspanelControlData(id); });
}
PanelData ServerAppProxy::GetSyspanelControlDataAgain(int id) {
    // Going through GetSyspanelControlData keeps the frame gate and the default-built result the
    // same for both.
    return GetSyspanelControlData(id);
}

// The automenu toolbar and the status line.

void ServerAppProxy::ExecuteAutoMenuCommand(unsigned button, CZRView* view) {
    // The view is handed on unchecked, null included; the target has to deal with it.
    WithFrame([&](CMainFrame&) { FrameParts().ExecuteAutoMenuCommand(button, view); });
}
void ServerAppProxy::UpdateAutoMenuCommandUI(ui::CommandUpdate* update, CZRView* view) {
    WithFrame([&](CMainFrame&) { FrameParts().UpdateAutoMenuCommandUI(update, view); });
}
AutoToolBarProxy* ServerAppProxy::GetAutoToolBarProxy() {
    // Null without a main frame, so callers have to test the result. The same holds for the menu
    // and status line getters below.
    return WithFrame<AutoToolBarProxy*>(nullptr,
                                        [](CMainFrame&) { return FrameParts().GetAutoToolBarProxy(); });
}
ui::MenuTemplate* ServerAppProxy::CreateAutoToolBarMenu() {
    return WithFrame<ui::MenuTemplate*>(nullptr,
                                        [](CMainFrame&) { return FrameParts().CreateAutoToolBarMenu(); });
}
void ServerAppProxy::ResetAutoToolBarStickyButton() {
    WithFrame([](CMainFrame&) { FrameParts().ResetAutoToolBarStickyButton(); });
}
unsigned ServerAppProxy::FinishAutoToolBarStickyButton(CZRView* view) {
    return WithFrame(0u, [&](CMainFrame&) { return FrameParts().FinishAutoToolBarStickyButton(view); });
}
StatusLineProxy* ServerAppProxy::GetStatusLineProxy() {
    return WithFrame<StatusLineProxy*>(nullptr,
                                       [](CMainFrame&) { return FrameParts().GetStatusLineProxy(); });
}

// Crash flags, accelerators and drops.

bool ServerAppProxy::IsRestartRequested() {
    // The crash flags are kept by the application and not by the proxy. IsErrorReported and
    // SetErrorReported name the same flag, and none of the methods here clears it.
    return m_application->HasCrashFlag(CVek32App::kCrashRestartRequested);
}
bool ServerAppProxy::IsErrorReported() {
    return m_application->HasCrashFlag(CVek32App::kCrashErrorReported);
}
void ServerAppProxy::SetErrorReported() {
    m_application->SetCrashFlag(CVek32App::kCrashErrorReported);
}
const std::vector<ui::Accelerator>* ServerAppProxy::GetMainFrameAccelTable() {
    return AppParts().GetMainFrameAccelTable();
}
int ServerAppProxy::OnDropLibraryData(const QMimeData* data, int effect, QPoint point, ui::Window* view) {
    // The target's answer is not passed back: the caller gets 0 with or without a frame, so the
    // result says nothing about the outcome of the drop.
    WithFrame([&](CMainFrame&) { AppParts().OnDropLibraryData(data, effect, point, view); });
    return 0;
}

// Command states and add-on application commands.

void ServerAppProxy::SetCommandState(unsigned id, bool enabled, bool checked) {
    // Command states belong to appParts and need no frame, so they can be passed on before the
    // main window exists.
    AppParts().SetCommandState(id, enabled, checked);
}
void ServerAppProxy::ResetCommandState(unsigned id) {
    AppParts().ResetCommandState(id);
}
bool ServerAppProxy::GetCommandState(unsigned id, bool* enabled, bool* checked) {
    return AppParts().GetCommandState(id, enabled, checked);
}
void ServerAppProxy::OnAppCommand(unsigned id) {
    AppParts().OnAppCommand(id);
}
void ServerAppProxy::OnUpdateAppCommand(ui::CommandUpdate* update) {
    AppParts().OnUpdateAppCommand(update);
}
unsigned ServerAppProxy::AddAppCommand(IApplicationCommand* command, unsigned iconId, ZRIconHandle small,
                                       ZRIconHandle large) {
    // Outside command-bars mode or without a frame, appParts never sees the command and the caller
    // gets 0. Looking up and running commands by id has no such gate.
    return WithCommandBars(
        0u, [&](CMainFrame&) { return AppParts().AddAppCommand(command, iconId, small, large); });
}
void ServerAppProxy::SetCommandIcon(unsigned id, ZRIconHandle icon) {
    // Icons go to frameParts although the commands are held by appParts. A frame is enough here,
    // whatever the mode.
    WithFrame([&](CMainFrame&) { FrameParts().SetCommandIcon(id, icon); });
}
void ServerAppProxy::SetCommandIconResource(unsigned id, unsigned iconId) {
    WithFrame([&](CMainFrame&) { FrameParts().SetCommandIconResource(id, iconId); });
}
IApplicationCommand* ServerAppProxy::GetAppCommand(unsigned id) {
    return AppParts().GetAppCommand(id);
}
unsigned ServerAppProxy::FindManagedAppCommand(const QUuid& key, int number) {
    return AppParts().FindManagedAppCommand(key, number);
}
bool ServerAppProxy::IsToolCreated(const QString& key) {
    return AppParts().IsToolCreated(key);
}
void ServerAppProxy::SetToolCreated(const QString& key) {
    AppParts().SetToolCreated(key);
}

// Menus, toolbars and images of the command bars.

bool ServerAppProxy::AddMenuPopup(const QString& a, const ui::MenuTemplate* b, int c, unsigned d,
                                  const QString& e) {
    // False can mean the wrong mode, no frame or a refusal by the target. The same goes for
    // AddMenuCommand.
    return WithCommandBars(false, [&](CMainFrame&) { return FrameParts().AddMenuPopup(a, b, c, d, e); });
}
bool ServerAppProxy::AddMenuCommand(const QString& a, unsigned b, int c, unsigned d) {
    return WithCommandBars(false, [&](CMainFrame&) { return FrameParts().AddMenuCommand(a, b, c, d); });
}
void ServerAppProxy::UpdateInstalledLibrariesMenu() {
    WithFrame([](CMainFrame&) { FrameParts().UpdateInstalledLibrariesMenu(); });
}
ZRIconHandle ServerAppProxy::LoadDocumentTypeIcon() {
    // The icon stays valid until the next call; the kernel copies it.
    static QIcon icon;
    // The id is read from the application on each call, so a new id set through SetDocTemplateId
    // is used the next time. An icon that failed to load becomes a null handle and not a pointer
    // to an empty icon.
    icon = LoadResourceIcon(m_application->GetDocTemplateId());
    return icon.isNull() ? nullptr : &icon;
}
bool ServerAppProxy::AddAutoToolBarBitmap(int a, unsigned bitmapId, int c, int* imageIds, int count) {
    // In command-bars mode the array behind imageIds is not touched, so its contents are no image
    // ids after a false result.
    return WithoutCommandBars(false, [&](CMainFrame&) {
        return FrameParts().AddAutoToolBarBitmap(a, bitmapId, c, imageIds, count);
    });
}
unsigned ServerAppProxy::CreateAppToolBar(const QString& key, const QString& name, unsigned smallBitmap,
                                          unsigned largeBitmap, std::span<const unsigned> buttons,
                                          bool visible, unsigned dockPosition) {
    // 0 is returned when the mode or the frame is missing. The span only refers to the caller's
    // array, which has to stay valid during the call.
    return WithCommandBars(0u, [&](CMainFrame&) {
        return FrameParts().CreateAppToolBar(key, name, smallBitmap, largeBitmap, buttons, visible,
                                             dockPosition);
    });
}
bool ServerAppProxy::IsAppToolBarVisible(const QString& key, int b, const QString& name) {
    // Asking about a toolbar or showing it needs just the frame, while creating one also needs the
    // mode. Outside command-bars mode these calls therefore still reach frameParts.
    return WithFrame(false, [&](CMainFrame&) { return FrameParts().IsAppToolBarVisible(key, b, name); });
}
bool ServerAppProxy::ShowAppToolBar(const QString& key, int b, bool visible, const QString& name) {
    return WithFrame(false, [&](CMainFrame&) { return FrameParts().ShowAppToolBar(key, b, visible, name); });
}
bool ServerAppProxy::IsToolBarVisible(unsigned barId) {
    return WithFrame(false, [&](CMainFrame&) { return FrameParts().IsToolBarVisible(barId); });
}
bool ServerAppProxy::ShowToolBar(unsigned barId, bool visible) {
    return WithFrame(false, [&](CMainFrame&) { return FrameParts().ShowToolBar(barId, visible); });
}

// Settings, idle and the frame's panes.

QString ServerAppProxy::GetCompanyName() {
    // Read from the global at the time of the call, as is the registry name, so a later change of
    // the global is seen by the next caller.
    return g_companyName;
}
QString ServerAppProxy::GetRegistryName() {
    return g_registryName;
}
bool ServerAppProxy::IsIdleEventFree() {
    return m_application->IsIdleEventFree();
}
ui::Window* ServerAppProxy::RedirectAltKeyUp(ui::Window* window) {
    return WithFrame<ui::Window*>(nullptr, [&](CMainFrame& frame) {
        // A null window is allowed and becomes an empty handle, so the frame is called in either
        // case. The result is the frame itself and not the window passed in.
        frame.RedirectAltKeyUp(window ? window->handle() : ui::WindowHandle{});
        return static_cast<ui::Window*>(&frame);
    });
}
ui::Window* ServerAppProxy::GetFirst3DPaneWnd() {
    return WithFrame<ui::Window*>(
        nullptr, [](CMainFrame& frame) { return frame.GetPaneWindow(frameid::Pane3DFirst); });
}
ui::Window* ServerAppProxy::GetSecond3DPaneWnd() {
    return WithFrame<ui::Window*>(
        nullptr, [](CMainFrame& frame) { return frame.GetPaneWindow(frameid::Pane3DSecond); });
}
ui::Window* ServerAppProxy::GetThird3DPaneWnd() {
    return WithFrame<ui::Window*>(
        nullptr, [](CMainFrame& frame) { return frame.GetPaneWindow(frameid::Pane3DThird); });
}

// Raster images.

ui::CommandTarget* ServerAppProxy::OpenImageDocument(const QString& path) {
    // Opening an image and fetching its bitmap work without a main frame; only giving the document
    // a view frame requires one.
    return FrameParts().OpenImageDocument(path);
}
bool ServerAppProxy::CreateImageViewFrame(ui::CommandTarget* document, const QString& title,
                                          ui::Window* owner, int flag) {
    return WithFrame(
        false, [&](CMainFrame&) { return FrameParts().CreateImageViewFrame(document, title, owner, flag); });
}
ZRBitmapHandle ServerAppProxy::GetDibDocumentImage(ui::CommandTarget* document) {
    return FrameParts().GetDibDocumentImage(document);
}

// Add-on toolbars, bitmaps and the tabbed main bar.

unsigned ServerAppProxy::CreateAppToolBarWithButtons(const QString& key, const QString& name,
                                                     std::span<const unsigned> buttons, bool visible) {
    return WithCommandBars(0u, [&](CMainFrame&) {
        // This has the same gate as CreateAppToolBar and gives 0 when it fails.
        return FrameParts().CreateAppToolBarWithButtons(key, name, buttons, visible);
    });
}
bool ServerAppProxy::SetCommandBitmaps(std::span<const unsigned> ids, ZRBitmapHandle small,
                                       ZRBitmapHandle large) {
    return WithCommandBars(false,
                           [&](CMainFrame&) { return FrameParts().SetCommandBitmaps(ids, small, large); });
}
bool ServerAppProxy::AddAutoToolBarBitmapHandle(std::span<int> imageIds, ZRBitmapHandle bitmap, int c) {
    // The span is writable so that the target can fill in the caller's array. When the gate fails,
    // the array stays as it was.
    return WithoutCommandBars(
        false, [&](CMainFrame&) { return FrameParts().AddAutoToolBarBitmapHandle(imageIds, bitmap, c); });
}
int ServerAppProxy::AddAutoToolBarIcon(ZRIconHandle icon) {
    // Failure of the gate is -1 here, so callers should test for a negative number and not for 0.
    return WithoutCommandBars(-1, [&](CMainFrame&) { return FrameParts().AddAutoToolBarIcon(icon); });
}
bool ServerAppProxy::AddCommandSetTab(const QString& caption, const QUuid& set, const QString& key,
                                      unsigned smallBitmap, unsigned largeBitmap,
                                      std::span<const unsigned> ids, const QUuid& before, bool visible,
                                      bool standardButtons) {
    // Adding a tab needs command-bars mode. Counting, reading and hiding tabs need only the frame
    // and otherwise rest on what frameParts answers.
    return WithCommandBars(false, [&](CMainFrame&) {
        return FrameParts().AddCommandSetTab(caption, set, key, smallBitmap, largeBitmap, ids, before,
                                             visible, standardButtons);
    });
}
int ServerAppProxy::GetCommandSetTabCount() {
    return WithFrame(0, [](CMainFrame&) { return FrameParts().GetCommandSetTabCount(); });
}
bool ServerAppProxy::GetCommandSetTab(int index, QUuid* set, QString* caption, bool* visible) {
    // The index is passed on without a range check. Without a frame the outputs stay unwritten,
    // but GetCommandSetTabCount then gives 0, so a loop over the tabs does not get this far.
    return WithFrame(
        false, [&](CMainFrame&) { return FrameParts().GetCommandSetTab(index, set, caption, visible); });
}
bool ServerAppProxy::SetCommandSetTabVisible(const QUuid& set, bool visible) {
    return WithFrame(false, [&](CMainFrame&) { return FrameParts().SetCommandSetTabVisible(set, visible); });
}
void ServerAppProxy::SetDefaultCommandSet(int viewKind, const QUuid& set) {
    WithFrame([&](CMainFrame&) { FrameParts().SetDefaultCommandSet(viewKind, set); });
}
void ServerAppProxy::RedrawCommandBars() {
    WithFrame([](CMainFrame& frame) {
        // A frame may have no command bars, so the pointer is tested instead of relying on the
        // frame gate alone.
        if (ui::CommandBars* bars = frame.commandBars())
            bars->redraw();
    });
}

// Annotations, dialogs, the profile and the template ids.

int ServerAppProxy::ReadAnnotationIndex(ZRAnnotationList* list, const QString& path) {
    // No frame is needed, and the list pointer is handed on unchecked.
    return AppParts().ReadAnnotationIndex(list, path);
}
bool ServerAppProxy::EditSketchGlobalOptions(ZRSketchGlobalOptions* options) {
    // Unlike the system panel calls, this reaches the panels target without a frame test, so the
    // target cannot count on a main window being there.
    return Panels().EditSketchGlobalOptions(options);
}
void ServerAppProxy::SetProfileName(const QString& name) {
    m_application->SetProfileName(name);
}
unsigned ServerAppProxy::GetDocTemplateId() {
    return m_application->GetDocTemplateId();
}
unsigned ServerAppProxy::SetDocTemplateId(unsigned id) {
    return m_application->SetDocTemplateId(id);
}
unsigned ServerAppProxy::GetTitleStringId() {
    return m_application->GetTitleStringId();
}
unsigned ServerAppProxy::SetTitleStringId(unsigned id) {
    return m_application->SetTitleStringId(id);
}

// Tool windows of add-ons.

ui::Window* ServerAppProxy::CreateAppWindowPane(const QString& name, int kind, const QString& title,
                                                const QRect& rect, unsigned flags) {
    // Creation needs command-bars mode as well as a frame. The name and kind given here are what
    // the four calls below pass again to address a tool window, and those need only the frame.
    return WithCommandBars<ui::Window*>(nullptr, [&](CMainFrame&) {
        return FrameParts().CreateAppWindowPane(name, kind, title, rect, flags);
    });
}
bool ServerAppProxy::IsToolWindowVisible(const QString& name, int kind) {
    return WithFrame(false, [&](CMainFrame&) { return FrameParts().IsToolWindowVisible(name, kind); });
}
void ServerAppProxy::ShowToolWindow(const QString& name, int kind, bool show) {
    WithFrame([&](CMainFrame&) { FrameParts().ShowToolWindow(name, kind, show); });
}
void ServerAppProxy::SetToolWindowTitle(const QString& name, int kind, const QString& title) {
    WithFrame([&](CMainFrame&) { FrameParts().SetToolWindowTitle(name, kind, title); });
}
void ServerAppProxy::SetToolWindowIcon(const QString& name, int kind, ZRIconHandle icon) {
    WithFrame([&](CMainFrame&) { FrameParts().SetToolWindowIcon(name, kind, icon); });
}

// Panes of the tools engine, profiles and help.

bool ServerAppProxy::SetCartulaMode(bool on) {
    return WithFrame(false, [&](CMainFrame&) { return FrameParts().SetCartulaMode(on); });
}
void ServerAppProxy::ActivateSecond3DPane() {
    WithFrame([](CMainFrame& frame) { frame.ActivatePane(kSecond3DPaneCommand); });
}
bool ServerAppProxy::IsSecond3DPaneOpen() {
    return WithFrame(false, [](CMainFrame& frame) {
        const ui::DockingPane* pane = frame.GetPaneByCommand(kSecond3DPaneCommand);
        // A pane that does not exist counts as not open. A floating pane, or one behind another
        // tab, counts as open as long as it is not closed.
        return pane && !pane->isClosed();
    });
}
QString ServerAppProxy::GetProfileFileExtension() {
    const QString extension = ProfileFileExtensionOf(GetEditionCode());
    // Code 32 gives EdJEdDenv, while 128 gives an empty string and so the base class answer. The
    // class name in the call is needed: without it the method would call itself endlessly.
    return extension.isEmpty() ? OstrelServerAppProxy::GetProfileFileExtension() : extension;
}
void ServerAppProxy::ShowDrawingMenuWorkspace() {
    WithFrame([](CMainFrame& frame) { frame.ShowDrawingMenuWorkspace(); });
}
void ServerAppProxy::SaveDrawingMenuState() {
    WithFrame([](CMainFrame& frame) { frame.SaveDrawingMenuState(); });
}
QString ServerAppProxy::GetWindowsProfileCurrentSectionName() {
    // Without a frame this gives the base class answer instead of an empty string. That matches
    // what FrameParts gives when there is a frame but no registered target.
    if (!GetMainFrame())
        return OstrelServerAppProxy::GetWindowsProfileCurrentSectionName();
    return FrameParts().GetWindowsProfileCurrentSectionName();
}
void ServerAppProxy::ShowHelpTopic(const QString& topic, int value) {
    WithFrame([&](CMainFrame&) { FrameParts().ShowHelpTopic(topic, value); });
}
void ServerAppProxy::CloseHelpTopic() {
    WithFrame([](CMainFrame&) { FrameParts().CloseHelpTopic(); });
}
void ServerAppProxy::GetApplicationsIniPath(QString* path) {
    // A null path is accepted and ignored. With edition 512, EdIApplications.ini goes through
    // AppendProgramPath and the result replaces the caller's string.
    if (path)
        *path = platform::AppendProgramPath(ApplicationsIniNameOf(GetEditionCode()));
}
void ServerAppProxy::RegisterDocumentPanes(CVek32Doc* document) {
    // There is no frame test, so the call reaches frameParts even while GetMainFrame gives null.
    // RefreshSplitBars works the same way.
    FrameParts().RegisterDocumentPanes(document);
}

// Forms, splitters and menus.

void ServerAppProxy::RefreshSplitBars(ui::Window* window) {
    FrameParts().RefreshSplitBars(window);
}
void ServerAppProxy::ShowFormPane(CBaseDockFormView* form) {
    WithFrame([&](CMainFrame&) { FrameParts().ShowFormPane(form); });
}
void ServerAppProxy::CloseFormPane() {
    WithFrame([](CMainFrame&) { FrameParts().CloseFormPane(); });
}
void ServerAppProxy::FitFormPane() {
    WithFrame([](CMainFrame&) { FrameParts().FitFormPane(); });
}
int ServerAppProxy::UpdateProfileComboBoxes(const QStringList& names, const std::vector<unsigned>& colours) {
    // 0 without a frame; the two lists are passed on without comparing their lengths.
    return WithFrame(0, [&](CMainFrame&) { return FrameParts().UpdateProfileComboBoxes(names, colours); });
}
unsigned ServerAppProxy::TrackPopupMenu(ui::MenuTemplate* menu, unsigned flags, int x, int y,
                                        ui::Window* owner, const unsigned* bitmapIds,
                                        const unsigned* const* commandIdLists,
                                        const ZRIconCommandPair* iconPairs, const QRect* excluded,
                                        unsigned options) {
    // A null owner is replaced by the main frame, so the target always receives a window. The id
    // arrays are bare pointers without a length and are passed on as they are; their layout is a
    // matter between caller and target.
    return WithFrame(0u, [&](CMainFrame& frame) {
        return FrameParts().TrackPopupMenu(menu, flags, x, y, owner ? owner : &frame, bitmapIds,
                                           commandIdLists, iconPairs, excluded, options);
    });
}
void ServerAppProxy::ShowPopupToolbarForView(CZRView* view) {
    // Null is filtered out here, so frameParts can count on a view. A main frame is not required.
    if (view)
        FrameParts().ShowPopupToolbarForView(view);
}
void ServerAppProxy::DetachLibraryFromViews(CZRLibrary* library) {
    // Each view in the list is told, without asking whether it uses the library. Next is read
    // after DetachLibrary returns, so that call must neither delete the view nor unlink it, or the
    // walk would break.
    for (CClipartView* view = CClipartView::Head(); view; view = view->Next())
        view->DetachLibrary(library);
}

// The panels' objects and the crash reporter's context.

DiagnosticsWindowProxy* ServerAppProxy::GetDiagnosticsWindow() {
    // No frame is needed for the diagnostics window, while the two panel getters below give null
    // without one.
    return Panels().GetDiagnosticsWindow();
}
CManipPanelProxy* ServerAppProxy::GetFirstManipPanel() {
    return WithFrame<CManipPanelProxy*>(nullptr, [](CMainFrame&) { return Panels().GetFirstManipPanel(); });
}
CManipPanelProxy* ServerAppProxy::GetSecondManipPanel() {
    return WithFrame<CManipPanelProxy*>(nullptr, [](CMainFrame&) { return Panels().GetSecondManipPanel(); });
}
// The leading colons in the body pick the free function of the same name; without them the method
// would call itself endlessly.
void ServerAppProxy::HidePopupToolbar() {
    ::HidePopupToolbar();
}
GenerateDumpFileAppContext* ServerAppProxy::GetDumpFileContext() {
    // Built on the first call and kept until the program ends. Callers share this one object and
    // must not delete it.
    static GenerateDumpFileAppContext context;
    return &context;
}
