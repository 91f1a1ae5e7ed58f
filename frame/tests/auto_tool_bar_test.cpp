// The automatic toolbar on a frame of its own: buttons and their limits, the idle rebuild, texts
// and menus, sticky options with their cursor and prompt, press-and-hold and images.
#include "frame/auto_tool_bar.h"
#include "kernel_api/documents/zr_cmd_msg.h"
#include "kernel_api/documents/zr_view.h"
#include "kernel_api/kernel_ui_calls.h"
#include "platform/core/texts.h"
#include "platform/ui/frame_window.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/messages.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

// A frame that records the commands its bars send.
class RecordingFrame : public ui::FrameWindow {
public:
    // The id is noted before the base class sees the message, so it is recorded whatever the base
    // then makes of it. The low word of wParam holds the command id.
    bool OnWndMsg(const ui::Message& m, ui::LResult& result) override {
        if (m.id == ui::msg::Command)
            commands.push_back(ui::loWord(m.wParam));
        return ui::FrameWindow::OnWndMsg(m, result);
    }
    std::vector<unsigned> commands;
};

// A running command that hears of its sticky option.
class StickyListener : public ZRCmdMsg {
public:
    unsigned GetCommandID() const override { return 8301; }
    // Keeps the keys in the order they come. A 0 among them stands for a release, as the sticky
    // test below shows.
    void OnStickyButton(int key) override { keys.push_back(key); }
    std::vector<int> keys;
};

// GoogleTest makes a new fixture object for each test, so every test starts with an empty bar on a
// frame of its own.
class AutoToolBarTest : public ::testing::Test {
protected:
    // The bars take over the toolbar through the unique_ptr, and m_bar is a plain pointer to it
    // that stays good as long as m_bars lives. The image list is made here because Add puts an
    // icon into it before anything else.
    AutoToolBarTest() : m_bars(&m_frame) {
        m_frame.createFrame("Frame");
        m_bar = static_cast<AutoToolBar*>(
            m_bars.addToolBar(std::make_unique<AutoToolBar>(&m_bars), Qt::LeftToolBarArea));
        m_bar->CreateImageList();
    }
    // An option with an icon from the bar's list, so that it shows as a control.
    int Add(int command, int key = 0, int flags = 0, const QString& text = "Option") {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::blue);
        const int icon = m_bar->AddIconImage(QIcon(pixmap));
        // The button carries the icon's list number, and SetButtonImage then files the same image
        // under the command id. Both are needed before Rebuild can show the option. The index
        // returned is the button's place in the list, or -1 when AddButton refuses it.
        const int index = m_bar->AddButton(new TSingleButton(command, icon, key, flags, 0, text));
        m_bar->SetButtonImage(icon, command);
        return index;
    }
    // Runs the idle pass at once instead of waiting for a message loop. A test that changes the
    // buttons and then looks at the bar's controls has to call this in between.
    void Rebuild() {
        m_bar->Invalidate();
        m_bar->OnIdleUpdate();
    }

    // The order of these members matters: m_bars is built with the frame's address, so the frame
    // must be constructed before it and destroyed after it.
    RecordingFrame m_frame;
    ui::CommandBars m_bars;
    AutoToolBar* m_bar = nullptr;
};

