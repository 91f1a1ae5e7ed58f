#pragma once

#include "platform/core/win_app.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

class CMainFrame;

// The generic application class under OstrelApp: what the framework start-up and the main window
// need of the application object.
class CVek32App : public platform::WinApp {
public:
    static constexpr int kDefaultFixedWidth = 1024;
    static constexpr int kDefaultFixedHeight = 768;

    CVek32App();
    ~CVek32App() override;

    // The second half of start-up: framework, main window, session finish.
    bool InitInstance() override;
    int ExitInstance() override;
    CMainFrame* MainFrame() const { return m_pMainFrame.get(); }
    // The frame resource of the edition: its menu and title.
    unsigned GetMainFrameResourceId() const;

    int FixedWidth() const { return m_fixedWidth; }
    int FixedHeight() const { return m_fixedHeight; }
    void SetFixedSize(int width, int height);

    // Each setter returns the previous value.
    unsigned GetDocTemplateId() const { return m_docTemplateId; }
    unsigned SetDocTemplateId(unsigned id);
    unsigned GetTitleStringId() const { return m_titleStringId; }
    unsigned SetTitleStringId(unsigned id);

    // The names under which the shell's DDE conversation reaches the program.
    void SetDdeNames(const QString& application, const QString& topic);
    const QString& DdeApplication() const { return m_ddeApplication; }
    const QString& DdeTopic() const { return m_ddeTopic; }

    void SetPendingDDECommand(const QString& command);
    const QString& PendingDDECommand() const { return m_pendingDDECommand; }

    // Brings the main window to the foreground when there is one.
    virtual void ActivateMainWindow() {}

    // Crash flags: bit 0 an error report was made, bit 1 a restart is asked for, bit 2 saving is
    // skipped (after a confirmed close or a crash).
    static constexpr std::uint8_t kCrashErrorReported = 1, kCrashRestartRequested = 2, kCrashSkipSave = 4;
    bool HasCrashFlag(std::uint8_t flag) const { return (m_crashFlags & flag) != 0; }
    void SetCrashFlag(std::uint8_t flag) { m_crashFlags |= flag; }

    // The idle event: polled in the first idle pass; its callback runs once it is signalled.
    void SetIdleEvent(std::shared_ptr<std::atomic<bool>> event, std::function<void()> callback);
    void PollIdleEvent();
    void CloseIdleEvent();
    bool IsIdleEventFree() const { return m_idleEvent == nullptr; }

private:
    std::unique_ptr<CMainFrame> m_pMainFrame;
    std::uint8_t m_crashFlags = 0;
    std::shared_ptr<std::atomic<bool>> m_idleEvent;
    std::function<void()> m_idleCallback;
    unsigned m_docTemplateId = 0;
    unsigned m_titleStringId = 0;
    int m_fixedWidth = kDefaultFixedWidth;
    int m_fixedHeight = kDefaultFixedHeight;
    QString m_ddeApplication;
    QString m_ddeTopic;
    QString m_pendingDDECommand;
};
