/*
 * Finds, opens, saves and closes documents across the templates of one application. The manager
 * owns the templates and the templates own the documents, so it gathers the document list anew for
 * each request. Opening a file searches that list first and lets the first template read the file
 * only when no open document matches.
 */
#include "platform/ui/doc_manager.h"

#include "platform/ui/frame_window.h"

#include <QFileInfo>

namespace ui {

DocManager::~DocManager() = default;

void DocManager::AddDocTemplate(std::unique_ptr<DocTemplate> docTemplate) {
    if (docTemplate)
        m_templates.push_back(std::move(docTemplate));
}

DocTemplate* DocManager::GetFirstDocTemplate() const {
    return m_templates.empty() ? nullptr : m_templates.front().get();
}

std::vector<Document*> DocManager::GetDocuments() const {
    std::vector<Document*> documents;
    for (const auto& docTemplate : m_templates)
        for (Document* document : docTemplate->GetDocuments())
            documents.push_back(document);
    return documents;
}

Document* DocManager::OpenDocumentFile(const QString& file) {
    // The document keeps where the file is, whatever the working folder becomes.
    const QString path = QFileInfo(file).absoluteFilePath();
    // A document without a path is passed over before the disk is asked about it.
    for (Document* document : GetDocuments())
        if (!document->GetPathName().isEmpty() && IsSameFile(document->GetPathName(), path)) {
            const auto frames = document->GetDocTemplate()->GetFrames(document);
            if (auto* mdi = dynamic_cast<MdiFrameWindow*>(mainWindow()); mdi && !frames.empty())
                mdi->activateChild(frames.front());
            return document;
        }
    DocTemplate* docTemplate = GetFirstDocTemplate();
    return docTemplate ? docTemplate->OpenDocumentFile(path) : nullptr;
}

bool DocManager::SaveAllModified() {
    for (Document* document : GetDocuments())
        if (!document->SaveModified())
            return false;
    return true;
}

void DocManager::CloseAllDocuments() {
    // The loop runs over a copied list, so a document may leave its template while it closes.
    for (Document* document : GetDocuments())
        document->OnCloseDocument();
}

namespace {
DocManager* g_applicationDocManager = nullptr;
} // namespace

DocManager* applicationDocManager() {
    return g_applicationDocManager;
}

void setApplicationDocManager(DocManager* manager) {
    g_applicationDocManager = manager;
}

bool IsSameFile(const QString& a, const QString& b) {
    // The canonical path is empty for a file that does not exist; without the check two different
    // missing files would compare equal.
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

} // namespace ui
