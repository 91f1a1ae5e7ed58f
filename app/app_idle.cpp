// Idle processing, autosave and the active document of the application.
#include "app/vek32_app.h"

#include "app/auto_save_dialog.h"
#include "app/idle_ids.h"
#include "frame/main_frame.h"
#include "kernel_api/diagnostics/generate_dump_file.h"
#include "kernel_api/diagnostics/recovery_copies.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_3d_gateway.h"
#include "kernel_api/documents/zr_cmd_msg.h"
#include "kernel_api/documents/zr_doc_template.h"
#include "kernel_api/documents/zr_view.h"
#include "kernel_api/documents/zr_view_commands.h"
#include "kernel_api/global_container.h"
#include "kernel_api/kernel_ui_calls.h"
#include "kernel_api/option_ids.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "kernel_api/zr_options.h"
#include "panels/diagnostics_window.h"
#include "panels/property_window.h"
#include "platform/core/texts.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/window.h"
#include "resources/text_ids.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWindow>

#include <utility>

namespace {

// The program reaches itself the way the kernel does, through its proxy; before one is
// registered, the kernel's own answers stand.
OstrelServerAppProxy& Proxy() {
    // The fallback is a plain proxy object built on first use, so callers get a valid reference
    // and need no null test.
    static OstrelServerAppProxy absent;
    // Looked up on each call, so a proxy registered later is used from the next call on.
    OstrelServerAppProxy* proxy = GlobalContainer::Instance().Application();
    return proxy ? *proxy : absent;
}

// Only a 3D module with input of its own holds the panel back.
bool ThreeDModuleAllows() {
    return CZRComMan_Is3D::GetIs3D()->DrivesInput();
}

// The colour, the layer and two value fields of the panel go back to 0, as values of the
// document's 2D content (of none without a document).
void ResetPanelValues(CVek32Doc* document) {
    ZRDocument* const content = document;
    set_syspanel_int(content, idle::kColourControl, 0);
    set_syspanel_int(content, idle::kLayerControl, 0);
    set_syspanel_intvar(content, idle::kValueField1, 0, idle::kNoVariable);
    set_syspanel_intvar(content, idle::kValueField2, 0, idle::kNoVariable);
}

// The link may be recorded in either document's edit parameters, so both directions are tried. A
// null document on either side makes no pair.
bool IsEditInPlacePair(const CVek32Doc* a, const CVek32Doc* b) {
    const auto partnerOf = [](const CVek32Doc* document, const CVek32Doc* other) {
        const CVek32Doc::EditParams* params = document ? document->GetEditParams() : nullptr;
        return params && other && (params->container == other || params->edited == other);
    };
    return partnerOf(a, b) || partnerOf(b, a);
}

std::vector<CVek32Doc*> DrawingsOf(const ui::DocTemplate* docTemplate) {
    std::vector<CVek32Doc*> drawings;
    // A null template gives an empty list, and documents of other types fall out at the cast.
    // Callers walk this separate list of pointers, not the template's own.
    if (docTemplate)
        for (ui::Document* d : docTemplate->GetDocuments())
            if (auto* drawing = dynamic_cast<CVek32Doc*>(d))
                drawings.push_back(drawing);
    return drawings;
}

// The wait cursor for a scope.
class WaitCursor {
public:
    // Qt stacks override cursors, so each set needs exactly one restore; leaving a nested scope
    // brings back the outer cursor.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

// The save that follows holds the thread: the window system must have put the window on screen
// and it must have painted the name before that, not once the save is over.
void ShowAtOnce(QWidget& window) {
    // A window that never gets exposed delays the save by about half a second at most.
    constexpr int kMaxWaitMs = 500;
    QElapsedTimer waited;
    waited.start();
    // The handle is null until the native window exists, hence the test before isExposed(). User
    // input is left out so that no click or key can start a command during the wait.
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && waited.elapsed() < kMaxWaitMs)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    // repaint() paints within the call; update() would only queue a paint event, which the save
    // would then hold up.
    window.repaint();
}

// Wall-clock seconds are for comparing with a document's first modification time; the steady timer
// measures durations and does not jump when the system clock is set. The timer is shared so that
// copies of the function keep one start point.
CVek32App::AutoSaveEnvironment SystemEnvironment() {
    auto steady = std::make_shared<QElapsedTimer>();
    steady->start();
    return {[] { return QDateTime::currentSecsSinceEpoch(); },
            [steady] { return steady->elapsed(); },
            [](std::int64_t ms) { QThread::msleep(static_cast<unsigned long>(ms)); },
            {}};
}

} // namespace

