// The window layout on a real main frame: shortcuts, the bars' buttons and add-on bars through a
// stored and reloaded layout, and the full-screen layout with its own bars and panes.
#include "frame/app_custom_tool_bar.h"
#include "frame/frame_host.h"
#include "frame/frame_ids.h"
#include "frame/main_frame.h"
#include "frame/tests/shown_main_frame.h"
#include "frame/zr_command_bars.h"
#include "platform/ui/command_update.h"
#include "platform/ui/docking.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/prop_exchange.h"

#include "platform/core/registry.h"
#include "platform/core/win_app.h"

#include <QApplication>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// Stores and loads the layout as XML in memory, so a test can damage the text between the two
// steps. ExchangeLayout serves both directions; the kind of exchange passed to it decides whether
// it writes or reads.
struct LayoutFixture : ShownMainFrame {
    // The frame's layout stored, then loaded again into the same frame.
    QByteArray Stored(bool withControls = true) const {
        auto store = ui::PropExchange::forStoring("Settings");
        frame->ExchangeLayout(*store->section("NormalLayout"), withControls);
        return store->toXml();
    }
    void Load(const QByteArray& xml, bool withControls = true) const {
        // The root name has to match the one used for storing. The result is null when the text
        // cannot be used, which ends the loading here.
        auto load = ui::PropExchange::fromXml(xml, "Settings");
        ASSERT_NE(load, nullptr);
        frame->ExchangeLayout(*load->section("NormalLayout"), withControls);
    }
    // A plain toolbar of the frame's own.
    ui::CommandBar* OrdinaryBar() const {
        // Add-on bars are also CZRToolBars, so they are excluded by type. At least two controls
        // are required, the first a plain button, so that a test can swap the first and the last
        // and see a difference.
        for (ui::CommandBar* bar : Bars().bars())
            if (bar->barId() != 0 && dynamic_cast<CZRToolBar*>(bar) &&
                !dynamic_cast<CZRAppCustomToolBar*>(bar) && bar->controlCount() > 1 &&
                bar->control(0)->type() == ui::ControlType::Button)
                return bar;
        return nullptr;
    }
    std::vector<unsigned> Ids(const ui::CommandBar& bar) const {
        std::vector<unsigned> ids;
        for (int i = 0; i < bar.controlCount(); ++i)
            ids.push_back(bar.control(i)->id());
        return ids;
    }
};

} // namespace

TEST_F(LayoutFixture, ShortcutsComeBackAndEntriesThatDoNotReadAreLeftOut) {
    // Each entry is written as command, key and modifiers: 'S' is 83, so the first one begins
    // "57603 83 ". The damaged texts below rely on this form.
    Bars().shortcuts().setAccelerators({{'S', Qt::ControlModifier, 57603}, {'Q', Qt::ShiftModifier, 57665}});
    QByteArray xml = Stored();
    // Emptied first, so that the two entries found after loading can only come from the XML.
    Bars().shortcuts().setAccelerators({});
    Load(xml);
    ASSERT_EQ(Bars().shortcuts().accelerators().size(), 2u);
    EXPECT_EQ(Bars().shortcuts().accelerators()[1].command, 57665u);
    EXPECT_EQ(Bars().shortcuts().accelerators()[1].modifiers, Qt::ShiftModifier);

    struct Case {
        QByteArray from, to;
        std::size_t left;
    };
    const std::vector<Case> cases = {
        {"Accel1=\"57665", "Accel1=\"x57665", 1},     // not a number
        {"Accel0=\"57603 83 ", "Accel0=\"57603 ", 1}, // two numbers
        {"Count=\"2\"", "Count=\"5\"", 2},            // more than there are
        {"Count=\"2\"", "Count=\"-4\"", 3},           // none: the table stays as it is
    };
    for (const Case& c : cases) {
        // Three entries to start with, so the size tells the outcomes apart: 3 means the table was
        // not touched, while 2 or 1 means it was replaced by what could be read.
        Bars().shortcuts().setAccelerators({{'A', {}, 1}, {'B', {}, 2}, {'C', {}, 3}});
        QByteArray damaged = xml;
        // Makes sure that the text to be damaged is there. A replacement that matched nothing
        // would load the good layout and test something else.
        ASSERT_TRUE(damaged.contains(c.from)) << c.from.constData();
        Load(damaged.replace(c.from, c.to));
        EXPECT_EQ(Bars().shortcuts().accelerators().size(), c.left) << c.to.constData();
    }
    // A layout without shortcuts leaves the table alone.
    Bars().shortcuts().setAccelerators({{'A', {}, 1}});
    Load("<Settings><NormalLayout/></Settings>");
    EXPECT_EQ(Bars().shortcuts().accelerators().size(), 1u);
}

