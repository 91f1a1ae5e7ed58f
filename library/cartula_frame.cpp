/*
 * Docks windows of a PDM system in the main frame and answers the six registered messages they
 * send back. A CCartulaFrame makes its control when it is shown, from the integration when that is
 * on and from ZRCartulaAPI otherwise, and refits it on resizing. Messages go through the
 * dispatcher before a frame's own handling; their ids sit in one array shared by the frames and
 * match nothing until a control has been asked for. CCartulaAssemblyWnd works differently: it
 * caches a control per drawing path and swaps them as the active drawing changes.
 */
#include "library/cartula_frame.h"

#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/fragment_path.h"
#include "kernel_api/global_container.h"
#include "kernel_api/kernel_ui_calls.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "library/clipart_view.h"
#include "library/library_ids.h"
#include "platform/core/desktop_open.h"
#include "platform/core/texts.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/command_bars.h"
#include "platform/ui/doc_template.h"
#include "platform/ui/docking.h"
#include "platform/ui/frame_window.h"
#include "platform/ui/registered_messages.h"
#include "platform/ui/sunken_background.h"

#include <QFileInfo>
#include <QIcon>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

// The pane kinds: pane id, the command of its icon, titles.
struct KindRow {
    unsigned pane;
    unsigned command;
    // Text id used while integration is on; the literal below serves otherwise, and a null literal
    // means no title in either mode.
    unsigned text;
    const char16_t* fixed;
};
// The kind number is the row index, so the order must agree with the switch in
// CCartulaFrame::MakeControl: kind 2 is the file repository, pane 1012, command 787.
constexpr std::array<KindRow, 4> kKinds = {{
    {1013, 788, res::IDS_PDM_DESKTOP, u"Рабочий стол"},
    {1014, 789, res::IDS_PDM_FAVOURITES, u"Избранное"},
    {1012, 787, res::IDS_PDM_STORAGE, u"Хранилище"},
    {1015, 791, 0, nullptr},
}};
constexpr unsigned kAssemblyPane = 1019, kAssemblyCommand = 814;

// Null for a kind outside the table, such as -1 or 4; callers have to test it.
const KindRow* RowOfKind(int kind) {
    return kind >= 0 && kind < int(kKinds.size()) ? &kKinds[std::size_t(kind)] : nullptr;
}

ui::FrameWindow* MainFrameWindow() {
    return dynamic_cast<ui::FrameWindow*>(ui::mainWindow());
}

// Null when the main window, its pane manager or the pane is absent, so this may be called before
// the pane exists.
ui::DockingPane* PaneOf(unsigned paneId) {
    ui::FrameWindow* frame = MainFrameWindow();
    ui::DockingPaneManager* panes = frame ? frame->dockingPanes() : nullptr;
    return panes ? panes->findPane(paneId) : nullptr;
}

// The hosted control fills the host but for a 2-pixel margin.
void PlaceInside(ui::Window& host, ui::Window* control) {
    QWidget* area = host.widget();
    QWidget* inner = control ? control->widget() : nullptr;
    if (!area || !inner)
        return;
    // Qt hides a widget when its parent changes, so this is done only when needed, and show()
    // below brings the control back.
    if (inner->parentWidget() != area)
        inner->setParent(area);
    // A 200 by 100 host gives the control 196 by 96 at (2, 2).
    inner->setGeometry(area->rect().adjusted(2, 2, -2, -2));
    inner->show();
}

int IndexOfMessage(const std::array<unsigned, 6>& ids, ui::MsgId id) {
    // An id not fetched yet is 0 and matches nothing.
    for (int i = 0; i < int(ids.size()); ++i)
        if (ids[std::size_t(i)] != 0 && ids[std::size_t(i)] == id)
            return i;
    return -1;
}

// Asks only for ids that are still 0, so repeated calls are cheap and an id that came back as 0 is
// tried again next time.
void FetchMessageIds(std::array<unsigned, 6>& ids) {
    for (int i = 0; i < int(ids.size()); ++i)
        if (ids[std::size_t(i)] == 0)
            ids[std::size_t(i)] = ZRCartulaAPI::Instance().GetMessageId(i);
}

