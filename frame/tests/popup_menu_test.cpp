// Context menus tracked for the kernel: the chosen command returned or sent, marked as used, the
// menu's images, the frame's context-menu flag and the commands a kernel menu leaves behind.
#include "frame/frame_host.h"
#include "frame/frame_parts_proxy.h"
#include "frame/main_frame.h"
#include "kernel_api/documents/zr_context_menu.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/command_bars.h"
#include "platform/ui/command_update.h"
#include "platform/ui/message_loop.h"

#include <QIcon>
#include <QPixmap>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Kind = ui::MenuItem::Kind;
// Passed in flags to have the chosen id returned to the caller without being sent to the owner.
constexpr unsigned kReturnCommand = 0x100;
// kThird is in the menu but no test chooses it, so it shows that unrelated commands stay unmarked.
// kSend and kPost are in no menu; they can arrive only as commands a kernel menu leaves behind.
constexpr unsigned kFirst = 50001, kSecond = 50002, kThird = 50005, kSend = 50003, kPost = 50004;

// Chooses a queued command and notes what the frame looked like while the menu was open.
class Chooser : public platform::UserInteraction {
public:
    platform::DialogResult MessageBox(const platform::MessageBoxRequest&) override {
        return platform::DialogResult::Ok;
    }
    QString ChooseFile(const platform::FileChooserRequest&) override { return {}; }
    // Keeps a copy of the request, so tests can inspect the menu after tracking has ended. The
    // frame's flag is sampled here because this call is the one moment when the menu counts as
    // open. Returning 0 stands for closing the menu without a choice.
    unsigned PopupMenu(const platform::PopupMenuRequest& request) override {
        shown.push_back(request);
        const CMainFrame* frame = GetMainFrame();
        flagWhileOpen.push_back(frame && frame->IsControlCreationOverride());
        return choice;
    }
    unsigned choice = 0;
    std::vector<platform::PopupMenuRequest> shown;
    // Runs parallel to shown, with one entry for each menu tracked.
    std::vector<bool> flagWhileOpen;
};

struct PopupMenuFixture : ::testing::Test {
    void SetUp() override {
        GetFrameHost() = FrameHost{};
        auto made = std::make_unique<Chooser>();
        // The plain pointer is taken before ownership moves into the scope object, and stays valid
        // as long as user lives.
        chooser = made.get();
        user = std::make_unique<platform::ScopedUserInteraction>(std::move(made));
        ASSERT_TRUE(frame.Create());
        ui::setMainWindow(&frame);
        // Each id gets a handler that records it, so commands lists what reached the frame and in
        // what order. The update handler enables the entries.
        for (unsigned id : {kFirst, kSecond, kThird, kSend, kPost}) {
            frame.messageMap().onCommand(id, [this](unsigned command) { commands.push_back(command); });
            frame.messageMap().onUpdate(id, [](ui::CommandUpdate& u) { u.enable(true); });
        }
    }
    void TearDown() override {
        // The frame is a member and is destroyed after TearDown, so the global pointer to it has
        // to be cleared first.
        ui::setMainWindow(nullptr);
        GetFrameHost() = FrameHost{};
    }
    // Tracks at a fixed point with a null owner, which makes the main frame the owner, and returns
    // what the proxy answers.
    unsigned Track(ui::MenuTemplate& menu, unsigned flags, unsigned options = 0,
                   const ZRIconCommandPair* icons = nullptr, const unsigned* bitmaps = nullptr) {
        return GetFramePartsProxy().TrackPopupMenu(&menu, flags, 10, 10, nullptr, bitmaps, nullptr, icons,
                                                   nullptr, options);
    }
    // Searches the menu shown last, so at least one must have been tracked. An id that is absent
    // yields a default item, static so that the returned reference stays valid.
    const platform::PopupMenuItem& Shown(unsigned id) const {
        for (const platform::PopupMenuItem& item : chooser->shown.back().items)
            if (item.id == id)
                return item;
        static const platform::PopupMenuItem none;
        return none;
    }

    CMainFrame frame;
    Chooser* chooser = nullptr;
    std::unique_ptr<platform::ScopedUserInteraction> user;
    std::vector<unsigned> commands;
    // The commands sit inside a single popup, and the menu shown is expected to hold that popup's
    // three entries, not the popup itself.
    ui::MenuTemplate menu{{{Kind::Popup,
                            0,
                            "Menu",
                            {{Kind::Command, kFirst, "First", {}},
                             {Kind::Command, kSecond, "Second", {}},
                             {Kind::Command, kThird, "Third", {}}}}}};
};

} // namespace

