// The diagnostics window: a drawing's regeneration errors in its report and pane.
#include "kernel_api/documents/undo_commands.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/global_container.h"
#include "panel_fixture.h"
#include "panels/diagnostics_window.h"
#include "panels/hidden_errors_dialog.h"
#include "panels/sys_panel_proxy.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/registered_messages.h"

#include "platform/core/registry.h"

#include <QListWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>

namespace {

// Lists the command ids of the first popup in order, including the zeros between groups, so a
// whole menu can be compared with one vector. The menu must have at least one popup.
std::vector<unsigned> IdsOf(const ui::MenuTemplate& menu) {
    std::vector<unsigned> ids;
    for (const ui::MenuItem& item : menu.items.front().items)
        ids.push_back(item.id);
    return ids;
}

// Sets up a drawing with one known fault, two coincident circles, and connects its error container
// to a diagnostics control and pane. Errors reach the control either from the document's
// regeneration or by hand through AddError, and tests compare its records with the container and
// the document.
class DiagnosticsTest : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        GlobalContainer::Instance().RegisterAppProxy(&GetSysPanelProxy());
        ASSERT_TRUE(pane.createChild(frame.get(), 1005, QStringLiteral("STATIC")));
        Drawing& drawing = doc.GetDrawing();
        drawing.addPage(QStringLiteral("Sheet 1"), 297, 210);
        // The line is sound and serves as an ordinary element; the two equal circles produce the
        // single error that most tests start from.
        line = drawing.addElement(0, {}, DrawingLine{{10, 10}, {50, 10}});
        first = drawing.addElement(0, {}, DrawingCircle{{100, 100}, 5});
        second = drawing.addElement(0, {}, DrawingCircle{{100, 100}, 5});
        // Regenerating comes before the control is filled, so the error is already in the
        // container when Refill reads it.
        doc.Regenerate(true);
        container = doc.GetErrorCont();
        // The container must hold its control before Refill and SetCurrent are given the
        // container.
        container->SetControl(GetDiagnosticsWindow().CreateControl(container));
        control = static_cast<CZRDiagnosticsWindowControl*>(container->GetControl());
        ASSERT_NE(control, nullptr);
        GetDiagnosticsWindow().Refill(container);
        GetDiagnosticsWindow().SetCurrent(container);
    }
    void TearDown() override {
        GetDiagnosticsWindow().DestroyControl(container);
        GlobalContainer::Instance().ResetAppProxy();
        // The hidden errors are shared by the whole process, so they are emptied here to keep one
        // test's hiding out of the next.
        GetHiddenErrorCont() = {};
        PanelFixture::TearDown();
    }
    // Builds a warning by hand. The order of the elements matters: the first one decides the group
    // the error goes under.
    errorData Error(std::vector<ZRObjectID> elements, const char* message = "m") const {
        errorData error;
        error.elements = std::move(elements);
        error.message = QString::fromLatin1(message);
        error.kind = errorkind::Warning;
        return error;
    }
    // Gives a top-level record, which may be an element record with children or a single error.
    CZRErrorRecord* Top(int i) const { return static_cast<CZRErrorRecord*>(control->record(i)); }
    void SelectKey(int key) { control->selectOnly(control->RecordOf(key)); }

    CErrorWnd pane;
    CVek32Doc doc;
    ElementId line = 0, first = 0, second = 0;
    ContainerErrors* container = nullptr;
    CZRDiagnosticsWindowControl* control = nullptr;
};

TEST_F(DiagnosticsTest, ErrorsOfSeveralElementsGatherUnderTheirFirstElement) {
    // Removes the error from the fixture's own drawing, so the counts below refer to the errors
    // added by hand.
    control->Clear();
    // One error is enough to create an element record when it names more than one element.
    control->AddError(1, Error({line, first}));
    ASSERT_EQ(control->recordCount(), 1);
    EXPECT_TRUE(Top(0)->IsElementRecord());
    EXPECT_EQ(Top(0)->item(2)->caption, QStringLiteral("Errors: 1"));
    EXPECT_EQ(Top(0)->item(4)->caption, doc.GetDisplayName(line));
    control->AddError(2, Error({line, second}));
    control->AddError(3, Error({first}));
    // The second error joins the line's group, while the third names a single element and stands
    // alone at the top level.
    ASSERT_EQ(control->recordCount(), 2);
    EXPECT_EQ(Top(0)->childCount(), 2);
    EXPECT_EQ(Top(0)->item(2)->caption, QStringLiteral("Errors: 2"));

    // The count follows a removal; the last child takes its element record with it.
    control->RemoveError(1);
    EXPECT_EQ(Top(0)->item(2)->caption, QStringLiteral("Errors: 1"));
    control->RemoveError(2);
    // The group has gone with its last child, so the record now at the top is the third error.
    ASSERT_EQ(control->recordCount(), 1);
    EXPECT_FALSE(Top(0)->IsElementRecord());
    control->RemoveError(99); // no such key
    EXPECT_TRUE(control->IsDirty());

    // Without grouping the same errors stand flat.
    control->SetGroupByElement(false);
    control->Clear();
    control->AddError(1, Error({line, first}));
    control->AddError(2, Error({line, second}));
    EXPECT_EQ(control->recordCount(), 2);
    EXPECT_FALSE(Top(0)->IsElementRecord());
}

