/*
 * Drives the panel's toolbar through numbered sets, free control lists and changes to single
 * controls, and reads the result back from the bar. Registered controls are kept by the panel and
 * return as the same objects after a rebuild, while other buttons are made for the set or list
 * that needs them. Many operations act only on what is on the bar, so the tests show a set or a
 * list first. Commands sent by buttons and popups are collected in the frame, where the tests read
 * them.
 */
#include "kernel_api/global_container.h"
#include "kernel_api/messages.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "panel_fixture.h"
#include "panels/sys_panel_controls.h"
#include "panels/sys_panel_set_table.h"
#include "panels/syspanel_edit.h"

#include "platform/ui/command_update.h"

#include <QComboBox>

#include <algorithm>

using namespace syspanel;

namespace {

using SysPanelTest = PanelFixture;

// The bar's content as a row of the set table writes it: ids, with 0 before each new group.
std::vector<int> BarAsRow(const CSysPanelToolbar& panel) {
    std::vector<int> row;
    for (int i = 0; i < panel.controlCount(); ++i) {
        // The flag sits on the control that opens a group, so the 0 goes in front of it: 907
        // followed by 909 with a new group gives {907, 0, 909}.
        if (panel.control(i)->beginGroup())
            row.push_back(0);
        row.push_back(static_cast<int>(panel.control(i)->id()));
    }
    return row;
}

TEST_F(SysPanelTest, EveryRowOfTheSetTableShowsAsWrittenWithItsSeparators) {
    for (const SysPanelSet& row : SysPanelSetTable) {
        SCOPED_TRACE(row.set);
        // Forced, so the row is built even if its number is already the current one.
        ASSERT_TRUE(panel->ShowSet(row.set, true));
        EXPECT_EQ(panel->CurrentSet(), row.set);
        EXPECT_EQ(BarAsRow(*panel), SysPanelSetIds(row));
    }
}

TEST_F(SysPanelTest, SetSixShowsTwelveButtonsInSixGroupsThenFourControlsWithoutSeparator) {
    ASSERT_TRUE(panel->ShowSet(6, false));
    ASSERT_EQ(panel->controlCount(), 16);
    int separators = 0;
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(panel->control(i)->type(), ui::ControlType::Button);
        // These buttons are made for the set and are unknown to the registry, unlike the four
        // after them, where the bar holds the very objects the registry returns.
        EXPECT_EQ(panel->FindRegisteredControl(static_cast<int>(panel->control(i)->id())), nullptr);
        separators += panel->control(i)->beginGroup() ? 1 : 0;
    }
    EXPECT_EQ(separators, 6);
    const std::vector<unsigned> tail = {904, 1124, 914, 915};
    for (int i = 12; i < 16; ++i) {
        EXPECT_EQ(panel->control(i)->id(), tail[i - 12]);
        EXPECT_FALSE(panel->control(i)->beginGroup());
        EXPECT_EQ(panel->control(i), panel->FindRegisteredControl(static_cast<int>(tail[i - 12])));
    }
}

TEST_F(SysPanelTest, ASetWithoutRowFailsAndKeepsWhatThePanelShows) {
    // A valid set goes first, so that a failing call which cleared the bar or changed the number
    // would be noticed.
    ASSERT_TRUE(panel->ShowSet(1, false));
    const auto before = BarIds();
    // Gaps in the numbering, a number past the others, and -1, which CurrentSet reports for a free
    // list but which cannot be shown. Forcing makes no difference to them.
    for (int set : {8, 9, 12, 14, 15, 30, -1}) {
        EXPECT_FALSE(panel->ShowSet(set, true)) << set;
        EXPECT_EQ(panel->CurrentSet(), 1);
        EXPECT_EQ(BarIds(), before);
    }
}

TEST_F(SysPanelTest, TheSameSetAgainRebuildsOnlyWhenForced) {
    ASSERT_TRUE(panel->ShowSet(5, false));
    const QString tooltip = ZRGetMessage(6562);
    EXPECT_EQ(panel->findControl(970)->tooltip(), tooltip);
    // With the button gone the bar no longer matches set 5, though 5 is still the current set.
    // This makes a rebuild visible: the unforced call succeeds and leaves the gap, the forced one
    // brings the button back.
    panel->SetFilterButton(970, 0, &tooltip); // icon 0: the button goes
    EXPECT_EQ(panel->findControl(970), nullptr);
    EXPECT_TRUE(panel->ShowSet(5, false));
    EXPECT_EQ(panel->findControl(970), nullptr);
    EXPECT_TRUE(panel->ShowSet(5, true));
    ASSERT_NE(panel->findControl(970), nullptr);
    EXPECT_EQ(panel->findControl(970)->tooltip(), tooltip);
}

