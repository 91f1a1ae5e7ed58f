// The macro pane: the manager's window comes once, fills the pane and names the active drawing.
#include "kernel_api/documents/macro_manager_window.h"
#include "kernel_api/documents/vek32_doc.h"
#include "panel_fixture.h"
#include "panels/macro_window.h"
#include "platform/ui/resource_icons.h"

namespace {

class MacroPaneTest : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        SetMacroManagerInstance(&manager);
        doc.SetTitle(QStringLiteral("Bracket.grb"));
        ShowFrame();
    }
    void TearDown() override {
        SetMacroManagerInstance(nullptr);
        PanelFixture::TearDown();
    }
    QWidget* MacroWidget() const {
        ui::Window* window = ui::Window::fromHandle(pane.MacroWindow());
        return window ? window->widget() : nullptr;
    }

    CZRMacroManager manager;
    CVek32Doc doc;
    CMacroWnd pane;
};

TEST_F(MacroPaneTest, APaneCreatedHiddenGetsTheWindowWhenFirstShownAndKeepsIt) {
    ASSERT_TRUE(pane.createChild(frame.get(), 1010, QStringLiteral("STATIC"), false));
    pane.widget()->resize(200, 100);
    pane.CreateMacroWindow(); // hidden: nothing yet
    EXPECT_EQ(pane.MacroWindow(), 0u);
    pane.widget()->show();
    const ui::WindowHandle first = pane.MacroWindow();
    ASSERT_NE(MacroWidget(), nullptr);
    EXPECT_EQ(MacroWidget()->geometry(), QRect(0, 0, 200, 100));
    pane.widget()->resize(300, 80);
    EXPECT_EQ(MacroWidget()->geometry(), QRect(0, 0, 300, 80));
    pane.widget()->hide();
    pane.widget()->show();
    pane.CreateMacroWindow();
    EXPECT_EQ(pane.MacroWindow(), first);
}

TEST_F(MacroPaneTest, TheWindowFollowsTheActiveDocumentAndItsIcon) {
    ASSERT_TRUE(pane.createChild(frame.get(), 1010, QStringLiteral("STATIC")));
    pane.widget()->resize(200, 100);
    ASSERT_NE(pane.MacroWindow(), 0u);
    pane.OnActiveDocumentChanged(nullptr, &doc);
    EXPECT_EQ(manager.ShownTitle(), QStringLiteral("Bracket.grb"));
    manager.SetDocumentIcon(&doc, LoadResourceIcon(1011));
    EXPECT_TRUE(manager.ShowsIcon());
    pane.OnActiveDocumentChanged(&doc, nullptr);
    EXPECT_EQ(manager.ShownTitle(), QString());
    EXPECT_FALSE(manager.ShowsIcon());
}

TEST(MacroPaneWithoutManager, StaysEmpty) {
    SetMacroManagerInstance(nullptr);
    CMacroWnd pane;
    pane.CreateMacroWindow();
    pane.OnActiveDocumentChanged(nullptr, nullptr);
    EXPECT_EQ(pane.MacroWindow(), 0u);
}

} // namespace
