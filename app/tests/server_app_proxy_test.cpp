// The application proxy in the running program: each forwarded operation against the part it
// reaches, with and without the main frame; and the answers the proxy gives itself.
#include "app/server_app_proxy.h"

#include "app/edition.h"
#include "app/ostrel_app.h"
#include "app/settings.h"
#include "app/vek32_app.h"
#include "frame/frame_parts_proxy.h"
#include "frame/main_frame.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_3d_gateway.h"
#include "kernel_api/documents/zr_session_state.h"
#include "kernel_api/global_container.h"
#include "kernel_api/kernel_ui_calls.h"
#include "kernel_api/option_ids.h"
#include "kernel_api/workspace/ws_model.h"
#include "kernel_api/zr_options.h"
#include "library/clipart_view.h"
#include "library/dib_doc.h"
#include "panels/sys_panel_proxy.h"
#include "platform/core/program_folder.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/command_bars.h"
#include "platform/ui/docking.h"
#include "platform/ui/window.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using P = OstrelServerAppProxy;

// Turns the value held by the variant into text that begins with its kind, so an int 3 and a panel
// value of 3 stay different in a comparison. If none of the three kinds is held, the text is
// "nothing".
QString Text(const PanelData& data) {
    if (const int* i = std::get_if<int>(&data))
        return QStringLiteral("int %1").arg(*i);
    if (const QString* s = std::get_if<QString>(&data))
        return QStringLiteral("text ") + *s;
    if (const SysPanelValue* v = std::get_if<SysPanelValue>(&data))
        return QStringLiteral("value %1 %2").arg(v->value).arg(v->variableIndex);
    return QStringLiteral("nothing");
}

QString State(P& p, int id) {
    // Both flags start as false, so they have a defined value even if the proxy does not write
    // them. The text reads found, checked, disabled: "1 0 1" is a control that exists, is
    // unchecked and is disabled.
    bool checked = false, disabled = false;
    const bool found = p.GetSyspanelControlState(id, &checked, &disabled);
    return QStringLiteral("%1 %2 %3").arg(found).arg(checked).arg(disabled);
}

// The program itself, started in this process: its proxy and the parts the proxy reaches are the
// ones the kernel gets.
class ProgramProxy : public ::testing::Test {
protected:
    // Only the folders and the scripted user are prepared here; the program starts in SetUp, where
    // a failed start can end the test through ASSERT.
    ProgramProxy() : m_scope(std::make_unique<platform::ScriptedUserInteraction>()) {
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        qputenv("TMPDIR", m_tmp.path().toUtf8());
    }
    // The program is closed while the scripted user is still in place, and its remaining events
    // run before the members are destroyed.
    ~ProgramProxy() override {
        m_app.ExitInstance();
        QApplication::processEvents();
    }
    void SetUp() override {
        m_app.SetArguments({});
        ASSERT_TRUE(m_app.InitInstance());
        // Proxy() dereferences this pointer without a check of its own, so the test must not go on
        // when it is null.
        ASSERT_NE(GlobalContainer::Instance().Application(), nullptr);
    }
    P& Proxy() { return *GlobalContainer::Instance().Application(); }

    QTemporaryDir m_config;
    QTemporaryDir m_tmp;
    platform::ScopedUserInteraction m_scope;
    OstrelApp m_app;
};

// One forwarded slot, asked of the running program: what it answered or did, as text, and what
// only the part it is forwarded to answers (the kernel's own answer differs).
struct SlotCase {
    // The number identifies the case in the trace and is also the key by which the test without a
    // main frame leaves cases out.
    int slot;
    const char* name;
    // The frame and the application are passed along so that an answer can be compared with the
    // part itself and not just with a fixed text.
    std::function<QString(P&, CMainFrame&, OstrelApp&)> ask;
    QString answer;
};

// Pointers are passed here too; they convert to bool, so null reads "no".
QString Yes(bool v) {
    return v ? QStringLiteral("yes") : QStringLiteral("no");
}

