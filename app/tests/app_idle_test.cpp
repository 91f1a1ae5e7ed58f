// The idle pass, cancelling commands and switching the active document.
#include "app/vek32_app.h"
#include "frame/main_frame.h"
#include "kernel_api/documents/dock_form_view.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_3d_gateway.h"
#include "kernel_api/documents/zr_cmd_msg.h"
#include "kernel_api/documents/zr_view.h"
#include "kernel_api/documents/zr_view_commands.h"
#include "kernel_api/global_container.h"
#include "kernel_api/kernel_ui_calls.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "platform/ui/window.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// The system panel as the kernel sees it through the proxy.
class PanelProbe : public OstrelServerAppProxy {
public:
    explicit PanelProbe(CVek32App& app) : m_app(app) {}
    // The set is kept as the current one, so a later idle pass reads back through GetSyspanelSet
    // what an earlier one showed.
    bool ShowSyspanelSet(int set) override {
        shown.push_back(set);
        current = set;
        return true;
    }
    int GetSyspanelSet() override { return current; }
    void DisableSyspanelControls() override { ++disables; }
    // Both setters write to the same list. This one keeps the variable, while SetSyspanelData
    // stores -1 in its place, so a test can tell which way a value came.
    void SetSyspanelInt(ZRDocument*, int id, int value, int variable) override {
        values.push_back({id, value, variable});
    }
    void SetSyspanelData(ZRDocument*, int id, const PanelData& data) override {
        // The tests expect plain numbers here; std::get throws if a variant holds another type.
        values.push_back({id, std::get<int>(data), -1});
    }
    bool SetSyspanelControls(const std::vector<SysPanelControlDef>& controls) override {
        // An empty list of controls is how the panel is cleared, so only those calls are counted.
        clears += controls.empty() ? 1 : 0;
        return true;
    }
    CVek32Doc* GetActiveDocument() override { return m_app.GetActiveDocument(); }
    // Sets the control set a case starts from and forgets the calls recorded so far.
    void Reset(int set) {
        current = set;
        shown.clear();
        disables = 0;
        clears = 0;
        values.clear();
    }

    struct Value {
        int id, value, variable;
        bool operator==(const Value&) const = default;
    };
    int current = -1;
    std::vector<int> shown;
    int disables = 0;
    int clears = 0;
    std::vector<Value> values;

private:
    CVek32App& m_app;
};

// The vectors are compared whole, so the four controls must be zeroed in this order, each through
// SetSyspanelData.
const std::vector<PanelProbe::Value> kResetValues = {{904, 0, -1}, {911, 0, -1}, {907, 0, -1}, {909, 0, -1}};

class Command : public ZRCmdMsg {
public:
    unsigned GetCommandID() const override { return 4100; }
    // Completes itself at the next idle moment when asked to.
    void EndIfComplete(CZRView*) override {
        // This only asks for the end. The command stays in its view until the idle pass acts on
        // the request.
        if (complete)
            RequestTerminateCommand();
    }
    bool complete = false;
};

struct IdleFixture : ::testing::Test {
    void SetUp() override {
        GlobalContainer::Instance().RegisterAppProxy(&panel);
        ASSERT_TRUE(frame.Create());
        ui::setMainWindow(&frame);
    }
    // The proxy, the main window, the request to terminate and the 3D gateway are global. Left
    // set, they would reach into the next test and point at members that are gone.
    void TearDown() override {
        GlobalContainer::Instance().ResetAppProxy();
        ui::setMainWindow(nullptr);
        ResetTerminateCommand();
        Set3DGateway(nullptr);
    }
    // The view is the caller's, while the child window belongs to the fixture, so a test can show
    // one drawing this way.
    void ShowDrawing(CZRView& view) {
        ASSERT_TRUE(child.create(&frame, "Drawing1"));
        ASSERT_TRUE(view.createChild(&child, 1, "View"));
        child.setActiveView(&view);
        frame.activateChild(&child);
    }

