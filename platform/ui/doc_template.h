#pragma once
// A document template: makes the documents of one kind with their child frames and views in the
// main window's MDI client, and owns them while they are open.

#include "platform/ui/doc_view.h"
#include "platform/ui/document.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

namespace ui {

class DocTemplate {
public:
    using DocumentFactory = std::function<std::unique_ptr<Document>()>;
    using FrameFactory = std::function<std::unique_ptr<DocChildFrame>()>;
    using ViewFactory = std::function<std::unique_ptr<DocView>(Document*)>;

    // New documents are titled `untitledName` followed by a running number.
    DocTemplate(unsigned resourceId, QString untitledName, DocumentFactory document, FrameFactory frame,
                ViewFactory view);
    virtual ~DocTemplate();
    DocTemplate(const DocTemplate&) = delete;
    DocTemplate& operator=(const DocTemplate&) = delete;

    unsigned GetResourceId() const { return m_resourceId; }
    // The name new documents are titled with, before their number.
    const QString& UntitledName() const { return m_untitledName; }

    // Reads `path` into a new document, or makes a new one when the path is empty, and shows it in
    // a frame of the main window when there is an MDI main window. Null, with nothing left open,
    // when the document cannot be made or read.
    virtual Document* OpenDocumentFile(const QString& path, bool makeVisible = true);
    // Reads `path` into a new document of the template without a frame; null, with nothing kept,
    // when it cannot be read; `failed` then sees the document before it goes.
    Document* ReadDocumentFile(const QString& path, const std::function<void(const Document&)>& failed = {});
    // Another frame with a view of the document.
    DocChildFrame* CreateNewFrame(Document* document, bool makeVisible = true);
    // Whether a new frame outside the tab strip shows maximized (the session's choice).
    virtual bool OpensFramesMaximized() const { return false; }
    // The frames show the document's title; several frames of one document are numbered
    // "title:1", "title:2", ... in the order they were made.
    void UpdateFrameTitles(const Document* document) const;

    std::vector<Document*> GetDocuments() const;
    std::vector<DocChildFrame*> GetFrames(const Document* document) const;
    bool Contains(const Document* document) const;

    // Closes the document's frames and ends it; it is deleted once the loop is back.
    void CloseDocument(Document* document);
    // A frame closed by itself: the document stays.
    void CloseFrame(DocChildFrame* frame);

private:
    struct Entry {
        std::unique_ptr<Document> document;
        std::vector<std::unique_ptr<DocChildFrame>> frames;
    };
    Entry* Find(const Document* document);
    const Entry* Find(const Document* document) const;
    void Retire(std::unique_ptr<DocChildFrame> frame);
    void Retire(std::unique_ptr<Document> document);
    void ScheduleRetiredDeletion();

    unsigned m_resourceId;
    QString m_untitledName;
    int m_untitledCount = 0;
    DocumentFactory m_makeDocument;
    FrameFactory m_makeFrame;
    ViewFactory m_makeView;
    std::vector<Entry> m_entries;
    // Closed objects wait here until their windows are out of their own handlers.
    std::vector<std::unique_ptr<DocChildFrame>> m_retiredFrames;
    std::vector<std::unique_ptr<Document>> m_retiredDocuments;
    QObject m_deletionContext;
};

} // namespace ui
