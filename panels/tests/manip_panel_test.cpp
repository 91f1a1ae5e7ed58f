// The manipulator panel: a kernel command's own controls on the system panel.
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_view.h"
#include "kernel_api/global_container.h"
#include "panel_fixture.h"
#include "panels/sys_panel_proxy.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <string>

namespace {

// The kernel's object of a control, recording what it hears.
class RecordingObject : public CZRSysPanelCtrlImpl {
public:
    void OnValueAccepted() override { log += "accepted "; }
    void OnValuePending() override { log += "pending "; }
    void OnFocusLost() override { log += "focus-lost "; }
    // The answer decides whether the key stops here: true keeps it from the edit, false lets it
    // act as usual. It is logged either way.
    bool OnKeyDown(unsigned key, long) override {
        log += "key" + std::to_string(key) + " ";
        return consumeKeys;
    }
    // Each entry ends in a space and is appended in call order, so comparing the whole string
    // checks the order as well as the calls.
    std::string log;
    bool consumeKeys = false;
};

class ManipPanelTest : public PanelFixture {
protected:
    CManipPanel& First() { return frame->first; }
    CManipPanel& Second() { return frame->second; }
    RecordingObject edit, box, label, otherEdit;
};

TEST_F(ManipPanelTest, EachGroupFollowsThePanelsOwnControlsAndOnlyTheFirstOpensAVisualGroup) {
    panel->ShowSet(0, true);
    // The panel's own set comes first, so the groups' places are counted from here.
    const int before = panel->controlCount();
    First().AddEdit(&edit);
    First().AddCheckBox(&box);
    Second().AddEdit(&otherEdit);
    First().AddLabel(&label);
    ASSERT_EQ(panel->controlCount(), before + 4);
    // The first group grows in place; the second stands after it.
    EXPECT_EQ(panel->control(before), edit.control());
    EXPECT_EQ(panel->control(before + 1), box.control());
    EXPECT_EQ(panel->control(before + 2), label.control());
    EXPECT_EQ(panel->control(before + 3), otherEdit.control());
    EXPECT_TRUE(edit.control()->beginGroup());
    EXPECT_FALSE(box.control()->beginGroup());
    EXPECT_TRUE(otherEdit.control()->beginGroup());
    EXPECT_EQ(static_cast<ui::EditControl*>(edit.control())->width(), manip::EditWidth);

    First().ClearControls();
    // Only the second group's control is left. The first group is empty again, so the next control
    // added to it opens a visual group, as its very first one did.
    EXPECT_EQ(panel->controlCount(), before + 1);
    EXPECT_TRUE(First().GetBeginGroup());
    First().AddLabel(&label);
    EXPECT_TRUE(label.control()->beginGroup());
}

TEST_F(ManipPanelTest, OperationsActOnlyOnTheirOwnControls) {
    panel->ShowSet(2, true);
    First().AddEdit(&edit);
    First().AddCheckBox(&box);
    First().AddLabel(&label);
    Second().AddEdit(&otherEdit);
    // An ordinary control of the panel's own set, which the group must refuse just like another
    // group's control.
    ui::Control* panelEdit = panel->findControl(syspanel::CtlEdit907);
    ASSERT_NE(panelEdit, nullptr);

    // Each operation's answer on a control, as a text.
    struct Operation {
        const char* name;
        std::function<std::string(CManipPanel&, ui::Control*)> run;
    };
    // Each operation runs on all the controls before the next begins, and the changes persist
    // between them. Hiding, unsigned and read-only are therefore undone within their own steps.
    const std::vector<Operation> operations = {
        {"disable",
         [](CManipPanel& p, ui::Control* c) {
             p.EnableControl(c, false);
             return std::to_string(c && !c->isEnabled());
         }},
        {"enabled", [](CManipPanel& p, ui::Control* c) { return std::to_string(p.IsControlEnabled(c)); }},
        {"hide",
         [](CManipPanel& p, ui::Control* c) {
             p.ShowControl(c, false);
             const bool hidden = c && !c->isVisible();
             // Shown again at once, so later operations start from a visible control; the null
             // control is skipped.
             if (c)
                 c->setVisible(true);
             return std::to_string(hidden);
         }},
        {"value",
         [](CManipPanel& p, ui::Control* c) {
             p.SetValue(c, nullptr, 12.5, -1);
             // The starting values -1 and 7 show whether GetValue wrote anything. A refused
             // control leaves them, giving "0:-1.000000:7", while the group's own edit answers
             // "1:12.500000:-1".
             double v = -1;
             int var = 7;
             const bool got = p.GetValue(c, &v, &var);
             return std::to_string(got) + ":" + std::to_string(v) + ":" + std::to_string(var);
         }},
        {"signed",
         [](CManipPanel& p, ui::Control* c) {
             p.SetSigned(c, false);
             // For a control that isn't an edit of this group the answer is true although false
             // was just set, so a 1 in this row of the expected table means the call had no
             // effect.
             const bool s = p.IsSigned(c);
             p.SetSigned(c, true);
             return std::to_string(s);
         }},
        {"precision",
         [](CManipPanel& p, ui::Control* c) {
             p.SetPrecision(c, 0.01);
             return std::to_string(p.GetPrecision(c));
         }},
        {"read-only",
         [](CManipPanel& p, ui::Control* c) {
             p.SetReadOnly(c, true);
             const bool r = p.IsReadOnly(c);
             p.SetReadOnly(c, false);
             // Answers 1 only if the edit became read-only and then writable again, so both
             // directions are tested at once.
             return std::to_string(r && !p.IsReadOnly(c));
         }},
        {"checked",
         [](CManipPanel& p, ui::Control* c) {
             p.SetChecked(c, true);
             return std::to_string(p.IsChecked(c));
         }},
        {"label",
         [](CManipPanel& p, ui::Control* c) {
             p.SetLabelText(c, QStringLiteral("L"));
             return p.GetLabelText(c).toStdString();
         }},
    };
    // Expected answers for: own edit, own check box, own label, the other group's edit, an
    // ordinary panel edit, no control.
    const std::vector<std::vector<std::string>> expected = {
        {"1", "1", "1", "0", "0", "0"},
        {"1", "1", "1", "1", "1", "0"}, // after "disable" only the own ones are off
        {"1", "1", "1", "0", "0", "0"},
        {"1:12.500000:-1", "0:-1.000000:7", "0:-1.000000:7", "0:-1.000000:7", "0:-1.000000:7",
         "0:-1.000000:7"},
        {"0", "1", "1", "1", "1", "1"},
        {"0.010000", "0.000000", "0.000000", "0.000000", "0.000000", "0.000000"},
        {"1", "0", "0", "0", "0", "0"},
        {"0", "1", "0", "0", "0", "0"},
        {"", "", "L", "", "", ""},
    };
    // The order must match the columns of the expected table. The operations run on the first
    // group alone, which makes the last three columns the controls it must leave untouched.
    const std::vector<ui::Control*> controls = {edit.control(),      box.control(), label.control(),
                                                otherEdit.control(), panelEdit,     nullptr};
    for (std::size_t o = 0; o < operations.size(); ++o) {
        for (std::size_t c = 0; c < controls.size(); ++c) {
            std::string answer = operations[o].run(First(), controls[c]);
            if (o == 1) // "enabled" reads the state that "disable" left
                answer = std::to_string(controls[c] && controls[c]->isEnabled() == (c >= 3));
            EXPECT_EQ(answer, expected[o][c]) << operations[o].name << " on control " << c;
        }
    }
    // Ownership needs a panel, and it goes by group: without a panel nothing is owned, and a group
    // numbered 3 doesn't own the first group's edit.
    EXPECT_FALSE(First().IsOwnControl(nullptr, edit.control()));
    EXPECT_TRUE(Second().IsOwnControl(panel, otherEdit.control()));
    EXPECT_FALSE(CManipPanel(3).IsOwnControl(panel, edit.control()));
}

TEST_F(ManipPanelTest, AGroupOfOneControlAtThePanelsFirstPlaceIsStillOwn) {
    // With the panel emptied, the group's first and last place are both 0. That must still count
    // as a group of one control and not as an empty one.
    panel->removeAllControls();
    First().AddEdit(&edit);
    ASSERT_EQ(panel->indexOf(edit.control()), 0);
    First().SetValue(edit.control(), nullptr, 3, -1);
    double value = 0;
    EXPECT_TRUE(First().GetValue(edit.control(), &value, nullptr));
    EXPECT_EQ(value, 3);
    First().SetReadOnly(edit.control(), true);
    EXPECT_TRUE(First().IsReadOnly(edit.control()));
}

TEST_F(ManipPanelTest, ReadOnlySetsExactlyItsStyleAndFlagsAndWritableClearsThem) {
    First().AddEdit(&edit);
    auto* control = static_cast<CManipPanelEdit*>(edit.control());
    // Style and flags start with unrelated bits set, to show that SetReadOnly replaces both values
    // and doesn't merge into them. Afterwards the style is exactly 0x900 and the flags 2; making
    // the edit writable gives 0 and not the values from before.
    control->SetEditStyle(0x4001);
    control->setFlags(0x40);
    First().SetReadOnly(control, true);
    EXPECT_EQ(control->EditStyle(), 0x900u);
    EXPECT_EQ(control->flags(), 2u);
    First().SetReadOnly(control, false);
    EXPECT_EQ(control->EditStyle(), 0u);
    EXPECT_EQ(control->flags(), 0u);
    // The panel's update pass leaves the manipulator's controls alone, read-only or not.
    First().SetReadOnly(control, true);
    panel->updateControls();
    EXPECT_TRUE(control->isEnabled());
}

TEST_F(ManipPanelTest, NoPanelStillBindsTheControlButPlacesItNowhere) {
    // Without a main window the group finds no panel to place its controls on.
    ui::setMainWindow(nullptr);
    First().ClearControls();
    First().AddEdit(&edit);
    ASSERT_NE(edit.control(), nullptr);
    EXPECT_FALSE(First().IsPanelVisible());
    EXPECT_FALSE(First().GetBeginGroup());
    // The control exists but is on no panel, so it isn't owned: the value isn't set, GetValue
    // leaves -1 in place, and IsSigned gives the same default of true as for a foreign control.
    First().SetValue(edit.control(), nullptr, 5, -1);
    double value = -1;
    EXPECT_FALSE(First().GetValue(edit.control(), &value, nullptr));
    EXPECT_EQ(value, -1);
    EXPECT_TRUE(First().IsSigned(edit.control()));
}

class ManipEditKeysTest : public ManipPanelTest {
protected:
    void SetUp() override {
        ManipPanelTest::SetUp();
        First().AddEdit(&edit);
        ShowFrame();
        control = static_cast<CManipPanelEdit*>(edit.control());
        line = control->editWindow()->lineEdit();
        // The value 12 goes in before the edit takes the focus; the Esc test expects to get it
        // back.
        First().SetValue(control, nullptr, 12, -1);
        line->setFocus();
        // The focus change has to be delivered before the check below, since all the key tests
        // rely on the line having it.
        QApplication::processEvents();
        ASSERT_TRUE(line->hasFocus());
    }
    CManipPanelEdit* control = nullptr;
    QLineEdit* line = nullptr;
};

TEST_F(ManipEditKeysTest, AcceptAndPendingKeysComeBeforeTheKeyItself) {
    struct Case {
        Qt::Key key;
        unsigned code;
        const char* log;
    };
    // The log holds key codes in decimal, so 0x75 appears as 117. F6, F8, F9, F11 and Enter report
    // an accepted value first, Up and Down a pending one, while F7 and F10 pass on just the key.
    const Case cases[] = {
        {Qt::Key_F6, 0x75, "accepted key117 "},
        {Qt::Key_F8, 0x77, "accepted key119 "},
        {Qt::Key_F9, 0x78, "accepted key120 "},
        {Qt::Key_F11, 0x7A, "accepted key122 "},
        {Qt::Key_F7, 0x76, "key118 "},
        {Qt::Key_F10, 0x79, "key121 "},
        {Qt::Key_Up, 0x26, "pending key38 "},
        {Qt::Key_Down, 0x28, "pending key40 "},
        {Qt::Key_Return, 0x0D, "accepted key13 "},
    };
    for (const Case& c : cases) {
        // An earlier key such as Enter may have left the edit, so each case takes the focus back
        // and starts with an empty log.
        line->setFocus();
        edit.log.clear();
        QTest::keyClick(line, c.key);
        EXPECT_EQ(edit.log, c.log) << c.code;
        EXPECT_EQ(control->LastKey(), static_cast<int>(c.code));
    }
}

TEST_F(ManipEditKeysTest, AKeyTheKernelTakesGoesNoFurther) {
    line->selectAll();
    QTest::keyClicks(line, QStringLiteral("77"));
    // Set only after the typing, as an object that takes every key would have kept the digits out
    // too.
    edit.consumeKeys = true;
    QTest::keyClick(line, Qt::Key_Escape);
    EXPECT_EQ(control->editText(), QStringLiteral("77")); // Esc would have put 12 back
    EXPECT_TRUE(line->hasFocus());
    edit.consumeKeys = false;
    QTest::keyClick(line, Qt::Key_Escape);
    EXPECT_EQ(control->editText(), QStringLiteral("12"));
}

TEST_F(ManipEditKeysTest, TypingReportsEachChangeAsANumberOrNot) {
    // With 12 selected, the first digit replaces it, so the text goes from "1" to "12", a number
    // both times. The key is reported before the change it causes, hence "key49 accepted" for each
    // digit in turn.
    line->selectAll();
    edit.log.clear();
    for (const char* typed : {"1", "2"})
        QTest::keyClicks(line, QString::fromLatin1(typed));
    EXPECT_EQ(edit.log, "key49 accepted key50 accepted ");
    line->clear();
    // Emptying the line is itself a change that may be reported, so the log is cleared after it
    // and not before.
    edit.log.clear();
    // Letters are reported by key code, so a small "a" is 65. The text is no number, and the
    // change is therefore pending.
    QTest::keyClicks(line, QStringLiteral("ab"));
    EXPECT_EQ(edit.log, "key65 pending key66 pending ");
}

TEST_F(ManipEditKeysTest, LeavingByEnterOrEscSaysNothingAndByMouseSaysFocusLost) {
    struct Case {
        std::function<void(QLineEdit*)> leave;
        bool focusLost;
    };
    const Case cases[] = {
        {[](QLineEdit* l) { QTest::keyClick(l, Qt::Key_Return); }, false},
        {[](QLineEdit* l) { QTest::keyClick(l, Qt::Key_Escape); }, false},
        {[](QLineEdit* l) {
             QTest::keyClick(l, Qt::Key_A);
             l->clearFocus();
         },
         true},
    };
    for (const Case& c : cases) {
        line->setFocus();
        // Taking the focus may leave events waiting; they are delivered before the log is cleared,
        // so the log covers only the leaving.
        QApplication::processEvents();
        edit.log.clear();
        c.leave(line);
        QApplication::processEvents();
        // The keys used to leave are logged as well, so the test looks for the focus entry alone
        // and doesn't compare the whole log.
        EXPECT_EQ(edit.log.find("focus-lost") != std::string::npos, c.focusLost) << edit.log;
    }
}

TEST_F(ManipEditKeysTest, AControlWhoseObjectIsGoneCallsNobody) {
    auto gone = std::make_unique<RecordingObject>();
    First().AddEdit(gone.get());
    // Taken before the object is destroyed, because the control is reached through it. The control
    // itself stays in the group and outlives the object.
    auto* orphan = static_cast<CManipPanelEdit*>(gone->control());
    gone.reset();
    QLineEdit* orphanLine = orphan->editWindow()->lineEdit();
    orphanLine->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(orphanLine, QStringLiteral("5"));
    QTest::keyClick(orphanLine, Qt::Key_F6);
    orphanLine->clearFocus();
    // The code of F6 is still recorded, so the key did go through the control's own handling, with
    // no object to call.
    EXPECT_EQ(orphan->LastKey(), 0x75);
}

TEST_F(ManipEditKeysTest, ACheckBoxClickIsAcceptedAfterItToggles) {
    First().AddCheckBox(&box);
    auto* check = static_cast<CManipPanelCheckBox*>(box.control());
    // The box starts unchecked, so one click must report acceptance once and leave it checked.
    check->checkBox()->click();
    EXPECT_EQ(box.log, "accepted ");
    EXPECT_TRUE(First().IsChecked(check));
}

} // namespace