TEST_F(AutoToolBarTest, TakesFortyButtonsAndAnIndexOutsideTheListGivesNone) {
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ(Add(2101 + i), i);
    // Forty buttons fill the list, so both ways of adding a forty-first answer -1 and leave the
    // count as it was.
    EXPECT_EQ(m_bar->AddButton(new TSingleButton(2200, 1, 0, 0, 0)), -1);
    EXPECT_EQ(m_bar->CreateButton(1, 2201, 0, 0, 0), -1);
    EXPECT_EQ(m_bar->GetButtonCount(), 40);
    // The commands run from 2101 at index 0, so 2105 stands at index 4 and the last one, 2140, at
    // index 39. An unknown command gives -1.
    EXPECT_EQ(m_bar->FindButton(2105), 4);
    EXPECT_EQ(m_bar->FindButton(2300), -1);
    // With forty buttons the good indexes are 0 to 39, so these two are the nearest ones outside
    // on either side.
    for (const int bad : {-1, 40}) {
        EXPECT_EQ(m_bar->GetButton(bad), nullptr);
        EXPECT_EQ(m_bar->GetButtonCommand(bad), 0);
        EXPECT_EQ(m_bar->GetButtonIcon(bad), 0);
        EXPECT_EQ(m_bar->GetButtonHint(bad), QString());
        m_bar->SetButtonCheckStyle(bad, kButtonCheckStyle, 0); // nothing to change, nothing breaks
    }
    m_bar->RemoveAllButtons();
    EXPECT_EQ(m_bar->GetButtonCount(), 0);
    // CreateButton takes its second value first: the command, then the icon.
    EXPECT_EQ(m_bar->CreateButton(7, 2300, 'K', 0, 0), 0);
    EXPECT_EQ(m_bar->GetButtonCommand(0), 2300);
    EXPECT_EQ(m_bar->GetButtonIcon(0), 7);
}

TEST_F(AutoToolBarTest, TheIdleRebuildMakesControlsSeparatorsAndPlaceholders) {
    Rebuild();
    ASSERT_EQ(m_bar->controlCount(), AutoToolBar::kPlaceholders) << "no option yet";
    for (int i = 0; i < m_bar->controlCount(); ++i) {
        EXPECT_EQ(m_bar->control(i)->id(), AutoToolBar::kPlaceholderId);
        EXPECT_FALSE(m_bar->control(i)->isEnabled());
    }
    // Four buttons make three controls: the one with icon 0 gets no control and only sets
    // beginGroup on the control after it, and the options button becomes a popup that holds its
    // single sub-option.
    Add(2101);
    m_bar->AddButton(new TSingleButton(2102, 0, 0, 0, 0, "No icon: a separator"));
    Add(2103);
    m_bar->AddButton(new TOptionsButton(2104, m_bar->AddIconImage(QIcon(QPixmap(16, 16))), 'A', 0, 0, "Angle",
                                        "Fixed angle", {TAutomenuState{1, '0', 0, 0, "At 0", 2105}}));
    Rebuild();
    EXPECT_FALSE(m_bar->IsRebuildPending());
    ASSERT_EQ(m_bar->controlCount(), 3);
    EXPECT_EQ(m_bar->control(0)->id(), 2101u);
    EXPECT_EQ(m_bar->control(1)->id(), 2103u);
    EXPECT_TRUE(m_bar->control(1)->beginGroup()) << "the separator stands before it";
    EXPECT_NE(dynamic_cast<CZRAutoMenuControlPopup*>(m_bar->control(2)), nullptr);
    EXPECT_EQ(m_bar->control(2)->popupBar()->controlCount(), 1);
    EXPECT_TRUE(m_bar->control(0)->flags() & ui::controlflag::ManualUpdate);
}

TEST_F(AutoToolBarTest, StatesFollowTheStyleAsTheModeReadsIt) {
    struct Case {
        bool automenu;
        int style;
        bool checked;
        bool enabled;
    };
    // In automenu mode the pressed mark gives the check, and the check style added to it disables
    // the control. In the other mode the check style alone gives the check, and the pressed mark
    // changes nothing.
    const Case cases[] = {
        {true, 0, false, true},
        {true, kButtonCheckStyle, false, true},
        {true, kButtonPressedMark, true, true},
        {true, kButtonPressedMark | kButtonCheckStyle, true, false},
        {false, kButtonCheckStyle, true, true},
        {false, kButtonPressedMark, false, true},
    };
    for (const Case& c : cases) {
        m_bar->RemoveAllButtons();
        m_bar->SetAutomenuMode(c.automenu ? 1 : 0);
        // RemoveAllButtons has emptied the list, so Add returns 0 here. The style has to be set
        // before Rebuild, which turns it into the control's state.
        m_bar->GetButton(Add(2101))->SetStyle(c.style);
        Rebuild();
        ASSERT_EQ(m_bar->controlCount(), 1);
        EXPECT_EQ(m_bar->control(0)->isChecked(), c.checked) << c.automenu << " " << c.style;
        EXPECT_EQ(m_bar->control(0)->isEnabled(), c.enabled) << c.automenu << " " << c.style;
    }
}