bool IsAutoSaveDue(bool modified, bool readOnly, bool hasPath, unsigned embeddedLinkId,
                   std::int64_t firstModify, std::int64_t now, std::int64_t intervalSeconds) {
    // A drawing without a path still counts when it has an embedded link id. With an interval of
    // 600 and a first change at 1000, the answer is false at 1599 and true at 1600.
    if (!modified || readOnly || (!hasPath && embeddedLinkId == 0))
        return false;
    return now - firstModify >= intervalSeconds;
}

void CVek32App::SetIdleEvent(std::shared_ptr<std::atomic<bool>> event, std::function<void()> callback) {
    m_idleEvent = std::move(event);
    m_idleCallback = std::move(callback);
}

// One-shot: once the flag is seen set, the callback runs and both are dropped, so later idle
// passes find nothing to do.
void CVek32App::PollIdleEvent() {
    if (!m_idleEvent || !m_idleEvent->load())
        return;
    if (m_idleCallback)
        m_idleCallback();
    CloseIdleEvent();
}

void CVek32App::CloseIdleEvent() {
    m_idleEvent.reset();
    m_idleCallback = nullptr;
}

// An environment without a seconds function is replaced whole by the system one at the next pass.
// One that has it must also supply milliseconds and wait, which are called untested.
void CVek32App::SetAutoSaveEnvironment(AutoSaveEnvironment environment) {
    m_autoSave = std::move(environment);
}

bool CVek32App::OnIdle(long count) {
    // The full pass belongs to count 0. Count 1 reaches just the framework's second step, higher
    // counts do nothing, and both return false.
    if (count > 0) {
        if (count == 1)
            ui::frameworkIdle(1);
        return false;
    }
    ui::frameworkIdle(0);
    if (m_idleEvent)
        PollIdleEvent();
    auto* frame = GetMainFrame();
    // With the frame disabled, as under a modal dialog, views, panel and autosave are left alone;
    // the session and recovery steps below still run.
    if (frame && frame->isEnabled()) {
        OstrelServerAppProxy& proxy = Proxy();
        frame->UpdatePropertyFormButtons();
        if (auto* properties = dynamic_cast<CPropWnd*>(frame->GetPropWnd()))
            properties->UpdateLayout();
        const ActiveObjects active = frame->FindActiveObjects();
        CZRView* view = active.view;
        if (CVek32Doc* document = view ? view->GetDocument() : nullptr) {
            if (ZRCmdMsg* command = view->GetCommand()) {
                command->EndIfComplete(view);
                view->TestTerminateCommand(true, true);
            }
            // The command is asked for again because the calls above may have ended it; the view
            // then counts as free in this same pass.
            if (!view->GetCommand() && ThreeDModuleAllows()) {
                const int set = proxy.GetSyspanelSet();
                // A panel already on one of the two view sets keeps its values; without this test
                // each idle pass would wipe them.
                if (set != idle::kSet2D && set != idle::kSetOtherView)
                    ResetPanelValues(document);
                proxy.ShowSyspanelSet(view->Is2DDrawing() ? idle::kSet2D : idle::kSetOtherView);
                view->OnIdleWithoutCommand();
                // Reached only when the view has no command, so idle autosave does not write a
                // drawing in the middle of one.
                AutoSaveDocuments();
            }
        } else if (proxy.GetSyspanelSet() != idle::kSetNone) {
            proxy.DisableSyspanelControls();
            proxy.ShowSyspanelSet(idle::kSetNone);
        }
        if (auto* errors = dynamic_cast<CErrorWnd*>(frame->GetErrorWnd()); errors && errors->Control())
            errors->Control()->UpdateErrorState();
    }
    GlobalContainer::Instance().OnSessionIdle();
    CZRRecoveryCopies::Instance().Update(DrawingsOf(GetDocTemplate()));
    MarkFirstIdlePassDone();
    return true;
}