// Holds a default-made opener until SetCartulaBrowserOpener replaces it; OpenBrowser tests it
// before calling.
CartulaBrowserOpener& BrowserOpener() {
    static CartulaBrowserOpener opener;
    return opener;
}

// A snapshot of plain pointers that owns nothing; documents of other types are left out, and it is
// empty without a program or template.
std::vector<CVek32Doc*> OpenDrawings() {
    std::vector<CVek32Doc*> drawings;
    OstrelServerAppProxy* program = GlobalContainer::Instance().Application();
    if (const ui::DocTemplate* docTemplate = program ? program->GetDocTemplate() : nullptr)
        for (ui::Document* d : docTemplate->GetDocuments())
            if (auto* drawing = dynamic_cast<CVek32Doc*>(d))
                drawings.push_back(drawing);
    return drawings;
}

// Compares addresses without touching the drawing, so it may be asked about one that has already
// been closed.
bool IsOpenDrawing(const CVek32Doc* drawing) {
    const std::vector<CVek32Doc*> open = OpenDrawings();
    return std::find(open.begin(), open.end(), drawing) != open.end();
}

} // namespace

void SetCartulaBrowserOpener(CartulaBrowserOpener opener) {
    BrowserOpener() = std::move(opener);
}

void RegisterCartulaIcon(const QString& iconFile, unsigned paneId, unsigned commandId) {
    if (iconFile.isEmpty())
        return;
    // The pixmap is null when the file yields no image; the icons registered before then stay as
    // they are.
    const QPixmap small = QIcon(iconFile).pixmap(16, 16);
    if (small.isNull())
        return;
    const QIcon icon(small);
    ui::FrameWindow* frame = MainFrameWindow();
    if (!frame)
        return;
    // The image list is filled whether or not the pane exists; a pane already there also gets the
    // icon directly.
    if (ui::DockingPaneManager* panes = frame->dockingPanes()) {
        panes->images().setIcon(paneId, icon);
        if (ui::DockingPane* pane = panes->findPane(paneId))
            pane->setIcon(icon);
    }
    if (ui::CommandBars* bars = frame->commandBars())
        bars->images().setIcon(commandId, icon);
}

