// The application proxy's slots on the main frame: add-on toolbars and their ids, command images
// cut from strips, the main bar's command sets, the form pane and the splitters of drawing frames.
#include "frame/app_custom_tool_bar.h"
#include "frame/frame_host.h"
#include "frame/frame_ids.h"
#include "frame/frame_parts_proxy.h"
#include "frame/main_frame.h"
#include "frame/tests/shown_main_frame.h"
#include "frame/zr_splitter.h"
#include "frame/zr_tab_tool_bar.h"
#include "kernel_api/documents/dock_form_view.h"
#include "kernel_api/documents/zr_tab_view.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/prop_exchange.h"

#include <QApplication>
#include <QDockWidget>
#include <QLineEdit>
#include <QMainWindow>
#include <QToolBar>

#include <gtest/gtest.h>

#include <numeric>

// The cases cover a gap inside a run, unsorted and repeated ids, a first id that is free although
// a later one is taken, and an id below the range, which does not count. With all 10000 ids taken
// the answer is 0, which stands for no id.
TEST(NextAppToolBarId, TheFirstGapFrom21000WhileIdsRunOn) {
    std::vector<unsigned> full(10000);
    std::iota(full.begin(), full.end(), kFirstAppToolBarId);
    struct Case {
        std::vector<unsigned> taken;
        unsigned next;
    };
    const std::vector<Case> cases = {
        {{}, 21000},      {{21000, 21001, 21003}, 21002}, {{21003, 21000, 21001}, 21002},
        {{21005}, 21000}, {{21000, 21000, 21001}, 21002}, {{100, 21000}, 21001},
        {full, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextAppToolBarId(c.taken), c.next) << c.taken.size();
}

namespace {
// The tests look only at how a strip is divided, so one plain colour is enough.
QPixmap Strip(int width, int height) {
    QPixmap strip(width, height);
    strip.fill(Qt::red);
    return strip;
}
} // namespace

// The small strip's width over 16 gives the number of images, and the large strip is divided into
// that same number: 48 pixels make 3 images, so a large strip of 72 gives images 24 wide. Too few
// ids or too few images is no failure; the surplus is left out.
TEST(SetCommandBitmapImages, SmallStripIn16PixelImagesAndTheLargeInAsMany) {
    struct Case {
        int smallWidth;
        int largeWidth; // 0: no large strip
        std::size_t ids;
        bool result;
        std::vector<unsigned> withImages;
        int largeImageWidth; // 0: the images have no large size
    };
    // In the last case 2 pixels over 3 images leave a width of 0: the result is false, yet the
    // small images are expected to be in place already.
    const std::vector<Case> cases = {
        {48, 0, 3, true, {1, 2, 3}, 0},  {48, 72, 3, true, {1, 2, 3}, 24},
        {48, 0, 2, true, {1, 2}, 0},     // more images than ids
        {32, 0, 3, true, {1, 2}, 0},     // more ids than images
        {8, 72, 3, false, {}, 0},        // narrower than one image: refused, nothing divided by
        {0, 0, 3, false, {}, 0},         // nothing to cut
        {48, 2, 3, false, {1, 2, 3}, 0}, // a large strip too narrow for its images
    };
    for (const Case& c : cases) {
        ui::ImageManager images;
        const std::vector<unsigned> ids = [&] {
            std::vector<unsigned> v(c.ids);
            std::iota(v.begin(), v.end(), 1u);
            return v;
        }();
        // A width of 0 becomes a null pixmap, which stands for a strip that was not given.
        const QPixmap small = c.smallWidth ? Strip(c.smallWidth, 16) : QPixmap();
        const QPixmap large = c.largeWidth ? Strip(c.largeWidth, 24) : QPixmap();
        EXPECT_EQ(SetCommandBitmapImages(images, ids, small, large), c.result) << c.smallWidth;
        // All three ids are looked at even when a case passes two, so an image given to an id that
        // was not asked for would show.
        for (unsigned id = 1; id <= 3; ++id) {
            const bool expected = std::ranges::count(c.withImages, id) != 0;
            ASSERT_EQ(images.hasIcon(id), expected) << c.smallWidth << " id " << id;
            if (!expected)
                continue;
            const QList<QSize> sizes = images.icon(id).availableSizes();
            EXPECT_TRUE(sizes.contains(QSize(16, 16)));
            // Without a large strip the size looked for is 0 by 24, which no icon offers, so both
            // sides are false.
            EXPECT_EQ(sizes.contains(QSize(c.largeImageWidth, 24)), c.largeImageWidth != 0);
        }
    }
}

namespace {

// A form that asks for a fixed size.
class SizedForm : public CBaseDockFormView {
public:
    explicit SizedForm(QString caption) : CBaseDockFormView(std::move(caption)) {}
    QSize GetBestSize(QSize proposal) const override {
        // A null proposal gets the smaller size and any other the larger one. As the two differ,
        // the form pane test can tell which answer became the minimum track size and which the
        // size of the dock.
        return proposal.isNull() ? QSize(150, 120) : QSize(180, 140);
    }
    unsigned GetIcon() const override { return 0; }
};

struct FrameSlotsFixture : ShownMainFrame {
    // The bar must exist, as the result of findBar is used without a check.
    Qt::ToolBarArea AreaOf(unsigned barId) const {
        return frame->mainWidget()->toolBarArea(Bars().findBar(barId)->toolBar());
    }
    FramePartsProxy& proxy = GetFramePartsProxy();
};

} // namespace

// A bar can be reached by its add-on key and name or by its id. The test changes it one way and
// reads it back the other way, so both have to lead to the same bar.
TEST_F(FrameSlotsFixture, AnAddOnToolBarIsFoundAgainByKeyAndNameAndShowsAsAsked) {
    // The 0 is a separator, not a button: three entries make two controls, and the second one
    // begins a group.
    const std::vector<unsigned> buttons = {57600, 0, 57603};
    const unsigned id = proxy.CreateAppToolBar("AddOn", "Tools", 0, 0, buttons, true, kDockAppToolBarLeft);
    ASSERT_EQ(id, kFirstAppToolBarId);
    ui::CommandBar* bar = Bars().findBar(id);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->title(), "Tools");
    EXPECT_EQ(bar->controlCount(), 2);
    EXPECT_TRUE(bar->control(1)->beginGroup());
    EXPECT_EQ(AreaOf(id), Qt::LeftToolBarArea);
    EXPECT_TRUE(proxy.IsAppToolBarVisible("AddOn", 0, "Tools"));
    EXPECT_TRUE(proxy.IsToolBarVisible(id));

    // The same key and name give the bar there is, and its strip is not even looked for.
    EXPECT_EQ(proxy.CreateAppToolBar("AddOn", "Tools", 999999, 0, buttons, false, 0), id);
    EXPECT_TRUE(proxy.IsAppToolBarVisible("AddOn", 0, "Tools")) << "claimed already: left as it is";
    // Another name is another bar; a strip that does not load makes none.
    EXPECT_EQ(proxy.CreateAppToolBarWithButtons("AddOn", "More", buttons, false), kFirstAppToolBarId + 1);
    EXPECT_FALSE(proxy.IsAppToolBarVisible("AddOn", 0, "More"));
    EXPECT_EQ(proxy.CreateAppToolBar("AddOn", "Broken", 999999, 0, buttons, true, 0), 0u);

    EXPECT_TRUE(proxy.ShowAppToolBar("AddOn", 0, false, "Tools"));
    EXPECT_FALSE(proxy.IsToolBarVisible(id));
    EXPECT_TRUE(proxy.ShowToolBar(id, true));
    EXPECT_TRUE(proxy.IsAppToolBarVisible("AddOn", 0, "Tools"));
    // The name alone does not find the bar: the same name under another key is unknown. Calls for
    // unknown bars return false.
    EXPECT_FALSE(proxy.ShowAppToolBar("Other", 0, true, "Tools"));
    EXPECT_FALSE(proxy.IsAppToolBarVisible("Other", 0, "Tools"));
    EXPECT_FALSE(proxy.ShowToolBar(29999, true));
    EXPECT_FALSE(proxy.IsToolBarVisible(29999));
}

