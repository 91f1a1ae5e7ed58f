/*
 * Lists prototype folders and the prototypes in them, and checks typed names and target folders.
 * No state is kept: a call that lists or checks folders reads the disk at that moment.
 * PrototypeNames takes the extension off and PrototypeFilePath puts it back, so a name from the
 * first leads to its file through the second.
 */
#include "library/prototype_folders.h"

#include "kernel_api/drawing/drawing_image.h"
#include "kernel_api/path_names.h"
#include "platform/core/folder_listing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>

namespace {

bool EndsInSeparator(const QString& text) {
    return text.endsWith(u'/') || text.endsWith(u'\\');
}

// The separator is added before the comparison so that "/a/bc" does not count as inside "/a/b";
// `folder` must therefore come without a final separator.
bool IsSameOrInside(const QString& path, const QString& folder) {
    return path == folder || path.startsWith(folder + u'/');
}

} // namespace

std::vector<QString> PrototypeFolders(const QString& root) {
    std::vector<QString> folders = {root};
    if (QFile order(root + QStringLiteral("order.txt")); order.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream lines(&order);
        while (!lines.atEnd())
            folders.push_back(root + lines.readLine());
    }
    // Holds the list by reference, so it also sees the folders added in the loop below. With
    // "Gears" in order.txt, a sub-folder "gears" is not added again.
    const auto listed = [&folders](const QString& path) {
        return std::any_of(folders.begin(), folders.end(),
                           [&path](const QString& f) { return f.compare(path, Qt::CaseInsensitive) == 0; });
    };
    for (const QString& name :
         QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
        if (const QString path = root + name; !listed(path))
            folders.push_back(path);
    return folders;
}

QString PrototypeFolderLabel(const QString& folder) {
    const QString name = GetPathFileName(folder);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

QStringList PrototypeNames(const QString& folder) {
    QStringList names;
    for (const QFileInfo& file : platform::FilesNamed(QDir(folder), u"", u".grb"))
        names.push_back(GetPathBaseName(file.fileName()));
    return names;
}

QString PrototypeFilePath(const QString& folder, const QString& name) {
    // An empty folder gets no separator, since "/" + name would point at the file system's root
    // instead of giving a relative path.
    QString path = folder.trimmed();
    if (!path.isEmpty() && !EndsInSeparator(path))
        path += u'/';
    return path + name + QStringLiteral(".grb");
}

bool IsPlainFileName(const QString& name) {
    return !name.trimmed().isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..") &&
           !name.contains(u'/') && !name.contains(u'\\');
}

bool IsStrictlyInsideFolder(const QString& folder, const QString& root) {
    const QString path = QDir::cleanPath(folder);
    const QString base = QDir::cleanPath(root);
    if (base.isEmpty() || path == base || !IsSameOrInside(path, base))
        return false;
    // The folder's parent, links resolved, must still be the root or lie inside it.
    const QString realBase = QFileInfo(base).canonicalFilePath();
    const QString realParent = QFileInfo(QFileInfo(path).path()).canonicalFilePath();
    // A canonical path is empty when nothing exists there, so a missing root or parent is refused.
    return !realBase.isEmpty() && !realParent.isEmpty() && IsSameOrInside(realParent, realBase);
}

QImage PrototypeImage(const QString& path, int size) {
    // Our drawings keep no icon of their own: their icon is their first page, as the preview is.
    return VekLoadPreviewImage(path, size);
}
