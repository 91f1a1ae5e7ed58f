#include "kernel_api/kernel_ui_calls.h"

#include "kernel_api/global_container.h"
#include "kernel_api/ostrel_server_app_proxy.h"

namespace {
int g_automenu = 0;
QString g_prompt;
bool g_terminate = false;

OstrelServerAppProxy* Application() {
    return GlobalContainer::Instance().Application();
}
} // namespace

void automenu(int state) {
    g_automenu = state;
}
int AutomenuState() {
    return g_automenu;
}

void out_prompt(const QString& text) {
    g_prompt = text;
}
const QString& CurrentPrompt() {
    return g_prompt;
}

void clear_sys() {
    if (OstrelServerAppProxy* proxy = Application())
        proxy->SetSyspanelControls({});
}

void set_syspanel_int(ZRDocument* content, int id, int value) {
    if (OstrelServerAppProxy* proxy = Application())
        proxy->SetSyspanelInt(content, id, value, -1);
}

void set_syspanel_intvar(ZRDocument* content, int id, int value, int variable) {
    if (OstrelServerAppProxy* proxy = Application())
        proxy->SetSyspanelInt(content, id, value, variable);
}

void RequestTerminateCommand() {
    g_terminate = true;
}
void ResetTerminateCommand() {
    g_terminate = false;
}
bool IsTerminateCommandRequested() {
    return g_terminate;
}

CVek32Doc* ZRGetActiveDoc() {
    OstrelServerAppProxy* proxy = Application();
    return proxy ? proxy->GetActiveDocument() : nullptr;
}
