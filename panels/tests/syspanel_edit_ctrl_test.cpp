/*
 * Drives a panel edit through real key events, focus changes and its context menu, and checks the
 * text shown, the value committed and the commands that reach the frame. The fixture puts the
 * value 12 into edit 907 and then gives its line edit the focus, so the tests start from that
 * state. Key and focus effects are read only after the event loop has run where they depend on
 * posted events. Popup menus are answered by the fixture's scripted answers, which also record the
 * items offered.
 */
#include "kernel_api/messages.h"
#include "panel_fixture.h"
#include "panels/syspanel_edit.h"
#include "panels/syspanel_edit_ctrl.h"

#include <QLineEdit>
#include <QTest>

using namespace syspanel;

namespace {

// The edit on a shown panel, with the keyboard focus in it.
class EditKeysTest : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        panel->ShowSet(2, false); // 907, 909, 915 among them
        // The frame must be on screen before the focus is set further down, since a widget in a
        // hidden window cannot hold the keyboard focus.
        ShowFrame();
        edit = static_cast<CSyspanelEdit*>(panel->findControl(CtlEdit907));
        line = edit->editWindow()->lineEdit();
        edit->SetData(nullptr, SysPanelValue{12, -1, {}});
        line->setFocus();
        QApplication::processEvents();
        // A fatal check: without the focus, the keys sent by the tests would prove nothing about
        // the edit.
        ASSERT_TRUE(line->hasFocus());
    }
    CSyspanelEdit* edit = nullptr;
    QLineEdit* line = nullptr;
};

