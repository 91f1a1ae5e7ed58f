// The splash: how long it fades in, what it learns of start-up's length, stepping aside for a
// start-up dialog, and the end event's races. The splash runs on the test's thread on a scripted
// clock, whose waits pump the window work the splash thread would hand over.
#include "app/splash_wnd.h"

#include "platform/core/thread.h"
#include "platform/core/win_app.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace {

QWidget* SplashScreen() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("Splash"))
            return w;
    return nullptr;
}

// Time passes only in waits; each wait first runs the window work handed over so far, then the
// actions due within it, and ends early when the main window shows.
class ScriptedClock : public SplashClock {
public:
    std::int64_t Milliseconds() override { return m_now; }
    bool Wait(const platform::ManualEvent& event, std::int64_t timeout) override {
        ++m_waits;
        CSplashWnd::Pump();
        Sample();
        const std::int64_t until = m_now + timeout;
        while (!m_actions.empty() && m_actions.begin()->first <= until) {
            auto action = m_actions.extract(m_actions.begin());
            m_now = std::max(m_now, action.key());
            action.mapped()();
            CSplashWnd::Pump();
        }
        if (event.IsSet())
            return true;
        m_now = until;
        return false;
    }
    void At(std::int64_t time, std::function<void()> action) { m_actions.emplace(time, std::move(action)); }
    void MainWindowShownAt(std::int64_t time) {
        At(time, [] { CSplashWnd::NotifyMainWindowShown(); });
    }
    // The first time the splash showed fully opaque, none if it never did.
    std::optional<std::int64_t> FullyShownAt() const {
        for (const auto& [time, opacity] : m_opacity)
            if (opacity >= 0.999)
                return time;
        return std::nullopt;
    }
    double OpacityAt(std::int64_t time) const {
        auto it = m_opacity.upper_bound(time);
        return it == m_opacity.begin() ? 0.0 : std::prev(it)->second;
    }
    int Waits() const { return m_waits; }

private:
    void Sample() {
        if (QWidget* splash = SplashScreen();
            splash && splash->isVisible() && splash->x() != CSplashWnd::kAsideX)
            m_opacity[m_now] = splash->grab().toImage().pixelColor(5, 5).alphaF();
    }

    std::int64_t m_now = 100000;
    int m_waits = 0;
    std::multimap<std::int64_t, std::function<void()>> m_actions;
    std::map<std::int64_t, double> m_opacity;
};

constexpr std::int64_t kStart = 100000;

