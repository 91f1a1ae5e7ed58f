// The Customize sheet in the started program, pictured page by page into the build tree: the
// profiles command opens it on the profiles page, edits made on the bars (the main bar's too)
// while it runs come back after a restart, and a macro user command runs its macro.
#include "app/ostrel_app.h"
#include "app/profile_page.h"
#include "frame/customize_pages.h"
#include "frame/customize_sheet.h"
#include "frame/main_frame.h"
#include "frame/user_command_kinds.h"
#include "frame/zr_tab_tool_bar.h"
#include "kernel_api/commands/drawing_command_ids.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_cmd_msg.h"
#include "kernel_api/documents/zr_tab_view.h"
#include "platform/core/registry.h"
#include "platform/core/texts.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/bar_customize.h"
#include "platform/ui/drag_drop.h"
#include "platform/ui/message_loop.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

namespace {

// The second id serves twice: it is sent to the main window to open the sheet, and it is the id
// looked for on a bar once the Customize command has been dragged there.
constexpr unsigned kProfilesCommand = 1061, kCustomizeSheet = 35001;

// A restart within one test is Stop() followed by Start(). What the program saved survives it
// because the temporary folders belong to the fixture, not to the program.
class CustomizeInProgram : public ::testing::Test {
protected:
    CustomizeInProgram() : m_scope(std::make_unique<platform::ScriptedUserInteraction>()) {
        // The folders are redirected before any Start(), so the program never works with the real
        // settings of whoever runs the tests.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        qputenv("XDG_DATA_HOME", m_data.path().toUtf8());
        qputenv("TMPDIR", m_tmp.path().toUtf8());
        // The remembered page is static and outlives a test, so a page left by an earlier test in
        // the same process must not carry over.
        CZRCustomizeSheet::SetRememberedPage(0);
    }
    // Stopping comes first, while the temporary folders still exist, because closing the window
    // writes the layout. The drag runner is cleared because it holds a pointer to a bar that went
    // away with the program.
    ~CustomizeInProgram() override {
        Stop();
        ui::SetDragRunner(nullptr);
        qunsetenv("XDG_DATA_HOME");
    }
    platform::ScriptedUserInteraction& User() {
        return static_cast<platform::ScriptedUserInteraction&>(m_scope.Service());
    }
    // Returns null when the program refuses to start, which the tests assert on. The frame belongs
    // to m_app, so the pointer and the bars reached through it are good only until Stop().
    CMainFrame* Start() {
        m_app = std::make_unique<OstrelApp>();
        if (!m_app->InitInstance())
            return nullptr;
        CMainFrame* frame = m_app->MainFrame();
        frame->mainWidget()->resize(1280, 860);
        frame->mainWidget()->show();
        QApplication::processEvents();
        return frame;
    }
    // Closes the main window as the user does (the layout is saved) and ends the program.
    void Stop() {
        // Does nothing without a running program, so the destructor may call it after a test that
        // has already stopped or never started.
        if (!m_app)
            return;
        if (CMainFrame* frame = m_app->MainFrame())
            frame->send(ui::msg::Close);
        QApplication::processEvents();
        m_app->ExitInstance();
        m_app.reset();
        QApplication::processEvents();
    }
    // Runs the sheet by the command; the handler sees it shown and answers for it.
    void RunSheet(unsigned command, std::function<platform::DialogResult(CZRCustomizeSheet&)> handler) {
        // The handler captures this local and the caller's handler by reference, so it has to be
        // cleared again before the method returns.
        bool ran = false;
        User().SetDialogHandler([&](const platform::DialogRequest& r) {
            auto* sheet = dynamic_cast<CZRCustomizeSheet*>(static_cast<QObject*>(r.dialog));
            // A dialog of another kind is cancelled without setting the flag, so a command that
            // opens the wrong dialog fails the expectation at the end.
            if (!sheet)
                return platform::DialogResult::Cancel;
            ran = true;
            sheet->resize(860, 560);
            // Shown and given its events before the handler runs, so that pages are laid out when
            // a test pictures them or drags from them.
            sheet->show();
            QApplication::processEvents();
            return handler(*sheet);
        });
        m_app->MainFrame()->send(ui::msg::Command, command, 0);
        // Whatever the command posted is carried out while the handler is still in place to answer
        // for it.
        ui::drainPostedMessages();
        User().SetDialogHandler(nullptr);
        EXPECT_TRUE(ran) << "command " << command << " showed no Customize sheet";
    }

