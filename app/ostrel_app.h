#pragma once

#include "app/vek32_app.h"

#include <memory>

class ServerAppProxy;
class ZRCommandLineInfo;
namespace platform {
class Thread;
}

// Texts that start-up shows as they stand.
inline constexpr char kKernelVersionError[] = "Fatal Error: Incorrect Version of zrkernel.dll";
// DDE names of the program.
inline constexpr char kDdeApplication[] = "ostrel";
inline constexpr char kDdeTopic[] = "system";

// The application object: the first half of start-up, up to the framework start-up.
class OstrelApp : public CVek32App {
public:
    OstrelApp();
    ~OstrelApp() override;

    // DoInitInstance behind the guard: a fault gives false.
    bool InitInstance() override;
    bool DoInitInstance();
    // DoExitInstance behind the guard: a fault gives 0.
    int ExitInstance() override;
    int DoExitInstance();
    // The message loop behind the guard: a fault in it is reported and ends the loop, and the
    // run, with a fault status and without the exit sequence.
    int Run();
    void OnLoopFault(const QString& what) override;
    bool LoopFaulted() const { return m_loopFaulted; }

    ServerAppProxy* Proxy() const { return m_proxy.get(); }

    // With the wait cursor, the macro pane and the PDM connection made sure of.
    ui::Document* OpenDocumentFile(const QString& path) override;
    // Start-up ended because an instance already running took the command line's file.
    bool HandedToRunningInstance() const { return m_handedOver; }

private:
    // A profile file that was damaged (and set aside) or cannot be read is told once a start.
    void ReportProfileProblem(const QString& caption);
    void StartSplash();
    bool HandToRunningInstance(const ZRCommandLineInfo& commandLine);

    std::unique_ptr<ServerAppProxy> m_proxy;
    std::unique_ptr<platform::Thread> m_splashThread;
    bool m_handedOver = false;
    bool m_loopFaulted = false;
};

// Whether start-up shows the splash for this command line and show command.
bool IsSplashDue(const ZRCommandLineInfo& commandLine, int showCommand);
