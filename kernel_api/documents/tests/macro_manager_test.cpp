// Macros: their files read whole or not at all, the folders they are found in, running their
// commands in order and picking one.
#include "kernel_api/documents/macro_manager_window.h"
#include "kernel_api/macro_files.h"
#include "kernel_api/messages.h"
#include "platform/core/program_folder.h"
#include "platform/core/registry.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/messages.h"
#include "platform/ui/window.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(MacroFiles, AFileReadsOnlyWhenItIsWhole) {
    // The two expectations pick the branch together. No commands with an error text means the file
    // must be refused. No commands with an empty error, as in the third row, means a whole file
    // that holds an empty macro.
    struct Case {
        const char* bytes;
        std::vector<unsigned> commands; // empty: refused
        const char* error = "";
    };
    const Case cases[] = {
        {"OSTREL-MACRO\nversion 1\ncommand 1065\n# a comment\n\n  command   8301  \nend\n", {1065, 8301}},
        {"OSTREL-MACRO\r\nversion 1\r\ncommand 1065\r\nend\r\n# after\n\n", {1065}},
        {"OSTREL-MACRO\nversion 1\nend\n", {}, ""},
        {"OSTREL-GRB\nversion 1\nend\n", {}, "line 1: not a macro file"},
        {"", {}, "line 1: not a macro file"},
        {"OSTREL-MACRO\nversion 2\nend\n", {}, "line 2: not version 1"},
        {"OSTREL-MACRO\nversion 1\ncommand 1065\n", {}, "line 4: no end"},
        {"OSTREL-MACRO\nversion 1\ncommand 0\nend\n", {}, "line 3: expected"},
        {"OSTREL-MACRO\nversion 1\ncommand 65536\nend\n", {}, "line 3: expected"},
        {"OSTREL-MACRO\nversion 1\ncommand -5\nend\n", {}, "line 3: expected"},
        {"OSTREL-MACRO\nversion 1\ncommand 10 11\nend\n", {}, "line 3: expected"},
        {"OSTREL-MACRO\nversion 1\nrun 1065\nend\n", {}, "line 3: expected"},
        {"OSTREL-MACRO\nversion 1\nend\ncommand 1065\n", {}, "line 4: text after end"},
    };
    for (const Case& c : cases) {
        // The file's bytes name the failing row, since the rows carry no label of their own.
        SCOPED_TRACE(c.bytes);
        QString error;
        const std::optional<MacroFile> macro = ParseMacro("M", c.bytes, &error);
        if (c.commands.empty() && *c.error) {
            EXPECT_FALSE(macro);
            EXPECT_TRUE(error.startsWith(QString::fromLatin1(c.error))) << error.toStdString();
        } else {
            ASSERT_TRUE(macro) << error.toStdString();
            EXPECT_EQ(macro->commands, c.commands);
            EXPECT_EQ(macro->name, "M");
        }
    }
}

// A main window that records the commands it gets.
class CommandRecorder : public ui::Window {
public:
    // Filled in the order of arrival, so a comparison with a vector checks the order as well as
    // the values.
    std::vector<unsigned> commands;
    std::function<void()> onCommand;
    // The command is recorded before the callback runs, so a callback can read the command it was
    // called for from commands.back().
    bool OnCommand(ui::WParam wParam, ui::LParam) override {
        commands.push_back(static_cast<unsigned>(wParam));
        // Calling an empty std::function throws, and the tests that need no reaction leave it
        // empty.
        if (onCommand)
            onCommand();
        return true;
    }
};

class MacroManagerTest : public ::testing::Test {
protected:
    // XDG_DATA_HOME points into the temporary folder during a test, so macros written there don't
    // mix with those of the person running the tests.
    void SetUp() override {
        m_oldData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_data.path()));
        ui::setMainWindow(&m_main);
    }
    // The main window is cleared while m_main still exists. A variable that was unset before comes
    // back as empty, which the XDG rules treat alike.
    void TearDown() override {
        ui::setMainWindow(nullptr);
        qputenv("XDG_DATA_HOME", m_oldData);
    }
    // The cast holds because m_user is built with a ScriptedUserInteraction below.
    platform::ScriptedUserInteraction& User() {
        return static_cast<platform::ScriptedUserInteraction&>(m_user.Service());
    }
    // The file closes when the function returns, so its bytes are on disk before a test runs the
    // macro. A failed ASSERT_TRUE here leaves this function but does not stop the calling test.
    void WriteMacro(const QString& name, const QByteArray& bytes) {
        const QString folder = platform::UserDataFolder() + "/Macros";
        QDir().mkpath(folder);
        QFile file(folder + '/' + name + ".zrmacro");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Members are destroyed from the last to the first, so the folder goes after the manager and
    // the main window.
    QTemporaryDir m_data;
    QByteArray m_oldData;
    CommandRecorder m_main;
    CZRMacroManager m_manager;
    platform::ScopedUserInteraction m_user{std::make_unique<platform::ScriptedUserInteraction>()};
};

