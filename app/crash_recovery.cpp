/*
 * Turns the remains of a failed run into open drawings, using numbered entries in the profile as
 * the queue. Start-up first appends the entries of left journals, then reads the restart flag,
 * reports the entry whose open was cut short, and opens the others in index order through
 * Restorer. The index being opened is stored before each open and cleared with the entry, so the
 * next start can tell how far this one got. StartRecoveryJournal and EndRecoveryJournal bracket
 * the present run's own journal.
 */
#include "app/crash_recovery.h"

#include "app/start_decision.h"
#include "app/vek32_app.h"
#include "kernel_api/cartula_api.h"
#include "kernel_api/diagnostics/crash_journal.h"
#include "kernel_api/diagnostics/generate_dump_file.h"
#include "kernel_api/diagnostics/recovery_copies.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_doc_template.h"
#include "kernel_api/messages.h"
#include "platform/core/registry.h"
#include "platform/core/texts.h"
#include "platform/core/user_interaction.h"
#include "resources/text_ids.h"

#include <QFileInfo>

#include <algorithm>
#include <exception>

namespace {

constexpr char kSection[] = "ErrorRestore";
constexpr char kBugReportFolder[] = "BugReportFolder";
constexpr char kRestart[] = "Restart";
constexpr char kDocsCount[] = "DocsCount";
// The entry being opened: a start that finds it set knows that open ended the last run.
constexpr char kOpening[] = "Opening";
constexpr unsigned kRecoveredTitle = 3654;
constexpr int kPdmFileFlags = 2;
constexpr char kCopySuffix[] = ".err";

// Entry 3 is spread over three values: "3" holds the path to open, "f3" the drawing's own file and
// "h3" the handle number.
QString PathName(int i) {
    return QString::number(i);
}
QString FileName(int i) {
    return QStringLiteral("f%1").arg(i);
}
QString HandleName(int i) {
    return QStringLiteral("h%1").arg(i);
}

bool IsErrorCopy(const QString& path) {
    return path.size() > 3 && path.endsWith(QLatin1String(kCopySuffix), Qt::CaseInsensitive);
}

QString WithoutCopySuffix(const QString& path) {
    return IsErrorCopy(path) ? path.chopped(4) : path;
}

// The drawing's own file: named beside the entry, else the copy's path without ".err".
QString OwnFile(platform::WinApp& app, int i, const QString& path) {
    // The default \x01 tells a missing value from an empty one. An empty name is returned as it is
    // and means a drawing never saved; only a missing one falls back to the copy's path.
    const QString named = app.GetProfileString(kSection, FileName(i), QStringLiteral("\x01"));
    return named == QStringLiteral("\x01") ? WithoutCopySuffix(path) : named;
}

// How the user knows a drawing: its own file, or the name of the copy of one never saved.
QString DisplayName(const QString& ownFile, const QString& copy) {
    if (!ownFile.isEmpty())
        return ownFile;
    // For "plan-17.vek.err" the suffix goes first, then the extension, leaving "plan-17"; the last
    // dash is at 4, so "plan" is shown. A dash at 0 is not cut, as that would leave no name.
    const QString base = QFileInfo(WithoutCopySuffix(copy)).completeBaseName();
    const qsizetype dash = base.lastIndexOf('-');
    return dash > 0 ? base.left(dash) : base;
}

void Tell(unsigned text, platform::MessageIcon icon, const QString& a, const QString& b = {}) {
    QString message = platform::LoadText(text).arg(a);
    if (!b.isEmpty())
        message = message.arg(b);
    platform::ShowMessageBox(message, QString(), platform::MessageButtons::Ok, icon);
}

// The path goes first and the marker last: if the run ends in between, the next start finds the
// marker on an entry without a path and reports nothing. The "h" value may stay, since an entry
// without a path is skipped.
void Consume(platform::WinApp& app, int i) {
    platform::RegistryHive& hive = platform::CurrentUserHive();
    const QString key = app.ProfileKeyPath(kSection);
    hive.DeleteValue(key, PathName(i));
    hive.DeleteValue(key, FileName(i));
    app.WriteProfileInt(kSection, kOpening, -1);
}

// A journal of a run that ended without finishing joins the entries; a run a signal ended gets
// its report.
bool TakeJournal(platform::WinApp& app, const LeftJournal& run) {
    // New entries go after those already waiting: with a count of 2, three journal entries become
    // 2, 3 and 4. The count is raised to 5 only after all values are written, so a failed write
    // leaves the half-written ones out of the queue.
    int count = app.GetProfileInt(kSection, kDocsCount, 0);
    for (const JournalEntry& entry : run.entries) {
        if (!app.WriteProfileString(kSection, PathName(count), entry.copy) ||
            !app.WriteProfileString(kSection, FileName(count), entry.file) ||
            !app.WriteProfileInt(kSection, HandleName(count), int(entry.pdm)))
            return false;
        ++count;
    }
    if (!app.WriteProfileInt(kSection, kDocsCount, count))
        return false;
    if (!run.record.isEmpty()) {
        QString report = QString::fromUtf8(run.record);
        for (const JournalEntry& entry : run.entries)
            report += QStringLiteral("Recovery copy: %1 of %2\n").arg(entry.copy, entry.file);
        WriteBugReport(report);
    }
    return true;
}

struct Restorer {
    platform::WinApp& app;
    CZRDocTemplate& drawings;
    bool restoredAny = false;

