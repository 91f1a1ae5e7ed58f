/*
 * Copies, moves and trashes files through Linux calls that refuse to replace an existing name. A
 * move tries a plain rename first and falls back to copy and delete only across file systems; the
 * copy is written under a temporary name and synced before it takes the target's name. Deletion
 * asks the user once, then handles each path on its own and gathers the outcomes. Trashing also
 * ends in the no-replace rename, after an info record has reserved the entry's name. The one
 * shared state is the hook run between writing a copy and renaming it.
 */
#include "platform/core/shell_files.h"

#include "platform/core/user_interaction.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::function<void()>& CopyWrittenHook() {
    static std::function<void()> hook;
    return hook;
}

QString Tr(const char* text) {
    return QCoreApplication::translate("ShellFiles", text);
}

// lstat does not follow links, so a symbolic link is refused even when it points to a regular
// file.
bool IsRegularFile(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

// A dangling symbolic link counts as existing, because its name is taken all the same.
bool Exists(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

// rename(2) that fails instead of replacing the target.
int RenameNoReplace(const QString& source, const QString& target) {
    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(target);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // Only these two errors suggest that the flag or the call is unsupported. Others, such as
    // EEXIST or EXDEV, go to the caller, and MoveFileNoReplace relies on seeing EXDEV.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without the flag: a hard link never replaces either.
    if (::link(from.constData(), to.constData()) != 0)
        return errno;
    ::unlink(from.constData());
    return 0;
}

// A name beside the target that no file has.
QString TemporaryName(const QString& target) {
    const QFileInfo info(target);
    for (int n = 0;; ++n) {
        // For "/a/b.grb" this tries "/a/.b.grb.0.part", then "/a/.b.grb.1.part". Staying in the
        // target's folder keeps the final rename within one file system.
        const QString name = info.dir().filePath(QStringLiteral(".%1.%2.part").arg(info.fileName()).arg(n));
        if (!Exists(name))
            return name;
    }
}

// NewOnly makes the open fail if the temporary name has appeared since it was chosen. On failure a
// partial file can remain, which the caller removes.
bool WriteCopy(const QString& source, const QString& temporary) {
    QFile in(source);
    QFile out(temporary);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    char buffer[1 << 16];
    for (;;) {
        const qint64 got = in.read(buffer, sizeof buffer);
        if (got < 0)
            return false;
        if (got == 0)
            break;
        if (out.write(buffer, got) != got)
            return false;
    }
    out.setPermissions(in.permissions());
    // flush hands Qt's buffer to the kernel and fsync then forces it to disk. Both come before the
    // rename, so the target's name is not given to data that is still unwritten.
    return out.flush() && ::fsync(out.handle()) == 0;
}

dev_t DeviceOf(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_dev : dev_t(-1);
}

// A folder of the trash: made when missing, refused when something else (a link, a file) is there.
bool TrashFolder(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    // An existing name is no failure yet: the lstat below decides whether it is a real folder.
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info {};
    return ::lstat(name.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The trash that takes a file by a rename: the home trash on the home's file system, else the
// top folder's ".Trash-<uid>" (the desktop trash layout of freedesktop.org). Empty when there is none.
QString TrashFor(const QString& path) {
    const dev_t device = DeviceOf(path);
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!data.isEmpty() && QDir().mkpath(data) && DeviceOf(data) == device) {
        const QString home = data + QStringLiteral("/Trash");
        return TrashFolder(home) ? home : QString();
    }
    // Climbs while the parent is on the same device, so it stops at the mount point. With a volume
    // mounted at "/media/usb", "/media/usb/a/b.grb" starts at "/media/usb/a" and ends at
    // "/media/usb". At "/" the parent equals the folder itself, which ends the loop.
    QString top = QFileInfo(path).absolutePath();
    for (QString up = QFileInfo(top).path(); up != top && DeviceOf(up) == device; up = QFileInfo(top).path())
        top = up;
    const QString trash = QDir(top).filePath(QStringLiteral(".Trash-%1").arg(::getuid()));
    return TrashFolder(trash) ? trash : QString();
}

// Moves the file or folder into the trash with its info record; false leaves it where it was.
bool MoveToTrash(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const QString trash = TrashFor(absolute);
    if (trash.isEmpty() || !TrashFolder(trash + QStringLiteral("/files")) ||
        !TrashFolder(trash + QStringLiteral("/info")))
        return false;
    const QString name = QFileInfo(absolute).fileName();
    // A taken name gets a number, starting at 2: "b.grb", then "b.grb.2", "b.grb.3". Only a name
    // clash on the info record leads to another try; any other failure gives up.
    for (int n = 1; n < 10000; ++n) {
        const QString entry = n == 1 ? name : QStringLiteral("%1.%2").arg(name).arg(n);
        const QString info = QStringLiteral("%1/info/%2.trashinfo").arg(trash, entry);
        // Creating the info record claims the name.
        const int fd = ::open(QFile::encodeName(info).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        // Percent-encoding keeps line breaks and other special characters in a path from breaking
        // the record's lines; slashes stay as they are. The first 19 characters of the ISO date
        // are the date and time down to the second.
        const QByteArray record =
            "[Trash Info]\nPath=" + QUrl::toPercentEncoding(absolute, "/") +
            "\nDeletionDate=" + QDateTime::currentDateTime().toString(Qt::ISODate).left(19).toUtf8() + "\n";
        const bool written = ::write(fd, record.constData(), size_t(record.size())) == record.size();
        ::close(fd);
        // If the record is incomplete or the rename fails, the record is removed, so that it does
        // not describe an item that never arrived.
        if (written && RenameNoReplace(absolute, QStringLiteral("%1/files/%2").arg(trash, entry)) == 0)
            return true;
        QFile::remove(info);
        return false;
    }
    return false;
}

} // namespace

std::function<void()> SetCopyWrittenHook(std::function<void()> hook) {
    std::function<void()> previous = std::move(CopyWrittenHook());
    CopyWrittenHook() = std::move(hook);
    return previous;
}

// The early existence check only saves a useless copy. The rename at the end is what guards
// against a target that appears in the meantime.
bool CopyFileNoReplace(const QString& source, const QString& target) {
    if (!IsRegularFile(source) || Exists(target))
        return false;
    const QString temporary = TemporaryName(target);
    if (!WriteCopy(source, temporary)) {
        QFile::remove(temporary);
        return false;
    }
    if (CopyWrittenHook())
        CopyWrittenHook()();
    if (RenameNoReplace(temporary, target) != 0) {
        QFile::remove(temporary);
        return false;
    }
    return true;
}

bool MoveFileByCopy(const QString& source, const QString& target) {
    if (!CopyFileNoReplace(source, target))
        return false;
    // When the source cannot be removed, the new copy is dropped, so a failed move does not leave
    // two files.
    if (!QFile::remove(source)) {
        QFile::remove(target);
        return false;
    }
    return true;
}

bool MoveFileNoReplace(const QString& source, const QString& target) {
    if (!IsRegularFile(source))
        return false;
    const int error = RenameNoReplace(source, target);
    if (error == 0)
        return true;
    // Only a rename across file systems is worth a copy. For other errors, such as an existing
    // target, the move simply fails.
    return error == EXDEV && MoveFileByCopy(source, target);
}

DeleteResult DeleteToTrash(const QStringList& paths, bool permanent, const QString& caption,
                           const QString& callersQuestion) {
    DeleteResult result;
    if (paths.isEmpty())
        return result;
    const QString what = paths.size() == 1 ? QStringLiteral("\"%1\"").arg(QFileInfo(paths.front()).fileName())
                                           : Tr("these %1 items").arg(paths.size());
    const QString question = !callersQuestion.isEmpty() ? callersQuestion
                             : permanent ? Tr("Delete %1 permanently? This cannot be undone.").arg(what)
                                         : Tr("Move %1 to the trash?").arg(what);
    if (ShowMessageBox(question, caption, MessageButtons::YesNo, MessageIcon::Question) != DialogResult::Yes)
        return result;
    result.confirmed = true;
    for (const QString& path : paths) {
        // isDir follows links, so isSymLink is tested as well: a link to a folder goes to
        // QFile::remove, which takes away the link and leaves the folder it points to.
        const QFileInfo info(path);
        bool done = false;
        if (!permanent)
            done = MoveToTrash(path);
        else if (info.isDir() && !info.isSymLink())
            done = QDir(path).removeRecursively();
        else
            done = QFile::remove(path);
        (done ? result.deleted : result.kept) << path;
    }
    if (!result.kept.isEmpty()) {
        const QString text = permanent ? Tr("These items could not be deleted:\n%1")
                                       : Tr("No trash takes these items, so they were not deleted:\n%1");
        ShowMessageBox(text.arg(result.kept.join(QLatin1Char('\n'))), caption, MessageButtons::Ok,
                       MessageIcon::Warning);
    }
    return result;
}

} // namespace platform
