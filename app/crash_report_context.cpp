/*
 * Connects the crash reporter to the application object, whose crash flags hold the state between
 * calls. A fault caught by RunGuarded is reported first; then the recovery copies are frozen and
 * the journal is released. A restart happens only if it was requested earlier, and passes its mark
 * to the new run through the profile.
 */
#include "app/crash_report_context.h"

#include "app/vek32_app.h"
#include "kernel_api/diagnostics/crash_journal.h"
#include "kernel_api/diagnostics/recovery_copies.h"
#include "platform/ui/window.h"

#include <QCoreApplication>
#include <QProcess>
#include <QWidget>

namespace {

constexpr char kErrorRestore[] = "ErrorRestore";
constexpr char kRestart[] = "Restart";

bool StartDetached(const QString& program) {
    QProcess process;
    process.setProgram(program);
    process.setArguments({});
    process.setStandardInputFile(QProcess::nullDevice());
    return process.startDetached();
}

GenerateDumpFileAppContext::ProcessStarter& Starter() {
    // A function-local static is ready at first use, whatever the order of static initialisation.
    static GenerateDumpFileAppContext::ProcessStarter starter = StartDetached;
    return starter;
}

// Each visible window is hidden, then its children, depth first.
void HideTree(QWidget& widget) {
    if (widget.isVisible())
        widget.hide();
    // Hiding a widget takes its embedded children along, but not children that are windows of
    // their own, such as dialogs; the walk goes on below hidden widgets to reach those.
    for (QObject* child : widget.children())
        if (auto* w = qobject_cast<QWidget*>(child))
            HideTree(*w);
}

} // namespace

void ReportRunEndingFault(const char* where, const QString& what) {
    GenerateDumpFileAppContext context;
    GenerateDumpFileAndReportError({QString::fromLatin1(where), what}, context);
    CZRRecoveryCopies::Instance().SetFrozen(true);
    CrashJournal::Instance().Release();
}

void GenerateDumpFileAppContext::SetProcessStarter(ProcessStarter starter) {
    // An empty function brings the default back, so the stored starter can always be called.
    Starter() = starter ? std::move(starter) : ProcessStarter(StartDetached);
}

bool GenerateDumpFileAppContext::IsErrorReported() {
    CVek32App* app = GetVek32App();
    return app && app->HasCrashFlag(CVek32App::kCrashErrorReported);
}

void GenerateDumpFileAppContext::SetErrorReported() {
    if (CVek32App* app = GetVek32App())
        app->SetCrashFlag(CVek32App::kCrashErrorReported);
}

void GenerateDumpFileAppContext::SetRestartRequested() {
    if (CVek32App* app = GetVek32App())
        app->SetCrashFlag(CVek32App::kCrashRestartRequested);
}

void GenerateDumpFileAppContext::SetSkipSaveAll() {
    if (CVek32App* app = GetVek32App())
        app->SetCrashFlag(CVek32App::kCrashSkipSave);
}

QString GenerateDumpFileAppContext::GetApplicationName() {
    CVek32App* app = GetVek32App();
    return app ? app->AppName() : QString();
}

void GenerateDumpFileAppContext::GetReportCode(QString& code) {
    code = QStringLiteral("NA");
}

void GenerateDumpFileAppContext::RestartApplication() {
    CVek32App* app = GetVek32App();
    if (!app || !app->HasCrashFlag(CVek32App::kCrashRestartRequested))
        return;
    // Set before the new process starts, because that process reads it at its own start-up; set
    // afterwards it could come too late.
    app->WriteProfileInt(kErrorRestore, kRestart, 1);
    if (ui::Window* main = ui::mainWindow(); main && main->widget())
        HideTree(*main->widget());
    const QString program = QCoreApplication::applicationFilePath();
    // A new run that does not start must not be taken for a restart by the next one.
    if (program.isEmpty() || !Starter()(program))
        app->WriteProfileInt(kErrorRestore, kRestart, 0);
}