// The table is built at the first call and then shared. Its cases are asked again and again, of
// the running proxy and of a plain one, with and without a main frame. So each lambda sets up what
// it needs and must not count on what an earlier call left behind.
const std::vector<SlotCase>& SlotCases() {
    static const std::vector<SlotCase> cases = {
        {13, "GetDocTemplate",
         [](P& p, CMainFrame&, OstrelApp& app) {
             // Two null pointers would compare equal, so the template must also exist for the
             // answer to be "yes".
             return Yes(p.GetDocTemplate() == app.GetDocTemplate() && app.GetDocTemplate());
         },
         "yes"},
        {18, "SetHelpContext/GetHelpContext",
         [](P& p, CMainFrame&, OstrelApp&) {
             p.SetHelpContext(4200, nullptr);
             return QString::number(p.GetHelpContext());
         },
         "4200"},
        {49, "ShowSyspanelSet/GetSyspanelSet",
         [](P& p, CMainFrame&, OstrelApp&) {
             // The set is shown before it is read: since C++17 the object of a chained call is
             // evaluated before the arguments of that call. The result "1 5" is the answer of the
             // first slot followed by the set now in force.
             return QStringLiteral("%1 %2").arg(p.ShowSyspanelSet(5)).arg(p.GetSyspanelSet());
         },
         "1 5"},
        {51, "SetSyspanelControls",
         [](P& p, CMainFrame&, OstrelApp&) {
             return QString::number(p.SetSyspanelControls({{907, 0, 0}}));
         },
         "1"},
        {52, "EnableSyspanelControl",
         [](P& p, CMainFrame&, OstrelApp&) {
             // The control is put into the panel first, so that State finds it and the last digit
             // shows the effect of the call: found, unchecked, disabled.
             p.SetSyspanelControls({{907, 0, 0}});
             p.EnableSyspanelControl(907, false);
             return State(p, 907);
         },
         "1 0 1"},
        {53, "DisableSyspanelControls",
         [](P& p, CMainFrame&, OstrelApp&) {
             // Starts from a set with control 907 enabled, so the disabled flag read afterwards
             // comes from the call that takes no id.
             p.SetSyspanelControls({{907, 0, 0}});
             p.DisableSyspanelControls();
             return State(p, 907);
         },
         "1 0 1"},
        {56, "GetSyspanelHatchPattern",
         [](P& p, CMainFrame&, OstrelApp&) {
             // The pattern is chosen by a number and read back as a name: 1 in control 960 is
             // "ANSI32".
             p.SetSyspanelData(nullptr, 960, 1);
             return p.GetSyspanelHatchPattern();
         },
         "ANSI32"},
        {58, "SetSyspanelDouble/GetSyspanelControlData",
         [](P& p, CMainFrame&, OstrelApp&) {
             p.SetSyspanelDouble(nullptr, 907, 2.5, -1);
             // The value is read through both slots, which have to agree on the number 2.5 and the
             // variable index -1.
             return Text(p.GetSyspanelControlData(907)) + " / " + Text(p.GetSyspanelControlDataAgain(907));
         },
         "value 2.5 -1 / value 2.5 -1"},
        {59, "SetSyspanelInt",
         [](P& p, CMainFrame&, OstrelApp&) {
             p.SetSyspanelInt(nullptr, 909, 3, -1);
             // An int goes in, but a panel value comes out, hence "value 3 -1" and not "int 3".
             return Text(p.GetSyspanelControlData(909));
         },
         "value 3 -1"},
        {60, "SetSyspanelData/GetSyspanelInt",
         [](P& p, CMainFrame&, OstrelApp&) {
             p.SetSyspanelData(nullptr, 905, 4);
             // The start value of -7 is none of the expected results, so reading 4 shows that the
             // slot wrote to out as well as returning the number.
             int out = -7;
             const int result = p.GetSyspanelInt(905, &out);
             return QStringLiteral("%1 %2").arg(result).arg(out);
         },
         "4 4"},
        {62, "SetSyspanelValue",
         [](P& p, CMainFrame&, OstrelApp&) {
             p.SetSyspanelValue(nullptr, 956, SysPanelValue{7, -1, {}});
             return Text(p.GetSyspanelControlData(956));
         },
         "value 7 -1"},
        {63, "SplitSyspanelDouble",
         [](P& p, CMainFrame&, OstrelApp&) {
             // The variable index is cut to the 16 bits of a short: 0x12345 keeps 0x2345, which is
             // 9029. The number passes through unchanged.
             const SysPanelValue value{-2.75, 0x12345, {}};
             double number = 0;
             short index = 0;
             p.SplitSyspanelDouble(&value, &number, &index);
             return QStringLiteral("%1 %2").arg(number).arg(index);
         },
         "-2.75 9029"},
        {64, "SplitSyspanelInt",
         [](P& p, CMainFrame&, OstrelApp&) {
             // The number is cut toward zero, so -2.75 becomes -2 and not -3.
             const SysPanelValue value{-2.75, 3, {}};
             int number = 0;
             short index = 0;
             p.SplitSyspanelInt(&value, &number, &index);
             return QStringLiteral("%1 %2").arg(number).arg(index);
         },
         "-2 3"},
        {66, "SetSyspanelFilterButtonRes",
         [](P& p, CMainFrame&, OstrelApp&) {
             // The panel is emptied first, so a filter button found afterwards was put there by
             // the call itself. It begins unchecked and enabled.
             p.SetSyspanelControls({});
             p.SetSyspanelFilterButtonRes(965, 4132, 41193);
             return State(p, 965);
         },
         "1 0 0"},
        {67, "SetSyspanelFilterButton",
         [](P& p, CMainFrame&, OstrelApp&) {
             p.SetSyspanelControls({});
             // The tip is handed over by address, so it is kept in a named variable that lives
             // through the call.
             const QString tip = QStringLiteral("Lines");
             p.SetSyspanelFilterButton(964, 4132, &tip);
             return State(p, 964);
         },
         "1 0 0"},
        {68, "SetSyspanelControlState/GetSyspanelControlState",
         [](P& p, CMainFrame&, OstrelApp&) {
             p.SetSyspanelControls({{907, 0, 0}});
             // Both flags are set at once, to show that checked and disabled are kept
             // independently of each other.
             p.SetSyspanelControlState(907, true, true);
             return State(p, 907);
         },
         "1 1 1"},
        {82, "GetMainFrameAccelTable",
         [](P& p, CMainFrame& frame, OstrelApp&) {
             // The addresses are compared because the slot has to give the frame's own table and
             // not a copy. An empty table would not do either.
             const auto* table = p.GetMainFrameAccelTable();
             return Yes(table && table == &frame.commandBars()->shortcuts().accelerators() &&
                        !table->empty());
         },
         "yes"},
        {115, "GetDibDocumentImage",
         [](P& p, CMainFrame&, OstrelApp&) {
             QTemporaryDir dir;
             // The image document is filled from a real file, written into a folder that is
             // removed when the lambda returns. The slot answers with the address of that
             // document's image, and with null for a document without a picture or of another
             // kind.
             QImage picture(3, 2, QImage::Format_RGB32);
             picture.fill(Qt::red);
             picture.save(dir.filePath("scan.bmp"));
             CDibDoc image, empty;
             image.OnOpenDocument(dir.filePath("scan.bmp"));
             CVek32Doc drawing;
             return QStringLiteral("%1 %2 %3")
                 .arg(Yes(p.GetDibDocumentImage(&image) == &image.Image()),
                      Yes(p.GetDibDocumentImage(&empty)), Yes(p.GetDibDocumentImage(&drawing)));
         },
         "yes no no"},
        {136, "SetToolWindowTitle",
         [](P& p, CMainFrame& frame, OstrelApp&) {
             CClipartView addon("addon.key", 7, "Old", nullptr, false);
             CClipartView library(QStringLiteral("/libraries/"));
             // The view and the docking pane are tied together by this id, so it has to equal the
             // one given to createPane below.
             addon.setControlId(11000);
             ui::DockingPane* pane =
                 frame.GetDockingPaneManager().createPane(11000, {100, 100}, ui::DockDirection::Left);
             // The key is written with other letter case here, and the next call has the right key
             // but another kind; the last call matches the view in both.
             p.SetToolWindowTitle("addon.KEY", 7, "Wrong case");
             p.SetToolWindowTitle("addon.key", 8, "Other kind");
             p.SetToolWindowTitle("addon.key", 7, "Bolts");
             // The title is read in all three places that show it: the view, the pane and the
             // pane's tab. This has to happen before the pane is destroyed.
             const QString result = addon.GetTitle() + " " + pane->title() + " " + pane->tabCaption();
             // The case is asked more than once on the same frame, so the pane is removed and the
             // next round can create it with the same id again.
             frame.GetDockingPaneManager().destroyPane(pane);
             return result;
         },
         "Bolts Bolts Bolts"},
        {137, "SetToolWindowIcon",
         [](P& p, CMainFrame& frame, OstrelApp&) {
             CClipartView addon("addon.key", 7, "Add-on", nullptr, false);
             addon.setControlId(11001);
             ui::DockingPane* pane =
                 frame.GetDockingPaneManager().createPane(11001, {100, 100}, ui::DockDirection::Left);
             QPixmap red(16, 16);
             red.fill(Qt::red);
             const QIcon icon(red);
             p.SetToolWindowIcon("addon.key", 7, &icon);
             // Copies of an icon share its cache key, so equal keys mean that the pane's image is
             // this very icon. Every round makes a new icon with a new key, so one left from an
             // earlier round cannot pass for it.
             const QString result =
                 Yes(frame.GetDockingPaneManager().images().icon(11001).cacheKey() == icon.cacheKey());
             frame.GetDockingPaneManager().destroyPane(pane);
             return result;
         },
         "yes"},
        {138, "SetCartulaMode",
         [](P& p, CMainFrame&, OstrelApp&) {
             const bool result = p.SetCartulaMode(false);
             // The answer combines the slot's own result with its effect on the options, where the
             // panes must be recorded as not shown.
             return QStringLiteral("%1 %2").arg(Yes(result)).arg(GetOptions().GetInt(opt::PdmPanesShown));
         },
         "yes 0"},
        {145, "GetWindowsProfileCurrentSectionName",
         [](P& p, CMainFrame&, OstrelApp&) { return p.GetWindowsProfileCurrentSectionName(); },
         "Profiles\\Default\\MainFrame"},
        {146, "ShowHelpTopic/CloseHelpTopic",
         [](P& p, CMainFrame& frame, OstrelApp&) {
             p.ShowHelpTopic(QStringLiteral("about:blank"), 0);
             // Whether the help frame exists is noted before it is closed, so the answer can show
             // both states.
             const bool shown = frame.HelpFrame() != nullptr;
             p.CloseHelpTopic();
             return Yes(shown) + " " + Yes(frame.HelpFrame() != nullptr);
         },
         "yes no"},
        {163, "GetFirstManipPanel/GetSecondManipPanel",
         [](P& p, CMainFrame&, OstrelApp&) {
             // The two panels must exist and be different objects; one panel returned by both
             // slots would give "no".
             return Yes(p.GetFirstManipPanel() && p.GetSecondManipPanel() &&
                        p.GetFirstManipPanel() != p.GetSecondManipPanel());
         },
         "yes"},
    };
    return cases;
}

