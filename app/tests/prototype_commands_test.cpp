// The prototype and option commands of the application in a running program.
#include "app/app_command_handlers.h"
#include "app/ostrel_app.h"
#include "frame/main_frame.h"
#include "kernel_api/base_construct_manager.h"
#include "kernel_api/documents/shared_app_vars.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/drawing/shipped_drawings.h"
#include "kernel_api/option_ids.h"
#include "kernel_api/path_names.h"
#include "kernel_api/workspace/ws_model.h"
#include "kernel_api/zr_options.h"
#include "library/prototype_dialogs.h"
#include "platform/core/program_folder.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/command_update.h"
#include "platform/ui/doc_manager.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString Sample(const char* name) {
    // Both placeholders are filled in one call, so a percent sign inside the folder name would not
    // be taken for a placeholder. "Bracket.grb" becomes the samples folder, a slash and the file
    // name, below the program folder.
    return platform::AppendProgramPath(QStringLiteral("%1/%2").arg(kSamplesFolder, name));
}

// Presses OK on a dialog as a person would: the dialog's own checks run.
platform::DialogResult PressOk(QDialog* dialog) {
    // A dialog's accept can refuse the input and return without closing it as accepted. The result
    // then is not Accepted and the caller is told Cancel, which is how the bad lists of the shared
    // variables test are turned down.
    dialog->accept();
    return dialog->result() == QDialog::Accepted ? platform::DialogResult::Ok
                                                 : platform::DialogResult::Cancel;
}

// Runs the whole application against temporary folders and a scripted user. The options reached
// through GetOptions are shared by the process and outlive m_app, so the two template folders that
// the commands may change are kept here and put back at the end.
class PrototypeCommands : public ::testing::Test {
protected:
    PrototypeCommands() : m_scope(std::make_unique<platform::ScriptedUserInteraction>()) {
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        qputenv("XDG_DATA_HOME", m_data.path().toUtf8());
        qputenv("TMPDIR", m_tmp.path().toUtf8());
        // Read before a test starts the program, so the kept values are the ones from before any
        // change made by the start or by a command.
        m_kept[0] = GetOptions().GetTemplateFolder(0);
        m_kept[1] = GetOptions().GetTemplateFolder(1);
    }
    ~PrototypeCommands() override {
        m_app.ExitInstance();
        QApplication::processEvents();
        // The folders are put back after ExitInstance, so that nothing done during the shutdown
        // can overwrite them.
        GetOptions().SetTemplateFolder(0, m_kept[0]);
        GetOptions().SetTemplateFolder(1, m_kept[1]);
    }
    platform::ScriptedUserInteraction& User() {
        // The cast holds because the constructor gave m_scope a ScriptedUserInteraction.
        return static_cast<platform::ScriptedUserInteraction&>(m_scope.Service());
    }
    CVek32Doc* ActiveDocument() const {
        const auto documents = m_app.GetDocManager()->GetDocuments();
        // Takes the last document in the manager's list. The answer is null when the list is empty
        // or when that document is of another class, so callers check it first.
        return documents.empty() ? nullptr : dynamic_cast<CVek32Doc*>(documents.back());
    }

    QTemporaryDir m_config, m_data, m_tmp;
    QString m_kept[2];
    platform::ScopedUserInteraction m_scope;
    OstrelApp m_app;
};

TEST_F(PrototypeCommands, SavingAPrototypeIntoTheProgramFolderGoesToTheUsersCopyAtTheSamePlace) {
    // The arguments have to be set before InitInstance, which opens the named drawing during the
    // start.
    m_app.SetArguments({Sample("Bracket.grb")});
    ASSERT_TRUE(m_app.InitInstance());
    CVek32Doc* document = ActiveDocument();
    ASSERT_NE(document, nullptr);
    const QString ownPath = document->GetPathName();
    const QString shipped = GetOptions().GetTemplateFolder(0);
    // This is the precondition of the test: the save is redirected to the user's copy when the
    // folder set in the options lies inside the program folder.
    ASSERT_TRUE(IsPathInProgramFolder(shipped));
    User().SetDialogHandler([](const platform::DialogRequest& request) {
        auto* dialog = dynamic_cast<CSaveAsPrototypeDlg*>(request.dialog);
        // Any other dialog that comes up is cancelled, so an unexpected question cannot pass for
        // the save dialog.
        if (!dialog)
            return platform::DialogResult::Cancel;
        dialog->Tabs()->setCurrentIndex(0);
        dialog->NameEdit()->setText(QStringLiteral("Bracket prototype"));
        return PressOk(dialog);
    });
    EXPECT_EQ(app_cmd::OnSaveAsPrototype(document), 1);
    // The expected place is the user's root with the same "Prototypes" subfolder below it. The
    // trailing slash matters, because the option is compared with this text as a whole and file
    // names are appended to it directly.
    const QString copy = ZRAppendProgramPath({}, 1) + QStringLiteral("/Prototypes/");
    EXPECT_TRUE(QFileInfo::exists(copy + QStringLiteral("Bracket prototype.grb")));
    EXPECT_TRUE(QFileInfo::exists(copy + QStringLiteral("Default.grb"))) << "the whole folder was copied";
    EXPECT_FALSE(QFileInfo::exists(shipped + QStringLiteral("Bracket prototype.grb")));
    // The option now points to the copy, so later uses of template folder 0 go there instead of to
    // the program folder.
    EXPECT_EQ(GetOptions().GetTemplateFolder(0), copy);
    EXPECT_EQ(document->GetPathName(), ownPath) << "the drawing keeps its own file";
    EXPECT_FALSE(document->IsModified());

    // Cancelled, the command declines and saves nothing.
    User().SetDialogHandler([](const platform::DialogRequest&) { return platform::DialogResult::Cancel; });
    EXPECT_EQ(app_cmd::OnSaveAsPrototype(document), 0);
}

