// Drawings open in the main frame's tabbed workspace, one tab each, titled as their windows.

#include "frame/frame_ids.h"
#include "frame/main_frame.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_doc_template.h"
#include "kernel_api/documents/zr_tab_view.h"
#include "kernel_api/global_container.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/resource_icons.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(TabStrip, DrawingsOpenAsTabsTitledByTheirWindows) {
    // Questions go to a scripted object for as long as the scope lives, so none of them waits for
    // a person.
    platform::ScopedUserInteraction user(std::make_unique<platform::ScriptedUserInteraction>());
    CMainFrame frame;
    ASSERT_TRUE(frame.Create());
    ui::setMainWindow(&frame);
    CWSDocManager documents;
    documents.AddDocTemplate(std::make_unique<CZRDocTemplate>(1));
    auto* plan = dynamic_cast<CVek32Doc*>(documents.OpenDocumentFile(SAMPLES_DIR "/Plan.grb"));
    auto* flange = dynamic_cast<CVek32Doc*>(documents.OpenDocumentFile(SAMPLES_DIR "/Flange.grb"));
    ASSERT_TRUE(plan && flange);
    frame.mainWidget()->resize(1024, 768);
    frame.mainWidget()->show();
    QApplication::processEvents();

    QTabBar* tabs = frame.GetTabClient().tabBar();
    ASSERT_TRUE(tabs);
    EXPECT_TRUE(tabs->isVisible());
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), "Plan");
    EXPECT_EQ(tabs->tabToolTip(0), frame.children()[0]->text());
    EXPECT_TRUE(tabs->tabText(1).contains("Flange")) << tabs->tabText(1).toStdString();
    frame.mainWidget()->grab().save(BUILD_DIR "/main_window_drawings.png", "PNG");

    // Leaving the tabbed workspace and coming back keeps both drawings and the active one.
    frame.AttachTabbedWorkspace(false);
    EXPECT_EQ(frame.mdiArea()->viewMode(), QMdiArea::SubWindowView);
    frame.AttachTabbedWorkspace(true);
    // The bar is fetched again instead of being read through tabs, because QMdiArea has no tab bar
    // while it is in SubWindowView.
    EXPECT_EQ(frame.GetTabClient().tabBar()->count(), 2);

    // The documents close while the frame and the scripted answers still exist, and the events
    // pumped next let posted work finish before the main window pointer is cleared.
    documents.CloseAllDocuments();
    QApplication::processEvents();
    ui::setMainWindow(nullptr);
}

TEST(TabStrip, OutsideTheTabsADrawingOpensAsAWindowOfItsOwnBesideTheOthers) {
    platform::ScopedUserInteraction user(std::make_unique<platform::ScriptedUserInteraction>());
    CMainFrame frame;
    ASSERT_TRUE(frame.Create());
    ui::setMainWindow(&frame);
    CWSDocManager documents;
    documents.AddDocTemplate(std::make_unique<CZRDocTemplate>(1));
    // Opened from the command line, before the window shows: maximized as a tab.
    ASSERT_TRUE(documents.OpenDocumentFile(SAMPLES_DIR "/Plan.grb"));
    frame.mainWidget()->resize(1024, 768);
    frame.mainWidget()->show();
    QApplication::processEvents();

    frame.AttachTabbedWorkspace(false);
    QApplication::processEvents();
    ASSERT_TRUE(documents.OpenDocumentFile(SAMPLES_DIR "/Flange.grb"));
    QApplication::processEvents();
    const auto children = frame.children();
    ASSERT_EQ(children.size(), 2u);
    // Half the client area is the lower bound, so the exact default size does not matter: a
    // viewport 1000 wide asks for windows at least 500 wide.
    const QSize client = frame.mdiArea()->viewport()->size();
    const QImage programIcon = LoadResourceIcon(frameid::ProgramIcon).pixmap(16).toImage();
    // Two null images compare equal, so without this check a missing icon could pass the
    // comparison in the loop.
    ASSERT_FALSE(programIcon.isNull());
    for (const ui::MdiChildWindow* child : children) {
        SCOPED_TRACE(child->text().toStdString());
        const QMdiSubWindow* window = child->subWindow();
        EXPECT_FALSE(window->isMaximized());
        EXPECT_GE(window->width(), client.width() / 2);
        EXPECT_GE(window->height(), client.height() / 2);
        EXPECT_EQ(window->windowIcon().pixmap(16).toImage(), programIcon);
    }
    EXPECT_GT(children[1]->subWindow()->x(), children[0]->subWindow()->x()) << "cascaded";
    // The layout's "MDI Maximized" set again: the next drawing opens maximized.
    EXPECT_FALSE(GlobalContainer::Instance().MdiMaximized()) << "the switch of the tab strip clears it";
    GlobalContainer::Instance().SetMdiMaximized(true);
    ASSERT_TRUE(documents.OpenDocumentFile(SAMPLES_DIR "/Bracket.grb"));
    QApplication::processEvents();
    ASSERT_EQ(frame.children().size(), 3u);
    EXPECT_TRUE(frame.mdiArea()->activeSubWindow()->isMaximized());
    // The container is one object for the whole test process, so the flag is left at true whatever
    // opening Bracket did to it.
    GlobalContainer::Instance().SetMdiMaximized(true);

    documents.CloseAllDocuments();
    QApplication::processEvents();
    ui::setMainWindow(nullptr);
}