TEST_F(FrameSlotsFixture, DockPositionsAndTheNeighbourBar) {
    constexpr unsigned kBesideTheTopBar = 1; // stands for the id of the bar made at the top
    struct Case {
        unsigned position;
        Qt::ToolBarArea area;
    };
    // The case with position 0 has to come before the neighbour case, since it supplies the id
    // that the neighbour case docks beside. A position that names no bar falls back to the top.
    const std::vector<Case> cases = {
        {kDockAppToolBarLeft, Qt::LeftToolBarArea},     {kDockAppToolBarRight, Qt::RightToolBarArea},
        {kDockAppToolBarBottom, Qt::BottomToolBarArea}, {0, Qt::TopToolBarArea},
        {kBesideTheTopBar, Qt::TopToolBarArea},         {29999, Qt::TopToolBarArea}, // no such bar
    };
    unsigned topBar = 0;
    int n = 0;
    for (const Case& c : cases) {
        const unsigned position = c.position == kBesideTheTopBar ? topBar : c.position;
        // Each bar gets a name of its own from the counter; a repeated name would return the
        // earlier bar, and its position would not be tried.
        const unsigned made = proxy.CreateAppToolBar("AddOn", QString::number(n++), 0, 0,
                                                     std::vector<unsigned>{57600}, true, position);
        ASSERT_NE(made, 0u);
        EXPECT_EQ(AreaOf(made), c.area) << c.position;
        if (c.position == 0)
            topBar = made;
    }
    // Floating: a window of its own, out of every side; still shown.
    const unsigned floating = proxy.CreateAppToolBar("AddOn", "Floating", 0, 0, std::vector<unsigned>{57600},
                                                     true, kDockAppToolBarFloating);
    ASSERT_NE(floating, 0u);
    QToolBar* bar = Bars().findBar(floating)->toolBar();
    EXPECT_TRUE(bar->isFloating());
    EXPECT_TRUE(proxy.IsToolBarVisible(floating));
}