namespace cartula_message {

// Answers 1 in every case, even when there is no message data, no opener, or a reported exception.
ui::LResult OpenBrowser() {
    try {
        CartulaMessageData data;
        if (ZRCartulaAPI::Instance().GetMessageData(data, 0) && BrowserOpener())
            BrowserOpener()(data.a, data.handle, data.b);
    } catch (const ZRPDMExceptionProxy& fault) {
        fault.ReportError(0, 0);
    }
    return 1;
}

// With an active drawing the fragment is inserted into it; without one the fragment's file is
// opened as a drawing. The answer is 0 only on the opening path when the file or the opened
// drawing is not found, or on an exception; a refused insertion still answers 1.
ui::LResult InsertOrOpen() {
    ZRCartulaAPI& api = ZRCartulaAPI::Instance();
    try {
        CartulaMessageData data;
        if (!api.GetMessageData(data, 1))
            return 1;
        if (CVek32Doc* active = ZRGetActiveDoc()) {
            if (!api.CanInsertFragment(active->GetCartulaHandle(), data.handle, data.c)) {
                platform::ShowMessageBox(QString::fromUtf16(u"Недопустимый способ вставки фрагмента"),
                                         QString(), platform::MessageButtons::Ok,
                                         platform::MessageIcon::Error);
                return 1;
            }
            // The request is a local passed by address, so the receiver must not keep the pointer
            // after send returns.
            CFragmentPath request;
            request.cartulaHandle = data.handle;
            request.insertKind = data.c;
            if (ui::Window* main = ui::mainWindow())
                main->send(ui::registerMessage(QStringLiteral("WM_ZRCOMMAND")), fragment_request::Insert, 0,
                           &request);
            return 1;
        }
        QString path;
        if (!api.GetFileOfHandle(data.handle, path, 1))
            return 0;
        CFragmentPath request;
        request.fullPath = path;
        request.cartulaHandle = data.handle;
        // The binding lasts for this open only, however it ends.
        struct Binding {
            ZRCartulaAPI& api;
            ~Binding() { api.SetNextOpenHandle({}, {}); }
        } binding{api};
        // The guard above is built first, so the binding is cleared even if this call itself
        // throws.
        api.SetNextOpenHandle(data.handle, path);
        if (ui::Window* main = ui::mainWindow())
            main->send(ui::registerMessage(QStringLiteral("WM_ZRCOMMAND")), fragment_request::Open, 0,
                       &request);
        // The command's own result is not used: success means that a drawing with exactly this
        // path is now open.
        const std::vector<CVek32Doc*> open = OpenDrawings();
        return std::any_of(open.begin(), open.end(),
                           [&](const CVek32Doc* d) { return d->GetPathName() == path; })
                   ? 1
                   : 0;
    } catch (const ZRPDMExceptionProxy& fault) {
        fault.ReportError(0, 0);
        return 0;
    }
}

// Closes the open drawings whose handle equals the one in the message. The answer is 1 whatever
// was closed, so the sender cannot tell from it that a close was refused.
ui::LResult CloseDrawings(bool onlyNamed) {
    CartulaMessageData data;
    try {
        if (!ZRCartulaAPI::Instance().GetMessageData(data, 1))
            return 1;
    } catch (const ZRPDMExceptionProxy& fault) {
        fault.ReportError(0, 0);
        return 1;
    }
    // Message 4 stops here on a null handle; message 3 carries it on into the comparison below.
    if (onlyNamed && data.handle.isNull())
        return 1;
    // The list is taken before the first close, and each drawing is looked for again before it is
    // touched, so a close that takes others with it never leaves the walk on a gone one.
    for (CVek32Doc* drawing : OpenDrawings()) {
        // The open check must stay first: it spares GetCartulaHandle from being called on a
        // drawing that is gone.
        if (!IsOpenDrawing(drawing) || drawing->GetCartulaHandle() != data.handle)
            continue;
        // A refusal ends the whole walk: drawings closed so far stay closed and the remaining ones
        // stay open.
        if (!drawing->SaveModified())
            break;
        drawing->OnCloseDocument();
    }
    return 1;
}

// The position of the id in the array picks the action, so the cases follow the order in which
// FetchMessageIds asks for them. The result is written only when true is returned; on false the
// caller goes on with its normal handling.
bool Dispatch(const std::array<unsigned, 6>& ids, const ui::Message& m, ui::DockingPane* ownPane,
              ui::LResult& result) {
    const int index = IndexOfMessage(ids, m.id);
    switch (index) {
    case 0:
        result = OpenBrowser();
        return true;
    case 1:
        result = InsertOrOpen();
        return true;
    case 2:
        // Acknowledged with no further action.
        result = 1;
        return true;
    case 3:
    case 4:
        result = CloseDrawings(index == 4);
        return true;
    case 5:
        // The pane can be null when the manager does not know it; the message still counts as
        // handled.
        if (ownPane)
            ownPane->manager()->showPane(ownPane);
        result = 1;
        return true;
    default:
        return false;
    }
}

} // namespace cartula_message

namespace {
// The PDM panes in the order they were made.
std::vector<CCartulaFrame*>& Frames() {
    // Does not own the frames: the constructor adds each one and the destructor takes it out, so
    // Find does not meet a destroyed frame.
    static std::vector<CCartulaFrame*> frames;
    return frames;
}
} // namespace

CCartulaFrame::CCartulaFrame(int kind) : m_kind(kind) {
    Frames().push_back(this);
}

CCartulaFrame::~CCartulaFrame() {
    std::erase(Frames(), this);
}

// When two frames share a kind, the one made first is returned.
CCartulaFrame* CCartulaFrame::Find(int kind) {
    const auto it =
        std::find_if(Frames().begin(), Frames().end(), [kind](auto* f) { return f->Kind() == kind; });
    return it == Frames().end() ? nullptr : *it;
}

