/*
 * Drives a CMainFrame with commands, keys and window messages and checks where each one ends up.
 * Probe commands registered in the kernel's container and the handlers installed in the host write
 * to one shared log, so a single string shows both what ran and in what order. The fixture starts
 * without a drawing, and tests that need one call OpenDrawing first. The host, the command
 * container and the application target are global, so a test must take back its pointers to local
 * objects before it ends.
 */
#include "frame/frame_host.h"
#include "frame/frame_ids.h"
#include "frame/main_frame.h"
#include "frame/window_list.h"
#include "kernel_api/documents/application_manager.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_cmd_msg.h"
#include "kernel_api/documents/zr_session_state.h"
#include "kernel_api/documents/zr_view.h"
#include "kernel_api/documents/zr_view_commands.h"
#include "kernel_api/global_container.h"
#include "kernel_api/zr_command_container.h"
#include "library/cartula_frame.h"
#include "library/clipart_view.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/command_update.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/resource_menus.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QLayout>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <stdexcept>
#include <string>

namespace {

// Trace shared by probes, host handlers and message handlers. Every entry is followed by a space,
// which is why the expected strings end in one.
std::string g_log;

void Log(const std::string& s) {
    g_log += s + " ";
}

enum class Kind { System, Document, View, Plain, Drawing };

// One kernel command of each kind, recording its runs.
template <class Base> class Probe : public Base {
public:
    // The first argument becomes the answer of modifiesDocument; the rest go to the base class
    // unchanged, because the command kinds have constructors with different parameters.
    template <class... A>
    Probe(bool modifies, A&&... a) : Base(std::forward<A>(a)...), m_modifies(modifies) {}
    bool modifiesDocument() const override { return m_modifies; }
    // Enables its item unconditionally, so an item that shows disabled was refused by the routing
    // and not by the command.
    void UpdateUI(CVek32Doc*, CCmdUI* ui) override { ui->enable(true); }

private:
    bool m_modifies;
};

struct SystemProbe : Probe<ZRSystemCommand> {
    explicit SystemProbe(bool m) : Probe(m, 1u, nullptr, nullptr) {}
    // The comma operator logs first and then yields 1, the result the route table expects from a
    // command that ran.
    int Run(CVek32Doc*, long) override { return Log("run"), 1; }
};
struct DocumentProbe : Probe<ZRDocumentCommand> {
    explicit DocumentProbe(bool m) : Probe(m, 1u, nullptr, nullptr) {}
    int Run(CVek32Doc*, long) override { return Log("run"), 1; }
};
struct ViewProbe : Probe<ZRViewCommand> {
    explicit ViewProbe(bool m) : Probe(m, 1u) {}
    // Logs a different word when it is given no view, so the log shows whether the frame passed
    // the active one.
    int RunInView(CZRView* v, CVek32Doc*, long) override { return Log(v ? "run-in-view" : "run"), 1; }
};
struct PlainProbe : Probe<ZRCommand> {
    explicit PlainProbe(bool m) : Probe(m, 1u) {}
    int Run(CVek32Doc*, long) override { return Log("run"), 1; }
};
struct DrawingProbe : Probe<ZRDrawingCommand> {
    explicit DrawingProbe(bool m) : Probe(m, 1u) {}
    // Refusing 3D views makes the frame look for a 2D drawing view, even when another view is
    // active.
    bool Allow3DView() const override { return false; }
    int RunInView(CZRView* v, CVek32Doc*, long) override {
        // The null test comes first, so running without a view is logged as elsewhere instead of
        // crashing.
        return Log(v && v->Is2DDrawing() ? "run-in-drawing" : "run-elsewhere"), 1;
    }
};

std::unique_ptr<ZRCommand> MakeCommand(Kind kind, bool modifies) {
    switch (kind) {
    case Kind::System:
        return std::make_unique<SystemProbe>(modifies);
    case Kind::Document:
        return std::make_unique<DocumentProbe>(modifies);
    case Kind::View:
        return std::make_unique<ViewProbe>(modifies);
    case Kind::Plain:
        return std::make_unique<PlainProbe>(modifies);
    case Kind::Drawing:
        // Drawing leaves the switch for the return below it, which gives the function a result on
        // every path.
        break;
    }
    return std::make_unique<DrawingProbe>(modifies);
}

// Plays the command that is already running in a view. Its help id 777 differs from the values in
// the route table, so a test can tell whose help was used.
class RunningCommand : public ZRCmdMsg {
public:
    explicit RunningCommand(unsigned id) : m_id(id) {}
    unsigned GetCommandID() const override { return m_id; }
    unsigned GetHelpContext(CZRView*) const override { return 777; }

private:
    unsigned m_id;
};

constexpr unsigned kId = 4100; // an id of the kernel's container in these tests

struct FrameFixture : ::testing::Test {
    // The handlers are installed before the window is created, and the log is emptied again
    // afterwards so that entries made during creation do not count. ActiveDocument follows the
    // withDocument flag and not the open windows, so a test can take the document away without
    // closing anything.
    void SetUp() override {
        g_log.clear();
        auto& host = GetFrameHost();
        host = FrameHost{};
        host.CancelAllCommands = [](CVek32Doc*) { Log("cancel"); };
        host.SetHelpContext = [this](unsigned id) { help = id; };
        host.ActiveDocument = [this] { return withDocument ? &doc : nullptr; };
        ASSERT_TRUE(frame.Create());
        g_log.clear();
    }
    // The host's handlers point into this fixture: none may outlive it.
    void TearDown() override { GetFrameHost() = FrameHost{}; }
    // Opens one child window with the 2D view and makes it active. An ASSERT that fails in here
    // leaves only this helper, and the calling test goes on.
    void OpenDrawing() {
        withDocument = true;
        ASSERT_TRUE(child.create(&frame, "Drawing1"));
        ASSERT_TRUE(view.createChild(&child, 1, "View"));
        child.setActiveView(&view);
        frame.activateChild(&child);
    }
    // Hands a new probe to the global container, which takes ownership. The same id is used each
    // time, so the route table relies on a later registration replacing the earlier one.
    void Register(Kind kind, bool keeps, bool modifies) {
        auto command = MakeCommand(kind, modifies);
        command->m_bKeepsRunningCommands = keeps ? 1 : 0;
        GetGlobalCommandContainer().RegisterCommand(std::move(command), kId);
    }
    // Uses a fresh update object for each question, so no state from an earlier one can leak into
    // the answer.
    bool Update(unsigned id) {
        ui::CommandUpdate update(id);
        ui::routeUpdate(frame, update);
        return update.enabled();
    }

