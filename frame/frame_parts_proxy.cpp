#include "frame/frame_parts_proxy.h"

#include "frame/main_frame.h"
#include "library/clipart_view.h"
#include "library/dib_doc.h"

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

ZRBitmapHandle FramePartsProxy::GetDibDocumentImage(ui::CommandTarget* document) {
    const auto* image = dynamic_cast<const CDibDoc*>(document);
    return image && image->HasImage() ? &image->Image() : nullptr;
}

void FramePartsProxy::SetToolWindowTitle(const QString& name, int kind, const QString& title) {
    if (CClipartView* view = FindToolWindow(name, kind)) {
        view->SetTitle(title);
        view->UpdatePaneTitle();
    }
}

void FramePartsProxy::SetToolWindowIcon(const QString& name, int kind, ZRIconHandle icon) {
    if (CClipartView* view = FindToolWindow(name, kind); view && icon)
        SetWindowPaneIcon(view, *icon);
}

FramePartsProxy& GetFramePartsProxy() {
    static FramePartsProxy proxy;
    return proxy;
}
