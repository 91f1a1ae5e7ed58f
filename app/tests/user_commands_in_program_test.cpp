// User commands and the find box in the started program: a program command's toolbar button
// starts the program with its arguments exactly, the commands reach the profile at the close,
// and a name typed into the find box selects its element. Pictured into the build tree.
#include "app/ostrel_app.h"
#include "frame/find_combo_box.h"
#include "frame/main_frame.h"
#include "frame/tests/argv_record.h"
#include "frame/user_command_kinds.h"
#include "frame/zr_tab_tool_bar.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_tab_view.h"
#include "platform/core/registry.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/message_loop.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Starts the whole application on a small drawing and follows one user through it: a program
// command gets a button and is clicked, a name is typed into the find box, and the window is
// closed. The steps build on each other, as the bar that holds the find box also takes the new
// button and is later switched to the tab that shows the box. Results are read from outside where
// possible: the started program writes its arguments to a file, and the profile is read as plain
// text after the exit.
const char kNamedDrawing[] = "OSTREL-GRB\n"
                             "version 4\n"
                             "next-id 3\n"
                             "summary 0\n"
                             "layers 0\n"
                             "current 0 0 0 \"\"\n"
                             "variables 0\n"
                             "pages 1\n"
                             "page \"Sheet 1\" 297 210 2\n"
                             "line 1 0 0 0 10 10 130 10 name \"Base line\"\n"
                             "circle 2 0 3 0 70 60 25 name \"Bore A\"\n"
                             "end\n";

class UserCommandsInProgram : public ::testing::Test {
protected:
    UserCommandsInProgram() : m_scope(std::make_unique<platform::ScriptedUserInteraction>()) {
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        qputenv("TMPDIR", m_tmp.path().toUtf8());
        // The started program inherits this variable and learns from it where to write its
        // arguments.
        qputenv("ARGV_RECORD_FILE", m_tmp.filePath("argv").toUtf8());
    }
    ~UserCommandsInProgram() override {
        qunsetenv("ARGV_RECORD_FILE");
        // Ends the application when a failed ASSERT has left the test early. After a normal close
        // the flag is false, so it is not ended twice.
        if (m_started)
            m_app.ExitInstance();
        QApplication::processEvents();
    }
    QString WriteDrawing() {
        QFile file(m_tmp.filePath("named.grb"));
        // ASSERT cannot be used in a function that returns a value, so a failed open is only noted
        // here.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kNamedDrawing);
        return file.fileName();
    }
    QStringList Recorded() const { return RecordedArguments(m_tmp.filePath("argv")); }

    QTemporaryDir m_config;
    QTemporaryDir m_tmp;
    platform::ScopedUserInteraction m_scope;
    // Declared after the folders and the user interaction, so it is destroyed before them.
    OstrelApp m_app;
    bool m_started = false;
};

// Gives the first toolbar with the control. Bars of another kind are passed over, and the result
// is null when none has it.
ui::CommandBar* BarHolding(CMainFrame& frame, unsigned id) {
    for (ui::CommandBar* bar : frame.commandBars()->bars())
        if (bar->kind() == ui::CommandBar::Kind::ToolBar && bar->findControl(id))
            return bar;
    return nullptr;
}

} // namespace

