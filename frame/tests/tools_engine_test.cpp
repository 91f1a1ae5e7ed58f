#include "frame/frame_host.h"
#include "frame/frame_parts_proxy.h"
#include "frame/main_frame.h"
#include "frame/tool_panes.h"
#include "frame/user_tools_page.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_3d_gateway.h"
#include "kernel_api/documents/zr_session_state.h"
#include "kernel_api/global_container.h"
#include "kernel_api/option_ids.h"
#include "kernel_api/workspace/ws_model.h"
#include "kernel_api/zr_options.h"
#include "library/cartula_frame.h"
#include "library/clipart_view.h"
#include "library/draw_menu_wnd.h"
#include "library/fragment_path.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/command_bars.h"
#include "platform/ui/command_update.h"
#include "platform/ui/registered_messages.h"

#include <QApplication>
#include <QDockWidget>
#include <QListWidget>
#include <QMainWindow>
#include <QTabBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

std::string g_log;

// The space after each entry is part of the expected strings, which is why they end in one.
void Log(const std::string& s) {
    g_log += s + " ";
}

// A command panel's pane that records what it hears.
class PaneProbe : public ui::Window, public IZRDocumentPane, public IZRErrorPane, public IZRPropertyPane {
public:
    explicit PaneProbe(std::string name) : m_name(std::move(name)) {}
    // Writes only the pane's name, so the log shows who was told and in what order, not which
    // documents were passed.
    void OnActiveDocumentChanged(CVek32Doc*, CVek32Doc*) override { Log(m_name); }
    void OnDocumentClosed(CVek32Doc*) override { Log(m_name + "-closed"); }
    void SetAutoShow(bool on) override { autoShow = on; }
    void InvalidateLayout() override { Log(m_name + "-layout"); }
    // Starts as true, so a false seen later must have come from a call to SetAutoShow.
    bool autoShow = true;

private:
    std::string m_name;
};

struct ThreeDModule : ZR3DGateway {
    ui::Window* CreateFirstPaneWnd() override { return new ui::Window; }
    ui::Window* CreateSecondPaneWnd() override { return new ui::Window; }
    ui::Window* CreateThirdPaneWnd() override { return new ui::Window; }
    // Adds 1 only for a window that has already been created; a null or a window not yet made adds
    // 0. A total of 3 therefore means three finished windows.
    void OnPaneWndCreated(ui::Window* w) override { handed += w && w->isWindow(); }
    int handed = 0;
};

struct EditModule : EditModuleProxy {
    bool IsPresent() const override { return true; }
    int Kind() const override { return 0; }
    ui::Window* CreatePaneWnd() const override { return new ui::Window; }
    void OnActiveDocumentChanged(ui::Window* w, CVek32Doc*, CVek32Doc*) const override {
        // The two texts tell a call with the pane's window from one made without it.
        Log(w ? "edit" : "edit-without-window");
    }
};

struct EngineFixture : ::testing::Test {
    void SetUp() override {
        g_log.clear();
        GetFrameHost() = FrameHost{};
        // Five pane ids get a probe and any other id gets null. A new frame asks again, so Make
        // replaces the probes of the frame before.
        GetFrameHost().CreateToolPaneWindow = [this](unsigned id) -> std::unique_ptr<ui::Window> {
            const char* names[] = {"birds-eye", "errors", "properties", "macro", "variables"};
            const unsigned ids[] = {1003, 1005, 1007, 1010, 1017};
            for (int i = 0; i < 5; ++i)
                if (ids[i] == id) {
                    // The caller receives ownership; the pointer kept in probes is good only as
                    // long as the frame that holds the window.
                    auto probe = std::make_unique<PaneProbe>(names[i]);
                    probes[id] = probe.get();
                    return probe;
                }
            return nullptr;
        };
        // With 0 recorded, switching PDM mode on shows its panes. The option outlives a test, so
        // it is put back here each time.
        GetOptions().SetInt(opt::PdmPanesShown, 0);
    }
    void TearDown() override {
        // The frame goes first, then the shared state it worked with is put back: gateway, edit
        // module, integration switch and main window.
        frame.reset();
        Set3DGateway(nullptr);
        GlobalContainer::Instance().DetachModule(ZRModuleSlot::Edit);
        Tessel().SetIntegrationOn(false);
        ui::setMainWindow(nullptr);
    }
    // The edition is captured by value because the host keeps the function after Make returns. It
    // is set before Create, which decides from it which panes start open.
    void Make(unsigned edition = 0) {
        GetFrameHost().EditionCode = [edition] { return edition; };
        frame = std::make_unique<CMainFrame>();
        ASSERT_TRUE(frame->Create());
        ui::setMainWindow(frame.get());
    }
    ui::DockingPane* Pane(unsigned id) const { return frame->GetDockingPaneManager().findPane(id); }
    // The pane that a command shows or hides. Anything other than 783 and 811 falls to 1017, so
    // the tests pass only 786 besides those two.
    static unsigned RowPane(unsigned command) { return command == 783 ? 1004 : command == 811 ? 1007 : 1017; }
    // Open is wider than in sight: a pane behind another tab still counts. A pane that does not
    // exist counts as not open.
    bool IsOpen(unsigned id) const { return Pane(id) && !Pane(id)->isClosed(); }
    // Asks for the command's state without running it.
    ui::CommandUpdate Update(unsigned id) const {
        ui::CommandUpdate update(id);
        ui::routeUpdate(*frame, update);
        return update;
    }

