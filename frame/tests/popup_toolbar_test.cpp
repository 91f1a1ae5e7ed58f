// The floating object toolbar: what it shows for a selected element, the more menu and what it
// learns, its fading and hiding, and the learned commands in the profile.
#include "frame/frame_host.h"
#include "frame/frame_tools_engine.h"
#include "frame/popup_toolbar.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_view.h"
#include "kernel_api/global_container.h"
#include "kernel_api/option_ids.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "kernel_api/zr_options.h"
#include "platform/core/registry.h"
#include "platform/core/user_interaction.h"
#include "platform/core/win_app.h"
#include "platform/ui/frame_window.h"
#include "platform/ui/menu_template.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/messages.h"

#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Command ids the tests expect from the bar. Only the more button's id comes from the bar's own
// class, so a change to its item ids fails here instead of slipping through.
constexpr unsigned kDelete = 8310, kProperties = 8305, kSnapOptions = 8309, kDrawLine = 8301,
                   kDrawCircle = 8302, kMore = CZRPopupToolbar::kMoreItem;

// The more menu answers with a queued choice and notes what it offered.
class Program : public OstrelServerAppProxy {
public:
    // Returns at once instead of waiting for a user, so choice has to be set before the menu is
    // opened. The offered list is cleared on each call and therefore describes only the latest
    // menu, top level only.
    unsigned TrackPopupMenu(ui::MenuTemplate* menu, unsigned flags, int, int, ui::Window*, const unsigned*,
                            const unsigned* const*, const ZRIconCommandPair*, const QRect*,
                            unsigned) override {
        offered.clear();
        for (const ui::MenuItem& item : menu->items)
            offered.push_back(item.id);
        this->flags = flags;
        return choice;
    }
    unsigned choice = 0;
    unsigned flags = 0;
    std::vector<unsigned> offered;
};

// Records the command ids that reach the main frame. The handler spans 1 to 65535, so a wrong id
// posted by the bar is recorded as well and fails the comparison.
class Frame : public ui::FrameWindow {
public:
    Frame() {
        messageMap().onCommand(1, 65535, [this](unsigned id) { posted.push_back(id); });
    }
    std::vector<unsigned> posted;
};

struct PopupToolbarTest : ::testing::Test {
    // The host, the options and the learned commands are global, so each test starts by setting
    // them. A command learned by an earlier test would otherwise show up as an extra icon here.
    // Transparency starts at 0, which keeps the bar opaque unless a test asks for fading.
    void SetUp() override {
        GetFrameHost() = FrameHost{};
        ASSERT_TRUE(frame.createFrame("Frame"));
        ui::setMainWindow(&frame);
        GlobalContainer::Instance().RegisterAppProxy(&program);
        GetOptions().SetInt(opt::DynamicToolbar, 1);
        GetOptions().SetInt(opt::DynamicToolbarTransparency, 0);
        CZRPopupToolbar::UsedObjectCommands().RemoveAll();
        ASSERT_EQ(doc.GetDrawing().addPage(QStringLiteral("Sheet"), 297, 210), 0);
        line = doc.GetDrawing().addElement(0, {}, DrawingLine{{10, 10}, {50, 30}});
        circle = doc.GetDrawing().addElement(0, {}, DrawingCircle{{80, 80}, 10});
    }
    // The bar is hidden first, while the proxy, the main window and the view it was shown for
    // still exist. The global pointers to fixture members are taken back before those members are
    // destroyed.
    void TearDown() override {
        HidePopupToolbar();
        GlobalContainer::Instance().ResetAppProxy();
        ui::setMainWindow(nullptr);
        GetFrameHost() = FrameHost{};
        CZRPopupToolbar::UsedObjectCommands().RemoveAll();
    }
    CZRPopupToolbar& Bar() { return *GetPopupToolbar(true); }
    // Reads the ids in display order, so the comparisons check the position of an icon as well as
    // its presence.
    std::vector<unsigned> Icons() {
        std::vector<unsigned> ids;
        for (const auto& item : Bar().Items())
            ids.push_back(item.id);
        return ids;
    }
    // Replaces the whole selection before the bar is asked to show, because the bar is given only
    // the view and no ids. An empty list stands for nothing selected.
    void Select(std::vector<ZRObjectID> ids) {
        doc.GetStoreSelection() = std::move(ids);
        ShowPopupToolbarForView(&view);
    }

    Frame frame;
    Program program;
    CVek32Doc doc;
    CZRView view{&doc};
    ElementId line = 0, circle = 0;
};

} // namespace