    // Opens one entry; the message for a failure is shown here.
    void Restore(int i, QString path) {
        const QString copy = path;
        bool isCopy = IsErrorCopy(path);
        const QString own = isCopy ? OwnFile(app, i, path) : path;
        CartulaHandle handle =
            ZRCartulaAPI::Instance().HandleOfValue(app.GetProfileInt(kSection, HandleName(i), 0));
        if (handle.notNull()) {
            QString pdmPath;
            // A handle that no longer leads to a file ends this entry before anything is opened;
            // the caller still consumes the entry.
            if (!ZRCartulaAPI::Instance().GetFileOfHandle(handle, pdmPath, kPdmFileFlags)) {
                Tell(res::IDS_RESTORE_FAILED, platform::MessageIcon::Error, DisplayName(own, copy));
                return; // the copy stays
            }
        }
        // A copy older than its file holds nothing the file lacks: its drawing was saved later.
        if (isCopy && !own.isEmpty() && QFileInfo::exists(own) &&
            QFileInfo(own).lastModified() > QFileInfo(copy).lastModified())
            return;
        // At most two passes: when the copy throws, the second pass opens the drawing's own file
        // with isCopy false, so another throw ends in the failure message below. An open that
        // returns null is not retried.
        for (;;) {
            ui::Document* opened = nullptr;
            bool threw = false;
            ZRCartulaAPI::Instance().SetNextOpenHandle(handle, path);
            drawings.SetOpeningErrorCopy(isCopy);
            try {
                opened = drawings.OpenDocumentFile(path, true);
            } catch (...) {
                threw = true;
            }
            // Both settings are undone whether or not the open threw, so they cannot reach the
            // next open.
            drawings.SetOpeningErrorCopy(false);
            ZRCartulaAPI::Instance().SetNextOpenHandle({}, {});
            if (threw && isCopy && !own.isEmpty()) {
                // The copy is kept: it may still be opened by hand.
                Tell(res::IDS_RESTORE_COPY_FAILED, platform::MessageIcon::Warning, own, copy);
                path = own;
                isCopy = false;
                continue;
            }
            if (threw || !opened) {
                QString name = DisplayName(own, copy);
                if (QString pdmName;
                    handle.notNull() && ZRCartulaAPI::Instance().GetDisplayName(handle, pdmName))
                    name = pdmName;
                Tell(res::IDS_RESTORE_FAILED,
                     threw ? platform::MessageIcon::Warning : platform::MessageIcon::Error, name);
                return;
            }
            auto* drawing = dynamic_cast<CVek32Doc*>(opened);
            if (drawing && isCopy) {
                drawing->LockDocumentFile(own);
                QString title = DisplayName(own, copy);
                if (QString pdmName;
                    handle.notNull() && ZRCartulaAPI::Instance().GetDisplayName(handle, pdmName))
                    title = pdmName;
                drawing->SetTitle(title + ZRGetMessage(kRecoveredTitle));
                // The copy stays the drawing's until it is saved; the journal names it before
                // the entry goes, so a crash now loses nothing.
                CZRRecoveryCopies::Instance().Adopt(drawing, copy);
                CZRRecoveryCopies::Instance().WaitForWrites();
            }
            restoredAny = true;
            return;
        }
    }
};

} // namespace

void StartRecoveryJournal(const QString& program) {
    CrashJournal::Instance().Start(CrashJournal::DefaultFolder(), program);
}

// Pending writes are awaited first, so the question whether copies remain is asked of a settled
// state.
void EndRecoveryJournal() {
    CZRRecoveryCopies::Instance().WaitForWrites();
    if (CZRRecoveryCopies::Instance().HasCopies())
        CrashJournal::Instance().Release();
    else
        CrashJournal::Instance().Finish();
}

RecoveryOutcome RestoreDocumentsAfterCrash() {
    RecoveryOutcome outcome;
    CVek32App* app = GetVek32App();
    if (!app)
        return outcome;
    if (app->GetProfileString(kSection, kBugReportFolder).isEmpty())
        app->WriteProfileString(kSection, kBugReportFolder, QString());
    // This must precede the reading of the count below, which would otherwise miss the entries
    // just added.
    CrashJournal::TakeLeftJournals(CrashJournal::DefaultFolder(),
                                   [app](const LeftJournal& run) { return TakeJournal(*app, run); });

    if (app->GetProfileInt(kSection, kRestart, 0) != 0) {
        // Cleared at once, so one request marks one start only.
        app->WriteProfileInt(kSection, kRestart, 0);
        outcome.restarted = true;
    }
    SetRestartedRun(outcome.restarted);

    const int count = app->GetProfileInt(kSection, kDocsCount, 0);
    auto* drawings = dynamic_cast<CZRDocTemplate*>(app->GetDocTemplate());
    // Without a drawing template the entries and their count stay for a later start.
    if (count <= 0 || !drawings)
        return outcome;
    const int last = std::min(count, kMaxRestoredDocuments);

    // The entry whose open ended the last run is not opened again.
    if (const int crashed = app->GetProfileInt(kSection, kOpening, -1); crashed >= 0 && crashed < last) {
        const QString path = app->GetProfileString(kSection, PathName(crashed));
        if (!path.isEmpty())
            Tell(res::IDS_RESTORE_CRASHED, platform::MessageIcon::Warning,
                 DisplayName(IsErrorCopy(path) ? OwnFile(*app, crashed, path) : path, path), path);
        Consume(*app, crashed);
    }

    Restorer restorer{*app, *drawings};
    for (int i = 0; i < last; ++i) {
        const QString path = app->GetProfileString(kSection, PathName(i));
        // Consumed entries leave gaps. If opening entry 2 of 5 ended the last run, entries 0 and 1
        // are already gone and 2 was just consumed above, yet the count is still 5, so 3 and 4
        // open now.
        if (path.isEmpty())
            continue;
        app->WriteProfileInt(kSection, kOpening, i);
        restorer.Restore(i, path);
        Consume(*app, i);
    }
    app->WriteProfileInt(kSection, kDocsCount, 0);
    outcome.restoredAny = restorer.restoredAny;
    return outcome;
}
