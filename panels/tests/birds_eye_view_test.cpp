// The overview pane: it follows the active drawing view, marks what the view shows, zooms the view
// to a rectangle or a frame dragged over it, and keeps its mode with the layout.
#include "kernel_api/documents/kernel_windows.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_doc_template.h"
#include "kernel_api/documents/zr_tab_view.h"
#include "kernel_api/drawing/drawing_content.h"
#include "kernel_api/drawing/shipped_drawings.h"
#include "kernel_api/global_container.h"
#include "kernel_api/kernel_ui_calls.h"
#include "kernel_api/messages.h"
#include "panels/birds_eye_view.h"
#include "panels/sys_panel_proxy.h"
#include "platform/core/program_folder.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/command_bars.h"
#include "platform/ui/command_update.h"
#include "platform/ui/frame_window.h"
#include "platform/ui/menu_template.h"
#include "platform/ui/messages.h"
#include "platform/ui/prop_exchange.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTabBar>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace {

// The program's overview slots, and a menu that answers as the user would.
class Program : public SysPanelProxy {
public:
    // Plays the user at a popup menu. It asks the owner for the update state of each item in the
    // first popup, then sends the preset choice to the owner as a command before returning it, so
    // a test sees the effect of the choice as soon as the menu call is over.
    unsigned TrackPopupMenu(ui::MenuTemplate* menu, unsigned, int, int, ui::Window* owner, const unsigned*,
                            const unsigned* const*, const ZRIconCommandPair*, const QRect*,
                            unsigned) override {
        // Cleared per call, so the list describes the latest menu and not the ones before it.
        checked.clear();
        for (const ui::MenuItem& item : menu->items.front().items) {
            ui::CommandUpdate update(item.id);
            ui::routeUpdate(*owner, update);
            // An item whose handler gives no check state counts as unchecked.
            if (update.check().value_or(0))
                checked.push_back(item.id);
        }
        // A choice of 0 stands for a dismissed menu: no command reaches the owner.
        if (choice)
            owner->send(ui::msg::Command, choice);
        return choice;
    }
    // Both object bar calls log a word in call order. The view is ignored, so tests can tell which
    // request came and how often, but not for which view.
    void ShowPopupToolbarForView(CZRView*) override { objectBar.push_back("show"); }
    void HidePopupToolbar() override { objectBar.push_back("hide"); }
    unsigned choice = 0;
    std::vector<unsigned> checked;
    std::vector<std::string> objectBar;
};

// Runs a real frame, document manager and overview pane against the scripted Program proxy. Tests
// drive the overview by calling its mouse and key handlers directly or by sending commands to the
// pane, and read the outcome from the drawing view's window or from the overview's own state.
class OverviewTest : public ::testing::Test {
protected:
    OverviewTest() : m_scope(std::make_unique<platform::ScriptedUserInteraction>()) {}
    void SetUp() override {
        // The proxy is registered before the frame, the pane and the views exist, so that what
        // they look up while being created is this object.
        GlobalContainer::Instance().RegisterAppProxy(&program);
        ASSERT_TRUE(frame.createFrame("Ostrel"));
        ui::setMainWindow(&frame);
        manager.AddDocTemplate(std::make_unique<CZRDocTemplate>(1));
        // A failed ASSERT here ends SetUp and the test body is skipped, so the tests can rely on
        // the pane without checking it again.
        ASSERT_TRUE(pane.createChild(&frame, 1003, QStringLiteral("STATIC")));
        ASSERT_EQ(pane.send(ui::msg::Create), 0);
        // The client points in the tests refer to this size: (130, 80) is inside it, (-30, 400) is
        // outside.
        pane.widget()->resize(210, 150);
        frame.mainWidget()->resize(900, 700);
        frame.mainWidget()->show();
        pane.widget()->show();
        // Pending show and resize events run here, so the sizes have settled before a test
        // measures or drags.
        QApplication::processEvents();
    }
    // Documents close while the frame, pane and proxy still exist. The main window pointer and the
    // proxy registration are cleared afterwards because both refer to members of this fixture,
    // which is about to be destroyed.
    void TearDown() override {
        manager.CloseAllDocuments();
        QApplication::processEvents();
        ui::setMainWindow(nullptr);
        GlobalContainer::Instance().ResetAppProxy();
    }
    // The cast holds because the constructor put a ScriptedUserInteraction into the scope.
    platform::ScriptedUserInteraction& User() {
        return static_cast<platform::ScriptedUserInteraction&>(m_scope.Service());
    }
    // Opens a sample by file name and returns its view, or null when the result is not a CVek32Doc
    // or its active view is not a CZRTabView. Callers assert on the result before using it.
    CZRTabView* Open(const char* name) {
        auto* doc = dynamic_cast<CVek32Doc*>(manager.OpenDocumentFile(
            platform::AppendProgramPath(QStringLiteral("%1/%2").arg(kSamplesFolder, name))));
        if (!doc)
            return nullptr;
        // The child is maximised and the events are run before the view is returned, since several
        // tests compare proportions with the view's client area.
        frame.activeChild()->subWindow()->showMaximized();
        QApplication::processEvents();
        return dynamic_cast<CZRTabView*>(frame.activeChild()->activeView());
    }
    ZRBEView& Overview() { return pane.View(); }
    // A drag from one client point to another in the overview.
    void Drag(QPoint from, QPoint to) {
        // The move is sent even when both points are equal, so a click takes the same path as a
        // drag of zero length.
        Overview().OnLButtonDown(from);
        Overview().OnMouseMove(to);
        Overview().OnLButtonUp(to);
    }

