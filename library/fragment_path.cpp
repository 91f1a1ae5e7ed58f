#include "library/fragment_path.h"
#include "kernel_api/workspace/ws_model.h"

#include "kernel_api/documents/zr_session_state.h"

#include <QFileInfo>

void SetFragmentPath(CFragmentPath& record, const QString& fileName, const CZRLibrary* library,
                     const QString& subFolder) {
    record.m_fullPath = fileName.isEmpty() ? QString() : QFileInfo(fileName).absoluteFilePath();
    record.m_libraryReference.clear();
    if (library)
        record.m_libraryReference = QStringLiteral("<") + library->GetName() + QStringLiteral(">") +
                                    subFolder + QFileInfo(fileName).fileName();
}