    std::map<unsigned, PaneProbe*> probes;
    std::unique_ptr<CMainFrame> frame;
};

} // namespace

TEST_F(EngineFixture, EachEditionStartsWithItsPanesOpenAndTheLayoutDecidesTheRest) {
    struct Case {
        unsigned edition;
        std::vector<unsigned> open;
        bool errorsAutoShow;
    };
    const Case cases[] = {
        {0, {1004, 1006, 1017}, true},
        {4, {1004, 1006, 1017}, true},
        {256, {1004, 1006}, false},
        {512, {1004}, false},
    };
    const unsigned fixed[] = {1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010,
                              1011, 1012, 1013, 1014, 1015, 1017, 1019};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edition);
        ThreeDModule threeD;
        // Installed before Make, because the panes of the 3D module are made together with the
        // frame.
        Set3DGateway(&threeD);
        Make(c.edition);
        EXPECT_EQ(threeD.handed, 3) << "the 3D module gets its three windows once made";
        for (unsigned id : fixed) {
            SCOPED_TRACE(id);
            // Either side may be true, but both must agree: a pane is missing exactly when its id
            // is 1011.
            ASSERT_EQ(Pane(id) == nullptr, id == 1011) << "no edit module, no pane 1011";
            EXPECT_EQ(IsOpen(id), std::count(c.open.begin(), c.open.end(), id) == 1);
        }
        EXPECT_EQ(probes[1005]->autoShow, c.errorsAutoShow);
        EXPECT_TRUE(Update(785).enabled());
        // The module is local to the loop body, so the frame and the gateway let go of it before
        // the case ends.
        frame.reset();
        Set3DGateway(nullptr);
    }
}

TEST_F(EngineFixture, WithoutThe3DModuleItsPanesAndCommandsAreMissing) {
    Make();
    for (unsigned id : {1006u, 1008u, 1009u})
        EXPECT_EQ(Pane(id), nullptr);
    for (unsigned command : {785u, 790u, 792u}) {
        EXPECT_FALSE(Update(command).enabled());
        // A disabled command can still arrive as a message; it must then do nothing.
        frame->send(ui::msg::Command, command);
    }
    EXPECT_EQ(frame->GetFirst3DPaneWnd(), nullptr);
}