TEST_F(AutoToolBarTest, TooltipsEndWithTheKeyUnlessTheTextNamesOne) {
    struct Case {
        int command;
        int key;
        int flags;
        const char* text;
        const char* tooltip;
    };
    // The key is shown in upper case after one space, with the text's trailing spaces cut first. A
    // text that ends in a key of its own stays as it is, and key 0 adds nothing. Command 1116 and
    // the special-key flag put Ctrl+Enter in place of the key 'E', without a space before it.
    const Case cases[] = {
        {2101, 'c', 0, "Chain", "Chain <C>"},
        {2102, 'H', 0, "Axis   ", "Axis <H>"},
        {2103, 'H', 0, "Axis <Tab>", "Axis <Tab>"},
        {2104, 0, 0, "No key", "No key"},
        {1116, 'E', 0, "Finish", "Finish<Ctrl+Enter>"},
        {2105, 'E', TAutomenuState::kSpecialKeyText, "Finish", "Finish<Ctrl+Enter>"},
    };
    for (const Case& c : cases) {
        m_bar->RemoveAllButtons();
        // No Rebuild is needed here, since the tooltip is looked up in the button list by command
        // and not on a control.
        m_bar->AddButton(new TSingleButton(c.command, 1, c.key, c.flags, 0, c.text));
        EXPECT_EQ(m_bar->GetButtonTooltip(c.command), c.tooltip) << c.text;
    }
    EXPECT_EQ(m_bar->GetButtonTooltip(2999), QString());
    EXPECT_EQ(m_bar->GetPromptTextId(2999), -1);
}

TEST_F(AutoToolBarTest, TheMenuListsEveryOptionAndTheSubOptionsUnderTheirCaption) {
    EXPECT_EQ(m_bar->CreateMenu(), nullptr) << "no buttons, no menu";
    // The menu takes the text up to the line break, so the second line does not show in the item.
    m_bar->AddButton(new TSingleButton(2101, 1, 'C', 0, 0, "Chain\nEach line from the last"));
    m_bar->AddButton(new TSingleButton(2102, 1, 'X', TAutomenuState::kNotInMenus, 0, "Hidden"));
    // The empty state between the two sub-options becomes a separator in the popup, which is why
    // three entries are expected for two commands.
    m_bar->AddButton(new TOptionsButton(2103, 1, 'A', 0, 0, "Angle", "Fixed angle",
                                        {TAutomenuState{1, '4', 0, 0, "At 45", 2104}, TAutomenuState{0},
                                         TAutomenuState{1, '9', 0, 0, "At 90", 2105}}));
    const std::unique_ptr<ui::MenuTemplate> menu = m_bar->CreateMenu();
    ASSERT_NE(menu, nullptr);
    // Three buttons give two items, because the one flagged kNotInMenus is left out.
    ASSERT_EQ(menu->items.size(), 2u);
    EXPECT_EQ(menu->items[0].id, 2101u);
    EXPECT_EQ(menu->items[0].text, "Chain <C>");
    EXPECT_EQ(menu->items[1].kind, ui::MenuItem::Kind::Popup);
    EXPECT_EQ(menu->items[1].text, "Fixed angle");
    ASSERT_EQ(menu->items[1].items.size(), 3u);
    EXPECT_EQ(menu->items[1].items[0].text, "At 45 <4>");
    EXPECT_EQ(menu->items[1].items[1].kind, ui::MenuItem::Kind::Separator);
    EXPECT_EQ(menu->items[1].items[2].id, 2105u);
}

