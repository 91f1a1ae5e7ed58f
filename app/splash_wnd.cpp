#include "app/splash_wnd.h"

#include "app/vek32_app.h"
#include "frame/taskbar_progress.h"
#include "platform/core/program_folder.h"
#include "platform/core/texts.h"
#include "platform/core/thread.h"
#include "platform/ui/resource_icons.h"
#include "platform/ui/window.h"
#include "resources/text_ids.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>

namespace {

constexpr char kMainWindowSection[] = "MainWindow";
constexpr char kSplashTimeoutEntry[] = "SplashTimeout";
constexpr char kErrorRestoreSection[] = "ErrorRestore";
constexpr char kRestartEntry[] = "Restart";

class SteadyClock : public SplashClock {
public:
    std::int64_t Milliseconds() override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
    bool Wait(const platform::ManualEvent& event, std::int64_t timeout) override {
        return event.Wait(std::chrono::milliseconds(std::max<std::int64_t>(timeout, 0)));
    }
};

// The end event is program-wide; setting it and closing it hold one lock, so a notification
// that comes after the splash closed it finds no event and does nothing.
std::mutex g_eventMutex;
std::shared_ptr<platform::ManualEvent> g_event;

bool OnCourierThread() {
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

// The receiver of the splash thread's window work, living on the user-interface thread.
QObject* Courier() {
    static QObject* const courier = [] {
        auto* object = new QObject;
        object->moveToThread(QCoreApplication::instance()->thread());
        return object;
    }();
    return courier;
}

template <class Work> void PostToWindow(Work work) {
    QMetaObject::invokeMethod(Courier(), std::move(work), Qt::QueuedConnection);
}

// The picture with its own transparency, drawn at a constant alpha over the desktop.
class SplashScreen : public QWidget {
public:
    explicit SplashScreen(QImage banner)
        : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
          m_banner(std::move(banner)) {
        setObjectName(QStringLiteral("Splash"));
        // It never takes the keyboard or the activation from the windows start-up opens.
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TranslucentBackground);
        setCursor(Qt::WaitCursor);
        resize(m_banner.size());
    }
    void SetAlpha(int alpha) {
        m_alpha = alpha;
        repaint(); // the user-interface thread may be busy until its next pump
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setOpacity(m_alpha / 255.0);
        painter.drawImage(0, 0, m_banner);
    }

private:
    QImage m_banner;
    int m_alpha = 0;
};

CVek32App* Application() {
    return dynamic_cast<CVek32App*>(platform::WinApp::Current());
}

int ProfileInt(const char* section, const char* entry, int defaultValue) {
    const platform::WinApp* app = platform::WinApp::Current();
    return app ? app->GetProfileInt(QString::fromLatin1(section), QString::fromLatin1(entry), defaultValue)
               : defaultValue;
}

} // namespace

// What the splash thread and the window share. The window part is touched on the user-interface
// thread only; the flags cross over.
struct CSplashWnd::Shared {
    std::atomic<bool> hidden{false};
    std::atomic<bool> ended{false}; // the main window shows: no splash may come up any more
    std::atomic<int> asides{0};     // times the splash got out of another window's way
    QPointer<SplashScreen> screen;
    QRect saved;
    std::unique_ptr<TaskbarProgress> taskbar;

    void SetTaskbar(TaskbarProgress::State state) {
        if (taskbar)
            taskbar->SetState(state);
    }

    // Not once start-up has ended: the window would come up after the main window.
    void Create(const QImage& banner, bool toForeground, const platform::ManualEvent& end) {
        if (ended || end.IsSet() || !qobject_cast<QApplication*>(QCoreApplication::instance()))
            return;
        auto* window = new SplashScreen(banner);
        screen = window; // showing may already run the work queued after this
        const CVek32App* app = Application();
        const unsigned titleId = app ? app->GetTitleStringId() : 0;
        window->setWindowTitle(platform::LoadText(res::IDS_SPLASH_CAPTION).arg(platform::LoadText(titleId)));
        window->setWindowIcon(LoadResourceIcon(titleId));
        if (const QScreen* primary = QGuiApplication::primaryScreen())
            window->move(primary->availableGeometry().center() - window->rect().center());
        window->show();
        if (toForeground) {
            window->raise();
            window->activateWindow();
        }
        taskbar = CreateLauncherEntryProgress();
        SetTaskbar(TaskbarProgress::State::Indeterminate);
    }

    void SetAlpha(int alpha) {
        if (screen && !hidden && !ended)
            screen->SetAlpha(alpha);
    }

    // A message box or dialog of start-up never sits behind the splash: the splash moves off the
    // screen while one shows, and comes back when none does.
    void KeepOutOfTheWay() {
        // Once the main window shows, the windows are the user's: the splash moves nothing.
        if (!screen || ended)
            return;
        const ui::Window* main = ui::mainWindow();
        const QWidget* mainWidget = main ? main->widget() : nullptr;
        for (QWidget* other : QApplication::topLevelWidgets()) {
            if (other == screen || other == mainWidget || !other->isVisible())
                continue;
            if (!hidden) {
                SetTaskbar(TaskbarProgress::State::None);
                saved = screen->geometry();
                screen->setGeometry(kAsideX, kAsideY, 0, 0);
                hidden = true;
                other->raise();
                other->activateWindow();
                ++asides;
            }
            return;
        }
        if (hidden) {
            screen->setGeometry(saved);
            screen->raise();
            SetTaskbar(TaskbarProgress::State::Indeterminate);
            hidden = false;
        }
    }

