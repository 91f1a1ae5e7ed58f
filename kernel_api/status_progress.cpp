/*
 * Finds the program's status line through the application proxy and ties one progress display to
 * an object's lifetime: the constructor looks the line up once, and steps and the final
 * EndProgress go to that same line.
 */
#include "kernel_api/status_progress.h"

#include "kernel_api/global_container.h"
#include "kernel_api/ostrel_server_app_proxy.h"

StatusLineProxy* KernelStatusLine() {
    OstrelServerAppProxy* application = GlobalContainer::Instance().Application();
    return application ? application->GetStatusLineProxy() : nullptr;
}

StatusProgress::StatusProgress(int steps) : m_line(KernelStatusLine()) {
    if (!m_line)
        return;
    m_line->BeginProgress();
    m_line->SetProgressRange(steps);
    // A step of 1 over a range of `steps` makes each Step() call one unit of the whole.
    m_line->SetProgressStep(1);
    m_line->SetProgressPos(0);
}

StatusProgress::~StatusProgress() {
    if (m_line)
        m_line->EndProgress();
}

void StatusProgress::Step() {
    if (m_line)
        m_line->StepProgress();
}
