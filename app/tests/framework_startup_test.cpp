// The whole start-up in this process, with the main frame on the offscreen platform.
#include "app/app_command_handlers.h"
#include "app/app_command_ids.h"
#include "app/dde_command.h"
#include "app/instance_channel.h"
#include "app/ostrel_app.h"
#include "frame/main_frame.h"
#include "kernel_api/cartula_api.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_session_state.h"
#include "kernel_api/documents/zr_tab_view.h"
#include "kernel_api/drawing/grb_file.h"
#include "kernel_api/drawing/shipped_drawings.h"
#include "kernel_api/kernel_ui_calls.h"
#include "kernel_api/option_ids.h"
#include "kernel_api/zr_options.h"
#include "panels/sys_panel_toolbar.h"
#include "platform/core/program_folder.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/command_bars.h"
#include "platform/ui/command_update.h"
#include "platform/ui/doc_manager.h"
#include "platform/ui/resource_menus.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTemporaryDir>

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <set>

namespace {

QString Sample(const char* name) {
    return platform::AppendProgramPath(QStringLiteral("%1/%2").arg(kSamplesFolder, name));
}

// A profile and a private folder of the test's own, and a user who answers from a script.
class FrameworkStartup : public ::testing::Test {
protected:
    FrameworkStartup() : m_scope(std::make_unique<platform::ScriptedUserInteraction>()) {
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        qputenv("TMPDIR", m_tmp.path().toUtf8());
    }
    ~FrameworkStartup() override {
        // Ends the application before its members go, then lets the events it posted run while the
        // scripted user and the folders still exist.
        m_app.ExitInstance();
        QApplication::processEvents();
    }
    bool Start(const QStringList& arguments) {
        // The arguments must be in place before InitInstance, which acts on them. The result is
        // false when start-up gives up, as with a file that is no drawing; an embedded start still
        // returns true.
        m_app.SetArguments(arguments);
        return m_app.InitInstance();
    }
    platform::ScriptedUserInteraction& User() {
        return static_cast<platform::ScriptedUserInteraction&>(m_scope.Service());
    }
    const std::vector<platform::MessageBoxRequest>& Asked() { return User().Asked(); }
    QStringList Tabs() const {
        // A window closed through deleteLater stays among the children until its deferred delete
        // is delivered, and processEvents does not do that reliably. Without this line a tab just
        // closed could still be listed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QStringList titles;
        for (ui::MdiChildWindow* child : m_app.MainFrame()->children())
            titles << child->text();
        return titles;
    }
    std::size_t Documents() const { return m_app.GetDocManager()->GetDocuments().size(); }

    QTemporaryDir m_config;
    QTemporaryDir m_tmp;
    platform::ScopedUserInteraction m_scope;
    OstrelApp m_app;
};

TEST_F(FrameworkStartup, OpensTheCommandLinesDrawingInATabTitledByItsFileName) {
    ASSERT_TRUE(Start({Sample("Bracket.grb")}));
    EXPECT_TRUE(m_app.MainFrame()->WasShown());
    EXPECT_TRUE(m_app.IsStarted());
    EXPECT_EQ(Tabs(), QStringList{"Bracket.grb"});
    EXPECT_EQ(Documents(), 1u);
    EXPECT_TRUE(Asked().empty());
}

TEST_F(FrameworkStartup, APlainStartShowsTheWindowWithoutAnEmptyDrawing) {
    ASSERT_TRUE(Start({}));
    EXPECT_TRUE(m_app.MainFrame()->WasShown());
    EXPECT_EQ(Documents(), 0u);
    EXPECT_TRUE(Asked().empty());
}

TEST_F(FrameworkStartup, TheMenuBarsControlsAtStartAreItsOriginalSetAndALayoutKeepsItOnlyOnceChanged) {
    ASSERT_TRUE(Start({}));
    ui::CommandBar* menu = m_app.MainFrame()->commandBars()->menuBar();
    ASSERT_NE(menu, nullptr);
    ASSERT_GT(menu->controlCount(), 0);
    EXPECT_FALSE(menu->initialControls().empty());
    // The bar needs saving only once its controls differ from the initial set, so this check has
    // to come before the button is added; after it the answer turns to true.
    EXPECT_FALSE(menu->shouldSerializeBar());
    menu->addControl(ui::ControlType::Button, 1027);
    EXPECT_TRUE(menu->shouldSerializeBar());
}

TEST_F(FrameworkStartup, EmbeddingEndsStartUpBeforeTheWindowShows) {
    // Puts the automatic menu in a state other than 0 first, so that the 0 read after start-up
    // shows that start-up reset it and not merely that nothing had touched it.
    automenu(3);
    // The drawing on the command line must be left unopened here: start-up succeeds and the frame
    // exists, yet the document count stays 0.
    ASSERT_TRUE(Start({"/Embedding", Sample("Bracket.grb")}));
    ASSERT_NE(m_app.MainFrame(), nullptr);
    EXPECT_FALSE(m_app.MainFrame()->WasShown());
    // Start-up left the automatic menu empty and the panel on its empty set, disabled.
    EXPECT_EQ(AutomenuState(), 0);
    CSysPanelToolbar* panel = GetSysPanelToolbar();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->CurrentSet(), 0);
    for (int i = 0; i < panel->controlCount(); ++i)
        EXPECT_FALSE(panel->control(i)->isEnabled()) << panel->control(i)->id();
    EXPECT_TRUE(m_app.IsStarted());
    EXPECT_EQ(Documents(), 0u);
}