    // The panel keeps a reference to the application, so app has to be declared, and so built,
    // before it.
    CVek32App app;
    PanelProbe panel{app};
    CMainFrame frame;
    CVek32Doc doc;
    ui::MdiChildWindow child;
};

} // namespace

struct IdleCase {
    const char* label;
    int view; // 0 none, 1 a 2D drawing view, 2 another view of the drawing
    int startSet;
    bool running;
    // The sets passed to ShowSyspanelSet during the pass, in order; empty means that the panel is
    // left alone.
    std::vector<int> shown;
    // Whether the pass also writes kResetValues to the panel.
    bool reset;
    int disables;
};

TEST_F(IdleFixture, FirstPassShowsTheControlSetOfTheViewKind) {
    // No drawing asks for set 0, a 2D view for 5 and another view for 13. Values are reset only
    // when a view takes over from set 0. Set 5 is shown again even if it is current, but set 0 is
    // not, and a running command keeps the panel as it is.
    const IdleCase cases[] = {
        {"no drawing", 0, 7, false, {0}, false, 1},
        {"no drawing, already set 0", 0, 0, false, {}, false, 0},
        {"2D view from set 0", 1, 0, false, {5}, true, 0},
        {"2D view from set 5", 1, 5, false, {5}, false, 0},
        {"2D view from set 13", 1, 13, false, {5}, false, 0},
        {"other view from set 0", 2, 0, false, {13}, true, 0},
        {"2D view with a running command", 1, 0, true, {}, false, 0},
    };
    for (const IdleCase& c : cases) {
        SCOPED_TRACE(c.label);
        CVek32Doc document;
        // The second argument marks a 2D drawing view. In the cases without a drawing the view is
        // built too, but gets no window.
        CZRView view{&document, c.view != 2};
        ui::MdiChildWindow holder;
        Command command;
        if (c.view != 0) {
            ASSERT_TRUE(holder.create(&frame, "Drawing"));
            ASSERT_TRUE(view.createChild(&holder, 1, "View"));
            holder.setActiveView(&view);
            frame.activateChild(&holder);
        }
        if (c.running)
            view.SetCommand(&command);
        // Comes after the windows are activated, so that panel calls made on the way do not count
        // for the pass.
        panel.Reset(c.startSet);
        // The counter is global and keeps growing from case to case, so only the difference says
        // something.
        const long idleBefore = GlobalContainer::Instance().SessionIdlePasses();

        // True asks for another pass. Passes 1 and 2 return false, so the idle work is done in
        // pass 0.
        EXPECT_TRUE(app.OnIdle(0));
        EXPECT_EQ(panel.shown, c.shown);
        EXPECT_EQ(panel.values, c.reset ? kResetValues : std::vector<PanelProbe::Value>{});
        EXPECT_EQ(panel.disables, c.disables);
        EXPECT_EQ(GlobalContainer::Instance().SessionIdlePasses(), idleBefore + 1);
        EXPECT_FALSE(app.OnIdle(1));
        EXPECT_FALSE(app.OnIdle(2));
        // The command is destroyed before the view, and the holder before the frame, so both links
        // are cut while all of them exist.
        view.SetCommand(nullptr);
        frame.activateChild(nullptr);
    }
}

TEST_F(IdleFixture, ACommandThatCompletesEndsAtTheIdlePassAndThePanelFollows) {
    CZRView view{&doc, true};
    ShowDrawing(view);
    Command command;
    command.complete = true;
    view.SetCommand(&command);
    // Starting from set 0 makes the change to 5 visible as the effect of this pass.
    panel.current = 0;
    app.OnIdle(0);
    EXPECT_EQ(view.GetCommand(), nullptr);
    EXPECT_FALSE(IsTerminateCommandRequested());
    // Set 5 appears in the same pass, so the command must end before the panel is chosen; a
    // running command would have left the list empty.
    EXPECT_EQ(panel.shown, std::vector<int>{5});
}

