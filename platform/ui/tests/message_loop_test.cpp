/*
 * Checks the ways a message or key reaches a window: sent directly, posted through a queue that
 * the event loop empties, fired by a timer, or offered first to a window's pre-translation. It
 * also checks the idle passes that run once the queue is empty. Recorder notes what arrives, and
 * processUntil turns a real event loop so that queued work can happen. The idle handler is shared
 * by the whole program and captures test locals by reference, so a test that sets one clears it
 * before it returns.
 */
#include "platform/ui/message_loop.h"
#include "platform/ui/registered_messages.h"
#include "platform/ui/window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Records what reaches it.
class Recorder : public ui::Window {
public:
    Recorder() {
        attachWidget(new QWidget, "Recorder");
        // Messages with other ids leave no entry in seen, so the sizes the tests compare count
        // these three alone.
        for (ui::MsgId id : {ui::msg::User, ui::msg::User + 1, ui::msg::Timer})
            messageMap().onMessage(id, [this](const ui::Message& m) {
                seen.push_back({m.id, m.wParam});
                if (const auto* text = ui::payloadAs<QString>(m))
                    payloads.push_back(*text);
                // Twice the wParam, so a caller can tell that the handler's own result came back:
                // 21 gives 42.
                return static_cast<ui::LResult>(m.wParam * 2);
            });
    }
    std::vector<std::pair<ui::MsgId, ui::WParam>> seen;
    std::vector<QString> payloads;
};

// Runs a real event loop (one that waits, so idle passes happen) until done or the time is up.
void processUntil(const std::function<bool()>& done, int ms = 2000) {
    QEventLoop loop;
    QTimer poll;
    QElapsedTimer t;
    t.start();
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        // Running out of time ends the loop just as success does and reports nothing, so callers
        // check their condition again afterwards.
        if (done() || t.elapsed() > ms)
            loop.quit();
    });
    poll.start(5);
    loop.exec();
}

} // namespace

TEST(MessageLoop, SendIsDirectPostWaitsForTheLoopInOrder) {
    Recorder r;
    EXPECT_EQ(r.send(ui::msg::User, 21), 42);
    ASSERT_EQ(r.seen.size(), 1u);

    r.post(ui::msg::User, 1, 0, QString("first"));
    r.post(ui::msg::User + 1, 2);
    // Posting has delivered nothing yet: the one entry is still that of the send above.
    EXPECT_EQ(r.seen.size(), 1u);
    EXPECT_TRUE(ui::hasWaitingMessage(ui::msg::User + 1, ui::msg::User + 1));
    // Two messages are waiting, but neither has an id in the key range, so the answer depends on
    // the range asked for.
    EXPECT_FALSE(ui::hasWaitingMessage(ui::msg::KeyFirst, ui::msg::KeyLast));
    processUntil([&] { return r.seen.size() == 3; });
    ASSERT_EQ(r.seen.size(), 3u);
    EXPECT_EQ(r.seen[1].second, 1u);
    EXPECT_EQ(r.seen[2].second, 2u);
    // The second post carried no text, so there is one payload for two posted messages.
    EXPECT_EQ(r.payloads, std::vector<QString>{"first"});
    EXPECT_FALSE(ui::hasWaitingMessage(ui::msg::User, ui::msg::User + 1));
}

TEST(MessageLoop, MessagesToAWindowThatIsGoneAreDropped) {
    auto r = std::make_unique<Recorder>();
    const ui::WindowHandle h = r->handle();
    r->post(ui::msg::User, 1);
    // The window goes while its message is still queued. The handle was copied before, so it can
    // still be looked up.
    r.reset();
    EXPECT_EQ(ui::Window::fromHandle(h), nullptr);
    ui::drainPostedMessages(); // must not touch the deleted window
    SUCCEED();
}

TEST(MessageLoop, RegisteredNamesKeepTheirNumber) {
    const ui::MsgId a = ui::registerMessage("WM_ZRCOMMAND");
    EXPECT_GE(a, ui::msg::RegisteredFirst);
    // Names are compared without regard to case, and an empty name gets 0, which is no valid
    // number.
    EXPECT_EQ(ui::registerMessage("wm_zrcommand"), a);
    EXPECT_NE(ui::registerMessage("WM_WSVIEWCMD"), a);
    EXPECT_EQ(ui::registerMessage(""), 0u);
}

TEST(MessageLoop, IdleRunsOnlyOnceThePostedQueueIsEmpty) {
    Recorder r;
    std::vector<long> counts;
    std::vector<std::size_t> seenAtIdle;
    ui::setIdleHandler([&](long count) {
        counts.push_back(count);
        seenAtIdle.push_back(r.seen.size());
        // Returning true asks for another pass with the count one higher: pass 0 returns true,
        // pass 1 returns false and ends the period.
        return count < 1; // one more pass, then stop
    });
    r.post(ui::msg::User, 1);
    r.post(ui::msg::User, 2);
    ui::requestIdle();
    processUntil([&] { return counts.size() >= 2; });
    ui::setIdleHandler(nullptr);
    ASSERT_GE(counts.size(), 2u);
    EXPECT_EQ(counts[0], 0);
    EXPECT_EQ(counts[1], 1);
    // Both posted messages had arrived by the first idle pass.
    EXPECT_EQ(seenAtIdle[0], 2u);
}

