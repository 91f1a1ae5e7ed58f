#include "frame/frame_parts_proxy.h"

#include "frame/main_frame.h"

bool FramePartsProxy::SetCartulaMode(bool on) {
    CMainFrame* frame = GetMainFrame();
    return frame && frame->SetCartulaMode(on);
}

void FramePartsProxy::ShowHelpTopic(const QString& topic, int) {
    if (CMainFrame* frame = GetMainFrame())
        frame->ShowHelpTopic(&topic);
}

void FramePartsProxy::CloseHelpTopic() {
    if (CMainFrame* frame = GetMainFrame())
        frame->ShowHelpTopic(nullptr);
}

FramePartsProxy& GetFramePartsProxy() {
    static FramePartsProxy proxy;
    return proxy;
}
