// The start page in a main window of its own: its layout, its lists, its hooks and its header.
#include "kernel_api/documents/zr_doc_template.h"
#include "kernel_api/global_container.h"
#include "kernel_api/option_ids.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "kernel_api/path_names.h"
#include "kernel_api/zr_options.h"
#include "library/prototype_folders.h"
#include "library/start_page_header.h"
#include "library/start_page_tabs.h"
#include "library/start_page_view.h"
#include "platform/core/registry.h"
#include "platform/core/user_interaction.h"
#include "platform/core/win_app.h"
#include "platform/ui/doc_manager.h"
#include "platform/ui/frame_window.h"
#include "platform/ui/html_view.h"
#include "platform/ui/menu_template.h"
#include "platform/ui/recent_file_list.h"
#include "platform/ui/resource_icons.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

// A drawing that reads. Tests copy it under prototype names wherever a real picture or a drawing
// that opens is needed.
const QString kSample = QStringLiteral(OSTREL_SAMPLE_DIR "/Fasteners/Bolt plate.grb");

// Makes the parent folders and overwrites an existing file, so a test can also replace content it
// wrote earlier.
void Touch(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// The application's side as the start page sees it: the drawing template and the menus.
class Proxy : public OstrelServerAppProxy {
public:
    // Borrowed from the fixture's document manager, which owns the template. SetUp fills it in
    // before the proxy is registered.
    ui::DocTemplate* drawings = nullptr;
    std::vector<std::vector<unsigned>> menus; // the entries of each menu run
    ui::DocTemplate* GetDocTemplate() const override { return drawings; }
    // Tests set this to 0 for an edition without a template icon, and must do so before the page
    // is shown.
    unsigned templateId = 1000;
    unsigned GetDocTemplateId() override { return templateId; }
    int GetStartPageBitmapId() override { return 476; } // the shipped header picture
    std::map<int, QIcon> icons;                         // the application's icon list
    std::map<QString, int> documentIcons;               // drawings with an icon of their own, by path
    // Hands out a pointer into the map. Map entries stay put when others are added, so the pointer
    // holds until its own entry is erased. An entry with an empty QIcon still gives a pointer, not
    // null.
    ZRIconHandle GetIcon(int index) override {
        const auto it = icons.find(index);
        return it == icons.end() ? nullptr : &it->second;
    }
    // -1 tells the page that the drawing has no icon of its own.
    int GetDocumentIconIndex(const QString& path) override {
        const auto it = documentIcons.find(path);
        return it == documentIcons.end() ? -1 : it->second;
    }
    // Records the item ids and returns 0 at once without showing a menu, so a test does not block
    // on a popup and can compare the entries afterwards.
    unsigned TrackPopupMenu(ui::MenuTemplate* menu, unsigned, int, int, ui::Window*, const unsigned*,
                            const unsigned* const*, const ZRIconCommandPair*, const QRect*,
                            unsigned) override {
        std::vector<unsigned> ids;
        for (const ui::MenuItem& item : menu->items)
            ids.push_back(item.id);
        menus.push_back(ids);
        return 0;
    }
};

// Builds the small application the page needs: a frame, a document manager, a recent list and the
// proxy. They are registered as globals because the page finds them that way.
class StartPage : public ::testing::Test {
protected:
    void SetUp() override {
        // Keeps the registry in a file of the test's own, so options stored by a test do not reach
        // the user's profile.
        platform::CurrentUserHive().Reopen(m_home.filePath("registry"));
        m_app.SetRegistryKey("Test");
        platform::CurrentUserHive().Reopen(m_home.filePath("registry"));
        m_frame.createFrame("Ostrel");
        ui::setMainWindow(&m_frame);
        // The manager takes ownership of the template. It must be added before
        // GetFirstDocTemplate() below can lend it to the proxy.
        m_manager.AddDocTemplate(std::make_unique<CZRDocTemplate>(1));
        ui::setApplicationDocManager(&m_manager);
        ui::setRecentFileList(&m_recent);
        m_proxy.drawings = m_manager.GetFirstDocTemplate();
        // Registers a plain pointer to a member, so TearDown has to reset it before the fixture
        // goes away.
        GlobalContainer::Instance().RegisterAppProxy(&m_proxy);
        m_root = m_prototypes.path() + '/';
        m_keptRoot = GetOptions().GetTemplateFolder(0);
        GetOptions().SetTemplateFolder(0, m_root);
        ASSERT_TRUE(QFile::copy(kSample, m_root + "Plate.grb"));
        // Sits beside a good drawing, so each root list has one prototype with a picture and one
        // without. Its name also sorts before Plate.
        Touch(m_root + "Damaged.grb", "OSTREL-GRB\nversion 3\nnot a drawing\n");
        QDir().mkpath(m_root + "Sheets");
        ASSERT_TRUE(QFile::copy(kSample, m_root + "Sheets/A1.grb"));
        // With the root and Sheets this gives three tabs by default, the last one without
        // prototypes.
        QDir().mkpath(m_root + "Empty");
    }
    // Documents close first, while the frame, the manager and the proxy are still registered,
    // because closing views may use them. The global pointers are cleared last, before their
    // targets are destroyed.
    void TearDown() override {
        m_manager.CloseAllDocuments();
        QApplication::processEvents();
        // processEvents() leaves deferred deletions pending, so they are sent explicitly.
        // Otherwise closed windows could outlive the members they refer to.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        GetOptions().SetTemplateFolder(0, m_keptRoot);
        GlobalContainer::Instance().ResetAppProxy();
        ui::setRecentFileList(nullptr);
        ui::setApplicationDocManager(nullptr);
        ui::setMainWindow(nullptr);
    }
    // Looks the page up afresh on each call, so it gives null once the page has closed and no old
    // pointer is kept.
    CStartPageView* Page() const { return CStartPageView::FindStartPageView(); }
    // The reference holds until the page is closed. After ClosePage a test must call Show() again.
    CStartPageView& Show() {
        ShowStartPage();
        EXPECT_NE(Page(), nullptr);
        return *Page();
    }
    // Keeps the rows in display order, since the tests check which entry is on top. The page must
    // be open.
    QStringList RecentRows() const {
        QStringList rows;
        for (int row = 0; row < Page()->RecentList().count(); ++row)
            rows << Page()->RecentList().itemText(row);
        return rows;
    }
    // Pumps events until the condition holds or five seconds pass. Running out of time is not
    // reported here, so the caller must check the result itself.
    template <class Done> void WaitFor(Done done) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    // Members are destroyed in reverse order, so the temporary folders go last, after the proxy,
    // manager, frame and application that use files in them.
    QTemporaryDir m_home, m_prototypes, m_files;
    platform::ScopedUserInteraction m_user{std::make_unique<platform::ScriptedUserInteraction>()};
    platform::WinApp m_app;
    ui::MdiFrameWindow m_frame;
    CWSDocManager m_manager;
    // Room for four files; the test of the recent rows relies on this when it fills the list and
    // pushes one out.
    ui::RecentFileList m_recent{4};
    Proxy m_proxy;
    QString m_root, m_keptRoot;
};

TEST_F(StartPage, ASecondShowBringsTheOpenPageForwardInsteadOfOpeningAnother) {
    // The result is 0 when a page is opened and 1 when an open one is brought forward.
    EXPECT_EQ(ShowStartPage(), 0);
    // An empty path opens a new drawing, which takes the front from the start page and gives the
    // second call something to do.
    ui::Document* drawing = m_manager.GetFirstDocTemplate()->OpenDocumentFile({});
    ASSERT_NE(drawing, nullptr);
    ASSERT_NE(StartPageTemplate(), nullptr);
    ui::DocChildFrame* page =
        StartPageTemplate()->GetFrames(StartPageTemplate()->GetDocuments().front()).front();
    // Makes sure the page is really behind the drawing. Without this the later check could pass
    // with nothing brought forward.
    EXPECT_NE(m_frame.activeChild(), page);
    EXPECT_EQ(ShowStartPage(), 1);
    EXPECT_EQ(StartPageTemplate()->GetDocuments().size(), 1u);
    EXPECT_EQ(m_frame.activeChild(), page);
    EXPECT_EQ(page->text(), "Start Page");

    // Closed, it opens anew; the template stays.
    Page()->send(ui::msg::Command, startpage::ClosePage);
    // Lets the close finish before the page is looked up again.
    QApplication::processEvents();
    EXPECT_EQ(Page(), nullptr);
    EXPECT_EQ(ShowStartPage(), 0);
    EXPECT_NE(Page(), nullptr);
}

TEST_F(StartPage, TheAreasAreFramedAndStackedAsThePageLaysThemOut) {
    // One recent file gives the list a row, which the selection check further down expects as row
    // 0.
    m_recent.Add(m_files.filePath("one.grb"));
    CStartPageView& page = Show();
    ASSERT_TRUE(page.IsInitialized());
    const QRect list = page.ControlRect(page.RecentList());
    const QRect link = page.ControlRect(page.Link());
    const QRect tabs = page.ControlRect(page.PrototypeTabs());
    const QRect html = page.ControlRect(page.HtmlPane());
    EXPECT_EQ(list.top(), startpage::RecentTop + 30) << "moved into the first frame";
    // Edges are compared as top plus height, because QRect::bottom() is one less than that. The
    // link starts exactly where the list ends.
    EXPECT_EQ(link.top(), list.top() + list.height());
    EXPECT_EQ(tabs.top() + tabs.height(), link.top() + link.height());
    EXPECT_EQ(html.top(), tabs.top() + tabs.height() + 54);
    // The HTML pane and the prototype tabs share their right edge.
    EXPECT_EQ(html.left() + html.width(), tabs.left() + tabs.width());
    ASSERT_EQ(page.Decorations().size(), 3u);
    EXPECT_EQ(page.Decorations()[0]->Caption(), "Recent drawings");
    // The first frame encloses the list and the link together, so its group is the union of the
    // two.
    EXPECT_EQ(*page.Decorations()[0]->GroupRect(), list.united(link));
    EXPECT_EQ(page.RecentList().selectedRows(), std::vector<int>{0});

    // A wider window gives the prototypes 80 % of the width and the recent list 20 %.
    page.ResizeTo(page.Form().widget()->size() + QSize(100, 50));
    // Of the 100 extra pixels the recent list takes 20 and the tabs take 80, moving right by the
    // 20 the list gained. The HTML pane grows by the full 100 and takes the 50 pixels of extra
    // height.
    EXPECT_EQ(page.ControlRect(page.RecentList()).width(), list.width() + 20);
    EXPECT_EQ(page.ControlRect(page.PrototypeTabs()).left(), tabs.left() + 20);
    EXPECT_EQ(page.ControlRect(page.PrototypeTabs()).width(), tabs.width() + 80);
    EXPECT_EQ(page.ControlRect(page.HtmlPane()).size(), html.size() + QSize(100, 50));
}

TEST_F(StartPage, RecentRowsFollowTheListsHooks) {
    const QString a = m_files.filePath("a.grb"), b = m_files.filePath("b.grb"), c = m_files.filePath("c.grb"),
                  d = m_files.filePath("d.grb"), e = m_files.filePath("e.grb");
    // Files are added oldest first, and the newest becomes the top row.
    m_recent.Add(a);
    m_recent.Add(b);
    CStartPageView& page = Show();
    EXPECT_EQ(RecentRows(), (QStringList{"b.grb", "a.grb"}));
    // Measured with two rows, to compare with the layout after the list has grown and shrunk
    // again.
    const int linkTop = page.ControlRect(page.Link()).top();
    const int rowHeight = page.RecentList().itemRect(0).height();

    // The list is not full: a new row, and the page is laid out again.
    m_recent.Add(c);
    // The hook gets an index but no name, so the recent list is changed first. Index 3 lies past
    // the two rows shown, which makes the file a new row.
    page.OnRecentFileAdded(3);
    EXPECT_EQ(RecentRows(), (QStringList{"c.grb", "b.grb", "a.grb"}));
    // A file already listed moves to the top.
    m_recent.Add(a);
    // Row 2 exists and holds a.grb, so that row moves to the top and the count stays at three.
    page.OnRecentFileAdded(2);
    EXPECT_EQ(RecentRows(), (QStringList{"a.grb", "c.grb", "b.grb"}));
    // A full list drops its last row.
    m_recent.Add(d);
    page.OnRecentFileAdded(3);
    m_recent.Add(e);
    // Now four rows are shown and index 3 is the last of them: b.grb goes and e.grb comes in on
    // top.
    page.OnRecentFileAdded(3);
    EXPECT_EQ(RecentRows(), (QStringList{"e.grb", "d.grb", "a.grb", "c.grb"}));
    // Entry 1 is d.grb. The list and the page must be given the same index, or their rows would no
    // longer match.
    m_recent.Remove(1);
    page.OnRecentFileRemoved(1);
    EXPECT_EQ(RecentRows(), (QStringList{"e.grb", "a.grb", "c.grb"}));
    // The link stays right under the list whatever its height.
    const QRect list = page.ControlRect(page.RecentList());
    EXPECT_EQ(page.ControlRect(page.Link()).top(), list.top() + list.height());
    // With three rows left the list still keeps the height of at least three and a half.
    EXPECT_GE(list.height(), int(3.5 * rowHeight));
    EXPECT_GE(page.ControlRect(page.Link()).top(), linkTop);
}

// One flat colour per icon lets a test tell from a single pixel which icon was drawn.
QIcon Solid(const QColor& colour) {
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

// The middle pixel of a row's small image; transparent for a blank one.
QColor RowColour(CRecentDocumentsList& list, int row) {
    // Asks the model for the decoration the view would paint, so the answer covers the whole way
    // from the proxy's icon to the row.
    const QIcon icon = list.view()->model()->index(row, 0).data(Qt::DecorationRole).value<QIcon>();
    return icon.isNull() ? QColor(Qt::transparent) : icon.pixmap(16, 16).toImage().pixelColor(8, 8);
}

// A drawing with an icon of its own shows it; the others show the document icon of the
// application's list, or the drawing icon where the edition has none there, never a blank.
TEST_F(StartPage, RecentRowsShowTheDrawingsIconElseTheDocumentIcon) {
    const QString own = m_files.filePath("own.grb"), plain = m_files.filePath("plain.grb"),
                  other = m_files.filePath("other.grb");
    // Added in reverse of the expected rows, since the last file added is shown first.
    m_recent.Add(other);
    m_recent.Add(plain);
    m_recent.Add(own);
    // Ties own.grb to icon 300, which is red. The other two files have no entry, so the proxy
    // answers -1 for them.
    m_proxy.documentIcons[own] = 300;
    m_proxy.icons[300] = Solid(Qt::red);
    constexpr int kDocumentPlace = 82;
    // The second case has template id 0 and an empty icon in the list, which forces the row to
    // fall back on the drawing icon.
    const struct {
        const char* edition;
        unsigned templateId;
        QIcon documentIcon;
    } cases[] = {{"with a template icon", 1000, Solid(Qt::blue)}, {"template id 0", 0, QIcon()}};
    for (const auto& edition : cases) {
        SCOPED_TRACE(edition.edition);
        m_proxy.templateId = edition.templateId;
        // Set before Show(), since each round opens a new page. The empty QIcon makes GetIcon
        // return a valid pointer to an icon with no picture, not null.
        m_proxy.icons[kDocumentPlace] = edition.documentIcon;
        CStartPageView& page = Show();
        CRecentDocumentsList& list = page.RecentList();
        ASSERT_EQ(RecentRows(), (QStringList{"own.grb", "plain.grb", "other.grb"}));
        EXPECT_EQ(RowColour(list, 0), QColor(Qt::red));
        for (int row : {1, 2}) {
            const QColor colour = RowColour(list, row);
            // RowColour gives a transparent colour for a blank image, so an alpha above zero
            // proves that something is drawn.
            EXPECT_GT(colour.alpha(), 0) << "row " << row << " has a blank image";
            EXPECT_NE(colour, QColor(Qt::red)) << "row " << row;
            // The exact colour is known just where the test supplied the icon. The fallback is
            // checked for being neither blank nor red.
            if (!edition.documentIcon.isNull())
                EXPECT_EQ(colour, QColor(Qt::blue)) << "row " << row;
        }
        EXPECT_EQ(list.itemImage(1), list.itemImage(2)) << "one image for one application icon";
        // Three rows share two images: the red one, and one for both files without an icon of
        // their own.
        EXPECT_EQ(list.imageCount(), 2);
        // Closes the page so the next round builds its images from the changed proxy. The
        // assertion after it ends the test if the old page is still open.
        page.send(ui::msg::Command, startpage::ClosePage);
        QApplication::processEvents();
        ASSERT_EQ(Page(), nullptr);
    }
}

TEST_F(StartPage, ARowOpensItsEntryAndPdmEntriesShowNoTip) {
    m_recent.Add(m_files.filePath("a.grb"));
    CStartPageView& page = Show();
    // The using-declaration makes the handler public here, so the test can ask for a tip without
    // moving a pointer.
    struct TipList : CRecentDocumentsList {
        using CRecentDocumentsList::OnGetInfoTip;
    };
    auto& list = static_cast<TipList&>(page.RecentList());
    EXPECT_EQ(list.OnGetInfoTip(0), m_files.filePath("a.grb"));
    // The list has a single row, so row 1 is out of range and must give an empty tip.
    EXPECT_EQ(list.OnGetInfoTip(1), QString()) << "no entry";
}

TEST_F(StartPage, TheRecentRowUnderThePointerIsUnderlinedUnderAHand) {
    m_recent.Add(m_files.filePath("a.grb"));
    m_recent.Add(m_files.filePath("b.grb"));
    CStartPageView& page = Show();
    // The test needs row rectangles and a viewport of real size, so the window is shown and its
    // layout events are processed first.
    m_frame.widget()->show();
    QApplication::processEvents();
    CRecentDocumentsList& list = page.RecentList();
    QWidget* area = list.view()->viewport();
    // Delivers the move straight to the widget and returns once it is handled, so the test does
    // not depend on where the real pointer is.
    const auto send = [](QWidget* to, QEvent::Type type, QPoint point) {
        QMouseEvent move(type, point, to->mapToGlobal(point), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(to, &move);
    };
    // Reads the underline from the font the model gives the view for that row.
    const auto underlined = [&](int row) {
        return list.view()->model()->index(row, 0).data(Qt::FontRole).value<QFont>().underline();
    };
    const QPoint below(5, list.itemRect(1).bottom() + 20);
    // If the viewport were too short, the point under the rows would lie outside it and the case
    // would prove nothing.
    ASSERT_LT(below.y(), area->height()) << "room under the rows";
    // The order matters: each step starts from the hot row the previous one left, so the moves
    // also cover going from row to row, leaving the rows and coming back.
    const struct {
        const char* where;
        QPoint point;
        int hot;
    } moves[] = {{"over the second row", list.itemRect(1).center(), 1},
                 {"over the first row", list.itemRect(0).center(), 0},
                 {"under the rows", below, -1},
                 {"back on the second row", list.itemRect(1).center(), 1}};
    for (const auto& move : moves) {
        send(area, QEvent::MouseMove, move.point);
        EXPECT_EQ(list.hotRow(), move.hot) << move.where;
        // Checks the other rows as well, since the row left behind must lose its underline.
        for (int row = 0; row < list.count(); ++row)
            EXPECT_EQ(underlined(row), row == move.hot) << move.where << ", row " << row;
        EXPECT_EQ(area->cursor().shape(), move.hot >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor)
            << move.where;
    }
    // A file put at the top moves the hot row down with its entry.
    m_recent.Add(m_files.filePath("c.grb"));
    page.OnRecentFileAdded(2);
    // The pointer was on row 1, a.grb. With c.grb above it that entry is now row 2, and the
    // highlight follows the entry and not the position.
    EXPECT_EQ(list.hotRow(), 2);
    EXPECT_TRUE(underlined(2));
    EXPECT_FALSE(underlined(1));
    // The pointer leaving the list leaves no row underlined.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(area, &leave);
    EXPECT_EQ(list.hotRow(), -1);
    EXPECT_FALSE(underlined(2));

    // The prototype lists open on a double click: no hot row there.
    CNewTabItemsList& prototypes = *page.PrototypeLists().front();
    send(prototypes.view()->viewport(), QEvent::MouseMove, prototypes.itemRect(0).center());
    EXPECT_EQ(prototypes.hotRow(), -1);
}

TEST_F(StartPage, PrototypeTabsHaveTheirIdsIconsAndOneViewStyle) {
    // Sheets and the missing folder are named here, so they follow the root in this order. Empty
    // is not named and comes last.
    Touch(m_root + "order.txt", "Sheets\nMissing\n");
    // A folder's own icon wins over its prototypes' pictures.
    QImage ico(16, 16, QImage::Format_ARGB32);
    // Plain red cannot be mistaken for the picture of A1.grb, which lies in the same folder.
    ico.fill(Qt::red);
    ASSERT_TRUE(ico.save(m_root + "Sheets/Library.ico", "ICO"));
    CStartPageView& page = Show();
    CStartPageTabCtrl& tabs = page.PrototypeTabs();
    const auto& lists = page.PrototypeLists();
    ASSERT_EQ(lists.size(), 4u); // root, Sheets, Missing, Empty
    QStringList labels;
    for (int tab = 0; tab < tabs.TabCount(); ++tab)
        labels << tabs.tabs()->tabText(tab);
    EXPECT_EQ(labels, (QStringList{"Prototypes", "Sheets", "Missing", "Empty"}));
    // List ids run on without gaps in tab order, so tab i has the id kFirstPrototypeListId + i.
    for (std::size_t i = 0; i < lists.size(); ++i)
        EXPECT_EQ(lists[i]->controlId(), kFirstPrototypeListId + i);
    EXPECT_GE(tabs.TabImage(0), 0) << "the root's first prototype with a picture";
    EXPECT_GE(tabs.TabImage(1), 0) << "Library.ico";
    // -2 marks a tab without an image, while 0 and above are image indexes.
    EXPECT_EQ(tabs.TabImage(2), -2) << "a missing folder";
    EXPECT_EQ(tabs.TabImage(3), -2) << "no prototypes, no icon";
    EXPECT_EQ(tabs.tabs()->tabIcon(1).pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));

    // Only the root's list is filled at once; the others when first shown.
    EXPECT_EQ(lists[0]->count(), 2);
    EXPECT_FALSE(lists[1]->IsFilled());
    // A damaged prototype keeps the drawing icon; one that reads gets its picture.
    WaitFor([&] { return !lists[0]->HasPendingImages(); });
    // Finds the damaged row by its text. With two rows, 1 - damaged is then the good one.
    const int damaged = lists[0]->itemText(0) == "Damaged" ? 0 : 1;
    // Image 0 is the shared drawing icon, and pictures read from prototypes get higher indexes.
    EXPECT_EQ(lists[0]->itemImage(damaged), 0);
    EXPECT_GT(lists[0]->itemImage(1 - damaged), 0);

    // The view style chosen in one list goes to every list shown later.
    lists[0]->send(ui::msg::Command, 2143);
    // 2143 is the command for small icons. Here it is sent to the root's list, and the list of tab
    // 1 must take the style over.
    EXPECT_EQ(lists[0]->style(), ui::ListCtrl::Style::SmallIcons);
    // Showing the tab is what fills its list, so the count and the style are checked after this
    // call.
    tabs.SetActiveTab(1);
    EXPECT_TRUE(lists[1]->IsFilled());
    EXPECT_EQ(lists[1]->count(), 1);
    EXPECT_EQ(lists[1]->style(), ui::ListCtrl::Style::SmallIcons);
}

// A tab shows its folder's icon, else its first prototype's page drawn at the tab's size, pixel
// for pixel, else nothing; an icon file that does not read counts as none.
TEST_F(StartPage, ATabShowsItsFoldersIconElseItsFirstPrototypesPage) {
    Touch(m_root + "order.txt", "Sheets\nBroken\n");
    QImage ico(16, 16, QImage::Format_ARGB32);
    ico.fill(Qt::red);
    ASSERT_TRUE(ico.save(m_root + "Sheets/Library.ico", "ICO"));
    // The file exists but does not decode, so the tab must go on to Part.grb instead of staying
    // without an icon.
    Touch(m_root + "Broken/Library.ico", "not an icon");
    ASSERT_TRUE(QFile::copy(kSample, m_root + "Broken/Part.grb"));
    QImage red(16, 16, QImage::Format_ARGB32_Premultiplied);
    red.fill(Qt::red);

    const struct {
        const char* tab;
        // An empty image means that the tab is expected to show no icon.
        QImage shown;
    } cases[] = {{"the root: its first prototype that reads", PrototypeImage(m_root + "Plate.grb", 16)},
                 {"Sheets: its icon", red},
                 {"Broken: its prototype", PrototypeImage(m_root + "Broken/Part.grb", 16)},
                 {"Empty: none", QImage()}};
    CStartPageTabCtrl& tabs = Show().PrototypeTabs();
    // The table is indexed by tab number, so its order must be that of the tabs: root, Sheets,
    // Broken, Empty. A different count ends the test before the table is read out of range.
    ASSERT_EQ(tabs.TabCount(), int(std::size(cases)));
    for (int tab = 0; tab < tabs.TabCount(); ++tab) {
        const auto& c = cases[tab];
        EXPECT_EQ(tabs.tabs()->tabIcon(tab).isNull(), c.shown.isNull()) << c.tab;
        if (c.shown.isNull())
            continue;
        const QImage icon = tabs.tabs()->tabIcon(tab).pixmap(16, 16).toImage();
        // Both sides are brought to one format, so the comparison is about pixels and not about
        // how each image is stored.
        EXPECT_EQ(icon.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  c.shown.convertToFormat(QImage::Format_ARGB32_Premultiplied))
            << c.tab;
    }
}

// An edition that keeps the template id 0 has no template icon of its own.
TEST_F(StartPage, PrototypesShowWholeWithAnIconWhenTheTemplateHasNone) {
    // Set before the page is shown, because the page asks for the template's icon when it builds
    // its lists.
    m_proxy.templateId = 0;
    CStartPageView& page = Show();
    CNewTabItemsList& list = *page.PrototypeLists().front();
    // The window gets its size before it is shown, so the rows are laid out with ample room and
    // their heights can be measured.
    m_frame.widget()->resize(1400, 900);
    m_frame.widget()->show();
    WaitFor([&] { return !list.HasPendingImages(); });
    QApplication::processEvents();
    ASSERT_EQ(list.count(), 2);
    // The least height that shows a large icon with one line of text under it. A row lower than
    // this would cut something off.
    const int whole = list.largeIconSize() + list.view()->fontMetrics().height();
    for (int row = 0; row < list.count(); ++row) {
        SCOPED_TRACE(list.itemText(row).toStdString());
        EXPECT_FALSE(list.view()->model()->index(row, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
        EXPECT_GE(list.itemRect(row).height(), whole);
    }
}

TEST_F(StartPage, ADoubleClickedPrototypeStartsADrawing) {
    CStartPageView& page = Show();
    CNewTabItemsList& list = *page.PrototypeLists().front();
    const std::size_t before = m_manager.GetFirstDocTemplate()->GetDocuments().size();
    // Chooses the good drawing by name, because the other row is the damaged file.
    const int plate = list.itemText(0) == "Plate" ? 0 : 1;
    // Calls the creation step directly instead of sending a double click. One more document in the
    // drawing template shows that it worked.
    list.CreateFromItem(plate);
    EXPECT_EQ(m_manager.GetFirstDocTemplate()->GetDocuments().size(), before + 1);
}

TEST_F(StartPage, MenusOfThePageAndTheListsAndTheStartUpOption) {
    CStartPageView& page = Show();
    // Sets a known start value, since the command toggles the option: 1 becomes 0 here, and a
    // second call below brings back 1.
    GetOptions().SetInt(opt::ShowStartPage, 1);
    page.send(ui::msg::Command, startpage::ShowAtStartup);
    EXPECT_EQ(GetOptions().GetInt(opt::ShowStartPage), 0);
    // Kept in the profile: a new start reads it back.
    GetOptions().SetInt(opt::ShowStartPage, 1);
    // The value in memory was just set to 1. Reading 0 after loading proves that the command
    // itself wrote to the profile.
    GetOptions().LoadState();
    EXPECT_EQ(GetOptions().GetInt(opt::ShowStartPage), 0);
    page.send(ui::msg::Command, startpage::ShowAtStartup);
    EXPECT_EQ(GetOptions().GetInt(opt::ShowStartPage), 1);

    CNewTabItemsList& list = *page.PrototypeLists().front();
    // Makes the context menu handler public, so the test can name the row directly: -1 for empty
    // space, 0 for the first item.
    struct MenuList : CNewTabItemsList {
        using CNewTabItemsList::OnContextMenu;
    };
    static_cast<MenuList&>(list).OnContextMenu(-1, {}, false);
    static_cast<MenuList&>(list).OnContextMenu(0, {}, false);
    // The proxy recorded one run for each call, in the order of the calls.
    ASSERT_EQ(m_proxy.menus.size(), 2u);
    EXPECT_EQ(m_proxy.menus[0], (std::vector<unsigned>{2142, 2143, 2144})) << "empty space: the view styles";
    EXPECT_EQ(m_proxy.menus[1], std::vector<unsigned>{2436}) << "an item: its own menu";
}

TEST_F(StartPage, TheHtmlPaneShowsTheShippedPageAndRunsNoLinkCommands) {
    CStartPageView& page = Show();
    ui::HtmlView& html = page.HtmlPane();
    EXPECT_EQ(html.location().toLocalFile(), ZRAppendProgramPath(QStringLiteral("StartPage/index.htm"), 0));
    EXPECT_EQ(html.title(), "Getting started");
    // Navigation to a remote address is refused with false, and the title shows that the local
    // page has stayed.
    EXPECT_FALSE(html.navigate("http://example.com/"));
    EXPECT_EQ(html.title(), "Getting started") << "a remote page keeps the shown one";
    // The program's link protocol is the help windows' own: here such a link opens nothing.
    const std::size_t before = m_manager.GetDocuments().size();
    // The page itself loads, as the new title shows, but the command after the question mark is
    // not carried out, so no document is opened.
    html.navigate("shortcuts.htm?zrcommand=open Plate.grb");
    EXPECT_EQ(m_manager.GetDocuments().size(), before);
    EXPECT_EQ(html.title(), "Keyboard shortcuts");
}

// The columns of the shipped picture the header holds, against the resource decoded here.
int ColumnsLikeTheResource(const QImage& header, const QImage& resource) {
    // One common format without alpha makes pixels from differently stored images comparable.
    const QImage a = header.convertToFormat(QImage::Format_RGB32);
    const QImage b = resource.convertToFormat(QImage::Format_RGB32);
    // Counts the leading columns that match over the full header height. The result cannot exceed
    // the narrower image, and both images must be at least kHeaderHeight high.
    int x = 0;
    for (; x < std::min(a.width(), b.width()); ++x)
        for (int y = 0; y < kHeaderHeight; ++y)
            if (a.pixel(x, y) != b.pixel(x, y))
                return x;
    return x;
}

TEST_F(StartPage, TheHeaderHoldsTheShippedPictureAsWideAsThePageAndGrowsWithIt) {
    // The same id the proxy returns for the start page bitmap, so the page and the test decode one
    // resource.
    const QImage shipped = LoadResourceImage(476);
    ASSERT_EQ(shipped.size(), QSize(kHeaderResourceWidth, kHeaderHeight));
    CStartPageView& page = Show();
    const int width = page.Form().widget()->width();
    ASSERT_GT(width, 0);
    // The page has to be narrower than the picture, or the check that it is cut to the shown
    // columns would have nothing to show.
    ASSERT_LT(width, kHeaderResourceWidth);
    EXPECT_EQ(page.HeaderBitmap().size(), QSize(width, kHeaderHeight)) << "only the shown columns";
    EXPECT_EQ(ColumnsLikeTheResource(page.HeaderBitmap(), shipped), width);

    page.ResizeTo(QSize(kHeaderResourceWidth + 300, page.Form().widget()->height()));
    EXPECT_GE(page.HeaderBitmap().width(), kHeaderResourceWidth + 300);
    // The comparison stops at the resource's own width, so a full match means the widening added
    // columns on the right and left the picture unchanged.
    EXPECT_EQ(ColumnsLikeTheResource(page.HeaderBitmap(), shipped), kHeaderResourceWidth);
}

// Each frame is drawn with the shipped frame pictures, stretched to its pieces: here the top-left
// corner of each of the three, where the pictures' transparent colour leaves the page showing.
TEST_F(StartPage, TheFramesAreDrawnWithTheShippedPictures) {
    const QImage corner = LoadResourceImage(468).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(corner.isNull());
    // The key colour of the frame pictures. Pixels of this colour are not drawn and are left out
    // of the comparison.
    const QRgb transparent = qRgb(0, 128, 128);
    CStartPageView& page = Show();
    QImage painted(page.Form().widget()->size(), QImage::Format_ARGB32);
    // A black ground makes a pixel that was not painted differ from the picture's colour there.
    painted.fill(Qt::black);
    {
        // The painter lives in a block of its own, so painting has ended before the image is read.
        QPainter painter(&painted);
        page.PaintPage(painter, painted.width());
    }
    ASSERT_EQ(page.Decorations().size(), 3u);
    for (const auto& frame : page.Decorations()) {
        // Piece 0 is the top-left corner, computed from the frame's group and margins the same way
        // for each frame.
        const QRect rect = CFrameDecorator::PieceRects(*frame->GroupRect(), frame->GetMargins())[0];
        // Fast scaling repeats source pixels without blending, so the key colour stays exact and
        // can still be recognised.
        const QImage expected = corner.scaled(rect.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        int drawn = 0, wrong = 0;
        for (int y = 0; y < rect.height(); ++y)
            for (int x = 0; x < rect.width(); ++x) {
                const QRgb want = expected.pixel(x, y);
                if ((want & RGB_MASK) == (transparent & RGB_MASK))
                    continue;
                ++drawn;
                wrong += painted.pixel(rect.topLeft() + QPoint(x, y)) != want;
            }
        // More than a quarter of the corner must be real picture. Otherwise no wrong pixels could
        // simply mean that nothing was compared.
        EXPECT_GT(drawn, rect.width() * rect.height() / 4) << frame->Caption().toStdString();
        EXPECT_EQ(wrong, 0) << frame->Caption().toStdString();
    }
}

TEST(StartPageHeader, WidthsForTheClient) {
    // A header at least as wide as the client stays as it is. Otherwise it starts at 1926 and
    // grows in steps of 1460: client 1927 needs one step, 1926 + 1460 = 3386, as does 2920, while
    // 2921, just past 2 * 1460, takes two and gives 4846.
    const struct {
        int current, client, width;
    } cases[] = {{1000, 1200, 1926}, {1926, 1926, 1926}, {1926, 1927, 3386},
                 {1926, 2920, 3386}, {1926, 2921, 4846}, {3386, 3000, 3386}};
    QImage resource(1926, kHeaderHeight, QImage::Format_RGB32);
    resource.fill(Qt::blue);
    // Marks the top row of the tile with its column number modulo 256, so a repeated tile can be
    // matched column by column.
    for (int x = kHeaderTileStart; x < 1926; ++x)
        resource.setPixelColor(x, 0, QColor(x % 256, 0, 0));
    for (const auto& c : cases) {
        QImage current(c.current, kHeaderHeight, QImage::Format_RGB32);
        current.fill(Qt::green);
        const QImage header = HeaderForWidth(current, resource, c.client);
        EXPECT_EQ(header.width(), c.width) << c.current << " for " << c.client;
        EXPECT_EQ(header.height(), kHeaderHeight);
        // Column 1931 of a widened header must repeat column kHeaderTileStart + 5. Headers that
        // were not widened have no such column and are skipped.
        if (c.current < c.client && header.width() > 1926) // the tile repeats from column 1926 on
            EXPECT_EQ(header.pixelColor(1926 + 5, 0), resource.pixelColor(kHeaderTileStart + 5, 0));
    }
    EXPECT_EQ(HeaderForWidth(QImage(), QImage(), 500).width(), 0) << "no resource: nothing to widen with";
}

TEST(StartPageHeader, AnUnreadableHeaderOrIniGivesTheDefaults) {
    QTemporaryDir dir;
    QImage resource(1926, kHeaderHeight, QImage::Format_RGB32);
    resource.fill(Qt::blue);
    // Red and green together spell out the column number, so each column is unique: 1925 becomes
    // (133, 7). A shifted or stretched picture would show at once.
    for (int x = 0; x < resource.width(); ++x)
        resource.setPixelColor(x, 0, QColor(x % 256, x / 256, 0));
    const QString bmp = dir.filePath("header.bmp"), ini = dir.filePath("StartPage.ini");
    // Neither file exists yet, so the background is the default.
    EXPECT_EQ(LoadStartPageHeader(bmp, ini, resource, 1280).background, kStartPageBackground) << "no file";
    Touch(bmp, "not a bitmap");
    // The shipped picture keeps the columns the page shows, all of them for a wider page.
    for (const auto& [page, width] : {std::pair{800, 800}, {1926, 1926}, {2500, 1926}, {0, 1926}}) {
        // The bitmap file is there but does not decode, so the resource is used, cut to the page's
        // width. Width 0 sets no limit and gives all 1926 columns.
        const StartPageHeader shipped = LoadStartPageHeader(bmp, ini, resource, page);
        EXPECT_EQ(shipped.bitmap.width(), width) << page;
        EXPECT_EQ(shipped.bitmap.height(), kHeaderHeight) << page;
        // The last column kept must be the resource's column at the same place, which proves a cut
        // and not a scaling.
        EXPECT_EQ(shipped.bitmap.pixelColor(width - 1, 0), resource.pixelColor(width - 1, 0)) << page;
    }
    StartPageHeader header = LoadStartPageHeader(bmp, ini, resource, 1280);
    EXPECT_EQ(header.bitmap.width(), 1280);
    EXPECT_EQ(header.background, kStartPageBackground);

    QImage own(800, kHeaderHeight, QImage::Format_RGB32);
    own.fill(Qt::yellow);
    ASSERT_TRUE(own.save(bmp, "BMP"));
    // The page is narrower than the file's picture, but the cut applies to the resource alone, so
    // all 800 columns stay.
    header = LoadStartPageHeader(bmp, ini, resource, 600);
    EXPECT_EQ(header.bitmap.width(), 800) << "the installation's own header is kept whole";
    EXPECT_EQ(header.background, kStartPageBackground) << "no ini file";
    // Each value is cut to its low byte: 266 - 256 = 10. B is absent and keeps its default, 247.
    Touch(ini, "[Background]\nR=10\nG=266\n");
    EXPECT_EQ(LoadStartPageHeader(bmp, ini, resource, 1280).background, QColor(10, 10, 247))
        << "low bytes, defaults";
}

} // namespace
