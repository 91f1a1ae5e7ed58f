#pragma once
// The crash reporter: the context through which it reads and sets the application's crash flags,
// and the report of a C++ fault that a guard caught.

#include <QString>

// The reporter's side of the context.
class GenerateDumpFileContextBase {
public:
    virtual ~GenerateDumpFileContextBase() = default;

    virtual bool IsErrorReported() = 0;         // 0
    virtual void SetErrorReported() = 0;        // 1
    virtual void SetRestartRequested() = 0;     // 2
    virtual void SetSkipSaveAll() = 0;          // 3
    virtual QString GetApplicationName() = 0;   // 4
    virtual QString BuildDate() = 0;            // 5
    virtual QString CartulaInfo() = 0;          // 6
    virtual QString GetActiveDocPathName() = 0; // 7
    // The open documents are kept by their recovery copies, never saved from a fault.
    virtual bool SaveDocumentsEnabled() { return false; } // 8
    // A line of the reporter's own trace.
    virtual void Output(const QString& text);                                                // 9
    virtual void AppendLocalizationInfo(QString& report) = 0;                                // 10
    virtual void AppendReport(QString& report) = 0;                                          // 11
    virtual void GetReportCode(QString& code) = 0;                                           // 12
    virtual void AppendPath(QString& report, const QString& label, const QString& path) = 0; // 13
    virtual void FreeResources() = 0;                                                        // 14
    virtual void RestartApplication() = 0;                                                   // 15
};

// The kernel's context: what the kernel knows of the session.
class GenerateDumpFileContext : public GenerateDumpFileContextBase {
public:
    QString BuildDate() override;
    QString CartulaInfo() override;
    QString GetActiveDocPathName() override;
    void AppendLocalizationInfo(QString& report) override;
    void AppendReport(QString& report) override;
    void AppendPath(QString& report, const QString& label, const QString& path) override;
    void FreeResources() override {}
};

// Where a C++ fault was caught and what it said.
struct FaultReport {
    QString where;
    QString what;
};

// Exit status of a run that a fault ended.
inline constexpr int kFaultExitCode = 3;

// Writes the report into the profile's "ErrorRestore"/"BugReportFolder" (the default report
// folder when that is empty), marks the error reported and asks whether to restart. A restart
// starts the program again and ends this process: the recovery copies bring the drawings back.
// Returns true: the guard's handler runs and the guarded call gives 0.
bool GenerateDumpFileAndReportError(const FaultReport& fault, GenerateDumpFileContextBase& context);

// A run that was itself a restart after a crash is not restarted again when it faults before its
// first idle pass: that would loop. Start-up tells which run this is, before any idle pass.
void SetRestartedRun(bool restarted);
void MarkFirstIdlePassDone();
bool IsRestartOffered();

// The folder reports go to: "BugReportFolder", or <profile folder>/BugReports when it is empty.
QString BugReportFolder();
// Writes a report file (whole or not at all) into the report folder; its path, or empty.
QString WriteBugReport(const QString& text);
