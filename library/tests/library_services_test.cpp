/*
 * Checks the parts around the library's tool windows: pane titles, the guard over the prototype
 * for new documents, the clipart views and the picture document. Several of them work on state
 * shared by the whole process, such as the integration switch, the override text, the list of
 * views and the main window, so the tests put back what they set. A view and its pane are paired
 * by number: the view's control id equals the id the pane was created with.
 */
#include "kernel_api/documents/zr_session_state.h"
#include "kernel_api/messages.h"
#include "kernel_api/workspace/ws_model.h"
#include "library/cartula_frame.h"
#include "library/clipart_view.h"
#include "library/dib_doc.h"
#include "library/fragment_path.h"
#include "library/prototype_override.h"
#include "library/tests/pane_frame.h"
#include "platform/core/texts.h"
#include "platform/ui/docking.h"
#include "platform/ui/frame_window.h"
#include "platform/ui/prop_exchange.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

// With the integration off the titles are fixed texts; with it on they come from the resources.
// The menu form puts & in front, but a kind outside 0 to 2 gives an empty title without it.
TEST(CartulaFrame, PaneTitlesFollowThePdmIntegration) {
    struct Case {
        int kind;
        bool pdm;
        bool menu;
        QString title;
    } cases[] = {
        {0, false, false, QString::fromUtf8("Рабочий стол")},
        {1, false, false, QString::fromUtf8("Избранное")},
        {2, false, true, QString::fromUtf8("&Хранилище")},
        {0, true, false, platform::LoadText(42154)},
        {1, true, true, "&" + platform::LoadText(42156)},
        {2, true, false, platform::LoadText(42155)},
        {3, true, true, ""},
        {-1, false, false, ""},
    };
    for (const Case& c : cases) {
        Tessel().SetIntegrationOn(c.pdm);
        EXPECT_EQ(CCartulaFrame::GetPaneTitle(c.kind, c.menu), c.title) << c.kind << c.pdm << c.menu;
    }
    // Without this check a missing resource would go unseen, since both sides of the comparison
    // above would be empty.
    EXPECT_FALSE(platform::LoadText(42154).isEmpty());
    Tessel().SetIntegrationOn(false);
    EXPECT_FALSE(CCartulaFrame(0).IsAvailable());
}

// The guard puts the earlier text back once, at Restore or else when it is destroyed. The last
// block shows the second way: E.grb holds only inside it, and D.grb is back after it.
TEST(PrototypeOverride, PutsThePreviousChoiceBackOnce) {
    NewDocumentPrototypeOverride() = "A.grb";
    {
        CPrototypeOverride guard("B.grb");
        EXPECT_EQ(NewDocumentPrototypeOverride(), "B.grb");
        guard.Restore();
        EXPECT_TRUE(guard.IsRestored());
        EXPECT_EQ(NewDocumentPrototypeOverride(), "A.grb");
        NewDocumentPrototypeOverride() = "C.grb"; // a later change is not undone by the destructor
    }
    EXPECT_EQ(NewDocumentPrototypeOverride(), "C.grb");
    {
        CPrototypeOverride same("C.grb"); // nothing to change, nothing to put back
        NewDocumentPrototypeOverride() = "D.grb";
    }
    EXPECT_EQ(NewDocumentPrototypeOverride(), "D.grb");
    { CPrototypeOverride guard("E.grb"); }
    EXPECT_EQ(NewDocumentPrototypeOverride(), "D.grb");
    NewDocumentPrototypeOverride().clear();
}

TEST(ClipartView, ToolWindowsStandInOneListInTheOrderMade) {
    // Walks the links from Head, so a view left alive by another test would show up here and fail
    // the comparison.
    const auto list = [] {
        std::vector<const CClipartView*> out;
        for (const CClipartView* v = CClipartView::Head(); v; v = v->Next())
            out.push_back(v);
        return out;
    };
    CZRLibrary library("Fasteners", "/libs");
    auto* a = new CClipartView(&library);
    auto* b = new CClipartView(QString("/drawings/"));
    auto* c = new CClipartView("addon.key", 7, "Add-on", nullptr, true);
    EXPECT_EQ(list(), (std::vector<const CClipartView*>{a, b, c}));
    EXPECT_EQ(CClipartView::Tail(), c);
    // Taking out the middle view must join its neighbours in both directions, hence the checks of
    // the list and of Prev.
    delete b;
    EXPECT_EQ(list(), (std::vector<const CClipartView*>{a, c}));
    EXPECT_EQ(c->Prev(), a);

    EXPECT_EQ(a->mode, CClipartView::ModeLibrary);
    EXPECT_EQ(c->mode, CClipartView::ModeApplication);
    EXPECT_TRUE(c->IsApplicationPane() && c->IsApplicationWindow() && c->floating);
    EXPECT_FALSE(c->CanDestroyWithPane());
    EXPECT_TRUE(a->CanDestroyWithPane());
    EXPECT_EQ(a->PaneTitle(), "Fasteners");
    a->SetSubFolder("bolts\\");
    EXPECT_EQ(a->PaneTitle(), "<Fasteners>bolts\\");
    // Once detached, the title falls back to the library's folder, closed with a slash, and the
    // sub-folder set before no longer shows.
    a->DetachLibrary(&library);
    EXPECT_EQ(a->Library(), nullptr);
    EXPECT_EQ(a->PaneTitle(), "/libs/");
    delete a;
    delete c;
    EXPECT_EQ(CClipartView::Head(), nullptr);
    EXPECT_EQ(CClipartView::Tail(), nullptr);
}

