/*
 * Exercises the help window docked beside the main window, the HTML view inside it and the
 * tutorial dialog, using small pages written to temporary folders. The side-by-side geometry is
 * first checked as plain rectangle functions, then through real windows, where moving one window
 * and calling the matching method adjusts the other. Links are followed through the view's
 * navigate, which either loads a page or hands an action to a runner shared by the whole class.
 * Because the registered main window and that runner outlive a single test, they are set up before
 * use and cleared afterwards.
 */
#include "library/embedded_help_frame.h"
#include "library/embedded_html_view.h"
#include "library/tutor_dlg.h"
#include "platform/ui/frame_window.h"
#include "platform/ui/messages.h"

#include <QCoreApplication>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTextBrowser>

#include <gtest/gtest.h>

namespace {

// The title is the file's base name, which lets a test recognise the loaded page by its window
// title. A failed ASSERT leaves just this helper, not the test that called it.
void WritePage(const QString& path, const QByteArray& body) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write("<html><head><title>" + QFileInfo(path).baseName().toUtf8() + "</title></head><body>" + body +
               "</body></html>");
}

struct HelpFrameFixture : ::testing::Test {
    // The main window is registered before any help frame exists, since the frame is given only
    // its owner and has to find the window it docks to by itself.
    void SetUp() override {
        ASSERT_TRUE(main.createFrame("Main"));
        ui::setMainWindow(&main);
        main.mainWidget()->setGeometry(100, 50, 800, 600);
        main.mainWidget()->show();
        WritePage(dir.filePath("topic.htm"), "<a href='other.htm'>other</a>");
        WritePage(dir.filePath("other.htm"), "Other");
    }
    // Clears the global pointer while the window is still alive, as the fixture's members are
    // destroyed after TearDown.
    void TearDown() override { ui::setMainWindow(nullptr); }
    QWidget* Main() const { return main.mainWidget(); }

    // Counts notifications, so a test can tell exactly one from none or several.
    struct Owner : IHelpFrameOwner {
        void OnHelpFrameDestroyed() override { ++destroyed; }
        int destroyed = 0;
    } owner;
    QTemporaryDir dir;
    ui::FrameWindow main;
};

} // namespace

TEST(SideFrameGeometry, SplitsSnapsAndFollows) {
    // A width that does not divide by four shows who gets the remainder: 803 / 4 gives the frame
    // 200, and the main window keeps 603, so the frame starts at 100 + 603 = 703.
    const SideBySide split = SplitForSideFrame(QRect(100, 50, 803, 600));
    EXPECT_EQ(split.main, QRect(100, 50, 603, 600));
    EXPECT_EQ(split.frame, QRect(703, 50, 200, 600));

    struct Case {
        const char* name;
        QRect main, frame;
        std::optional<QRect> snapped, followed;
    };
    // Snapping keeps the main window's left edge, ends it at the frame's left edge and takes the
    // frame's top and height. Following keeps the frame's right edge and starts it at the main
    // window's right edge: in the first row 800 - 500 = 300 wide. When no width would remain, as
    // with a main window ending at 900 and a frame ending at 800, the result is empty.
    const Case cases[] = {
        {"the frame moved right: the main window widens to it",
         {0, 0, 500, 400},
         {600, 30, 200, 300},
         QRect(0, 30, 600, 300),
         QRect(500, 0, 300, 400)},
        {"the main window grew under the frame",
         {0, 0, 700, 400},
         {600, 0, 200, 400},
         QRect(0, 0, 600, 400),
         QRect(700, 0, 100, 400)},
        {"the main window reaches past the frame",
         {0, 0, 900, 400},
         {600, 0, 200, 400},
         QRect(0, 0, 600, 400),
         std::nullopt},
        {"the main window stands right of the frame",
         {700, 0, 300, 400},
         {100, 0, 200, 400},
         std::nullopt,
         std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SnapMainToFrame(c.main, c.frame), c.snapped) << c.name;
        EXPECT_EQ(FollowMainWithFrame(c.main, c.frame), c.followed) << c.name;
    }
}