// One array for all frames; 0 marks an id not fetched yet.
std::array<unsigned, 6>& CCartulaFrame::MessageIds() {
    static std::array<unsigned, 6> ids{};
    return ids;
}

// Empty for kind 3, which has no fixed title, and for kinds outside the table.
QString CCartulaFrame::GetPaneTitle(int kind, bool menuText) {
    const KindRow* row = RowOfKind(kind);
    if (!row || !row->fixed)
        return {};
    QString title =
        Tessel().IsIntegrationOn() ? platform::LoadText(row->text) : QString::fromUtf16(row->fixed);
    // The ampersand makes the first letter the menu's access key: "Избранное" becomes
    // "&Избранное".
    if (menuText && !title.isEmpty())
        title.prepend(QLatin1Char('&'));
    return title;
}

unsigned CCartulaFrame::PaneId() const {
    const KindRow* row = RowOfKind(m_kind);
    return row ? row->pane : 0;
}

// A control that still has its window keeps the pane available after integration is switched off.
bool CCartulaFrame::IsAvailable() const {
    return (m_controlWindow && m_controlWindow->isWindow()) || Tessel().IsIntegrationOn();
}

// An empty title leaves the pane's present one alone, which is what happens for kind 3.
void CCartulaFrame::UpdatePaneTitle(ui::DockingPane* pane) const {
    const QString title = GetTitle();
    if (pane && !title.isEmpty()) {
        pane->setTitle(title);
        pane->setTabCaption(title);
    }
}

// A hidden frame gets only its title brought up to date; its control waits until the frame is
// shown. A control that exists already is not remade.
void CCartulaFrame::Refresh() {
    if (isVisible())
        MakeControl();
    else
        UpdatePaneTitle(PaneOf(PaneId()));
}

// Makes the control at most once: while m_controlWindow is set, later calls do no more than fetch
// missing message ids. If no window came of it, the next show tries again. It needs the main frame
// and this window to exist, since the control is made as a child of this one.
void CCartulaFrame::MakeControl() {
    if (!MainFrameWindow() || !isWindow())
        return;
    const KindRow* row = RowOfKind(m_kind);
    ui::DockingPane* pane = PaneOf(PaneId());
    ZRCartulaAPI& api = ZRCartulaAPI::Instance();
    try {
        // The ids are fetched in both modes: the product's controls talk to their pane in each.
        FetchMessageIds(MessageIds());
        if (!Tessel().IsIntegrationOn()) {
            if (m_controlWindow)
                return;
            // Without integration the API makes the control for the kind number, sized to the
            // pane; the pane's title is not touched on this path.
            m_interfaceControl = api.CreateControl(m_kind, 0, {}, widget()->rect(), this, 0);
            m_controlWindow = m_interfaceControl ? m_interfaceControl->GetWindow() : nullptr;
            if (row)
                RegisterCartulaIcon(api.GetControlIcon(m_kind), row->pane, row->command);
            PlaceControl();
            return;
        }
        if (m_controlWindow)
            return;
        // Only borrows the control; the handle member set in the matching case keeps it. It stays
        // null when the service is missing or makes nothing.
        ZRPDMControlProxy* made = nullptr;
        switch (m_kind) {
        case 0:
            if (auto desktop = Tessel().Desktop())
                m_desktop = desktop->CreateControl(this);
            made = m_desktop.get();
            break;
        case 1:
            if (auto nomenclature = Tessel().Nomenclature())
                m_nomenclature = nomenclature->CreateControl(this);
            made = m_nomenclature.get();
            break;
        case 2:
            if (auto repository = Tessel().FileRepository()) {
                m_explorer = repository->CreateExplorerControl(0);
                if (m_explorer) {
                    // The explorer receives a plain pointer while the frame keeps ownership, so
                    // the command must live as long as the explorer may call it.
                    m_selectCommand = std::make_unique<ZRPDMExplorerSelectCommand>();
                    m_explorer->SetCommand(m_selectCommand.get());
                }
            }
            made = m_explorer.get();
            break;
        case 3:
            if (auto search = Tessel().Search())
                m_search = search->CreateControl(this);
            made = m_search.get();
            break;
        default:
            break;
        }
        if (made) {
            m_controlWindow = made->GetWindow();
            if (row)
                RegisterCartulaIcon(made->GetIcon(), row->pane, row->command);
        }
    } catch (const ZRPDMExceptionProxy& fault) {
        fault.ReportError(0, 0);
        return;
    }
    // Reached without a control too, so the pane still gets its background and title.
    PlaceControl();
    UpdatePaneTitle(pane);
}