    // Members are destroyed in reverse order: the view goes before its child window, the document
    // it points to and the frame that holds them.
    CMainFrame frame;
    CVek32Doc doc;
    ui::MdiChildWindow child;
    // The second argument makes this the 2D drawing view; the view that has to be passed over in a
    // later test is built with false.
    CZRView view{&doc, true};
    bool withDocument = false;
    unsigned help = 0;
};

} // namespace

struct RouteCase {
    const char* label;
    Kind kind;
    bool keeps;
    bool modifies;
    // The rows expect a modifying command to run only with 7. The values 5, 3, 1 and 6 each lack
    // at least one of its bits and lead to refusal.
    int access;
    bool drawing; // a drawing is open and its view active
    ui::LResult result;
    const char* log;
    // 0 is what the test stores before each command, so it means the help context was left as it
    // was. A refused command gives kId * 100, here 410000.
    unsigned help;
};

// Running commands are cancelled before the access check: a modifying document command with access
// 3 logs only cancel and returns 0. Without a drawing, a document or drawing command stops earlier
// and cancels nothing. The keep flag spares running commands for the system and document kinds;
// the plain row sets it and is still expected to cancel.
TEST_F(FrameFixture, CommandKindsRunRefuseAndCancelAsTheirKindSays) {
    const RouteCase cases[] = {
        {"system", Kind::System, false, false, 7, true, 1, "cancel run ", 1},
        {"system keeping commands", Kind::System, true, false, 7, true, 1, "run ", 1},
        {"system without drawing", Kind::System, false, false, 7, false, 1, "cancel run ", 1},
        {"system on read-only", Kind::System, false, true, 5, true, 0, "cancel ", kId * 100},
        {"document", Kind::Document, false, false, 7, true, 1, "cancel run ", 1},
        {"document keeping", Kind::Document, true, true, 7, true, 1, "run ", 1},
        {"document on read-only", Kind::Document, false, true, 3, true, 0, "cancel ", kId * 100},
        {"document without drawing", Kind::Document, false, false, 7, false, 0, "", 0},
        {"view", Kind::View, false, false, 7, true, 1, "cancel run-in-view ", 1},
        {"plain", Kind::Plain, true, false, 7, true, 1, "cancel run ", kId * 100},
        {"plain on read-only", Kind::Plain, false, true, 1, true, 0, "cancel ", kId * 100},
        {"drawing", Kind::Drawing, false, false, 7, true, 1, "cancel run-in-drawing ", kId * 100},
        {"drawing on read-only", Kind::Drawing, false, true, 6, true, 0, "cancel ", kId * 100},
        {"drawing without drawing", Kind::Drawing, false, false, 7, false, 0, "", 0},
    };
    OpenDrawing();
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(c.label);
        g_log.clear();
        help = 0;
        // The window stays open throughout. Taking away the document and the active view is what
        // makes a row run without a drawing, and both are put back by the next row that needs
        // them.
        withDocument = c.drawing;
        child.setActiveView(c.drawing ? &view : nullptr);
        doc.SetAccessPermission(c.access);
        Register(c.kind, c.keeps, c.modifies);
        // The qualified name bypasses virtual dispatch, so the result is that of the kernel's part
        // of the routing alone.
        EXPECT_EQ(frame.CFrameToolsEngine::OnCommand(kId, 0), c.result);
        EXPECT_EQ(g_log, c.log);
        EXPECT_EQ(help, c.help);
        // The menu item follows: refused and unfit commands show disabled.
        EXPECT_EQ(Update(kId), c.result != 0 || c.kind == Kind::System && !c.modifies);
    }
}

// A document command without a drawing is not the kernel's to take: it goes on to the
// framework's routing, where a view of another kind (an image, the start page) may handle the id,
// and with no one there it ends unhandled. Nothing of the kernel runs either way.
TEST_F(FrameFixture, ADocumentCommandWithoutADrawingGoesOnToTheFrameworksRouting) {
    Register(Kind::Document, false, false);
    // The direct call shows that the kernel declines the id with 0; the send after it takes the
    // same id through the whole route.
    EXPECT_EQ(frame.CFrameToolsEngine::OnCommand(kId, 0), 0);
    frame.send(ui::msg::Command, kId, 0);
    EXPECT_EQ(g_log, "");

    ui::MdiChildWindow imageFrame;
    ui::View image;
    // This view is not a kernel view, so its message map is the only place where it can take the
    // id.
    image.messageMap().onCommand(kId, [](unsigned) { Log("image-view"); });
    ASSERT_TRUE(imageFrame.create(&frame, "scan.bmp"));
    ASSERT_TRUE(image.createChild(&imageFrame, 1, "View"));
    imageFrame.setActiveView(&image);
    frame.activateChild(&imageFrame);
    frame.send(ui::msg::Command, kId, 0);
    EXPECT_EQ(g_log, "image-view ");
}

