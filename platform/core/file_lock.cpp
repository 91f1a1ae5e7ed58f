/*
 * Ties an flock lock to an open descriptor: TryLock gets both, moves hand them on, and Release or
 * the destructor gives them up by closing. A descriptor of -1 marks an object that holds nothing.
 */
#include "platform/core/file_lock.h"

#include <QByteArray>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

std::optional<LockedFile> LockedFile::TryLock(const QString& path, bool create) {
    const QByteArray native = QFile::encodeName(path);
    // O_NOFOLLOW makes the open fail when the path's last part is a symbolic link.
    const int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0);
    const int fd = ::open(native.constData(), flags, 0600);
    if (fd < 0)
        return std::nullopt;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return std::nullopt;
    }
    return LockedFile(fd, path);
}

LockedFile::LockedFile(LockedFile&& other) noexcept : m_fd(other.m_fd), m_path(std::move(other.m_path)) {
    other.m_fd = -1;
}

LockedFile& LockedFile::operator=(LockedFile&& other) noexcept {
    if (this != &other) {
        // The file held so far must be closed first, or its descriptor would leak and its lock
        // stay taken.
        Release();
        m_fd = other.m_fd;
        m_path = std::move(other.m_path);
        other.m_fd = -1;
    }
    return *this;
}

LockedFile::~LockedFile() {
    Release();
}

QByteArray LockedFile::ReadAll() const {
    QByteArray contents;
    if (m_fd < 0)
        return contents;
    char buffer[4096];
    off_t at = 0;
    for (;;) {
        // pread takes its own offset, so each call reads from the start and leaves the
        // descriptor's position alone.
        const ssize_t got = ::pread(m_fd, buffer, sizeof buffer, at);
        if (got <= 0)
            break;
        contents.append(buffer, got);
        at += got;
    }
    return contents;
}

void LockedFile::Release() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

} // namespace platform