// Tests a proxy of its own on a CVek32App that was not started. The targets, the main window, the
// command bars mode and the edition belong to the process, so SetUp and TearDown bring them back
// to a known state around each test.
struct ProxyFixture : ::testing::Test {
    void SetUp() override {
        targets = GetServerAppProxyTargets();
        // The proxy gets the real panel and frame parts to forward to, and the third target stays
        // null.
        GetServerAppProxyTargets() = {&GetSysPanelProxy(), &GetFramePartsProxy(), nullptr};
    }
    void TearDown() override {
        GetServerAppProxyTargets() = targets;
        GlobalContainer::Instance().SetCommandBarsMode(1);
        // TearDown runs after the locals of the test body are gone. A main window that was one of
        // them no longer exists, so the pointer to it must be dropped here.
        ui::setMainWindow(nullptr);
        g_editionCode = 0;
    }

    ServerAppProxyTargets targets;
    CVek32App app;
    // Declared after app, because it is constructed with that object's address.
    ServerAppProxy proxy{&app};
};

} // namespace

// Each slot that the proxy forwards reaches the part of the running program that does it; a part
// that stopped answering its slot leaves the kernel's own answer, which these answers are not.
TEST_F(ProgramProxy, EveryForwardedSlotReachesThePartThatDoesIt) {
    CMainFrame* frame = m_app.MainFrame();
    ASSERT_NE(frame, nullptr);
    for (const SlotCase& c : SlotCases()) {
        SCOPED_TRACE(testing::Message() << "slot " << c.slot << " " << c.name);
        EXPECT_EQ(c.ask(Proxy(), *frame, m_app), c.answer);
        // A plain proxy with nothing behind it is asked the same question. Making a new one for
        // each case keeps values stored by an earlier case out of its answer.
        OstrelServerAppProxy kernel;
        EXPECT_NE(c.ask(kernel, *frame, m_app), c.answer) << "the kernel's own answer must differ";
    }
}