// Also runs on each size message; the window is tested because a control's window can go before
// the frame does.
void CCartulaFrame::PlaceControl() {
    ui::setSunkenBackground(widget());
    if (m_controlWindow && m_controlWindow->isWindow())
        PlaceInside(*this, m_controlWindow);
}

// Covers the integration's controls only, not m_interfaceControl. MakeControl fills the one that
// belongs to the frame's kind, so the order here seldom matters. The cast gives the braced list a
// single element type, which the loop needs in order to deduce it.
ZRPDMControlProxy* CCartulaFrame::FirstControl() const {
    for (ZRPDMControlProxy* c : {static_cast<ZRPDMControlProxy*>(m_explorer.get()), m_desktop.get(),
                                 m_search.get(), m_nomenclature.get()})
        if (c)
            return c;
    return nullptr;
}

// Tells the controls to destroy themselves but keeps the handles; DestroyControl is the one that
// drops them.
void CCartulaFrame::DestroyControls() {
    try {
        for (ZRPDMControlProxy* c : {static_cast<ZRPDMControlProxy*>(m_explorer.get()), m_desktop.get(),
                                     m_search.get(), m_nomenclature.get(), m_interfaceControl.get()})
            if (c)
                c->Destroy();
    } catch (const ZRPDMExceptionProxy& fault) {
        fault.ReportError(0, 0);
    }
}

// Returns the frame to its state before MakeControl. The controls go first, then their window if
// it outlived them, and only then the pointer and handles, because the earlier steps still use
// them.
void CCartulaFrame::DestroyControl() {
    DestroyControls();
    if (m_controlWindow && m_controlWindow->isWindow())
        m_controlWindow->destroyWindow();
    m_controlWindow = nullptr;
    m_explorer.setNull();
    m_desktop.setNull();
    m_search.setNull();
    m_nomenclature.setNull();
    m_interfaceControl.setNull();
    // The array is shared, so the messages match in none of the frames until some MakeControl
    // fetches the ids again.
    MessageIds().fill(0);
}

// Leaves out the search control and the one made by ZRCartulaAPI.
void CCartulaFrame::RefreshControl() {
    try {
        for (ZRPDMControlProxy* c :
             {static_cast<ZRPDMControlProxy*>(m_explorer.get()), m_desktop.get(), m_nomenclature.get()})
            if (c)
                c->Refresh();
    } catch (const ZRPDMExceptionProxy& fault) {
        fault.ReportError(0, 0);
    }
}

// A message the dispatcher recognises ends here; the others are acted on and then still passed to
// the base class.
bool CCartulaFrame::OnWndMsg(const ui::Message& m, ui::LResult& result) {
    if (cartula_message::Dispatch(MessageIds(), m, PaneOf(PaneId()), result))
        return true;
    // A nonzero wParam means the window is being shown; making the control here puts off its cost
    // until the pane is first seen.
    if (m.id == ui::msg::ShowWindow && m.wParam)
        MakeControl();
    else if (m.id == ui::msg::Size)
        PlaceControl();
    else if (m.id == ui::msg::Destroy)
        DestroyControls();
    return ui::Window::OnWndMsg(m, result);
}

// The control sees the message before the frame does, but only with integration on. If it throws,
// the fault is reported and the base class decides.
bool CCartulaFrame::PreTranslateMessage(const ui::Message& m) {
    if (Tessel().IsIntegrationOn() && m_controlWindow) {
        try {
            if (ZRPDMControlProxy* control = FirstControl(); control && control->PreTranslateMessage(m))
                return true;
        } catch (const ZRPDMExceptionProxy& fault) {
            fault.ReportError(0, 0);
        }
    }
    return ui::Window::PreTranslateMessage(m);
}

