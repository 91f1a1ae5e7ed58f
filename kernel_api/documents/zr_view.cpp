/*
 * Connects a drawing view to its document, to the one kernel command that may run in it, and to
 * the program. Messages are offered to the running command first and reach the base view only if
 * it leaves them. Selections are made by checking ids against the document, replacing its store
 * selection and then calling DisplaySelectorState. The group-list commands and their enabling both
 * rebuild the list from the current selection, so they agree on which id means which group.
 * Construction and destruction keep a registry of live views in step, which IsAlive consults.
 */
#include "kernel_api/documents/zr_view.h"

#include "kernel_api/documents/key_commands.h"

#include "kernel_api/documents/selectable_object.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_cmd_msg.h"
#include "kernel_api/global_container.h"
#include "kernel_api/kernel_ui_calls.h"
#include "kernel_api/ostrel_server_app_proxy.h"

#include "platform/ui/command_update.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

#include <set>

namespace {
// Built on first use, so it exists whenever a constructor needs it. It holds bare addresses, so a
// pointer can be looked up without being dereferenced.
std::set<const CZRView*>& LiveViews() {
    static std::set<const CZRView*> views;
    return views;
}
} // namespace

CZRView::CZRView(CVek32Doc* document, bool drawing) : ui::DocView(document), m_drawing(drawing) {
    // Registered before the document hears of the view, so IsAlive already holds while AddView
    // runs.
    LiveViews().insert(this);
    if (document)
        document->AddView(this);
    // The range is 9000 to 9099: up to 99 groups take 9000 to 9098, and one id more is needed for
    // the element's own entry after them.
    constexpr unsigned last = kGroupListFirstCommand + kGroupListMaxGroups;
    messageMap().onCommand(kGroupListFirstCommand, last, [this](unsigned id) { OnGroupListCommand(id); });
    messageMap().onUpdate(kGroupListFirstCommand, last,
                          [this](ui::CommandUpdate& update) { OnUpdateGroupList(update); });
}

CZRView::~CZRView() {
    LiveViews().erase(this);
    // The overview lets go of a view that goes.
    if (OstrelServerAppProxy* proxy = GlobalContainer::Instance().Application();
        proxy && proxy->GetBirdsEyeViewView() == this)
        proxy->OnActiveViewChanged(nullptr);
    if (CVek32Doc* document = GetDocument())
        document->RemoveView(this);
}

bool CZRView::IsAlive(const CZRView* view) {
    return view && LiveViews().count(view) != 0;
}

void CZRView::SetCommand(ZRCmdMsg* command) {
    // The new command is in place before the old one is told, so GetCommand called from OnEnded
    // gives the successor. Setting the same command again tells nobody.
    ZRCmdMsg* ended = m_command;
    m_command = command;
    if (ended && ended != command)
        ended->OnEnded(this);
}

CVek32Doc* CZRView::GetDocument() const {
    return static_cast<CVek32Doc*>(ui::DocView::GetDocument());
}

bool CZRView::OnWndMsg(const ui::Message& m, ui::LResult& result) {
    // A nonzero answer ends the routing; zero means the command did not take it, and the base view
    // gets its turn.
    if (m.id == ui::msg::Command && m_command) {
        result = m_command->OnCommand(m.wParam, m.lParam);
        if (result != 0)
            return true;
    }
    if ((m.id == ui::msg::LButtonDown || m.id == ui::msg::RButtonDown || m.id == ui::msg::MouseMove) &&
        m_command && m_command->OnViewInput(this, m)) {
        result = 0;
        return true;
    }
    return ui::DocView::OnWndMsg(m, result);
}

// The request is reset only after a command was dropped for it; with no command running it is left
// as it stands.
void CZRView::TestTerminateCommand(bool, bool) {
    if (!m_command || !IsTerminateCommandRequested())
        return;
    m_command = nullptr;
    ResetTerminateCommand();
}

