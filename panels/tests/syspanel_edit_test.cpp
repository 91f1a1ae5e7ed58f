/*
 * Checks how a panel edit turns a value into text and typed text back into a value, with the rules
 * that each edit's flags add. Most tests put a value in with SetData, type through Commit and
 * compare what GetData returns. Names typed instead of numbers go through a document, whose
 * drawing gains variables and undo steps. The last test clicks the spin buttons and then changes
 * the step through a scripted dialog.
 */
#include "kernel_api/drawing/zr_document.h"
#include "kernel_api/messages.h"
#include "panel_fixture.h"
#include "panels/spin_action_dialog.h"
#include "panels/syspanel_edit.h"
#include "panels/syspanel_edit_ctrl.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using namespace syspanel;

namespace {

class SyspanelEditTest : public PanelFixture {
protected:
    CSyspanelEdit& Edit(int id) { return *static_cast<CSyspanelEdit*>(panel->FindRegisteredControl(id)); }
    // The up or down spin button beside the edit.
    static QToolButton* SpinButton(CSyspanelEdit& edit, bool up) {
        // The buttons are looked up under the parent of the edit's window, where up is found first
        // and down second. A missing button gives a null pointer, since value() returns a default
        // for an index out of range.
        const auto buttons = edit.editWindow()->widget()->parentWidget()->findChildren<QToolButton*>();
        return buttons.value(up ? 0 : 1);
    }
    // Setting the text alone commits nothing; GetData parses it, applies the bounds and may
    // replace the shown text.
    SysPanelValue Commit(CSyspanelEdit& edit, const QString& text) {
        edit.setEditText(text);
        return std::get<SysPanelValue>(edit.GetData());
    }
    // Declared before the document, which is built on it, because members are initialised in the
    // order of declaration.
    Drawing drawing;
    ZRDocument document{drawing};
};

// The panel's edits by their flags: 956 (0), 907 (2), 961 (4), 958 (8), 915 (9).
TEST_F(SyspanelEditTest, TheValueShowsByTheFlagsOfTheEdit) {
    const QString byDefault = ZRGetMessage(MsgDefaultText);
    struct Case {
        int id;
        double value;
        QString shown;
    } cases[] = {
        {956, 99999, byDefault}, {956, 255, "255"},       {956, -2.5, "-2.5"},
        {907, 255, byDefault},   {907, 99999, "99999"},   {961, 0.25, "0.25"},
        {958, 12, "12"},         {915, 99999, byDefault}, {915, 1.0 / 3, "0.333333333333333"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(Edit(c.id).SetData(&document, SysPanelValue{c.value, -1, {}}));
        EXPECT_EQ(Edit(c.id).editText(), c.shown);
    }
    g_fDefaultCtrlValue = true;
    Edit(915).SetData(&document, SysPanelValue{99999, -1, {}});
    // Reset at once because the flag is global and would reach later tests. The check below still
    // holds, as the text was made during SetData.
    g_fDefaultCtrlValue = false;
    EXPECT_EQ(Edit(915).editText(), ZRGetMessage(MsgDefaultTextKernel));
    EXPECT_TRUE(CSyspanelEdit::IsDefaultText(ZRGetMessage(MsgDefaultText)));
    EXPECT_TRUE(CSyspanelEdit::IsDefaultText(ZRGetMessage(MsgDefaultTextKernel)));
    EXPECT_FALSE(CSyspanelEdit::IsDefaultText(QString()));
}

// The cursor position stands for the scroll position: at 0, a text wider than the field shows its
// leading digits and not its tail.
TEST_F(SyspanelEditTest, ALongValueShownWithoutFocusReadsFromItsStart) {
    CSyspanelEdit& edit = Edit(915);
    ASSERT_TRUE(edit.SetData(&document, SysPanelValue{223.606797749979, -1, {}}));
    EXPECT_EQ(edit.editWindow()->lineEdit()->cursorPosition(), 0);
}

// Bounds correct a number silently instead of refusing it: -4 in 958 commits as 0, and 0 in 961
// commits as 1. An empty text depends on the flags too, giving 99999 in 915 but 0 in 956.
TEST_F(SyspanelEditTest, ACommitReadsTheTypedNumberWithinTheFlagsBounds) {
    const QString byDefault = ZRGetMessage(MsgDefaultText);
    struct Case {
        const char* what;
        int id;
        double before;
        QString typed;
        double committed;
    } cases[] = {
        {"a comma reads as a point", 956, 0, "1,5", 1.5},
        {"flags 9 allow 0", 915, 99999, "0", 0},
        {"flags 9: a negative number becomes 0", 915, 99999, "-2", 0},
        {"flags 9: an empty text is the default", 915, 4, "", 99999},
        {"flags 9: the default text is the default", 915, 4, byDefault, 99999},
        {"flags 4: 0 becomes 1", 961, 3, "0", 1},
        {"flags 4: below 1e-6 becomes 1", 961, 3, "0.0000001", 1},
        {"flags 8: a negative number becomes 0", 958, 3, "-4", 0},
        {"flags 0: an empty text is 0", 956, 3, "", 0},
        {"flags 2: 255 stands as typed", 907, 3, "255", 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Edit(c.id).SetData(&document, SysPanelValue{c.before, -1, {}});
        const SysPanelValue value = Commit(Edit(c.id), c.typed);
        EXPECT_EQ(value.value, c.committed);
        EXPECT_EQ(value.variableIndex, -1);
    }
    // None of these corrections may raise a message box.
    EXPECT_TRUE(answers->Asked().empty());
}

// The sign is taken from the value set before: -5 shows as 5, and a typed 7 is committed as -7.
TEST_F(SyspanelEditTest, AnUnsignedEditShowsTheMagnitudeAndKeepsTheSign) {
    CSyspanelEdit& edit = Edit(956);
    edit.SetSigned(false);
    edit.SetData(&document, SysPanelValue{-5, -1, {}});
    EXPECT_EQ(edit.editText(), QStringLiteral("5"));
    EXPECT_EQ(Commit(edit, QStringLiteral("7")).value, -7);
    edit.SetSigned(true);
}

// An unknown name creates a variable that takes over the edit's present value, here 40. It is the
// drawing's first variable, hence index 0.
TEST_F(SyspanelEditTest, ANameBecomesAVariableOfTheDocumentInOneUndoBlock) {
    CSyspanelEdit& edit = Edit(907);
    edit.SetData(&document, SysPanelValue{40, -1, {}});
    const SysPanelValue value = Commit(edit, QStringLiteral("width"));
    EXPECT_EQ(value.variableIndex, 0);
    EXPECT_EQ(value.value, 40);
    EXPECT_EQ(edit.editText(), QStringLiteral("width"));
    EXPECT_EQ(drawing.variableIndex(QStringLiteral("width")), 0);
    EXPECT_EQ(drawing.undoNames(), QStringList{QStringLiteral("Block 210")});
    // Mode 0 after the commit shows that the undo block opened for the new variable has been
    // closed again.
    EXPECT_EQ(drawing.undoMode(), 0);

    // An existing variable gives its value; a number drops the variable again.
    drawing.setVariable(QStringLiteral("height"), 12);
    EXPECT_EQ(Commit(edit, QStringLiteral("height")).value, 12);
    const SysPanelValue number = Commit(edit, QStringLiteral("3"));
    EXPECT_EQ(number.variableIndex, -1);
    EXPECT_EQ(number.value, 3);
    EXPECT_TRUE(answers->Asked().empty());

    // Undoing all recorded steps takes the variables away, so index 1 below points at nothing. The
    // edit must then fall back to the plain value 0 and drop the index.
    drawing.undo(drawing.undoNames().size());
    edit.SetData(&document, SysPanelValue{0, 1, {}}); // no longer a variable of the document
    EXPECT_EQ(edit.editText(), QStringLiteral("0"));
    EXPECT_EQ(edit.Value().variableIndex, -1);
}

// A refused name costs one warning, and both value and text return to 40. The drawing must stay as
// it was, with no variable added and no undo block left open.
TEST_F(SyspanelEditTest, ANameTheDocumentRefusesGivesItsMessageAndKeepsTheOldValue) {
    CSyspanelEdit& edit = Edit(907);
    edit.SetData(&document, SysPanelValue{40, -1, {}});
    const SysPanelValue value = Commit(edit, QStringLiteral("2 x"));
    ASSERT_EQ(answers->Asked().size(), 1u);
    EXPECT_EQ(answers->Asked()[0].icon, platform::MessageIcon::Warning);
    EXPECT_EQ(answers->Asked()[0].text, ZRGetFormatMessage(MsgNotAVariable).arg(QString()));
    EXPECT_EQ(value.value, 40);
    EXPECT_EQ(value.variableIndex, -1);
    EXPECT_EQ(edit.editText(), QStringLiteral("40"));
    EXPECT_TRUE(drawing.content().variables.empty());
    EXPECT_EQ(drawing.undoMode(), 0);
    // Without a document no name can become a variable.
    edit.SetData(nullptr, SysPanelValue{8, -1, {}});
    // The old value 8 survives in the same way, and the count of two below includes the warning
    // from the first part.
    EXPECT_EQ(Commit(edit, QStringLiteral("width")).value, 8);
    EXPECT_EQ(answers->Asked().size(), 2u);
}

// A step that would break the bounds is not taken at all, unlike a typed number, which is
// corrected: 0.02 less 0.05 would be -0.03, so 0.02 stays. From 0.1, two steps down pass 0.05 and
// end exactly at 0, which flags 8 allow.
TEST_F(SyspanelEditTest, SpinStepsKeepThePrecisionOfTheValue) {
    CSyspanelEdit& edit = Edit(908); // step 0.05
    CSyspanelEditCtrl& ctrl = *edit.EditCtrl();
    struct Case {
        int id;
        QString before;
        int steps;
        QString after;
    } cases[] = {
        {908, "0.1", 1, "0.15"},
        {908, "0.1", -2, "0"},
        {908, "0.02", -1, "0.02"},            // flags 8: not below 0
        {956, "123456.789", 1, "123457.789"}, // not cut to six digits
        {956, "1,5", -1, "0.5"},
        {961, "0.5", -1, "0.5"}, // flags 4: not down to 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before.toStdString() + " " + std::to_string(c.id));
        CSyspanelEdit& stepped = Edit(c.id);
        stepped.setEditText(c.before);
        // Cleared after the text is set, so that the flag checked below can only come from the
        // clicks. A refused step must leave it unset.
        stepped.EditCtrl()->setModified(false);
        for (int i = 0; i < std::abs(c.steps); ++i)
            QTest::mouseClick(SpinButton(stepped, c.steps > 0), Qt::LeftButton);
        EXPECT_EQ(stepped.editText(), c.after);
        EXPECT_EQ(stepped.EditCtrl()->isModified(), c.before != c.after);
    }

    // The spin-step dialog: mode 0 puts the step back to 1.
    answers->SetDialogHandler([](const platform::DialogRequest& request) {
        auto* dialog = dynamic_cast<CSpinActionDialog*>(request.dialog);
        // The dialog opens with the step in force, and its field stays locked until the custom
        // mode is chosen.
        EXPECT_EQ(dialog->StepEdit()->text(), QStringLiteral("0.05"));
        EXPECT_FALSE(dialog->StepEdit()->isEnabled());
        dialog->ModeButton(CSyspanelEditCtrl::kSpinDefault)->click();
        return platform::DialogResult::Ok;
    });
    EXPECT_TRUE(ctrl.OnEditCommand(CmdSpinStep));
    EXPECT_EQ(answers->Dialogs(), std::vector<unsigned>{DialogSpinStep});
    EXPECT_EQ(ctrl.Step(), 1.0);
    EXPECT_EQ(ctrl.SpinMode(), CSyspanelEditCtrl::kSpinDefault);

    // Mode 1 takes the dialog's step; Cancel changes nothing.
    answers->SetDialogHandler([](const platform::DialogRequest& request) {
        auto* dialog = dynamic_cast<CSpinActionDialog*>(request.dialog);
        dialog->ModeButton(CSyspanelEditCtrl::kSpinCustom)->click();
        EXPECT_TRUE(dialog->StepEdit()->isEnabled());
        // The dialog reads a comma as a decimal point, as the edit itself does, so this gives 2.5.
        dialog->StepEdit()->setText(QStringLiteral("2,5"));
        return platform::DialogResult::Ok;
    });
    ctrl.OnEditCommand(CmdSpinStep);
    EXPECT_EQ(ctrl.Step(), 2.5);
    // Without a handler the dialog is not accepted, so the step and the mode from the run before
    // must both survive.
    answers->SetDialogHandler(nullptr);
    ctrl.OnEditCommand(CmdSpinStep);
    EXPECT_EQ(ctrl.Step(), 2.5);
    EXPECT_EQ(ctrl.SpinMode(), CSyspanelEditCtrl::kSpinCustom);
}

} // namespace
