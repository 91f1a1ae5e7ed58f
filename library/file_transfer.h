#pragma once
// Moving and copying library files into a folder, as the browser's drops and pastes do: under the
// same name or, when that is taken, the next free numbered one; never replacing a file.

#include <QString>
#include <QStringList>

#include <functional>

// The folder part of a path: up to and including its last "/" or "\".
QString PathFolderOf(const QString& path);
// The name after the last "/" or "\"; empty when it is not a plain name ("", ".", "..").
QString PlainFileNameOf(const QString& path);
// Two folders are one when they name the same place (a final separator or none).
bool SameFolder(const QString& a, const QString& b);

struct FileTransfer {
    QStringList sources;  // in order
    QString targetFolder; // with or without a final separator
    bool move = false;
};

struct FileTransferReport {
    int handled = 0;      // files looked at before a file of the target folder stopped it
    QStringList failed;   // files not moved or copied, with the reason
    bool stopped = false; // a file already in the target folder ended it
};

// Transfers the files in order; each one that arrives is passed on (source, new path). A file
// that is already in the target folder stops it; one that is not a regular file, has no plain
// name or no free name, or that the file system refuses is skipped and reported.
FileTransferReport
TransferFiles(const FileTransfer& transfer,
              const std::function<void(const QString& source, const QString& target)>& arrived);
// One message naming the files that were skipped or failed; nothing when there are none.
void ReportFailedTransfers(const FileTransferReport& report);