    // Declared first and therefore destroyed last: the scripted answers stay in force while the
    // pane, manager and frame are torn down.
    platform::ScopedUserInteraction m_scope;
    Program program;
    ui::MdiFrameWindow frame;
    CWSDocManager manager;
    ZRBEV pane;
};

} // namespace

// The redraw count is compared with one baseline throughout: it stays for zooms and repeated
// activations, and grows by one for a followed kernel request, for another drawing and for another
// page.
TEST_F(OverviewTest, ItFollowsTheActiveViewAndRepaintsOnlyForAnotherPageOrDrawing) {
    CZRTabView* view = Open("Bracket.grb");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(program.GetBirdsEyeViewView(), view);
    EXPECT_EQ(Overview().Document(), view->GetDocument());
    // Taken after opening, so that the painting caused by opening the drawing is not counted
    // below.
    const int redraws = Overview().RedrawCount();

    // A zoom only moves the mark.
    view->ZoomTo({10, 10, 40, 30});
    EXPECT_EQ(Overview().RedrawCount(), redraws);
    EXPECT_TRUE(Overview().IsZoomFrameShown());
    // The sum of the two edges is twice the centre: 10 + 40 = 50. The edges themselves may move
    // when the window is widened to the view's proportions, but the sum does not.
    EXPECT_NEAR(Overview().MainViewArea().x1 + Overview().MainViewArea().x2, 50, 1e-6) << "centred on it";
    program.OnActiveViewChanged(view);
    EXPECT_EQ(Overview().RedrawCount(), redraws) << "same view, same page";

    // The redraw setting 2 ignores the kernel's redraw requests, never the view changes.
    Overview().SetRedrawSetting(ZRBEView::kRedrawIgnored);
    program.RedrawBirdsEyeView();
    EXPECT_EQ(Overview().RedrawCount(), redraws);
    Overview().SetRedrawSetting(1);
    // The same request that was ignored a moment ago now counts, which shows that the setting made
    // the difference.
    program.RedrawBirdsEyeView();
    EXPECT_EQ(Overview().RedrawCount(), redraws + 1);

    // Set back to ignoring, so the next increase can come from the change of view alone.
    Overview().SetRedrawSetting(ZRBEView::kRedrawIgnored);
    CZRTabView* other = Open("Flange.grb");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(Overview().Document(), other->GetDocument());
    EXPECT_EQ(Overview().RedrawCount(), redraws + 2) << "another drawing";
    EXPECT_FALSE(Overview().IsZoomFrameShown()) << "the whole page shows";

    // Another page of a drawing repaints, a view that goes is forgotten.
    if (other->GetDocument()->GetDrawing().pageCount() > 1) {
        // Page indexes start at 0, so this is the second page. A sample with a single page skips
        // these checks.
        other->SetActivePage(1);
        EXPECT_EQ(Overview().PageIndex(), 1);
        EXPECT_EQ(Overview().RedrawCount(), redraws + 3);
    }
    manager.CloseAllDocuments();
    QApplication::processEvents();
    EXPECT_EQ(program.GetBirdsEyeViewView(), nullptr);
    EXPECT_EQ(Overview().Document(), nullptr);
}

