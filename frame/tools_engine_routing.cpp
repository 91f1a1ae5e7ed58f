// The tools engine's half of command and update routing: the diagnostics window, the running
// kernel command, the 3D module and the kernel's command container by command kind.

#include "frame/auto_tool_bar.h"
#include "frame/frame_host.h"
#include "frame/frame_ids.h"
#include "frame/frame_parts_proxy.h"
#include "frame/frame_tools_engine.h"
#include "frame/main_frame.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_3d_gateway.h"
#include "kernel_api/documents/zr_cmd_msg.h"
#include "kernel_api/documents/zr_view.h"
#include "kernel_api/documents/zr_view_commands.h"
#include "kernel_api/zr_command_container.h"
#include "platform/ui/command_update.h"

#include <algorithm>
#include <array>

using namespace frameid;

namespace {

// Three ids, 1483, 1484 and 1518, are only in the update list: the diagnostics window answers for
// their state, while their commands pass on through the ordinary routing in OnCommand.
constexpr std::array<unsigned, 8> kDiagnosticsCommands = {1482, 1493, 1494, 1495, 1496, 1497, 1505, 1603};
constexpr std::array<unsigned, 11> kDiagnosticsUpdates = {1482, 1483, 1484, 1493, 1494, 1495,
                                                          1496, 1497, 1505, 1518, 1603};

template <std::size_t N> bool In(const std::array<unsigned, N>& ids, unsigned id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// A null window is allowed and gives false, since dynamic_cast of null is null.
bool IsDrawingView(ui::Window* w) {
    auto* view = dynamic_cast<CZRView*>(w);
    return view && view->Is2DDrawing();
}

// All bits of the mask must be set; a document granting only some of them does not count as full
// access.
bool HasFullAccess(const CVek32Doc* doc) {
    return (doc->GetAccessPermission() & CVek32Doc::kFullAccess) == CVek32Doc::kFullAccess;
}

// A document-modifying command on a document without full access is refused.
bool Refused(const ZRCommand* command, const CVek32Doc* doc) {
    return doc && command->modifiesDocument() && !HasFullAccess(doc);
}

// May a drawing command run in the active window?
bool FitsWindow(const ZRCommand* command, const ActiveObjects& a) {
    // A command that allows 3D views runs in whatever kernel view is active; the others need a 2D
    // drawing.
    return (command->Allow3DView() && a.view) || IsDrawingView(a.window);
}

// Where a drawing command may not run, the document's first drawing view takes it.
bool FitDrawingCommand(const ZRCommand* command, ActiveObjects& a) {
    // Changes the caller's objects in place: window and view are replaced together and the
    // document stays. When it returns false, they are as they were.
    if (FitsWindow(command, a))
        return true;
    if (!a.document)
        return false;
    for (CZRView* v : a.document->GetViews())
        if (v->Is2DDrawing() && v->isWindow()) {
            a.window = v;
            a.view = v;
            return true;
        }
    return false;
}

void SetHelpContext(unsigned id) {
    GetFrameHost().SetHelpContext(id);
}

void ShowCommandName(const QString& name, unsigned id) {
    // A null name leaves the displayed one standing, but the help context is set in both cases.
    if (!name.isNull())
        ShowCommand(name);
    SetHelpContext(id * HelpContextFactor);
}

// After a command ran: the running command's own help context, or back to none.
ui::LResult AfterRun(CFrameToolsEngine& engine, bool clearWithoutCommand) {
    // Looked up afresh, because the command that just ran may have changed the active view or
    // document.
    const ActiveObjects a = engine.FindActiveObjects();
    ZRCmdMsg* running = a.document ? a.document->GetCurrentCommand(false) : nullptr;
    if (!running) {
        if (clearWithoutCommand) {
            SetHelpContext(NoCommandHelpContext);
            ClearCommandName();
        }
        return 1;
    }
    // A help context of 0 means the running command has none of its own, so the one set from the
    // command id remains.
    if (a.view)
        if (unsigned help = running->GetHelpContext(a.view))
            SetHelpContext(help);
    return 1;
}

} // namespace

// Fills window, view and document together or none of them, so a caller that has found one of them
// non-null may use the others. A child whose view is not a kernel view, or has no document, counts
// as nothing active.
ActiveObjects CFrameToolsEngine::FindActiveObjects() const {
    ActiveObjects a;
    ui::MdiChildWindow* child = m_pFrame ? m_pFrame->activeChild() : nullptr;
    ui::View* active = child ? child->activeView() : nullptr;
    auto* view = dynamic_cast<CZRView*>(active);
    if (!view || !view->GetDocument())
        return a;
    a.window = active;
    a.view = view;
    a.document = view->GetDocument();
    return a;
}

// Offers the command to one taker after another: diagnostics window, 3D module, running command in
// the view, then the kernel's container. A result of 1 ends the routing and 0 leaves the id to
// others. The order matters, since an early taker hides the id from the later ones.
ui::LResult CFrameToolsEngine::OnCommand(ui::WParam wParam, ui::LParam lParam) {
    const unsigned id = ui::loWord(wParam);
    // Compares the whole wParam and not just the id, so a value with something in its high word
    // does not match.
    if (wParam != FloatingToolbarKeep)
        HidePopupToolbar();
    // These ids end here even when the diagnostics window is absent; the result is then 0 and no
    // kernel command is looked up.
    if (In(kDiagnosticsCommands, id))
        return m_pErrorWnd && m_pErrorWnd->isWindow() &&
               m_pErrorWnd->send(ui::msg::Command, wParam, lParam) != 0;

    ActiveObjects a = FindActiveObjects();
    // Input goes to the drawing, so the focus returns there before the command is passed on.
    if (wParam >= InputCommandFirst && wParam <= InputCommandLast && a.window)
        a.window->setFocus();

    if (ZR3DGateway* g = Get3DGateway()) {
        // The drawing's running command gets the end of input before the 3D module's hook can take
        // it. The document needs no null test, as IsDrawingView is true only when a view was
        // found.
        if (id == EndOfInput && IsDrawingView(a.window) && a.document->GetCurrentCommand(false) &&
            a.window->send(ui::msg::Command, wParam, lParam) != 0)
            return 1;
        if (g->CommandHook(a.view, ui::msg::Command, wParam, lParam))
            return 1;
        // The hook may have changed what is active even though it did not take the command.
        a = FindActiveObjects();
    }
    if (a.view && a.view->GetCommand() && a.window->send(ui::msg::Command, wParam, lParam) != 0)
        return 1;

    ZRCommand* command = GetGlobalCommandContainer().FindCommand(id);
    if (!command)
        return 0;
    const QString name = GetCmdStr(id);
    const bool keeps = command->m_bKeepsRunningCommands != 0;
    auto& host = GetFrameHost();

    // Handled ahead of the window test below, so system commands also run with no drawing open;
    // the document passed to Run may then be null.
    if (command->isSystemCommand()) {
        if (!keeps) {
            host.CancelAllCommands(nullptr);
            // Ending commands can change the active view, so the objects found earlier are not
            // used past this point.
            a = FindActiveObjects();
        }
        ShowCommandName(name, id);
        if (Refused(command, a.document))
            return 0;
        command->Run(a.document, lParam);
        SetHelpContext(NoCommandHelpContext);
        ClearCommandName();
        return 1;
    }

    auto* documentCommand = dynamic_cast<ZRDocumentCommand*>(command);
    // Sought only with an active view, because RunInView needs one.
    auto* viewCommand = a.view ? dynamic_cast<ZRViewCommand*>(command) : nullptr;
    // Without a drawing the id is left to the framework's routing: a view of another kind may
    // take it, and nothing of the kernel runs.
    if (!a.window)
        return 0;

    if (documentCommand || viewCommand) {
        if (!a.document)
            return 1;
        if (!keeps) {
            host.CancelAllCommands(nullptr);
            a = FindActiveObjects();
            if (!a.window || !a.document)
                return 0;
        }
        ShowCommandName(name, id);
        if (Refused(command, a.document))
            return 0;
        if (documentCommand)
            documentCommand->Run(a.document, lParam);
        else
            viewCommand->RunInView(a.view, a.document, lParam);
        return AfterRun(*this, true);
    }

    auto* drawingCommand = dynamic_cast<ZRDrawingCommand*>(command);
    if (!drawingCommand) {
        // A plain command ends the running ones first. It gets the same access check as the
        // other kinds: a document without full access is not changed by any road.
        host.CancelAllCommands(nullptr);
        a = FindActiveObjects();
        ShowCommandName(name, id);
        if (Refused(command, a.document))
            return 0;
        command->Run(a.document, lParam);
        return 1;
    }

    ZR3DGateway* g = Get3DGateway();
    // The 3D module hears of the window that is active now, before FitDrawingCommand may switch to
    // another view.
    if (g && id != NoForeignView && !command->Allow3DView())
        g->OnActiveWindow(a.window);
    // May redirect the command: with a 3D view active and a command that does not allow it, the
    // document's first 2D view with a window is used.
    if (!a.document || !FitDrawingCommand(command, a))
        return 0;
    if (keeps) {
        if (g)
            g->OnDocumentCommand(a.document);
    } else {
        host.CancelAllCommands(nullptr);
        // The new lookup discards that redirection, so the fit has to be made a second time.
        a = FindActiveObjects();
        if (!a.document || !FitDrawingCommand(command, a))
            return 0;
    }
    ShowCommandName(name, id);
    if (Refused(command, a.document))
        return 0;
    drawingCommand->RunInView(a.view, a.document, lParam);
    // A command that stays running in the view supplies its own help context, replacing the one
    // derived from the id.
    if (!a.view || !a.view->GetCommand())
        return 1;
    if (unsigned help = a.view->GetCommand()->GetHelpContext(a.view))
        SetHelpContext(help);
    return 1;
}

// Without an update object nothing is recorded, so the set holds only ids whose control was really
// given the radio mark.
void CFrameToolsEngine::Mark(unsigned id, ui::CommandUpdate* update) {
    if (!update)
        return;
    m_markedCommand = id;
    update->setRadio(true);
    MarkedCommandIds().insert(id);
}

// The remembered command is cleared only if the id was in the set; unmarking an unmarked id
// changes nothing.
void CFrameToolsEngine::Unmark(unsigned id) {
    if (MarkedCommandIds().erase(id) != 0)
        m_markedCommand = 0;
}

// Asks the possible owners of an id in turn, the running command before the container and the 3D
// module last. The first to claim it decides the state. The result tells the caller to stop
// routing, and handled tells whether the id was taken.
bool CFrameToolsEngine::OnCmdMsg(unsigned id, int code, ui::CommandUpdate* update, ui::HandlerQuery* query,
                                 bool& handled) {
    handled = false;
    if (code != ui::CommandCode && code != ui::UpdateCode)
        return false;
    // A command query must not alter a control, so the branches below test update before they
    // touch it.
    if (code == ui::CommandCode)
        update = nullptr;
    // Sets handled and the return value alike; the query is marked found only on success and never
    // reset.
    const auto take = [&](bool result) {
        handled = result;
        if (result && query)
            query->found = true;
        return result;
    };

    // Claimed even while the diagnostics window is closed; the control's state is then left as it
    // came.
    if (In(kDiagnosticsUpdates, id)) {
        if (m_pErrorWnd && m_pErrorWnd->isWindow())
            m_pErrorWnd->OnCmdMsg(id, code, update, query);
        return take(true);
    }

    ActiveObjects a = FindActiveObjects();
    ZR3DGateway* g = Get3DGateway();

    // The running command's own id ends the routing here in either case: when it is not enabled,
    // the result is true but handled stays false.
    if (ZRCmdMsg* running = a.view ? a.view->GetCommand() : nullptr;
        running && running->GetCommandID() == id) {
        const bool enabled = a.view->Is2DDrawing() || running->AllowsForeignViews() ||
                             (g && g->AcceptsView(a.view) && id != NoForeignView);
        if (enabled && update)
            update->enable(true);
        Mark(id, update);
        take(enabled);
        return true;
    }

    if (ZRCommand* command = GetGlobalCommandContainer().FindCommand(id)) {
        // The id is not the one running in the active view, or the branch above would have
        // returned, so an old mark is removed.
        if (MarkedCommandIds().count(id)) {
            if (update)
                update->setRadio(false);
            Unmark(id);
        }
        if (command->isDrawingCommand() && !FitsWindow(command, a) &&
            !(g && g->AcceptsView(a.window) && id != NoForeignView))
            return false;
        if ((!a.window || !a.document) && !command->isSystemCommand())
            return false;
        if (Refused(command, a.document))
            return false;
        // State is asked for only when the caller wants a control updated and is not just looking
        // for a handler.
        if (update && !query)
            command->UpdateUI(a.document, update);
        return take(true);
    }

    // An option of the running command on the automatic toolbar, wherever it shows (its menu).
    if (AutoToolBar* options = GetAutoToolBar(); options && a.view && a.view->GetCommand() &&
                                                 id >= InputCommandFirst && id <= InputUpdateLast &&
                                                 options->FindButtonState(static_cast<int>(id))) {
        if (update)
            GetFramePartsProxy().UpdateAutoMenuCommandUI(update, a.view);
        return take(true);
    }

    // Input ids go to the view while a command runs, if 3D drives the input of a 2D drawing or the
    // command allows foreign views. The view's answer is returned, but handled is true whatever it
    // says.
    if (id >= InputCommandFirst && id <= InputUpdateLast && a.window && a.document &&
        a.document->GetCurrentCommand(false)) {
        ZRCmdMsg* running = a.view ? a.view->GetCommand() : nullptr;
        if ((CZRComMan_Is3D::GetIs3D()->DrivesInput() && IsDrawingView(a.window)) ||
            (running && running->AllowsForeignViews())) {
            handled = true;
            return a.window->OnCmdMsg(id, code, update, query);
        }
    }

    bool enabled = false, checked = false;
    if (GetFrameHost().GetCommandState(id, enabled, checked)) {
        if (update) {
            update->enable(enabled);
            update->setCheck(checked ? 1 : 0);
        }
        return take(true);
    }

    bool gatewayHandled = false;
    if (g)
        g->UpdateCommand(id, gatewayHandled, enabled);
    // Also reached when there is no 3D module, so past this block the gateway pointer is not null.
    if (!gatewayHandled) {
        if (update && MarkedCommandIds().count(id))
            update->setRadio(false);
        Unmark(id);
        return false;
    }
    if (update) {
        if (g->MarksRunning(id, update)) {
            // At most one id stays marked: with 10 and 20 in the set and 20 now running, 10 is
            // erased and 20 is kept.
            std::erase_if(MarkedCommandIds(), [id](unsigned other) { return other != id; });
            Mark(id, update);
        }
        update->enable(enabled);
    }
    return take(true);
}