TEST_F(FrameworkStartup, AFileThatIsNoDrawingEndsStartUpWithAMessageAndStaysAsItWas) {
    // The name carries the drawing extension, so only the content can show that the file is
    // foreign.
    const QString path = m_tmp.filePath("foreign.grb");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("PK\x03\x04 an archive");
    file.close();
    EXPECT_FALSE(Start({path}));
    ASSERT_EQ(Asked().size(), 1u);
    EXPECT_TRUE(Asked()[0].text.contains("not an Ostrel drawing"));
    EXPECT_EQ(Documents(), 0u);
    // Reads the file again to show that the refused open wrote nothing to it.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("PK\x03\x04 an archive"));
}

TEST_F(FrameworkStartup, ASecondStartHandsItsFileToTheRunningWindow) {
    ASSERT_TRUE(Start({Sample("Bracket.grb")}));
    // The sender needs a thread of its own, because the window that takes the request lives in
    // this one and is served by the event loop below. Sending from here would keep that loop from
    // running.
    auto sent = std::async(std::launch::async, [] {
        return HandToRunningInstance(MakeDdeCommand(DdeVerb::Open, Sample("Plan.grb")));
    });
    QElapsedTimer clock;
    clock.start();
    // Handles events in slices of up to 20 ms until the second drawing is there. The 10 second
    // limit ends the loop if it never arrives, and the checks below then fail.
    while (Documents() < 2 && clock.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(sent.get(), HandOver::Done);
    EXPECT_EQ(Tabs(), QStringList({"Bracket.grb", "Plan.grb"}));
    EXPECT_EQ(m_app.MainFrame()->activeChild()->text(), "Plan.grb");
}

TEST_F(FrameworkStartup, NewDrawingsAndImagesThroughTheCommands) {
    ASSERT_TRUE(Start({}));
    // Two different command ids lead to a new drawing, and they share one counter: the first gives
    // Drawing1, the second Drawing2.
    m_app.MainFrame()->send(ui::msg::Command, cmd::ID_FILE_NEW);
    m_app.MainFrame()->send(ui::msg::Command, cmd::ID_NEW);
    EXPECT_EQ(Tabs(), QStringList({"Drawing1", "Drawing2"}));
    // A bitmap is no drawing: it opens as a picture of its own, never through the drawing reader.
    ASSERT_TRUE(QImage(24, 16, QImage::Format_RGB32).save(m_tmp.filePath("scan.BMP"), "BMP"));
    EXPECT_NE(m_app.OpenDocumentFile(m_tmp.filePath("scan.BMP")), nullptr);
    EXPECT_EQ(Documents(), 3u);
    EXPECT_EQ(Tabs().size(), 3);
    EXPECT_EQ(Tabs().back(), m_tmp.filePath("scan.BMP"));
    EXPECT_TRUE(Asked().empty());
    // One that does not read says why and leaves nothing open.
    QFile text(m_tmp.filePath("notes.bmp"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    EXPECT_EQ(m_app.OpenDocumentFile(text.fileName()), nullptr);
    EXPECT_EQ(Documents(), 3u);
    ASSERT_EQ(Asked().size(), 1u);
    EXPECT_TRUE(Asked().front().text.contains("notes.bmp"));
}

TEST_F(FrameworkStartup, SaveAndCloseCommandsWorkOnTheActiveDrawing) {
    // Works on a copy, since the save below would otherwise overwrite the shipped sample.
    const QString path = m_tmp.filePath("part.grb");
    ASSERT_TRUE(QFile::copy(Sample("Bracket.grb"), path));
    ASSERT_TRUE(Start({path}));
    auto* doc = dynamic_cast<CVek32Doc*>(m_app.GetDocManager()->GetDocuments().front());
    ASSERT_NE(doc, nullptr);
    // An id other than 0 means the element was added, so the save has a real change to write.
    ASSERT_NE(doc->GetDrawing().addElement(0, {}, DrawingCircle{{100, 100}, 5}), 0u);

    m_app.MainFrame()->send(ui::msg::Command, cmd::ID_SAVE);
    EXPECT_FALSE(doc->IsModified());
    // Reading the file back shows that the circle reached the disk, which the cleared modified
    // flag alone would not prove. With nothing left unsaved, the close that follows must not ask
    // the user anything.
    EXPECT_EQ(*readGrbFile(path).content, doc->GetDrawing().content());

    m_app.MainFrame()->send(ui::msg::Command, cmd::ID_CLOSE_DOCUMENT);
    EXPECT_EQ(Documents(), 0u);
    EXPECT_EQ(Tabs(), QStringList());
    EXPECT_TRUE(Asked().empty());
}

TEST_F(FrameworkStartup, PrototypesAndShellCommandsOpenThroughTheApplication) {
    ASSERT_TRUE(Start({}));
    // The override names a different sample from the call. The content must come from the call's
    // own argument, Plan.grb, while the override keeps its earlier value afterwards.
    NewDocumentPrototypeOverride() = Sample("Flange.grb");
    CVek32Doc* fromPrototype = m_app.NewDocumentFromPrototype(Sample("Plan.grb"));
    ASSERT_NE(fromPrototype, nullptr);
    EXPECT_EQ(fromPrototype->GetDrawing().content(), *readGrbFile(Sample("Plan.grb")).content);
    EXPECT_EQ(NewDocumentPrototypeOverride(), Sample("Flange.grb")); // put back
    // The override is not part of the fixture, so it is cleared here to keep it from reaching
    // later tests.
    NewDocumentPrototypeOverride().clear();

    // The print verbs show the drawing; anything else does nothing.
    EXPECT_TRUE(m_app.OnDDECommand(MakeDdeCommand(DdeVerb::Print, Sample("Bracket.grb"))));
    // The result tells whether the command was carried out: an unknown verb and a command cut off
    // before its closing quote both give false. The tabs below confirm that neither opened
    // anything, and that the drawing made from a prototype is titled Drawing1, not Plan.grb.
    EXPECT_FALSE(m_app.OnDDECommand("[close()]"));
    EXPECT_FALSE(m_app.OnDDECommand(R"([open("/no/closing)"));
    EXPECT_EQ(Tabs(), QStringList({"Drawing1", "Bracket.grb"}));
}

TEST_F(FrameworkStartup, APendingShellCommandIsCarriedOutOnceTheWindowShows) {
    // The surplus ")" at the end must not find its way into the path. The command is set before
    // Start, because start-up is what carries it out and then clears both command and path.
    m_app.SetPendingDDECommand(MakeDdeCommand(DdeVerb::Print, Sample("Flange.grb")) + ")");
    EXPECT_EQ(m_app.PendingDDEPath(), Sample("Flange.grb"));
    ASSERT_TRUE(Start({}));
    EXPECT_EQ(Tabs(), QStringList{"Flange.grb"});
    EXPECT_TRUE(m_app.PendingDDECommand().isEmpty());
    EXPECT_TRUE(m_app.PendingDDEPath().isEmpty());
    EXPECT_EQ(ZRCartulaAPI::Instance().NextOpenHandle(), CartulaHandle{});
}

// Every entry of the shipped menus either works or shows disabled: never enabled and silent.
TEST_F(FrameworkStartup, EveryMenuEntryOfTheShippedEditionsWorksOrShowsDisabled) {
    // Entries whose dialog, pane or service the program does not have yet; 785 needs the window
    // the 3D modeller gives its pane.
    const std::set<unsigned> unavailable = {785};
    ASSERT_TRUE(Start({}));
    CMainFrame* frame = m_app.MainFrame();
    // Asks the frame as an opening menu would. An id for which nobody sets the enabled state
    // counts as enabled, since nothing would grey the entry; this is how an entry without a
    // handler gets caught.
    const auto enabled = [frame](unsigned id) {
        ui::CommandUpdate update(id);
        update.inMenu = true;
        ui::routeUpdate(*frame, update);
        return !update.enableSet() || update.enabled();
    };
    std::vector<unsigned> entries;
    // A std::function, because the lambda has to call itself to go down into submenus. An id found
    // in several menus is collected, and checked, more than once.
    std::function<void(const std::vector<ui::MenuItem>&)> collect =
        [&](const std::vector<ui::MenuItem>& items) {
            for (const ui::MenuItem& item : items) {
                if (item.kind == ui::MenuItem::Kind::Command)
                    entries.push_back(item.id);
                collect(item.items);
            }
        };
    for (unsigned resource : {1u, 2u, 9u, 10u, 11u}) {
        const auto menu = LoadMenuResource(resource);
        ASSERT_TRUE(menu) << resource;
        collect(menu->items);
    }
    // Without a drawing many entries may rightly be disabled, so this pass only requires that the
    // unavailable ones are.
    for (unsigned id : entries)
        EXPECT_TRUE(!unavailable.count(id) || !enabled(id)) << id << " without a drawing";

    // A drawing with a step to undo and one to redo: every entry that works is offered.
    ASSERT_NE(m_app.OpenDocumentFile(Sample("Bracket.grb")), nullptr);
    auto* doc = dynamic_cast<CVek32Doc*>(m_app.GetDocManager()->GetDocuments().front());
    ASSERT_NE(doc, nullptr);
    m_app.SetActiveDocument(doc);
    // Two separate blocks, with circles of radius 5 and 6, make two undo steps. Command 1115 below
    // takes one back, which leaves one step to undo and one to redo.
    for (int i = 0; i < 2; ++i) {
        doc->GetDrawing().beginUndoBlock("Circle");
        doc->GetDrawing().addElement(0, {}, DrawingCircle{{100, 100}, 5.0 + i});
        doc->GetDrawing().endUndoBlock();
    }
    frame->send(ui::msg::Command, 1115);
    // The recent-file placeholder waits for a file in the list, the snap lock for a command
    // that picks points; the filter-set placeholder stands for the sets it lists; print and
    // print preview for a picture's view (drawings do not print yet); the first profile switch
    // for a saved profile; the view and group list placeholders for named views and a selected
    // element in a group.
    const std::set<unsigned> needMore = {57616, 1811, 2438, 57607, 57609, 1190, 3900, 9000};
    // Checks both ways: an entry must be enabled unless it is listed as unavailable, so an entry
    // that starts to work also fails here until it is taken off that list.
    for (unsigned id : entries)
        if (!needMore.count(id))
            EXPECT_EQ(enabled(id), unavailable.count(id) == 0) << id;
}

// Window > New window opens a second view of the drawing; the arrangement commands leave the tabs
// and lay the drawings out.
TEST_F(FrameworkStartup, WindowCommandsArrangeTheDrawingsAndNewWindowOpensASecondView) {
    ASSERT_TRUE(Start({Sample("Bracket.grb")}));
    CMainFrame* frame = m_app.MainFrame();
    ASSERT_NE(m_app.OpenDocumentFile(Sample("Plan.grb")), nullptr);
    frame->send(ui::msg::Command, cmd::ID_NEW_WINDOW);
    EXPECT_EQ(Documents(), 2u);
    // The ":1" and ":2" endings appear only while a drawing has more than one view; the document
    // count stays at 2.
    EXPECT_EQ(Tabs(), QStringList({"Bracket.grb", "Plan.grb:1", "Plan.grb:2"}));
    EXPECT_EQ(frame->activeChild()->text(), "Plan.grb:2");
    auto* plan = dynamic_cast<CVek32Doc*>(m_app.GetDocManager()->GetDocuments().back());
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->GetViews().size(), 2u);

    QMdiArea* area = frame->mdiArea();
    // Creation order does not change with activation, so the first window is always Bracket.grb
    // and the last is the second view of Plan.grb.
    const auto geometries = [area] {
        std::vector<QRect> rects;
        for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder))
            rects.push_back(sub->geometry());
        return rects;
    };
    frame->send(ui::msg::Command, cmd::ID_TILE_HORIZONTAL);
    EXPECT_FALSE(frame->GetTabClient().isAttached());
    // Read after the command, because leaving the tabs may change the client area that the windows
    // are measured against.
    const QRect client = area->viewport()->rect();
    std::vector<QRect> rects = geometries();
    ASSERT_EQ(rects.size(), 3u);
    // A set drops equal values, so three entries for three windows mean that no two share a top
    // edge. The same counting is used for the left edges and for the cascade below.
    std::set<int> tops;
    for (const QRect& r : rects) {
        EXPECT_EQ(r.left(), client.left());
        EXPECT_EQ(r.width(), client.width());
        EXPECT_TRUE(client.contains(r));
        tops.insert(r.top());
    }
    EXPECT_EQ(tops.size(), 3u) << "one above the other";

    frame->send(ui::msg::Command, cmd::ID_TILE_VERTICAL);
    std::set<int> lefts;
    for (const QRect& r : geometries()) {
        EXPECT_EQ(r.top(), client.top());
        EXPECT_EQ(r.height(), client.height());
        lefts.insert(r.left());
    }
    EXPECT_EQ(lefts.size(), 3u) << "side by side";

    frame->send(ui::msg::Command, cmd::ID_CASCADE);
    rects = geometries();
    std::set<int> steps;
    for (const QRect& r : rects)
        steps.insert(r.top());
    EXPECT_EQ(steps.size(), 3u) << "cascaded";

    // A minimised drawing lines up at the bottom left of the client area.
    QMdiSubWindow* bracket = area->subWindowList(QMdiArea::CreationOrder).front();
    bracket->showMinimized();
    // Moves the minimised window away from the corner, so that the arrange command has something
    // to do.
    bracket->move(300, 40);
    frame->send(ui::msg::Command, cmd::ID_WINDOW_ARRANGE);
    EXPECT_EQ(bracket->geometry().left(), client.left());
    EXPECT_EQ(bracket->geometry().bottom(), client.bottom());

    // Closing the second view leaves the drawing open in the first, titled as before.
    area->subWindowList(QMdiArea::CreationOrder).back()->close();
    EXPECT_EQ(Tabs(), QStringList({"Bracket.grb", "Plan.grb"}));
    EXPECT_EQ(Documents(), 2u);
    EXPECT_TRUE(Asked().empty());
}

// The main window's title names the active drawing and follows activation, save as and close.
TEST_F(FrameworkStartup, TheTitleNamesTheActiveDrawing) {
    const QString path = m_tmp.filePath("part.grb");
    ASSERT_TRUE(QFile::copy(Sample("Bracket.grb"), path));
    ASSERT_TRUE(Start({}));
    CMainFrame* frame = m_app.MainFrame();
    const QString title = frame->frameTitle();
    EXPECT_FALSE(title.isEmpty());
    EXPECT_EQ(frame->text(), title);
    ASSERT_NE(m_app.OpenDocumentFile(path), nullptr);
    ASSERT_NE(m_app.OpenDocumentFile(Sample("Plan.grb")), nullptr);
    EXPECT_EQ(frame->text(), title + " - Plan.grb");
    // The first child is part.grb, opened before Plan.grb, so this switches away from the drawing
    // that is active now.
    frame->activateChild(frame->children().front());
    EXPECT_EQ(frame->text(), title + " - part.grb");

    // The answer must be queued before the command, which asks for the file name while it runs.
    User().QueueFile(m_tmp.filePath("renamed.grb"));
    frame->send(ui::msg::Command, cmd::ID_SAVE_AS);
    EXPECT_EQ(frame->text(), title + " - renamed.grb");

    m_app.GetDocManager()->CloseAllDocuments();
    EXPECT_EQ(Tabs(), QStringList());
    EXPECT_EQ(frame->text(), title);
}

// View > Status line, the system panel's command and View > Page tabs show and hide their bar,
// checked while it shows; page tabs need a drawing view.
TEST_F(FrameworkStartup, BarCommandsShowAndHideTheirBar) {
    ASSERT_TRUE(Start({}));
    CMainFrame* frame = m_app.MainFrame();
    // Gives the enabled flag and the check mark as text: "1 0" is enabled and unchecked, and -1
    // stands for a check mark that nobody set.
    const auto state = [frame](unsigned id) {
        ui::CommandUpdate update(id);
        ui::routeUpdate(*frame, update);
        return QStringLiteral("%1 %2").arg(update.enabled()).arg(update.check().value_or(-1));
    };
    EXPECT_EQ(state(803), "0 -1") << "no drawing";
    EXPECT_EQ(state(804), "0 -1") << "no drawing";
    ASSERT_NE(m_app.OpenDocumentFile(Sample("Bracket.grb")), nullptr);
    auto* view = dynamic_cast<CZRTabView*>(frame->activeChild()->activeView());
    ASSERT_NE(view, nullptr);
    QApplication::processEvents(); // the view's widgets show
    struct Case {
        unsigned id;
        std::function<bool()> shown;
    };
    // Each bar must be visible at first. The command is sent twice, to hide it and to show it
    // again, so a case leaves the window as it found it. Page tabs are asked relative to their
    // view's widget, so the answer does not depend on the windows above it.
    const Case cases[] = {
        {801, [frame] { return frame->StatusLine().isVisible(); }},
        {802, [] { return GetSysPanelToolbar()->isBarVisible(); }},
        {804, [view] { return view->PageTabs()->isVisibleTo(view->widget()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(c.shown());
        EXPECT_EQ(state(c.id), "1 1");
        frame->send(ui::msg::Command, c.id);
        EXPECT_FALSE(c.shown());
        EXPECT_EQ(state(c.id), "1 0");
        frame->send(ui::msg::Command, c.id);
        EXPECT_TRUE(c.shown());
    }
    // The rulers start hidden.
    EXPECT_EQ(state(803), "1 0");
    frame->send(ui::msg::Command, 803);
    EXPECT_TRUE(view->RulersShown());
    EXPECT_EQ(state(803), "1 1");
    frame->send(ui::msg::Command, 803);
    EXPECT_FALSE(view->RulersShown());
}

// The least a product needs to count as present: it reports itself on and leaves the rest to the
// base class.
class PresentCartula : public ZRCartulaAPI {
public:
    bool IsOn() const override { return true; }
};

// File > Open in the running program: the chooser, the open it leads to, and PDM mode's own open.
class OpenCommand : public FrameworkStartup {
protected:
    // Runs before the base destructor, so the option and the product are reset while the
    // application has not yet exited.
    ~OpenCommand() override {
        GetOptions().SetInt(opt::PdmMode, 0);
        ZRCartulaAPI::Install(nullptr);
    }
    void Open(unsigned command = cmd::ID_OPEN) { m_app.MainFrame()->send(ui::msg::Command, command); }
};

TEST_F(OpenCommand, TheChosenFileOpensCancelOpensNothingAndADamagedFileSaysSo) {
    const QString damaged = m_tmp.filePath("damaged.grb");
    ASSERT_TRUE(QFile::copy(Sample("Bracket.grb"), damaged));
    // Cuts the copy down to its first 200 bytes, so that the chooser finds a file with a fitting
    // name whose content breaks off.
    ASSERT_TRUE(QFile::resize(damaged, 200));
    struct Case {
        unsigned command;
        QString chosen; // empty: the user cancels
        QStringList tabs;
        std::size_t messages;
    };
    const Case cases[] = {
        {cmd::ID_OPEN, Sample("Bracket.grb"), {"Bracket.grb"}, 0},
        {cmd::ID_FILE_OPEN, Sample("Plan.grb"), {"Plan.grb"}, 0},
        {cmd::ID_OPEN, {}, {}, 0},
        {cmd::ID_OPEN, damaged, {}, 1},
    };
    ASSERT_TRUE(m_app.InitInstance());
    for (const Case& c : cases) {
        // The list of messages grows over all cases, so each one compares with the count before
        // its own command. Only the damaged file adds a message.
        const std::size_t asked = User().Asked().size();
        // With no file queued, the scripted chooser answers as if the user had cancelled.
        if (!c.chosen.isEmpty())
            User().QueueFile(c.chosen);
        Open(c.command);
        EXPECT_EQ(Tabs(), c.tabs) << c.chosen.toStdString();
        EXPECT_EQ(User().Asked().size(), asked + c.messages) << c.chosen.toStdString();
        ASSERT_FALSE(User().AskedFiles().empty());
        EXPECT_FALSE(User().AskedFiles().back().save);
        EXPECT_EQ(User().AskedFiles().back().filter, "Drawings (*.grb)");
        // Closes whatever the case opened, so that the next one compares its tabs from an empty
        // window.
        m_app.GetDocManager()->CloseAllDocuments();
    }
}

TEST_F(OpenCommand, StartsInTheActiveDrawingsFolderAndBringsAnOpenFileForward) {
    const QString path = m_tmp.filePath("part.grb");
    ASSERT_TRUE(QFile::copy(Sample("Bracket.grb"), path));
    m_app.SetArguments({path});
    ASSERT_TRUE(m_app.InitInstance());
    ASSERT_NE(m_app.OpenDocumentFile(Sample("Plan.grb")), nullptr);
    // Plan.grb was opened last, from the samples folder. Making the copy active means that the
    // proposed folder has to be the temporary one, so the check below can tell the two apart.
    m_app.SetActiveDocument(dynamic_cast<CVek32Doc*>(m_app.GetDocManager()->GetDocuments().front()));
    // The chosen file is open already: its tab must come forward and the count stay at 2, with no
    // second copy loaded.
    User().QueueFile(path);
    Open();
    ASSERT_EQ(User().AskedFiles().size(), 1u);
    EXPECT_EQ(User().AskedFiles()[0].proposed, m_tmp.path());
    EXPECT_EQ(m_app.GetDocManager()->GetDocuments().size(), 2u);
    EXPECT_EQ(m_app.MainFrame()->activeChild()->text(), "part.grb");
}

TEST_F(OpenCommand, InPdmModeWithTheProductPresentThePdmOpenRunsInstead) {
    ASSERT_TRUE(m_app.InitInstance());
    GetOptions().SetInt(opt::PdmMode, 2);
    ZRCartulaAPI::Install(std::make_unique<PresentCartula>());
    // The test only compares this handle, so any value that differs from the empty handle will do.
    const CartulaHandle pending{this};
    ZRCartulaAPI::Instance().SetNextOpenHandle(pending, "managed.grb");
    std::vector<int> pdmOpens; // the help context each PDM open ran in
    // Stands in for the PDM open and notes the help context at that moment. This shows that OnOpen
    // sets its own context before it sends the command.
    m_app.MainFrame()->messageMap().onCommand(cmd::ID_PDM_OPEN,
                                              [&](unsigned) { pdmOpens.push_back(m_app.HelpContext()); });
    // A context of the test's own, to show that OnOpen puts the earlier one back on the PDM path
    // as well as after the chooser.
    m_app.SetHelpContext(4242, {});

    EXPECT_EQ(app_cmd::OnOpen(0), 1);
    EXPECT_EQ(pdmOpens, std::vector<int>{cmd::kOpenHelpContext});
    EXPECT_TRUE(User().AskedFiles().empty());
    // On the PDM path the pending handle is kept for the open that follows; on the chooser path
    // below it must be cleared.
    EXPECT_EQ(ZRCartulaAPI::Instance().NextOpenHandle(), pending);
    EXPECT_EQ(m_app.HelpContext(), 4242);

    // Without the product (and the layer not connected) the program's own chooser asks, and the
    // pending PDM handle is no longer the next open's.
    ZRCartulaAPI::Install(nullptr);
    Tessel().SetIntegrationOn(false);
    // Set again after Install, so that the instance now in place has a handle to lose. No file is
    // queued, so the chooser is cancelled, and the handle must be gone even so.
    ZRCartulaAPI::Instance().SetNextOpenHandle(pending, "managed.grb");
    EXPECT_EQ(app_cmd::OnOpen(0), 1);
    EXPECT_EQ(pdmOpens.size(), 1u);
    EXPECT_EQ(User().AskedFiles().size(), 1u);
    EXPECT_EQ(ZRCartulaAPI::Instance().NextOpenHandle(), CartulaHandle{});
    EXPECT_EQ(m_app.HelpContext(), 4242);

    // The connected integration layer opens through PDM as well.
    Tessel().SetIntegrationOn(true);
    app_cmd::OnOpen(0);
    // Switched off right after the call, since the layer's state would otherwise outlast this
    // test. The counts then show one more PDM open and no further chooser.
    Tessel().SetIntegrationOn(false);
    EXPECT_EQ(pdmOpens.size(), 2u);
    EXPECT_EQ(User().AskedFiles().size(), 1u);
}

} // namespace