// Follows a zoom window from the call that leaves it waiting to the command that uses it, and
// separates the window as requested from the window as shown.
TEST_F(OverviewTest, TheZoomWindowReachesTheViewAsX1Y2X2Y1AndCommand1107) {
    CZRTabView* view = Open("Bracket.grb");
    ASSERT_NE(view, nullptr);
    // The arguments run x1, y2, x2, y1: 10, 60, 50, 20 become the rectangle from (10, 20) to (50,
    // 60). Nothing moves until the command arrives.
    set_next_zoom(10, 60, 50, 20);
    frame.send(ui::msg::Command, 1107);
    EXPECT_EQ(view->GetGC().GetWindowSet(), (ZRRect{10, 20, 50, 60}));
    // Without a waiting window the command changes nothing.
    frame.send(ui::msg::Command, 1107);
    EXPECT_EQ(view->GetGC().GetWindowSet(), (ZRRect{10, 20, 50, 60}));
    // The view keeps its proportions: the window widens, it is not stretched.
    const ZRRect shown = view->GetGC().GetWindow();
    const QRect client = view->GetGC().Client();
    EXPECT_NEAR(shown.width() / shown.height(), double(client.width()) / client.height(), 1e-6);
}

// Checks both results of a finished drag: the drawing view's new window, and the frame size that
// the overview remembers for frame mode.
TEST_F(OverviewTest, RubberBandDragsZoomTheViewAndSetTheFrameSize) {
    CZRTabView* view = Open("Bracket.grb");
    ASSERT_NE(view, nullptr);
    const QRect viewClient = view->GetGC().Client();
    const struct Case {
        const char* name;
        QPoint from, to;
        bool zooms;
    } cases[] = {
        {"a click", {50, 50}, {50, 50}, false},
        {"a line across", {20, 40}, {120, 40}, false},
        {"a rectangle", {40, 30}, {120, 90}, true},
        {"a rectangle dragged backwards", {120, 90}, {60, 50}, true},
    };
    // The cases share one view, so each starts from the window its predecessor left. The backwards
    // rectangle covers a different area from the one before it, otherwise it could not be seen to
    // zoom.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ZRRect before = view->GetGC().GetWindowSet();
        Drag(c.from, c.to);
        EXPECT_FALSE(Overview().IsDragging());
        const ZRRect after = view->GetGC().GetWindowSet();
        // The window must stay the same exactly when the case does not zoom. A click and a flat
        // line enclose no area, so they leave it alone.
        EXPECT_EQ(after == before, !c.zooms);
        if (!c.zooms)
            continue;
        // The view shows the page area under the rectangle.
        const DrawingPage& page = view->GetDocument()->GetDrawing().page(0);
        // Rebuilds the overview's mapping independently: the pane's client rectangle against the
        // whole page. It turns the dragged pixels into the page coordinates expected of the view.
        const ZRGC overview(QRect(QPoint(0, 0), pane.widget()->size()), {0, 0, page.width, page.height});
        const DrawingPoint a = overview.DCtoWC(c.from), b = overview.DCtoWC(c.to);
        // Taking the smaller x and the larger y makes the check independent of the direction of
        // the drag and of the way the y axis runs.
        EXPECT_NEAR(after.x1, std::min(a.x, b.x), 1e-6);
        EXPECT_NEAR(after.y2, std::max(a.y, b.y), 1e-6);
        // The frame is as big as the rectangle, widened to the view's proportions.
        int width = std::abs(c.to.x() - c.from.x()), height = std::abs(c.to.y() - c.from.y());
        // The side with the larger scale is the one to grow. For an 80 by 60 rectangle and an 800
        // by 400 view, d is 10 and e about 6.67, so the width grows by 1.5 to about 120, giving
        // the view's 2 to 1. When d is the smaller, the height is divided by the ratio instead.
        const double d = double(viewClient.width()) / width, e = double(viewClient.height()) / height;
        if (d > e)
            width = int(width * (d / e));
        else
            height = int(height / (d / e));
        // Halves are rounded up: a width of 81 gives 41, and 80 gives 40.
        EXPECT_EQ(Overview().FrameHalfSize(), QSize((width + 1) / 2, (height + 1) / 2));
    }
}

