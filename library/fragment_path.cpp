/*
 * Fills a fragment record from a path and, when given, a library: "Wood" with "Oak/" and "/x/a.zr"
 * gives "<Wood>Oak/a.zr".
 */
#include "library/fragment_path.h"

#include "kernel_api/path_names.h"
#include "kernel_api/workspace/ws_model.h"

void SetFragmentPath(const QString& fullPath, const CZRLibrary* library, const QString& subFolder,
                     CFragmentPath* record) {
    if (!record)
        return;
    record->fullPath = fullPath;
    if (library)
        record->libraryReference = QStringLiteral("<") + library->GetName() + QStringLiteral(">") +
                                   subFolder + GetPathFileName(fullPath);
}