TEST_F(AutoToolBarTest, AStickyOptionHoldsCursorAndPromptUntilReleasedAndGivesTheCursorBackToItsView) {
    // The flags hold the sticky bit and the cursor id together. This option names no cursor and
    // gets the default one, while the next carries 1006 and gets that.
    Add(2101, 'C', TAutomenuState::kSticky, "Chain: from the last end");
    Add(2102, 'H', TAutomenuState::kSticky | 1006, "Other sticky");
    Add(2103, 'X', 0, "Plain");
    CZRView pressedIn, other;
    StickyListener command;
    // The view leads the press to the running command, whose OnStickyButton then receives the key.
    pressedIn.SetCommand(&command);
    pressedIn.SetCursorId(12);
    // This prompt and cursor 12 are the state that must come back at the end, after two sticky
    // presses have replaced them.
    out_prompt("Give the start point");

    EXPECT_EQ(m_bar->Press(2103, &pressedIn), std::optional<int>('X')) << "a plain option gives its key";
    EXPECT_EQ(m_bar->Press(2999, &pressedIn), std::nullopt);
    EXPECT_EQ(m_bar->Press(2101, &pressedIn), std::nullopt) << "a sticky one is the command's to hear";
    EXPECT_EQ(m_bar->GetStickyKey(), 'C');
    EXPECT_EQ(m_bar->GetStickyCursor(), AutoToolBar::kDefaultStickyCursor) << "cursor id 0 is 1005";
    EXPECT_EQ(pressedIn.GetCursorId(), AutoToolBar::kDefaultStickyCursor);
    EXPECT_EQ(CurrentPrompt(), "Chain: from the last end");
    EXPECT_EQ(m_bar->PressedIndex(), 0);
    EXPECT_TRUE(m_bar->GetButtonStyle(0) & kButtonPressedMark);
    EXPECT_EQ(command.keys, std::vector<int>{'C'});

    // Another sticky option releases the first one.
    m_bar->Press(2102, &pressedIn);
    EXPECT_EQ(m_bar->GetStickyCursor(), 1006);
    EXPECT_FALSE(m_bar->GetButtonStyle(0) & kButtonPressedMark);
    EXPECT_TRUE(m_bar->GetButtonStyle(1) & kButtonPressedMark);
    // The 0 between the two keys tells the command that 'C' was released before 'H' took its
    // place.
    EXPECT_EQ(command.keys, (std::vector<int>{'C', 0, 'H'}));

    // Finished from another view, the cursor still goes back where it was taken.
    EXPECT_EQ(m_bar->FinishSticky(&other), 'H');
    EXPECT_EQ(pressedIn.GetCursorId(), 12);
    EXPECT_EQ(other.GetCursorId(), 0);
    EXPECT_EQ(CurrentPrompt(), "Give the start point") << "the prompt from before the presses";
    EXPECT_EQ(m_bar->GetStickyCursor(), 0);
    EXPECT_EQ(m_bar->GetStickyKey(), 'H') << "the key stays until Reset";
    m_bar->ResetSticky();
    EXPECT_EQ(m_bar->GetStickyKey(), 0);
    EXPECT_FALSE(m_bar->GetButtonStyle(1) & kButtonPressedMark);
    // With no option held any more, finishing gives 0 in place of a key.
    EXPECT_EQ(m_bar->FinishSticky(&pressedIn), 0);
    // The command is declared after the view and so is destroyed first. Taking it off here keeps
    // the view from holding a pointer to an object that is gone.
    pressedIn.SetCommand(nullptr);
}

