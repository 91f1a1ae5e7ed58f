/*
 * Keeps a list of recovery copies on disk for the running program and collects the lists left by
 * runs that did not finish. Start locks a uniquely named lock file, which also receives the
 * fatal-signal record, and Write then replaces the journal of the same base name. Finish deletes
 * both files, while Release leaves them for TakeLeftJournals in a later run. The instance's state
 * is guarded by one mutex.
 */
#include "kernel_api/diagnostics/crash_journal.h"

#include "platform/core/fatal_signals.h"
#include "platform/core/folder_listing.h"
#include "platform/core/registry.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QUuid>

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kLockSuffix[] = ".lock";
constexpr char kJournalSuffix[] = ".journal";
constexpr int kFormatVersion = 1;

// lstat does not follow links, so a symbolic link in the folder's place is refused, as is a folder
// of another user. Group and other permissions are then removed: mode 0755 leaves 055 under the
// mask and leads to chmod, while 0700 leaves 0 and needs none.
bool MakePrivateFolder(const QString& folder) {
    if (!QDir().mkpath(folder))
        return false;
    const QByteArray native = QFile::encodeName(folder);
    struct stat info;
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    return (info.st_mode & 077) == 0 || ::chmod(native.constData(), 0700) == 0;
}

QByteArray SignalRecord(int signal, const QString& program) {
    return QStringLiteral("Ended by signal %1 (%2)\nProgram: %3\nStarted: %4\nProcess: %5\n")
        .arg(signal)
        .arg(QString::fromLatin1(::strsignal(signal)), program,
             QDateTime::currentDateTime().toString(Qt::ISODate))
        .arg(::getpid())
        .toUtf8();
}

} // namespace

// The handle is written as text because JSON numbers are commonly read as doubles, which are exact
// only up to 2^53; 9007199254740993 would come back as 9007199254740992.
QByteArray SerializeJournal(const std::vector<JournalEntry>& entries) {
    QJsonArray list;
    for (const JournalEntry& e : entries)
        list.append(QJsonObject{{"copy", e.copy}, {"file", e.file}, {"pdm", QString::number(e.pdm)}});
    return QJsonDocument(QJsonObject{{"version", kFormatVersion}, {"entries", list}}).toJson();
}

// No value means unreadable data or another format version; a missing version reads as 0 and is
// refused too. An empty list is a valid result. Entries without a copy are skipped, and a handle
// that is not a number becomes 0, which stands for none.
std::optional<std::vector<JournalEntry>> ParseJournal(const QByteArray& data) {
    const QJsonDocument document = QJsonDocument::fromJson(data);
    if (!document.isObject() || document.object().value("version").toInt() != kFormatVersion)
        return std::nullopt;
    std::vector<JournalEntry> entries;
    for (const QJsonValue& value : document.object().value("entries").toArray()) {
        const QJsonObject e = value.toObject();
        const QString copy = e.value("copy").toString();
        if (copy.isEmpty())
            continue;
        entries.push_back({copy, e.value("file").toString(), e.value("pdm").toString().toLongLong()});
    }
    return entries;
}

CrashJournal& CrashJournal::Instance() {
    static CrashJournal journal;
    return journal;
}

QString CrashJournal::DefaultFolder() {
    return QFileInfo(platform::CurrentUserHive().FilePath()).dir().filePath(QStringLiteral("Recovery"));
}

bool CrashJournal::Start(const QString& folder, const QString& program) {
    std::lock_guard lock(m_mutex);
    // A second Start is refused while the first lock is held. The members are set only after the
    // lock succeeds, so a failed start changes none of them.
    if (m_lock || !MakePrivateFolder(folder))
        return false;
    const QString name = QStringLiteral("run-") + QUuid::createUuid().toString(QUuid::Id128);
    std::optional<platform::LockedFile> file =
        platform::LockedFile::TryLock(QDir(folder).filePath(name + kLockSuffix), true);
    if (!file)
        return false;
    m_lock = std::move(file);
    m_folder = folder;
    m_name = name;
    // The descriptor is taken from m_lock, since the local was moved from. The callback refers to
    // this call's program argument and is valid only until Start returns.
    platform::InstallFatalSignalRecords(m_lock->Descriptor(),
                                        [&program](int signal) { return SignalRecord(signal, program); });
    return true;
}

bool CrashJournal::IsStarted() const {
    std::lock_guard lock(m_mutex);
    return m_lock.has_value();
}

QString CrashJournal::Folder() const {
    std::lock_guard lock(m_mutex);
    return m_folder;
}

// Takes no lock itself: Write and Finish call it with the mutex held, and locking a std::mutex
// twice in one thread is not allowed.
QString CrashJournal::JournalPath() const {
    return QDir(m_folder).filePath(m_name + kJournalSuffix);
}

bool CrashJournal::Write(const std::vector<JournalEntry>& entries) {
    std::lock_guard lock(m_mutex);
    if (!m_lock)
        return false;
    // With nothing to recover the file is removed instead of being written empty.
    if (entries.empty()) {
        QFile::remove(JournalPath());
        return true;
    }
    QSaveFile file(JournalPath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(SerializeJournal(entries));
    // QSaveFile puts the new file in place only here, and an earlier write error makes commit
    // fail, so the old journal survives.
    return file.commit();
}

void CrashJournal::Release() {
    std::lock_guard lock(m_mutex);
    // The signal record goes first, because it writes to the descriptor that the reset closes.
    platform::RemoveFatalSignalRecords();
    m_lock.reset();
}

void CrashJournal::Finish() {
    std::lock_guard lock(m_mutex);
    // After Release there is no lock, so a later Finish leaves the journal for the next run.
    if (!m_lock)
        return;
    platform::RemoveFatalSignalRecords();
    // The journal goes before the lock file and under the lock. Left journals are found by their
    // lock files, so a run stopped between the two steps leaves only a lock file that can still be
    // cleaned up.
    QFile::remove(JournalPath());
    QFile::remove(m_lock->Path());
    m_lock.reset();
}

int CrashJournal::TakeLeftJournals(const QString& folder,
                                   const std::function<bool(const LeftJournal&)>& take) {
    int taken = 0;
    const QDir dir(folder);
    for (const QFileInfo& lockFile : platform::FilesNamed(dir, u"run-", QString::fromLatin1(kLockSuffix))) {
        const QString lockName = lockFile.fileName();
        std::optional<platform::LockedFile> lock =
            platform::LockedFile::TryLock(dir.filePath(lockName), false);
        if (!lock)
            continue; // its run is alive
        // The two files share a base name: run-x.lock loses its five-character suffix and becomes
        // run-x.journal.
        const QString journalPath =
            dir.filePath(lockName.chopped(int(std::strlen(kLockSuffix))) + kJournalSuffix);
        LeftJournal run;
        run.record = lock->ReadAll();
        // A journal that is missing or cannot be parsed counts as having no entries; the signal
        // record may still be worth handing over.
        if (QFile journal(journalPath); journal.open(QIODevice::ReadOnly))
            run.entries = ParseJournal(journal.readAll()).value_or(std::vector<JournalEntry>{});
        // A run that left neither entries nor a record is removed and counted without asking. If
        // take declines, both files stay for another try.
        if ((!run.entries.empty() || !run.record.isEmpty()) && !take(run))
            continue;
        QFile::remove(journalPath);
        QFile::remove(lock->Path());
        ++taken;
    }
    return taken;
}