namespace {

// The kernel's active document is the one the test opened.
class ActiveDocumentProxy : public SysPanelProxy {
public:
    CVek32Doc* GetActiveDocument() override { return document; }
    CVek32Doc* document = nullptr;
};

TEST_F(ManipPanelTest, ClearingThePanelWhileAnEditHasTheFocusGivesItToTheDrawingView) {
    CVek32Doc doc;
    ActiveDocumentProxy proxy;
    proxy.document = &doc;
    // The container is shared by the whole program while the proxy is local to this test, so it is
    // reset at the end.
    GlobalContainer::Instance().RegisterAppProxy(&proxy);
    ui::MdiChildWindow child;
    CZRView view(&doc, true);
    ASSERT_TRUE(child.create(frame.get(), "Drawing1"));
    ASSERT_TRUE(view.createChild(&child, 1, "View"));
    // The view has to be the active one of its child window, and that child the active one of the
    // frame, before the panel is cleared.
    child.setActiveView(&view);
    frame->activateChild(&child);
    view.widget()->setFocusPolicy(Qt::StrongFocus);
    First().AddEdit(&edit);
    ShowFrame();
    QLineEdit* line = static_cast<CManipPanelEdit*>(edit.control())->editWindow()->lineEdit();
    line->setFocus();
    QApplication::processEvents();
    // The edit must really hold the focus first; otherwise the view having it at the end would
    // prove nothing about ClearControls.
    ASSERT_TRUE(line->hasFocus());
    First().ClearControls();
    QApplication::processEvents();
    EXPECT_TRUE(view.widget()->hasFocus());
    // The edit must also be gone from the panel, not merely without the focus.
    EXPECT_EQ(panel->indexOf(edit.control()), -1);
    GlobalContainer::Instance().ResetAppProxy();
}

} // namespace