TEST_F(PopupMenuFixture, TheChosenCommandIsReturnedOrSentAndAReturnedOneIsMarkedAsUsed) {
    // The list ends at the pair of zeros.
    const ZRIconCommandPair icons[] = {{299, kSecond}, {0, 0}};
    // Marks last for the whole test because the cases share one frame. For this reason kFirst is
    // sent before it is returned, and kSecond is chosen without the return flag before it is
    // chosen with it.
    const struct Case {
        const char* name;
        unsigned flags;
        const ZRIconCommandPair* icons;
        unsigned choice;
        std::vector<unsigned> sent;
        bool markedUsed;
    } cases[] = {
        // Each case chooses a command no case before it marked.
        {"sent to the owner", 0, nullptr, kFirst, {kFirst}, false},
        {"returned", kReturnCommand, nullptr, kFirst, {}, true},
        {"nothing chosen", kReturnCommand, nullptr, 0, {}, false},
        {"with images, no notifications", 0, icons, kSecond, {}, false},
        {"with images, returned", kReturnCommand, icons, kSecond, {}, true},
    };
    ui::CommandBars& bars = *frame.commandBars();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        commands.clear();
        chooser->choice = c.choice;
        // The chosen id comes back in every case, even where it was also sent; the flag decides
        // about sending and marking.
        EXPECT_EQ(Track(menu, c.flags, 0, c.icons), c.choice);
        EXPECT_EQ(commands, c.sent);
        // The test for a choice comes first so that id 0 is not looked up when nothing was chosen.
        EXPECT_EQ(c.choice && bars.isCommandUsed(c.choice), c.markedUsed);
        EXPECT_FALSE(bars.isCommandUsed(kThird));
    }
}

TEST_F(PopupMenuFixture, TheDefaultEntryIsMarkedForTheMenuToDrawBold) {
    // Not among the ids the fixture registers, so the handler set below is the one that describes
    // it.
    constexpr unsigned kDefault = 50006;
    frame.messageMap().onUpdate(kDefault, [](ui::CommandUpdate& u) { u.setDefault(true); });
    // Unlike the fixture's menu, this one has its commands at the top level.
    ui::MenuTemplate withDefault{
        {{Kind::Command, kFirst, "First", {}}, {Kind::Command, kDefault, "Default", {}}}};
    Track(withDefault, kReturnCommand);
    EXPECT_FALSE(Shown(kFirst).isDefault);
    EXPECT_TRUE(Shown(kDefault).isDefault);
}

TEST_F(PopupMenuFixture, CheckedAndRadioEntriesAreMarkedAndOthersNot) {
    struct Case {
        unsigned id;
        std::function<void(ui::CommandUpdate&)> update;
        bool marked;
    };
    // Each state has its own id, so one tracked menu covers them all. Radio and check marks both
    // end up in the item's checked field, and the last case shows that an update which touches
    // neither leaves it unset.
    const std::vector<Case> cases{
        {50011, [](ui::CommandUpdate& u) { u.setRadio(true); }, true},
        {50012, [](ui::CommandUpdate& u) { u.setRadio(false); }, false},
        {50013, [](ui::CommandUpdate& u) { u.setCheck(1); }, true},
        {50014, [](ui::CommandUpdate& u) { u.setCheck(0); }, false},
        {50015, [](ui::CommandUpdate& u) { u.enable(); }, false},
    };
    // Hides the fixture's member of the same name for the rest of this test.
    ui::MenuTemplate menu;
    for (const Case& c : cases) {
        frame.messageMap().onUpdate(c.id, c.update);
        menu.items.push_back({Kind::Command, c.id, "Entry", {}});
    }
    Track(menu, kReturnCommand);
    for (const Case& c : cases)
        EXPECT_EQ(Shown(c.id).checked, c.marked) << c.id;
}