TEST_F(PrototypeCommands, NewFromPrototypeMakesADrawingOfTheChosenOneAndRemembersIt) {
    ASSERT_TRUE(m_app.InitInstance());
    // The start itself may open a document, so the counts below are compared with this one and not
    // with fixed numbers.
    const std::size_t before = m_app.GetDocManager()->GetDocuments().size();
    User().SetDialogHandler([](const platform::DialogRequest& request) {
        auto* dialog = dynamic_cast<CNewFromDlg*>(request.dialog);
        if (!dialog)
            return platform::DialogResult::Cancel;
        // The exact match keeps an entry that merely contains "A3" from being picked. If the
        // prototype is not in the list the handler cancels, and the expected result of 1 then
        // fails.
        const QList<QListWidgetItem*> a3 = dialog->List()->findItems(QStringLiteral("A3"), Qt::MatchExactly);
        if (a3.isEmpty())
            return platform::DialogResult::Cancel;
        dialog->List()->setCurrentItem(a3.front());
        return PressOk(dialog);
    });
    EXPECT_EQ(app_cmd::OnNewFromPrototype(0), 1);
    EXPECT_EQ(m_app.GetDocManager()->GetDocuments().size(), before + 1);
    // The choice is remembered by its bare name, without folder or extension, while the kind 1
    // option below is given a full path.
    EXPECT_EQ(m_app.GetProfileString(QStringLiteral("MainWindow"), QStringLiteral("DefaultPrototype"), {}),
              QStringLiteral("A3"));
    // Kind 1's prototype serves one drawing only.
    GetOptions().SetPrototypeName(1, GetOptions().GetTemplateFolder(0) + QStringLiteral("A3.grb"));
    EXPECT_EQ(app_cmd::OnNewFromPrototypeKind1(0), 1);
    // The prototype name lives in the shared options, so it is emptied again and later tests do
    // not start with it.
    GetOptions().SetPrototypeName(1, {});
    EXPECT_EQ(m_app.GetDocManager()->GetDocuments().size(), before + 2);
}

} // namespace

// The command toggles the mode unless it is locked. Unlocked and on, it goes off and the option
// drops from 7 to 0; unlocked and off, it goes on and the option stays 7. In the two locked cases
// neither the mode nor the option changes.
TEST(ConstructionBaseCommand, SwitchingOffClearsOption267AndALockedModeStays) {
    const struct Case {
        bool locked;
        bool enabled;
        bool enabledAfter;
        int option267After;
    } cases[] = {
        {false, true, false, 0}, {false, false, true, 7}, {true, true, true, 7}, {true, false, false, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "locked " << c.locked << " enabled " << c.enabled);
        // The lock is taken off before the mode is set and applied afterwards, so that a lock left
        // by the previous case cannot stand in the way of the new starting state.
        BaseConstructManager::SetLocked(false);
        BaseConstructManager::Enable(c.enabled);
        BaseConstructManager::SetLocked(c.locked);
        // A value other than 0 makes the clearing visible; with 0 here, a cleared option and an
        // untouched one would look alike.
        GetOptions().SetInt(opt::ConstructionBaseMode, 7);
        // The command reports 1 in the locked cases too, so its result does not tell whether the
        // mode has changed.
        EXPECT_EQ(app_cmd::OnConstructionBase(0), 1);
        EXPECT_EQ(BaseConstructManager::Enabled(), c.enabledAfter);
        EXPECT_EQ(GetOptions().GetInt(opt::ConstructionBaseMode), c.option267After);
        ui::CommandUpdate update(1255);
        app_cmd::OnUpdateConstructionBase(&update);
        // A lock greys the command out, but the check mark goes on showing the mode: locked and
        // enabled gives a disabled, checked item.
        EXPECT_EQ(update.enabled(), !c.locked);
        EXPECT_EQ(update.check(), c.enabledAfter ? 1 : 0);
    }
    // Lock and mode are static state of the process and are reset for the tests that follow.
    BaseConstructManager::SetLocked(false);
    BaseConstructManager::Enable(false);
}

