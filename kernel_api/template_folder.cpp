/*
 * Copies a prototype folder tree into the user's data folder, then switches the options to the
 * copy. Each file and folder made on the way is recorded, so that a failure at any step can be
 * undone without touching what was there before. The options are written last, once the whole tree
 * is in place.
 */
#include "kernel_api/template_folder.h"

#include "kernel_api/messages.h"
#include "kernel_api/path_names.h"
#include "kernel_api/zr_options.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <vector>

namespace {

constexpr unsigned kUserTemplatesText = 2821;

QString WithoutLastSeparator(QString folder) {
    // Stopping at one character keeps the root "/" whole; "/p/Lib//" becomes "/p/Lib".
    while (folder.size() > 1 && (folder.endsWith(u'/') || folder.endsWith(u'\\')))
        folder.chop(1);
    return folder;
}

// What one copy made, so that a failed copy can take it back.
struct MadeByCopy {
    std::vector<QString> files;
    std::vector<QString> folders;
    void TakeBack() const {
        for (const QString& file : files)
            QFile::remove(file);
        // Parents were recorded before their children, and rmdir takes only empty folders, so the
        // list is undone backwards.
        for (auto it = folders.rbegin(); it != folders.rend(); ++it)
            QDir().rmdir(*it);
    }
};

bool MakeFolder(const QString& folder, MadeByCopy& made) {
    const QFileInfo info(folder);
    // A folder that was already there is not recorded, so TakeBack leaves it alone.
    if (info.isDir())
        return true;
    if (info.exists() || !QDir().mkdir(folder))
        return false;
    made.folders.push_back(folder);
    return true;
}

// Copies the tree `source` to `target` (which may exist), keeping files already there.
bool CopyTree(const QString& source, const QString& target, MadeByCopy& made) {
    // The missing part of the target's path, made from the top down.
    std::vector<QString> missing;
    // With only "/u" present and the target "/u/a/b", this collects "/u/a/b" and "/u/a"; the
    // reversed loop then makes "/u/a" first. The comparison with its own parent ends the walk at a
    // root.
    for (QString f = target; !f.isEmpty() && !QFileInfo::exists(f) && f != QFileInfo(f).path();
         f = QFileInfo(f).path())
        missing.push_back(f);
    for (auto it = missing.rbegin(); it != missing.rend(); ++it)
        if (!MakeFolder(*it, made))
            return false;
    if (!QFileInfo(target).isDir())
        return false;
    QDirIterator entries(source, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    const QDir from(source);
    while (entries.hasNext()) {
        const QFileInfo entry = entries.nextFileInfo();
        // For the source "/p/Lib" and target "/u/Lib", the entry "/p/Lib/a/x.grb" goes to
        // "/u/Lib/a/x.grb".
        const QString copy = target + u'/' + from.relativeFilePath(entry.filePath());
        if (entry.isDir()) {
            if (!MakeFolder(copy, made))
                return false;
            continue;
        }
        if (QFileInfo(copy).isFile())
            continue; // the user's own prototype stays
        if (!QFile::copy(entry.filePath(), copy))
            return false;
        made.files.push_back(copy);
    }
    return true;
}

} // namespace

bool CopyTemplateFolderToUser() {
    ZROptions& options = GetOptions();
    const QString target = ZRAppendProgramPath({}, 1);
    const QString source = WithoutLastSeparator(options.GetTemplateFolder(0));
    if (source.isEmpty() || !QFileInfo(source).isDir())
        return false;
    const QString copy = target + u'/' + GetPathFileName(source);
    MadeByCopy made;
    if (!CopyTree(source, copy, made)) {
        made.TakeBack();
        return false;
    }
    options.SetTemplateFolder(0, copy + u'/');
    options.SetTemplateFolder(1, copy + u'/' + ZRGetMessage(kUserTemplatesText) + u'/');
    return true;
}

QString MovePathToFolder(const QString& path, const QString& from, const QString& to) {
    const QString old = WithoutLastSeparator(from);
    // Dropping the last separator of both folders leaves exactly one at the joint: "/p/Lib/a.grb"
    // moved from "/p/Lib/" to "/u/Lib/" is "/u/Lib" plus "/a.grb".
    if (!IsPathInFolder(path, old))
        return path;
    return WithoutLastSeparator(to) + path.mid(old.size());
}
