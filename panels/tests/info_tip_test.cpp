// The info-tip strip: its settings, the tips file's lines, stepping past both ends, reloading,
// its timer, its place across the main window and its colours on the screen.
#include "panels/info_tip.h"

#include "kernel_api/messages.h"
#include "platform/ui/frame_window.h"
#include "platform/ui/messages.h"

#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

constexpr int kLongest = std::numeric_limits<int>::max();

// A failed ASSERT here leaves this helper and not the calling test. Truncating matters because
// tests rewrite the same file with shorter contents, and the file closes on return, before the
// strip reads it.
void Write(const QString& path, const QByteArray& contents) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contents);
}

class InfoTip : public ::testing::Test {
protected:
    // Some tests never create the strip's window and one destroys it itself, so destroyWindow must
    // accept a strip that has none.
    ~InfoTip() override { m_tip.destroyWindow(); }
    QString Path(const char* name) const { return m_dir.filePath(name); }
    // A strip on the tips file with the given lines and any further TIPS keys.
    void Configure(const QByteArray& tips, const QByteArray& keys = {}) {
        // Both files must exist before LoadSettings, since the ini names the tips file. The extra
        // keys come straight after FILENAME and so fall in the same TIPS section.
        Write(Path("tips.txt"), tips);
        Write(Path("ostrel.ini"), "[TIPS]\nFILENAME=" + Path("tips.txt").toUtf8() + "\n" + keys);
        m_tip.LoadSettings(Path("ostrel.ini"));
    }
    struct Shown {
        int position;
        QString text;
        int time;
        bool operator==(const Shown&) const = default;
    };
    Shown Now() const { return {m_tip.Position(), m_tip.CurrentText(), m_tip.CurrentTime()}; }

    QTemporaryDir m_dir;
    CInfoTip m_tip;
};

TEST_F(InfoTip, ReadsItsSectionWithDefaultsAndLowEightBitsOfEachColour) {
    Configure("tip\n");
    EXPECT_TRUE(m_tip.IsOn());
    EXPECT_EQ(m_tip.BackgroundColour(), 0xFFFFFFu);
    EXPECT_EQ(m_tip.FontColour(), 0u);
    EXPECT_EQ(m_tip.BorderColour(), 0u);
    EXPECT_EQ(m_tip.BorderWidth(), 1);
    EXPECT_EQ(m_tip.FontSize(), 16);
    EXPECT_FALSE(m_tip.Bold());
    EXPECT_FALSE(m_tip.Italic());
    EXPECT_EQ(m_tip.FontName(), "Arial");

    Configure("tip\n", "BK_R=256\nBK_G=511\nBK_B=1\nFONT_R=10\nFONT_G=20\nFONT_B=30\nBORDER_R=255\n"
                       "BORDER_WIDTH=3\nFONT_SIZE=20\nFONT_BOLD=2\nFONT_ITALIC=1\n"
                       "FONT_NAME=A face name that is longer than thirty-one characters\n");
    // Red sits in the lowest byte, then green, then blue. Only eight bits of each count: 256
    // becomes 0x00, 511 becomes 0xFF and 1 stays 0x01, which makes 0x01FF00.
    EXPECT_EQ(m_tip.BackgroundColour(), 0x01FF00u);
    EXPECT_EQ(m_tip.FontColour(), 0x1E140Au);
    // Only BORDER_R is given; the missing green and blue stay 0.
    EXPECT_EQ(m_tip.BorderColour(), 0x0000FFu);
    EXPECT_EQ(m_tip.BorderWidth(), 3);
    EXPECT_EQ(m_tip.FontSize(), 20);
    // FONT_BOLD is 2 here, so the switch isn't limited to the value 1.
    EXPECT_TRUE(m_tip.Bold());
    EXPECT_TRUE(m_tip.Italic());
    // The name is cut to its first 31 characters.
    EXPECT_EQ(m_tip.FontName(), "A face name that is longer than");
}

TEST(InfoTipLines, TakeTheTextBeforeTheFirstNumberSignAndItsLeadingNumber) {
    // The first number sign ends the text, and only a number at the start of what follows counts.
    // "a#b#3" gives 0 because "b" comes first, "x# 12s" gives 12 past the space and before the
    // letter, and a number too large for int becomes the largest int.
    struct Case {
        const char* line;
        const char* text;
        int seconds;
    } const cases[] = {
        {"x#5", "x", 5},
        {"x#", "x", 0},
        {"x#ab", "x", 0},
        {"no time", "no time", 0},
        {"#7", "", 7},
        {"a#b#3", "a", 0},
        {"a#3#4", "a", 3},
        {"x# 12s", "x", 12},
        {"x#99999999999", "x", kLongest},
        {"", "", 0},
    };
    for (const Case& c : cases) {
        const InfoTipLine line = ParseInfoTipLine(QString::fromUtf8(c.line));
        EXPECT_EQ(line.text, QString::fromUtf8(c.text)) << c.line;
        EXPECT_EQ(line.seconds, c.seconds) << c.line;
    }
}