// The active view belongs to the same document but is not a 2D drawing. The probe logs
// run-in-drawing only for a 2D view, so the log proves that the frame found the first view and
// passed that one instead of the active one.
TEST_F(FrameFixture, DrawingCommandRunsInTheFirstDrawingViewWhenAnotherViewIsActive) {
    OpenDrawing();
    ui::MdiChildWindow other;
    CZRView foreign(&doc, false);
    ASSERT_TRUE(other.create(&frame, "3D"));
    ASSERT_TRUE(foreign.createChild(&other, 1, "View"));
    other.setActiveView(&foreign);
    frame.activateChild(&other);
    Register(Kind::Drawing, false, false);
    EXPECT_EQ(frame.CFrameToolsEngine::OnCommand(kId, 0), 1);
    EXPECT_EQ(g_log, "cancel run-in-drawing ");
}

TEST_F(FrameFixture, EveryCommandIsRecordedOnTheDocumentBeforeAnyHandling) {
    OpenDrawing();
    Register(Kind::Document, false, false);
    frame.send(ui::msg::Command, kId, 0);
    // Exactly one entry is expected, so the id must not be recorded again as the message passes
    // from handler to handler. The size is asserted because the next lines index the list.
    ASSERT_EQ(doc.Actions().size(), 1u);
    EXPECT_EQ(doc.Actions()[0].kind, 0);
    EXPECT_EQ(doc.Actions()[0].values[0], kId);
    EXPECT_EQ(g_log, "cancel run ");
}

namespace {
// Acts as a kernel module and as a veto at once, and refuses only kId, so other ids still pass
// while it is attached.
struct LightModule : ZRKernelModule, ZRCommandVeto {
    bool IsPresent() const override { return true; }
    int Kind() const override { return 0; }
    bool VetoCommand(unsigned id) const override { return id == kId; }
};
// Claims kId + 1 on both paths, as a window message and as a routed command. Returning true ends
// the search, so the kernel's command with the same id is not reached.
struct GreedyAddon : CZRApplication {
    GreedyAddon() : CZRApplication("greedy") {}
    bool OnWndMsgAddon(const ui::Message& m, ui::LResult&) override {
        return m.id == ui::msg::Command && m.wParam == kId + 1;
    }
    bool OnCmdMsgAddon(unsigned id, int, ui::CommandUpdate* u, ui::HandlerQuery*) override {
        if (id != kId + 1)
            return false;
        // The update object is null when the routing is not asking for an item's state, so it is
        // tested before use.
        if (u)
            u->setText("add-on");
        return true;
    }
};
} // namespace

TEST_F(FrameFixture, TheLightEditionVetoesAndAddOnsLookFirst) {
    OpenDrawing();
    Register(Kind::Document, false, false);
    LightModule light;
    // The container outlives this test and holds a pointer to the local module, so the module is
    // detached again as soon as the veto has been checked.
    GlobalContainer::Instance().AttachModule(ZRModuleSlot::LT, &light);
    frame.send(ui::msg::Command, kId, 0);
    EXPECT_EQ(g_log, "") << "vetoed";
    // Recording comes before the veto, so a refused command still leaves its entry on the
    // document.
    EXPECT_EQ(doc.Actions().size(), 1u) << "recorded all the same";
    EXPECT_FALSE(Update(kId));
    GlobalContainer::Instance().DetachModule(ZRModuleSlot::LT);

    GreedyAddon addon;
    CZRApplicationManager& addons = CZRApplicationManager::Instance();
    addons.AddApplication(nullptr); // an empty entry is skipped
    addons.AddApplication(&addon);
    // A working kernel command is registered under the add-on's id. It would log run if the
    // message got that far, so the empty log shows that the add-on was asked first.
    GetGlobalCommandContainer().RegisterCommand(std::make_unique<DocumentProbe>(false), kId + 1);
    frame.send(ui::msg::Command, kId + 1, 0);
    EXPECT_EQ(g_log, "");
    ui::CommandUpdate update(kId + 1);
    ui::routeUpdate(frame, update);
    EXPECT_EQ(update.text(), "add-on");
    EXPECT_EQ(addons.GetApplication("greedy"), &addon);
    // Both entries are removed one by one, the null one included, because the manager is global
    // and the add-on is a local object.
    addons.RemoveApplication(&addon);
    addons.RemoveApplication(nullptr);
    EXPECT_TRUE(addons.Applications().empty());
}

TEST_F(FrameFixture, WhatNoOneTakesFallsThroughToTheFrameworkAndUnknownIdsShowDisabled) {
    ui::CommandTarget app;
    app.messageMap().onCommand(4242, [](unsigned) { Log("app"); });
    // The application target is the last stop of the routing here. It is global, so it is cleared
    // before the local target goes away.
    ui::setApplicationTarget(&app);
    frame.send(ui::msg::Command, 4242, 0);
    EXPECT_EQ(g_log, "app ");
    EXPECT_TRUE(Update(4242)) << "a command handler enables its item";
    EXPECT_FALSE(Update(4243)) << "nobody handles it";
    // This test installs no handler for 1339, so its enabled state comes from the frame's own
    // handling.
    EXPECT_TRUE(Update(1339));
    ui::setApplicationTarget(nullptr);
}

