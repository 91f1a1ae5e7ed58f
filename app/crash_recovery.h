#pragma once
// Crash recovery at start-up: the journals of runs that ended without finishing become the
// profile's "ErrorRestore" entries, and those entries open again as the drawings they were.

#include <QString>

struct RecoveryOutcome;

// This run's journal of recovery copies, in the profile's private folder.
void StartRecoveryJournal(const QString& program);
// At the end of a clean run the journal goes; with a copy still kept (a drawing neither saved
// nor dropped) it stays for the next start.
void EndRecoveryJournal();

// Reopens what the last run lost; says whether this run is a restart and whether a drawing came
// back. Every entry is consumed only once its drawing is open or reported.
RecoveryOutcome RestoreDocumentsAfterCrash();

// At most this many entries are restored; the rest stay in the profile.
inline constexpr int kMaxRestoredDocuments = 100;