TEST_F(EngineFixture, APaneCommandHidesThePaneInSightAndBringsOutOneClosedOrBehindATab) {
    Make();
    frame->mainWidget()->resize(1024, 768);
    // The window has to be on screen, since the test tells a pane in sight from one that is merely
    // open.
    frame->mainWidget()->show();
    ui::DockingPane* drawingMenu = Pane(1004);
    ui::DockingPane* properties = Pane(1007); // tabbed with the drawing menu
    ui::DockingPane* variables = Pane(1017);  // alone in its group
    ASSERT_TRUE(drawingMenu->isShowing());
    ASSERT_TRUE(properties->isClosed());
    struct Step {
        unsigned command;
        bool drawingMenu, properties, variables; // open afterwards
        ui::DockingPane* inSight;
    };
    const Step steps[] = {
        {811, true, true, true, properties},   // closed: comes out in front of its tab neighbour
        {783, true, true, true, drawingMenu},  // open behind a tab: selected, nothing closes
        {783, false, true, true, properties},  // in sight: unticking hides it
        {786, false, true, false, properties}, // the variables likewise
        {786, false, true, true, variables},   // and back again
        {783, true, true, true, drawingMenu},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.command);
        frame->send(ui::msg::Command, step.command);
        QApplication::processEvents(); // the frame lays its tabs out
        EXPECT_EQ(IsOpen(1004), step.drawingMenu);
        EXPECT_EQ(IsOpen(1007), step.properties);
        EXPECT_EQ(IsOpen(1017), step.variables);
        EXPECT_TRUE(step.inSight->isShowing());
        // The tick follows open, not in sight: after the first step pane 1004 lies behind 1007 and
        // command 783 is still ticked.
        for (unsigned command : {783u, 811u, 786u})
            EXPECT_EQ(Update(command).check(), IsOpen(RowPane(command)) ? 1 : 0) << command;
    }
}

TEST_F(EngineFixture, PanesHearOfADocumentSwitchInTheirOrderAndOfAClosingDocument) {
    EditModule edit;
    // Attached before Make, because the frame has no pane 1011 without an edit module.
    GlobalContainer::Instance().AttachModule(ZRModuleSlot::Edit, &edit);
    Make();
    ASSERT_NE(Pane(1011), nullptr);
    EXPECT_EQ(frame->GetEditModuleWnd(), frame->GetPaneWindow(1011));
    // Integration is on, so the missing structure control checked below is due to drawings without
    // a file and not to the switch.
    Tessel().SetIntegrationOn(true);
    CVek32Doc first, second;
    auto* assembly = dynamic_cast<CCartulaAssemblyWnd*>(frame->GetPaneWindow(1019));
    ASSERT_TRUE(assembly);

    frame->OnActiveDocumentChanged(nullptr, &first);
    frame->OnActiveDocumentChanged(&first, &second);
    // Two switches give the same four names twice. The probes for 1003 and 1005 would have logged
    // a call as well, so the string also shows that they are not told.
    EXPECT_EQ(g_log, "properties macro edit variables properties macro edit variables ");
    EXPECT_FALSE(assembly->CurrentControl()) << "drawings without a file have no structure control";

    g_log.clear();
    frame->OnDocumentClosed(&first);
    EXPECT_EQ(g_log, "properties-closed ") << "only the property pane keeps pages of a drawing";
}

TEST_F(EngineFixture, ThePropertyPaneHearsWhenItFloatsAndMayTakeAnySizeWhenDocked) {
    Make();
    ui::DockingPane* properties = Pane(1007);
    // Sends the notification as the docking manager would. A result of 1 means the frame handled
    // it, 0 that it left it alone.
    const auto act = [&](ui::DockingPane* pane, int action) {
        return frame->send(ui::msg::DockingPaneNotify, ui::panenotify::Action, 0,
                           ui::PaneNotification{pane, action, {}});
    };
    EXPECT_EQ(act(properties, ui::paneaction::Floated), 1);
    EXPECT_EQ(g_log, "properties-layout ");
    // A small limit is set first, so that the 32000 found after docking must come from the frame.
    properties->setMaxTrackSize({100, 100});
    EXPECT_EQ(act(properties, ui::paneaction::Docked), 1);
    EXPECT_EQ(properties->dock()->maximumSize(), QSize(32000, 32000));
    EXPECT_EQ(act(properties, ui::paneaction::Closing), 0);
    // Pane 1004 floats and nobody is told: the log still has the one entry from before.
    EXPECT_EQ(act(Pane(1004), ui::paneaction::Floated), 0);
    EXPECT_EQ(g_log, "properties-layout ");
}

namespace {
// Finds the tab bar that holds a tab with this title and returns the text of the bar's selected
// tab, or an empty string when no bar has it. Two panes of one group therefore give the same
// answer, and a pane is in front when the answer is its own title.
QString SelectedTabAmong(QMainWindow* main, const QString& title) {
    for (QTabBar* bar : main->findChildren<QTabBar*>())
        for (int i = 0; i < bar->count(); ++i)
            if (bar->tabText(i) == title)
                return bar->tabText(bar->currentIndex());
    return {};
}
} // namespace