    void Destroy() {
        SetTaskbar(TaskbarProgress::State::None);
        taskbar.reset();
        // Never deleted under a caller that may still use it: this work can run inside a show.
        if (screen) {
            screen->hide();
            screen->deleteLater();
        }
    }
};

std::weak_ptr<CSplashWnd::Shared>& CSplashWnd::Active() {
    static std::weak_ptr<Shared> active;
    return active;
}

SplashClock& SteadySplashClock() {
    static SteadyClock clock;
    return clock;
}

CSplashWnd::CSplashWnd(SplashClock& clock, QString bannerPath)
    : m_clock(clock), m_bannerPath(std::move(bannerPath)), m_shared(std::make_shared<Shared>()) {
    const std::lock_guard lock(g_eventMutex);
    if (!g_event)
        g_event = std::make_shared<platform::ManualEvent>();
    m_event = g_event;
    Active() = m_shared;
}

CSplashWnd::~CSplashWnd() {
    const std::lock_guard lock(g_eventMutex);
    if (g_event == m_event)
        g_event.reset();
}

void CSplashWnd::OpenEvent() {
    const std::lock_guard lock(g_eventMutex);
    if (!g_event)
        g_event = std::make_shared<platform::ManualEvent>();
}

void CSplashWnd::NotifyMainWindowShown() {
    std::shared_ptr<Shared> active;
    {
        const std::lock_guard lock(g_eventMutex);
        if (g_event)
            g_event->Set();
        active = Active().lock();
    }
    // The main window shows next: the splash leaves the screen now, not when its thread wakes.
    if (!active)
        return;
    active->ended = true;
    if (OnCourierThread() && active->screen) {
        active->screen->hide();
        // Its native window goes too: a hidden one left until the object goes can still take the
        // pointer's moves over the main window.
        if (QWindow* window = active->screen->windowHandle())
            window->destroy();
    }
}

void CSplashWnd::Pump() {
    static bool pumping = false;
    if (pumping || !OnCourierThread())
        return;
    pumping = true;
    QCoreApplication::sendPostedEvents(Courier(), QEvent::MetaCall);
    pumping = false;
}

QString CSplashWnd::DefaultBannerPath() {
    return platform::AppendProgramPath(QStringLiteral("Banner.bmp"));
}

int CSplashWnd::FadeTime(int storedTimeout) {
    return std::min(storedTimeout / 2, kLongestFade);
}

int CSplashWnd::Alpha(std::int64_t elapsed, int fadeTime) {
    if (fadeTime <= 0)
        return 255;
    return int(std::clamp<std::int64_t>(elapsed * 255 / fadeTime, 0, 255));
}

void CSplashWnd::Run() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    QImage banner(m_bannerPath);
    if (banner.isNull())
        return;
    const bool toForeground = ProfileInt(kErrorRestoreSection, kRestartEntry, 0) != 0;
    if (m_event->IsSet())
        return;
    PostToWindow([shared = m_shared, banner, toForeground, end = m_event] {
        shared->Create(banner, toForeground, *end);
    });

    m_startTick = m_clock.Milliseconds();
    const int fadeTime = FadeTime(ProfileInt(kMainWindowSection, kSplashTimeoutEntry, kDefaultTimeout));
    int alpha = 0, shown = -1;
    bool ended = false;
    for (;;) {
        const std::int64_t roundStart = m_clock.Milliseconds();
        if (!m_shared->hidden) {
            alpha = Alpha(roundStart - m_startTick, fadeTime);
            if (alpha != shown) {
                PostToWindow([shared = m_shared, alpha] { shared->SetAlpha(alpha); });
                shown = alpha;
            }
        }
        KeepOutOfTheWay();
        const std::int64_t spent = m_clock.Milliseconds() - roundStart;
        ended = m_clock.Wait(*m_event, std::max<std::int64_t>(kRoundMs - spent, 0));
        LearnIfSteppedAside();
        if (ended || alpha == 255)
            break;
    }
    if (!ended) {
        do {
            KeepOutOfTheWay();
            ended = m_clock.Wait(*m_event, kShownWaitMs);
            LearnIfSteppedAside();
        } while (!ended);
        Learn();
    }
    PostToWindow([shared = m_shared] { shared->Destroy(); });
}

void CSplashWnd::KeepOutOfTheWay() {
    PostToWindow([shared = m_shared] { shared->KeepOutOfTheWay(); });
}

void CSplashWnd::LearnIfSteppedAside() {
    const int asides = m_shared->asides;
    if (asides == m_learnedAsides)
        return;
    m_learnedAsides = asides;
    Learn();
}

void CSplashWnd::Learn() {
    const std::int64_t elapsed = m_clock.Milliseconds() - m_startTick;
    if (platform::WinApp* app = platform::WinApp::Current())
        app->WriteProfileInt(QString::fromLatin1(kMainWindowSection),
                             QString::fromLatin1(kSplashTimeoutEntry),
                             int(std::min<std::int64_t>(elapsed, INT32_MAX)));
}

unsigned SplashThreadProc(void*) {
    CSplashWnd splash;
    splash.Run();
    return 0;
}

void EndSplash() {
    CSplashWnd::NotifyMainWindowShown();
}