TEST_F(HelpFrameFixture, TheFrameTakesTheRightQuarterAndKeepsBesideTheMainWindow) {
    auto frame = std::make_unique<CEmbeddedHelpFrame>(&owner);
    ASSERT_TRUE(frame->CreateSideFrame());
    EXPECT_TRUE(frame->CreateSideFrame()) << "made once";
    // These sizes are read after the second CreateSideFrame, so they also prove that repeating the
    // call does not split the main window again: 800 stays divided into 600 and 200.
    EXPECT_EQ(Main()->geometry(), QRect(100, 50, 600, 600));
    EXPECT_EQ(frame->widget()->geometry(), QRect(700, 50, 200, 600));
    ASSERT_TRUE(frame->Navigate(dir.filePath("topic.htm")));
    EXPECT_EQ(frame->widget()->windowTitle(), "topic") << "the page's title";

    // Back and forward through the toolbar's commands.
    frame->View()->navigate("other.htm");
    EXPECT_TRUE(frame->CurrentAddress().endsWith("other.htm"));
    frame->send(ui::msg::Command, CEmbeddedHelpFrame::kBack);
    EXPECT_TRUE(frame->CurrentAddress().endsWith("topic.htm"));
    frame->send(ui::msg::Command, CEmbeddedHelpFrame::kForward);
    EXPECT_TRUE(frame->CurrentAddress().endsWith("other.htm"));

    // The main window grows under the frame: the frame follows.
    Main()->setGeometry(100, 60, 650, 500);
    frame->FollowMainFrame();
    // The main window now ends at 100 + 650 = 750 and the frame's right edge stays at 900, which
    // leaves 150.
    EXPECT_EQ(frame->widget()->geometry(), QRect(750, 60, 150, 500));
    // The frame moves right: the main window reaches it.
    frame->widget()->setGeometry(800, 40, 150, 500);
    // Pending window events are delivered first, so anything they set off is finished before the
    // snap is measured.
    QCoreApplication::processEvents();
    frame->SnapMainFrame();
    EXPECT_EQ(Main()->geometry(), QRect(100, 40, 700, 500));
    // Detached, each goes its own way; attached again, the main window snaps at once.
    frame->send(ui::msg::Command, CEmbeddedHelpFrame::kToggleAttached);
    EXPECT_FALSE(frame->IsAttached());
    frame->widget()->setGeometry(900, 40, 150, 500);
    frame->SnapMainFrame();
    EXPECT_EQ(Main()->geometry(), QRect(100, 40, 700, 500));
    frame->send(ui::msg::Command, CEmbeddedHelpFrame::kToggleAttached);
    // No SnapMainFrame call comes before this check: attaching does the snap itself, giving 900 -
    // 100 = 800.
    EXPECT_EQ(Main()->geometry(), QRect(100, 40, 800, 500));
}

TEST_F(HelpFrameFixture, ClosingGivesTheMainWindowBackItsPlaceUnlessItIsMaximized) {
    struct Case {
        const char* name;
        bool maximizedAtClose;
        bool restored;
    };
    const Case cases[] = {{"normal", false, true}, {"maximized", true, false}};
    for (const Case& c : cases) {
        // Both rows must start from the same normal geometry, whatever state the previous pass
        // left the window in.
        Main()->showNormal();
        Main()->setGeometry(100, 50, 800, 600);
        auto frame = std::make_unique<CEmbeddedHelpFrame>(&owner);
        ASSERT_TRUE(frame->CreateSideFrame()) << c.name;
        EXPECT_EQ(Main()->geometry(), QRect(100, 50, 600, 600)) << c.name;
        if (c.maximizedAtClose)
            Main()->showMaximized();
        // Taken after maximizing, because that size depends on the screen and cannot be written as
        // a constant.
        const QRect before = Main()->geometry();
        frame->send(ui::msg::SysCommand, ui::syscmd::Close);
        EXPECT_FALSE(frame->isWindow()) << c.name;
        EXPECT_EQ(Main()->geometry() == QRect(100, 50, 800, 600), c.restored) << c.name;
        if (!c.restored)
            EXPECT_EQ(Main()->geometry(), before) << c.name;
        // Closing destroys the window but leaves the C++ object to the unique_ptr. The count is
        // read between the two, so the one notification expected here belongs to the object's
        // destruction.
        const int destroyed = owner.destroyed;
        frame.reset();
        EXPECT_EQ(owner.destroyed, destroyed + 1) << c.name;
    }
}