TEST_F(PopupToolbarTest, OneSelectedElementShowsItsCommandsAndAnythingElseHidesTheBar) {
    const struct Case {
        const char* name;
        int selected; // the line, then the circle
        unsigned edition;
        bool shown;
        std::vector<unsigned> icons, more;
    } cases[] = {
        {"one line", 1, 0, true, {kDelete, kMore}, {kProperties, kDrawLine, kSnapOptions}},
        {"two elements", 2, 0, false, {}, {}},
        {"nothing", 0, 0, false, {}, {}},
        {"edition 256: no more button", 1, 256, true, {kDelete}, {kProperties, kDrawLine, kSnapOptions}},
        {"edition 512: no more button", 1, 512, true, {kDelete}, {kProperties, kDrawLine, kSnapOptions}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The handler refers to the row instead of copying it. The rows live until the test body
        // ends, and the handler is replaced after the loop, so no reference to them is left for
        // the teardown.
        GetFrameHost().EditionCode = [&c] { return c.edition; };
        const std::vector<ZRObjectID> both = {line, circle};
        // Takes a prefix of the pair: 0 gives an empty selection, 1 the line alone, 2 the line and
        // the circle.
        Select({both.begin(), both.begin() + c.selected});
        EXPECT_EQ(Bar().IsShown(), c.shown);
        // A hidden bar has no expected icons, so the remaining checks are for shown rows only.
        if (!c.shown)
            continue;
        EXPECT_EQ(Icons(), c.icons);
        EXPECT_EQ(Bar().MoreCommands(), c.more);
        // The width follows the icons: the place where the next one would go plus a margin of 3.
        // Dropping the more button for editions 256 and 512 must therefore narrow the window too,
        // while the height stays 26.
        EXPECT_EQ(Bar().Window()->width(), Bar().NextX() + 3);
        EXPECT_EQ(Bar().Window()->height(), 26);
    }
    // Each kind offers its own: the circle its drawing command, not the line's.
    GetFrameHost().EditionCode = [] { return 0u; };
    Select({circle});
    EXPECT_EQ(Bar().MoreCommands(), (std::vector<unsigned>{kProperties, kDrawCircle, kSnapOptions}));
    // The option is looked at when the bar is asked to show, so switching it off needs another
    // selection to take effect.
    GetOptions().SetInt(opt::DynamicToolbar, 0);
    Select({line});
    EXPECT_FALSE(Bar().IsShown()) << "the dynamic toolbar is switched off";
}

TEST_F(PopupToolbarTest, ACommandChosenFromTheMoreMenuIsLearnedAndShowsAsAnIconNextTime) {
    Select({line});
    // Queued before the menu opens, since the menu answers immediately.
    program.choice = kProperties;
    Bar().ShowMoreMenu();
    EXPECT_EQ(program.offered, (std::vector<unsigned>{kProperties, kDrawLine, kSnapOptions}));
    EXPECT_EQ(program.flags & 0x100, 0x100u);
    EXPECT_FALSE(Bar().IsShown());
    // The chosen command travels through the message queue, so the frame's record is compared only
    // after the queue has been emptied.
    ui::drainPostedMessages();
    EXPECT_EQ(frame.posted, std::vector<unsigned>{kProperties});

    Select({line});
    // The learned command has its icon between the delete icon, which is there from the start, and
    // the more button, which stays last.
    EXPECT_EQ(Icons(), (std::vector<unsigned>{kDelete, kProperties, kMore}));
    Select({circle});
    EXPECT_EQ(Icons(), (std::vector<unsigned>{kDelete, kMore})) << "learned for lines only";

    // A command without an icon stays in the more menu even when learned; nothing chosen posts nothing.
    program.choice = kSnapOptions;
    // The circle is still selected, so this choice is learned for circles. Selecting the circle
    // again shows that the command has not left the more menu.
    Bar().ShowMoreMenu();
    Select({circle});
    EXPECT_EQ(Bar().MoreCommands(), (std::vector<unsigned>{kProperties, kDrawCircle, kSnapOptions}));
    // The snap options command from the step above is still queued. It is delivered and forgotten
    // first, or it would look like something posted by the empty choice below.
    ui::drainPostedMessages();
    frame.posted.clear();
    program.choice = 0;
    Bar().ShowMoreMenu();
    ui::drainPostedMessages();
    EXPECT_TRUE(frame.posted.empty());
}

// The fading values fit 255 minus 4 times the distance, held at 0: distance 10 gives 255 - 40 =
// 215, and 64 gives 255 - 256 = -1, so 0. The limit itself still counts as near: 64 keeps the bar,
// 65 hides it. The last row keeps alpha 100, the value set on showing, because hiding does not
// recompute it.
TEST_F(PopupToolbarTest, TheBarFadesWithDistanceOnlyWhenTransparencyIsOnAndHidesPast64Pixels) {
    const struct Case {
        const char* name;
        int transparency;
        int distance;
        int alpha;
        bool shown;
    } cases[] = {
        {"opaque, near", 0, 10, 255, true},     {"opaque, at 64", 0, 64, 255, true},
        {"opaque, past 64", 0, 65, 255, false}, {"fading, inside", 1, 0, 255, true},
        {"fading, at 10", 1, 10, 215, true},    {"fading, at 64", 1, 64, 0, true},
        {"fading, past 64", 1, 65, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GetOptions().SetInt(opt::DynamicToolbarTransparency, c.transparency);
        // Shows the bar afresh for each row, since the row before may have hidden it or changed
        // its alpha.
        Select({line});
        EXPECT_EQ(Bar().Alpha(), c.transparency ? 100 : 255) << "as it shows";
        Bar().OnPointerDistance(c.distance);
        EXPECT_EQ(Bar().Alpha(), c.alpha);
        EXPECT_EQ(Bar().IsShown(), c.shown);
    }
}

TEST(PopupToolbarDistance, FromThePointerToTheBarsRectangle) {
    // Built from two corners, so the right edge is 150 and the bottom 126, both part of the bar.
    // Points inside or on an edge are at distance 0. Beside an edge the distance is straight, 136
    // - 126 = 10; off a corner it is the diagonal, as (153, 130) is 3 and 4 away, giving 5.
    const QRect bar(QPoint(100, 100), QPoint(150, 126));
    const struct Case {
        QPoint point;
        int distance;
    } cases[] = {{{120, 110}, 0},  {{100, 100}, 0}, {{90, 110}, 10},
                 {{120, 136}, 10}, {{97, 96}, 5},   {{153, 130}, 5}};
    for (const Case& c : cases)
        EXPECT_EQ(CZRPopupToolbar::DistanceToRect(bar, c.point), c.distance)
            << c.point.x() << "," << c.point.y();
}

TEST(UsedObjectCommands, LearnedCommandsGoToTheProfileAndOnlySoundEntriesComeBack) {
    QTemporaryDir home;
    // Points the user hive at a temporary directory, so that nothing is written to the real
    // profile. It is opened there again after the registry key is set and before anything is
    // saved.
    platform::CurrentUserHive().Reopen(home.filePath(QStringLiteral("registry")));
    platform::WinApp app;
    app.SetRegistryKey(QStringLiteral("Test"));
    platform::CurrentUserHive().Reopen(home.filePath(QStringLiteral("registry")));
    app.SetProfileName(QStringLiteral("Ostrel"));
    CZRPopupToolbar::CUsedObjectCommands& used = CZRPopupToolbar::UsedObjectCommands();
    used.RemoveAll();
    // Seven calls leave four commands: three for the pair 3, 0 and one for 4, 1. The repeat and
    // the two calls with a zero are dropped.
    used.Add(3, 0, 8305);
    used.Add(3, 0, 8309);
    used.Add(3, 0, 8305); // once only
    used.Add(3, 0, 8310);
    used.Add(4, 1, 8305);
    used.Add(0, 0, 8305); // no type: not learned
    used.Add(4, 1, 0);    // no command
    used.SaveState();
    const QString section = used.GetCurrentSectionName();
    EXPECT_EQ(app.GetProfileInt(section, "Count", -1), 4);
    // The key is C1 followed by the position, counted from 0, so C13 is the fourth command. The
    // value holds the three numbers of Add separated by spaces.
    EXPECT_EQ(app.GetProfileString(section, "C10", {}), "3 0 8305");
    EXPECT_EQ(app.GetProfileString(section, "C13", {}), "4 1 8305");

    // Emptied in memory first, so whatever is found after loading can only come from the profile.
    used.RemoveAll();
    ASSERT_EQ(used.LoadState(), 0);
    EXPECT_TRUE(used.Contains(3, 0, 8309));
    EXPECT_TRUE(used.Contains(4, 1, 8305));
    EXPECT_FALSE(used.Contains(4, 0, 8305));
    // Commands are grouped by their first two numbers, so four commands make two records.
    EXPECT_EQ(used.Records().size(), 2u);

    const struct Case {
        const char* name;
        int count;
        std::vector<QString> entries;
        std::size_t commands;
    } cases[] = {
        {"junk among sound entries", 4, {"3 0 8305", "junk", "3 0", "3 0 8309 7"}, 1},
        {"a count past the entries", 9, {"3 0 8305", "5 0 8310"}, 2},
        {"a count below 0", -3, {"3 0 8305"}, 0},
        {"letters in a number", 2, {"3 x 8305", "3 0 83o5"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The count is written separately from the entries, so that it can disagree with them.
        app.WriteProfileInt(section, "Count", c.count);
        // Writes all ten places, blank past the row's entries, so that nothing from an earlier row
        // stays behind. With count 9 and two entries, the seven blank places must be skipped.
        for (int n = 0; n < 10; ++n)
            app.WriteProfileString(section, QStringLiteral("C1%1").arg(n),
                                   n < int(c.entries.size()) ? c.entries[n] : QString());
        // Bad entries do not make loading fail. The list is not emptied between rows, so the rows
        // expecting 0 also show that loading replaces what was in memory: the row before them
        // leaves two commands.
        ASSERT_EQ(used.LoadState(), 0);
        std::size_t commands = 0;
        for (const auto& record : used.Records())
            commands += record->commands.size();
        EXPECT_EQ(commands, c.commands);
    }
    // The list is shared by the whole program, so it is left empty for other tests.
    used.RemoveAll();
}
