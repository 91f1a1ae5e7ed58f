#pragma once

#include "kernel_api/diagnostics/generate_dump_file.h"

#include <QString>

#include <functional>

// The application's crash-report context: the crash reporter reads and sets the application's
// crash flags through it and restarts the program. It holds nothing of its own.
class GenerateDumpFileAppContext : public GenerateDumpFileContext {
public:
    bool IsErrorReported() override;            // 0
    void SetErrorReported() override;           // 1
    void SetRestartRequested() override;        // 2
    void SetSkipSaveAll() override;             // 3
    QString GetApplicationName() override;      // 4
    void GetReportCode(QString& code) override; // 12
    // With a restart asked for: "ErrorRestore"/"Restart" = 1, the windows hidden and the program
    // started again without arguments ("Restart" back to 0 when it does not start).
    void RestartApplication() override; // 15

    // How a new process starts; tests give their own.
    using ProcessStarter = std::function<bool(const QString& program)>;
    static void SetProcessStarter(ProcessStarter starter);
};

// A fault that ends the run: reported, and from then on the recovery copies and the journal
// stay as they are, for the next start.
void ReportRunEndingFault(const char* where, const QString& what);

// Runs a step of start-up or exit behind the crash reporter: a C++ fault inside gives `failed`.
template <typename Result, typename Step> Result RunGuarded(const char* where, Step step, Result failed) {
    try {
        return step();
    } catch (const std::exception& fault) {
        ReportRunEndingFault(where, QString::fromLocal8Bit(fault.what()));
    } catch (...) {
        ReportRunEndingFault(where, QStringLiteral("unknown exception"));
    }
    return failed;
}
