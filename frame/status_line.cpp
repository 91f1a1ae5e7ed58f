/*
 * Shows texts in five panes and runs one progress bar for nested operations. BeginProgress raises
 * a depth counter and EndProgress lowers it; the bar belongs to the outermost pair. Above depth 1,
 * messages, coordinates, the extra text and the bar controls are dropped, while the prompt still
 * passes. A Begin that returned 0 has raised the depth too and needs its End. Two rate limits read
 * one replaceable clock and hold back painting, not the values themselves.
 */
#include "frame/status_line.h"

#include "frame/frame_ids.h"
#include "frame/frame_tools_engine.h"
#include "platform/core/texts.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QProgressBar>
#include <QStatusBar>

#include <algorithm>

namespace {

// Without a line break indexOf gives -1, and left takes a negative length as the whole text.
QString FirstLine(const QString& text) {
    return text.left(text.indexOf(QLatin1Char('\n')));
}

std::uint32_t SteadyTicks() {
    static QElapsedTimer since;
    if (!since.isValid())
        since.start();
    // The cast keeps the low 32 bits, so the count starts over after about 49.7 days.
    return static_cast<std::uint32_t>(since.elapsed());
}

// Keeps the progress bar on its part of the message pane as the pane changes size.
class ProgressPlacement : public QObject {
public:
    explicit ProgressPlacement(QProgressBar* bar) : QObject(bar), m_bar(bar) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize && watched == m_bar->parentWidget())
            Place(m_bar);
        return false;
    }
    static void Place(QProgressBar* bar) { bar->setGeometry(ProgressArea(bar->parentWidget()->rect())); }

private:
    QProgressBar* m_bar;
};

} // namespace

QRect ProgressArea(const QRect& pane) {
    QRect area = pane;
    // For a pane with left 0 and right 100 this gives left 60; the inset then leaves 61 to 99.
    area.setLeft(area.right() - static_cast<int>((area.right() - area.left()) / 5.0 * 2));
    return area.adjusted(1, 1, -1, -1);
}

bool StatusRateLimit::Allow(std::uint32_t now, bool progressRuns) {
    if (!progressRuns)
        return true;
    // A tick count that wrapped past the window's start counts one less.
    const std::uint32_t elapsed = now >= m_start ? now - m_start : now - m_start - 1;
    // The call that opened the window is not counted here, so 19 more pass and make 20.
    if (elapsed < kWindowMs)
        return ++m_count < kCalls;
    m_start = now;
    // A count of 20 or more means the limit was hit: the new window starts at 19, so its next call
    // reaches 20 and is refused. If no further call comes, the count stays 19 and the window after
    // it starts at 0.
    m_count = m_count < kCalls ? 0 : kCalls - 1;
    return true;
}

// The clock is declared before the limits, so it is ready when they take their start from it.
CStatusLine::CStatusLine() : m_clock(SteadyTicks), m_stepLimit(m_clock()), m_messageLimit(m_clock()) {}

CStatusLine::~CStatusLine() = default;

void CStatusLine::SetClock(TickClock clock) {
    m_clock = std::move(clock);
    m_stepLimit = StatusRateLimit(m_clock());
    m_messageLimit = StatusRateLimit(m_clock());
}

void CStatusLine::SetTaskbar(std::unique_ptr<TaskbarProgress> taskbar) {
    m_taskbar = std::move(taskbar);
    // Set even for null, so that Taskbar() does not put the launcher entry in its place.
    m_taskbarLooked = true;
}

TaskbarProgress* CStatusLine::Taskbar() {
    if (!m_taskbarLooked) {
        m_taskbar = CreateLauncherEntryProgress();
        m_taskbarLooked = true;
    }
    return m_taskbar.get();
}

bool CStatusLine::SetupPanes(int screenWidth) {
    if (!setIndicators({kPanePrompt, kPaneMessage, kPaneX, kPaneY, kPaneExtra}))
        return false;
    // A screen 1920 wide gives 465 for the prompt and 495 for the message.
    const int s = screenWidth / 4 - 15;
    setPaneInfo(0, kPanePrompt, ui::panestyle::Stretch, s);
    setPaneInfo(1, kPaneMessage, ui::panestyle::Stretch, s + 30);
    for (int i = 2; i < 5; ++i)
        setPaneInfo(i, paneId(i), ui::panestyle::PopOut, 100);
    setPaneText(0, QStringLiteral(">"));
    setPaneText(1, platform::LoadText(res::IDS_STATUS_READY));
    SetX({}, false);
    SetY({}, false);
    SetExtraText({});
    updateAllPanes();
    return true;
}

