/*
 * Checks page navigation in an HTML view against real files in a temporary folder. A recording
 * subclass keeps what the view passes to its hooks and can cancel a navigation by a text in its
 * address. The fixture writes the pages, creates the view and opens a.htm, so its tests start from
 * a shown page with one title recorded. They then navigate by call, link or history and compare
 * the shown file with the records.
 */
#include "platform/ui/html_view.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <vector>

namespace {

class RecordingView : public ui::HtmlView {
public:
    std::vector<QString> asked, errors, titles;
    QString cancelWhenContains;

protected:
    void OnBeforeNavigate(const QString& url, bool& cancel) override {
        asked.push_back(url);
        // An empty string is contained in any address, so without the isEmpty test the default
        // value would cancel even the navigation in SetUp.
        cancel = !cancelWhenContains.isEmpty() && url.contains(cancelWhenContains);
    }
    void OnTitleChange(const QString& title) override { titles.push_back(title); }
    void OnNavigateError(const QString& url) override { errors.push_back(url); }
};

class HtmlViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        Write("a.htm", "<html><head><title>Page A</title></head><body><a href='b.htm'>b</a></body></html>");
        Write("sub/b.htm", "<html><head><title>Page B</title></head><body>B</body></html>");
        Write("b.htm", "<html><head><title>Page B</title></head><body>B</body></html>");
        // A folder with a page's name tells a check for a readable page from a mere check that the
        // path exists.
        QDir(dir.path()).mkdir("folder.htm");
        ASSERT_TRUE(view.create(nullptr, 3355));
        // Later relative addresses resolve against this page's folder, so "sub/b.htm" means the
        // file of that name below dir.
        ASSERT_TRUE(view.navigate(Path("a.htm")));
    }
    void Write(const QString& name, const QByteArray& text) {
        // QFile creates no folders, so "sub/b.htm" could not be opened for writing without this
        // step.
        QDir(dir.path()).mkpath(QFileInfo(Path(name)).path());
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QString Path(const QString& name) const { return dir.filePath(name); }
    QString Shown() const { return view.location().toLocalFile(); }

    QTemporaryDir dir;
    RecordingView view;
};

TEST_F(HtmlViewTest, APageShowsWithItsTitleAndALinkIsFollowedInTheView) {
    EXPECT_EQ(Shown(), Path("a.htm"));
    EXPECT_EQ(view.title(), "Page A");
    // Emitting the browser's own signal stands in for a click, with no need to find the link's
    // place on the page.
    emit view.browser()->anchorClicked(QUrl("b.htm"));
    EXPECT_EQ(Shown(), Path("b.htm"));
    EXPECT_EQ(view.titles, (std::vector<QString>{"Page A", "Page B"}));
    // The hook gets the resolved file address, not the "b.htm" written in the link.
    EXPECT_EQ(view.asked.back(), QUrl::fromLocalFile(Path("b.htm")).toString());
    EXPECT_TRUE(view.browser()->toPlainText().contains("B"));
}

TEST_F(HtmlViewTest, PagesThatCannotBeShownKeepTheShownPage) {
    const struct {
        const char* what;
        QString url;
    } cases[] = {
        {"remote page", "http://example.com/x.htm"},
        {"secure remote page", "https://example.com/"},
        {"missing page", "missing.htm"},
        {"folder", "folder.htm"},
        {"other protocol", "mk:@MSITStore:C:\\help.chm::/a.htm"},
    };
    for (const auto& c : cases) {
        // SetUp and earlier cases share this list, so it is emptied to make the count of 1 belong
        // to this case alone.
        view.errors.clear();
        EXPECT_FALSE(view.navigate(c.url)) << c.what;
        EXPECT_EQ(view.errors.size(), 1u) << c.what;
        EXPECT_EQ(Shown(), Path("a.htm")) << c.what;
        EXPECT_EQ(view.title(), "Page A") << c.what;
    }
    // The hook saw the address with its own scheme as given.
    EXPECT_EQ(view.asked.back(), "mk:@MSITStore:C:\\help.chm::/a.htm");
}

TEST_F(HtmlViewTest, TheHookCancelsANavigationAndSeesItsQuery) {
    view.cancelWhenContains = "zrcommand=";
    emit view.browser()->anchorClicked(QUrl("b.htm?zrcommand=open x.grb"));
    EXPECT_EQ(Shown(), Path("a.htm"));
    // The query reaches the hook with its space unescaped, so a command can be read from the
    // address as written.
    EXPECT_TRUE(view.asked.back().contains("?zrcommand=open x.grb"));
    // A cancelled navigation is not reported as an error, unlike a page that cannot be shown.
    EXPECT_TRUE(view.errors.empty());
}

TEST_F(HtmlViewTest, BackAndForwardWalkTheHistoryAndARemovedPageKeepsTheShownOne) {
    // The page from SetUp is the sole history entry, so there is nothing to go back to yet.
    EXPECT_FALSE(view.canGoBack());
    EXPECT_FALSE(view.goBack());
    ASSERT_TRUE(view.navigate("sub/b.htm"));
    EXPECT_TRUE(view.canGoBack());
    ASSERT_TRUE(view.goBack());
    EXPECT_EQ(Shown(), Path("a.htm"));
    EXPECT_EQ(view.title(), "Page A");
    ASSERT_TRUE(view.canGoForward());
    ASSERT_TRUE(view.goForward());
    EXPECT_EQ(Shown(), Path("sub/b.htm"));

    // The history still names a.htm, but its file is gone, so going back has to fail at loading
    // and leave the present page in place.
    QFile::remove(Path("a.htm"));
    EXPECT_FALSE(view.goBack());
    EXPECT_EQ(Shown(), Path("sub/b.htm"));
    // The list is never cleared in this test, so 1 also shows that the refused goBack at the start
    // reported no error.
    EXPECT_EQ(view.errors.size(), 1u);
}

TEST(HtmlView, TakesNoDropsAndNeedsAParentWithAWindow) {
    ui::HtmlView view;
    // This window never had a widget attached, so it can be no parent; the same view can still be
    // created after that refusal.
    ui::Window noWidget;
    EXPECT_FALSE(view.create(&noWidget, 1));
    ASSERT_TRUE(view.create(nullptr, 1));
    EXPECT_FALSE(view.browser()->acceptDrops());
    EXPECT_FALSE(view.navigate(""));
}

} // namespace