TEST_F(LayoutFixture, AChangedToolbarKeepsItsButtonsOnlyWithControls) {
    ui::CommandBar* bar = OrdinaryBar();
    ASSERT_NE(bar, nullptr);
    const std::vector<unsigned> initial = Ids(*bar);
    // Unchanged, nothing of its buttons is written.
    EXPECT_FALSE(Stored().contains("Buttons="));
    // The 0 asks for a separator. It does not become a control of its own: the bar then has two
    // controls, and the second one starts a group.
    bar->setButtons({initial.back(), 0, initial.front()});
    const QByteArray with = Stored(true);
    EXPECT_FALSE(Stored(false).contains("Buttons="));
    // Back to the original buttons, so that the two loads of the same XML differ only in the flag.
    bar->setButtons(initial);
    Load(with, false);
    EXPECT_EQ(Ids(*bar), initial) << "without controls the buttons stay";
    Load(with, true);
    EXPECT_EQ(Ids(*bar), (std::vector<unsigned>{initial.back(), initial.front()}));
    EXPECT_TRUE(bar->control(1)->beginGroup());
}

TEST_F(LayoutFixture, ToolbarsComeBackToTheirSidesRowsAndFloatingPlaces) {
    // Taken once and kept, because the places recorded later are matched to these bars by
    // position.
    std::vector<ui::CommandBar*> toolbars;
    for (ui::CommandBar* bar : Bars().bars())
        if (bar->barId() != 0 && bar->kind() == ui::CommandBar::Kind::ToolBar)
            toolbars.push_back(bar);
    ASSERT_GE(toolbars.size(), 4u);
    QMainWindow* w = frame->mainWidget();
    // Shows the bars and lets Qt finish its layout. Places read before the events are handled
    // could still be the old ones.
    const auto settle = [&] {
        for (ui::CommandBar* bar : toolbars)
            bar->setBarVisible(true);
        QApplication::processEvents();
    };
    // Two on the left, one below the other in one column; one in a row of its own at the bottom;
    // one floating; the rest as they are.
    Bars().placeBars({{toolbars[0], {Qt::LeftToolBarArea, 0, 0}},
                      {toolbars[1], {Qt::LeftToolBarArea, 0, 1}},
                      {toolbars[2], {Qt::BottomToolBarArea, 0, 0}},
                      {toolbars[3], {Qt::TopToolBarArea, 0, 0, true, w->mapToGlobal(QPoint(300, 200))}}});
    settle();
    // Recorded after settling instead of reusing the requested places, since the other bars were
    // not placed by hand and their rows and indexes are known only now.
    std::vector<std::optional<ui::BarPlace>> placed;
    for (ui::CommandBar* bar : toolbars)
        placed.push_back(Bars().barPlace(bar));
    ASSERT_TRUE(placed[0] && placed[1] && placed[2] && placed[3]);
    EXPECT_EQ(placed[0]->area, Qt::LeftToolBarArea);
    EXPECT_EQ(placed[1]->index, 1);
    EXPECT_EQ(placed[2]->area, Qt::BottomToolBarArea);
    EXPECT_TRUE(placed[3]->floating);
    // Stored without controls: the places of the bars do not depend on that flag.
    const QByteArray xml = Stored(false);

    // Everything back on the top side; the layout puts each where it was.
    std::vector<std::pair<ui::CommandBar*, ui::BarPlace>> top;
    // All in row 0, numbered from left to right, so that no bar is still where the stored layout
    // has it on the left, at the bottom or floating.
    for (std::size_t i = 0; i < toolbars.size(); ++i)
        top.push_back({toolbars[i], {Qt::TopToolBarArea, 0, int(i)}});
    Bars().placeBars(top);
    settle();
    // Confirms that the bar really moved; otherwise the load below would have nothing to put
    // right.
    ASSERT_EQ(w->toolBarArea(toolbars[0]->toolBar()), Qt::TopToolBarArea);
    Load(xml, false);
    settle();
    for (std::size_t i = 0; i < toolbars.size(); ++i) {
        SCOPED_TRACE(toolbars[i]->title().toStdString());
        const auto now = Bars().barPlace(toolbars[i]);
        ASSERT_TRUE(now && placed[i]);
        EXPECT_EQ(now->floating, placed[i]->floating);
        // A floating bar has no row or index to compare, only its position. It must also lie
        // horizontally.
        if (now->floating) {
            EXPECT_EQ(now->at, placed[i]->at);
            EXPECT_EQ(toolbars[i]->toolBar()->orientation(), Qt::Horizontal);
            continue;
        }
        EXPECT_EQ(now->area, placed[i]->area);
        EXPECT_EQ(now->row, placed[i]->row);
        EXPECT_EQ(now->index, placed[i]->index);
    }

    // A place that does not read leaves the bar where it is.
    QByteArray damaged = xml;
    // Qt's areas are single bits, left being 1 and right 2, so the 3 put in below names two sides
    // at once and is not a place for a bar. The replacement changes every bar stored on the left.
    const QByteArray side = QByteArray("Side=\"") + QByteArray::number(int(Qt::LeftToolBarArea)) + '"';
    ASSERT_TRUE(damaged.contains(side));
    // Starts from the top side again, so a bar left where it is can be told from one moved back to
    // the left.
    Bars().placeBars(top);
    settle();
    Load(damaged.replace(side, "Side=\"3\""), false);
    settle();
    EXPECT_EQ(w->toolBarArea(toolbars[0]->toolBar()), Qt::TopToolBarArea);
}