TEST(InfoTipLines, ATimeWhoseMillisecondsOverflowWaitsTheLongest) {
    // With a 32-bit int, 2147483 seconds give 2147483000 ms, which still fits. One second more
    // would need 2147484000, above 2147483647, so the result is held at the maximum. A negative
    // time also gives the maximum.
    struct Case {
        int seconds, milliseconds;
    } const cases[] = {{5, 5000},
                       {kLongest / 1000, kLongest / 1000 * 1000},
                       {kLongest / 1000 + 1, kLongest},
                       {kLongest, kLongest},
                       {-1, kLongest}};
    for (const Case& c : cases)
        EXPECT_EQ(InfoTipMilliseconds(c.seconds), c.milliseconds) << c.seconds;
}

TEST_F(InfoTip, ReadsEveryLineOfAUtf8FileEmptyOnesToo) {
    // Covers text beyond ASCII, CRLF endings, an empty line between tips and a last line with no
    // line end. The empty line counts as a tip, so positions match line numbers.
    Write(Path("tips.txt"), "Привет#2\r\n\r\nlast");
    const std::vector<InfoTipLine> tips = ReadInfoTipFile(Path("tips.txt"));
    ASSERT_EQ(tips.size(), 3u);
    EXPECT_EQ(tips[0].text, QString::fromUtf8("Привет"));
    EXPECT_EQ(tips[0].seconds, 2);
    EXPECT_EQ(tips[1].text, "");
    EXPECT_EQ(tips[2].text, "last");
    // A file that can't be opened gives an empty list, the same as a file with no tips.
    EXPECT_TRUE(ReadInfoTipFile(Path("missing.txt")).empty());
}

TEST_F(InfoTip, StepsPastBothEndsToTheKernelsMessages) {
    // The line end after "three#" adds no fourth tip, so position 3 is already past the end.
    Configure("one#5\ntwo\nthree#\n");
    ASSERT_TRUE(m_tip.EnsureCreated());
    const QString after = ZRGetMessage(CInfoTip::kAfterLastMessage);
    const QString before = ZRGetMessage(CInfoTip::kBeforeFirstMessage);
    EXPECT_EQ(Now(), (Shown{0, "one", 5}));
    // The steps are one continuous walk, each starting where the one before stopped. With three
    // tips the position runs from -1 to 3; a further step at either end changes nothing, and one
    // step back lands on a real tip again.
    const struct Step {
        void (CInfoTip::*step)();
        Shown shown;
    } steps[] = {
        {&CInfoTip::NextTip, {1, "two", 0}},   {&CInfoTip::NextTip, {2, "three", 0}},
        {&CInfoTip::NextTip, {3, after, 0}},   {&CInfoTip::NextTip, {3, after, 0}},
        {&CInfoTip::PrevTip, {2, "three", 0}}, {&CInfoTip::PrevTip, {1, "two", 0}},
        {&CInfoTip::PrevTip, {0, "one", 5}},   {&CInfoTip::PrevTip, {-1, before, 0}},
        {&CInfoTip::PrevTip, {-1, before, 0}}, {&CInfoTip::NextTip, {0, "one", 5}},
    };
    for (const Step& s : steps) {
        (m_tip.*s.step)();
        EXPECT_EQ(Now(), s.shown) << s.shown.position << " " << s.shown.text.toStdString();
    }
}

TEST_F(InfoTip, ReloadingKeepsThePosition) {
    Configure("one\ntwo\nthree\n");
    ASSERT_TRUE(m_tip.EnsureCreated());
    m_tip.NextTip();
    m_tip.NextTip();
    EXPECT_EQ(Now(), (Shown{2, "three", 0}));
    // A longer file shows what now stands at the position, a shorter one the end.
    Write(Path("tips.txt"), "1\n2\nthird#4\n4\n");
    m_tip.LoadTips();
    EXPECT_EQ(Now(), (Shown{2, "third", 4}));
    Write(Path("tips.txt"), "only\n");
    // Position 2 lies beyond a file of one tip, so it is pulled back to 1, the number of tips,
    // which is the place after the last.
    m_tip.LoadTips();
    EXPECT_EQ(Now(), (Shown{1, ZRGetMessage(CInfoTip::kAfterLastMessage), 0}));
    // Before the first tip a reload says so.
    m_tip.PrevTip();
    // Two steps back are needed from position 1: the first reaches the only tip at 0, the second
    // goes before it to -1.
    m_tip.PrevTip();
    m_tip.LoadTips();
    EXPECT_EQ(Now(), (Shown{-1, ZRGetMessage(CInfoTip::kBeforeFirstMessage), 0}));
    // A file that no longer opens leaves no tips.
    QFile::remove(Path("tips.txt"));
    m_tip.LoadTips();
    m_tip.NextTip();
    // With no tips, one step from -1 reaches 0, which equals the number of tips and so already
    // counts as past the end.
    EXPECT_EQ(Now(), (Shown{0, ZRGetMessage(CInfoTip::kAfterLastMessage), 0}));
}