TEST_F(SysPanelTest, FilterButtonsSendTheirFilterCommands) {
    // The running command's update handler enables its filter buttons.
    frame->messageMap().onUpdate(FilterFirst, FilterLast, [](ui::CommandUpdate& u) { u.enable(true); });
    ASSERT_TRUE(panel->ShowSet(13, false));
    auto* button = dynamic_cast<CFilterControlButton*>(panel->findControl(970));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(panel->findControl(972)->tooltip(), ZRGetMessage(6573));
    // A disabled action does not trigger, so the update handler above has to be in place first.
    // The command sent is 1854, not the button's own id 970.
    button->action()->trigger();
    EXPECT_EQ(frame->commands, std::vector<unsigned>{1854});
    // An id with no filter command gives 0.
    EXPECT_EQ(CFilterControlButton(panel, 0).CommandId(), 0u);
}

TEST_F(SysPanelTest, AKernelListLeavesTheSetAtMinusOneAndThePreviousSetRebuildsUnforced) {
    ASSERT_TRUE(panel->ShowSet(2, false));
    EXPECT_TRUE(panel->SetControls({{907, 0, 0}, {1044, 0, 0}}));
    // The -1 is what lets the next unforced ShowSet(2) rebuild. If the number had stayed 2, the
    // set would count as already shown and the two listed controls would remain.
    EXPECT_EQ(panel->CurrentSet(), -1);
    EXPECT_EQ(BarIds(), (std::vector<unsigned>{907, 1044}));
    EXPECT_TRUE(panel->ShowSet(2, false));
    EXPECT_EQ(panel->CurrentSet(), 2);
    EXPECT_EQ(panel->controlCount(), 10);
}

TEST_F(SysPanelTest, AKernelListLongerThanThirtySlotsShowsItsFirstThirty) {
    std::vector<SysPanelControlDef> list;
    // The ids run from 3000 to 3034. The thirty slots take 3000 to 3029, so 3030 is the first one
    // dropped.
    for (int i = 0; i < 35; ++i)
        list.push_back({3000 + i, 0, i >= 30 ? 6556 : 0});
    // A list that is too long is no failure: the call returns true and leaves out the rest.
    EXPECT_TRUE(panel->SetControls(list));
    ASSERT_EQ(panel->controlCount(), 30);
    EXPECT_EQ(panel->control(29)->id(), 3029u);
    EXPECT_EQ(panel->findControl(3030), nullptr);
}

TEST_F(SysPanelTest, ListEntriesGiveIconsAndTooltipsAndEnableTheirControls) {
    panel->ShowSet(0, false);
    panel->EnableControl(907, false);
    // 907 is disabled through the panel and on the object itself, so finding it enabled later is
    // the work of its list entry.
    panel->FindRegisteredControl(907)->setEnabled(false);
    const QString before = panel->FindRegisteredControl(907)->tooltip();
    // An entry is id, icon and message, with 0 where there is nothing to set. 907 has an icon but
    // no message, so its old tooltip must stay.
    EXPECT_TRUE(panel->SetControls({{907, 218, 0}, {1250, 1250, 6557}, {966, 4137, 6558}}));
    EXPECT_TRUE(panel->findControl(907)->isEnabled());
    EXPECT_EQ(panel->findControl(907)->tooltip(), before); // no message: the icon alone
    EXPECT_EQ(panel->findControl(1250)->tooltip(), ZRGetMessage(6557));
    EXPECT_TRUE(panel->findControl(1250)->isEnabled());
    // The id decides what is built: 966 is a filter id, so its entry yields a filter button
    // without naming a class.
    EXPECT_NE(dynamic_cast<CFilterControlButton*>(panel->findControl(966)), nullptr);
}

// One reference is the registry's and a second is the bar's, so 1 means hidden and 2 means shown.
// Dropping the registry's reference would destroy a control as soon as it left the bar, along with
// its value.
TEST_F(SysPanelTest, RegisteredControlsSurviveRebuildsWithOneReferenceOffTheBar) {
    ui::Control* edit = panel->FindRegisteredControl(907);
    EXPECT_EQ(panel->ControlReferences(907), 1);
    ASSERT_TRUE(panel->ShowSet(0, false));
    EXPECT_EQ(panel->ControlReferences(907), 2);
    ASSERT_TRUE(panel->ShowSet(6, false)); // without 907
    EXPECT_EQ(panel->ControlReferences(907), 1);
    EXPECT_EQ(panel->ControlReferences(915), 2);
    panel->SetControlDouble(nullptr, 907, 12.5, -1); // a value set while the control is hidden
    EXPECT_TRUE(panel->SetControls({{907, 0, 0}}));
    EXPECT_EQ(panel->ControlReferences(907), 2);
    EXPECT_EQ(panel->ControlReferences(915), 1);
    // The same pointer and the text 12.5 show that the control was put back and not created anew.
    EXPECT_EQ(panel->findControl(907), edit);
    EXPECT_EQ(static_cast<CSyspanelEdit*>(edit)->editText(), QStringLiteral("12.5"));
    panel->HideControl(907);
    EXPECT_EQ(panel->ControlReferences(907), 1);
    panel->ShowControl(907);
    // Showing a control already on the bar must not insert it again; the count stays at 2 and does
    // not reach 3.
    panel->ShowControl(907);
    EXPECT_EQ(panel->ControlReferences(907), 2);
}