// Return alone must commit: the command for 907 is already in the frame's list before GetData is
// called, and it stands there exactly once.
TEST_F(EditKeysTest, EnterLeavesTheFieldAndTheChangeReachesTheMainWindow) {
    line->selectAll();
    QTest::keyClicks(line, QStringLiteral("50"));
    QTest::keyClick(line, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(line->hasFocus());
    EXPECT_EQ(edit->editText(), QStringLiteral("50"));
    EXPECT_EQ(frame->commands, std::vector<unsigned>{CtlEdit907});
    EXPECT_EQ(std::get<SysPanelValue>(edit->GetData()).value, 50);
}

// The typed 77 is dropped, the 12 from SetUp comes back, and the focus still leaves the field as
// it does with Return.
TEST_F(EditKeysTest, EscRestoresTheValueAndSendsNothing) {
    line->selectAll();
    QTest::keyClicks(line, QStringLiteral("77"));
    QTest::keyClick(line, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(line->hasFocus());
    EXPECT_EQ(edit->editText(), QStringLiteral("12"));
    EXPECT_TRUE(frame->commands.empty());
}

TEST_F(EditKeysTest, TheEditTakesItsKeysAndTheInertOnesDoNothing) {
    struct Case {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        bool allSelected;
    } cases[] = {
        {"F9", Qt::Key_F9, Qt::NoModifier, "12", false},
        {"F12", Qt::Key_F12, Qt::NoModifier, "12", false},
        {"F6", Qt::Key_F6, Qt::NoModifier, "12", false},
        {"Alt+F9", Qt::Key_F9, Qt::AltModifier, "12", false},
        {"F11 without an angle dialog", Qt::Key_F11, Qt::NoModifier, "12", false},
        {"Ctrl+A", Qt::Key_A, Qt::ControlModifier, "12", true},
        {"A alone types", Qt::Key_A, Qt::NoModifier, "12a", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the text back to 12 for each case, so that one case's typing cannot leak into the
        // next.
        edit->DisplayValue();
        line->deselect();
        // The cursor goes to the end so that a typed letter is appended: 12 becomes 12a, not a12.
        line->end(false);
        QTest::keyClick(line, c.key, c.modifiers);
        EXPECT_EQ(edit->editText(), c.text);
        // Comparing the selection with the whole text works as a test for "all selected" because
        // the text is never empty here.
        EXPECT_EQ(line->selectedText() == line->text(), c.allSelected);
        EXPECT_TRUE(line->hasFocus());
    }
    EXPECT_TRUE(frame->commands.empty());
}

// With flags 9, the value 99999 shows as the default text. Focus empties the field for typing, and
// leaving it empty brings the default text back.
TEST_F(EditKeysTest, DefaultTextsEmptyOnFocusAndComeBackWhenLeftEmpty) {
    auto* flags9 = static_cast<CSyspanelEdit*>(panel->findControl(CtlEdit915));
    flags9->SetData(nullptr, SysPanelValue{99999, -1, {}});
    EXPECT_EQ(flags9->editText(), ZRGetMessage(MsgDefaultText));
    flags9->editWindow()->lineEdit()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(flags9->editText(), QString());
    line->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(flags9->editText(), ZRGetMessage(MsgDefaultText));

    // Out of bounds at focus loss: the last committed text comes back, nothing is committed.
    auto* notNegative = static_cast<CSyspanelEdit*>(panel->FindRegisteredControl(CtlEdit958));
    panel->ShowControl(CtlEdit958);
    notNegative->SetData(nullptr, SysPanelValue{3, -1, {}});
    // GetData commits the 3, which makes it the text to return to when the -4 is refused at focus
    // loss.
    notNegative->GetData();
    notNegative->editWindow()->lineEdit()->setFocus();
    QApplication::processEvents();
    notNegative->editWindow()->lineEdit()->selectAll();
    QTest::keyClicks(notNegative->editWindow()->lineEdit(), QStringLiteral("-4"));
    line->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(notNegative->editText(), QStringLiteral("3"));
}

TEST_F(EditKeysTest, TheContextMenuOffersTheEditsCommandsAndToggleTheSpinButtons) {
    CSyspanelEditCtrl& ctrl = *edit->EditCtrl();
    line->deselect();
    // The choice is queued first because the menu is answered from the queue while onContextMenu
    // runs.
    answers->QueuePopupChoice(CmdToggleSpin);
    ctrl.onContextMenu(0, 0);
    ASSERT_EQ(answers->Popups().size(), 1u);
    std::map<unsigned, platform::PopupMenuItem> items;
    for (const auto& item : answers->Popups()[0].items)
        items[item.id] = item;
    for (unsigned dropped : {CmdF6, CmdF9, CmdAltF9, CmdF12})
        EXPECT_EQ(items.count(dropped), 0u) << dropped;
    for (unsigned noSelection : {CmdCut, CmdCopy, CmdClear})
        EXPECT_FALSE(items.at(noSelection).enabled) << noSelection;
    EXPECT_TRUE(items.at(CmdPaste).enabled);
    EXPECT_FALSE(items.at(CmdInsertText).enabled); // no active document
    EXPECT_EQ(items.at(CmdToggleSpin).text, QStringLiteral("Spin buttons"));
    // The item was recorded as the menu opened, so it still shows the check mark, while the
    // buttons are already hidden by the chosen command.
    EXPECT_TRUE(items.at(CmdToggleSpin).checked);
    EXPECT_FALSE(edit->spinButtonsShown());

    line->selectAll();
    ctrl.onContextMenu(0, 0);
    for (const auto& item : answers->Popups()[1].items)
        if (item.id == CmdCut || item.id == CmdCopy)
            EXPECT_TRUE(item.enabled);
    // The toggle is the last item, and it now reflects the hidden buttons.
    EXPECT_FALSE(answers->Popups()[1].items.back().checked);
}

TEST_F(EditKeysTest, UpAndDownWalkTheHistoryOfEnteredValues) {
    CSyspanelEditCtrl& ctrl = *edit->EditCtrl();
    // The walk starts at the entry equal to the current text: Down goes from 12 to 20 and stays
    // there at the end, then two Ups pass 12 and reach 10.
    ctrl.History().items = {QStringLiteral("10"), QStringLiteral("12"), QStringLiteral("20")};
    QTest::keyClick(line, Qt::Key_Down);
    EXPECT_EQ(edit->editText(), QStringLiteral("20"));
    QTest::keyClick(line, Qt::Key_Down);
    EXPECT_EQ(edit->editText(), QStringLiteral("20"));
    QTest::keyClick(line, Qt::Key_Up);
    QTest::keyClick(line, Qt::Key_Up);
    EXPECT_EQ(edit->editText(), QStringLiteral("10"));
    // History entries use command ids from 1 upwards, so id 2 picks index 1, the text 12.
    EXPECT_TRUE(ctrl.OnEditCommand(2)); // history entry 1
    EXPECT_EQ(edit->editText(), QStringLiteral("12"));
    EXPECT_FALSE(ctrl.OnEditCommand(CmdF9));
    EXPECT_FALSE(ctrl.OnEditCommand(4000));
}

} // namespace