TEST_F(IdleFixture, ADisabledMainFrameSkipsTheViewWorkButNotTheKernelsIdle) {
    CZRView view{&doc, true};
    ShowDrawing(view);
    frame.enable(false);
    const long idleBefore = GlobalContainer::Instance().SessionIdlePasses();
    // The pass still asks for more and still counts as a kernel idle pass; just the panel stays
    // untouched.
    EXPECT_TRUE(app.OnIdle(0));
    EXPECT_TRUE(panel.shown.empty());
    EXPECT_EQ(GlobalContainer::Instance().SessionIdlePasses(), idleBefore + 1);
    frame.enable(true);
}

TEST_F(IdleFixture, TheIdleEventRunsItsCallbackOnceWhenSignalled) {
    // The flag is shared and atomic, so whoever signals it can hold it on its own and set it from
    // another thread.
    auto event = std::make_shared<std::atomic<bool>>(false);
    int calls = 0;
    app.SetIdleEvent(event, [&] { ++calls; });
    app.OnIdle(0);
    EXPECT_EQ(calls, 0);
    // An idle pass without the signal leaves the event taken.
    EXPECT_FALSE(app.IsIdleEventFree());
    *event = true;
    app.OnIdle(0);
    app.OnIdle(0);
    // Two passes followed the signal but the callback ran once: the first pass releases the event,
    // and the second finds none.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(app.IsIdleEventFree());
}

TEST_F(IdleFixture, CancellingAllWithoutADocumentStillResetsTheCommandsInterface) {
    // Sets a help context, an automenu state and a prompt that differ from the resting values
    // checked below, so each reset shows.
    app.SetHelpContext(250000, {});
    automenu(3);
    out_prompt("Pick a point");
    app.CancelAllCommands(nullptr);
    EXPECT_EQ(app.HelpContext(), 1);
    EXPECT_EQ(AutomenuState(), 0);
    EXPECT_EQ(CurrentPrompt(), QString());
    EXPECT_EQ(panel.clears, 1);
}

TEST_F(IdleFixture, CancellingTheCurrentCommandEndsItInTheViewThatRunsIt) {
    // This view of the same document runs nothing, so the cancel has to look on until it finds the
    // view with the command.
    CZRView idle{&doc, true};
    CZRView running{&doc, true};
    Command command;
    running.SetCommand(&command);
    ShowCommand("Line");
    RequestTerminateCommand();
    app.CancelCurrentCommand(&doc);
    EXPECT_EQ(running.GetCommand(), nullptr);
    EXPECT_EQ(ShownCommandName(), QString());
    // The open request goes too; otherwise the next idle pass could end a command started later.
    EXPECT_FALSE(IsTerminateCommandRequested());
}

namespace {

// A 3D module that asks for another switch while one runs.
class SwitchingModule : public ZR3DGateway {
public:
    SwitchingModule(CVek32App& app, CVek32Doc* other) : m_app(app), m_other(other) {}
    // Asks for the other document from inside the switch that is being reported, so
    // SetActiveDocument is entered a second time.
    void OnActiveDocument(CVek32Doc* document) override {
        told.push_back(document);
        m_app.SetActiveDocument(m_other);
    }
    void OnDocumentShown(CVek32Doc* document) override { shown.push_back(document); }
    bool DrivesInput() const override { return true; }
    std::vector<CVek32Doc*> told;
    std::vector<CVek32Doc*> shown;

private:
    CVek32App& m_app;
    CVek32Doc* m_other;
};

} // namespace

TEST_F(IdleFixture, ASwitchAskedForDuringASwitchIsIgnored) {
    CVek32Doc other;
    SwitchingModule module(app, &other);
    Set3DGateway(&module);
    app.SetActiveDocument(&doc);
    EXPECT_EQ(app.GetActiveDocument(), &doc);
    // One entry in the list shows that the inner request was dropped before the module was told.
    // Without that, each call would lead to the next without end.
    EXPECT_EQ(module.told, std::vector<CVek32Doc*>{&doc});
    EXPECT_EQ(module.shown, std::vector<CVek32Doc*>{&doc});
}

