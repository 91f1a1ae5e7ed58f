// The controls the frame makes for the toolbars: palettes and their tear-offs, the mode button,
// and what every made control gets by its id.
#include "frame/default_toolbars.h"
#include "frame/find_combo_box.h"
#include "frame/frame_host.h"
#include "frame/main_frame.h"
#include "frame/palettes.h"
#include "frame/profile_combo_box.h"
#include "frame/zr_command_bars.h"
#include "kernel_api/app_command.h"
#include "kernel_api/global_container.h"
#include "kernel_api/messages.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "platform/core/texts.h"
#include "platform/ui/bar_customize.h"
#include "platform/ui/control_tree_exchange.h"
#include "platform/ui/prop_exchange.h"

#include <QMenu>
#include <QScreen>
#include <QToolBar>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Fixture with a real frame and one ordinary toolbar. The tests ask that toolbar for controls by
// id and look at what the frame made of them, so the path from the id to the finished control is
// what they cover.
struct MadeControlsTest : ::testing::Test {
    void SetUp() override {
        // Drops callbacks left by an earlier test, such as EditionCode, before the frame is
        // created.
        GetFrameHost() = FrameHost{};
        frame = std::make_unique<CMainFrame>();
        ASSERT_TRUE(frame->Create());
        ui::setMainWindow(frame.get());
        // The derived type is needed for the image list and the toolbar list used below; the cast
        // also proves that the frame made its own kind of command bars.
        bars = dynamic_cast<CZRCommandBars*>(frame->commandBars());
        ASSERT_NE(bars, nullptr);
        toolBar = bars->addToolBar(QStringLiteral("Probe"), 8);
        ASSERT_NE(toolBar, nullptr);
    }
    void TearDown() override {
        // The main window pointer is cleared after the frame is gone, so that no later test finds
        // the old one.
        frame.reset();
        ui::setMainWindow(nullptr);
    }
    static std::vector<unsigned> Ids(const ui::CommandBar& bar) {
        std::vector<unsigned> ids;
        for (int i = 0; i < bar.controlCount(); ++i)
            ids.push_back(bar.control(i)->id());
        return ids;
    }
    // Asks for a plain button. The type that comes back is chosen by the id: 1027 returns as a
    // split button with a popup, 1122 as a popup.
    ui::Control* Make(unsigned id) { return toolBar->addControl(ui::ControlType::Button, id); }

    std::unique_ptr<CMainFrame> frame;
    CZRCommandBars* bars = nullptr;
    ui::CommandBar* toolBar = nullptr;
};

TEST(PaletteGroups, EachIdFindsItsGroupAndASkippedHeadStartsNone) {
    // In such a table 1255 stands before the head of a group and 0 ends the group, so the first
    // five numbers give head 10 with members 11 and 12.
    const unsigned table[] = {1255, 10, 11, 12, 0, 1255, 20, 21, 0};
    const std::vector<PaletteGroup> groups = ReadPaletteGroups(table);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].head, 10u);
    EXPECT_EQ(groups[0].members, (std::vector<unsigned>{11, 12}));
    EXPECT_EQ(groups[1].head, 20u);
    EXPECT_EQ(groups[1].members, (std::vector<unsigned>{21}));

    // A head finds its own group, as 41469 does, and a member finds its head, as 1027 does. The
    // mark 1255 belongs to no group, and neither does 1122, although a toolbar makes a popup for
    // it.
    const struct {
        unsigned id, head; // head 0: no palette
    } cases[] = {{41469, 41469}, {1027, 41469}, {1039, 41469}, {1666, 9018}, {1218, 9028},
                 {1841, 9040},   {1255, 0},     {1122, 0},     {1093, 41469}};
    for (const auto& c : cases) {
        const PaletteGroup* group = FindPaletteGroup(c.id);
        EXPECT_EQ(group ? group->head : 0u, c.head) << c.id;
    }
    EXPECT_EQ(FindPaletteGroup(9018)->members.size(), 12u);
}