TEST_F(FrameSlotsFixture, ALayoutsVisibilityWinsOnceAndOnlyStartedAddOnsClaimTheirBars) {
    const unsigned id = proxy.CreateAppToolBarWithButtons("AddOn", "Tools", {}, true);
    auto* bar = FindAppToolBar(Bars(), "AddOn", "Tools");
    ASSERT_NE(bar, nullptr);
    // As a layout leaves it: stored hidden, its add-on not started in this run.
    auto stored = ui::PropExchange::forStoring("Bar");
    // Hidden before storing, so that the stored state says hidden and m_nSavedVisible reads 0
    // after loading.
    bar->setBarVisible(false);
    bar->DoPropExchange(*stored);
    // The round trip through XML gives a separate exchange for loading. Loading also clears
    // m_bUsed, which puts the bar in the state of one whose add-on has not asked for it yet.
    auto loaded = ui::PropExchange::fromXml(stored->toXml(), "Bar");
    ASSERT_NE(loaded, nullptr);
    bar->DoPropExchange(*loaded);
    EXPECT_EQ(bar->m_nSavedVisible, 0);
    EXPECT_FALSE(bar->m_bUsed);
    // The add-on asks for it shown: the layout's choice stands, and the bar is claimed.
    bar->setBarVisible(true);
    // The bar was made visible just before and the call asks for it shown, so only the saved
    // choice can account for the hidden bar that follows. The same id shows that no second bar was
    // made.
    EXPECT_EQ(proxy.CreateAppToolBarWithButtons("AddOn", "Tools", {}, true), id);
    EXPECT_FALSE(bar->isBarVisible());
    EXPECT_TRUE(bar->m_bUsed);
}