TEST_F(PopupMenuFixture, TheMenusImagesComeFromTheBarsTheIconsAndNoWhereElse) {
    ui::CommandBars& bars = *frame.commandBars();
    QPixmap red(16, 16);
    red.fill(Qt::red);
    // Only kFirst gets an image from the bars, and the icon lists name only kSecond. Which entry
    // shows an image therefore tells which source was used.
    bars.images().setIcon(kFirst, QIcon(red));
    const ZRIconCommandPair icons[] = {{299, kSecond}, {0, 0}};
    const ZRIconCommandPair missingIcon[] = {{65000, kSecond}, {0, 0}};
    const unsigned missingBitmap[] = {65000, 0};
    // Option 2 lets the bars' images fill in, but only beside a list of icons: with icons kFirst
    // gains its image, and with neither icons nor bitmaps it stays bare. An id that cannot be
    // loaded leaves its entry without an image and does not stop the menu.
    const struct Case {
        const char* name;
        unsigned options;
        const ZRIconCommandPair* icons;
        const unsigned* bitmaps;
        bool firstHasImage, secondHasImage;
    } cases[] = {
        {"icons only", 0, icons, nullptr, false, true},
        {"icons and the bars' images", 2, icons, nullptr, true, true},
        {"a missing icon", 2, missingIcon, nullptr, true, false},
        {"a missing bitmap", 0, nullptr, missingBitmap, false, false},
        {"no images asked: the bars track it", 2, nullptr, nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Track(menu, kReturnCommand, c.options, c.icons, c.bitmaps);
        // Checked first, since Shown() would answer a missing entry with a default item, which has
        // no image either.
        ASSERT_EQ(chooser->shown.back().items.size(), 3u) << "the lone popup's entries";
        // An empty variant does not convert to QIcon, so this tells whether an image was attached.
        EXPECT_EQ(Shown(kFirst).icon.canConvert<QIcon>(), c.firstHasImage);
        EXPECT_EQ(Shown(kSecond).icon.canConvert<QIcon>(), c.secondHasImage);
        EXPECT_TRUE(Shown(kFirst).enabled) << "states still come from the owner's routing";
    }
}

TEST_F(PopupMenuFixture, TheContextMenuFlagHoldsForTheCallAndStripsNewControls) {
    // Option 1 raises the flag for this call; the second call without it must not inherit it.
    Track(menu, kReturnCommand, 1);
    Track(menu, kReturnCommand, 0);
    EXPECT_EQ(chooser->flagWhileOpen, (std::vector<bool>{true, false}));
    EXPECT_FALSE(frame.IsControlCreationOverride());

    // Creates a control while the flag has the given value and returns the flags the control was
    // given. The override is put back before returning so that one call does not affect the next.
    const auto made = [this](bool override) {
        frame.SetControlCreationOverride(override);
        auto popup = frame.commandBars()->createPopup();
        ui::Control* control = popup->addControl(ui::ControlType::Button, kFirst);
        control->setTooltip("kept only without the flag");
        auto fresh = frame.commandBars()->createControl(popup.get(), ui::ControlType::Button, kSecond);
        frame.SetControlCreationOverride(false);
        return fresh->flags();
    };
    EXPECT_EQ(made(true) & ui::controlflag::ManualUpdate, ui::controlflag::ManualUpdate);
    EXPECT_EQ(made(false) & ui::controlflag::ManualUpdate, 0u);
}

// Each case lists the commands seen right after tracking and again after the posted ones are
// drained. In the first case kSend arrives at once and kPost joins it only after the drain.
TEST_F(PopupMenuFixture, AKernelMenuSendsAndPostsItsCommandsOnceItClosedAndOnlyForTheFrame) {
    const struct Case {
        const char* name;
        CZRContextMenu::Command send, post;
        bool frameOwns;
        std::vector<unsigned> beforeDrain, afterDrain;
    } cases[] = {
        {"send and post", {kSend, 7}, {kPost, 8}, true, {kSend}, {kSend, kPost}},
        {"post only", {}, {kPost, 0}, true, {}, {kPost}},
        {"another owner", {kSend, 0}, {kPost, 0}, false, {}, {}},
    };
    ui::Window other;
    // A child of the frame, yet a different window, so being inside the frame must not be enough
    // to receive the commands.
    ASSERT_TRUE(other.createChild(&frame, 1, "Other"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        commands.clear();
        CZRContextMenu context;
        context.items = menu.items;
        // Has to be set before tracking, which picks the commands up when the menu closes.
        context.SetSendCommand(c.send, c.post);
        // With nothing chosen, what arrives can come only from the send and post commands.
        chooser->choice = 0;
        GetFramePartsProxy().TrackPopupMenu(&context, kReturnCommand, 0, 0, c.frameOwns ? nullptr : &other,
                                            nullptr, nullptr, nullptr, nullptr, 0);
        EXPECT_EQ(commands, c.beforeDrain);
        ui::drainPostedMessages();
        EXPECT_EQ(commands, c.afterDrain);
        // The next menu finds the record disarmed.
        Track(menu, kReturnCommand);
        // A record still armed would add kSend or kPost a second time, so the list must be
        // unchanged after this drain too.
        ui::drainPostedMessages();
        EXPECT_EQ(commands, c.afterDrain);
    }
}

// Uses no fixture, as loading a menu needs neither a frame nor a user interaction.
TEST(MenuResources, AKernelMenuLoadsItsResourceOrNothing) {
    CZRContextMenu context;
    EXPECT_TRUE(context.InitMenu(1514));
    EXPECT_FALSE(context.items.empty());
    // The same object is loaded twice on purpose: a failed load must also drop the entries of the
    // earlier one.
    EXPECT_FALSE(context.InitMenu(65000));
    EXPECT_TRUE(context.items.empty());
    // No commands were set, so the answer is false; null may be passed for both results.
    EXPECT_FALSE(context.GetSendCommand(nullptr, nullptr));
}