TEST_F(FrameFixture, TheRunningCommandShowsItsMarkAndItsHelpContext) {
    OpenDrawing();
    // The id differs from kId, so the mark can only come from the command set in the view and not
    // from the probe registered later.
    RunningCommand running(kId + 2);
    view.SetCommand(&running);
    ui::CommandUpdate update(kId + 2);
    ui::routeUpdate(frame, update);
    EXPECT_TRUE(update.enabled());
    EXPECT_EQ(update.radio(), true);
    // Asking for the item's state also makes the frame remember which command it marked.
    EXPECT_EQ(frame.MarkedCommand(), kId + 2);

    Register(Kind::Document, true, false);
    // The same kind of command sets help 1 in the route table, where nothing is running. Here the
    // running command's 777 takes its place.
    EXPECT_EQ(frame.CFrameToolsEngine::OnCommand(kId, 0), 1);
    EXPECT_EQ(help, 777u) << "the running command's own help id";
    // The command is a local object and dies before the fixture's view, so the view must let go of
    // it first.
    view.SetCommand(nullptr);
}

// An exception from a handler is caught on the way out of send and passed to the host as a fault
// with its text. The second command shows that the frame still handles messages afterwards.
TEST_F(FrameFixture, AFaultInAHandlerIsReportedAndTheFrameGoesOn) {
    std::vector<FrameFault> faults;
    GetFrameHost().GenerateDumpFileAndReportError = [&](const FrameFault& f) {
        faults.push_back(f);
        // Tells the frame that the fault has been reported.
        return true;
    };
    frame.messageMap().onCommand(4300, [](unsigned) { throw std::runtime_error("broken handler"); });
    frame.messageMap().onCommand(4301, [](unsigned) { Log("next"); });
    frame.send(ui::msg::Command, 4300, 0);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].what, "broken handler");
    frame.send(ui::msg::Command, 4301, 0);
    EXPECT_EQ(g_log, "next ");
}

TEST_F(FrameFixture, AFatalSignalInAHandlerIsNeverResumed) {
    // In this style the child process runs the test binary afresh instead of continuing from a
    // fork, which matters when the program may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    frame.messageMap().onCommand(4302, [](unsigned) { std::raise(SIGSEGV); });
    // The empty pattern accepts any error output, so the check is only that the process ends and
    // does not return from the handler.
    EXPECT_DEATH(frame.send(ui::msg::Command, 4302, 0), "");
}

TEST_F(FrameFixture, TheWindowIsBuiltInItsOrder) {
    // Asserted because the menu bar is dereferenced in the next line.
    ASSERT_TRUE(frame.GetMenuBar());
    EXPECT_GT(frame.GetMenuBar()->controlCount(), 3);
    // Five panes, with the first showing the idle prompt that also comes back after a menu prompt
    // ends.
    EXPECT_EQ(frame.StatusLine().paneCount(), 5);
    EXPECT_EQ(frame.StatusLine().paneText(0), ">");
    EXPECT_TRUE(frame.GetTabClient().isAttached());
    // The drawing menu and the variables stay open; the layout decides the rest.
    auto& panes = frame.GetDockingPaneManager();
    // A pane that was not created is reported as null, as 1006 shows below, whereas a closed pane
    // still exists. That difference decides whether a menu item can open it again.
    EXPECT_FALSE(panes.findPane(1004)->isClosed());
    EXPECT_TRUE(panes.findPane(1007)->isClosed());
    EXPECT_EQ(panes.findPane(1006), nullptr) << "no 3D module";
    EXPECT_FALSE(panes.images().icon(1004).isNull()) << "icon 4150 of the resources";
    EXPECT_TRUE(Update(783));
    EXPECT_FALSE(Update(785));
    EXPECT_EQ(frame.Theme(), 0);
    // Theme commands start at 1179, so the theme number is the id less that: 1181 - 1179 = 2.
    frame.send(ui::msg::Command, 1181);
    EXPECT_EQ(frame.Theme(), 2);
}

// The status line is laid out for the width of the screen, and its panes could push the window's
// minimum width up with it. The limit of 640 must hold for each of the three screen widths, both
// for the hint and for the minimum really set.
TEST_F(FrameFixture, TheWindowMayBeNarrowerThanTheShippedSizeOnAnyScreen) {
    QMainWindow* w = frame.mainWidget();
    for (int screenWidth : {1024, 1920, 3840}) {
        SCOPED_TRACE(screenWidth);
        ASSERT_TRUE(frame.StatusLine().SetupPanes(screenWidth));
        // The layout has to be brought up to date by hand, or the size hints could still describe
        // the panes of the previous screen width.
        w->layout()->activate();
        EXPECT_LE(w->minimumSizeHint().width(), 640);
        EXPECT_LE(w->minimumWidth(), 640);
        // Room enough: the prompt and the message share it as their widths say.
        w->resize(screenWidth, 700);
        w->layout()->activate();
        const int prompt = frame.StatusLine().paneRect(0).width();
        const int message = frame.StatusLine().paneRect(1).width();
        EXPECT_GT(prompt, 0);
        // The extra width must not all go to the prompt: the message pane gets the larger share.
        EXPECT_GT(message, prompt);
    }
}