// ---- texts

void CStatusLine::SetPrompt(const QString& text, int) {
    setPaneText(0, FirstLine(text));
}

void CStatusLine::SetMessage(const QString& text, bool repaintNow) {
    if (m_depth > 1)
        return;
    m_message = FirstLine(text);
    setPaneText(1, m_message);
    // The limit is asked last, so a call that would not paint uses up none of it. The text is set
    // even when the paint is refused.
    if (repaintNow && !m_message.isEmpty() && m_messageLimit.Allow(m_clock(), m_depth > 0))
        Repaint();
}

void CStatusLine::SetCoordinate(int pane, const QString& prefix, const QString& text) {
    if (m_depth > 1)
        return;
    setPaneText(pane, text.isEmpty() ? QString() : prefix + text);
}

void CStatusLine::SetX(const QString& text, bool withPrefix, int) {
    SetCoordinate(2, withPrefix ? QStringLiteral("X=") : QString(), text);
}

void CStatusLine::SetY(const QString& text, bool withPrefix, int) {
    SetCoordinate(3, withPrefix ? QStringLiteral("Y=") : QString(), text);
}

void CStatusLine::SetExtraText(const QString& text, int) {
    if (m_depth <= 1)
        setPaneText(4, text);
}

void CStatusLine::Repaint() {
    if (QStatusBar* bar = statusWidget())
        bar->repaint();
}

// ---- progress

int CStatusLine::BeginProgress() {
    if (++m_depth > 1 || m_progress)
        return 0;
    m_stepLimit.ResetCount();
    m_messageLimit.ResetCount();
    QWidget* pane = paneWidget(1);
    if (!pane)
        return 0;
    m_progress = new QProgressBar(pane);
    m_progress->setTextVisible(false);
    m_progress->setMinimumSize(0, 0);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    pane->installEventFilter(new ProgressPlacement(m_progress));
    ProgressPlacement::Place(m_progress);
    m_progress->show();
    if (TaskbarProgress* taskbar = Taskbar())
        taskbar->SetState(TaskbarProgress::State::Indeterminate);
    return 1;
}

void CStatusLine::SetProgressStep(int step) {
    if (ProgressControls())
        m_step = step;
}

void CStatusLine::SetProgressRange(int upper) {
    if (ProgressControls())
        m_progress->setRange(0, upper);
}

void CStatusLine::SetProgressPos(int position) {
    // QProgressBar ignores a value outside its range, so the position is brought to the nearer
    // end.
    if (ProgressControls())
        m_progress->setValue(std::clamp(position, m_progress->minimum(), m_progress->maximum()));
}

void CStatusLine::StepProgress() {
    if (!ProgressControls())
        return;
    const int lower = m_progress->minimum(), upper = m_progress->maximum();
    if (const int position = m_progress->value(); position <= upper) {
        // A step past the end starts the bar over.
        const int next = position + m_step;
        // With range 0 to 100 and step 10, 90 goes to 100 and 100 goes to 0. The max catches a bar
        // that was reset and stands below its minimum.
        m_progress->setValue(next > upper ? lower : std::max(next, lower));
    }
    if (!m_stepLimit.Allow(m_clock(), true))
        return;
    if (TaskbarProgress* taskbar = Taskbar())
        taskbar->SetValue(m_progress->value(), upper - lower);
    // Paints the bar now: the window shows life without taking any input from the queue.
    m_progress->repaint();
}

int CStatusLine::EndProgress() {
    // An End without its Begin leaves the line as it is, without progress.
    m_depth = std::max(m_depth - 1, 0);
    if (m_depth > 0)
        return 0;
    if (TaskbarProgress* taskbar = Taskbar())
        taskbar->SetState(TaskbarProgress::State::None);
    // Read before the delete, which clears the QPointer.
    const bool removed = m_progress;
    delete m_progress.data();
    Repaint();
    return removed ? 1 : 0;
}

CStatusLine* GetMainStatusLine() {
    auto* engine = dynamic_cast<CFrameToolsEngine*>(ui::mainWindow());
    return engine ? &engine->StatusLine() : nullptr;
}
