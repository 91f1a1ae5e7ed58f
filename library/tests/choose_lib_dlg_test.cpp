/*
 * Checks the dialog that lets the user choose one library out of all open workspaces. Each test
 * fills the shared workspace group and then calls Run, which shows the dialog under a scripted
 * user. The script records the rows and the state of OK, then picks and confirms or cancels, and
 * Run returns this together with the dialog's answer and chosen library.
 */
#include "kernel_api/workspace/ws_model.h"
#include "library/choose_lib_dlg.h"
#include "platform/core/user_interaction.h"

#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

struct ChooseLibFixture : ::testing::Test {
    // The workspace group is shared by the whole process, so what a test adds must be closed or
    // the next test would list it too.
    void TearDown() override { WSGroup().CloseAll(); }
    CWorkSpace* Workspace(const QString& name, const QStringList& libraries) {
        auto* workspace = new CWorkSpace;
        workspace->Rename(name);
        for (const QString& library : libraries)
            workspace->CreateLibrary(library, library.toLower());
        EXPECT_TRUE(WSGroup().AddWorkSpace(workspace, false));
        return workspace;
    }
    // Runs the dialog; the person picks `row` (none for -1) and presses OK, or cancels.
    struct Outcome {
        bool ok;
        CZRLibrary* library;
        QStringList texts;
        bool okEnabled;
    };
    static Outcome Run(int row, bool pressOk) {
        auto scripted = std::make_unique<platform::ScriptedUserInteraction>();
        Outcome outcome{};
        // The handler runs inside dialog.Run() below and fills `outcome` by reference. It reads
        // the rows and the OK button before it picks, so they show the dialog as it opened.
        scripted->SetDialogHandler([&](const platform::DialogRequest& request) {
            auto* dialog = static_cast<CChooseLibDlg*>(request.dialog);
            EXPECT_EQ(request.templateId, 202u);
            for (int i = 0; i < dialog->List()->count(); ++i)
                outcome.texts << dialog->List()->item(i)->text();
            outcome.okEnabled = dialog->OkButton()->isEnabled();
            if (!pressOk)
                return platform::DialogResult::Cancel;
            if (row >= 0)
                dialog->List()->setCurrentRow(row);
            dialog->OnOK();
            return platform::DialogResult::Ok;
        });
        platform::ScopedUserInteraction user(std::move(scripted));
        CChooseLibDlg dialog;
        outcome.ok = dialog.Run();
        outcome.library = dialog.m_pLibrary;
        return outcome;
    }
};

} // namespace

TEST_F(ChooseLibFixture, WithoutLibrariesTheListIsEmptyAndOkDisabled) {
    // The second pass adds a workspace without libraries, which must leave the dialog just as
    // empty as no workspace at all.
    for (bool withEmptyWorkspace : {false, true}) {
        if (withEmptyWorkspace)
            Workspace("Empty", {});
        const Outcome cancelled = Run(-1, false);
        EXPECT_FALSE(cancelled.ok);
        EXPECT_TRUE(cancelled.texts.isEmpty());
        EXPECT_FALSE(cancelled.okEnabled);
        EXPECT_EQ(cancelled.library, nullptr);
    }
}

TEST_F(ChooseLibFixture, LibrariesOfEveryWorkspaceAreListedWithTheirWorkspaceAndOneIsChosen) {
    CWorkSpace* work = Workspace("Work", {"Bolts", "Nuts"});
    CWorkSpace* home = Workspace("Home", {"Bolts"});
    // A library shown in a sub-group is listed once, at its workspace.
    work->CreateGroup("Fasteners")->AddLib(work->GetLib(0));
    // Rows follow the workspaces in the order they were added, and the workspace name tells the
    // two libraries called Bolts apart: row 2 must give the one from Home.
    const QStringList listed = {"Bolts (Work)", "Nuts (Work)", "Bolts (Home)"};
    const struct {
        int row;
        bool pressOk;
        bool ok;
        CZRLibrary* library;
    } cases[] = {
        {2, true, true, home->GetLib(0)},
        {1, true, true, work->GetLib(1)},
        {-1, true, true, nullptr}, // OK without a choice: a null library
        {0, false, false, nullptr},
    };
    for (const auto& c : cases) {
        const Outcome outcome = Run(c.row, c.pressOk);
        EXPECT_EQ(outcome.texts, listed);
        EXPECT_TRUE(outcome.okEnabled);
        EXPECT_EQ(outcome.ok, c.ok) << c.row;
        EXPECT_EQ(outcome.library, c.library) << c.row;
    }
}