namespace {

// A drawing's child frame that does not let the tab strip close it while refuse is set.
class RefusingFrame : public CChildFrame {
public:
    // Static because the template's factory makes the frame and the test holds no pointer to it.
    // The value outlives a test, so a test sets it before it opens a drawing.
    static inline bool refuse = true;
    // While refuse is set the base class is not called, so the close ends here before any question
    // about changes can come from it.
    bool OnCloseCommand() override { return !refuse && CChildFrame::OnCloseCommand(); }
};

// The strip's tab texts, for a drawing's window on its own.
class ReadableStrip : public CZRTabClientWnd {
public:
    using CZRTabClientWnd::itemText;
    using CZRTabClientWnd::itemTooltip;
};

// Member order matters: the scripted interaction and the temporary folder are declared before the
// frame and the documents, so they are destroyed after them. Tests open drawings through
// OpenBracket, or through UseTemplate followed by Open, and read the strip through Tabs.
class TabStripTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_frame.Create());
        ui::setMainWindow(&m_frame);
        m_frame.mainWidget()->resize(1024, 768);
        m_frame.mainWidget()->show();
        m_path = m_dir.filePath("Bracket.grb");
        // A test may save the drawing, so it works on a copy in the temporary folder. QFile::copy
        // fails if the target exists, which a new folder rules out.
        ASSERT_TRUE(QFile::copy(SAMPLES_DIR "/Bracket.grb", m_path));
    }
    void TearDown() override {
        m_documents.CloseAllDocuments();
        QApplication::processEvents();
        ui::setMainWindow(nullptr);
    }

    // Needs a template added beforehand. Returns null when opening fails or the document is of
    // another class, and pumps events so that the titles are settled when the caller looks.
    CVek32Doc* Open(const QString& path) {
        auto* doc = dynamic_cast<CVek32Doc*>(m_documents.OpenDocumentFile(path));
        QApplication::processEvents();
        return doc;
    }
    // Bracket.grb, a copy of the shipped drawing, opened as the program opens drawings.
    CVek32Doc* OpenBracket() {
        // Each call adds a template, so a test calls this once and opens further drawings with
        // Open.
        m_documents.AddDocTemplate(std::make_unique<CZRDocTemplate>(1));
        return Open(m_path);
    }
    // Used instead of OpenBracket when a test needs its own child frame class; the document and
    // view classes stay fixed.
    void UseTemplate(ui::DocTemplate::FrameFactory frames) {
        m_documents.AddDocTemplate(std::make_unique<ui::DocTemplate>(
            1, "Drawing", [] { return std::make_unique<CVek32Doc>(); }, std::move(frames),
            [](ui::Document* doc) { return std::make_unique<CZRTabView>(dynamic_cast<CVek32Doc*>(doc)); }));
    }
    QTabBar* Tabs() {
        // A plain processEvents call outside an event loop leaves objects passed to deleteLater
        // alive, so their deletion is forced here before the tabs are counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return m_frame.GetTabClient().tabBar();
    }
    platform::ScriptedUserInteraction& User() { return *m_user; }
    // The strip's menu takes screen coordinates, hence the mapping here and in OffTabs. The index
    // must be that of an existing tab, since tabRect is empty for others.
    QPoint OnTab(int index) { return Tabs()->mapToGlobal(Tabs()->tabRect(index).center()); }
    QPoint OffTabs() { return m_frame.mdiArea()->viewport()->mapToGlobal(QPoint(200, 300)); }
    // Reads the last menu shown, so one must have been shown before. An id missing from that menu
    // also gives false.
    bool Checked(unsigned id) {
        for (const auto& item : User().Popups().back().items)
            if (item.id == id)
                return item.checked;
        return false;
    }
    std::vector<unsigned> MenuIds() {
        std::vector<unsigned> ids;
        for (const auto& item : User().Popups().back().items)
            if (item.id)
                ids.push_back(item.id);
        return ids;
    }

    // m_scope owns this object; the raw pointer stays so that tests can queue answers and read
    // what was asked. It has to be declared first because m_scope is initialized from it.
    platform::ScriptedUserInteraction* m_user = new platform::ScriptedUserInteraction;
    platform::ScopedUserInteraction m_scope{std::unique_ptr<platform::ScriptedUserInteraction>(m_user)};
    QTemporaryDir m_dir;
    QString m_path;
    CMainFrame m_frame;
    CWSDocManager m_documents;
};