TEST_F(EngineFixture, PdmModeShowsItsPanesOnceAndSwitchingOffClosesThemWithItsBrowsers) {
    Make();
    ui::CommandBar* menu = frame->GetMenuBar();
    // Added to the first menu by hand before the mode changes, so the test can watch the switch
    // show and hide it.
    ui::Control* pdmCommand = menu->control(0)->popupBar()->addControl(ui::ControlType::Button, 1912);
    frame->mainWidget()->show();
    const unsigned pdmPanes[] = {1012, 1013, 1014, 1015, 1019};
    for (unsigned id : pdmPanes)
        EXPECT_FALSE(IsOpen(id));
    ASSERT_TRUE(IsOpen(1004));

    // PDM mode is switched on only after integration is on.
    Tessel().SetIntegrationOn(true);
    FramePartsProxy& proxy = GetFramePartsProxy();
    ASSERT_TRUE(proxy.SetCartulaMode(true));
    for (unsigned id : pdmPanes)
        EXPECT_TRUE(IsOpen(id)) << id;
    EXPECT_TRUE(pdmCommand->isVisible());
    EXPECT_EQ(GetOptions().GetInt(opt::PdmPanesShown), 1);
    // The groups keep their first tab in front.
    EXPECT_EQ(SelectedTabAmong(frame->mainWidget(), Pane(1012)->title()), Pane(1012)->title());
    // Equal answers show that 1004 and 1019 share a tab group; the next check shows that 1019 is
    // not the tab in front.
    EXPECT_EQ(SelectedTabAmong(frame->mainWidget(), Pane(1004)->title()),
              SelectedTabAmong(frame->mainWidget(), Pane(1019)->title()));
    EXPECT_NE(SelectedTabAmong(frame->mainWidget(), Pane(1019)->title()), Pane(1019)->title());

    // A PDM browser and a library browser among the tool windows.
    auto* browser = new CClipartView(1, nullptr, 0);
    auto* library = new CClipartView(QString("/drawings/"));
    // The windows are made directly, so ids and panes are matched by hand: the switch has to find
    // the browser's pane by its id.
    browser->setControlId(11000);
    library->setControlId(11001);
    auto& panes = frame->GetDockingPaneManager();
    panes.createPane(11000, {200, 200}, ui::DockDirection::Right);
    panes.createPane(11001, {200, 200}, ui::DockDirection::Right);

    ASSERT_TRUE(proxy.SetCartulaMode(false));
    for (unsigned id : pdmPanes)
        EXPECT_FALSE(IsOpen(id)) << id;
    EXPECT_FALSE(pdmCommand->isVisible());
    EXPECT_EQ(Pane(11000), nullptr);
    EXPECT_EQ(CClipartView::Head(), library) << "only the PDM browser goes";
    EXPECT_NE(Pane(11001), nullptr);
    EXPECT_EQ(GetOptions().GetInt(opt::PdmPanesShown), 0);

    // Once the panes were shown, switching on again leaves them as the user has them.
    GetOptions().SetInt(opt::PdmPanesShown, 1);
    proxy.SetCartulaMode(true);
    EXPECT_FALSE(IsOpen(1012));
    EXPECT_TRUE(Update(788).enabled());
    // The switch has already deleted the browser; this window is still the test's own.
    delete library;
}

TEST_F(EngineFixture, TheFramesSlotsOfTheProxyNeedTheMainFrame) {
    FramePartsProxy& proxy = GetFramePartsProxy();
    // Without a frame the proxy's calls return false, do nothing or give null instead of failing.
    EXPECT_FALSE(proxy.SetCartulaMode(true));
    proxy.CloseHelpTopic();
    EXPECT_EQ(GetDrawingMenuWnd(), nullptr);
    Make();
    // The cast brings both pointers to the window base class, so that the same object compares
    // equal.
    EXPECT_EQ(static_cast<ui::Window*>(GetDrawingMenuWnd()), frame->GetPaneWindow(1004));
    EXPECT_EQ(frame->GetBirdsEyeView(), probes[1003]);
    EXPECT_EQ(frame->GetMacroWnd(), probes[1010]);
}

namespace {
struct CountingCommand : CZRUserCommand {
    // The counter belongs to the test, because the collection owns the commands and may destroy
    // one before the count is read.
    explicit CountingCommand(int* runs) : m_runs(runs) {}
    bool Run() override { return ++*m_runs, true; }
    int GetType() const override { return 3; }
    bool Edit(QWidget*) override { return false; }
    unsigned KindTextId() const override { return 41469; }
    QString Target() const override { return "plan.grb"; }
    std::vector<UserCommandField> KindFields() override { return {}; }
    int* m_runs;
};
} // namespace