// Returns a reference, so assigning to it replaces the way files are opened for all explorer
// commands.
ZRPDMExplorerSelectCommand::FileOpener& ZRPDMExplorerSelectCommand::Opener() {
    static FileOpener opener = [](const QString& path) {
        // The callback holds its own copy of the path and does not depend on the caller's string.
        // A failure is shown by that callback, not through the return value, which is true
        // regardless.
        platform::OpenWithDesktop(path, [path] {
            platform::ShowMessageBox(QStringLiteral("No program could open \"%1\".").arg(path), QString(),
                                     platform::MessageButtons::Ok, platform::MessageIcon::Error);
        });
        return true;
    };
    return opener;
}

// False means nothing was opened: the item is not a working copy, the API declines it, or a call
// threw. Otherwise the opener's answer is passed on; the second argument is ignored.
bool ZRPDMExplorerSelectCommand::Execute(const ZRPDMHandle<ZRPDMProxy>& item,
                                         const ZRPDMHandle<ZRPDMProxy>&) {
    try {
        const auto copy = item.as<ZRPDMWorkingCopyProxy>();
        if (!copy || !ZRCartulaAPI::Instance().CanOpenFileFromTessel(*copy.get()))
            return false;
        return Opener()(copy->GetLocalPath());
    } catch (const ZRPDMExceptionProxy& fault) {
        fault.ReportError(0, 0);
        return false;
    }
}

namespace {
// The switch to another drawing does not start again while it runs.
bool g_assemblyBusy = false;
} // namespace

CCartulaAssemblyWnd::~CCartulaAssemblyWnd() = default;

QString CCartulaAssemblyWnd::GetPaneTitle() {
    return platform::LoadText(res::IDS_PDM_ASSEMBLY);
}

bool CCartulaAssemblyWnd::IsAvailable() const {
    return isWindow() || Tessel().IsIntegrationOn();
}

// Does nothing without a current control, since the icon comes from it.
void CCartulaAssemblyWnd::SetIcon() {
    if (!Tessel().IsIntegrationOn() || !isWindow() || !m_current)
        return;
    try {
        RegisterCartulaIcon(m_current->GetIcon(), kAssemblyPane, kAssemblyCommand);
    } catch (const ZRPDMExceptionProxy& fault) {
        fault.ReportError(0, 0);
    }
}

void CCartulaAssemblyWnd::RefreshIconIfVisible() {
    if (isVisible())
        SetIcon();
}

void CCartulaAssemblyWnd::PlaceControl() {
    ui::setSunkenBackground(widget());
    if (m_current)
        PlaceInside(*this, m_current->GetWindow());
}

// Acts on whatever m_current holds at the moment, so hiding has to come before m_current is
// changed and showing after.
void CCartulaAssemblyWnd::ShowCurrent(bool show) {
    ui::Window* control = m_current ? m_current->GetWindow() : nullptr;
    if (control && control->isWindow())
        control->show(show);
}

// Makes a control for the drawing's nomenclature object and caches it under the drawing's path.
// Empty when the drawing has no path or no such object, or when a call throws; the caller assigns
// m_current itself.
ZRPDMHandle<ZRPDMControlProxy> CCartulaAssemblyWnd::MakeControl(const CVek32Doc* document) {
    try {
        auto nomenclature = Tessel().Nomenclature();
        if (!nomenclature || !document || document->GetPathName().isEmpty())
            return {};
        const ZRPDMHandle<ZRPDMProxy> object = document->GetNomenclatureObject();
        if (!object)
            return {};
        ZRPDMHandle<ZRPDMControlProxy> control = nomenclature->CreateControlFor(object, this);
        if (!control)
            return {};
        // Moves the control into this pane at once, so that PlaceInside has only to size and show
        // it.
        if (ui::Window* w = control->GetWindow(); w && w->widget() && widget())
            w->widget()->setParent(widget());
        m_cache[document->GetPathName()] = control;
        return control;
    } catch (const ZRPDMExceptionProxy& fault) {
        fault.ReportError(0, 0);
        return {};
    }
}

