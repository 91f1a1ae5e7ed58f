#pragma once
// Recovery copies: each modified drawing has a copy on disk as current as the last idle moment,
// so that a crash, however it comes, loses at most what changed since. Nothing is written at the
// crash itself. The copies are written off the window's thread, in order, whole or not at all,
// and the run's journal lists them once written.

#include <QString>

#include <QThreadPool>

#include <cstdint>
#include <map>
#include <vector>

class CVek32Doc;
struct JournalEntry;

class CZRRecoveryCopies {
public:
    static CZRRecoveryCopies& Instance();
    CZRRecoveryCopies();
    ~CZRRecoveryCopies();

    // At idle: a modified drawing changed since its last copy gets a new one; a drawing no longer
    // modified (saved) loses its copy, as does one no longer open.
    void Update(const std::vector<CVek32Doc*>& drawings);
    // The drawing came back from `copy`: that file stays its copy, as current as the drawing.
    void Adopt(const CVek32Doc* drawing, const QString& copy);
    // The drawing closed: its copy goes (the user saved it or chose to drop the changes).
    void Forget(const CVek32Doc* drawing);
    // After a fault nothing on disk changes any more: the copies are what the next start finds.
    void SetFrozen(bool frozen);
    // Waits until every copy and journal asked for is on disk.
    void WaitForWrites();
    // The drawing's copy, empty when it has none.
    QString CopyOf(const CVek32Doc* drawing) const;
    bool HasCopies() const { return !m_kept.empty(); }

private:
    struct Kept {
        QString copy;
        QString file;
        std::uint64_t revision = 0;
    };
    QString CopyPathFor(const CVek32Doc& drawing) const;
    std::vector<JournalEntry> Entries() const;
    void Drop(std::map<const CVek32Doc*, Kept>::iterator kept);
    void WriteJournal();

    std::map<const CVek32Doc*, Kept> m_kept;
    bool m_frozen = false;
    // One thread, so copies and journals reach the disk in the order asked.
    QThreadPool m_writer;
};

// Where a drawing's copy goes: "<file>.err" beside its file when that can be written there, else
// `privateName` in the private folder (a drawing never saved always goes there).
QString RecoveryCopyPath(const QString& file, const QString& privateFolder, const QString& privateName);