// Checks the errors that regeneration finds by itself, first from SetUp and then after an edit.
TEST_F(DiagnosticsTest, TheDrawingsOwnErrorsComeFromItsRegeneration) {
    // The coincident circles: one error naming both, under the later one.
    ASSERT_EQ(container->Errors().size(), 1u);
    const errorData& error = container->Errors().begin()->second;
    // The later circle comes first in the error, which is why the error is grouped under it.
    EXPECT_EQ(error.elements, (std::vector<ZRObjectID>{second, first}));
    ASSERT_EQ(control->recordCount(), 1);
    EXPECT_EQ(Top(0)->Element(), second);

    // An edit finds them again; the idle pass shows the result.
    doc.GetDrawing().addElement(0, {}, DrawingLine{{5, 5}, {5, 5}});
    doc.GetDrawing().addElement(0, {}, DrawingLine{{250, 100}, {350, 100}});
    doc.OnDrawingChanged();
    control->UpdateErrorState();
    EXPECT_EQ(container->Errors().size(), 3u);
    EXPECT_EQ(control->recordCount(), 3);
    // The circles' error takes two rows, its element record and the child below it. The two new
    // errors name one element each and take one row apiece: 2 + 1 + 1 = 4.
    EXPECT_EQ(control->rowCount(), 4);
}