// A profile of its own, a banner and the scripted clock.
class SplashSetup {
public:
    SplashSetup() {
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        m_app.SetRegistryKey("Quenmark");
        m_app.SetProfileName("Ostrel CAD");
        QImage banner(60, 30, QImage::Format_ARGB32);
        banner.fill(QColor(20, 40, 80));
        banner.save(Banner(), "BMP");
    }
    ~SplashSetup() {
        if (QWidget* splash = SplashScreen())
            delete splash;
    }
    QString Banner() const { return m_config.filePath("Banner.bmp"); }
    std::optional<int> StoredTimeout() const {
        const int value = m_app.GetProfileInt("MainWindow", "SplashTimeout", -1);
        return value < 0 ? std::nullopt : std::optional<int>(value);
    }
    void StoreTimeout(int value) { m_app.WriteProfileInt("MainWindow", "SplashTimeout", value); }
    void RunSplash() {
        CSplashWnd splash(m_clock, Banner());
        splash.Run();
        CSplashWnd::Pump();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QTemporaryDir m_config;
    platform::WinApp m_app;
    ScriptedClock m_clock;
};

class Splash : public ::testing::Test, public SplashSetup {};

TEST_F(Splash, FadesInOverHalfTheLastStartUpAtMostThreeSeconds) {
    struct Case {
        std::optional<int> stored;
        std::int64_t fade;
    } const cases[] = {{std::nullopt, 3000}, {2000, 1000}, {0, 0}, {9000, 3000}};
    for (const Case& c : cases) {
        SplashSetup fixture;
        if (c.stored)
            fixture.StoreTimeout(*c.stored);
        fixture.m_clock.MainWindowShownAt(kStart + 5000);
        fixture.RunSplash();
        const auto shown = fixture.m_clock.FullyShownAt();
        ASSERT_TRUE(shown) << c.fade;
        EXPECT_EQ(*shown - kStart, c.fade);
        if (c.fade > 0) {
            EXPECT_LT(fixture.m_clock.OpacityAt(*shown - 1), 0.999) << c.fade;
            EXPECT_GT(fixture.m_clock.OpacityAt(kStart + c.fade / 2), 0.4) << c.fade;
            EXPECT_LT(fixture.m_clock.OpacityAt(kStart + c.fade / 2), 0.6) << c.fade;
        }
    }
}

TEST_F(Splash, LearnsTheStartUpTimeOnlyWhenTheMainWindowShowsAfterACompleteFade) {
    // Shown after the fade: the time from the fade's start is kept for the next start.
    m_clock.MainWindowShownAt(kStart + 4500);
    RunSplash();
    EXPECT_EQ(StoredTimeout(), 4500);
    EXPECT_EQ(SplashScreen(), nullptr);

    // Shown mid-fade: the splash ends at once and learns nothing.
    SplashSetup midFade;
    midFade.StoreTimeout(2000);
    bool goneAtOnce = false;
    midFade.m_clock.MainWindowShownAt(kStart + 500);
    midFade.m_clock.At(kStart + 500, [&] { goneAtOnce = !SplashScreen() || !SplashScreen()->isVisible(); });
    midFade.RunSplash();
    EXPECT_TRUE(goneAtOnce);
    EXPECT_EQ(midFade.StoredTimeout(), 2000);
}

TEST_F(Splash, StepsAsideForAStartUpDialogAndComesBack) {
    QPointer<QDialog> dialog = new QDialog;
    QRect placed;
    m_clock.At(kStart + 200, [&] { placed = SplashScreen()->geometry(); });
    m_clock.At(kStart + 400, [&] { dialog->show(); });
    QRect aside;
    m_clock.At(kStart + 600, [&] { aside = SplashScreen()->geometry(); });
    m_clock.At(kStart + 1000, [&] { dialog->hide(); });
    QRect back;
    bool backVisible = false;
    m_clock.At(kStart + 1200, [&] {
        back = SplashScreen()->geometry();
        backVisible = SplashScreen()->isVisible();
    });
    std::optional<int> learnedAside;
    m_clock.At(kStart + 1300, [&] { learnedAside = StoredTimeout(); });
    m_clock.MainWindowShownAt(kStart + 6000);
    RunSplash();

    EXPECT_EQ(aside.topLeft(), QPoint(CSplashWnd::kAsideX, CSplashWnd::kAsideY));
    EXPECT_EQ(back, placed);
    EXPECT_TRUE(backVisible);
    ASSERT_TRUE(learnedAside);
    EXPECT_GE(*learnedAside, 400);
    EXPECT_LE(*learnedAside, 480);
    // The fade keeps its clock while the splash is aside, and the last learning counts.
    EXPECT_EQ(*m_clock.FullyShownAt() - kStart, 3000);
    EXPECT_EQ(StoredTimeout(), 6000);
    delete dialog;
}

TEST_F(Splash, WithoutItsPictureThereIsNoSplashAndTheEndChangesNothing) {
    QFile::remove(Banner());
    RunSplash();
    EXPECT_EQ(m_clock.Waits(), 0);
    EXPECT_EQ(SplashScreen(), nullptr);
    CSplashWnd::NotifyMainWindowShown();
    EXPECT_EQ(StoredTimeout(), std::nullopt);
}

TEST_F(Splash, AnEndBeforeTheSplashThreadStartsStillEndsItAndOneAfterItClosedDoesNothing) {
    // Ended before the thread made its window: no window ever comes up after the main window.
    CSplashWnd::OpenEvent();
    EndSplash();
    RunSplash();
    EXPECT_EQ(m_clock.Waits(), 0);
    EXPECT_EQ(SplashScreen(), nullptr);
    EXPECT_EQ(StoredTimeout(), std::nullopt);
    // The splash closed its event: a late notification finds none to set.
    EndSplash();
    m_clock.MainWindowShownAt(kStart + 4000);
    RunSplash();
    EXPECT_EQ(StoredTimeout(), 4000);
}

TEST_F(Splash, ARealThreadEndsWhenStartUpEnds) {
    StoreTimeout(0);
    CSplashWnd::OpenEvent();
    platform::Thread thread([this] {
        CSplashWnd splash(SteadySplashClock(), Banner());
        splash.Run();
        return 0u;
    });
    for (int i = 0; i < 50 && !SplashScreen(); ++i) {
        QThread::msleep(10);
        CSplashWnd::Pump();
    }
    EXPECT_NE(SplashScreen(), nullptr);
    EndSplash();
    thread.Join();
    CSplashWnd::Pump();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(SplashScreen(), nullptr);
}

} // namespace