TEST(MessageLoop, IdlePeriodsComeWithoutInput) {
    ui::installMessageLoop();
    int firstPasses = 0;
    ui::setIdleHandler([&](long count) {
        // A count of 0 marks the start of an idle period. As the handler declines further passes,
        // this counts periods, not passes.
        firstPasses += count == 0;
        return false;
    });
    ui::requestIdle();
    processUntil([&] { return firstPasses >= 1; });
    ASSERT_EQ(firstPasses, 1);
    // Nothing is posted, sent or typed from here on.
    processUntil([&] { return firstPasses >= 3; }, 4 * ui::kIdleTickMs);
    ui::setIdleHandler(nullptr);
    // Two more periods must have started on their own within four idle ticks.
    EXPECT_GE(firstPasses, 3);
}

TEST(MessageLoop, TimersDeliverTheirIdUntilKilled) {
    Recorder r;
    r.setTimer(7, 1);
    processUntil([&] { return r.seen.size() >= 2; });
    r.killTimer(7);
    ASSERT_GE(r.seen.size(), 2u);
    // The timer's id arrives as the wParam.
    EXPECT_EQ(r.seen[0], (std::pair<ui::MsgId, ui::WParam>{ui::msg::Timer, 7}));
    const std::size_t before = r.seen.size();
    // The condition is never true, so this just lets 30 ms go by, in which a timer still running
    // would have added entries.
    processUntil([] { return false; }, 30);
    EXPECT_EQ(r.seen.size(), before);
}

// A window of ours that takes every key before it is delivered.
class KeyTaker : public ui::Window {
public:
    KeyTaker() { attachWidget(new QLineEdit, "KeyTaker"); }
    // Returning true claims the message, so a key wrongly offered to this window would never reach
    // the dialog. Key presses alone are counted.
    bool PreTranslateMessage(const ui::Message& m) override {
        taken += m.id == ui::msg::KeyDown;
        return true;
    }
    int taken = 0;
};

TEST(MessageLoop, ADialogOfItsOwnKeepsItsKeysThoughOurWindowOwnsIt) {
    KeyTaker owner;
    owner.widget()->show();
    QApplication::setActiveWindow(owner.widget());
    QMessageBox box(QMessageBox::Warning, "Ostrel", "Message", QMessageBox::Ok, owner.widget());
    // exec() blocks until the box closes, so the key press is queued beforehand and happens inside
    // the box's own loop.
    QTimer::singleShot(0, &box, [&] {
        QApplication::setActiveWindow(&box);
        QTest::keyClick(&box, Qt::Key_Return);
    });
    // Should Return not reach the box, it closes this way.
    QTimer::singleShot(2000, &box, [&] { box.done(-1); });
    // The fallback closes the box with -1, so a lost key shows up as a failure here and not as a
    // test that hangs.
    EXPECT_EQ(box.exec(), QMessageBox::Ok);
    EXPECT_EQ(owner.taken, 0);
}

TEST(MessageLoop, QtKeysMapToVirtualKeys) {
    EXPECT_EQ(ui::virtualKeyOf(Qt::Key_A), 'A');
    EXPECT_EQ(ui::virtualKeyOf(Qt::Key_5), '5');
    EXPECT_EQ(ui::virtualKeyOf(Qt::Key_Alt), ui::key::Menu);
    // F3 lies two after F1. A Qt key with no counterpart, as in the next line, gives 0.
    EXPECT_EQ(ui::virtualKeyOf(Qt::Key_F3), ui::key::F1 + 2);
    EXPECT_EQ(ui::virtualKeyOf(Qt::Key_Launch0), 0u);
}

TEST(MessageLoop, AnIdleHandlerMayReplaceItself) {
    std::vector<std::string> seen;
    const std::string name(64, 'x'); // a capture on the heap
    // Setting a new handler from inside the running one must not destroy the running one's
    // captures: name is read after the replacement. Were the closure freed at once, that read
    // would touch released memory.
    ui::setIdleHandler([&seen, name](long) {
        ui::setIdleHandler([&seen](long) {
            seen.push_back("second");
            return false;
        });
        seen.push_back(name); // the first handler still runs whole
        return false;
    });
    ui::runIdle();
    ui::runIdle();
    ui::setIdleHandler(nullptr);
    // The replacement waits for the second runIdle; the first call runs the old handler alone.
    EXPECT_EQ(seen, (std::vector<std::string>{name, "second"}));
}