// Without the main frame (or with another kind of main window) the frame's slots give the
// kernel's own answers and change nothing.
TEST_F(ProgramProxy, FrameSlotsWithoutTheMainFrameGiveTheKernelsAnswers) {
    CMainFrame* frame = m_app.MainFrame();
    ui::Window other;
    // These slots reach parts that answer without the main window: the document template, the help
    // context, the accelerator table and the image of a document. They go on differing from the
    // kernel's answers here and so are left out.
    const std::set<int> needsNoFrame = {13, 18, 82, 115};
    // A null main window and a window of another class are both tried, so a check for null alone
    // would not be enough.
    for (ui::Window* main : {static_cast<ui::Window*>(nullptr), &other}) {
        ui::setMainWindow(main);
        for (const SlotCase& c : SlotCases()) {
            if (needsNoFrame.count(c.slot))
                continue;
            SCOPED_TRACE(testing::Message() << "slot " << c.slot << " " << c.name);
            OstrelServerAppProxy kernel;
            // The lambdas still receive the real frame and can prepare their panes on it; the
            // proxy has to find its frame through the main window, and there it finds none.
            EXPECT_EQ(c.ask(Proxy(), *frame, m_app), c.ask(kernel, *frame, m_app));
        }
    }
    // The frame becomes the main window again before the fixture closes the program, and before
    // other, a local, is destroyed.
    ui::setMainWindow(frame);
}