    // Members are destroyed in reverse order, so the folders and the scripted answers outlive the
    // program.
    QTemporaryDir m_config;
    QTemporaryDir m_data;
    QTemporaryDir m_tmp;
    platform::ScopedUserInteraction m_scope;
    std::unique_ptr<OstrelApp> m_app;
};

// Colours of a picture: a blank page has one or two.
std::size_t ColourCount(const QImage& image) {
    // Every second pixel both ways is enough to tell a blank page: for a picture of 860 by 560
    // that is 430 by 280 samples, a quarter of the whole.
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

// The main bar is left out because it has a test of its own. The id must not be zero since the bar
// is found by it again after a restart. Null when no bar fits.
ui::CommandBar* FirstToolBar(CMainFrame& frame) {
    for (ui::CommandBar* bar : frame.commandBars()->bars())
        if (bar->kind() == ui::CommandBar::Kind::ToolBar && !dynamic_cast<CZRTabToolBar*>(bar) &&
            bar->isBarVisible() && bar->controlCount() > 2 && bar->barId() != 0)
            return bar;
    return nullptr;
}

// The ids stand in bar order, so comparing two lists checks the positions as well as the commands.
std::vector<unsigned> Ids(const ui::CommandBar& bar) {
    std::vector<unsigned> ids;
    for (int i = 0; i < bar.controlCount(); ++i)
        ids.push_back(bar.control(i)->id());
    return ids;
}

// The next drag ends in a drop on the bar at the point (by default past its last control).
void DropNextDragOn(ui::CommandBar& bar, QPoint at = {100000, 100000}) {
    // Replaces the interactive drag loop: the dragged widget, data and picture are ignored and the
    // drop is made at once. The runner stays installed until another replaces it, and the bar must
    // live as long.
    ui::SetDragRunner([target = &bar, at](QWidget*, std::unique_ptr<QMimeData>, const QPixmap&) {
        return ui::dropDraggedControl(*target, at, false) ? ui::DropEffect::Move : ui::DropEffect::None;
    });
}

// Drags the Customize command from the page's all-commands category onto the end of the bar.
bool DragCustomizeOnto(CZRCustomizeCommandsPage& commands, ui::CommandBar& bar) {
    // The category is counted from the end, row 6 of 10 for example, so categories added before it
    // do not disturb the test. It is selected first because the search below goes through the list
    // of its commands.
    commands.Categories()->setCurrentRow(commands.Categories()->count() - 4);
    int row = 0;
    while (row < commands.Commands()->count() &&
           commands.Commands()->item(row)->data(Qt::UserRole).toUInt() != kCustomizeSheet)
        ++row;
    DropNextDragOn(bar);
    // The null says that the control comes from no bar. A drag that names its source bar moves the
    // control away from there, as the File menu edit below expects.
    return ui::dragControl(commands.Commands(), {commands.ControlOf(row), nullptr});
}

} // namespace

TEST_F(CustomizeInProgram, TheProfilesCommandOpensTheSheetOnItsPageAndEveryPageShows) {
    ASSERT_NE(Start(), nullptr);
    QStringList titles;
    QString opened;
    std::vector<QImage> pictures;
    RunSheet(kProfilesCommand, [&](CZRCustomizeSheet& sheet) {
        opened = sheet.Page(sheet.ActivePage())->Title();
        EXPECT_NE(dynamic_cast<OstrelProfilePage*>(sheet.Page(sheet.ActivePage())), nullptr);
        for (int i = 0; i < sheet.PageCount(); ++i) {
            sheet.SetActivePage(i);
            QApplication::processEvents();
            titles << sheet.Page(i)->Title();
            pictures.push_back(sheet.grab().toImage());
            pictures.back().save(QStringLiteral(BUILD_DIR "/customize_sheet_%1.png").arg(i));
        }
        // Page 1 differs from the 0 set by the constructor and from the last page pictured, so the
        // next run can only open there if the sheet remembered it, even though it was cancelled.
        sheet.SetActivePage(1);
        return platform::DialogResult::Cancel;
    });
    EXPECT_EQ(opened, platform::LoadText(OstrelProfilePage::kTemplate));
    // The titles also fix the order of the six pages; the profiles page is the fifth, index 4.
    EXPECT_EQ(titles,
              (QStringList{platform::LoadText(43700), platform::LoadText(43701), platform::LoadText(43702),
                           platform::LoadText(21295), platform::LoadText(OstrelProfilePage::kTemplate),
                           platform::LoadText(43703)}));
    ASSERT_EQ(pictures.size(), static_cast<std::size_t>(titles.size()));
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // A page that failed to paint shows up as a picture with few colours or as one equal to
        // its neighbour.
        EXPECT_GE(pictures[i].width(), 600);
        EXPECT_GT(ColourCount(pictures[i]), 8u) << "page " << i << " is blank";
        if (i > 0)
            EXPECT_NE(pictures[i], pictures[i - 1]) << "pages " << i - 1 << " and " << i << " look the same";
    }
    // The sheet opens on the page last left once more; the profiles command always on its own.
    RunSheet(kCustomizeSheet, [&](CZRCustomizeSheet& sheet) {
        EXPECT_EQ(sheet.ActivePage(), 1);
        return platform::DialogResult::Cancel;
    });
    // The remembered page is still 1 here, so opening on the profiles page shows that the command
    // overrides it.
    RunSheet(kProfilesCommand, [&](CZRCustomizeSheet& sheet) {
        EXPECT_EQ(sheet.Page(sheet.ActivePage())->Title(), opened);
        // The page's Apply closes the sheet as its OK does.
        return platform::DialogResult::Cancel;
    });
}