// Saves the initial layout first, then applies an empty one and a partly unusable one, reading the
// state back after each.
TEST_F(DiagnosticsTest, LayoutsApplyOnlyWhatTheyNameSoundly) {
    DiagnosticsColumnLayout saved;
    control->SaveLayout(saved);
    EXPECT_EQ(saved.columnOrder, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(saved.visibleColumns, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(saved.flags, 0);

    // An empty column order changes nothing at all.
    DiagnosticsColumnLayout empty;
    empty.flags = 3;
    // The flags ask for a change, but a layout without a column order is rejected as a whole,
    // flags included.
    control->ApplyLayout(empty);
    EXPECT_TRUE(control->GroupByElement());
    EXPECT_TRUE(control->isColumnVisible(4));

    // Missing and foreign columns are passed over; column 0 stays first.
    DiagnosticsColumnLayout layout{{4, 0, 9, -1, 2}, {0, 2, 4, 12}, {3, 0, 8}, {2, 77}, 3};
    // Columns 9, -1, 12, 8 and 77 do not exist and are dropped. The visible columns come back in
    // the new column order, 4, 0, 2, and column 0 is also left out of the grouping although it
    // exists.
    control->ApplyLayout(layout);
    DiagnosticsColumnLayout after;
    control->SaveLayout(after);
    EXPECT_EQ(after.columnOrder.front(), 4);
    EXPECT_EQ(after.visibleColumns, (std::vector<int>{4, 0, 2}));
    EXPECT_EQ(after.groupOrder, (std::vector<int>{3}));
    EXPECT_EQ(after.sortOrder, (std::vector<int>{2}));
    EXPECT_EQ(after.flags, 3);
    // With flags 3, grouping by element is off and the group-by box is on.
    EXPECT_FALSE(control->GroupByElement());
    EXPECT_TRUE(control->isGroupByBoxVisible());
}

// The pane state moves between three values: 2 when errors are newly reported, 1 once the pane has
// been shown, and 0 without errors.
TEST_F(DiagnosticsTest, ThePaneBringsItselfForwardOnceAndItsIconFollowsTheErrors) {
    EXPECT_EQ(pane.PaneState(), 2);
    control->UpdateErrorState();
    EXPECT_TRUE(pane.ActivatedOnce());
    pane.OnShown();
    EXPECT_EQ(pane.PaneState(), 1);
    // Another update with errors present raises the state again, even though the pane was shown
    // just before.
    control->UpdateErrorState();
    EXPECT_EQ(pane.PaneState(), 2);

    // A clean drawing: no rows, no error icon.
    doc.GetDrawing().removeElement(second);
    doc.OnDrawingChanged();
    control->UpdateErrorState();
    EXPECT_EQ(control->rowCount(), 0);
    EXPECT_EQ(pane.PaneState(), 0);

    // The record of the earlier activation is cleared, otherwise the last check would see the old
    // one and not the effect of the auto-show setting.
    pane.ResetAutoActivated();
    pane.SetAutoShow(false);
    doc.GetDrawing().addElement(0, {}, DrawingCircle{{100, 100}, 5});
    doc.OnDrawingChanged();
    control->UpdateErrorState();
    EXPECT_FALSE(pane.ActivatedOnce());
}

TEST_F(DiagnosticsTest, TheRowMenuOffersWhatTheSelectionAllows) {
    // These entries end the menu whatever is selected; the cases differ in what stands before
    // them.
    const std::vector<unsigned> always = {1497, 0, 1603, 1494, 0, 1493, 1482, 1505};
    // The head is taken by value, so it can be extended and returned without touching the shared
    // list.
    const auto with = [&always](std::vector<unsigned> head) {
        head.insert(head.end(), always.begin(), always.end());
        return head;
    };
    control->SetGroupByElement(false);
    control->Clear();
    control->AddError(1, Error({line}));
    control->AddError(2, Error({first}));
    errorData fragment = Error({second});
    fragment.fragment = true;
    control->AddError(3, fragment);
    // The container gets the same errors under the same keys as the control, so a record's key
    // leads to the same error in both.
    container->Errors() = {{1, Error({line})}, {2, Error({first})}, {3, fragment}};
    control->populate();
    const auto record = [this](int key) { return control->RecordOf(key); };

    EXPECT_EQ(IdsOf(control->BuildRowMenu({})), always);
    EXPECT_EQ(IdsOf(control->BuildRowMenu({record(1)})), with({1496}));
    EXPECT_EQ(doc.GetStoreSelection(), std::vector<ZRObjectID>{line}); // the element is selected
    // An error marked as a fragment puts 1495 before the entry that a single error gets.
    EXPECT_EQ(IdsOf(control->BuildRowMenu({record(3)})), with({1495, 1496}));
    // Two different errors replace the single-error entries by 1518 and a separating zero.
    EXPECT_EQ(IdsOf(control->BuildRowMenu({record(1), record(2)})), with({1518, 0}));
    EXPECT_EQ(IdsOf(control->BuildRowMenu({record(3), record(3)})), always);
    // An error whose element is gone offers no selection.
    doc.GetDrawing().removeElement(line);
    EXPECT_EQ(IdsOf(control->BuildRowMenu({record(1)})), with({1496}));
}

// Each answer leaves its own trace: Cancel none, No a hidden code, Yes a blocked element whose row
// goes at once.
TEST_F(DiagnosticsTest, HidingAnErrorAsksAndYesNoAndCancelDoTheirOwnThing) {
    struct Case {
        platform::DialogResult answer;
        std::size_t blocked;
        std::size_t hiddenCodes;
        int rowsAfter;
    };
    const Case cases[] = {
        {platform::DialogResult::Cancel, 0, 0, 1},
        {platform::DialogResult::No, 0, 1, 1}, // seen again only at the next refill
        {platform::DialogResult::Yes, 1, 0, 0},
    };
    for (const Case& c : cases) {
        // Hidden codes and blocked elements are cleared and the errors found again, so each answer
        // meets the same single error under key 1.
        GetHiddenErrorCont() = {};
        doc.BlockedElements().clear();
        doc.Regenerate(true);
        control->Refill();
        SelectKey(1);
        // The answer has to be queued before the command, because the question is asked while send
        // is still running.
        answers->QueueAnswer(c.answer);
        pane.send(ui::msg::Command, diag::HideError);
        EXPECT_EQ(doc.BlockedElements().size(), c.blocked);
        EXPECT_EQ(GetHiddenErrorCont().Codes().size(), c.hiddenCodes);
        EXPECT_EQ(control->recordCount(), c.rowsAfter);
    }
    // Without full access Yes changes nothing.
    doc.BlockedElements().clear();
    doc.Regenerate(true);
    control->Refill();
    // Access is lowered after the refill, so the error is still listed and selectable when the
    // command comes.
    doc.SetAccessPermission(1);
    SelectKey(1);
    answers->QueueAnswer(platform::DialogResult::Yes);
    pane.send(ui::msg::Command, diag::HideError);
    EXPECT_TRUE(doc.BlockedElements().empty());
}

// Deletes through the command, undoes it, and repeats the command with lowered access, where the
// element must stay.
TEST_F(DiagnosticsTest, DeletingTheElementsOfErrorsIsOneUndoStep) {
    SelectKey(1);
    control->send(ui::msg::Command, diag::DeleteElements);
    EXPECT_EQ(doc.GetObjectByID(second), nullptr);
    // The control does not follow the edit by itself here; the update brings its records in line
    // with the document, after the deletion and again after the undo.
    control->UpdateErrorState();
    EXPECT_EQ(control->recordCount(), 0);
    // One undo step is requested and one is reported as done, and that single step must bring the
    // circle back.
    EXPECT_EQ(undo_group(&doc, 1), 1);
    control->UpdateErrorState();
    EXPECT_NE(doc.GetObjectByID(second), nullptr);
    EXPECT_EQ(control->recordCount(), 1);

    doc.SetAccessPermission(1);
    SelectKey(1);
    control->send(ui::msg::Command, diag::DeleteElements);
    EXPECT_NE(doc.GetObjectByID(second), nullptr);
}

TEST_F(DiagnosticsTest, TheHiddenErrorsDialogShowsEveryHiddenErrorAndUncheckedOnesComeBack) {
    // This element exists just long enough to provide an id. Once removed, its id stays among the
    // blocked ones without an element behind it.
    const ElementId gone = doc.GetDrawing().addElement(0, {}, DrawingLine{{1, 1}, {2, 2}});
    doc.BlockedElements() = {first, gone};
    doc.GetDrawing().removeElement(gone);
    // Code 2 is a known one and gets a row; 99 has none, so it cannot be unchecked and must
    // survive the dialog.
    GetHiddenErrorCont().Codes() = {2, 99};
    GetHiddenErrorCont().Texts() = {QStringLiteral("a text")};
    // The handler runs while the command below is being sent and acts as a user who unchecks every
    // row and confirms.
    answers->SetDialogHandler([](const platform::DialogRequest& request) {
        auto* dialog = static_cast<CHiddenErrorsDlg*>(request.dialog);
        EXPECT_EQ(dialog->List()->count(), 3); // the element, the known code, the text
        for (int i = 0; i < dialog->List()->count(); ++i)
            dialog->List()->item(i)->setCheckState(Qt::Unchecked);
        return platform::DialogResult::Ok;
    });
    pane.send(ui::msg::Command, diag::HiddenErrors);
    // The id of the removed element is dropped too, although it had no row in the list.
    EXPECT_TRUE(doc.BlockedElements().empty());
    EXPECT_EQ(GetHiddenErrorCont().Codes(), std::vector<int>{99}); // not listed, not dropped
    EXPECT_TRUE(GetHiddenErrorCont().Texts().empty());
}

// With 70000 texts the last index is 69999. Cut to sixteen bits it would be 69999 - 65536 = 4463,
// and the wrong text would be removed.
TEST_F(DiagnosticsTest, HiddenErrorsKeepTheirIndexBeyondSixteenBits) {
    std::vector<QString>& texts = GetHiddenErrorCont().Texts();
    for (int i = 0; i < 70000; ++i)
        texts.push_back(QStringLiteral("t%1").arg(i));
    CHiddenErrorsDlg dialog(&doc, nullptr);
    dialog.List()->item(dialog.List()->count() - 1)->setCheckState(Qt::Unchecked);
    // Unchecking alone changes only the list; Commit carries it over to the store.
    dialog.Commit();
    ASSERT_EQ(texts.size(), 69999u);
    // The new last text shows that exactly the final entry went, and the front that the start of
    // the list was left alone.
    EXPECT_EQ(texts.back(), QStringLiteral("t69998"));
    EXPECT_EQ(texts.front(), QStringLiteral("t0"));
}

} // namespace

namespace {

// Writes a store, damages one value and reads it into a fresh object, so that nothing can be left
// over from the first.
TEST(HiddenErrorsStore, KeepsItsCodesAndTextsInTheProfile) {
    QTemporaryDir folder;
    platform::RegistryHive& hive = platform::CurrentUserHive();
    // The hive is shared by the process, so its file path is remembered here and reopened at the
    // end.
    const QString previous = hive.FilePath();
    hive.Reopen(folder.filePath(QStringLiteral("registry")));
    const QString key = QStringLiteral("Software\\Test\\Hidden Errors");
    errorHiddenData store;
    store.Codes() = {2, 3};
    store.Texts() = {QStringLiteral("one"), QStringLiteral("two")};
    store.WriteProfile(key);
    // Values are numbered from 0, so Code1 is the second code, 3. Reading passes it over and still
    // delivers the first code and both texts.
    hive.SetValue(key, QStringLiteral("Code1"), QStringLiteral("not a number")); // damaged
    errorHiddenData read;
    read.ReadProfile(key);
    EXPECT_EQ(read.Codes(), std::vector<int>{2});
    EXPECT_EQ(read.Texts(), (std::vector<QString>{QStringLiteral("one"), QStringLiteral("two")}));
    hive.Reopen(previous);
}

} // namespace