TEST_F(LayoutFixture, AddOnBarsComeBackFromTheLayoutHiddenUntilTheirAddOnClaimsThem) {
    const unsigned id =
        CreateAppToolBarWithButtons(Bars(), "AddOn", "Tools", std::vector<unsigned>{57600, 57601}, true);
    ASSERT_EQ(id, kFirstAppToolBarId);
    const QByteArray xml = Stored(false);
    Load(xml, false);
    // Looked up by add-on and title after loading, not through anything kept from before, because
    // loading makes the bar again.
    auto* bar = FindAppToolBar(Bars(), "AddOn", "Tools");
    ASSERT_NE(bar, nullptr) << "made again from the layout";
    EXPECT_EQ(bar->barId(), id);
    EXPECT_EQ(bar->title(), "Tools");
    EXPECT_EQ(Ids(*bar), (std::vector<unsigned>{57600, 57601}));
    EXPECT_FALSE(bar->m_bUsed) << "its add-on is not started";
    EXPECT_FALSE(bar->isBarVisible());
    // The add-on asks for it in this run: it shows as it was left.
    EXPECT_EQ(CreateAppToolBarWithButtons(Bars(), "AddOn", "Tools", {}, false), id);
    EXPECT_TRUE(bar->isBarVisible());
    EXPECT_EQ(AppToolBars(Bars()).size(), 1u);
}