TEST_F(HelpFrameFixture, CommandLinksRunOnlyFromTheProgramsOwnPages) {
    std::vector<HelpLinkAction> ran;
    // The runner is static and captures a local vector by reference, so it has to be replaced
    // before this test's locals go away.
    CEmbeddedHtmlView::SetActionRunner([&ran](const HelpLinkAction& action) { ran.push_back(action); });
    QTemporaryDir elsewhere;
    const QString link = "<a href='page.htm?zrcommand=shell:Intro.avi'>run</a>";
    WritePage(elsewhere.filePath("copied.htm"), link.toUtf8());
    // Trust depends on where a page lies, so this page goes into the real help folder rather than
    // a temporary one, and is removed again at the end.
    const QString help = GetHelpFolder();
    ASSERT_TRUE(QDir().mkpath(help));
    const QString own = help + "/help-frame-test.htm";
    WritePage(own, "<a href='help-frame-test.htm?zrcommand=support'>support</a>");

    CEmbeddedHtmlView view;
    ASSERT_TRUE(view.create(nullptr, 1));
    ASSERT_TRUE(view.Navigate(elsewhere.filePath("copied.htm")));
    // False means that the view did not move to a new page. It is also the answer when a link runs
    // an action, so the recorded actions are what tells a refusal from a run.
    EXPECT_FALSE(view.navigate("page.htm?zrcommand=shell:Intro.avi"));
    EXPECT_FALSE(view.navigate("page.htm?zrcommand=support"));
    EXPECT_TRUE(ran.empty()) << "a copied page runs nothing";
    EXPECT_TRUE(view.location().toLocalFile().endsWith("copied.htm")) << "and stays";

    // Web links and PDF files go to the desktop from any page; a remote page never loads.
    EXPECT_FALSE(view.navigate("https://www.quenmark.example/ostrel"));
    EXPECT_FALSE(view.navigate("https://www.quenmark.example/page?x=1"));
    // Two web links leave one action: the address with a query is not passed to the desktop, and
    // the view does not load it either.
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(ran[0].kind, HelpLinkKind::OpenExternal);

    ASSERT_TRUE(view.Navigate(own));
    EXPECT_FALSE(view.navigate("help-frame-test.htm?zrcommand=Support"));
    ASSERT_EQ(ran.size(), 2u);
    EXPECT_EQ(ran[1].kind, HelpLinkKind::Support);
    QFile::remove(own);
    CEmbeddedHtmlView::SetActionRunner({});
}

TEST_F(HelpFrameFixture, TheTutorialDialogIsMadeOnceAndOnlyShownAfterwards) {
    WritePage(dir.filePath("start.htm"), "Start");
    CTutorDlg& tutor = CTutorDlg::ShowTutor(dir.filePath("start.htm"));
    EXPECT_TRUE(tutor.isVisible());
    EXPECT_TRUE(tutor.View()->location().toLocalFile().endsWith("start.htm"));
    tutor.hide();
    // The second call returns the same object and ignores its address, so a reader's place in the
    // tutorial survives hiding the dialog. Changing the page takes an explicit Navigate.
    EXPECT_EQ(&CTutorDlg::ShowTutor(dir.filePath("topic.htm")), &tutor);
    EXPECT_TRUE(tutor.isVisible());
    EXPECT_TRUE(tutor.View()->location().toLocalFile().endsWith("start.htm")) << "not navigated again";
    tutor.Navigate(dir.filePath("topic.htm"));
    EXPECT_TRUE(tutor.View()->location().toLocalFile().endsWith("topic.htm"));
    EXPECT_GE(tutor.minimumWidth(), 400);
    // The reference is dangling from here on. Instance must return null afterwards, or a later
    // ShowTutor would reuse a dead dialog.
    delete &tutor;
    EXPECT_EQ(CTutorDlg::Instance(), nullptr);
}
