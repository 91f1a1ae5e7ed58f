/*
 * Makes a drawing from a chosen prototype by changing the shared override string while the
 * document template works. The guard's constructor sets the string and its destructor puts the old
 * one back on leaving the scope.
 */
#include "library/prototype_override.h"

#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_session_state.h"
#include "kernel_api/global_container.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "platform/ui/doc_template.h"

CPrototypeOverride::CPrototypeOverride(const QString& prototype) {
    QString& current = NewDocumentPrototypeOverride();
    if (current == prototype)
        return;
    m_kept = current;
    current = prototype;
}

CPrototypeOverride::~CPrototypeOverride() {
    Restore();
    m_kept.reset();
}

void CPrototypeOverride::Restore() {
    // Writes back once only, so the destructor after an explicit Restore does not undo a value set
    // in between.
    if (m_kept && !m_restored)
        NewDocumentPrototypeOverride() = *m_kept;
    m_restored = true;
}

CVek32Doc* NewDocumentFromPrototype(const QString& prototypePath) {
    OstrelServerAppProxy* proxy = GlobalContainer::Instance().Application();
    return NewDocumentFromPrototype(proxy ? proxy->GetDocTemplate() : nullptr, prototypePath);
}

CVek32Doc* NewDocumentFromPrototype(ui::DocTemplate* docTemplate, const QString& prototypePath) {
    if (!docTemplate)
        return nullptr;
    // Must be a named local: a temporary would restore the string before the document is opened.
    CPrototypeOverride prototype(prototypePath);
    ui::Document* document = docTemplate->OpenDocumentFile({}, true);
    CVek32Doc::SaveAfterCreatingIfNeed(document);
    return dynamic_cast<CVek32Doc*>(document);
}
