// The kernel's requests to the main frame that carry a fragment path.
#include "frame/frame_host.h"
#include "frame/frame_tools_engine.h"
#include "library/fragment_path.h"
#include "platform/ui/registered_messages.h"

ui::LResult CFrameToolsEngine::OnZRCommand(ui::WParam code, CFragmentPath* request) {
    switch (code) {
    case fragment_request::Insert:
    case fragment_request::Selected:
    case fragment_request::InsertSecond:
        // Nothing to insert into without an active drawing view.
        if (ui::Window* view = FindActiveObjects().window)
            view->send(ui::registerMessage(QStringLiteral("WM_ZRCOMMAND")), code, 0, request);
        break;
    case fragment_request::Open:
    case fragment_request::DropOnView:
    case fragment_request::DropOther:
        if (request && !request->fullPath.isEmpty())
            GetFrameHost().OpenDocumentFile(request->fullPath);
        break;
    default:
        break;
    }
    return 0;
}
