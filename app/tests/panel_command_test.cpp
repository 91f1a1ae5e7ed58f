// A drawing command on the system panel in the started program: the line command shows its
// controls, takes a typed length, refuses a wrong one with its message and restores on Esc.
#include "app/ostrel_app.h"
#include "frame/auto_tool_bar.h"
#include "frame/frame_parts_proxy.h"
#include "frame/main_frame.h"
#include "frame/status_line.h"
#include "frame/taskbar_progress.h"
#include "kernel_api/commands/drawing_command_ids.h"
#include "kernel_api/commands/line_command.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_tab_view.h"
#include "kernel_api/documents/zr_view_commands.h"
#include "kernel_api/drawing/shipped_drawings.h"
#include "kernel_api/edit_services.h"
#include "kernel_api/global_container.h"
#include "kernel_api/messages.h"
#include "panels/sys_panel_toolbar.h"
#include "panels/syspanel_edit.h"
#include "platform/core/program_folder.h"
#include "platform/core/texts.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/doc_manager.h"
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
    // The program started on a shipped drawing, its view the active one; null when it did not.
    CZRTabView* StartOnSample() {
        m_app.SetArguments(
            {platform::AppendProgramPath(QStringLiteral("%1/Bracket.grb").arg(kSamplesFolder))});
        if (!m_app.InitInstance())
            return nullptr;
        return dynamic_cast<CZRTabView*>(m_app.MainFrame()->activeChild()->activeView());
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
    CZRTabView* view = StartOnSample();
    ASSERT_NE(view, nullptr);
    CMainFrame* frame = m_app.MainFrame();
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

// The light edition's text source, recording the document it was asked for.
class RecordingTextSource : public ZRKernelModule, public ZRTextSource {
public:
    bool IsPresent() const override { return true; }
    int Kind() const override { return 0; }
    int RequestFieldText(CVek32Doc* document, QString& text, int, int) const override {
        asked.push_back(document);
        text = QStringLiteral("length");
        return 0;
    }
    mutable std::vector<CVek32Doc*> asked;
};

// The light-edition module for a scope, the one before it back afterwards.
class ScopedLightEdition {
public:
    explicit ScopedLightEdition(const ZRKernelModule* module)
        : m_previous(GlobalContainer::Instance().LTModule()) {
        GlobalContainer::Instance().AttachModule(ZRModuleSlot::LT, module);
    }
    ~ScopedLightEdition() {
        if (m_previous->IsPresent())
            GlobalContainer::Instance().AttachModule(ZRModuleSlot::LT, m_previous);
        else
            GlobalContainer::Instance().DetachModule(ZRModuleSlot::LT);
    }

private:
    const ZRKernelModule* m_previous;
};

// The panel's values belong to the drawing they are shown for: its variables name them and its
// display precision shows them.
TEST_F(PanelCommandInProgram, PanelValuesAreTheActiveDrawings) {
    CZRTabView* view = StartOnSample();
    ASSERT_NE(view, nullptr);
    CMainFrame* frame = m_app.MainFrame();
    CVek32Doc* doc = view->GetDocument();
    ASSERT_EQ(m_app.GetActiveDocument(), doc);
    CSysPanelToolbar* panel = GetSysPanelToolbar();
    ASSERT_NE(panel, nullptr);

    // The idle pass puts the value fields back to 0 for the drawing.
    auto* field = dynamic_cast<CSyspanelEdit*>(panel->FindRegisteredControl(907));
    ASSERT_NE(field, nullptr);
    panel->ShowSet(0, false);
    ui::runIdle();
    EXPECT_EQ(field->Document(), static_cast<ZRDocument*>(doc));

    // A number shows in the display precision of the drawing it belongs to, or of the active
    // drawing when it came without one.
    doc->SetDisplayPrecision(0.01);
    for (ZRDocument* given : {static_cast<ZRDocument*>(doc), static_cast<ZRDocument*>(nullptr)}) {
        field->SetData(given, SysPanelValue{1.23456, -1, {}});
        EXPECT_EQ(field->editText(), QStringLiteral("1.23")) << (given ? "its drawing" : "the active one");
    }
    doc->SetDisplayPrecision(0);

    // F8 asks the light edition for a text for the active drawing.
    RecordingTextSource source;
    ScopedLightEdition edition(&source);
    frame->send(ui::msg::Command, drawcmd::Line);
    auto* length = dynamic_cast<CSyspanelEdit*>(panel->findControl(drawcmd::PanelLength));
    ASSERT_NE(length, nullptr);
    QLineEdit* line = length->editWindow()->lineEdit();
    QApplication::setActiveWindow(frame->widget());
    line->setFocus();
    QApplication::processEvents();
    line->selectAll();
    QTest::keyClick(line, Qt::Key_F8);
    EXPECT_EQ(source.asked, std::vector<CVek32Doc*>{doc});
    EXPECT_EQ(length->editText(), QStringLiteral("length"));
}

// The user's pointer stays where the user clicked into the field: Enter alone commits.
TEST_F(PanelCommandInProgram, EnterCommitsAtOnceWithThePointerOnTheField) {
    CZRTabView* view = StartOnSample();
    ASSERT_NE(view, nullptr);
    CMainFrame* frame = m_app.MainFrame();
    QApplication::setActiveWindow(frame->widget());
    frame->send(ui::msg::Command, drawcmd::Line);
    auto* length = dynamic_cast<CSyspanelEdit*>(GetSysPanelToolbar()->findControl(drawcmd::PanelLength));
    ASSERT_NE(length, nullptr);
    QLineEdit* line = length->editWindow()->lineEdit();
    QApplication::processEvents();
    QTest::mouseMove(line->window(), line->mapTo(line->window(), line->rect().center()));
    QApplication::processEvents();
    ASSERT_TRUE(line->underMouse()) << line->window()->isVisible();

    const struct {
        const char* text;
        std::size_t asked; // message boxes so far
        double value;
    } cases[] = {{"60", 0, 60}, {"6 0", 1, 60}, {"25", 1, 25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Type(length, QString::fromLatin1(c.text), Qt::Key_Return);
        EXPECT_FALSE(line->hasFocus());
        EXPECT_EQ(Asked().size(), c.asked);
        EXPECT_EQ(length->Value().value, c.value); // what the command took
    }

    // A click in the drawing leaves the field as well: what was typed counts.
    line->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(line->hasFocus());
    line->selectAll();
    QTest::keyClicks(line, QStringLiteral("35"));
    auto* canvas = view->widget()->findChild<QWidget*>(QStringLiteral("PageCanvas"));
    ASSERT_NE(canvas, nullptr);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->rect().center());
    QApplication::processEvents();
    ui::drainPostedMessages();
    EXPECT_EQ(QApplication::focusWidget(), view->widget());
    EXPECT_EQ(length->Value().value, 35);
}

// What reaches the task bar button.
class RecordingTaskbar : public TaskbarProgress {
public:
    explicit RecordingTaskbar(std::vector<QString>& calls) : m_calls(calls) {}
    void SetState(State state) override { m_calls.push_back(QStringLiteral("state %1").arg(int(state))); }
    void SetValue(int done, int total) override {
        m_calls.push_back(QStringLiteral("%1/%2").arg(done).arg(total));
    }

private:
    std::vector<QString>& m_calls;
};

TEST_F(PanelCommandInProgram, TheLineCommandPromptsShowsThePointerAndFollowsIt) {
    CZRTabView* view = StartOnSample();
    ASSERT_NE(view, nullptr);
    CMainFrame* frame = m_app.MainFrame();
    CStatusLine& status = frame->StatusLine();
    const auto prompt = [&] { return status.paneText(0); };
    const auto& elements = view->GetDocument()->GetDrawing().page(0).elements;
    const std::size_t before = elements.size();

    frame->send(ui::msg::Command, drawcmd::Line);
    EXPECT_EQ(prompt(), ZRGetMessage(drawcmd::MsgLineStart));
    view->send(ui::msg::MouseMove, 0, 0, ViewPoint{0, {12.5, 40}});
    EXPECT_EQ(status.paneText(2), "X=12.5");
    EXPECT_EQ(status.paneText(3), "Y=40");
    EXPECT_FALSE(view->Preview()) << "nothing follows the pointer before the start";

    view->send(ui::msg::LButtonDown, 0, 0, ViewPoint{0, {10, 10}});
    EXPECT_EQ(prompt(), ZRGetMessage(drawcmd::MsgLineEnd));
    view->send(ui::msg::MouseMove, 0, 0, ViewPoint{0, {30, 25}});
    ASSERT_TRUE(view->Preview());
    EXPECT_EQ(std::get<DrawingLine>(view->Preview()->geometry), (DrawingLine{{10, 10}, {30, 25}}));

    view->send(ui::msg::LButtonDown, 0, 0, ViewPoint{0, {30, 25}});
    ASSERT_EQ(elements.size(), before + 1);
    EXPECT_EQ(prompt(), ZRGetMessage(drawcmd::MsgLineStart));
    EXPECT_FALSE(view->Preview());

    view->send(ui::msg::RButtonDown, 0, 0, ViewPoint{0, {30, 25}});
    EXPECT_EQ(view->GetCommand(), nullptr);
    EXPECT_EQ(prompt(), "");
    EXPECT_EQ(status.paneText(2), "");

    // The pointer over the page reaches the command as the user moves it.
    frame->send(ui::msg::Command, drawcmd::Circle);
    EXPECT_EQ(prompt(), ZRGetMessage(drawcmd::MsgCircleCentre));
    // From a corner first, so the pointer surely moves whatever place it had.
    QTest::mouseMove(view->Canvas(), QPoint(1, 1));
    QTest::mouseMove(view->Canvas(), view->Canvas()->rect().center());
    QApplication::processEvents();
    EXPECT_TRUE(status.paneText(2).startsWith("X=")) << status.paneText(2).toStdString();
}

TEST_F(PanelCommandInProgram, TheLinesOptionsStandOnTheAutomaticToolbarAndTheChainHoldsCursorAndPrompt) {
    CZRTabView* view = StartOnSample();
    ASSERT_NE(view, nullptr);
    CMainFrame* frame = m_app.MainFrame();
    AutoToolBar* bar = frame->GetAutoToolBar();
    ASSERT_NE(bar, nullptr);
    const auto prompt = [&] { return frame->StatusLine().paneText(0); };
    const auto& elements = view->GetDocument()->GetDrawing().page(0).elements;
    const std::size_t before = elements.size();

    frame->send(ui::msg::Command, drawcmd::Line);
    ui::runIdle();
    ui::drainPostedMessages();
    ASSERT_EQ(bar->controlCount(), 3);
    EXPECT_EQ(bar->control(0)->id(), unsigned(drawcmd::OptionChain));
    EXPECT_EQ(bar->control(0)->tooltip(), platform::LoadText(18401) + " <C>");
    EXPECT_NE(dynamic_cast<CZRAutoMenuControlPopup*>(bar->control(2)), nullptr) << "the angle's values";

    // A fixed angle from the held button's options, the axis option as a plain one.
    frame->send(ui::msg::Command, drawcmd::OptionAngle90);
    auto* line = dynamic_cast<CLineRun*>(view->GetCommand());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->FixedAngle(), std::optional<double>(90));
    frame->send(ui::msg::Command, drawcmd::OptionAngle);
    EXPECT_EQ(line->FixedAngle(), std::nullopt);
    frame->send(ui::msg::Command, drawcmd::OptionAxis);
    EXPECT_TRUE(line->AlongAxis());

    // The chain: sticky, with its cursor and prompt; each line starts at the last one's end.
    bar->control(0)->onExecute();
    EXPECT_TRUE(line->Chains());
    EXPECT_EQ(view->GetCursorId(), drawcmd::CursorChain);
    EXPECT_EQ(prompt(), platform::LoadText(18401));
    view->send(ui::msg::LButtonDown, 0, 0, ViewPoint{0, {10, 10}});
    view->send(ui::msg::LButtonDown, 0, 0, ViewPoint{0, {60, 10}});
    EXPECT_EQ(prompt(), ZRGetMessage(drawcmd::MsgChainNext));
    view->send(ui::msg::LButtonDown, 0, 0, ViewPoint{0, {60, 50}});
    ASSERT_EQ(elements.size(), before + 2);
    EXPECT_EQ(std::get<DrawingLine>(elements.back().geometry).start, (DrawingPoint{60, 10}));
    ui::runIdle();
    ui::drainPostedMessages();
    EXPECT_TRUE(bar->control(0)->isChecked()) << "shown pressed";
    // The options' menu, as the command would show it, says so too.
    const std::unique_ptr<ui::MenuTemplate> menu(
        GlobalContainer::Instance().Application()->CreateAutoToolBarMenu());
    ASSERT_NE(menu, nullptr);
    const std::vector<platform::PopupMenuItem> items = PopupItemsOf(menu->items, *frame);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_TRUE(items[0].checked);
    EXPECT_TRUE(items[0].enabled);
    EXPECT_EQ(items[2].items.size(), 4u) << "the angle's values under their caption";

    // Pressed again it lets go: the cursor and the prompt come back.
    bar->control(0)->onExecute();
    EXPECT_FALSE(line->Chains());
    EXPECT_EQ(view->GetCursorId(), 0);
    EXPECT_EQ(prompt(), ZRGetMessage(drawcmd::MsgLineEnd));

    view->send(ui::msg::RButtonDown, 0, 0, ViewPoint{0, {0, 0}});
    ui::runIdle();
    ui::drainPostedMessages();
    ASSERT_EQ(bar->controlCount(), AutoToolBar::kPlaceholders) << "no command, no options";
    EXPECT_FALSE(bar->control(0)->isEnabled());
}