TEST_F(SysPanelTest, HatchControlsFollowTheHatchTypeOnlyWhenItsComboIsOnTheBar) {
    auto* hatch = static_cast<CHatchTypeComboBox*>(panel->FindRegisteredControl(CtlHatchType));
    // The type is chosen while its combo is off the bar, so the first update has a choice it could
    // act on and must still leave set 0 as it is.
    hatch->comboBox()->setCurrentIndex(2);
    ASSERT_TRUE(panel->ShowSet(0, false));
    const auto before = BarIds();
    panel->UpdateHatchControls();
    EXPECT_EQ(BarIds(), before);

    ASSERT_TRUE(panel->ShowSet(3, false));
    panel->UpdateHatchControls();
    EXPECT_EQ(panel->control(panel->controlCount() - 1)->id(), static_cast<unsigned>(CtlHatchPattern));
    for (int id : {1130, 956, 1131, 958, 960})
        EXPECT_NE(panel->findControl(id), nullptr) << id;
    // Going from index 2 to 0 keeps the shared 1130 and 956, takes off 1131, 958 and 960, and
    // brings in 1132 and 961.
    hatch->comboBox()->setCurrentIndex(0);
    panel->UpdateHatchControls();
    for (int id : {1130, 956, 1132, 961})
        EXPECT_NE(panel->findControl(id), nullptr) << id;
    for (int id : {1131, 958, 960})
        EXPECT_EQ(panel->findControl(id), nullptr) << id;
    hatch->comboBox()->setCurrentIndex(1);
    panel->UpdateHatchControls();
    // The count catches leftovers that a check of single ids would miss: controls of the earlier
    // types must not pile up.
    EXPECT_EQ(panel->controlCount(), 10);
}

TEST_F(SysPanelTest, ManipulatorGroupsKeepTheirTagsAndComeOffTogether) {
    ASSERT_TRUE(panel->ShowSet(0, false));
    // The test holds its own shared_ptr to each control, so tags can be read and pointers asked
    // about whatever the bar does with them.
    auto only = std::make_shared<ui::Control>(panel, ui::ControlType::Button, 5001);
    // A group of one standing first on the bar belongs to it.
    panel->removeAllControls();
    panel->AddManipControl1(only);
    // A lone member carries the opening tag only; a closing tag appears once the group has a later
    // member to bear it.
    EXPECT_EQ(only->tag(), TagGroup1Open);
    EXPECT_TRUE(panel->IsManipControl1(only.get()));
    auto second = std::make_shared<ui::Control>(panel, ui::ControlType::Button, 5002);
    auto third = std::make_shared<ui::Control>(panel, ui::ControlType::Button, 5003);
    auto other = std::make_shared<ui::Control>(panel, ui::ControlType::Button, 5004);
    panel->AddManipControl1(second);
    panel->AddManipControl2(other);
    panel->AddManipControl1(third);
    // 5003 was added after 5004 yet stands before it: a new member goes to the end of its own
    // group, not to the end of the bar, so the groups never mix.
    EXPECT_EQ(BarIds(), (std::vector<unsigned>{5001, 5002, 5003, 5004}));
    // A middle member has tag 0, so its own tag cannot tell its group. It belongs to group 1
    // because it stands between 5001, which opens the group, and 5003, which closes it.
    EXPECT_EQ(second->tag(), 0);
    EXPECT_EQ(third->tag(), TagGroup1Close);
    EXPECT_TRUE(panel->IsManipControl1(second.get()));
    EXPECT_FALSE(panel->IsManipControl1(other.get()));
    EXPECT_TRUE(panel->IsManipControl2(other.get()));
    EXPECT_FALSE(panel->IsManipControl2(nullptr));
    // A filter button goes before group 1.
    const QString tip = QStringLiteral("tip");
    panel->SetFilterButton(970, 4141, &tip);
    EXPECT_EQ(BarIds(), (std::vector<unsigned>{970, 5001, 5002, 5003, 5004}));
    // Takes off everything from the opening tag to the closing one, the untagged 5002 included,
    // and leaves the filter button and group 2.
    panel->RemoveManipControls1();
    EXPECT_EQ(BarIds(), (std::vector<unsigned>{970, 5004}));
    panel->RemoveManipControls2();
    EXPECT_EQ(BarIds(), std::vector<unsigned>{970});
}