TEST_F(InfoTip, ATimedTipHidesTheStripWhenItsTimeIsUpAndTheNextWaitsHidden) {
    Configure("x#5\nnext#3\n");
    m_tip.Toggle();
    ASSERT_TRUE(m_tip.isVisible());
    EXPECT_EQ(Now(), (Shown{0, "x", 5}));
    // The timer message is sent by hand, so the test need not wait five seconds. It hides the
    // strip and moves on to the next tip, which waits unseen.
    m_tip.send(ui::msg::Timer, CInfoTip::kTimerId);
    EXPECT_FALSE(m_tip.isVisible());
    EXPECT_EQ(Now(), (Shown{1, "next", 3}));
    // A hidden strip's timer only stops; Toggle shows it again, and hides it with the next tip.
    m_tip.send(ui::msg::Timer, CInfoTip::kTimerId);
    EXPECT_EQ(Now(), (Shown{1, "next", 3}));
    m_tip.Toggle();
    EXPECT_TRUE(m_tip.isVisible());
    m_tip.Toggle();
    EXPECT_FALSE(m_tip.isVisible());
    // Hiding by Toggle steps on just as the timer does, from 1 to 2, past the last of two tips.
    EXPECT_EQ(m_tip.Position(), 2);
}

TEST_F(InfoTip, WithoutAFileNameTheStripIsOffAndIgnoresEveryCommand) {
    // The section exists and has a key, but no FILENAME, and that alone leaves the strip off.
    Write(Path("ostrel.ini"), "[TIPS]\nBK_R=0\n");
    m_tip.LoadSettings(Path("ostrel.ini"));
    EXPECT_FALSE(m_tip.IsOn());
    m_tip.Toggle();
    m_tip.NextTip();
    m_tip.PrevTip();
    m_tip.LoadTips();
    m_tip.send(ui::msg::Timer, CInfoTip::kTimerId);
    EXPECT_EQ(m_tip.widget(), nullptr);
    // The position is still the initial 0 with no text, where a PrevTip that took effect would
    // have shown the message before the first tip.
    EXPECT_EQ(Now(), (Shown{0, "", 0}));
}

TEST_F(InfoTip, LiesAcrossTheTopOfTheMainWindowInItsColours) {
    ui::MdiFrameWindow frame;
    ASSERT_TRUE(frame.createFrame("Main"));
    frame.mainWidget()->setGeometry(40, 60, 500, 300);
    frame.mainWidget()->show();
    ui::Window* previous = ui::mainWindow();
    ui::setMainWindow(&frame);
    Configure("Tip\n", "BK_R=0\nBK_G=0\nBK_B=255\nBORDER_R=255\nBORDER_WIDTH=2\nFONT_SIZE=20\n");
    m_tip.Show();
    QWidget* strip = m_tip.widget();
    ASSERT_NE(strip, nullptr);
    const QRect outer = frame.mainWidget()->frameGeometry();
    // The strip covers the frame's full outer width, and its height is the font size plus a border
    // above and below: 20 + 2 * 2 = 24.
    EXPECT_EQ(strip->geometry(), QRect(outer.left(), outer.top(), outer.width(), 20 + 2 * 2));
    EXPECT_EQ(strip->parentWidget(), frame.mainWidget());

    const QImage picture = strip->grab().toImage();
    // The border is 2 pixels wide and takes columns 0 and 1, so column 3 in the next check lies
    // inside it, on the background.
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(255, 0, 0));                    // the border
    EXPECT_EQ(picture.pixelColor(3, picture.height() / 2), QColor(0, 0, 255)); // the background
    // The strip is a child of this frame's widget, and the frame is destroyed before the fixture's
    // m_tip. The strip's window must go first, or it would be deleted together with its parent.
    m_tip.destroyWindow();
    ui::setMainWindow(previous);
}

} // namespace