// A row gives the edition code, the four edition queries it should answer, and the profile
// extension and add-on list that go with it.
struct EditionCase {
    unsigned code;
    bool g, h, i, hAdministrator;
    const char* extension; // null: the kernel's own
    const char* applicationsIni;
};

TEST_F(ProxyFixture, EditionsAnswerTheirQueriesProfileExtensionAndAddOnList) {
    // The codes are compared as whole numbers and not bit by bit. The last row shows it: 1151 is
    // 1024 + 127 and so contains the bits 64 and 1024, yet all four queries answer false and the
    // extension is the kernel's own.
    const EditionCase cases[] = {
        {1, false, false, false, false, "EdBenv", "Applications.ini"},
        {2, false, false, false, false, "EdBenv", "Applications.ini"},
        {4, false, false, false, false, "EdCenv", "Applications.ini"},
        {8, false, false, false, false, "EdDenv", "Applications.ini"},
        {16, false, false, false, false, "EdJenv", "Applications.ini"},
        {32, false, false, false, false, "EdJEdDenv", "Applications.ini"},
        {64, true, false, false, false, "EdGenv", "Applications.ini"},
        {256, false, true, false, false, "EdKenv", "EdHApplications.ini"},
        {512, false, false, true, false, "EdLenv", "EdIApplications.ini"},
        {1024, false, false, false, true, "EdMenv", "EdHApplications.ini"},
        {1151, false, false, false, false, nullptr, "Applications.ini"},
    };
    OstrelServerAppProxy kernel;
    for (const EditionCase& c : cases) {
        SCOPED_TRACE(c.code);
        // The code is changed while the same proxy stays in use, so its answers have to follow the
        // global at the time of the call.
        g_editionCode = c.code;
        EXPECT_EQ(proxy.IsEdGEdition(), c.g);
        EXPECT_EQ(proxy.IsEdHEdition(), c.h);
        EXPECT_EQ(proxy.IsEdIEdition(), c.i);
        EXPECT_EQ(proxy.IsEdHAdministratorEdition(), c.hAdministrator);
        EXPECT_EQ(proxy.GetProfileFileExtension(),
                  c.extension ? QString(c.extension) : kernel.GetProfileFileExtension());
        QString path;
        proxy.GetApplicationsIniPath(&path);
        // Codes 256 and 1024 share one add-on list although different queries answer true for
        // them. The name is expected below the program folder.
        EXPECT_EQ(path, platform::AppendProgramPath(c.applicationsIni));
    }
}

