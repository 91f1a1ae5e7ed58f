#pragma once
// A drawing's own icon: its first page, small, as the kernel shows documents in lists.

#include <QIcon>
#include <QString>
#include <QStringList>

// The kernel's path of a document: an outer file and, possibly, storages embedded one inside the
// other in it.
struct EmbeddedPath {
    QString file;
    QStringList storages;
    bool operator<(const EmbeddedPath& other) const {
        return file != other.file ? file < other.file : storages < other.storages;
    }
};

// The icon of the drawing at `path`, `size` pixels square; a null icon when the file is no whole
// drawing, its first page is empty, or the path names embedded storages (drawings embed none).
QIcon VekLoadDocIcon(const EmbeddedPath& path, int size);