TEST_F(MadeControlsTest, PalettesHoldTheirCommandsAndEndWithTheSpacerWhereTheyShould) {
    // Two first buttons of palettes without a text of their own get a name from the kernel.
    GlobalContainer::Instance().RegisterCmd(1236, 163);
    GlobalContainer::Instance().RegisterCmd(1658, 163);
    // The buttons are expected in this order. Palettes that end with the spacer 1202 have a bar
    // width of 10000; 1341 has no spacer and a width of 0 until it is opened.
    const struct {
        unsigned id;
        ui::ControlType type;
        std::vector<unsigned> buttons;
        int barWidth;
    } cases[] = {
        {1027, ui::ControlType::SplitButtonPopup, {1027, 1093, 1265, 1201, 1036, 1039, 1202}, 10000},
        {9037, ui::ControlType::SplitButtonPopup, {1658, 1654, 1655, 1656, 1202}, 10000},
        {1122, ui::ControlType::Popup, {1236, 1043, 1993, 1706, 1237, 1239, 1202}, 10000},
        {1339, ui::ControlType::Popup, {1365, 1324, 1323, 1325, 1342, 1396, 1202}, 10000},
        {1341,
         ui::ControlType::Popup,
         {1352, 1348, 1353, 1338, 1350, 1346, 1351, 1347, 1336, 1349, 1337, 1338},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        ui::Control* palette = Make(c.id);
        ASSERT_NE(palette->popupBar(), nullptr);
        EXPECT_EQ(palette->type(), c.type);
        const ui::CommandBar& popup = *palette->popupBar();
        EXPECT_EQ(Ids(popup), c.buttons);
        EXPECT_EQ(popup.barWidth(), c.barWidth);
        ASSERT_NE(popup.tearOff(), nullptr);
        // The torn-off bar carries the id of the button that was made, not of the group's head:
        // 1027 here, while its head is 41469.
        EXPECT_EQ(popup.tearOff()->barId, c.id);
        EXPECT_EQ(popup.tearOff()->width, 400);
        EXPECT_FALSE(popup.tearOff()->caption.contains(u'&'));
        // Without a text of its own it is called by its first button.
        const unsigned head = FindPaletteGroup(c.id) ? FindPaletteGroup(c.id)->head : c.id;
        // The texts are compared after command letters are stripped, so a head with nothing but
        // such letters also counts as having no text.
        if (GetStrWithoutCommandLetters(CommandCaption(head)).isEmpty())
            EXPECT_EQ(popup.tearOff()->caption.toStdString(),
                      GetStrWithoutCommandLetters(popup.control(0)->caption()).toStdString());
        for (int i = 0; i < popup.controlCount(); ++i)
            EXPECT_FALSE(popup.control(i)->tooltip().contains(u'&'));
    }
    // The caption is the head's text; only toolbars get palettes; the 16 snaps carry no spacer.
    EXPECT_EQ(Make(1093)->popupBar()->tearOff()->caption, QStringLiteral("Document"));
    ui::CommandBar* snaps = Make(1340)->popupBar();
    EXPECT_EQ(snaps->controlCount(), 16);
    EXPECT_EQ(snaps->tearOff()->caption, QStringLiteral("Snaps"));
    ui::CommandBar* menuPopup = Make(1122)->popupBar();
    // 1027 gets a palette on a toolbar, but inside a popup it stays a simple button, so palettes
    // do not nest.
    EXPECT_EQ(menuPopup->addControl(ui::ControlType::Button, 1027)->popupBar(), nullptr);
}

TEST_F(MadeControlsTest, OrdinaryToolbarsMakeTheProfileAndFindBoxesAndPopupsMakeButtons) {
    // Owned by the test and destroyed at its end, before TearDown takes the frame and its command
    // bars away.
    std::unique_ptr<ui::CommandBar> popup = bars->createPopup();
    // The same two ids are requested on both kinds of bar, so the difference in the result can
    // come from the bar alone.
    const struct {
        ui::CommandBar* bar;
        unsigned id;
        bool profileBox, findBox;
    } cases[] = {
        {toolBar, CProfileComboBox::kId, true, false},
        {toolBar, CFindComboBox::kId, false, true},
        {popup.get(), CProfileComboBox::kId, false, false},
        {popup.get(), CFindComboBox::kId, false, false},
    };
    for (const auto& c : cases) {
        ui::Control* made = c.bar->addControl(ui::ControlType::Button, c.id);
        EXPECT_EQ(dynamic_cast<CProfileComboBox*>(made) != nullptr, c.profileBox) << c.id;
        EXPECT_EQ(dynamic_cast<CFindComboBox*>(made) != nullptr, c.findBox) << c.id;
    }
    // The find box keeps itself up to date.
    EXPECT_TRUE(toolBar->findControl(CFindComboBox::kId)->flags() & ui::controlflag::ManualUpdate);
}

TEST_F(MadeControlsTest, ATornOffPaletteLosesItsSpacerAndTheGridPaletteGetsItsOwnButtons) {
    ui::CommandBar* tornPopup = Make(1122)->popupBar();
    const QPoint tornTo(300, 200);
    ui::CommandBar* torn = tornPopup->tearOffNow(tornTo);
    ASSERT_NE(torn, nullptr);
    // It floats where it was torn to, not docked at a side.
    ASSERT_NE(torn->toolBar(), nullptr);
    EXPECT_TRUE(torn->toolBar()->isFloating());
    EXPECT_EQ(torn->toolBar()->pos(), tornTo);
    EXPECT_TRUE(torn->isBarVisible());
    // Torn off at the screen's edge it stays whole on the screen.
    const QRect screen = frame->widget()->screen()->availableGeometry();
    // The corner is the worst starting point, since a bar placed there would lie almost wholly
    // outside; it has to be moved back until its frame fits.
    ui::CommandBar* atEdge = Make(1339)->popupBar()->tearOffNow(screen.bottomRight());
    ASSERT_NE(atEdge, nullptr);
    EXPECT_TRUE(screen.contains(atEdge->toolBar()->frameGeometry()));
    EXPECT_EQ(torn->barId(), 1122u);
    EXPECT_EQ(torn->title(), tornPopup->tearOff()->caption);
    // Six of the popup's seven buttons remain, because the spacer 1202 is left behind.
    EXPECT_EQ(Ids(*torn), (std::vector<unsigned>{1236, 1043, 1993, 1706, 1237, 1239}));
    // The bar takes the tear-off width of 400 instead of the popup's 10000.
    EXPECT_EQ(torn->barWidth(), 400);
    // Tearing it off again shows the same bar.
    EXPECT_EQ(tornPopup->tearOffNow(), torn);

    ui::CommandBar* grid = Make(1341)->popupBar();
    // Opening is what sets the widths of the grid palette from the icon size. Before this message
    // they are 400 for the tear-off and 0 for the popup, as the palette test above shows.
    frame->send(ui::msg::BarsPopupOpened, 0, 0, grid);
    // With icons of 16 pixels, for example, a button takes 23, so the popup is 92 wide and the
    // tear-off 115.
    const int button = bars->iconSize() + 7;
    EXPECT_EQ(grid->tearOff()->width, 5 * button);
    EXPECT_EQ(grid->barWidth(), 4 * button);
    ui::CommandBar* gridBar = grid->tearOffNow();
    ASSERT_NE(gridBar, nullptr);
    // The torn grid is not a copy of its popup: the twelve entries become ten in another order,
    // and 1338, which stood there twice, is gone.
    EXPECT_EQ(Ids(*gridBar),
              (std::vector<unsigned>{1346, 1347, 1348, 1349, 1350, 1351, 1352, 1353, 1336, 1337}));
    // Ten buttons at the bare icon size, without the 7 added in the popup: 160 for icons of 16
    // pixels.
    EXPECT_EQ(gridBar->barWidth(), 10 * bars->iconSize());
}

TEST_F(MadeControlsTest, TheModeButtonListsTheMainBarTabs) {
    // Default toolbars are shared between tests, so they are reset before the host reports another
    // edition code.
    ResetDefaultToolBars();
    GetFrameHost().EditionCode = [] { return 8u; };
    ui::Control* mode = Make(1075);
    ResetDefaultToolBars();
    ASSERT_NE(mode->popupBar(), nullptr);
    EXPECT_EQ(mode->type(), ui::ControlType::Popup);
    const ui::CommandBar& popup = *mode->popupBar();
    ASSERT_GT(popup.controlCount(), 1);
    for (int i = 0; i < popup.controlCount(); ++i) {
        // The entries are numbered from 3000 in the order of the tabs, so the entry at index 2 has
        // id 3002.
        EXPECT_EQ(popup.control(i)->id(), 3000u + unsigned(i));
        EXPECT_FALSE(popup.control(i)->caption().isEmpty());
    }
}

// What a popup's reader sees: each control's kind, id, texts, icon and visibility.
QString Described(const ui::CommandBar& popup) {
    QStringList lines;
    for (int i = 0; i < popup.controlCount(); ++i) {
        const ui::Control& c = *popup.control(i);
        // The icon goes in by its cache key, which copies of one icon share, so two descriptions
        // agree only if the controls show the same image.
        lines << QStringLiteral("%1 %2 [%3] [%4] [%5] %6 %7 %8")
                     .arg(int(c.type()))
                     .arg(c.id())
                     .arg(c.caption(), c.tooltip(), c.description())
                     .arg(c.icon().cacheKey())
                     .arg(c.isVisible())
                     .arg(c.flags());
    }
    return lines.join(u'\n');
}

// What the popup shows when opened: its entries with their icons, and its size.
QString Opened(ui::CommandBar& popup) {
    QMenu* menu = popup.menu();
    // popup returns at once, unlike exec, so the entries and the size can be read while the menu
    // is open.
    menu->popup(QPoint(10, 10));
    QString shown;
    // Hidden actions are passed over, as a user would not see them.
    for (const QAction* a : menu->actions())
        if (a->isVisible())
            shown += QStringLiteral("[%1 %2] ").arg(a->text()).arg(a->icon().cacheKey());
    shown += QStringLiteral("%1x%2").arg(menu->width()).arg(menu->height());
    menu->close();
    return shown;
}

// Popups whose buttons are made when needed answer every reader as one made at once did,
// whatever changed in between, and open showing the same entries.
TEST_F(MadeControlsTest, APopupFilledOnDemandAnswersItsReadersAsAFilledOneDid) {
    GetFrameHost().EditionCode = [] { return 8u; };
    ResetDefaultToolBars();
    // 1027 and 1093 belong to one group, 1122, 1340 and 1341 are palettes without that group, and
    // 1075 is the mode button with its tabs.
    const unsigned popups[] = {1027, 1093, 1122, 1340, 1341, 1075};
    // A mix of ids that some popups hold and others lack; a missing one must be answered with a
    // dash by both controls.
    const unsigned probes[] = {1001, 1027, 1093, 1202, 1236, 1352, 1811, 3000, 3003};
    using Read = std::function<QString(ui::Control&)>;
    // An empty "before" means that nothing happens between making and reading. Each reader runs
    // twice, on the control filled on demand and then on the filled one, so it must leave no bars
    // behind.
    const struct {
        const char* reader;
        std::function<void()> before; // what happens between making and the first reading
        Read read;
    } cases[] = {
        {"count", {}, [](ui::Control& c) { return QString::number(c.popupBar()->controlCount()); }},
        {"search by id",
         {},
         [&probes](ui::Control& c) {
             QString found;
             for (unsigned id : probes) {
                 const ui::Control* hit = c.popupBar()->findControl(id);
                 found += QStringLiteral("%1:%2 ").arg(id).arg(hit ? hit->caption() : QStringLiteral("-"));
             }
             return found;
         }},
        {"stored layout",
         {},
         [](ui::Control& c) {
             auto stored = ui::PropExchange::forStoring(QStringLiteral("Bar"));
             // Stores the whole parent bar, which is why each control under comparison has to
             // stand alone on its bar.
             ui::storeControls(*c.parent(), *stored);
             return QString::fromUtf8(stored->toXml());
         }},
        {"loaded layout",
         {},
         [this](ui::Control& c) {
             auto stored = ui::PropExchange::forStoring(QStringLiteral("Bar"));
             ui::storeControls(*c.parent(), *stored);
             // Goes through the XML text and into a new bar, so the popup described is one built
             // by loading.
             auto loading = ui::PropExchange::fromXml(stored->toXml(), QStringLiteral("Bar"));
             ui::CommandBar* again = bars->addToolBar(QStringLiteral("Again"), 9);
             ui::loadControls(*again, *loading);
             // Turned into text before the bar is removed, since the popup goes with it.
             const QString seen = Described(*again->control(0)->popupBar());
             bars->removeBar(again);
             return seen;
         }},
        {"copy",
         {},
         [this](ui::Control& c) {
             ui::CommandBar* copy = bars->addToolBar(QStringLiteral("Copy"), 10);
             const QString seen = Described(*ui::copyControl(c, *copy, -1, true)->popupBar());
             bars->removeBar(copy);
             return seen;
         }},
        {"an icon given since", [this] { bars->images().setIcon(1027, QIcon(QPixmap(16, 16))); },
         [](ui::Control& c) { return Described(*c.popupBar()); }},
        {"first read under a context menu", [this] { frame->SetControlCreationOverride(true); },
         [this](ui::Control& c) {
             const QString seen = Described(*c.popupBar());
             // Ended inside the reader, so the override covers just the first reading, that of the
             // popup filled on demand. The filled control is then read without it.
             frame->SetControlCreationOverride(false);
             return seen;
         }},
        {"opened", {}, [](ui::Control& c) { return Opened(*c.popupBar()); }},
        {"first button, then opened",
         {},
         [](ui::Control& c) { return c.popupBar()->control(0)->caption() + Opened(*c.popupBar()); }},
    };
    // Kept because one case replaces this icon in the image list that all the bars share.
    const QIcon icon = bars->images().icon(1027);
    for (const auto& c : cases)
        for (unsigned id : popups) {
            SCOPED_TRACE(testing::Message() << c.reader << " of " << id);
            // Each on a bar of its own, as a reader may read the whole bar.
            ui::Control* filled = Make(id);
            ASSERT_NE(filled->popupBar(), nullptr);
            // Reading the first button makes the popup fill itself now, before anything changes,
            // which turns this control into the reference.
            ASSERT_GT(filled->popupBar()->control(0)->id(), 0u);
            const QString filledBefore = Described(*filled->popupBar());
            ui::CommandBar* other = bars->addToolBar(QStringLiteral("Other"), 11);
            // From here to the reader nothing may touch this popup. A look at its buttons would
            // fill it early, and the case would compare two filled popups.
            ui::Control* onDemand = other->addControl(ui::ControlType::Button, id);
            if (c.before)
                c.before();
            const QString seen = c.read(*onDemand);
            // Converted to std::string so that gtest prints readable text when the two differ.
            EXPECT_EQ(seen.toStdString(), c.read(*filled).toStdString());
            // Compared with the state before the change: a popup filled after icon 1027 was
            // replaced must still show the icon it would have had when it was made.
            EXPECT_EQ(Described(*onDemand->popupBar()).toStdString(), filledBefore.toStdString());
            bars->images().setIcon(1027, icon);
            bars->removeBar(other);
            // Empties the toolbar so that the next filled control stands alone on it again.
            toolBar->removeAllControls();
        }
    ResetDefaultToolBars();
}

// An add-on's command with a prompt of its own.
class AddOnProxy : public OstrelServerAppProxy {
public:
    IApplicationCommand* GetAppCommand(unsigned id) override { return id == 17005 ? &command : nullptr; }
    // The prompt has two parts split by the line break: the first becomes the description "Runs
    // the probe", the second the tooltip "Probe", both without the access key mark.
    CZRAppCommand command{QStringLiteral("Probe"), {}, {}, QStringLiteral("Runs the &probe\nP&robe"), 5};
};

TEST_F(MadeControlsTest, MadeControlsGetTheirLookByIdAndLoseAccessKeysAndCommandLetters) {
    AddOnProxy proxy;
    // Registered by address while the proxy is a local variable, so it has to be taken out again
    // before the test returns.
    GlobalContainer::Instance().RegisterAppProxy(&proxy);
    // The control with id 700 takes its texts from this entry, which is how the name "Probe" gets
    // into its description and tooltip.
    bars->m_toolBarList = {{0, 8, QStringLiteral("Probe"), true}};
    const struct {
        unsigned id;
        bool manualUpdate;
        ui::ButtonStyle style;
        int height;
        QString caption, description, tooltip; // empty: not checked
    } cases[] = {
        {913, true, ui::ButtonStyle::Automatic, 0, {}, {}, {}},
        {1869, true, ui::ButtonStyle::Automatic, 0, {}, {}, {}},
        {1254, false, ui::ButtonStyle::IconAndCaption, 0, {}, {}, {}},
        {1628, false, ui::ButtonStyle::IconAndCaption, 20, platform::LoadText(41603), {}, {}},
        {1636, false, ui::ButtonStyle::IconAndCaption, 20, platform::LoadText(41602), {}, {}},
        {17005, false, ui::ButtonStyle::Automatic, 0, {}, "Runs the probe", "Probe"},
        {700, false, ui::ButtonStyle::Automatic, 0, {}, "Shows or hides the toolbar \"Probe\"", "Probe"},
        {1093, false, ui::ButtonStyle::Automatic, 0, {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        ui::Control* control = toolBar->addControl(ui::ControlType::Button, c.id);
        EXPECT_EQ((control->flags() & ui::controlflag::ManualUpdate) != 0, c.manualUpdate);
        EXPECT_EQ(control->style(), c.style);
        EXPECT_EQ(control->height(), c.height);
        // An empty text in the table means there is no expectation, not that the control's text
        // should be empty.
        if (!c.caption.isEmpty())
            EXPECT_EQ(control->caption(), c.caption);
        if (!c.description.isEmpty())
            EXPECT_EQ(control->description(), c.description);
        if (!c.tooltip.isEmpty())
            EXPECT_EQ(control->tooltip(), c.tooltip);
        EXPECT_FALSE(control->tooltip().contains(u'&'));
        EXPECT_FALSE(control->description().contains(u'&'));
    }
    // While the frame overrides creation a control only loses its texts.
    frame->SetControlCreationOverride(true);
    // The same id as in the table, for contrast: there it had icon and caption and no manual
    // update, here it keeps the automatic style and gets the flag.
    ui::Control* plain = toolBar->addControl(ui::ControlType::Button, 1628);
    EXPECT_TRUE(plain->tooltip().isEmpty());
    EXPECT_TRUE(plain->description().isEmpty());
    EXPECT_NE(plain->flags() & ui::controlflag::ManualUpdate, 0u);
    EXPECT_EQ(plain->style(), ui::ButtonStyle::Automatic);
    frame->SetControlCreationOverride(false);
    // The checks in this test are all EXPECT, which do not leave the function, so a failed one
    // cannot skip this reset.
    GlobalContainer::Instance().ResetAppProxy();
}

} // namespace