TEST_F(ProxyFixture, ConstantAnswersAndValuesKeptByTheProxy) {
    OstrelServerAppProxy kernel;
    EXPECT_TRUE(proxy.HasUserInterface());
    EXPECT_FALSE(proxy.IsTextBrowsersBlocked());
    EXPECT_TRUE(proxy.HasDocumentWindows());
    EXPECT_FALSE(proxy.IsEmbeddedOnly());
    EXPECT_FALSE(proxy.IsBatchRun());
    EXPECT_FALSE(proxy.IsAutomationOnly());
    // For these three the proxy adds nothing of its own, so they are compared with the kernel's
    // answers instead of fixed values.
    EXPECT_EQ(proxy.IsConverter(), kernel.IsConverter());
    EXPECT_EQ(proxy.IsPreview(), kernel.IsPreview());
    EXPECT_EQ(proxy.BuildDate(), kernel.BuildDate());

    EXPECT_EQ(proxy.GetAuxValue(), 0);
    proxy.SetAuxValue(12);
    EXPECT_EQ(proxy.GetAuxValue(), 12);
    EXPECT_EQ(proxy.GetStartPageBitmapId(), 476);
    proxy.SetStartPageBitmapId(480);
    EXPECT_EQ(proxy.GetStartPageBitmapId(), 480);
    // Read once more after the bitmap id was set, to show that the two values are stored
    // separately.
    EXPECT_EQ(proxy.GetAuxValue(), 12);

    EXPECT_EQ(proxy.SetDocTemplateId(130), 0u);
    EXPECT_EQ(proxy.GetDocTemplateId(), 130u);
    // The setter answers with the id it replaces: 0 at first, then 9 when 10 is set. The next
    // check reads the id from the application, which is where the proxy keeps it.
    EXPECT_EQ(proxy.SetTitleStringId(9), 0u);
    EXPECT_EQ(proxy.SetTitleStringId(10), 9u);
    EXPECT_EQ(app.GetTitleStringId(), 10u);
    proxy.SetProfileName("Profile");
    EXPECT_EQ(app.ProfileName(), "Profile");
    // The names are set after the proxy was made, so it has to read the globals when it is asked.
    g_companyName = "Company";
    g_registryName = "Product";
    EXPECT_EQ(proxy.GetCompanyName(), "Company");
    EXPECT_EQ(proxy.GetRegistryName(), "Product");

    EXPECT_FALSE(proxy.IsErrorReported());
    EXPECT_FALSE(proxy.IsRestartRequested());
    // A reported error and a requested restart are separate flags: setting the first must leave
    // the second off, until the application's own flag for it is set.
    proxy.SetErrorReported();
    EXPECT_TRUE(proxy.IsErrorReported());
    EXPECT_FALSE(proxy.IsRestartRequested());
    app.SetCrashFlag(CVek32App::kCrashRestartRequested);
    EXPECT_TRUE(proxy.IsRestartRequested());

    // Without any idle event the answer is free. Once one is set whose flag is false, it counts as
    // taken.
    EXPECT_TRUE(proxy.IsIdleEventFree());
    app.SetIdleEvent(std::make_shared<std::atomic<bool>>(false), {});
    EXPECT_FALSE(proxy.IsIdleEventFree());
}