TEST_F(FrameSlotsFixture, CommandImagesComeAndGo) {
    QPixmap picture(16, 16);
    picture.fill(Qt::green);
    const QIcon icon(picture);
    proxy.SetCommandIcon(57600, &icon);
    EXPECT_TRUE(Bars().images().hasIcon(57600));
    // A null icon takes the command's image away.
    proxy.SetCommandIcon(57600, nullptr);
    EXPECT_FALSE(Bars().images().hasIcon(57600));

    // 32 pixels make one image for each of the two ids, while 10 pixels are less than a single
    // image.
    const QImage small = Strip(32, 16).toImage(), narrow = Strip(10, 16).toImage();
    const std::vector<unsigned> ids = {57601, 57602};
    EXPECT_FALSE(proxy.SetCommandBitmaps(ids, &narrow, nullptr));
    EXPECT_FALSE(proxy.SetCommandBitmaps(ids, nullptr, nullptr));
    EXPECT_TRUE(proxy.SetCommandBitmaps(ids, &small, nullptr));
    EXPECT_TRUE(Bars().images().hasIcon(57602));
}

TEST_F(FrameSlotsFixture, ACommandSetTabIsAddedOnce) {
    CZRTabToolBar* mainBar = GetMainBar(frame->commandBars());
    ASSERT_NE(mainBar, nullptr);
    // A fresh id cannot match a command set that the main bar already has.
    const QUuid set = QUuid::createUuid();
    const std::vector<unsigned> ids = {57600, 57601};
    const std::size_t before = mainBar->Records().size();
    EXPECT_TRUE(proxy.AddCommandSetTab("Add-on", set, "AddOn", 0, 0, ids, {}, true, false));
    EXPECT_EQ(mainBar->Records().size(), before + 1);
    EXPECT_GE(mainBar->FindCommandSet(set), 0);
    // The repeated call still reports success, but the number of records stays the same.
    EXPECT_TRUE(proxy.AddCommandSetTab("Add-on", set, "AddOn", 0, 0, ids, {}, true, false));
    EXPECT_EQ(mainBar->Records().size(), before + 1);
    // A new set id keeps this call off the path of a set that is already there, so the refusal
    // comes from the strip that does not load.
    EXPECT_FALSE(
        proxy.AddCommandSetTab("Other", QUuid::createUuid(), "AddOn", 999999, 0, ids, {}, true, false));
}

namespace {
// The category has to match as well as the id, because the same command may also stand under
// another tab of the bar.
int CountInCategory(const CZRTabToolBar& bar, const QString& category, unsigned id) {
    int n = 0;
    for (int i = 0; i < bar.controlCount(); ++i)
        n += bar.control(i)->category() == category && bar.control(i)->id() == id;
    return n;
}
} // namespace

TEST_F(FrameSlotsFixture, AnAddOnTabTheLayoutBroughtBackGetsItsButtonsOnceFromItsOwner) {
    CZRTabToolBar* mainBar = GetMainBar(frame->commandBars());
    ASSERT_NE(mainBar, nullptr);
    const QUuid set = QUuid::createUuid();
    const std::vector<unsigned> ids = {57600, 57601};

    // A layout keeps the tabs of an unedited main bar, not their buttons.
    CZRTabToolBar saved(mainBar->owner(), mainBar->barId());
    saved.MergeToolBar(*mainBar);
    saved.InsertCommandSet("Add-on", ids, set, "AddOn", nullptr, true, false);
    mainBar->MergeToolBar(saved);
    const int item = mainBar->FindCommandSet(set);
    ASSERT_GE(item, 0);
    // The merge brought the tab back without its buttons; this is the starting point for the calls
    // below.
    EXPECT_EQ(CountInCategory(*mainBar, "Add-on", 57600), 0);

    // The first call has to fill the empty tab, and the second must find the buttons there and add
    // none.
    for (int call = 0; call < 2; ++call) {
        EXPECT_TRUE(proxy.AddCommandSetTab("Add-on", set, "AddOn", 0, 0, ids, {}, true, false));
        EXPECT_EQ(mainBar->FindCommandSet(set), item) << "the tab stays where the layout put it";
        EXPECT_EQ(CountInCategory(*mainBar, "Add-on", 57600), 1) << "call " << call;
        EXPECT_EQ(CountInCategory(*mainBar, "Add-on", 57601), 1) << "call " << call;
    }
}

