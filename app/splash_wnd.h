#pragma once
// The start-up splash: "Banner.bmp" fading in while the program loads. Its thread keeps the
// clock, the waits and the learning of how long start-up takes; the window itself lives on the
// user-interface thread, which runs the thread's queued window work whenever it pumps (between
// start-up steps, inside a modal box, in the message loop).

#include <QString>

#include <cstdint>
#include <memory>

namespace platform {
class ManualEvent;
}

// Where the splash thread takes the time from and how it waits; tests give their own.
class SplashClock {
public:
    virtual ~SplashClock() = default;
    // A steady clock in milliseconds.
    virtual std::int64_t Milliseconds() = 0;
    // True when `event` is set within `timeout` milliseconds.
    virtual bool Wait(const platform::ManualEvent& event, std::int64_t timeout) = 0;
};

SplashClock& SteadySplashClock();

class CSplashWnd {
public:
    static constexpr int kDefaultTimeout = 6000; // "MainWindow"/"SplashTimeout" when none is stored
    static constexpr int kLongestFade = 3000;
    static constexpr int kRoundMs = 40;
    static constexpr int kShownWaitMs = 200;
    static constexpr int kAsideX = -10000, kAsideY = -10000;

    // Takes the program-wide end event, opening one when start-up did not.
    explicit CSplashWnd(SplashClock& clock = SteadySplashClock(), QString bannerPath = DefaultBannerPath());
    // Closes the end event: a later notification does nothing.
    ~CSplashWnd();
    CSplashWnd(const CSplashWnd&) = delete;
    CSplashWnd& operator=(const CSplashWnd&) = delete;

    // Shows the splash until the end event is set, then destroys the window.
    void Run();

    // Opens the end event before the splash thread starts, so that an end that comes before the
    // thread has made its window still ends it.
    static void OpenEvent();
    // Sets the end event when there is one (any thread).
    static void NotifyMainWindowShown();
    // User-interface thread: runs the splash's pending window work now.
    static void Pump();

    static QString DefaultBannerPath();
    // The fade-in time for the stored start-up time.
    static int FadeTime(int storedTimeout);
    // The constant alpha `elapsed` milliseconds into a fade of `fadeTime`.
    static int Alpha(std::int64_t elapsed, int fadeTime);

private:
    struct Shared;
    // The splash showing now, under the end event's lock.
    static std::weak_ptr<Shared>& Active();
    void KeepOutOfTheWay();
    void LearnIfSteppedAside();
    void Learn();

    SplashClock& m_clock;
    QString m_bannerPath;
    std::int64_t m_startTick = 0;
    int m_learnedAsides = 0;
    std::shared_ptr<Shared> m_shared;
    std::shared_ptr<platform::ManualEvent> m_event;
};

// The splash thread's procedure: the splash until start-up ends it.
unsigned SplashThreadProc(void* application);
// Start-up's end of the splash, whatever its result.
void EndSplash();