TEST(ClipartView, SavesItsOwnKeysAndFindsItsPane) {
    CClipartView view("addon.key", 7, "Add-on", nullptr, false);
    auto store = ui::PropExchange::forStoring("Pane");
    view.DoPropExchange(store.get(), nullptr);
    // The defaults given on reading differ from the saved values, so a key that was not written
    // shows as a failure.
    auto load = ui::PropExchange::fromXml(store->toXml(), "Pane");
    QString key;
    int id = 0;
    load->exchange("ClipartView_AppKey", key, "");
    load->exchange("ClipartView_WindowID", id, 0);
    EXPECT_EQ(key, "addon.key");
    EXPECT_EQ(id, 7);

    EXPECT_EQ(GetWindowDockingPane(&view), nullptr) << "no main window";
    PaneFrame frame;
    ASSERT_TRUE(frame.isWindow());
    ui::DockingPane* pane = frame.panes.createPane(11000, {100, 100}, ui::DockDirection::Left);
    ui::setMainWindow(&frame);
    view.setControlId(11000);
    EXPECT_EQ(GetWindowDockingPane(&view), pane);
    EXPECT_EQ(FindToolWindowById(11000), &view);
    EXPECT_EQ(view.UpdatePaneTitle(), pane);
    EXPECT_EQ(pane->title(), "Add-on");
    // The frame is a local, so it is withdrawn as main window while it still exists. The check for
    // a view without a main window also relies on this being done.
    ui::setMainWindow(nullptr);
}

TEST(DibDoc, ReadsAnImageOrKeepsNone) {
    QTemporaryDir dir;
    QImage picture(12, 7, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(dir.filePath("plan.png")));
    QFile junk(dir.filePath("junk.png"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not an image");
    // Closed here so that the bytes are in the file before the document reads it.
    junk.close();

    CDibDoc doc;
    EXPECT_EQ(doc.GetPictureSize(), QSize(0, 0));
    EXPECT_TRUE(doc.OnOpenDocument(dir.filePath("plan.png")));
    EXPECT_EQ(doc.GetPictureSize(), QSize(12, 7));
    // A failed open also drops the picture read before: the size goes from 12 x 7 back to 0 x 0.
    EXPECT_FALSE(doc.OnOpenDocument(dir.filePath("junk.png")));
    EXPECT_EQ(doc.GetPictureSize(), QSize(0, 0));
    EXPECT_FALSE(doc.OnOpenDocument(dir.filePath("missing.png")));
}

TEST(ClipartView, ContentAndIconFollowTheMode) {
    PaneFrame frame;
    ASSERT_TRUE(frame.isWindow());
    ui::setMainWindow(&frame);

    QTemporaryDir dir;
    CClipartView folder(dir.path() + "/");
    CClipartView pdm(0, nullptr, 0);
    CClipartView addon("addon.key", 3, "Add-on", nullptr, false);
    unsigned id = 11000;
    // The folder view lists into a window of its own.
    ASSERT_TRUE(folder.createChild(&frame, id, QStringLiteral("STATIC"), false));
    for (CClipartView* v : {&folder, &pdm, &addon}) {
        v->setControlId(id);
        // The folder view gets 11000, the PDM view 11001 and the add-on view 11002; the icon
        // checks below use these numbers.
        frame.panes.createPane(id++, {100, 100}, ui::DockDirection::Left);
    }
    EXPECT_TRUE(folder.CreateContent(nullptr));
    EXPECT_EQ(GetWindowDockingPane(&folder)->title(), dir.path() + "/");
    EXPECT_FALSE(frame.panes.images().icon(11000).isNull());
    EXPECT_FALSE(pdm.CreateContent(nullptr)) << "without the PDM product no control";
    EXPECT_EQ(GetWindowDockingPane(&pdm)->title(), ZRGetMessage(3393));
    EXPECT_FALSE(folder.CreateCartulaControl(nullptr)) << "only a PDM folder view has one";
    EXPECT_FALSE(addon.CreateContent(nullptr)) << "no add-on to make its window";
    EXPECT_EQ(GetWindowDockingPane(&addon)->title(), "Add-on");

    // Destroying the content leaves the pane in place, still under its title.
    pdm.DestroyContent();
    EXPECT_FALSE(pdm.HasContent());
    EXPECT_EQ(GetWindowDockingPane(&pdm)->title(), ZRGetMessage(3393));

    addon.UpdatePaneIcon();
    EXPECT_TRUE(frame.panes.images().icon(11002).isNull()) << "an add-on window shows only its window's icon";
    ui::setMainWindow(nullptr);
}
