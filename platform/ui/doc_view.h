#pragma once
// A view of a document inside its child frame, and the child frame that holds it.

#include "platform/ui/view.h"

#include <memory>

namespace ui {

class Document;

class DocView : public View {
public:
    explicit DocView(Document* document = nullptr) : m_document(document) {}

    Document* GetDocument() const { return m_document; }
    CommandTarget* document() const override;
    // Makes the view's widget inside its frame; false when it cannot.
    virtual bool CreateView(class DocChildFrame* frame);
    // Once, after the frame is made and before it shows.
    virtual void OnInitialUpdate() {}
    // The document changed.
    virtual void OnUpdate();
    // The document is gone before the view.
    void DetachDocument() { m_document = nullptr; }

private:
    Document* m_document;
};

// A child frame of the MDI client showing one view of a document. Closing the document's last
// frame closes the document, after asking whether to save it.
class DocChildFrame : public MdiChildWindow {
public:
    DocChildFrame();
    ~DocChildFrame() override;

    bool CreateFrame(MdiFrameWindow* frame, Document* document, std::unique_ptr<DocView> view);
    Document* GetDocument() const { return m_document; }
    DocView* GetView() const { return m_view.get(); }

    LResult defaultHandling(const Message& m) override;

private:
    friend class DocTemplate;

    Document* m_document = nullptr;
    std::unique_ptr<DocView> m_view;
};

} // namespace ui
