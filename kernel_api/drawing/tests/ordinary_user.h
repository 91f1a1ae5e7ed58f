#pragma once
// A stretch of a test run as an ordinary user, so that file permissions bind: the superuser
// reads and writes every file, and the tests run as root in CI. The given paths are handed to
// that user first. A test that is not root runs as itself.

#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <grp.h>
#include <initializer_list>
#include <unistd.h>
#include <vector>

class OrdinaryUser {
public:
    static constexpr uid_t kUser = 65534; // nobody
    static constexpr gid_t kGroup = 65534;

    explicit OrdinaryUser(std::initializer_list<QString> paths) : root_(::geteuid() == 0) {
        if (!root_) {
            active_ = true;
            return;
        }
        groups_.resize(std::max(::getgroups(0, nullptr), 0));
        groups_.resize(std::max(::getgroups(static_cast<int>(groups_.size()), groups_.data()), 0));
        bool handed = true;
        for (const QString& path : paths)
            handed = handed && ::chown(QFile::encodeName(path).constData(), kUser, kGroup) == 0;
        // The saved ids stay root's, so that the destructor can take root back.
        active_ = handed && ::setgroups(0, nullptr) == 0 && ::setresgid(kGroup, kGroup, 0) == 0 &&
                  ::setresuid(kUser, kUser, 0) == 0;
        // The folders above must let the user through.
        for (const QString& path : paths)
            active_ = active_ && ::access(QFile::encodeName(path).constData(), F_OK) == 0;
    }
    ~OrdinaryUser() {
        if (!root_)
            return;
        // A test process left as nobody would fail everything after it for no clear reason.
        if (::setresuid(0, 0, 0) != 0 || ::setresgid(0, 0, 0) != 0 ||
            ::setgroups(groups_.size(), groups_.data()) != 0)
            std::abort();
    }
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;

    // False when root could not become the ordinary user (no such right where it runs), or the
    // user cannot reach the paths.
    bool active() const { return active_; }

private:
    bool root_;
    bool active_ = false;
    std::vector<gid_t> groups_;
};