TEST_F(SysPanelTest, StatesAreSetAndReadOnlyOnControlsOnTheBar) {
    ASSERT_TRUE(panel->ShowSet(6, false));
    panel->SetControlState(1289, true, true);
    bool checked = false, disabled = false;
    EXPECT_TRUE(panel->GetControlState(1289, &checked, &disabled));
    EXPECT_TRUE(checked);
    EXPECT_TRUE(disabled);
    EXPECT_TRUE(panel->findControl(1289)->flags() & ui::controlflag::ManualUpdate);
    EXPECT_FALSE(panel->GetControlState(907, &checked, &disabled)); // registered, not shown
    // Both outputs may be null when only the presence on the bar matters.
    EXPECT_TRUE(panel->GetControlState(1290, nullptr, nullptr));

    // The application's command-state store knows 1290 (checked) and 1291 (disabled).
    struct CommandStates : OstrelServerAppProxy {
        // Fills both outputs even for a command it does not know, so the panel has to go by the
        // return value and not by what was written.
        bool GetCommandState(unsigned command, bool* enabled, bool* isChecked) override {
            *enabled = command != 1291;
            *isChecked = command == 1290;
            return command == 1290 || command == 1291;
        }
    } states;
    GlobalContainer::Instance().RegisterAppProxy(&states);
    // These buttons follow commands with other numbers than their own ids: the results tie 923 to
    // 1290 and 924 to 1291.
    panel->SetControls({{922, 0, 0}, {923, 0, 0}, {924, 0, 0}});
    panel->UpdateFilterStates();
    // The container was given the address of a local object, so it has to let go of it before the
    // test ends.
    GlobalContainer::Instance().ResetAppProxy();
    EXPECT_TRUE(panel->findControl(922)->isEnabled()); // unknown to the store: left alone
    EXPECT_TRUE(panel->findControl(923)->isChecked());
    EXPECT_FALSE(panel->findControl(924)->isEnabled());
}

TEST_F(SysPanelTest, DisablingResetsTheValuesOfTheControlsOnTheBar) {
    ASSERT_TRUE(panel->ShowSet(0, false));
    panel->SetControlInt(nullptr, 911, 3, -1);
    panel->SetControlDouble(nullptr, 907, 4, -1);
    panel->SetControlDouble(nullptr, 961, 4, -1); // not on the bar
    panel->DisableControls();
    EXPECT_FALSE(panel->findControl(911)->isEnabled());
    // What a reset leaves depends on the control: 911 goes to the int -1, while the edit field 907
    // becomes empty.
    EXPECT_EQ(std::get<int>(panel->GetControlData(911)), -1);
    EXPECT_EQ(static_cast<CSyspanelEdit*>(panel->findControl(907))->editText(), QString());
    EXPECT_EQ(static_cast<CSyspanelEdit*>(panel->FindRegisteredControl(961))->Value().value, 4);
    // 961 kept its 4 because it was off the bar. Reset directly, it falls back to 1 and not to
    // empty, so a reset value is each control's own.
    static_cast<CSyspanelEdit*>(panel->FindRegisteredControl(961))->Reset();
    EXPECT_EQ(static_cast<CSyspanelEdit*>(panel->FindRegisteredControl(961))->Value().value, 1);
}

TEST_F(SysPanelTest, SpecialLineTypePopupsListTheKernelsTypesAndReportTheChoice) {
    ASSERT_TRUE(panel->ShowSet(1, false));
    ui::Control* list = panel->findControl(CtlSpecLineTypeList);
    ASSERT_NE(list, nullptr);
    // The popup has one entry for each kernel type in the same order, so a position in one serves
    // as an index into the other.
    ASSERT_EQ(list->popupBar()->controlCount(), static_cast<int>(SpecialLinetypes().size()));
    EXPECT_EQ(list->popupBar()->control(1)->caption(), SpecialLinetypes()[1].name);
    // Entry 1 is used because a popup that reported the first entry whatever was chosen would pass
    // with entry 0.
    list->popupBar()->control(1)->action()->trigger();
    // The entry reports under CtlSpecLineType, not under the id of the list that opened it, and
    // the chosen index is then read from that control.
    EXPECT_EQ(frame->commands, std::vector<unsigned>{CtlSpecLineType});
    EXPECT_EQ(std::get<int>(panel->GetControlData(CtlSpecLineType)), 1);
    ASSERT_TRUE(panel->ShowSet(5, false));
    ASSERT_NE(panel->findControl(CtlIconPopup), nullptr);
    EXPECT_EQ(panel->findControl(CtlIconPopup)->type(), ui::ControlType::Popup);
}

} // namespace