TEST_F(EngineFixture, UserCommandsRunByTheirIdAndTheUserToolsPageShowsThem) {
    Make();
    int runs = 0;
    CZRUserCommands& commands = frame->UserCommands();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(commands.AddWithFreeId(std::make_unique<CountingCommand>(&runs)));
    // The three commands took 37000 to 37002. Removing the middle one leaves a gap, and the next
    // command has to fill it instead of taking 37003.
    commands.Remove(37001);
    ASSERT_TRUE(commands.AddWithFreeId(std::make_unique<CountingCommand>(&runs)));
    EXPECT_NE(commands.Find(37001), nullptr) << "the lowest free id";
    commands.Find(37000)->m_prompt = "Open the plan";

    const struct {
        unsigned id;
        bool enabled;
    } updates[] = {{37000, true}, {37001, true}, {37002, true}, {37003, false}, {37099, false}};
    for (const auto& u : updates) {
        SCOPED_TRACE(u.id);
        EXPECT_EQ(Update(u.id).enabled(), u.enabled);
    }
    frame->send(ui::msg::Command, 37002);
    // No command has this id, so the count stays at the 1 from 37002.
    frame->send(ui::msg::Command, 37050);
    EXPECT_EQ(runs, 1);

    auto scripted = std::make_unique<platform::ScriptedUserInteraction>();
    // The reference is taken before the pointer is moved into the scope and stays good as long as
    // the scope lives.
    platform::ScriptedUserInteraction& user = *scripted;
    QStringList lines;
    // The list is read while the dialog is being answered, since the page exists only during the
    // request.
    user.SetDialogHandler([&](const platform::DialogRequest& r) {
        if (auto* page = dynamic_cast<CZRUserToolsPage*>(r.dialog))
            for (int i = 0; i < page->List()->count(); ++i)
                lines << page->List()->item(i)->text();
        return platform::DialogResult::Ok;
    });
    platform::ScopedUserInteraction scope(std::move(scripted));
    frame->send(ui::msg::Command, 1215);
    ASSERT_EQ(user.Dialogs(), std::vector<unsigned>{1299});
    ASSERT_EQ(lines.size(), 3);
    // The line is made of the prompt, the text of the command's kind and, after the colon, its
    // target.
    EXPECT_EQ(lines[0], "Open the plan (Document: plan.grb)");
}

TEST(UserCommands, TheCollectionHoldsAtMostOneHundred) {
    CZRUserCommands commands;
    int runs = 0;
    // The ids 37000 to 37099 make exactly one hundred, so the next command finds no free id and is
    // refused.
    for (unsigned id = 37000; id <= 37099; ++id)
        ASSERT_TRUE(commands.AddWithFreeId(std::make_unique<CountingCommand>(&runs)));
    EXPECT_FALSE(commands.AddWithFreeId(std::make_unique<CountingCommand>(&runs)));
    EXPECT_FALSE(commands.AddWithFreeId(nullptr));
    EXPECT_EQ(commands.Commands().size(), 100u);
    EXPECT_EQ(commands.Commands().rbegin()->first, 37099u);
}

