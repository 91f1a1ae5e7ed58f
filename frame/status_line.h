#pragma once
// The main frame's status line: prompt, message, X, Y and one more text, and the progress of
// long operations as a bar inside the message pane and on the program's task bar button. The
// kernel writes to it through StatusLineProxy; while progress runs, message repaints and steps
// are rate-limited, as the kernel may call them very often.

#include "frame/taskbar_progress.h"
#include "kernel_api/status_line_proxy.h"
#include "platform/ui/status_bar.h"

#include <QPointer>
#include <QProgressBar>

#include <cstdint>
#include <functional>
#include <memory>

// A monotonic tick count in milliseconds that wraps around at 2^32.
using TickClock = std::function<std::uint32_t()>;

// At most 20 calls per 120 ms window pass; after a window in which the limit was hit, one call
// per window passes until a window passes with fewer calls. Without progress every call passes.
class StatusRateLimit {
public:
    static constexpr std::uint32_t kWindowMs = 120;
    static constexpr unsigned kCalls = 20;

    explicit StatusRateLimit(std::uint32_t now = 0) : m_start(now) {}
    bool Allow(std::uint32_t now, bool progressRuns);
    void ResetCount() { m_count = 0; }

private:
    std::uint32_t m_start;
    unsigned m_count = 0;
};

class CStatusLine : public ui::StatusBar, public StatusLineProxy {
public:
    static constexpr unsigned kPanePrompt = 0, kPaneMessage = 100, kPaneX = 101, kPaneY = 102,
                              kPaneExtra = 103;

    CStatusLine();
    ~CStatusLine() override;

    // The five panes with their widths, styles and first texts; false when they cannot be set.
    bool SetupPanes(int screenWidth);

    void SetPrompt(const QString& text, int unused = 0) override;
    void SetMessage(const QString& text, bool repaintNow = false) override;
    void SetX(const QString& text, bool withPrefix, int unused = 0) override;
    void SetY(const QString& text, bool withPrefix, int unused = 0) override;
    void SetExtraText(const QString& text, int unused = 0) override;
    int BeginProgress() override;
    void SetProgressStep(int step) override;
    void SetProgressRange(int upper) override;
    void StepProgress() override;
    void SetProgressPos(int position) override;
    int EndProgress() override;

    const QString& Message() const { return m_message; }
    int ProgressDepth() const { return m_depth; }
    QProgressBar* ProgressBar() const { return m_progress; }

    // What the line runs on: its clock (the rate limits start over on it) and the task bar
    // button, by default the desktop's launcher entry where there is one.
    void SetClock(TickClock clock);
    void SetTaskbar(std::unique_ptr<TaskbarProgress> taskbar);

private:
    void SetCoordinate(int pane, const QString& prefix, const QString& text);
    bool ProgressControls() const { return m_depth <= 1 && m_progress; }
    void Repaint();
    TaskbarProgress* Taskbar();

    QString m_message;
    int m_depth = 0;
    int m_step = 10;
    TickClock m_clock;
    StatusRateLimit m_stepLimit;
    StatusRateLimit m_messageLimit;
    QPointer<QProgressBar> m_progress; // a child of the message pane, which it follows
    std::unique_ptr<TaskbarProgress> m_taskbar;
    bool m_taskbarLooked = false;
};

// Where the progress bar stands in the message pane: its right two fifths, one pixel in.
QRect ProgressArea(const QRect& pane);

// The main frame's status line; null when the main window is not the main frame.
CStatusLine* GetMainStatusLine();