TEST_F(LayoutFixture, FullScreenShowsFewBarsFirstAndThenEachModeKeepsItsOwnLayout) {
    ui::CommandBar* ordinary = OrdinaryBar();
    ASSERT_NE(ordinary, nullptr);
    // The bar and the pane are both shown before the switch, so their disappearance is the work of
    // the full-screen mode.
    ordinary->setBarVisible(true);
    ui::DockingPane* pane = frame->GetDockingPaneManager().findPane(frameid::PaneProperties);
    ASSERT_NE(pane, nullptr);
    frame->GetDockingPaneManager().showPane(pane, false);
    // Reads the check mark of the full-screen command through the frame's update routing, as a
    // menu would. A command that sets no state counts as not checked.
    const auto checked = [&] {
        ui::CommandUpdate update(frameid::FullScreen);
        ui::routeUpdate(*frame, update);
        return update.check().value_or(0) == 1;
    };
    EXPECT_FALSE(checked());

    frame->send(ui::msg::Command, frameid::FullScreen);
    EXPECT_TRUE(frame->IsFullScreen());
    EXPECT_TRUE(checked());
    // Goes through every bar, so one that is wrongly shown is reported by its id as well as one
    // that is wrongly hidden.
    for (ui::CommandBar* bar : Bars().bars()) {
        const bool kept = bar == Bars().menuBar() || bar->barId() == frameid::MainBar ||
                          bar->barId() == frameid::SystemPanelBar || bar->barId() == 1065;
        EXPECT_EQ(bar->isBarVisible(), kept) << bar->barId();
    }
    for (ui::DockingPane* p : frame->GetDockingPaneManager().panes())
        EXPECT_TRUE(p->isClosed()) << p->id();
    EXPECT_FALSE(frame->StatusLine().isVisible());

    // What the user changes in full screen stays with full screen.
    ordinary->setBarVisible(true);
    // Leaving full screen brings back the pane and the status line, which were showing before the
    // switch.
    frame->send(ui::msg::Command, frameid::FullScreen);
    EXPECT_FALSE(frame->IsFullScreen());
    EXPECT_TRUE(ordinary->isBarVisible());
    EXPECT_FALSE(pane->isClosed());
    EXPECT_TRUE(frame->StatusLine().isVisible());
    // Now the two modes disagree about this bar: shown in full screen, hidden in the normal
    // layout. The two switches that follow check that each mode restores its own choice and that
    // neither overwrites the other's.
    ordinary->setBarVisible(false);
    frame->send(ui::msg::Command, frameid::FullScreen);
    EXPECT_TRUE(ordinary->isBarVisible());
    EXPECT_TRUE(pane->isClosed());
    frame->send(ui::msg::Command, frameid::FullScreen);
    EXPECT_FALSE(ordinary->isBarVisible());
    EXPECT_FALSE(pane->isClosed());
}

TEST_F(LayoutFixture, SavingInFullScreenWritesTheNormalLayoutAndStaysInFullScreen) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
    // Points the settings folder at a temporary one before the registry and the profile are set
    // up, so that the files written here land there and not among the user's own.
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    platform::WinApp app;
    app.SetRegistryKey(QStringLiteral("Test"));
    // Opened again so that the hive in use is the one under the temporary folder, not one opened
    // earlier in the process.
    platform::CurrentUserHive().Reopen(platform::CurrentUserHivePath(QStringLiteral("Test")));
    app.SetProfileName(QStringLiteral("Ostrel"));

    ui::CommandBar* ordinary = OrdinaryBar();
    ASSERT_NE(ordinary, nullptr);
    ordinary->setBarVisible(true);
    frame->ToggleFullScreen();
    // The bar is shown in the normal layout and hidden in full screen, so its "Visible" value
    // tells which of the two layouts was written where.
    ASSERT_FALSE(ordinary->isBarVisible());
    frame->SaveState();
    EXPECT_TRUE(frame->IsFullScreen());
    EXPECT_FALSE(ordinary->isBarVisible()) << "still the full-screen layout";

    const std::unique_ptr<ui::PropExchange> file =
        ui::PropExchange::fromFile(frame->LayoutFilePath(), "Settings");
    ASSERT_NE(file, nullptr);
    const QString bar = QStringLiteral("Bar%1").arg(ordinary->barId());
    const auto visibleIn = [&](const char* layout) {
        bool visible = false;
        // The last argument is the value for a missing entry. A section that was never written
        // would read as not visible, so the check of the normal layout is the one that proves the
        // file was written.
        file->section(layout)->section("CommandBars")->section(bar)->exchange("Visible", visible, false);
        return visible;
    };
    EXPECT_TRUE(visibleIn("NormalLayout"));
    EXPECT_FALSE(visibleIn("FullScreenLayout")) << "the layout of the mode not showing is kept beside it";
    EXPECT_EQ(app.GetProfileInt(frame->GetCurrentSectionName(), "State", 0), 1);

    // The variable belongs to the whole process, so tests that run later would otherwise look in a
    // folder that is removed when this one ends.
    qputenv("XDG_CONFIG_HOME", configHome);
}
