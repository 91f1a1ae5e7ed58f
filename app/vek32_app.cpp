#include "app/vek32_app.h"

#include "app/edition.h"
#include "frame/frame_host.h"
#include "frame/main_frame.h"
#include "kernel_api/global_container.h"
#include "platform/ui/window.h"

#include <QApplication>

#include <utility>

CVek32App::CVek32App() = default;
CVek32App::~CVek32App() = default;

bool CVek32App::InitInstance() {
    FrameHost& host = GetFrameHost();
    host.RequestedShowCommand = [this] { return ShowCommandOfStart(); };
    host.EditionCode = [] { return GetEditionCode(); };
    host.MainFrameResourceId = [this] { return GetMainFrameResourceId(); };
    // Without a window system (a run without a QApplication) there is no main window to make.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return true;
    m_pMainFrame = std::make_unique<CMainFrame>();
    if (!m_pMainFrame->Create()) {
        m_pMainFrame.reset();
        return false;
    }
    ui::setMainWindow(m_pMainFrame.get());
    m_pMainFrame->ShowMainWindow();
    return true;
}

unsigned CVek32App::GetMainFrameResourceId() const {
    switch (GetEditionCode()) {
    case 256:
        return 9;
    case 512:
        return 10;
    case 1024:
        return 11;
    default:
        break;
    }
    const ZRKernelModule* threeD = GlobalContainer::Instance()._3DModule();
    return threeD && threeD->IsPresent() ? 1 : 2;
}

int CVek32App::ExitInstance() {
    // The frame's windows go while Qt still runs.
    m_pMainFrame.reset();
    return platform::WinApp::ExitInstance();
}

void CVek32App::SetFixedSize(int width, int height) {
    m_fixedWidth = width;
    m_fixedHeight = height;
}

unsigned CVek32App::SetDocTemplateId(unsigned id) {
    return std::exchange(m_docTemplateId, id);
}

unsigned CVek32App::SetTitleStringId(unsigned id) {
    return std::exchange(m_titleStringId, id);
}

void CVek32App::SetDdeNames(const QString& application, const QString& topic) {
    m_ddeApplication = application;
    m_ddeTopic = topic;
}

void CVek32App::SetPendingDDECommand(const QString& command) {
    m_pendingDDECommand = command;
}