TEST_F(MacroManagerTest, AMacroSendsItsCommandsInOrderOrSaysWhyItDoesNotRun) {
    WriteMacro("Two", "OSTREL-MACRO\nversion 1\ncommand 1065\ncommand 8301\nend\n");
    // RunMacro answers 1 for a macro that ran and 0 for one that did not.
    EXPECT_EQ(m_manager.RunMacro(nullptr, "Two", 0, 0), 1);
    EXPECT_EQ(m_main.commands, (std::vector<unsigned>{1065, 8301}));
    EXPECT_TRUE(User().Asked().empty());

    // A cut file runs none of its commands.
    m_main.commands.clear();
    // The cut falls inside a number, but "command 83" still has the form of a command. The missing
    // end line is what gives the cut away, and even the intact command 1065 before it must not be
    // sent.
    WriteMacro("Cut", "OSTREL-MACRO\nversion 1\ncommand 1065\ncommand 83");
    EXPECT_EQ(m_manager.RunMacro(nullptr, "Cut", 0, 0), 0);
    EXPECT_TRUE(m_main.commands.empty());
    // The count is asserted first because back() on an empty list is undefined.
    ASSERT_EQ(User().Asked().size(), 1u);
    EXPECT_TRUE(User().Asked().back().text.startsWith(ZRGetMessage(30711).arg("Cut", "line 4")))
        << User().Asked().back().text.toStdString();

    // Names that are no file of a macro folder.
    for (const QString name : {QString("Missing"), QString("../Macros/Two"), QString()}) {
        // "../Macros/Two" would lead to the file Two written above, so it must be turned down for
        // its form and not for a missing file. These names get message 30710, while a damaged file
        // gets 30711.
        EXPECT_EQ(m_manager.RunMacro(nullptr, name, 0, 0), 0);
        EXPECT_EQ(User().Asked().back().text, ZRGetMessage(30710).arg(name));
    }
    EXPECT_TRUE(m_main.commands.empty());
}

TEST_F(MacroManagerTest, AMacroThatStartsAMacroDoesNotRecurse) {
    WriteMacro("Self", "OSTREL-MACRO\nversion 1\ncommand 37000\ncommand 1065\nend\n");
    // -1 is neither of RunMacro's answers, so the later check for 0 also proves that the inner
    // call took place.
    int inner = -1;
    // Command 37000 runs the same macro again, as a macro user command would.
    m_main.onCommand = [&] {
        // The callback runs for command 1065 too, so the condition limits the inner call to 37000.
        if (m_main.commands.back() == 37000)
            inner = m_manager.RunMacro(nullptr, "Self", 0, 0);
    };
    EXPECT_EQ(m_manager.RunMacro(nullptr, "Self", 0, 0), 1);
    EXPECT_EQ(inner, 0);
    // The refused inner run adds no commands and does not stop the outer one, which goes on to
    // 1065.
    EXPECT_EQ(m_main.commands, (std::vector<unsigned>{37000, 1065}));
    // Once it ended, the next one runs.
    m_main.onCommand = nullptr;
    EXPECT_EQ(m_manager.RunMacro(nullptr, "Self", 0, 0), 1);
}

TEST_F(MacroManagerTest, ThePickerListsTheUsersAndTheShippedMacrosOnce) {
    const QString shipped = "Line in a new drawing";
    // Without the shipped file the name would appear once in the list anyway, and the test would
    // prove nothing about duplicates.
    ASSERT_TRUE(QFile::exists(platform::AppendProgramPath("Macros/" + shipped + ".zrmacro")));
    WriteMacro("alpha", "OSTREL-MACRO\nversion 1\nend\n");
    // Command 1001 marks the user's file, so the recorded command tells which of the two files
    // ran.
    WriteMacro(shipped, "OSTREL-MACRO\nversion 1\ncommand 1001\nend\n");
    EXPECT_EQ(ListMacros(), (QStringList{"alpha", shipped}));
    // The user's file of a name hides the shipped one.
    EXPECT_EQ(m_manager.RunMacro(nullptr, shipped, 0, 0), 1);
    EXPECT_EQ(m_main.commands, std::vector<unsigned>{1001});

    QStringList listed;
    // The handler plays the user: it notes the rows shown, selects the second and accepts. Row 1
    // is the shipped name, as alpha sorts into row 0.
    User().SetDialogHandler([&](const platform::DialogRequest& r) {
        auto* list = static_cast<QDialog*>(r.dialog)->findChild<QListWidget*>("macros");
        for (int i = 0; i < list->count(); ++i)
            listed << list->item(i)->text();
        list->setCurrentRow(1);
        return platform::DialogResult::Ok;
    });
    EXPECT_EQ(m_manager.ChooseMacro(0, 0), shipped);
    EXPECT_EQ(listed, (QStringList{"alpha", shipped}));
    // A row is selected before the cancel, so the empty answer must come from the dialog's result
    // and not from a missing selection.
    User().SetDialogHandler([](const platform::DialogRequest& r) {
        static_cast<QDialog*>(r.dialog)->findChild<QListWidget*>("macros")->setCurrentRow(0);
        return platform::DialogResult::Cancel;
    });
    EXPECT_EQ(m_manager.ChooseMacro(0, 0), QString());
}

} // namespace