TEST_F(CustomizeInProgram, EditsMadeOnTheBarsWhileTheSheetRunsComeBackAfterARestart) {
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    ui::CommandBar* toolbar = FirstToolBar(*frame);
    ASSERT_NE(toolbar, nullptr);
    // Kept by value, because the toolbar itself does not survive Stop().
    const unsigned barId = toolbar->barId();
    std::vector<unsigned> expectedBar = Ids(*toolbar);
    std::vector<unsigned> expectedFile;
    // The expected lists are edited alongside the bars: a toolbar of a, b, c becomes a, b, c,
    // 35001 after the first drag and b, c, 35001 after the second, while the File menu gains a at
    // its end.
    RunSheet(kCustomizeSheet, [&](CZRCustomizeSheet& sheet) {
        auto* commands = dynamic_cast<CZRCustomizeCommandsPage*>(sheet.Page(1));
        // EXPECT with a return of its own, since the ASSERT macros return nothing and do not
        // compile in a lambda that must return a result.
        EXPECT_NE(commands, nullptr);
        if (!commands)
            return platform::DialogResult::Cancel;
        // Customize, from the all-commands category, onto the end of the toolbar.
        EXPECT_TRUE(DragCustomizeOnto(*commands, *toolbar));
        expectedBar.push_back(kCustomizeSheet);
        // The toolbar's first button into the File menu.
        ui::CommandBar* file = frame->commandBars()->menuBar()->control(0)->popupBar();
        expectedFile = Ids(*file);
        // The id is read before the drag, while the button is still the toolbar's first control.
        expectedFile.push_back(toolbar->control(0)->id());
        DropNextDragOn(*file);
        EXPECT_TRUE(ui::dragControl(toolbar->controlHost(), {toolbar->control(0), toolbar}));
        expectedBar.erase(expectedBar.begin());
        return platform::DialogResult::Ok;
    });
    // Checked before the restart too, which tells an edit that failed from one that was not saved.
    EXPECT_EQ(Ids(*toolbar), expectedBar);
    Stop();

    frame = Start();
    ASSERT_NE(frame, nullptr);
    ui::CommandBar* again = frame->commandBars()->findBar(barId);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Ids(*again), expectedBar);
    EXPECT_EQ(Ids(*frame->commandBars()->menuBar()->control(0)->popupBar()), expectedFile);
    frame->widget()->grab().save(QStringLiteral(BUILD_DIR "/customize_after_restart.png"));
}

// The ids of the main bar's buttons on the tab of that caption.
std::vector<unsigned> TabIds(const CZRTabToolBar& bar, const QString& caption) {
    // The main bar holds the controls of its tabs in one list; the category of a control names its
    // tab.
    std::vector<unsigned> ids;
    for (int i = 0; i < bar.controlCount(); ++i)
        if (bar.control(i)->category() == caption)
            ids.push_back(bar.control(i)->id());
    return ids;
}