TEST_F(ProxyFixture, FrameOperationsWithoutAMainFrameGiveNothing) {
    OstrelServerAppProxy kernel;
    // Another kind of main window is no main frame.
    ui::Window other;
    for (ui::Window* main : {static_cast<ui::Window*>(nullptr), &other}) {
        ui::setMainWindow(main);
        EXPECT_EQ(proxy.GetEditModuleWnd(), nullptr);
        EXPECT_FALSE(proxy.IsPropertyPaneFloating());
        // Even with a valid window to redirect from, there is no frame to take the key, so the
        // answer is null.
        EXPECT_EQ(proxy.RedirectAltKeyUp(&other), nullptr);
        EXPECT_EQ(proxy.GetFirst3DPaneWnd(), nullptr);
        EXPECT_EQ(proxy.GetSecond3DPaneWnd(), nullptr);
        EXPECT_EQ(proxy.GetThird3DPaneWnd(), nullptr);
        EXPECT_FALSE(proxy.IsSecond3DPaneOpen());
        EXPECT_EQ(proxy.GetSyspanelSet(), -1);
        EXPECT_EQ(proxy.GetWindowsProfileCurrentSectionName(), kernel.GetWindowsProfileCurrentSectionName());
        // These five give no answer to compare. The test is that they return normally when there
        // is no main frame to work on.
        proxy.ShowPropertyPane(0);
        proxy.ActivateSecond3DPane();
        proxy.RedrawCommandBars();
        proxy.ShowDrawingMenuWorkspace();
        proxy.SaveDrawingMenuState();
    }
}

TEST_F(ProxyFixture, FrameOperationsReachTheMainFrame) {
    CMainFrame frame;
    // The frame builds its panes in Create, which has to succeed before the frame is made the main
    // window and asked for them.
    ASSERT_TRUE(frame.Create());
    ui::setMainWindow(&frame);
    // This and the next three lines fix which pane each slot stands for: 1011, 1006, 1008 and 1009
    // in the frame's numbering.
    EXPECT_EQ(proxy.GetEditModuleWnd(), frame.GetPaneWindow(1011));
    EXPECT_EQ(proxy.GetFirst3DPaneWnd(), frame.GetPaneWindow(1006));
    EXPECT_EQ(proxy.GetSecond3DPaneWnd(), frame.GetPaneWindow(1008));
    EXPECT_EQ(proxy.GetThird3DPaneWnd(), frame.GetPaneWindow(1009));
    ui::Window target;
    // The frame itself is the answer, although the window passed in has no connection with it.
    EXPECT_EQ(proxy.RedirectAltKeyUp(&target), &frame);

    ui::DockingPane* properties = frame.GetDockingPaneManager().findPane(1007);
    ASSERT_NE(properties, nullptr);
    // The pane is closed first, so that finding it open afterwards is the work of
    // ShowPropertyPane.
    frame.GetDockingPaneManager().closePane(properties);
    proxy.ShowPropertyPane(0);
    EXPECT_FALSE(properties->isClosed());
    EXPECT_EQ(proxy.IsPropertyPaneFloating(), properties->isFloating());

    // Without a 3D module the second 3D pane has no window, so it is not open.
    ASSERT_EQ(frame.GetPaneByCommand(790), nullptr);
    proxy.ActivateSecond3DPane();
    EXPECT_FALSE(proxy.IsSecond3DPaneOpen());
}

