#include "platform/ui/doc_view.h"

#include "platform/ui/doc_template.h"
#include "platform/ui/frame_window.h"

#include <QMdiSubWindow>
#include <QWidget>

namespace ui {

namespace {
// The control id of a frame's view.
constexpr unsigned kFirstPaneId = 0xE900;
} // namespace

CommandTarget* DocView::document() const {
    return m_document;
}

bool DocView::CreateView(DocChildFrame* frame) {
    if (!createChild(frame, kFirstPaneId, QStringLiteral("View")))
        return false;
    // A click in the view takes the keyboard focus, so that a field left with a typed value
    // commits it, as in any editor.
    widget()->setFocusPolicy(Qt::ClickFocus);
    frame->subWindow()->setWidget(widget());
    return true;
}

void DocView::OnUpdate() {
    if (widget())
        widget()->update();
}

DocChildFrame::DocChildFrame() = default;

DocChildFrame::~DocChildFrame() {
    // The view's widget lives inside the frame's: the view goes first.
    m_view.reset();
}

bool DocChildFrame::CreateFrame(MdiFrameWindow* frame, Document* document, std::unique_ptr<DocView> view) {
    m_document = document;
    if (!create(frame, document ? document->GetTitle() : QString()))
        return false;
    m_view = std::move(view);
    if (m_view && !m_view->CreateView(this)) {
        m_view.reset();
        destroyWindow();
        return false;
    }
    setActiveView(m_view.get());
    return true;
}

LResult DocChildFrame::defaultHandling(const Message& m) {
    if (m.id != msg::Close || !m_document || !m_document->GetDocTemplate())
        return MdiChildWindow::defaultHandling(m);
    DocTemplate* docTemplate = m_document->GetDocTemplate();
    if (docTemplate->GetFrames(m_document).size() > 1) {
        docTemplate->CloseFrame(this);
        return 0;
    }
    if (m_document->SaveModified())
        m_document->OnCloseDocument();
    return 0;
}

} // namespace ui