struct SwitchCase {
    const char* label;
    // Such a document can be asked for but does not become active; the switch leaves none active.
    bool neverActive; // the new document carries flag 0x4000
    int pair;         // 0 none, 1 the new one is edited inside the old, 2 the old inside the new
    // The target is the document that is already active, so nothing is to be done.
    bool sameAgain;
    bool expectNew; // else none becomes active
    bool cancelled; // the old document's commands were cancelled (the prompt is cleared)
};

TEST_F(IdleFixture, SwitchingTheActiveDocument) {
    // Commands of the old document are cancelled on a real change, even when none becomes active.
    // They go on when the two documents are joined by an edit in place, in either direction.
    const SwitchCase cases[] = {
        {"plain switch", false, 0, false, true, true},
        {"flag 0x4000 activates none", true, 0, false, false, true},
        {"edit in place inside the old", false, 1, false, true, false},
        {"edit in place of the old", false, 2, false, true, false},
        {"the same document again", false, 0, true, true, false},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.label);
        CVek32Doc previous;
        CVek32Doc next;
        app.SetActiveDocument(&previous);
        CVek32Doc* target = c.sameAgain ? &previous : &next;
        if (c.neverActive)
            next.SetDocFlag(CVek32Doc::kFlagNeverActive, true);
        // The outer document is the second member and the inner one the third, so pair 1 and pair
        // 2 describe the two directions.
        if (c.pair == 1)
            next.SetEditParams(CVek32Doc::EditParams{&next, &previous, nullptr});
        if (c.pair == 2)
            previous.SetEditParams(CVek32Doc::EditParams{&previous, nullptr, &next});
        out_prompt("Pick a point");
        // Drops what activating the first document wrote, so that the values below belong to the
        // second switch alone.
        panel.values.clear();

        app.SetActiveDocument(target);
        EXPECT_EQ(app.GetActiveDocument(), c.expectNew ? target : nullptr);
        EXPECT_EQ(CurrentPrompt().isEmpty(), c.cancelled);
        EXPECT_EQ(panel.values, c.cancelled ? kResetValues : std::vector<PanelProbe::Value>{});
        // Both documents end with this round of the loop, so the application must not keep either.
        app.SetActiveDocument(nullptr);
    }
}

TEST_F(IdleFixture, BlockingPaintWithoutDrawingsGivesFalse) {
    EXPECT_FALSE(app.BlockPaintAllDocuments(true));
}

namespace {

class FormHead : public ExpandedTop {
public:
    void EnableButton(int index, bool enable) override { buttons.push_back({index, enable}); }
    std::vector<std::pair<int, bool>> buttons;
};

class PropertyProbe : public PanelProbe {
public:
    using PanelProbe::PanelProbe;
    ui::Window* GetTopPropertyHeaderWnd() override { return head; }
    ui::Window* head = nullptr;
};

// A 3D module whose OK command is off and the other two on.
class FormStates : public ZR3DGateway {
public:
    // Setting handled says that the module has answered for the id; just 2493 is answered with
    // off.
    bool UpdateCommand(unsigned id, bool& handled, bool& enabled) override {
        handled = true;
        enabled = id != 2493;
        return enabled;
    }
};

} // namespace

TEST_F(IdleFixture, ThePropertyFormsButtonsFollowTheThreeDModule) {
    PropertyProbe probe{app};
    FormHead head;
    probe.head = &head;
    // Takes the place of the panel registered in SetUp, because the plain probe does not supply
    // this test's header window.
    GlobalContainer::Instance().RegisterAppProxy(&probe);
    frame.UpdatePropertyFormButtons();
    EXPECT_TRUE(head.buttons.empty()); // without a 3D module nothing changes
    FormStates states;
    Set3DGateway(&states);
    app.OnIdle(0);
    // The module turned off 2493 alone and button 0 alone is off, so that id belongs to button 0.
    // This time the update comes from the idle pass, not from a direct call.
    EXPECT_EQ(head.buttons, (std::vector<std::pair<int, bool>>{{0, false}, {2, true}, {5, true}}));
}