TEST_F(EngineFixture, FragmentRequestsOpenByPathAndInsertOnlyIntoAnActiveView) {
    std::vector<QString> opened;
    GetFrameHost().OpenDocumentFile = [&](const QString& path) { opened.push_back(path); };
    QTemporaryDir dir;
    const QString workspace = dir.filePath("w.kws");
    {
        // A scope of its own, so the workspace object is gone and only its file is left when the
        // frame attaches it.
        CWorkSpace made;
        made.Create("Started");
        ASSERT_TRUE(made.SaveAs(workspace));
    }
    // A workspace the command line named is attached with the panes.
    GetFrameHost().StartupWorkspaceFiles = [&] {
        // The second file does not exist; startup must get past it and still attach the first.
        return QStringList{workspace, dir.filePath("missing.kws")};
    };
    // In place before Make, so that anything asked during startup gets a scripted answer.
    platform::ScopedUserInteraction answers(std::make_unique<platform::ScriptedUserInteraction>());
    Make();
    EXPECT_GE(WSGroup().FindWorkSpace(workspace), 0);
    const ui::MsgId request = ui::registerMessage(QStringLiteral("WM_ZRCOMMAND"));
    CFragmentPath path;
    // Codes 1212, 1609 and 1610 open the path they are given, and 1212 with an empty path opens
    // nothing. The others reach the frame with no view active and must leave the list of opened
    // files empty.
    const struct {
        unsigned code;
        const char* fullPath;
        std::size_t opens;
    } cases[] = {{1212, "/libs/a.grb", 1}, {1212, "", 0},
                 {1609, "/libs/b.grb", 1}, {1610, "/libs/c.grb", 1},
                 {1211, "/libs/d.grb", 0}, {1216, "/libs/e.grb", 0},
                 {1214, "/libs/f.grb", 0}, {1300, "/x.grb", 0}};
    for (const auto& c : cases) {
        opened.clear();
        path.fullPath = c.fullPath;
        // Without an active drawing view an insert goes nowhere, and nothing fails.
        EXPECT_EQ(frame->send(request, c.code, 0, &path), 0) << c.code;
        EXPECT_EQ(opened.size(), c.opens) << c.code;
    }
    // The cast gives the null its type, so this takes the same route as a real path object.
    EXPECT_EQ(frame->send(request, 1212, 0, static_cast<CFragmentPath*>(nullptr)), 0);
    // The workspace group is shared by the whole process, so the test takes its entry out again.
    WSGroup().DeleteWorkSpace(WSGroup().FindWorkSpace(workspace));
}

TEST_F(EngineFixture, TheMenuBarListsTheInstalledWorkspacesOnceAfterOpenWorkspace) {
    Make();
    // Called twice, so a second popup would show if the update added instead of replacing.
    frame->UpdateInstalledLibrariesMenu();
    frame->UpdateInstalledLibrariesMenu();
    ui::CommandBar* file = frame->commandBars()->menuBar()->control(0)->popupBar();
    int open = -1, popups = 0;
    for (int i = 0; i < file->controlCount(); ++i) {
        if (file->control(i)->id() == 1109)
            open = i;
        if (const ui::CommandBar* popup = file->control(i)->popupBar()) {
            ++popups;
            // The popup must follow the item 1109 directly: with that at index 2 it has to be at
            // 3.
            EXPECT_EQ(i, open + 1);
            ASSERT_GE(popup->controlCount(), 1);
            EXPECT_EQ(popup->control(0)->id(), 1144u);
            // The first entry is 1144, which leaves room for at most ten more.
            EXPECT_LE(popup->controlCount(), 11);
        }
    }
    EXPECT_GE(open, 0);
    EXPECT_EQ(popups, 1);
}

TEST_F(EngineFixture, ALibraryOpensInAWindowOfItsOwnFromTheBrowser) {
    CWorkSpace workspace;
    CZRLibrary* parts = workspace.CreateLibrary(QStringLiteral("Parts"), QStringLiteral("p"));
    EXPECT_EQ(OpenLibraryWindow(parts, nullptr, nullptr), nullptr); // no main frame yet
    Make();
    const QPoint at(200, 150);
    // One window is opened without a point and one at a point. Both get an id and a pane of their
    // own, and the one with the point has to float.
    CClipartView* views[] = {OpenLibraryWindow(parts, nullptr, nullptr),
                             OpenLibraryWindow(parts, nullptr, &at)};
    for (CClipartView* view : views) {
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->Library(), parts);
        ui::DockingPane* pane = Pane(view->controlId());
        ASSERT_NE(pane, nullptr);
        EXPECT_EQ(pane->title(), "Parts");
        EXPECT_FALSE(pane->isClosed());
        EXPECT_EQ(FindToolWindowById(view->controlId()), view);
    }
    EXPECT_NE(views[0]->controlId(), views[1]->controlId());
    EXPECT_TRUE(Pane(views[1]->controlId())->isFloating());
    // The frame still exists here, so each pane can be emptied and destroyed before its window.
    // The window goes last because its id is what finds the pane.
    for (CClipartView* view : views) {
        ui::DockingPane* pane = Pane(view->controlId());
        pane->attach(nullptr);
        frame->GetDockingPaneManager().destroyPane(pane);
        delete view;
    }
}
