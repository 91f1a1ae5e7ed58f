/*
 * Splits the user interface calls of commands between state kept here and requests passed on. The
 * automatic menu's state, the prompt, the terminate request and the waiting zoom window are single
 * variables for the whole process, left by one caller for a later reader. The system panel calls
 * and the active document go through the application proxy, which is fetched anew each time and
 * may be null.
 */
#include "kernel_api/kernel_ui_calls.h"

#include "kernel_api/global_container.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "kernel_api/status_line_proxy.h"
#include "kernel_api/status_progress.h"
#include "platform/core/texts.h"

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

// The text is stored before the status line is looked up, so CurrentPrompt gives it even when
// there is no line to show it.
void out_prompt(const QString& text) {
    g_prompt = text;
    if (StatusLineProxy* line = KernelStatusLine())
        line->SetPrompt(text, 0);
}

void prompt(int textId) {
    out_prompt(platform::LoadText(static_cast<unsigned>(textId) + 10000));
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
        proxy->SetSyspanelData(content, id, value);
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
// Testing does not lower the flag; it stays up until ResetTerminateCommand.
bool IsTerminateCommandRequested() {
    return g_terminate;
}

CVek32Doc* ZRGetActiveDoc() {
    OstrelServerAppProxy* proxy = Application();
    return proxy ? proxy->GetActiveDocument() : nullptr;
}

namespace {
struct NextZoom {
    bool waiting = false;
    double left = 0, top = 0, right = 0, bottom = 0;
} g_nextZoom;
} // namespace

void set_next_zoom(double left, double top, double right, double bottom) {
    g_nextZoom = {true, left, top, right, bottom};
}

// On false the four outputs keep what the caller had in them.
bool take_next_zoom(double* left, double* top, double* right, double* bottom) {
    if (!g_nextZoom.waiting)
        return false;
    *left = g_nextZoom.left;
    *top = g_nextZoom.top;
    *right = g_nextZoom.right;
    *bottom = g_nextZoom.bottom;
    // A second take before the next set_next_zoom gives false.
    g_nextZoom.waiting = false;
    return true;
}
