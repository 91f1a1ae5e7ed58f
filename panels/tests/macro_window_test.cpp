// The macro pane: the manager's window comes once, fills the pane and names the active drawing.
#include "kernel_api/documents/macro_manager_window.h"
#include "kernel_api/documents/vek32_doc.h"
#include "panel_fixture.h"
#include "panels/macro_window.h"
#include "platform/ui/resource_icons.h"

#include <QTemporaryDir>

namespace {

class MacroPaneTest : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        // Registered before any pane exists, because a pane takes its window from this instance.
        // TearDown clears the pointer again before the manager member is destroyed.
        SetMacroManagerInstance(&manager);
        doc.SetTitle(QStringLiteral("Bracket.grb"));
        ShowFrame();
    }
    void TearDown() override {
        SetMacroManagerInstance(nullptr);
        PanelFixture::TearDown();
    }
    QWidget* MacroWidget() const {
        // The pane hands out a handle and not a pointer, so the window is looked up again each
        // time. The result is null while the pane has no macro window.
        ui::Window* window = ui::Window::fromHandle(pane.MacroWindow());
        return window ? window->widget() : nullptr;
    }

    CZRMacroManager manager;
    CVek32Doc doc;
    // Declared last and so destroyed first, while the manager and the document it may refer to
    // still exist.
    CMacroWnd pane;
};

TEST_F(MacroPaneTest, APaneCreatedHiddenGetsTheWindowWhenFirstShownAndKeepsIt) {
    // The last argument creates the pane hidden.
    ASSERT_TRUE(pane.createChild(frame.get(), 1010, QStringLiteral("STATIC"), false));
    pane.widget()->resize(200, 100);
    pane.CreateMacroWindow(); // hidden: nothing yet
    EXPECT_EQ(pane.MacroWindow(), 0u);
    pane.widget()->show();
    // Showing the pane is enough to create the window; the explicit call above, made while the
    // pane was hidden, did nothing.
    const ui::WindowHandle first = pane.MacroWindow();
    ASSERT_NE(MacroWidget(), nullptr);
    EXPECT_EQ(MacroWidget()->geometry(), QRect(0, 0, 200, 100));
    pane.widget()->resize(300, 80);
    EXPECT_EQ(MacroWidget()->geometry(), QRect(0, 0, 300, 80));
    pane.widget()->hide();
    pane.widget()->show();
    pane.CreateMacroWindow();
    // Neither showing the pane again nor a second explicit call makes another window: the handle
    // is the one from the first showing.
    EXPECT_EQ(pane.MacroWindow(), first);
}

TEST_F(MacroPaneTest, TheWindowFollowsTheActiveDocumentAndItsIcon) {
    ASSERT_TRUE(pane.createChild(frame.get(), 1010, QStringLiteral("STATIC")));
    pane.widget()->resize(200, 100);
    ASSERT_NE(pane.MacroWindow(), 0u);
    // The arguments are the document that was active and the one that is now; null stands for
    // none.
    pane.OnActiveDocumentChanged(nullptr, &doc);
    EXPECT_EQ(manager.ShownTitle(), QStringLiteral("Bracket.grb"));
    manager.SetDocumentIcon(&doc, LoadResourceIcon(1011));
    EXPECT_TRUE(manager.ShowsIcon());
    // With no document active, both the title and the icon set above are cleared.
    pane.OnActiveDocumentChanged(&doc, nullptr);
    EXPECT_EQ(manager.ShownTitle(), QString());
    EXPECT_FALSE(manager.ShowsIcon());
}

TEST_F(MacroPaneTest, ASavedDrawingGivesTheManagerItsNewIconWhileItIsActive) {
    ASSERT_TRUE(pane.createChild(frame.get(), 1010, QStringLiteral("STATIC")));
    pane.widget()->resize(200, 100);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    doc.GetDrawing().addPage(QStringLiteral("Sheet 1"), 297, 210);
    ASSERT_NE(doc.GetDrawing().addElement(0, {}, DrawingLine{{0, 0}, {100, 50}}), 0u);
    pane.OnActiveDocumentChanged(nullptr, &doc);
    // Activating the document gives the pane an image callback tied to it. Writing the drawing
    // then brings the new icon to the manager through that callback, so no icon shows before the
    // save.
    ASSERT_NE(pane.ImageCallback(), nullptr);
    EXPECT_FALSE(manager.ShowsIcon());
    ASSERT_TRUE(doc.WriteDrawing(folder.filePath("a.grb")).ok());
    EXPECT_TRUE(manager.ShowsIcon());
    EXPECT_FALSE(doc.GetImageManager().LoadIcon(16).isNull());

    // Another drawing active: saving the first tells nobody; no drawing: no callback.
    {
        CVek32Doc other;
        pane.OnActiveDocumentChanged(&doc, &other);
        EXPECT_EQ(pane.ImageCallback()->Document(), &other);
        // Switching documents cleared the icon, so if it is still absent after the next save, the
        // save of the inactive drawing did not reach the manager.
        EXPECT_FALSE(manager.ShowsIcon());
        ASSERT_TRUE(doc.WriteDrawing(folder.filePath("b.grb")).ok());
        EXPECT_FALSE(manager.ShowsIcon());
    } // the active drawing goes before the pane hears of it
    // The document that was active no longer exists, so null is passed as the old one and the pane
    // must drop its callback without being given that document.
    pane.OnActiveDocumentChanged(nullptr, nullptr);
    EXPECT_EQ(pane.ImageCallback(), nullptr);
}

TEST(MacroPaneWithoutManager, StaysEmpty) {
    SetMacroManagerInstance(nullptr);
    CMacroWnd pane;
    // The pane here has neither a window of its own nor a manager, and both calls must simply
    // leave it empty.
    pane.CreateMacroWindow();
    pane.OnActiveDocumentChanged(nullptr, nullptr);
    EXPECT_EQ(pane.MacroWindow(), 0u);
}

} // namespace