TEST_F(FrameFixture, CloseStopsWhenTheSaveQuestionIsCancelled) {
    // Answers no, so closing stops right after the question. The profile handler is already
    // installed, and its absence from the log shows that nothing is saved on this path.
    GetFrameHost().SaveAllModified = [] { return Log("ask"), false; };
    GetFrameHost().SaveProfiles = [] { Log("profiles"); };
    frame.send(ui::msg::Close);
    EXPECT_EQ(g_log, "cancel ask ");
    EXPECT_TRUE(frame.isWindow());
    // Answers yes, so the same message now runs to the end. The skip handler comes directly after
    // the question and before the workspace and profiles are saved.
    GetFrameHost().SaveAllModified = [] { return Log("ask"), true; };
    GetFrameHost().SetSkipSaveAll = [] { Log("skip"); };
    GetFrameHost().SaveChangedWorkspace = [] { Log("workspace"); };
    GetFrameHost().OnFrameClosing = [] { Log("closing"); };
    struct ManagedAddOns : ApplicationManagerProxy {
        void OnFrameClosing() override { Log("add-ons"); }
    } managed;
    // Installed by pointer to a local object, and taken back right after the close message.
    ApplicationManager::InstallProxy(&managed);
    g_log.clear();
    frame.send(ui::msg::Close);
    ApplicationManager::InstallProxy(nullptr);
    // The order is the contract: commands end before the user is asked, the profiles are saved
    // before the closing notice, and the managed add-ons hear of it last.
    EXPECT_EQ(g_log, "cancel ask skip workspace profiles closing add-ons ");
    EXPECT_FALSE(frame.isWindow());
}

namespace {
// Keeps the key of each system key-up it receives, so the tests can count deliveries as well as
// see the key.
class KeyRecorder : public ui::Window {
public:
    KeyRecorder() {
        messageMap().onMessage(ui::msg::SysKeyUp, [this](const ui::Message& m) {
            keys.push_back(m.wParam);
            return ui::LResult{0};
        });
    }
    std::vector<ui::WParam> keys;
};

// The modifiers travel inside the message, so the tests do not depend on the state of a real
// keyboard.
ui::Message KeyDown(ui::WParam vk, Qt::KeyboardModifiers mods) {
    return ui::Message{ui::msg::KeyDown, vk, 0, ui::KeyInput{0, static_cast<int>(mods.toInt())}};
}

class SuppressingCommand : public ZRCmdMsg {
public:
    unsigned GetCommandID() const override { return 4400; }
    // Asks the frame to leave the shortcut table alone while this command runs.
    bool SuppressAccelerators() const override { return true; }
};
} // namespace

// A redirect serves a single key-up. The first message goes to the target and is taken, which true
// reports; the second finds no redirect left and passes on in the normal way.
TEST_F(FrameFixture, AltKeyUpGoesWhereTheProxyAskedOnceOnly) {
    KeyRecorder target;
    frame.RedirectAltKeyUp(target.handle());
    const ui::Message altUp{ui::msg::SysKeyUp, ui::key::Menu, 0};
    EXPECT_TRUE(frame.PreTranslateMessage(altUp));
    EXPECT_FALSE(frame.PreTranslateMessage(altUp));
    EXPECT_EQ(target.keys, std::vector<ui::WParam>{ui::key::Menu});

    // Losing the application's activation also delivers the pending key-up.
    frame.RedirectAltKeyUp(target.handle());
    // The argument 0 means the application loses activation. The key-up would then go to another
    // program, so the target gets it now, and the redirect is used up in the same way.
    frame.send(ui::msg::ActivateApp, 0);
    EXPECT_EQ(target.keys.size(), 2u);
    EXPECT_FALSE(frame.PreTranslateMessage(altUp));
}

TEST_F(FrameFixture, AcceleratorsRunTheirCommandUnlessTheRunningCommandTakesTheKeys) {
    ui::CommandTarget app;
    app.messageMap().onCommand(1029, [](unsigned) { Log("save"); });
    ui::setApplicationTarget(&app);
    // True means the key has been turned into a command and must not be dispatched as well.
    EXPECT_TRUE(frame.PreTranslateMessage(KeyDown('S', Qt::ControlModifier)));
    EXPECT_EQ(g_log, "save ");
    // The plain letter is no shortcut and has to stay available as typed input.
    EXPECT_FALSE(frame.PreTranslateMessage(KeyDown('S', Qt::NoModifier)));

    OpenDrawing();
    SuppressingCommand running;
    view.SetCommand(&running);
    g_log.clear();
    // False leaves the key to normal dispatch, so the running command can have it, and the empty
    // log shows that save did not run.
    EXPECT_FALSE(frame.PreTranslateMessage(KeyDown('S', Qt::ControlModifier)));
    EXPECT_EQ(g_log, "");
    EXPECT_TRUE(frame.commandBars()->shortcuts().isEnabled()) << "the table comes back after the key";
    view.SetCommand(nullptr);
    // Both pointers refer to local objects, so the view and the global target let go of them here.
    ui::setApplicationTarget(nullptr);
}

// The device message passes while the queue is empty, is swallowed while a key message waits, and
// passes again once the queue is drained. True from PreTranslateMessage means dropped.
TEST_F(FrameFixture, DeviceInputIsDroppedWhileTheUserClicksOrTypes) {
    const ui::Message device{CZRSpaceballDeviceManager::GetMessage(), 0, 0};
    EXPECT_FALSE(frame.PreTranslateMessage(device));
    // Posted and not sent, because it is the waiting message that matters. A sent one would be
    // handled at once and leave the queue empty.
    frame.post(ui::msg::KeyDown, 'A');
    EXPECT_TRUE(frame.PreTranslateMessage(device));
    ui::drainPostedMessages();
    EXPECT_FALSE(frame.PreTranslateMessage(device));
}

// Activation both sets the flag on the open document and switches the device on. Deactivation
// switches the device off again, so it does not act while another program is in front.
TEST_F(FrameFixture, ActivationMarksTheDrawingAndWakesTheDevice) {
    OpenDrawing();
    frame.send(ui::msg::ActivateApp, 1);
    EXPECT_TRUE(doc.GetDocFlags() & CVek32Doc::kFlagAppActive);
    EXPECT_TRUE(CZRSpaceballDeviceManager::IsActive());
    frame.send(ui::msg::ActivateApp, 0);
    EXPECT_FALSE(CZRSpaceballDeviceManager::IsActive());
}

