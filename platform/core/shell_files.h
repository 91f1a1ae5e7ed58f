#pragma once
// The desktop's file operations as the program's windows use them: moves and copies that never
// replace a file, and deletes into the desktop's trash after the user confirmed them.

#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

// Moves a regular file; false when the target exists (nothing is replaced) or the move fails.
// Across file systems the file is copied beside the target under a temporary name, renamed into
// place and then the source removed; a failure on the way removes the copy, so the file is in
// its old place or its new one.
bool MoveFileNoReplace(const QString& source, const QString& target);
// The move across file systems, on any two folders.
bool MoveFileByCopy(const QString& source, const QString& target);
// Copies a regular file whole; false when the target exists or the copy fails (no partial file
// is left).
bool CopyFileNoReplace(const QString& source, const QString& target);
// Runs once a copy is written under its temporary name, before it takes the target's name
// (tests make a name appear there). Returns the previous hook.
std::function<void()> SetCopyWrittenHook(std::function<void()> hook);

struct DeleteResult {
    bool confirmed = false; // the user agreed
    QStringList deleted;    // in the trash, or gone for a permanent delete
    QStringList kept;       // not deleted: no trash took them or the delete failed
};

// Asks (naming the one item, or the count) and then moves the files or folders to the trash, or
// removes them for good when permanent. Folders are removed without following the links inside.
// What could not be deleted is named in one message.
// A question of the caller's replaces the standard one.
DeleteResult DeleteToTrash(const QStringList& paths, bool permanent, const QString& caption,
                           const QString& question = {});

} // namespace platform
