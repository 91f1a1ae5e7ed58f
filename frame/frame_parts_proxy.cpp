#include "frame/frame_parts_proxy.h"

#include "frame/main_frame.h"

namespace {

CMainFrame* MainFrame() {
    return dynamic_cast<CMainFrame*>(ui::mainWindow());
}

} // namespace

bool FramePartsProxy::SetCartulaMode(bool on) {
    CMainFrame* frame = MainFrame();
    return frame && frame->SetCartulaMode(on);
}

void FramePartsProxy::ShowHelpTopic(const QString& topic, int) {
    if (CMainFrame* frame = MainFrame())
        frame->ShowHelpTopic(&topic);
}

void FramePartsProxy::CloseHelpTopic() {
    if (CMainFrame* frame = MainFrame())
        frame->ShowHelpTopic(nullptr);
}

FramePartsProxy& GetFramePartsProxy() {
    static FramePartsProxy proxy;
    return proxy;
}