TEST(WorkspaceCommands, SaveAllAndCloseAllAreEnabledOnceAWorkspaceIsOpen) {
    platform::ScopedUserInteraction answers(std::make_unique<platform::ScriptedUserInteraction>());
    // Removing index 0 moves the remaining workspaces down, so the loop takes the first one until
    // the count is 0. Workspaces left by earlier tests would otherwise make the first check fail.
    while (WSGroup().GetWorkSpaceNum() > 0)
        WSGroup().DeleteWorkSpace(0);
    ui::CommandUpdate update(1139);
    app_cmd::OnUpdateWorkspacesOpen(&update);
    EXPECT_FALSE(update.enabled());
    ASSERT_NE(WSGroup().AttachFile(QStringLiteral(OSTREL_WORKSPACE_FILE), false), nullptr);
    // The same update object is used a second time, so the handler has to write the enabled state
    // in both directions and not merely switch it off.
    app_cmd::OnUpdateWorkspacesOpen(&update);
    EXPECT_TRUE(update.enabled());
    while (WSGroup().GetWorkSpaceNum() > 0)
        WSGroup().DeleteWorkSpace(0);
}

TEST(SharedVariablesCommand, TheEditorKeepsAGoodListAndRefusesABadOne) {
    platform::ScopedUserInteraction scope(std::make_unique<platform::ScriptedUserInteraction>());
    auto& user = static_cast<platform::ScriptedUserInteraction&>(scope.Service());
    // The list belongs to a single shared instance, so its contents are kept here and put back at
    // the end of the test.
    const std::vector<SharedAppVar> kept = CSharedAppVars::Instance().Variables();
    const auto edit = [&user](std::vector<std::pair<QString, QString>> rows) {
        // The rows are captured by value because the handler runs later, when the command opens
        // its dialog, and the parameter of edit is gone by then.
        user.SetDialogHandler([rows](const platform::DialogRequest& request) {
            auto* dialog = qobject_cast<QDialog*>(request.dialog);
            auto* table = dialog ? dialog->findChild<QTableWidget*>() : nullptr;
            if (!table)
                return platform::DialogResult::Cancel;
            // The dialog may come up with the current variables in its table. They are removed
            // first, so that the rows given are the whole list.
            table->setRowCount(0);
            for (const auto& [name, value] : rows) {
                table->insertRow(table->rowCount());
                // The table takes ownership of the items put into it, so they are not deleted
                // here.
                table->setItem(table->rowCount() - 1, 0, new QTableWidgetItem(name));
                table->setItem(table->rowCount() - 1, 1, new QTableWidgetItem(value));
            }
            return PressOk(dialog);
        });
    };
    // A leading underscore and a digit further on are both allowed in a name, as "_depth2" shows.
    edit({{"Width", "120"}, {"_depth2", "4"}});
    EXPECT_EQ(app_cmd::OnSharedVariables(0), 1);
    EXPECT_EQ(CSharedAppVars::Instance().Variables(),
              (std::vector<SharedAppVar>{{"Width", "120"}, {"_depth2", "4"}}));
    // Each list breaks one rule: a name may not be empty, may not begin with a digit, and may not
    // occur twice. Since "a" and "A" count as the same name, the last check ignores case.
    const struct {
        const char* name;
        std::vector<std::pair<QString, QString>> rows;
    } bad[] = {
        {"no name", {{"", "1"}}}, {"digit first", {{"2nd", "1"}}}, {"twice", {{"a", "1"}, {"A", "2"}}}};
    for (const auto& b : bad) {
        SCOPED_TRACE(b.name);
        const std::size_t asked = user.Asked().size();
        edit(b.rows);
        // A refused list still gives 1. The refusal shows in the one additional message to the
        // user and in the shared list, which keeps the two variables of the good edit.
        EXPECT_EQ(app_cmd::OnSharedVariables(0), 1);
        EXPECT_EQ(user.Asked().size(), asked + 1) << "the dialog says why";
        EXPECT_EQ(CSharedAppVars::Instance().Variables().size(), 2u);
    }
    CSharedAppVars::Instance().SetVariables(kept);
}