// Climbs from the view's widget to the enclosing MDI frame, so the view must already be placed
// there; without such a frame nothing is connected.
void CZRView::ReportActivation() {
    QWidget* w = widget();
    while (w && !qobject_cast<QMdiSubWindow*>(w))
        w = w->parentWidget();
    auto* frame = qobject_cast<QMdiSubWindow*>(w);
    if (!frame)
        return;
    const auto report = [this] {
        if (OstrelServerAppProxy* proxy = GlobalContainer::Instance().Application()) {
            proxy->SetActiveDocument(GetDocument());
            proxy->OnActiveViewChanged(this);
        }
    };
    QObject::connect(frame, &QMdiSubWindow::aboutToActivate, frame, report);
    // The client may have made it the active frame as it took it in.
    if (frame->mdiArea() && frame->mdiArea()->activeSubWindow() == frame)
        report();
}

namespace {
bool g_filterDoubleClicked = false;
} // namespace

void CZRView::SetFilterDoubleClicked(bool on) {
    g_filterDoubleClicked = on;
}

bool CZRView::IsFilterDoubleClicked() {
    return g_filterDoubleClicked;
}

bool CZRView::PreTranslateMessage(const ui::Message& m) {
    OstrelServerAppProxy* program = GlobalContainer::Instance().Application();
    // The pointer form of any_cast gives null for a payload of another type instead of throwing,
    // so such messages go on to the base view.
    const auto* key = std::any_cast<ui::KeyInput>(&m.payload);
    if (m.id != ui::msg::KeyDown || !program || !key)
        return ui::DocView::PreTranslateMessage(m);
    const bool control = Qt::KeyboardModifiers(key->modifiers).testFlag(Qt::ControlModifier);
    if (program->RunTextBrowserByHotKey(KeyCommandOfKey(int(m.wParam), control), {}, {}, 0))
        return true;
    return ui::DocView::PreTranslateMessage(m);
}

bool CZRView::SelectObject(ZRObjectID id) {
    CVek32Doc* document = GetDocument();
    // Checked before anything is written, so an unknown id leaves the present selection untouched.
    if (!document || !document->GetObjectByID(id))
        return false;
    document->GetStoreSelection() = {id};
    document->DisplaySelectorState(true, true);
    return true;
}

int CZRView::GetViewEntryCount() const {
    const CVek32Doc* document = GetDocument();
    return document && m_drawing ? int(document->GetDrawing().content().views.size()) : 0;
}

// The pointers lead into the document's own group list and hold only until that list changes, so
// callers fetch them anew rather than keep them.
std::vector<const DrawingGroup*> CZRView::GetGroupsOfSelElem() const {
    std::vector<const DrawingGroup*> groups;
    CVek32Doc* document = GetDocument();
    if (!document || document->GetStoreSelection().size() != 1)
        return groups;
    const ZRObjectID selected = document->GetStoreSelection().front();
    if (!document->GetObjectByID(selected))
        return groups;
    for (const DrawingGroup& group : document->GetDrawing().content().groups)
        if (group.contains(selected) && groups.size() < std::size_t(kGroupListMaxGroups))
            groups.push_back(&group);
    return groups;
}

std::optional<SelectableObject> CZRView::SelObjInGroup() const {
    // A non-empty list proves that there is a document and exactly one selected element, which the
    // dereference and front() below rely on.
    if (GetGroupsOfSelElem().empty())
        return std::nullopt;
    return SelectableObject(*GetDocument(), GetDocument()->GetStoreSelection().front());
}

// With two groups, 9000 and 9001 select their members, 9002 the element alone, and 9003 is
// ignored.
void CZRView::OnGroupListCommand(unsigned id) {
    const std::vector<const DrawingGroup*> groups = GetGroupsOfSelElem();
    const std::size_t index = id - kGroupListFirstCommand;
    if (groups.empty() || index > groups.size())
        return;
    CVek32Doc* document = GetDocument();
    if (index == groups.size()) {
        SelectObject(document->GetStoreSelection().front());
        return;
    }
    // Members deleted since the group was read are no longer elements; they are left out.
    std::vector<ZRObjectID> members;
    for (ElementId member : groups[index]->members)
        if (document->GetObjectByID(member))
            members.push_back(member);
    document->GetStoreSelection() = std::move(members);
    document->DisplaySelectorState(true, true);
}

void CZRView::OnUpdateGroupList(ui::CommandUpdate& update) const {
    const std::size_t index = update.id() - kGroupListFirstCommand;
    // Without groups, index 0 would still pass the size test, so the empty list is ruled out
    // separately.
    update.enable(index <= GetGroupsOfSelElem().size() && !GetGroupsOfSelElem().empty());
}
