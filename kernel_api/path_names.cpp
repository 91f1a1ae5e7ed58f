/*
 * Cuts path text into folder, file name, base name and extension, and tests whether one path lies
 * within another. Every cut uses the same separator search, so folder and file name joined give
 * back the original text. This is work on text alone: the cuts and tests do not look at the disk
 * or resolve ".." parts.
 */
#include "kernel_api/path_names.h"

#include "platform/core/program_folder.h"
#include "platform/core/registry.h"

namespace {

bool IsSeparator(QChar c) {
    return c == u'\\' || c == u'/';
}

// The position of the last separator (a backslash before a slash), else of a drive colon, else -1.
qsizetype LastSeparator(const QString& path) {
    qsizetype at = path.lastIndexOf(u'\\');
    if (at < 0)
        at = path.lastIndexOf(u'/');
    // "C:a.txt" has no separator, so this gives 1 and the cut falls between "C:" and "a.txt".
    if (at < 0 && path.size() > 1 && path[1] == u':')
        at = 1;
    return at;
}

} // namespace

QString GetPathFileName(const QString& path) {
    return path.mid(LastSeparator(path) + 1);
}

QString GetPathFileExtension(const QString& path) {
    const QString name = GetPathFileName(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString GetPathFolder(const QString& path) {
    return path.left(LastSeparator(path) + 1);
}

QString GetPathBaseName(const QString& path) {
    const QString name = GetPathFileName(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.left(dot) : name;
}

QString AddLastBackslashToDir(const QString& folder) {
    if (!folder.isEmpty() && IsSeparator(folder.back()))
        return folder;
    const bool backslashes = folder.contains(u'\\') && !folder.contains(u'/');
    return folder + (backslashes ? u'\\' : u'/');
}

QString ZRAppendProgramPath(const QString& name, int mode) {
    const QString folder = mode == 1 ? platform::UserDataFolder() : platform::ProgramFolder();
    return name.isEmpty() ? folder : folder + u'/' + name;
}

bool IsPathInFolder(const QString& path, const QString& folder) {
    // A matching prefix of equal length is the folder itself, so the index below is reached only
    // when the path is longer. A folder given as "/opt/" passes by its own last character.
    if (folder.isEmpty() || !path.startsWith(folder, Qt::CaseInsensitive))
        return false;
    // "/opt/ostrel-old" does not lie in "/opt/ostrel".
    return path.size() == folder.size() || IsSeparator(path[folder.size()]) || IsSeparator(folder.back());
}

bool IsPathInProgramFolder(const QString& path) {
    return IsPathInFolder(path, ZRAppendProgramPath({}, 0));
}