// Looks in the cache only and makes nothing; a null entry counts as missing.
ZRPDMHandle<ZRPDMControlProxy> CCartulaAssemblyWnd::FindControl(const CVek32Doc* document) const {
    if (!document || document->GetPathName().isEmpty())
        return {};
    const auto found = m_cache.find(document->GetPathName());
    return found != m_cache.end() && found->second ? found->second : ZRPDMHandle<ZRPDMControlProxy>();
}

void CCartulaAssemblyWnd::OnActiveDocumentChanged(CVek32Doc*, CVek32Doc* current) {
    // Hides the outgoing control while m_current still points to it, even when no drawing follows.
    ShowCurrent(false);
    // Making or placing a control can bring this notification round again; the nested call stops
    // here and the outer one finishes the switch.
    if (g_assemblyBusy || !current)
        return;
    g_assemblyBusy = true;
    if (Tessel().IsIntegrationOn()) {
        m_current = FindControl(current);
        // A cached control is taken up even while the pane is hidden, but a new one is made only
        // when it is visible. Otherwise m_current stays null and the next ShowWindow message makes
        // it.
        if (!m_current && isVisible())
            m_current = MakeControl(current);
        PlaceControl();
        SetIcon();
        ShowCurrent(true);
    }
    g_assemblyBusy = false;
}

void CCartulaAssemblyWnd::OnDocumentClosed(CVek32Doc* document) {
    if (!document || !m_current || document->GetPathName().isEmpty())
        return;
    const auto found = m_cache.find(document->GetPathName());
    if (found == m_cache.end() || !found->second)
        return;
    try {
        found->second->Destroy();
    } catch (const ZRPDMExceptionProxy& fault) {
        fault.ReportError(0, 0);
    }
    // The entry goes even if Destroy threw, so a drawing opened later from the same path gets a
    // new control.
    m_cache.erase(found);
    m_current.setNull();
}

// Destroys the cached controls, then drops all handles even if one of them threw; later requests
// start from an empty cache.
void CCartulaAssemblyWnd::ReleaseAllControls() {
    try {
        for (auto& [path, control] : m_cache)
            if (control)
                control->Destroy();
    } catch (const ZRPDMExceptionProxy& fault) {
        fault.ReportError(0, 0);
    }
    m_cache.clear();
    m_current.setNull();
}

bool CCartulaAssemblyWnd::OnWndMsg(const ui::Message& m, ui::LResult& result) {
    // Only a pane without a current control makes one here, for the drawing active at that moment;
    // this completes a switch that took place while the pane was hidden.
    if (m.id == ui::msg::ShowWindow && m.wParam && !m_current) {
        m_current = MakeControl(ZRGetActiveDoc());
        PlaceControl();
        SetIcon();
        ShowCurrent(true);
    } else if (m.id == ui::msg::Size) {
        PlaceControl();
    } else if (m.id == ui::msg::Create) {
        ui::setSunkenBackground(widget());
        if (Tessel().IsIntegrationOn())
            SetIcon();
    } else if (m.id == ui::msg::Destroy) {
        // The controls live inside this window, so they are released before the base class handles
        // its destruction.
        ReleaseAllControls();
    }
    return ui::Window::OnWndMsg(m, result);
}

// The control is offered the message only while its window exists; a refusal or an exception
// leaves it to the base class.
bool CCartulaAssemblyWnd::PreTranslateMessage(const ui::Message& m) {
    if (Tessel().IsIntegrationOn() && m_current) {
        try {
            ui::Window* control = m_current->GetWindow();
            if (control && control->isWindow() && m_current->PreTranslateMessage(m))
                return true;
        } catch (const ZRPDMExceptionProxy& fault) {
            fault.ReportError(0, 0);
        }
    }
    return ui::Window::PreTranslateMessage(m);
}