TEST_F(AutoToolBarTest, AShortClickRunsAHeldButtonAndAHoldOpensItsOptions) {
    m_bar->AddButton(new TOptionsButton(2103, m_bar->AddIconImage(QIcon(QPixmap(16, 16))), 'A', 0, 0, "Angle",
                                        "Fixed angle", {TAutomenuState{1, '4', 0, 0, "At 45", 2104}}));
    Rebuild();
    auto* popup = dynamic_cast<CZRAutoMenuControlPopup*>(m_bar->control(0));
    ASSERT_NE(popup, nullptr);

    // The press runs nothing yet. It makes this popup the current one, and what comes next
    // decides: the button going up sends the command, the timer opens the options.
    popup->OnClick();
    EXPECT_EQ(CZRAutoMenuControlPopup::Current(), popup);
    EXPECT_TRUE(popup->IsPressed());
    popup->OnLButtonUp();
    EXPECT_EQ(m_frame.commands, std::vector<unsigned>{2103});
    EXPECT_EQ(CZRAutoMenuControlPopup::Current(), nullptr);

    popup->OnClick();
    // The timer message is sent by hand, so the test does not depend on real time passing.
    m_bar->send(ui::msg::Timer, AutoToolBar::kHoldTimer);
    EXPECT_TRUE(popup->IsPopupOpenRequested());
    EXPECT_EQ(CZRAutoMenuControlPopup::Current(), nullptr);
    popup->OnLButtonUp();
    EXPECT_EQ(m_frame.commands.size(), 1u) << "the hold ran nothing";

    // A rebuild during a hold ends it: no timer fires on a control that is gone.
    popup->OnClick();
    // The rebuild replaces the bar's controls, so popup must not be used from here on. The checks
    // below go through the static Current and the bar instead.
    Rebuild();
    EXPECT_EQ(CZRAutoMenuControlPopup::Current(), nullptr);
    m_bar->send(ui::msg::Timer, AutoToolBar::kHoldTimer);
    EXPECT_EQ(m_frame.commands.size(), 1u);
}

TEST_F(AutoToolBarTest, BitmapStripsSplitIntoSixteenPixelImages) {
    // A width of 48 holds three images. The middle one, from x 16 to 31, is painted red so that it
    // can be told from its neighbours.
    QPixmap strip(48, 16);
    strip.fill(QColor(0xC0, 0xC0, 0xC0));
    {
        // The inner block ends the painter before the strip is read, since a pixmap should not be
        // used elsewhere while a painter is active on it.
        QPainter painter(&strip);
        painter.fillRect(QRect(16, 0, 16, 16), Qt::red);
    }
    // Four places are offered for three images, and the -1 in each shows that the call wrote to
    // all of them, the unused one included.
    int ids[4] = {-1, -1, -1, -1};
    EXPECT_TRUE(m_bar->AddBitmapImages(strip, ids, 4));
    EXPECT_EQ(ids[0], AutoToolBar::kFirstListImage);
    EXPECT_EQ(ids[1], AutoToolBar::kFirstListImage + 1);
    EXPECT_EQ(ids[2], AutoToolBar::kFirstListImage + 2);
    EXPECT_EQ(ids[3], 0) << "past the strip's end";
    EXPECT_EQ(m_bar->AddIconImage(QIcon()), -1);

    m_bar->SetButtonImage(ids[1], 2101);
    const QImage red = m_bars.images().icon(2101).pixmap(16, 16).toImage();
    // Red at the centre shows that ids[1] stands for the second image of the strip and that it is
    // now filed under command 2101.
    EXPECT_EQ(red.pixelColor(8, 8), QColor(Qt::red));
    m_bar->SetButtonImage(ids[0], 0);
    // An image number of -1, which AddIconImage gives for an empty icon, files nothing under the
    // command.
    m_bar->SetButtonImage(-1, 2102);
    EXPECT_FALSE(m_bars.images().hasIcon(2102));
}

} // namespace
