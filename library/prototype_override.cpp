#include "library/prototype_override.h"

#include "kernel_api/documents/zr_session_state.h"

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
    if (m_kept && !m_restored)
        NewDocumentPrototypeOverride() = *m_kept;
    m_restored = true;
}