void CVek32App::AutoSaveDocuments() {
    const ZROptions& options = GetOptions();
    if (options.GetInt(opt::AutoSaveOn) == 0)
        return;
    if (!m_autoSave.seconds)
        m_autoSave = SystemEnvironment();
    // Read once, so every drawing in the pass is judged by, and stamped with, the same time
    // however long the saves take.
    const std::int64_t now = m_autoSave.seconds();
    // Minutes become seconds in 64 bits: 10 gives 600.
    const std::int64_t interval = std::int64_t{options.GetInt(opt::AutoSaveMinutes)} * 60;
    const ui::DocTemplate* docTemplate = GetDocTemplate();
    if (!docTemplate)
        return;
    // A question asked during the pass could start another; the pass runs once at a time.
    static bool s_running = false;
    if (s_running)
        return;
    s_running = true;
    // The destructor clears the flag on every way out, exceptions included; a flag left set would
    // stop autosave for the rest of the run.
    struct Clear {
        ~Clear() { s_running = false; }
    } clear;
    ui::Window* main = ui::mainWindow();
    std::unique_ptr<CAutoSaveDialog> dialog;
    // Failures are told once the pass is over, with the main window back.
    QStringList failures;
    for (CVek32Doc* doc : DrawingsOf(docTemplate)) {
        if (!IsAutoSaveDue(doc->IsModified(), doc->IsReadOnly(), !doc->GetPathName().isEmpty(),
                           doc->GetEmbeddedLinkID(), doc->GetFirstModifyTime(), now, interval))
            continue;
        WaitCursor wait;
        if (main)
            main->enable(false);
        // Created for the first drawing that is due, so a pass with nothing to save shows no
        // window.
        if (!dialog) {
            dialog = std::make_unique<CAutoSaveDialog>(doc->GetShortTitle(), main ? main->widget() : nullptr);
            dialog->show();
        } else {
            dialog->SetText(doc->GetShortTitle());
        }
        ShowAtOnce(*dialog);

        const std::int64_t started = m_autoSave.milliseconds();
        // An embedded drawing is saved by its container, not here.
        if (!doc->GetPathName().isEmpty()) {
            const GrbStatus status = doc->WriteDrawing(doc->GetPathName(), m_autoSave.beforeCommit);
            if (status.ok()) {
                // Success re-arms the warning. Failures in a row are told once: fail, fail,
                // succeed, fail gives two messages.
                doc->SetAutoSaveFailureShown(false);
            } else if (!doc->AutoSaveFailureShown()) {
                doc->SetAutoSaveFailureShown(true);
                failures.push_back(
                    platform::LoadText(res::IDS_AUTOSAVE_FAILED).arg(doc->GetShortTitle(), status.message));
            }
        }
        // A quick save is padded so the name stays readable: after 20 ms the wait is
        // kAutoSaveHoldMs - 20.
        const std::int64_t took = m_autoSave.milliseconds() - started;
        if (took < kAutoSaveHoldMs)
            m_autoSave.wait(kAutoSaveHoldMs - took);
        // Set after failures and for embedded drawings too, so the next try comes a full interval
        // later and not at the next idle pass.
        doc->SetFirstModifyTime(now);
    }
    // A dialog exists exactly when the loop disabled the main window. Enabling comes before the
    // dialog goes, so activation can return to the main window.
    if (dialog && main)
        main->enable(true);
    dialog.reset();
    // The running flag is still set here, so idle work done while a message box is open cannot
    // start a second pass.
    for (const QString& failure : failures)
        platform::ShowMessageBox(failure, QString(), platform::MessageButtons::Ok,
                                 platform::MessageIcon::Warning, main ? main->widget() : nullptr);
}

void CVek32App::CancelAllCommands(CVek32Doc* document) {
    if (CVek32Doc* doc = document ? document : ZRGetActiveDoc()) {
        if (ZR3DGateway* threeD = Get3DGateway())
            threeD->CancelWork(document ? document : GetActiveDocument());
        // The limit ends the loop if a command refuses to go away.
        for (int i = 0; i < idle::kMaxCancels && doc->GetCurrentCommand(true); ++i)
            CancelCurrentCommand(doc);
    }
    SetHelpContext(idle::kNoCommandHelpContext, {});
    automenu(0);
    out_prompt({});
    clear_sys();
    // Runs even without a document; a drawing whose autosave was held back by a command gets its
    // turn here.
    AutoSaveDocuments();
}

