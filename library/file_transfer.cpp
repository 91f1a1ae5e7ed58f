/*
 * Copies or moves a list of files one after another and gathers what went wrong instead of ending
 * at the first failure. The path helpers split a source as plain text, while SameFolder and the
 * checks in TransferFiles ask the file system. The report that TransferFiles returns is what
 * ReportFailedTransfers turns into a single warning.
 */
#include "library/file_transfer.h"

#include "library/library_items.h"
#include "platform/core/shell_files.h"
#include "platform/core/user_interaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("FileTransfer", text);
}

qsizetype LastSeparator(const QString& path) {
    return std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
}

QString WithSeparator(const QString& folder) {
    return folder.endsWith(u'/') || folder.endsWith(u'\\') ? folder : folder + u'/';
}

} // namespace

// Without a separator the index is -1, so the length is 0 and the folder is empty: "a/b.txt" gives
// "a/", "b.txt" gives nothing.
QString PathFolderOf(const QString& path) {
    return path.left(LastSeparator(path) + 1);
}

QString PlainFileNameOf(const QString& path) {
    const QString name = path.mid(LastSeparator(path) + 1);
    return name == u"." || name == u".." ? QString() : name;
}

bool SameFolder(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty())
        return false;
    // The canonical path resolves links and "..", but is empty for a folder that does not exist;
    // the cleaned absolute path stands in then.
    const auto place = [](const QString& folder) {
        const QFileInfo info(folder);
        const QString canonical = info.canonicalFilePath();
        return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
    };
    return place(a) == place(b);
}

FileTransferReport TransferFiles(const FileTransfer& transfer,
                                 const std::function<void(const QString&, const QString&)>& arrived) {
    FileTransferReport report;
    const QString folder = WithSeparator(transfer.targetFolder);
    for (const QString& source : transfer.sources) {
        // Files transferred before this one stay where they arrived; this one is not counted in
        // handled.
        if (SameFolder(PathFolderOf(source), folder)) {
            report.stopped = true;
            break;
        }
        ++report.handled;
        const QString name = PlainFileNameOf(source);
        if (name.isEmpty() || !QFileInfo(source).isFile() || QFileInfo(source).isSymLink()) {
            report.failed << Tr("%1 (not a file)").arg(source);
            continue;
        }
        QString target = folder + name;
        // exists() follows links and is false for a dangling one, so the link itself is tested as
        // well.
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
            const std::optional<QString> free = MakeFreeFileName(target);
            if (!free) {
                report.failed << Tr("%1 (its name is taken)").arg(source);
                continue;
            }
            target = *free;
        }
        const bool done = transfer.move ? platform::MoveFileNoReplace(source, target)
                                        : platform::CopyFileNoReplace(source, target);
        if (!done) {
            // Both values go in with one call, so a "%2" inside a file name is left alone.
            report.failed
                << Tr("%1 (could not be %2)").arg(source, transfer.move ? Tr("moved") : Tr("copied"));
            continue;
        }
        if (arrived)
            arrived(source, target);
    }
    return report;
}

void ReportFailedTransfers(const FileTransferReport& report) {
    if (report.failed.isEmpty())
        return;
    platform::ShowMessageBox(Tr("These files were not transferred:\n%1").arg(report.failed.join(u'\n')),
                             QString(), platform::MessageButtons::Ok, platform::MessageIcon::Warning);
}
