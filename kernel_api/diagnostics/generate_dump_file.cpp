/*
 * Turns a caught fault into a text report on disk and then asks whether to restart the program.
 * GenerateDumpFileAndReportError gathers the text through the context object, writes it, and
 * either returns to the running program or hands over to a new run and exits. Two shared flags
 * record whether this run was itself a restart and whether it has reached its first idle pass;
 * together they decide if another restart may be offered.
 */
#include "kernel_api/diagnostics/generate_dump_file.h"

#include "kernel_api/diagnostics/crash_journal.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/global_container.h"
#include "kernel_api/messages.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "platform/core/registry.h"
#include "platform/core/user_interaction.h"
#include "platform/core/win_app.h"
#include "platform/ui/doc_template.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

constexpr char kErrorRestore[] = "ErrorRestore";
constexpr char kBugReportFolder[] = "BugReportFolder";
// The reporter's texts.
constexpr unsigned kRestartQuestion = 9701; // %1 program, %2 the report file
constexpr unsigned kNoRestartNotice = 9702; // %1 program, %2 the report file

std::atomic<bool> g_restartedRun{false};
std::atomic<bool> g_firstIdleDone{false};

// The context supplies the program's details, so a derived context can change what the report
// says. The PDM line appears only when there is something to put in it.
QString ReportText(const FaultReport& fault, GenerateDumpFileContextBase& context) {
    QString report;
    report += QStringLiteral("Program: %1\n").arg(context.GetApplicationName());
    report += QStringLiteral("Built: %1\n").arg(context.BuildDate());
    report += QStringLiteral("Time: %1\n").arg(QDateTime::currentDateTime().toString(Qt::ISODate));
    report += QStringLiteral("Process: %1\n").arg(::getpid());
    QString code;
    context.GetReportCode(code);
    report += QStringLiteral("Report code: %1\n").arg(code);
    report += QStringLiteral("Fault in: %1\n").arg(fault.where);
    report += QStringLiteral("Fault: %1\n").arg(fault.what);
    context.AppendPath(report, QStringLiteral("Active drawing"), context.GetActiveDocPathName());
    if (const QString pdm = context.CartulaInfo(); !pdm.isEmpty())
        report += QStringLiteral("PDM: %1\n").arg(pdm);
    context.AppendLocalizationInfo(report);
    context.AppendReport(report);
    return report;
}

OstrelServerAppProxy* Application() {
    return GlobalContainer::Instance().Application();
}

} // namespace

void GenerateDumpFileContextBase::Output(const QString& text) {
    std::fprintf(stderr, "ostrel: %s\n", qPrintable(text));
}

QString GenerateDumpFileContext::BuildDate() {
    // This is the moment this source file was compiled; it does not move when only other files are
    // rebuilt.
    return QStringLiteral(__DATE__ " " __TIME__);
}

QString GenerateDumpFileContext::CartulaInfo() {
    // Empty text makes ReportText leave out the PDM line.
    return {};
}

QString GenerateDumpFileContext::GetActiveDocPathName() {
    OstrelServerAppProxy* application = Application();
    CVek32Doc* active = application ? application->GetActiveDocument() : nullptr;
    // Without an application or an active drawing the path is empty, and AppendPath writes (none)
    // for it.
    return active ? active->GetPathName() : QString();
}

void GenerateDumpFileContext::AppendLocalizationInfo(QString& report) {
    report += QStringLiteral("Language: %1\nLocale: %2\n")
                  .arg(GlobalContainer::Instance().SessionLanguage(), QLocale().name());
}

void GenerateDumpFileContext::AppendReport(QString& report) {
    OstrelServerAppProxy* application = Application();
    const ui::DocTemplate* drawings = application ? application->GetDocTemplate() : nullptr;
    if (!drawings)
        return;
    for (const ui::Document* document : drawings->GetDocuments())
        report += QStringLiteral("Open drawing: %1%2\n")
                      .arg(document->GetPathName().isEmpty() ? document->GetTitle() : document->GetPathName(),
                           document->IsModified() ? QStringLiteral(" (modified)") : QString());
}

