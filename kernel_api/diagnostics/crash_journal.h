#pragma once
// The run's journal of recovery copies. It lives in a private folder that outlives a reboot and is
// held by a lock on an open file for as long as the run lives: a journal whose lock is free
// belongs to a run that ended without finishing, however it ended. A fatal signal writes the
// record made at the start into that open file, so the next start can tell what ended the run.

#include "platform/core/file_lock.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

// A drawing's recovery copy: the copy, the drawing's own file (empty for a drawing never saved)
// and its PDM handle value (0: none).
struct JournalEntry {
    QString copy;
    QString file;
    std::int64_t pdm = 0;
    bool operator==(const JournalEntry&) const = default;
};

// What a run that ended without finishing left.
struct LeftJournal {
    std::vector<JournalEntry> entries;
    QByteArray record; // what the fatal signal wrote; empty when none did (killed, power lost)
};

class CrashJournal {
public:
    static CrashJournal& Instance();
    // <profile folder>/Recovery, beside the registry file.
    static QString DefaultFolder();

    // Opens and locks this run's journal in the folder (made with mode 0700) and arms the
    // fatal-signal record. False when the folder cannot be used; the run then goes without.
    bool Start(const QString& folder, const QString& program);
    bool IsStarted() const;
    QString Folder() const;
    // Replaces the entries, whole or not at all.
    bool Write(const std::vector<JournalEntry>& entries);
    // Lets go of the lock and the signal record; the journal stays for the next start.
    void Release();
    // A clean end: the journal goes.
    void Finish();

    // Hands each journal of a run whose lock is free to `take`, and removes it once taken, so a
    // crash in between leaves it for the next start. Returns how many were taken.
    static int TakeLeftJournals(const QString& folder, const std::function<bool(const LeftJournal&)>& take);

private:
    QString JournalPath() const;

    mutable std::mutex m_mutex;
    std::optional<platform::LockedFile> m_lock;
    QString m_folder;
    QString m_name; // run-<token>
};

// The journal's file format, for the journal and its tests.
QByteArray SerializeJournal(const std::vector<JournalEntry>& entries);
std::optional<std::vector<JournalEntry>> ParseJournal(const QByteArray& data);