TEST_F(ProxyFixture, LibraryGoingAwayTurnsEveryToolWindowToItsFolder) {
    CZRLibrary library("Parts", "/libraries/parts");
    CZRLibrary other("Other", "/libraries/other");
    // Constructing the views is enough for the proxy to find them; the test does not register them
    // anywhere.
    CClipartView first(&library);
    CClipartView second(&other);
    CClipartView third(&library);
    // Two of the three views show this library and both have to let go of it, so the search may
    // not stop at the first match. The view on the other library keeps its own.
    proxy.DetachLibraryFromViews(&library);
    EXPECT_EQ(first.Library(), nullptr);
    EXPECT_EQ(second.Library(), &other);
    EXPECT_EQ(third.Library(), nullptr);
    // Both detached views must end up at the same folder, the one that belongs to the library that
    // went away.
    EXPECT_EQ(first.FolderPath(), third.FolderPath());
}

TEST_F(ProxyFixture, DocumentOperationsReachTheApplication) {
    CVek32Doc doc;
    proxy.SetActiveDocument(&doc);
    EXPECT_EQ(proxy.GetActiveDocument(), &doc);
    EXPECT_EQ(app.GetActiveDocument(), &doc);
    // A prompt is put up first, so that an empty one afterwards shows that cancelling the commands
    // clears it.
    out_prompt("Pick a point");
    proxy.CancelAllCommands();
    EXPECT_EQ(CurrentPrompt(), QString());
    EXPECT_FALSE(proxy.BlockPaintAllDocuments(true));
    // The document is a local that is destroyed before the application, so the application's
    // pointer to it is cleared while it is still valid.
    proxy.SetActiveDocument(nullptr);
    EXPECT_EQ(proxy.GetActiveDocument(), nullptr);
}

namespace {

class Forms : public OstrelServerAppProxy {
public:
    // Takes the place of the panel part and records the show flag that arrives, after the proxy
    // has decided whether the form may be seen.
    void PushPropertyForm(CBaseDockFormView*, CVek32Doc*, bool show) override { shows.push_back(show); }
    std::vector<bool> shows;
};

// A 3D module whose state the test sets directly: the running command is the key under which a
// closed pane is remembered, and busy decides whether the module is asked at all.
class ThreeDCommand : public ZR3DGateway {
public:
    bool IsBusy() const override { return busy; }
    int CurrentCommandId() const override { return command; }
    bool busy = false;
    int command = 77;
};

} // namespace

TEST_F(ProxyFixture, AThreeDCommandKeepsThePropertyPaneHiddenOnceTheUserClosedIt) {
    CMainFrame frame;
    ASSERT_TRUE(frame.Create());
    ui::setMainWindow(&frame);
    Forms forms;
    // The proxy now forwards its forms to the recorder; TearDown puts the earlier target back.
    GetServerAppProxyTargets().panels = &forms;
    ThreeDCommand threeD;
    Set3DGateway(&threeD);
    ui::DockingPane* properties = frame.GetDockingPaneManager().findPane(1007);
    ASSERT_NE(properties, nullptr);

    proxy.PushPropertyForm(nullptr, nullptr, true);      // docked and shown: nothing remembered
    frame.GetDockingPaneManager().closePane(properties); // the user closes it during the command
    // The form is popped while the pane is closed and command 77 is still running. The next push
    // under the same command then arrives with false, although true was asked for.
    proxy.PopPropertyForm();
    proxy.PushPropertyForm(nullptr, nullptr, true); // the command's next form stays hidden
    threeD.command = 78;
    proxy.PushPropertyForm(nullptr, nullptr, true); // another command shows its forms
    threeD.command = 77;
    threeD.busy = true;
    proxy.PushPropertyForm(nullptr, nullptr, true); // a busy module is not asked
    // The four pushes in order: pane open, true; command 77 after the user closed the pane, false;
    // command 78, true; command 77 again but with a busy module, true.
    EXPECT_EQ(forms.shows, (std::vector<bool>{true, false, true, true}));
    // The gateway is a local object, so the global pointer to it is cleared before it goes out of
    // scope.
    Set3DGateway(nullptr);
}
