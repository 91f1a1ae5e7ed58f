/*
 * Makes documents through factories, gives them numbered child frames, and keeps both in one entry
 * per open document. A document enters the list only after it was made or read, and its frames
 * join its entry afterwards. Closing takes the objects out of the entry at once but only parks
 * them in the retired lists, because the call may come from a handler of the very window being
 * closed. A zero-delay timer then deletes them from the event loop, frames before documents.
 */
#include "platform/ui/doc_template.h"

#include "platform/ui/frame_window.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include <algorithm>

namespace ui {

DocTemplate::DocTemplate(unsigned resourceId, QString untitledName, DocumentFactory document,
                         FrameFactory frame, ViewFactory view)
    : m_resourceId(resourceId), m_untitledName(std::move(untitledName)), m_makeDocument(std::move(document)),
      m_makeFrame(std::move(frame)), m_makeView(std::move(view)) {}

// Frames go first, open and retired alike, while the documents they show still exist; the members
// destroyed afterwards include those documents. The deletion context is the last member, so it
// goes before the lists and takes a pending timer call with it.
DocTemplate::~DocTemplate() {
    for (Entry& entry : m_entries)
        entry.frames.clear();
    m_retiredFrames.clear();
}

Document* DocTemplate::OpenDocumentFile(const QString& path, bool makeVisible) {
    std::unique_ptr<Document> document = m_makeDocument();
    if (!document)
        return nullptr;
    document->m_template = this;
    if (path.isEmpty()) {
        if (!document->OnNewDocument())
            return nullptr;
        // The number rises only after OnNewDocument agreed, so a refused document uses none up;
        // the first accepted one gets 1.
        document->SetTitle(m_untitledName + QString::number(++m_untitledCount));
    } else {
        if (!document->OnOpenDocument(path))
            return nullptr;
        document->SetPathName(path);
    }
    Document* opened = document.get();
    m_entries.push_back({std::move(document), {}});
    if (dynamic_cast<MdiFrameWindow*>(mainWindow()))
        CreateNewFrame(opened, makeVisible);
    return opened;
}

Document* DocTemplate::ReadDocumentFile(const QString& path,
                                        const std::function<void(const Document&)>& failed) {
    std::unique_ptr<Document> document = m_makeDocument();
    if (!document)
        return nullptr;
    document->m_template = this;
    if (!document->OnOpenDocument(path)) {
        // The callback gets a reference that ends with this call, since the unread document is
        // deleted on return.
        if (failed)
            failed(*document);
        return nullptr;
    }
    document->SetPathName(path);
    m_entries.push_back({std::move(document), {}});
    return m_entries.back().document.get();
}

DocChildFrame* DocTemplate::CreateNewFrame(Document* document, bool makeVisible) {
    Entry* entry = Find(document);
    auto* mdi = dynamic_cast<MdiFrameWindow*>(mainWindow());
    if (!entry || !mdi)
        return nullptr;
    std::unique_ptr<DocChildFrame> frame = m_makeFrame();
    if (!frame || !frame->CreateFrame(mdi, document, m_makeView ? m_makeView(document) : nullptr))
        return nullptr;
    DocChildFrame* made = frame.get();
    entry->frames.push_back(std::move(frame));
    // A second frame also changes the first one's title, so all titles are set again, and before
    // the view's first update.
    UpdateFrameTitles(document);
    if (made->GetView())
        made->GetView()->OnInitialUpdate();
    if (makeVisible) {
        // Shown as a tab, a frame fills the client; the area only maximizes those it activates.
        if (mdi->mdiArea()->viewMode() == QMdiArea::TabbedView || OpensFramesMaximized())
            made->subWindow()->showMaximized();
        else
            made->show();
        mdi->activateChild(made);
    }
    return made;
}

void DocTemplate::UpdateFrameTitles(const Document* document) const {
    const Entry* entry = Find(document);
    if (!entry)
        return;
    const std::size_t count = entry->frames.size();
    // With the title "Plan" and the mark "*", a single frame reads "Plan*", while two frames read
    // "Plan:1*" and "Plan:2*".
    for (std::size_t i = 0; i < count; ++i)
        entry->frames[i]->setText(document->GetTitle() +
                                  (count == 1 ? QString() : QLatin1Char(':') + QString::number(i + 1)) +
                                  document->GetTitleMark());
    if (auto* mdi = dynamic_cast<MdiFrameWindow*>(mainWindow()))
        mdi->updateFrameTitle();
}

std::vector<Document*> DocTemplate::GetDocuments() const {
    std::vector<Document*> documents;
    for (const Entry& entry : m_entries)
        documents.push_back(entry.document.get());
    return documents;
}

std::vector<DocChildFrame*> DocTemplate::GetFrames(const Document* document) const {
    std::vector<DocChildFrame*> frames;
    if (const Entry* entry = Find(document))
        for (const auto& frame : entry->frames)
            frames.push_back(frame.get());
    return frames;
}

bool DocTemplate::Contains(const Document* document) const {
    return Find(document) != nullptr;
}

void DocTemplate::CloseDocument(Document* document) {
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [document](const Entry& entry) { return entry.document.get() == document; });
    if (it == m_entries.end())
        return;
    // The entry leaves the list before its windows are destroyed, so Find no longer knows the
    // document if anything asks meanwhile.
    Entry entry = std::move(*it);
    m_entries.erase(it);
    // The frames (and their views) are deleted before the document they show.
    for (auto& frame : entry.frames) {
        // Without a document the frame leaves a Close message to the base class, so it neither
        // asks about saving nor closes the document again.
        frame->m_document = nullptr;
        frame->destroyWindow();
        Retire(std::move(frame));
    }
    Retire(std::move(entry.document));
}

void DocTemplate::CloseFrame(DocChildFrame* frame) {
    for (Entry& entry : m_entries) {
        const auto it = std::find_if(entry.frames.begin(), entry.frames.end(),
                                     [frame](const auto& owned) { return owned.get() == frame; });
        if (it == entry.frames.end())
            continue;
        std::unique_ptr<DocChildFrame> closing = std::move(*it);
        entry.frames.erase(it);
        closing->destroyWindow();
        Retire(std::move(closing));
        // The frames left over close the gap: when the first of three closes, the others become 1
        // and 2, and a single one left loses its number.
        UpdateFrameTitles(entry.document.get());
        return;
    }
}

DocTemplate::Entry* DocTemplate::Find(const Document* document) {
    for (Entry& entry : m_entries)
        if (entry.document.get() == document)
            return &entry;
    return nullptr;
}

const DocTemplate::Entry* DocTemplate::Find(const Document* document) const {
    return const_cast<DocTemplate*>(this)->Find(document);
}

void DocTemplate::Retire(std::unique_ptr<DocChildFrame> frame) {
    m_retiredFrames.push_back(std::move(frame));
    ScheduleRetiredDeletion();
}

void DocTemplate::Retire(std::unique_ptr<Document> document) {
    m_retiredDocuments.push_back(std::move(document));
    ScheduleRetiredDeletion();
}

void DocTemplate::ScheduleRetiredDeletion() {
    // Without an application object there is no event loop to run the timer, so the objects are
    // deleted right here.
    if (!QCoreApplication::instance()) {
        m_retiredFrames.clear();
        m_retiredDocuments.clear();
        return;
    }
    // Each retired object schedules a call; the first to run empties both lists and the later ones
    // find nothing to do.
    QTimer::singleShot(0, &m_deletionContext, [this] {
        m_retiredFrames.clear();
        m_retiredDocuments.clear();
    });
}

} // namespace ui
