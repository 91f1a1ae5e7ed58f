// The sketch options dialog: the rows' states as the buttons, Alt+key and the list leave them.
#include "kernel_api/commands/sketch_options_command.h"
#include "kernel_api/global_container.h"
#include "kernel_api/option_ids.h"
#include "kernel_api/zr_options.h"
#include "panel_fixture.h"
#include "panels/sketch_options_dialog.h"
#include "panels/sys_panel_proxy.h"

#include <QTest>
#include <QTreeWidget>

#include <functional>

namespace {

using Dialog = CSketchSetGlobalDlg;

// Each call of Run overwrites options, states and shown, so one fixture object serves a whole
// table of cases in turn. The rows hold raw pointers into states, which ties the two members
// together.
class SketchOptionsTest : public PanelFixture {
protected:
    // Runs the dialog on rows of the given keys and states; act plays the user's part.
    bool Run(std::vector<int> keys, std::function<platform::DialogResult(Dialog&)> act) {
        // states gets its full size before a row takes an address in it: growing it afterwards
        // could move the elements and leave the earlier rows' pointers dangling. Two keys start as
        // {0, 0}.
        states.assign(keys.size(), 0);
        options.rows.clear();
        for (std::size_t i = 0; i < keys.size(); ++i)
            options.rows.push_back({1275, keys[i], QStringLiteral("v%1").arg(i), &states[i]});
        // The handler refers to act by reference, so it may be called only while Run is still
        // running; each Run installs its own before the dialog opens.
        answers->SetDialogHandler([&](const platform::DialogRequest& request) {
            EXPECT_EQ(request.templateId, Dialog::TemplateId);
            auto* dialog = static_cast<Dialog*>(request.dialog);
            // Counted before act, so the number is that of the rows the dialog built itself.
            shown = dialog->List()->topLevelItemCount();
            const platform::DialogResult result = act(*dialog);
            // With Ok the dialog is accepted before the handler returns; with Cancel this is
            // skipped, and clicks made in the list never reach states.
            if (result == platform::DialogResult::Ok)
                dialog->accept();
            return result;
        });
        return EditSketchGlobalOptions(&options);
    }
    // Changes the box through the item, without a mouse event. The row must exist, since
    // topLevelItem returns null past the end.
    static void Click(Dialog& dialog, int row) {
        QTreeWidgetItem* item = dialog.List()->topLevelItem(row);
        item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }

    ZRSketchGlobalOptions options;
    std::vector<int> states;
    // Starts at -1, not 0, so that in the empty case a dialog that never opened differs from one
    // with no rows.
    int shown = -1;
};

TEST_F(SketchOptionsTest, ButtonsAndKeysWriteAtOnceTheListOnlyWithOk) {
    using R = platform::DialogResult;
    struct Case {
        const char* name;
        std::vector<int> keys;
        std::function<R(Dialog&)> act;
        bool result;
        std::vector<int> states;
    };
    const Case cases[] = {
        {"empty, OK", {}, [](Dialog&) { return R::Ok; }, true, {}},
        {"check all, Cancel",
         {Qt::Key_A, Qt::Key_B},
         [](Dialog& d) {
             d.CheckAll();
             return R::Cancel;
         },
         false,
         {1, 1}},
        {"check all, clear all, OK",
         {Qt::Key_A, Qt::Key_B},
         [](Dialog& d) {
             // OK writes the list once more after the buttons, so {0, 0} also shows that the boxes
             // followed ClearAll; boxes left checked would give {1, 1}.
             d.CheckAll();
             d.ClearAll();
             return R::Ok;
         },
         true,
         {0, 0}},
        {"a box clicked, Cancel",
         {Qt::Key_A, Qt::Key_B},
         [](Dialog& d) {
             Click(d, 1);
             return R::Cancel;
         },
         false,
         {0, 0}},
        {"a box clicked, OK",
         {Qt::Key_A, Qt::Key_B},
         [](Dialog& d) {
             Click(d, 1);
             return R::Ok;
         },
         true,
         {0, 1}},
        {"two rows with one key: the first toggles",
         {Qt::Key_A, Qt::Key_A},
         [](Dialog& d) {
             // Both rows answer to Alt+A and the search stops at the first, hence {1, 0}. Cancel
             // shows that the key wrote by itself.
             QTest::keyClick(d.List(), Qt::Key_A, Qt::AltModifier);
             return R::Cancel;
         },
         false,
         {1, 0}},
        {"Alt+key twice, then OK keeps the list",
         {Qt::Key_A, Qt::Key_B},
         [](Dialog& d) {
             // B goes 0, 1, 0 and A goes 0, 1. OK then writes the boxes over the states, so {1, 0}
             // holds only if the keys moved the boxes too.
             QTest::keyClick(d.List(), Qt::Key_B, Qt::AltModifier);
             QTest::keyClick(d.List(), Qt::Key_B, Qt::AltModifier);
             QTest::keyClick(d.List(), Qt::Key_A, Qt::AltModifier);
             return R::Ok;
         },
         true,
         {1, 0}},
        {"a key no row has",
         {Qt::Key_A},
         [](Dialog& d) { return d.ToggleByKey(Qt::Key_Z) ? R::Ok : R::Cancel; },
         false,
         {0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.keys, c.act), c.result) << c.name;
        EXPECT_EQ(shown, int(c.keys.size())) << c.name;
        EXPECT_EQ(states, c.states) << c.name;
    }
}

// Here the rows come from the command, not from the fixture, and the result is read back from the
// options. Those outlive the test, so their values are saved first and restored at the end.
TEST_F(SketchOptionsTest, TheSnapCommandSwitchesTheObjectSnaps) {
    GlobalContainer::Instance().RegisterAppProxy(&GetSysPanelProxy());
    ZROptions& snaps = GetOptions();
    std::vector<int> before;
    for (int option = opt::FirstSnap; option <= opt::LastSnap; ++option)
        before.push_back(snaps.GetInt(option));
    // A known start, first option on and the others off, whatever the options held before.
    for (int option = opt::FirstSnap; option <= opt::LastSnap; ++option)
        snaps.SetInt(option, option == opt::FirstSnap ? 1 : 0);
    answers->SetDialogHandler([](const platform::DialogRequest& request) {
        auto* dialog = static_cast<Dialog*>(request.dialog);
        EXPECT_EQ(dialog->List()->topLevelItem(0)->checkState(0), Qt::Checked);
        EXPECT_EQ(dialog->List()->topLevelItem(0)->text(0), QStringLiteral("End point"));
        dialog->List()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        // Row 13 belongs to LastSnap, as the check after the command shows. Moving the mark there
        // from row 0 tests switching off and switching on in one run.
        dialog->List()->topLevelItem(13)->setCheckState(0, Qt::Checked);
        dialog->accept();
        return platform::DialogResult::Ok;
    });
    CSketchOptionsCommand command(8309);
    EXPECT_EQ(command.Run(nullptr, 0), 1);
    GlobalContainer::Instance().ResetAppProxy();
    EXPECT_EQ(snaps.GetInt(opt::FirstSnap), 0);
    EXPECT_EQ(snaps.GetInt(opt::LastSnap), 1);
    // A failed EXPECT does not leave the test, so the values are put back even then. before starts
    // at index 0, hence the subtraction of FirstSnap.
    for (int option = opt::FirstSnap; option <= opt::LastSnap; ++option)
        snaps.SetInt(option, before[option - opt::FirstSnap]);
}

} // namespace