void CVek32App::CancelCurrentCommand(CVek32Doc* document) {
    if (CVek32Doc* doc = document ? document : ZRGetActiveDoc()) {
        doc->FlushViewCache();
        ZRCmdMsg* current = doc->GetCurrentCommand(false);
        // A copy, so the loop does not depend on the document's own list while commands are
        // deleted.
        const std::vector<CZRView*> views = doc->GetViews();
        for (CZRView* view : views) {
            if (!view->IsCommandInput())
                continue;
            // Unwinds nested commands in the first view that takes command input. With B under A,
            // deleting A uncovers B, and deleting B leaves null. The same pointer twice means
            // nothing was removed, so the loop stops.
            while (current) {
                doc->DeleteCommand(true, view);
                ZRCmdMsg* next = doc->GetCurrentCommand(false);
                if (next == current)
                    break;
                current = next;
            }
            break;
        }
    }
    ClearCommandName();
    ResetTerminateCommand();
}

void CVek32App::ShowDiagnostics(CVek32Doc* document) {
    DiagnosticsWindowProxy* diagnostics = Proxy().GetDiagnosticsWindow();
    if (!diagnostics)
        return;
    ContainerErrors* container = document && document->HaveErrorCont() ? document->GetErrorCont() : nullptr;
    // Control, layout and content are set up once per container; later switches just make it
    // current.
    if (container && !container->GetControl()) {
        container->SetControl(diagnostics->CreateControl(container));
        if (container->GetControl()) {
            diagnostics->SaveLayout(container, document->DiagnosticsLayout());
            diagnostics->Refill(container);
        }
    }
    // Null is passed on as well, so the previous document's errors do not stay current.
    diagnostics->SetCurrent(container);
}

void CVek32App::SetActiveDocument(CVek32Doc* document) {
    static bool s_switching = false;
    const auto* drawings = dynamic_cast<const CZRDocTemplate*>(GetDocTemplate());
    if (s_switching || (drawings && drawings->IsClosing()))
        return;
    // The calls below may lead back here; such nested switches are ignored until this one is
    // finished.
    s_switching = true;
    struct Clear {
        ~Clear() { s_switching = false; }
    } clear;

    // Treated as a switch to no document, so the previous one is still deactivated.
    if (document && document->IsFlagSet(CVek32Doc::kFlagNeverActive))
        document = nullptr;
    CVek32Doc* previous = GetActiveDocument();
    if (document == previous)
        return;
    // Moving between a container and the drawing edited in place within it keeps running commands
    // and panel values.
    const bool pair = IsEditInPlacePair(previous, document);
    auto* frame = GetMainFrame();
    if (!pair) {
        // Must come before the member changes: cancelling still has to find the old document
        // active.
        CancelAllCommands(previous);
        if (frame)
            frame->OnActiveDocumentChanged(previous, document);
    }
    // Set before the gateway and diagnostics are told, so that GetActiveDocument() already gives
    // them the new document.
    m_pActiveDocument = document;
    ZR3DGateway* threeD = Get3DGateway();
    if (threeD)
        threeD->OnActiveDocument(document);
    ShowDiagnostics(document);
    if (!pair) {
        // Without a property window and a 3D container no form of kind 32 shows and the
        // annotation module has nothing to take over.
        if (!document || (!document->GetCurrentCommand(false) && ThreeDModuleAllows()))
            ResetPanelValues(document);
        if (threeD)
            threeD->OnDocumentShown(document);
    }
}

bool CVek32App::BlockPaintAllDocuments(bool block) {
    bool result = false;
    // No early stop: each drawing is switched, and the last one's answer is returned, or false
    // with none open.
    for (CVek32Doc* doc : DrawingsOf(GetDocTemplate()))
        result = doc->BlockPaint(block);
    return result;
}

void CVek32App::RepaintDocuments() {
    for (CVek32Doc* doc : DrawingsOf(GetDocTemplate()))
        if (doc->IsRepaintNeeded()) {
            // Cleared before the update, so a request raised while the views redraw is kept for
            // the next call.
            doc->RepaintNeeded(false);
            doc->UpdateAllViews();
        }
}