TEST_F(CustomizeInProgram, MainBarEditsComeBackOnTheirTabAfterARestart) {
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    CZRTabToolBar* main = frame->MainBar();
    ASSERT_NE(main, nullptr);
    ASSERT_GE(main->selectedTab(), 0);
    // The dropped command is expected on the tab selected at the time, so its caption is taken
    // before the sheet runs.
    const QString tab = main->tab(main->selectedTab()).caption;
    std::vector<unsigned> expected = TabIds(*main, tab);
    ui::Control* imaged = nullptr;
    // Looks for the first button on the tab that already has a picture, so that pasting replaces
    // one; the loop stops as soon as it is found.
    for (int i = 0; i < main->controlCount() && !imaged; ++i)
        if (ui::Control* c = main->control(i); c->category() == tab && !c->action()->icon().isNull())
            imaged = c;
    ASSERT_NE(imaged, nullptr);
    const unsigned imagedId = imaged->id();
    unsigned pasted = 0;
    RunSheet(kCustomizeSheet, [&](CZRCustomizeSheet& sheet) {
        auto* commands = dynamic_cast<CZRCustomizeCommandsPage*>(sheet.Page(1));
        EXPECT_NE(commands, nullptr);
        if (!commands)
            return platform::DialogResult::Cancel;
        EXPECT_TRUE(DragCustomizeOnto(*commands, *main));
        expected.push_back(kCustomizeSheet);
        // A plain green square is easy to recognise after the restart: one pixel in its middle is
        // enough.
        QImage green(16, 16, QImage::Format_ARGB32);
        green.fill(Qt::green);
        QGuiApplication::clipboard()->setImage(green);
        sheet.OnButtonImageCommand(*imaged, ui::kPasteButtonImage);
        pasted = imaged->iconId();
        return platform::DialogResult::Ok;
    });
    // A pasted picture gets an icon id of its own, different from the command id.
    ASSERT_NE(pasted, imagedId);
    EXPECT_EQ(TabIds(*main, tab), expected);
    Stop();

    frame = Start();
    ASSERT_NE(frame, nullptr);
    // The earlier pointer belonged to the stopped program and must be fetched anew.
    main = frame->MainBar();
    EXPECT_EQ(TabIds(*main, tab), expected);
    const ui::Control* back = main->findControl(imagedId);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->iconId(), pasted);
    // The icon id alone would come back even if the picture behind it were lost, so the pixel is
    // checked as well.
    EXPECT_EQ(back->action()->icon().pixmap(16).toImage().pixelColor(8, 8), QColor(Qt::green));
    frame->widget()->grab().save(QStringLiteral(BUILD_DIR "/customize_main_bar_after_restart.png"));
}

TEST_F(CustomizeInProgram, AMacroUserCommandRunsItsMacro) {
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    // Drawings are counted relative to this, whatever the program opens at its start.
    const qsizetype before = frame->mdiArea()->subWindowList().size();
    auto command = std::make_unique<CZRMacroUserCommand>();
    command->m_prompt = "Line in a new drawing";
    command->m_macro = "Line in a new drawing"; // shipped in the program folder
    // Ownership moves to the frame's user commands; this pointer is kept to read the id after
    // adding and to change the macro later.
    CZRMacroUserCommand* held = command.get();
    ASSERT_TRUE(frame->UserCommands().AddWithFreeId(std::move(command)));
    frame->send(ui::msg::Command, held->m_id, 0);
    ui::drainPostedMessages();
    QApplication::processEvents();
    EXPECT_EQ(frame->mdiArea()->subWindowList().size(), before + 1);
    auto* view = dynamic_cast<CZRTabView*>(frame->activeChild()->activeView());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetCommand(), nullptr);
    // The macro leaves its line command active in the view of the new drawing.
    EXPECT_EQ(view->GetCommand()->GetCommandID(), drawcmd::Line);
    EXPECT_TRUE(User().Asked().empty());

    // A macro that is not there says so and runs nothing.
    held->m_macro = "Gone";
    // The same command now names an unknown macro. No question had been asked up to here, so the
    // one found below comes from this run.
    frame->send(ui::msg::Command, held->m_id, 0);
    ui::drainPostedMessages();
    EXPECT_EQ(frame->mdiArea()->subWindowList().size(), before + 1);
    ASSERT_FALSE(User().Asked().empty());
    EXPECT_TRUE(User().Asked().back().text.contains("Gone"));
}