TEST_F(FrameFixture, ArrangingWindowsLeavesTheTabbedWorkspaceFirst) {
    OpenDrawing();
    ASSERT_TRUE(frame.GetTabClient().isAttached());
    g_log.clear();
    // Tiling needs free child windows, so the frame ends running commands, gives up the tabs and
    // then arranges. The active child must survive the change.
    EXPECT_EQ(frame.ArrangeWindows(ui::msg::MdiTile, ui::mditile::Horizontal), 1);
    EXPECT_FALSE(frame.GetTabClient().isAttached());
    EXPECT_EQ(g_log, "cancel ");
    EXPECT_EQ(frame.activeChild(), &child);
    ui::CommandUpdate update(805);
    ui::routeUpdate(frame, update);
    // Item 805 mirrors the tabbed state, so it is unchecked after arranging, and running it brings
    // the tabs back.
    EXPECT_EQ(update.check(), 0);
    frame.send(ui::msg::Command, 805);
    EXPECT_TRUE(frame.GetTabClient().isAttached());
}

TEST_F(FrameFixture, WithoutAThemeNoThemeCommandIsCheckedUntilOneIsChosen) {
    // Asks the routing about each of the eight theme ids and collects the checked ones, so a
    // second checked item would show as well as a missing one.
    const auto checked = [this] {
        std::vector<unsigned> ids;
        for (unsigned id = 1179; id <= 1186; ++id) {
            ui::CommandUpdate u(id);
            ui::routeUpdate(frame, u);
            if (u.check() == 1)
                ids.push_back(id);
        }
        return ids;
    };
    // With no theme set, not even the first entry may be checked. Choosing 1180 then gives theme 1
    // and exactly one check mark.
    frame.SetTheme(CMainFrame::kNoTheme);
    EXPECT_EQ(checked(), std::vector<unsigned>{});
    frame.send(ui::msg::Command, 1180);
    EXPECT_EQ(frame.Theme(), 1);
    EXPECT_EQ(checked(), std::vector<unsigned>{1180});
}

// Each entry of View > Themes gives the look it names; Default gives back the program's own.
TEST_F(FrameFixture, EachThemeEntryPicksTheLookItNamesAndDefaultComesBack) {
    // Expected window colours by menu text, with the ampersand that marks the access key. Default
    // is left out because its colour depends on the system and is read at run time.
    const std::map<QString, QRgb> looks = {
        {"&System", 0xF3F3F3},
        {"&Windows 7", 0xDBE6F4},
        {"Office 2010 &black", 0x3B3B3B},
        {"Office 2010 b&lue", 0xCFDDEE},
        {"&Classic", 0xECE9D8},
        {"Office 2010 &silver", 0xE9EDF1},
        {"&Flat", 0xF0F0F0},
    };
    QMainWindow* w = frame.mainWidget();
    // The colour is read before any theme is chosen. The mask drops the alpha byte, which rgb()
    // fills in and the table does not have.
    const QRgb inherited = QApplication::palette().color(QPalette::Window).rgb() & 0xFFFFFF;
    // Each of these menu resources carries its own Themes menu, and all must lead to the same
    // looks.
    for (unsigned resource : {1u, 2u, 9u, 10u, 11u}) {
        SCOPED_TRACE(resource);
        const auto menu = LoadMenuResource(resource);
        ASSERT_TRUE(menu);
        const ui::MenuItem* themes = nullptr;
        for (const ui::MenuItem& top : menu->items)
            for (const ui::MenuItem& item : top.items)
                if (item.text == "T&hemes")
                    themes = &item;
        ASSERT_NE(themes, nullptr);
        // Seven named looks and Default. A further entry would need a colour in the table above.
        ASSERT_EQ(themes->items.size(), 8u);
        for (const ui::MenuItem& entry : themes->items) {
            SCOPED_TRACE(entry.text.toStdString());
            frame.send(ui::msg::Command, entry.id);
            const QRgb shown = w->palette().color(QPalette::Window).rgb() & 0xFFFFFF;
            if (entry.text == "&Default") {
                EXPECT_EQ(shown, inherited);
                // Matching colours are not enough for Default: the window must have no palette of
                // its own, so that later changes of the application's palette reach it.
                EXPECT_FALSE(w->testAttribute(Qt::WA_SetPalette));
            } else {
                // Checked first because at() throws for a text that is missing from the table.
                ASSERT_EQ(looks.count(entry.text), 1u);
                EXPECT_EQ(shown, looks.at(entry.text));
            }
        }
    }
}

TEST_F(FrameFixture, AMenuEntryShowsItsPromptWhileThePointerIsOnIt) {
    frame.showMenuPrompt(10588); // a command whose resource text is known
    EXPECT_EQ(frame.StatusLine().paneText(0), frame.GetMessageString(10588));
    EXPECT_FALSE(frame.StatusLine().paneText(0).isEmpty());
    // An id without a text clears the prompt, so the text of the previous entry does not stay
    // under the wrong item.
    frame.showMenuPrompt(4999);
    EXPECT_EQ(frame.StatusLine().paneText(0), "");
    frame.endMenuPrompt();
    EXPECT_EQ(frame.StatusLine().paneText(0), ">");
}

