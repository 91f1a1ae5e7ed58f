/*
 * Lists a folder's files once and drops those whose names do not fit.
 */
#include "platform/core/folder_listing.h"

namespace platform {

QFileInfoList FilesNamed(const QDir& folder, QStringView prefix, QStringView suffix, QDir::SortFlags sort) {
    QFileInfoList files = folder.entryInfoList(QDir::Files, sort);
    files.removeIf([prefix, suffix](const QFileInfo& file) {
        const QString name = file.fileName();
        // The length check keeps prefix and suffix from overlapping: "ab" and "bc" need four
        // characters, so "abc" does not match.
        return name.size() < prefix.size() + suffix.size() || !name.startsWith(prefix, Qt::CaseInsensitive) ||
               !name.endsWith(suffix, Qt::CaseInsensitive);
    });
    return files;
}

} // namespace platform