TEST_F(UserCommandsInProgram, AProgramButtonRunsItsProgramAndTheFindBoxSelectsByName) {
    m_app.SetArguments({WriteDrawing()});
    // The assignment is meant: the flag must be set before the assertion can leave the test, as
    // the destructor relies on it.
    ASSERT_TRUE(m_started = m_app.InitInstance());
    CMainFrame* frame = m_app.MainFrame();
    frame->mainWidget()->resize(1280, 860);
    QApplication::setActiveWindow(frame->widget());
    QApplication::processEvents();

    // The program command, put on the main bar beside the find box.
    auto command = std::make_unique<CZRExternalAppUserCommand>();
    command->m_prompt = "Record";
    command->m_icon = "run.ico";
    command->m_program = ARGV_RECORDER;
    // Quotes keep "Sheet 1" together as one argument, and the tripled quotes yield a literal quote
    // on each side of q. The characters ;|$() mean something to a shell, so they arrive unchanged
    // only if none is involved.
    command->m_arguments = "--plan \"Sheet 1\" ;|$(id) \"\"\"q\"\"\"";
    // With waiting on, the record can be read right after the click without polling.
    command->m_wait = 1;
    // Ownership moves to the frame's command list below; this pointer stays for reading the id and
    // making the control.
    CZRExternalAppUserCommand* held = command.get();
    ASSERT_TRUE(frame->UserCommands().AddWithFreeId(std::move(command)));
    ui::CommandBar* bar = BarHolding(*frame, CFindComboBox::kId);
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->insertControl(held->CreateControl(bar)), nullptr);
    // The button's enabled state is brought up to date by this idle message, so it must be sent
    // before the state is checked.
    frame->send(ui::msg::IdleUpdateCmdUi, 1);
    QApplication::processEvents();
    ui::Control* button = bar->findControl(held->m_id);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->caption(), "Record");
    EXPECT_FALSE(button->action()->icon().isNull());
    QToolButton* widget = nullptr;
    // The button on screen is found by the action it shares with the control.
    for (QToolButton* shown : frame->widget()->findChildren<QToolButton*>())
        if (shown->defaultAction() == button->action())
            widget = shown;
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton);
    QApplication::processEvents();
    // Handles what the click has posted before the record is read.
    ui::drainPostedMessages();
    EXPECT_EQ(Recorded(), (QStringList{"--plan", "Sheet 1", ";|$(id)", "\"q\""}));
    // The frame must take input again once the program waited for has ended.
    EXPECT_TRUE(frame->widget()->isEnabled());

    // The find box, on the main bar's Edit tab: a name typed and Enter select its element.
    auto* mainBar = dynamic_cast<CZRTabToolBar*>(bar);
    ASSERT_NE(mainBar, nullptr);
    // The box sits on the "Edit" tab, which must be the selected one before the box can take the
    // focus and the keys.
    for (int i = 0; i < mainBar->tabCount(); ++i)
        if (mainBar->tab(i).caption == "Edit")
            mainBar->setSelectedItem(i);
    QApplication::processEvents();
    auto* find = dynamic_cast<CFindComboBox*>(bar->findControl(CFindComboBox::kId));
    ASSERT_NE(find, nullptr);
    QLineEdit* edit = find->comboBox()->lineEdit();
    edit->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(edit, "Bore A");
    QTest::keyClick(edit, Qt::Key_Return);
    QApplication::processEvents();
    auto* view = dynamic_cast<CZRTabView*>(frame->activeChild()->activeView());
    ASSERT_NE(view, nullptr);
    // 2 is the id of the circle "Bore A" in the drawing above; the line has id 1.
    EXPECT_EQ(view->GetDocument()->GetStoreSelection(), std::vector<ZRObjectID>{2});
    EXPECT_EQ(view->GetDocument()->GetLastFoundList(), QStringList{"Bore A"});
    // After a hit the box is emptied, and the name is kept in the list of last found ones.
    EXPECT_TRUE(edit->text().isEmpty());
    frame->widget()->grab().save(QStringLiteral(BUILD_DIR "/user_commands_in_program.png"));

    // The close keeps the command in the profile.
    frame->send(ui::msg::Close);
    QApplication::processEvents();
    // The application is ended here and not left to the destructor, because the profile file is
    // read next.
    m_app.ExitInstance();
    m_started = false;
    QFile registry(m_config.filePath("Quenmark/registry"));
    ASSERT_TRUE(registry.open(QIODevice::ReadOnly));
    const QByteArray text = registry.readAll();
    EXPECT_TRUE(text.contains("UserCommands")) << text.toStdString();
    EXPECT_TRUE(text.contains(ARGV_RECORDER)) << text.toStdString();
}
