// How the application ends: the save question for every modified document, the close, save-all
// and close-all commands, and the exit sequence once the message loop has ended.
#include "app/app_command_handlers.h"
#include "app/crash_recovery.h"
#include "app/crash_report_context.h"
#include "app/ostrel_app.h"
#include "app/startup_seams.h"
#include "app/vek32_app.h"
#include "frame/frame_host.h"
#include "kernel_api/documents/kernel_windows.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/global_container.h"
#include "kernel_api/macro_manager.h"
#include "kernel_api/workspace/ws_model.h"
#include "platform/ui/doc_manager.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/messages.h"
#include "platform/ui/window.h"

#include <exception>

CWorkSpace* GetAttachedActiveWorkSpace() {
    CWorkSpace* active = WSGroup().GetActiveWorkSpace();
    return active && active->IsAttached() == 1 ? active : nullptr;
}

bool CVek32App::SaveAllModified() {
    if (HasCrashFlag(kCrashSkipSave))
        return true;
    if (IMacroManager* macros = MacroManagerInstance(); macros && !macros->CanSave())
        return false;
    const bool documents = !m_pDocManager || m_pDocManager->SaveAllModified();
    if (!documents)
        return false;
    return WSGroup().SaveModified() && documents;
}

void CVek32App::SaveAllDocuments() {
    if (const ui::DocTemplate* drawings = GetDocTemplate())
        for (ui::Document* document : drawings->GetDocuments())
            document->DoFileSave();
}

bool CVek32App::CloseAllDocumentsAfterAsking() {
    if (!SaveAllModified())
        return false;
    if (m_pDocManager)
        m_pDocManager->CloseAllDocuments();
    return true;
}

void CVek32App::ExitApplicationPart() {
    if (IsStarted())
        SaveTextBrowserSettings();
    CloseIdleEvent();
    // The add-ons' commands go before the session they came from.
    DeleteAppCommands();
    // Nothing calls back into the application once it has ended.
    ui::setIdleHandler(nullptr);
    ui::setApplicationPreTranslate({});
    ui::setWndProcExceptionHandler({});
    GetFrameHost() = FrameHost{};
}

int OstrelApp::ExitInstance() {
    return RunGuarded(
        "OstrelApp::ExitInstance", [this] { return DoExitInstance(); }, kFaultExitCode);
}

int OstrelApp::DoExitInstance() {
    // The kernel must not call back into the program while its session goes.
    GlobalContainer& session = GlobalContainer::Instance();
    session.ResetAppProxy();
    session.DestroySession(false);
    const int code = CVek32App::ExitInstance();
    EndRecoveryJournal();
    return code;
}

namespace app_cmd {

int OnExit(long) {
    OstrelSafeSendMessage(ui::mainWindow(), ui::msg::Close);
    return 1;
}

int OnSaveAll(long) {
    if (CVek32App* app = GetVek32App())
        app->SaveAllDocuments();
    return 1;
}

int OnCloseAll(long) {
    if (CVek32App* app = GetVek32App())
        app->CloseAllDocumentsAfterAsking();
    return 1;
}

} // namespace app_cmd