void GenerateDumpFileContext::AppendPath(QString& report, const QString& label, const QString& path) {
    report += QStringLiteral("%1: %2\n").arg(label, path.isEmpty() ? QStringLiteral("(none)") : path);
}

void SetRestartedRun(bool restarted) {
    g_restartedRun = restarted;
    // The idle mark is cleared along with it, so the new state counts from the start of the run.
    g_firstIdleDone = false;
}

void MarkFirstIdlePassDone() {
    g_firstIdleDone = true;
}

// False only for a restarted run before its first idle pass. A fault that strikes during every
// startup therefore cannot lead from one restart to the next; once MarkFirstIdlePassDone has run,
// the offer returns.
bool IsRestartOffered() {
    return !(g_restartedRun && !g_firstIdleDone);
}

// The folder set in the profile wins; without an application object or a setting, BugReports
// beside the registry file is used.
QString BugReportFolder() {
    QString folder;
    if (const platform::WinApp* app = platform::WinApp::Current())
        folder = app->GetProfileString(kErrorRestore, kBugReportFolder);
    if (folder.isEmpty())
        folder =
            QFileInfo(platform::CurrentUserHive().FilePath()).dir().filePath(QStringLiteral("BugReports"));
    return folder;
}

// Returns the full path of the report, or an empty string if the folder or file could not be
// written. The process number in the name keeps programs that report in the same second apart.
QString WriteBugReport(const QString& text) {
    const QString folder = BugReportFolder();
    if (!QDir().mkpath(folder))
        return {};
    const QString name = QStringLiteral("ostrel-%1-%2.txt")
                             .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss")))
                             .arg(::getpid());
    QSaveFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(text.toUtf8());
    return file.commit() ? file.fileName() : QString();
}

// Returns true whenever the run is to go on; a Yes to the restart question does not return at all.
// A later fault is still written and printed, only without a dialog.
bool GenerateDumpFileAndReportError(const FaultReport& fault, GenerateDumpFileContextBase& context) {
    // Read before SetErrorReported below, which would otherwise make even the first fault look
    // like a repeat.
    const bool firstReport = !context.IsErrorReported();
    const QString text = ReportText(fault, context);
    const QString file = WriteBugReport(text);
    // The fault reaches the output even when the file could not be written.
    context.Output(QStringLiteral("fault in %1: %2; report %3")
                       .arg(fault.where, fault.what, file.isEmpty() ? QStringLiteral("not written") : file));
    // Set before any dialog opens, so a fault raised while the dialog is up already counts as a
    // repeat.
    context.SetErrorReported();
    // One question a run: a fault while the first is handled must not ask again.
    if (!firstReport)
        return true;
    const QString program = context.GetApplicationName();
    // Here the user is only told of the fault, and the run continues after OK.
    if (!IsRestartOffered()) {
        platform::ShowMessageBox(ZRGetFormatMessage(kNoRestartNotice).arg(program, file), program,
                                 platform::MessageButtons::Ok, platform::MessageIcon::Error);
        return true;
    }
    platform::MessageBoxRequest question;
    question.text = ZRGetFormatMessage(kRestartQuestion).arg(program, file);
    question.caption = program;
    question.buttons = platform::MessageButtons::YesNo;
    question.icon = platform::MessageIcon::Error;
    question.defaultButton = 1; // a run nobody watches goes on rather than starting another
    const platform::DialogResult answer = platform::CurrentUserInteraction().MessageBox(question);
    // Any answer but Yes keeps the program running, with the journal still locked.
    if (answer != platform::DialogResult::Yes)
        return true;
    // Both marks are set before RestartApplication and FreeResources, so the context can take them
    // into account there.
    context.SetRestartRequested();
    context.SetSkipSaveAll();
    // The new run takes over the journal, so this one lets go of it first.
    CrashJournal::Instance().Release();
    context.RestartApplication();
    context.FreeResources();
    // _Exit skips static destructors and atexit handlers, so any cleanup needed has to happen in
    // FreeResources just above.
    std::_Exit(kFaultExitCode);
}
