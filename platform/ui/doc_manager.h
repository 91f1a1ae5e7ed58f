#pragma once
// The application's document manager: its templates, and the documents of all of them.

#include "platform/ui/doc_template.h"

#include <memory>
#include <vector>

namespace ui {

class DocManager {
public:
    virtual ~DocManager();

    void AddDocTemplate(std::unique_ptr<DocTemplate> docTemplate);
    DocTemplate* GetFirstDocTemplate() const;
    const std::vector<std::unique_ptr<DocTemplate>>& GetTemplates() const { return m_templates; }
    std::vector<Document*> GetDocuments() const;

    // A document already open from the same file comes to the front; otherwise the first
    // template opens the file. Null when nothing was opened.
    virtual Document* OpenDocumentFile(const QString& path);
    // Asks each modified document in turn; false as soon as one refuses.
    virtual bool SaveAllModified();
    virtual void CloseAllDocuments();

private:
    std::vector<std::unique_ptr<DocTemplate>> m_templates;
};

// The application's document manager, null until the application sets it.
DocManager* applicationDocManager();
void setApplicationDocManager(DocManager* manager);

// Two paths name the same file (the file must exist).
bool IsSameFile(const QString& a, const QString& b);

} // namespace ui
