#pragma once

#include <QString>

#include <optional>

namespace platform {

// A file held open with an exclusive lock for as long as this object lives. The system drops the
// lock when the process ends, however it ends, so a lock that can be taken is one whose holder
// is gone. The descriptor is not inherited by programs this process starts.
class LockedFile {
public:
    // Opens (creating it with mode 0600 when `create`) and locks the file without waiting; none
    // when it cannot be opened or another process holds it.
    static std::optional<LockedFile> TryLock(const QString& path, bool create);

    LockedFile(LockedFile&& other) noexcept;
    LockedFile& operator=(LockedFile&& other) noexcept;
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;
    ~LockedFile();

    int Descriptor() const { return m_fd; }
    const QString& Path() const { return m_path; }
    // The whole contents of the file.
    QByteArray ReadAll() const;
    // Closes the file, which drops the lock.
    void Release();

private:
    LockedFile(int fd, QString path) : m_fd(fd), m_path(std::move(path)) {}
    int m_fd = -1;
    QString m_path;
};

} // namespace platform