TEST_F(PanelCommandInProgram, OpeningAndSavingADrawingShowProgress) {
    CZRTabView* view = StartOnSample();
    ASSERT_NE(view, nullptr);
    std::vector<QString> taskbar;
    CStatusLine& status = m_app.MainFrame()->StatusLine();
    status.SetTaskbar(std::make_unique<RecordingTaskbar>(taskbar));

    const QString copy = m_tmp.filePath(QStringLiteral("Copy.grb"));
    ASSERT_TRUE(view->GetDocument()->OnSaveDocument(copy));
    EXPECT_EQ(taskbar, (std::vector<QString>{"state 1", "1/1", "state 0"}));
    EXPECT_EQ(status.ProgressDepth(), 0);
    EXPECT_EQ(status.ProgressBar(), nullptr);

    taskbar.clear();
    ASSERT_NE(m_app.GetDocManager()->OpenDocumentFile(copy), nullptr);
    EXPECT_EQ(taskbar, (std::vector<QString>{"state 1", "1/3", "2/3", "3/3", "state 0"}));
    EXPECT_EQ(status.ProgressBar(), nullptr);
}

} // namespace

// Typed in the drawing, L and I make the line's abbreviation: its name shows and it runs; the I
// meets the running command and goes no further.
TEST_F(PanelCommandInProgram, TypingTheLinesAbbreviationInTheDrawingRunsIt) {
    CZRTabView* view = StartOnSample();
    ASSERT_NE(view, nullptr);
    CMainFrame* frame = m_app.MainFrame();
    QApplication::setActiveWindow(frame->widget());
    view->Canvas()->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), view->Canvas());
    QTest::keyClick(view->Canvas(), Qt::Key_L);
    EXPECT_EQ(frame->StatusLine().paneText(0), GetCmdStr(drawcmd::Line));
    ui::drainPostedMessages();
    ASSERT_NE(view->GetCommand(), nullptr);
    EXPECT_EQ(frame->StatusLine().paneText(0), ZRGetMessage(drawcmd::MsgLineStart));
    QTest::keyClick(view->Canvas(), Qt::Key_I);
    ui::drainPostedMessages();
    EXPECT_EQ(frame->StatusLine().paneText(0), ZRGetMessage(drawcmd::MsgLineStart));
    view->send(ui::msg::RButtonDown, 0, 0, ViewPoint{0, {30, 25}});
    EXPECT_EQ(view->GetCommand(), nullptr);
}