TEST_F(TabStripTest, ATabNamesTheDrawingByItsFileNameAndMarksItModifiedUntilSavedOrUndone) {
    CVek32Doc* doc = OpenBracket();
    ui::MdiChildWindow* child = m_frame.GetTabClient().childAt(0);
    ASSERT_TRUE(doc && child);
    const auto shows = [&](const char* tab, const char* caption) {
        QApplication::processEvents();
        EXPECT_EQ(child->text(), caption);
        EXPECT_EQ(Tabs()->tabText(0), tab);
        EXPECT_EQ(Tabs()->tabToolTip(0), caption);
    };
    shows("Bracket", "Bracket.grb");
    doc->GetDrawing().addElement(0, {}, DrawingLine{{0, 0}, {10, 10}});
    shows("Bracket *", "Bracket.grb *");
    ASSERT_TRUE(doc->OnSaveDocument(m_path));
    shows("Bracket", "Bracket.grb");
    // Modified is judged against the saved state, not the opened one: undoing the saved line marks
    // the drawing, and redoing it returns to what is on disk.
    doc->GetDrawing().undo();
    shows("Bracket *", "Bracket.grb *");
    doc->GetDrawing().redo();
    shows("Bracket", "Bracket.grb");
}

TEST_F(TabStripTest, TabTextPutsTheShortTitleForTheTitleAndTheTooltipShowsTheWholeCaption) {
    CVek32Doc* doc = OpenBracket();
    ui::MdiChildWindow* child = m_frame.GetTabClient().childAt(0);
    ASSERT_TRUE(doc && child);
    // The short title replaces the title wherever the caption has it and the rest stays, so
    // "Bracket.GRB:2" keeps its ":2". The tooltip is empty when the tab text already equals the
    // caption, as with "Plan *".
    const struct {
        const char* title;
        const char* shortTitle; // empty: the title without ".grb"
        const char* caption;
        const char* text;
        const char* tooltip;
    } cases[] = {
        {"Bracket.grb", "", "Bracket.grb", "Bracket", "Bracket.grb"},
        {"Bracket.GRB", "", "Bracket.GRB:2", "Bracket:2", "Bracket.GRB:2"},
        {"a.grb", "", "a.grb - a.grb", "a - a", "a.grb - a.grb"}, // the title twice
        {"Plan", "", "Plan *", "Plan *", ""},                     // short title equals title
        {"Plan.grb", "Plan.grb", "Plan.grb", "Plan.grb", ""},     // set equal
        {"Part.grb", "Part 7", "Part.grb", "Part 7", "Part.grb"}, // one of the kernel's
        {".grb", "", ".grb", ".grb", ""},                         // no name to keep
        {"", "", "Drawing", "Drawing", ""},                       // no title
    };
    ReadableStrip strip;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        doc->SetShortTitle(c.shortTitle);
        doc->SetTitle(c.title);
        // The caption is set last, so it replaces any text the title setters may have given the
        // window.
        child->setText(c.caption);
        EXPECT_EQ(strip.itemText(child), c.text);
        EXPECT_EQ(strip.itemTooltip(child), c.tooltip);
    }
}