TEST_F(FrameFixture, TheHelpFrameStandsBesideTheMainWindowAndFollowsIt) {
    QTemporaryDir dir;
    // A real page in a temporary directory gives the help frame a local address to open, so the
    // test needs no installed help.
    QFile page(dir.filePath("topic.htm"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><body>Help</body></html>");
    page.close();
    ui::setMainWindow(&frame);
    // A known place makes the split exact: a quarter of 600 is 150, so the main window keeps 450
    // and the help frame starts at 10 + 450 = 460.
    frame.mainWidget()->setGeometry(10, 20, 600, 400);
    frame.mainWidget()->show();
    const QString topic = QUrl::fromLocalFile(dir.filePath("topic.htm")).toString();
    ASSERT_TRUE(frame.ShowHelpTopic(&topic));
    CEmbeddedHelpFrame* help = frame.HelpFrame();
    ASSERT_TRUE(help && help->isWindow());
    // The frame takes the right quarter of the main window's place.
    EXPECT_EQ(frame.mainWidget()->geometry(), QRect(10, 20, 450, 400));
    EXPECT_EQ(help->widget()->geometry(), QRect(460, 20, 150, 400));
    EXPECT_EQ(help->CurrentAddress(), topic);

    frame.mainWidget()->setGeometry(10, 30, 500, 380);
    // The help frame reacts to the move and resize events, which are delivered here. Its right
    // edge stays at 610: it starts at 10 + 500 = 510 and keeps a width of 100.
    QCoreApplication::processEvents();
    EXPECT_EQ(help->widget()->geometry(), QRect(510, 30, 100, 380)) << "follows when the main window grows";

    // After this the earlier pointer is not used again. The next topic has to open a working frame
    // although the user closed the last one.
    help->send(ui::msg::Close); // the user closes it
    ASSERT_TRUE(frame.ShowHelpTopic(&topic));
    EXPECT_TRUE(frame.HelpFrame()->isWindow());
    // A null topic closes the help frame and still reports success.
    EXPECT_TRUE(frame.ShowHelpTopic(nullptr));
    EXPECT_EQ(frame.HelpFrame(), nullptr);
    ui::setMainWindow(nullptr);
}

TEST_F(FrameFixture, TheWindowsDialogOffersSaveOnlyForDrawingsAndNoArrangingWhileTabbed) {
    OpenDrawing();
    ui::MdiChildWindow picture;
    // This child has no drawing view, which makes it the window that cannot be saved. It comes
    // second in the list, after the drawing.
    ASSERT_TRUE(picture.create(&frame, "Picture"));
    CZRWindowList dialog(&frame);
    ASSERT_EQ(dialog.List()->count(), 2);
    const auto select = [&](int row) {
        // Clears the old selection first, so exactly one row decides which buttons are enabled.
        dialog.List()->clearSelection();
        dialog.List()->item(row)->setSelected(true);
    };
    select(1);
    EXPECT_FALSE(dialog.GetButton(CZRWindowList::Save)->isEnabled());
    EXPECT_TRUE(dialog.GetButton(CZRWindowList::Activate)->isEnabled());
    select(0);
    EXPECT_TRUE(dialog.GetButton(CZRWindowList::Save)->isEnabled());
    // While the workspace is tabbed the arranging buttons are hidden, not just disabled.
    EXPECT_TRUE(dialog.GetButton(CZRWindowList::Cascade)->isHidden());
    EXPECT_TRUE(dialog.GetButton(CZRWindowList::Minimize)->isHidden());

    frame.AttachTabbedWorkspace(false);
    // The dialog was built while tabs were on and is told by hand to look at the workspace again.
    dialog.UpdateButtons();
    EXPECT_FALSE(dialog.GetButton(CZRWindowList::TileVertical)->isHidden());

    // Row 0 is still selected, so the drawing's window closes and its row leaves the list.
    dialog.GetButton(CZRWindowList::CloseWindow)->click();
    EXPECT_EQ(dialog.List()->count(), 1);
}

TEST_F(FrameFixture, PdmPaneCommandsWaitForThePdmIntegration) {
    ui::CommandUpdate off(788);
    ui::routeUpdate(frame, off);
    EXPECT_FALSE(off.enabled());
    // The integration switch is global, so it is turned off again at the end of the test.
    Tessel().SetIntegrationOn(true);
    ui::CommandUpdate on(788);
    ui::routeUpdate(frame, on);
    EXPECT_TRUE(on.enabled());
    EXPECT_EQ(on.check(), 0) << "closed until the layout or the user opens it";
    EXPECT_EQ(on.text(), CCartulaFrame::GetPaneTitle(0, false));
    // The first use of the command opens the closed pane 1013.
    frame.send(ui::msg::Command, 788);
    EXPECT_FALSE(frame.GetDockingPaneManager().findPane(1013)->isClosed());
    Tessel().SetIntegrationOn(false);
}

TEST_F(FrameFixture, MenuEntriesShowTheirShortcutsInTheResourceKeyNames) {
    ui::CommandBar* file = frame.GetMenuBar()->control(0)->popupBar();
    // Gives the signal of an opening menu without putting one on screen, since the captions are
    // checked as they stand at that moment. The shortcut follows a tab character, and an entry
    // without a shortcut has no tab.
    emit file->menu()->aboutToShow();
    EXPECT_TRUE(file->findControl(1029)->caption().endsWith("\tCtrl+S"))
        << file->findControl(1029)->caption().toStdString();
    EXPECT_FALSE(file->findControl(1019)->caption().contains('\t'));
}

TEST_F(FrameFixture, TheWindowsCommandRunsItsDialogThroughTheUserService) {
    auto scripted = std::make_unique<platform::ScriptedUserInteraction>();
    int dialogs = 0;
    scripted->SetDialogHandler([&dialogs](const platform::DialogRequest& r) {
        // Adds 1 only when the dialog is the window list, so some other dialog would leave the
        // count at 0.
        dialogs += dynamic_cast<CZRWindowList*>(r.dialog) != nullptr;
        return platform::DialogResult::Ok;
    });
    platform::ScopedUserInteraction user(std::move(scripted));
    frame.send(ui::msg::Command, 61217);
    EXPECT_EQ(dialogs, 1);
}

TEST_F(FrameFixture, ThePaneMenuClosesDocksAndHidesAndLibraryWindowsGoWithTheirPane) {
    auto scripted = std::make_unique<platform::ScriptedUserInteraction>();
    // The reference is taken before ownership moves to the scope; the object itself stays where it
    // is, so the reference remains valid.
    platform::ScriptedUserInteraction& user = *scripted;
    platform::ScopedUserInteraction scope(std::move(scripted));
    auto& panes = frame.GetDockingPaneManager();
    const auto rightClick = [&](ui::DockingPane* pane, unsigned choice) {
        // The choice is queued before the notification, because the pane menu asks for its answer
        // while the message is being handled.
        user.QueuePopupChoice(choice);
        frame.send(ui::msg::DockingPaneNotify, ui::panenotify::RightClick, 0,
                   ui::PaneNotification{pane, 0, {}});
    };
    ui::DockingPane* drawingMenu = panes.findPane(1004);
    // 40748 switches the pane to auto-hide; the next popup shows it checked.
    rightClick(drawingMenu, 40748);
    ASSERT_EQ(user.Popups().size(), 1u);
    ASSERT_EQ(user.Popups()[0].items.size(), 3u);
    EXPECT_EQ(user.Popups()[0].items[0].id, 40058u);
    EXPECT_TRUE(drawingMenu->isAutoHidden());
    // Choosing nothing leaves the pane as it is and only records how the menu looks now.
    rightClick(drawingMenu, 0);
    EXPECT_FALSE(user.Popups()[1].items[1].enabled) << "no docking while auto-hidden";
    EXPECT_TRUE(user.Popups()[1].items[2].checked);
    rightClick(drawingMenu, 40058);
    EXPECT_TRUE(drawingMenu->isClosed());

    // Library windows: their content comes when the pane shows; closing takes window and pane.
    auto* library = new CClipartView(QString("/drawings/"));
    auto* addon = new CClipartView("addon.key", 1, "Add-on", nullptr, false);
    ASSERT_TRUE(library->createChild(&frame, 11000, QStringLiteral("STATIC"), false));
    // The add-on's window is not created here; the matching id alone ties it to its pane.
    addon->setControlId(11001);
    ui::DockingPane* libraryPane = panes.createPane(11000, {200, 200}, ui::DockDirection::Right);
    ui::DockingPane* addonPane = panes.createPane(11001, {200, 200}, ui::DockDirection::Right);
    panes.showPane(libraryPane, false);
    EXPECT_TRUE(library->HasContent());
    rightClick(addonPane, 40058);
    EXPECT_EQ(panes.findPane(11001), addonPane) << "an add-on's window only closes";
    EXPECT_TRUE(addonPane->isClosed());
    rightClick(libraryPane, 40058);
    // Closing a library pane destroys both the pane and its window, so the test does not delete
    // the library view. The add-on's view survives and is deleted by the test.
    EXPECT_EQ(panes.findPane(11000), nullptr);
    EXPECT_EQ(CClipartView::Head(), addon);
    delete addon;
}

TEST_F(FrameFixture, UndoTakesBackTheLastDrawnElementAndRedoPutsItBack) {
    EXPECT_FALSE(Update(frameid::Undo)); // no document
    EXPECT_FALSE(Update(frameid::Redo));
    OpenDrawing();
    Drawing& drawing = doc.GetDrawing();
    // Replaces the whole content, so the drawing starts with one page and no undo steps.
    drawing = Drawing(DrawingContent{.pages = {DrawingPage{.name = "A"}}});
    EXPECT_FALSE(Update(frameid::Undo)); // nothing to undo yet
    // The block turns what is drawn between begin and end into one undo step.
    drawing.beginUndoBlock("Line");
    const ElementId line = drawing.addElement(0, {}, DrawingLine{{0, 0}, {10, 0}});
    drawing.endUndoBlock();
    ASSERT_NE(line, 0u);
    EXPECT_TRUE(Update(frameid::Undo));
    EXPECT_FALSE(Update(frameid::Redo));

    // A running command ends before the step is undone.
    RunningCommand running(kId);
    view.SetCommand(&running);
    // The fixture's handler only logs. This one also removes the command from the view, so the
    // test can see that it has gone by the time the step is undone.
    GetFrameHost().CancelAllCommands = [this](CVek32Doc*) {
        Log("cancel");
        doc.DeleteCommand(true, &view);
    };
    frame.send(ui::msg::Command, frameid::Undo, 0);
    EXPECT_EQ(g_log, "cancel ");
    EXPECT_EQ(view.GetCommand(), nullptr);
    // The element is looked up again by its id, as undoing takes it out of the drawing and redoing
    // brings it back under the same id.
    EXPECT_EQ(drawing.element(line), nullptr);
    EXPECT_FALSE(doc.IsModified()) << "back as it was saved";
    EXPECT_FALSE(Update(frameid::Undo));
    EXPECT_TRUE(Update(frameid::Redo));

    // Moves the step back to the undo side, so the two items swap their states again.
    frame.send(ui::msg::Command, frameid::Redo, 0);
    EXPECT_NE(drawing.element(line), nullptr);
    EXPECT_TRUE(Update(frameid::Undo));
    EXPECT_FALSE(Update(frameid::Redo));
}
