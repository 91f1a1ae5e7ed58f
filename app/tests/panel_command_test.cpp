// A drawing command on the system panel in the started program: the line command shows its
// controls, takes a typed length, refuses a wrong one with its message and restores on Esc.
#include "app/ostrel_app.h"
#include "frame/main_frame.h"
#include "kernel_api/commands/drawing_command_ids.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_tab_view.h"
#include "kernel_api/drawing/shipped_drawings.h"
#include "panels/sys_panel_toolbar.h"
#include "panels/syspanel_edit.h"
#include "platform/core/program_folder.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/message_loop.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

class PanelCommandInProgram : public ::testing::Test {
protected:
    PanelCommandInProgram() : m_scope(std::make_unique<platform::ScriptedUserInteraction>()) {
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        qputenv("TMPDIR", m_tmp.path().toUtf8());
    }
    ~PanelCommandInProgram() override {
        m_app.ExitInstance();
        QApplication::processEvents();
    }
    const std::vector<platform::MessageBoxRequest>& Asked() {
        return static_cast<platform::ScriptedUserInteraction&>(m_scope.Service()).Asked();
    }
    // Types into the field and presses the key, as the user does, in the active main window;
    // what the field posts is delivered.
    void Type(CSyspanelEdit* field, const QString& text, Qt::Key key) {
        QLineEdit* line = field->editWindow()->lineEdit();
        QApplication::setActiveWindow(m_app.MainFrame()->widget());
        line->setFocus();
        QApplication::processEvents();
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, key);
        QApplication::processEvents();
        ui::drainPostedMessages();
    }

    QTemporaryDir m_config;
    QTemporaryDir m_tmp;
    platform::ScopedUserInteraction m_scope;
    OstrelApp m_app;
};

TEST_F(PanelCommandInProgram, TheLineCommandTakesItsLengthFromThePanel) {
    m_app.SetArguments({platform::AppendProgramPath(QStringLiteral("%1/Bracket.grb").arg(kSamplesFolder))});
    ASSERT_TRUE(m_app.InitInstance());
    CMainFrame* frame = m_app.MainFrame();
    auto* view = dynamic_cast<CZRTabView*>(frame->activeChild()->activeView());
    ASSERT_NE(view, nullptr);
    const auto& elements = view->GetDocument()->GetDrawing().page(0).elements;
    const std::size_t before = elements.size();

    // The window is active, as the user's is.
    QApplication::setActiveWindow(frame->widget());
    QApplication::processEvents();
    frame->send(ui::msg::Command, drawcmd::Line);
    ASSERT_NE(view->GetCommand(), nullptr);
    CSysPanelToolbar* panel = GetSysPanelToolbar();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->CurrentSet(), -1);
    auto* length = dynamic_cast<CSyspanelEdit*>(panel->findControl(drawcmd::PanelLength));
    ASSERT_NE(length, nullptr);
    ASSERT_NE(panel->findControl(drawcmd::PanelAngle), nullptr);

    Type(length, QStringLiteral("50"), Qt::Key_Return);
    view->send(ui::msg::LButtonDown, 0, 0, ViewPoint{0, {20, 20}});
    view->send(ui::msg::LButtonDown, 0, 0, ViewPoint{0, {20, 200}});
    ASSERT_EQ(elements.size(), before + 1);
    const auto& drawn = std::get<DrawingLine>(elements.back().geometry);
    EXPECT_NEAR(std::hypot(drawn.end.x - drawn.start.x, drawn.end.y - drawn.start.y), 50, 1e-9);

    Type(length, QStringLiteral("5 0"), Qt::Key_Return);
    ASSERT_EQ(Asked().size(), 1u);
    EXPECT_EQ(Asked()[0].icon, platform::MessageIcon::Warning);
    EXPECT_EQ(length->editText(), QStringLiteral("50"));

    Type(length, QStringLiteral("77"), Qt::Key_Escape);
    EXPECT_EQ(length->editText(), QStringLiteral("50"));
    EXPECT_EQ(Asked().size(), 1u);
    EXPECT_EQ(std::get<SysPanelValue>(length->GetData()).value, 50);
}

} // namespace