TEST_F(FrameSlotsFixture, TheFormPaneFloatsOnceThenShowsInPlace) {
    // The forms are locals and are destroyed before the fixture's frame. CloseFormPane at the end
    // leaves the pane without a window, so it no longer points to either of them.
    SizedForm first("First"), second("Second");
    ASSERT_TRUE(first.CreatePage(frame.get()));
    ASSERT_TRUE(second.CreatePage(frame.get()));
    proxy.ShowFormPane(&first);
    ui::DockingPane* pane = frame->GetDockingPaneManager().findPane(frameid::PaneExpandedForm);
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->isFloating());
    EXPECT_EQ(pane->window(), &first);
    EXPECT_EQ(pane->title(), "First");
    EXPECT_EQ(pane->tabCaption(), "First");
    EXPECT_EQ(pane->minTrackSize(), QSize(150, 120));
    // The dock takes the size the form gives for a proposal that is not null, not its minimum.
    EXPECT_EQ(pane->dock()->size(), QSize(180, 140));
    const QPoint placed = pane->dock()->pos();

    // Moved as a user would, away from the first position, so that a second placement by
    // ShowFormPane would be noticed.
    pane->dock()->move(placed + QPoint(40, 30));
    proxy.ShowFormPane(&second);
    // The second form goes into the same pane object, and window and title change with it.
    EXPECT_EQ(frame->GetDockingPaneManager().findPane(frameid::PaneExpandedForm), pane);
    EXPECT_EQ(pane->window(), &second);
    EXPECT_EQ(pane->title(), "Second");
    EXPECT_EQ(pane->dock()->pos(), placed + QPoint(40, 30)) << "shown where the user left it";

    proxy.CloseFormPane();
    EXPECT_TRUE(pane->isClosed());
    EXPECT_EQ(pane->window(), nullptr);
}

namespace {
class CountingSplitter : public CZRSplitter {
public:
    CountingSplitter() : CZRSplitter(nullptr) {}
    // Counts the calls instead of refreshing, so a case can tell one call from none or from
    // several.
    void RefreshSplitBars() override { ++refreshed; }
    int refreshed = 0;
};
} // namespace

TEST_F(FrameSlotsFixture, SplitBarsRefreshFromAWindowUnderTheSplitterOrItsTabView) {
    // Chains from the splitter down to the window that asks: 'w' a plain window, 't' a tab view.
    struct Case {
        std::string chain;
        bool found;
    };
    // The last letter is the window that asks. In "ww" its parent is the first window and its
    // grandparent the splitter. In "twww" the great-grandparent is the tab view, whose parent is
    // the splitter. In "wwww" the splitter is one level too far up, and in "twwwww" the tab view
    // is.
    const std::vector<Case> cases = {
        {"ww", true},     // grandparent
        {"www", true},    // great-grandparent
        {"twww", true},   // great-grandparent a tab view: its parent
        {"twwww", true},  // great-great-grandparent a tab view
        {"w", false},     // the splitter is the parent: not looked at
        {"wwww", false},  // too far up, no tab view in between
        {"wtwww", false}, // a tab view that is not the splitter's child
        {"twwwww", false},
    };
    for (const Case& c : cases) {
        // A new splitter for each case starts its count at 0.
        CountingSplitter splitter;
        ASSERT_TRUE(splitter.create(frame.get(), 1));
        std::vector<std::unique_ptr<ui::Window>> chain;
        // The first window hangs on the splitter and each later one on the window before it.
        ui::Window* parent = &splitter;
        for (char kind : c.chain) {
            std::unique_ptr<ui::Window> window =
                kind == 't' ? std::make_unique<CZRTabView>() : std::make_unique<ui::Window>();
            ASSERT_TRUE(window->createChild(parent, 100, "Window"));
            parent = window.get();
            chain.push_back(std::move(window));
        }
        proxy.RefreshSplitBars(chain.back().get());
        EXPECT_EQ(splitter.refreshed, c.found ? 1 : 0) << c.chain;
        // Taken from the back so that each child goes before its parent; the vector's own
        // destruction does not promise that order.
        while (!chain.empty())
            chain.pop_back();
    }
    // Nothing is left to check here but that a null window is accepted and the call returns.
    proxy.RefreshSplitBars(nullptr);
}