TEST_F(TabStripTest, TheStripsMenuOffersCloseOnlyOnATabAndRunsWhatIsChosen) {
    CVek32Doc* doc = OpenBracket();
    ASSERT_TRUE(doc && Open(SAMPLES_DIR "/Plan.grb"));
    CZRTabClientWnd& strip = m_frame.GetTabClient();

    // No choice is queued for these first two menus, so they are recorded and nothing runs. A
    // click on a tab adds 600 and 604 to the four items shown elsewhere.
    strip.onContextMenu(OffTabs());
    EXPECT_EQ(MenuIds(), (std::vector<unsigned>{601, 603, 602, 61217}));
    strip.onContextMenu(OnTab(0));
    EXPECT_EQ(MenuIds(), (std::vector<unsigned>{600, 601, 603, 602, 604, 61217}));
    EXPECT_TRUE(Checked(601));
    EXPECT_FALSE(Checked(603));

    // Nothing chosen, or the tab's own item: nothing changes.
    for (unsigned chosen : {0u, 600u}) {
        User().QueuePopupChoice(chosen);
        strip.onContextMenu(OnTab(0));
        QApplication::processEvents();
        EXPECT_EQ(Tabs()->count(), 2);
        EXPECT_EQ(strip.position(), ui::TabPosition::Top);
    }

    User().QueuePopupChoice(603);
    strip.onContextMenu(OffTabs());
    EXPECT_EQ(strip.position(), ui::TabPosition::Bottom);
    EXPECT_EQ(m_frame.mdiArea()->tabPosition(), QTabWidget::South);
    // The menu is shown once more because Checked reads the ticks of the last menu, and those were
    // set before 603 ran.
    strip.onContextMenu(OffTabs());
    EXPECT_TRUE(Checked(603));
    EXPECT_FALSE(Checked(601));
    User().QueuePopupChoice(601);
    strip.onContextMenu(OffTabs());
    EXPECT_EQ(m_frame.mdiArea()->tabPosition(), QTabWidget::North);

    // Close asks about the modified drawing of the tab clicked, not the active one.
    doc->GetDrawing().addElement(0, {}, DrawingLine{{0, 0}, {10, 10}});
    QApplication::processEvents();
    const QString first = Tabs()->tabText(0);
    // Both the menu choice and the answer are queued before the call, since the menu and the
    // question are handled without returning to the test. No discards the added line and lets the
    // tab close.
    User().QueuePopupChoice(604);
    User().QueueAnswer(platform::DialogResult::No);
    strip.onContextMenu(OnTab(0));
    QApplication::processEvents();
    ASSERT_EQ(Tabs()->count(), 1);
    EXPECT_NE(Tabs()->tabText(0), first);
    EXPECT_EQ(User().Asked().size(), 1u);

    User().QueuePopupChoice(602);
    strip.onContextMenu(OffTabs());
    QApplication::processEvents();
    EXPECT_FALSE(strip.isAttached());
}

TEST_F(TabStripTest, TheCloseButtonAsksTheChildFrameFirst) {
    UseTemplate([] { return std::make_unique<RefusingFrame>(); });
    RefusingFrame::refuse = true;
    ASSERT_TRUE(Open(m_path));
    QApplication::processEvents();
    emit Tabs()->tabCloseRequested(0);
    // Checked before events are pumped, because pumping would take the waiting message out of the
    // queue. The queue was emptied before the signal, so the message comes from the close request.
    EXPECT_TRUE(ui::hasWaitingMessage(ui::msg::IdleUpdateCmdUi, ui::msg::IdleUpdateCmdUi));
    QApplication::processEvents();
    EXPECT_EQ(Tabs()->count(), 1) << "the frame refused";
    EXPECT_TRUE(User().Asked().empty());

    RefusingFrame::refuse = false;
    emit Tabs()->tabCloseRequested(0);
    QApplication::processEvents();
    EXPECT_EQ(Tabs()->count(), 0);
}

} // namespace