// Feeds made-up view contexts to the proxy, so the shown share of the page is set exactly instead
// of depending on a real view's size.
TEST_F(OverviewTest, TheMarkShowsOnlyWhileTheViewShowsAtMostHalfThePage) {
    CZRTabView* view = Open("Bracket.grb");
    ASSERT_NE(view, nullptr);
    const DrawingPage& page = view->GetDocument()->GetDrawing().page(0);
    const struct Case {
        const char* name;
        double share; // of the page's area
        bool marked;
    } cases[] = {{"a tenth", 0.1, true}, {"just under half", 0.49, true}, {"over half", 0.6, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both sides shrink by the square root, which makes the area the wanted share: for 0.49
        // each side is 0.7 of the page's.
        const double side = std::sqrt(c.share);
        // The client rectangle has the page's proportions, ten pixels to a unit. Another shape
        // would widen the window and change the share under test.
        const ZRGC gc(QRect(0, 0, int(page.width * 10), int(page.height * 10)),
                      {0, 0, page.width * side, page.height * side});
        program.OnViewZoomChanged(&gc);
        EXPECT_EQ(Overview().IsZoomFrameShown(), c.marked);
    }
    // No context or no drawing: the mark stays as it is.
    program.OnViewZoomChanged(nullptr);
    // The last case left the mark hidden, and the call without a context must not bring it back.
    EXPECT_FALSE(Overview().IsZoomFrameShown());
}

// Walks through frame mode in one sequence; each step depends on the frame size, pointer position
// and view window left by the steps before it.
TEST_F(OverviewTest, InFrameModeTheFrameFollowsThePointerPansWhileDraggedAndResizesByArrows) {
    CZRTabView* view = Open("Bracket.grb");
    ASSERT_NE(view, nullptr);
    Drag({40, 30}, {44, 33}); // a small frame
    // Command 2180 turns frame mode on and 2181 turns it off. The frame size from the earlier drag
    // carries over.
    pane.send(ui::msg::Command, 2180);
    ASSERT_TRUE(Overview().IsFrameMode());
    const QSize half = Overview().FrameHalfSize();

    // A move without a button is enough to start tracking and to centre the frame on the pointer.
    Overview().OnMouseMove({100, 70});
    EXPECT_TRUE(Overview().IsTracking());
    ASSERT_TRUE(Overview().Frame());
    EXPECT_EQ(Overview().Frame()->center(), QPoint(100, 70));
    const ZRRect before = view->GetGC().GetWindowSet();
    Overview().OnMouseMove({110, 70});
    EXPECT_EQ(view->GetGC().GetWindowSet(), before) << "moving without the button only shows the frame";
    // From the press on, moves pan the view: the frame's centre goes 20 pixels to the right, so
    // the window's left edge must lie further right with its width unchanged.
    Overview().OnLButtonDown({110, 70});
    Overview().OnMouseMove({130, 80});
    const ZRRect panned = view->GetGC().GetWindowSet();
    EXPECT_GT(panned.x1, before.x1);
    EXPECT_NEAR(panned.width(), before.width(), 1e-6) << "a pan keeps the size";
    Overview().OnLButtonUp({130, 80});
    EXPECT_FALSE(Overview().IsDragging());

    EXPECT_TRUE(Overview().OnKeyDown(Qt::Key_Up));
    EXPECT_EQ(Overview().FrameHalfSize(), half + QSize(1, 1));
    // More presses than both half sizes together, so shrinking one step at a time is sure to reach
    // the lower limit. The key is still taken once the limit is reached.
    for (int i = 0; i < half.width() + half.height() + 5; ++i)
        EXPECT_TRUE(Overview().OnKeyDown(Qt::Key_Down));
    EXPECT_GE(Overview().FrameHalfSize().width(), 1);
    EXPECT_GE(Overview().FrameHalfSize().height(), 1);
    // One side has to arrive at 1; the other may stay larger, as the frame need not be square.
    EXPECT_TRUE(Overview().FrameHalfSize().width() == 1 || Overview().FrameHalfSize().height() == 1);
    EXPECT_FALSE(Overview().OnKeyDown(Qt::Key_Left));

    // The pointer leaving the overview drops the frame and any drag; nothing else changes.
    Overview().OnLButtonDown({60, 60});
    Overview().OnMouseMove({-30, 400});
    EXPECT_FALSE(Overview().IsTracking());
    EXPECT_FALSE(Overview().IsDragging());
    EXPECT_FALSE(Overview().Frame());
    pane.send(ui::msg::Command, 2181);
    EXPECT_FALSE(Overview().IsFrameMode());
    EXPECT_FALSE(Overview().OnKeyDown(Qt::Key_Up)) << "arrows are frame mode's";
}

// With an empty client area there are no proportions to widen the frame to, so the size of the
// dragged rectangle is used as it is.
TEST_F(OverviewTest, TheHalfSizeRuleSkipsAViewWithoutAClientArea) {
    CZRTabView* view = Open("Bracket.grb");
    ASSERT_NE(view, nullptr);
    // Qt does not resize a widget below its minimum size, so the minimum has to go first.
    view->Canvas()->setMinimumSize(0, 0);
    view->Canvas()->resize(0, 0);
    Drag({10, 10}, {31, 20});
    // The drag spans 21 by 10 pixels; halves rounded up give (21 + 1) / 2 = 11 and (10 + 1) / 2 =
    // 5 in integer division.
    EXPECT_EQ(Overview().FrameHalfSize(), QSize(11, 5));
}

// Runs the menu first and the settings dialog second. The menu part leaves frame mode on, which
// gives the first dialog case a mode to change.
TEST_F(OverviewTest, TheMenuShowsTheModeAndTheSettingsDialogSetsItOnlyWhenConfirmed) {
    // The check marks are collected before the choice is sent, so the first menu still shows 2181
    // although the same call switches to 2180.
    program.choice = 2180;
    EXPECT_TRUE(pane.OnContextMenu(pane.widget()->mapToGlobal(QPoint(5, 5))));
    EXPECT_EQ(program.checked, std::vector<unsigned>{2181});
    EXPECT_TRUE(Overview().IsFrameMode());
    program.choice = 0;
    pane.OnContextMenu(pane.widget()->mapToGlobal(QPoint(5, 5)));
    EXPECT_EQ(program.checked, std::vector<unsigned>{2180});
    EXPECT_FALSE(pane.OnContextMenu(pane.widget()->mapToGlobal(QPoint(-50, 5)))) << "outside the pane";

    // Builds a dialog handler that picks the radio button with the given text and closes with the
    // given result. Text and result are captured by value because the handler runs later, when the
    // settings command opens the dialog.
    const auto choose = [](const QString& text, platform::DialogResult result) {
        return [text, result](const platform::DialogRequest& request) {
            EXPECT_EQ(request.templateId, 1345u);
            for (auto* button : qobject_cast<QWidget*>(request.dialog)->findChildren<QRadioButton*>())
                if (button->text() == text)
                    button->setChecked(true);
            return result;
        };
    };
    // The rows build on each other: Cancel must keep what the first row set, and the last row
    // changes the mode while the redraw setting stays at 2 from the row before.
    const struct Case {
        const char* name;
        QString text;
        platform::DialogResult result;
        bool frameMode;
        int redraw;
    } cases[] = {
        {"rubber band, OK", ZRGetMessage(1103), platform::DialogResult::Ok, false, 1},
        {"no redraw, Cancel", ZRGetMessage(1102), platform::DialogResult::Cancel, false, 1},
        {"no redraw, OK", ZRGetMessage(1102), platform::DialogResult::Ok, false, 2},
        {"frame, OK", ZRGetMessage(1104), platform::DialogResult::Ok, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        User().SetDialogHandler(choose(c.text, c.result));
        // Command 2178 opens the settings dialog; the handler has answered it by the time send
        // returns.
        pane.send(ui::msg::Command, 2178);
        EXPECT_EQ(Overview().IsFrameMode(), c.frameMode);
        EXPECT_EQ(Overview().RedrawSetting(), c.redraw);
    }
}

// Stores and reloads the four combinations, then loads layouts that lack usable values.
TEST_F(OverviewTest, TheModeAndTheRedrawSettingAreKeptWithThePaneLayout) {
    for (auto [frameMode, redraw] : {std::pair{true, 2}, {false, 1}, {true, 1}, {false, 2}}) {
        SCOPED_TRACE(frameMode);
        SCOPED_TRACE(redraw);
        Overview().SetFrameMode(frameMode);
        Overview().SetRedrawSetting(redraw);
        auto stored = ui::PropExchange::forStoring(QStringLiteral("Pane"));
        pane.DoPropExchange(stored.get(), nullptr);
        // Both settings are moved to their opposites before loading (3 - redraw swaps 1 and 2), so
        // a load that did nothing would fail the checks.
        Overview().SetFrameMode(!frameMode);
        Overview().SetRedrawSetting(3 - redraw);
        // Loading goes through the XML text, so the values must survive being written out and
        // parsed, not just being held in memory.
        auto loaded = ui::PropExchange::fromXml(stored->toXml(), QStringLiteral("Pane"));
        ASSERT_TRUE(loaded);
        pane.DoPropExchange(loaded.get(), nullptr);
        EXPECT_EQ(Overview().IsFrameMode(), frameMode);
        EXPECT_EQ(Overview().RedrawSetting(), redraw);
    }
    // Nothing stored, or a setting the dialog does not offer: rubber band, redraws followed.
    for (const char* xml : {"<Pane/>", "<Pane ZRBEView_Redraw=\"7\"/>", "<Pane ZRBEView_Redraw=\"x\"/>"}) {
        auto empty = ui::PropExchange::fromXml(QByteArray(xml), QStringLiteral("Pane"));
        ASSERT_TRUE(empty) << xml;
        // Both settings start away from the expected fallback, which proves that loading resets
        // them and does not merely leave them alone.
        Overview().SetFrameMode(true);
        Overview().SetRedrawSetting(2);
        pane.DoPropExchange(empty.get(), nullptr);
        EXPECT_FALSE(Overview().IsFrameMode()) << xml;
        EXPECT_EQ(Overview().RedrawSetting(), 1) << xml;
    }
}

// No document is opened here, so the drag and the painting both run without a view behind the
// overview.
TEST_F(OverviewTest, WithoutADrawingItPaintsPlainAndZoomsNothing) {
    Drag({10, 10}, {80, 60});
    EXPECT_EQ(Overview().Document(), nullptr);
    const QImage picture = pane.widget()->grab().toImage();
    // The sampled pixel lies inside the rectangle just dragged, so the comparison also shows that
    // no trace of the drag stays on the plain background.
    EXPECT_EQ(picture.pixelColor(20, 20), pane.widget()->palette().button().color());
}

// Sends presses to the drawing view and checks two effects together: the document's stored
// selection and the object bar requests logged by Program.
TEST_F(OverviewTest, AClickWithoutACommandSelectsTheElementAndAsksForItsObjectBar) {
    CZRTabView* view = Open("Bracket.grb");
    ASSERT_NE(view, nullptr);
    CVek32Doc* doc = view->GetDocument();
    const DrawingPage& page = doc->GetDrawing().page(0);
    ASSERT_GE(page.elements.size(), 2u);
    // The centre of an element's bounding box is used as the click point.
    const auto centre = [](const DrawingElement& e) {
        const BoundingBox box = boundingBox(e.geometry);
        return DrawingPoint{(box.minX + box.maxX) / 2, (box.minY + box.maxY) / 2};
    };
    // The expected ids come from picking at the same points. A box centre need not lie on its
    // element, as with a circle's outline, so the element found there can be another one.
    const ElementId first = PickElement(page, centre(page.elements[0]), 3);
    const ElementId second = PickElement(page, centre(page.elements[1]), 3);
    // If both points picked the same element, the Shift case could not show that a second one is
    // added.
    ASSERT_NE(first, second);
    const struct Case {
        const char* name;
        std::optional<DrawingPoint> at; // none: far off every element
        bool shift;
        std::vector<ZRObjectID> selection;
        std::string bar;
    } cases[] = {
        {"a click on an element", centre(page.elements[0]), false, {first}, "show"},
        {"Shift adds one", centre(page.elements[1]), true, {first, second}, "show"},
        {"Shift on nothing keeps them", std::nullopt, true, {first, second}, ""},
        {"a click on nothing clears", std::nullopt, false, {}, "hide"},
    };
    // The selection carries over from case to case: Shift extends what the first click left, and
    // the plain click on nothing clears both.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        program.objectBar.clear();
        // A case without a point clicks at (-1000, -1000) on page 0.
        view->send(ui::msg::LButtonDown, 0, 0,
                   ViewPoint{0, c.at.value_or(DrawingPoint{-1000, -1000}), c.shift});
        EXPECT_EQ(doc->GetStoreSelection(), c.selection);
        // An empty bar means no request at all, neither show nor hide.
        EXPECT_EQ(program.objectBar,
                  c.bar.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.bar});
    }
}
