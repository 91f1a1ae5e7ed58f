// Drawings open in the main frame's tabbed workspace, one tab each, titled as their windows.

#include "frame/frame_ids.h"
#include "frame/main_frame.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_doc_template.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/resource_icons.h"

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>

#include <gtest/gtest.h>

TEST(TabStrip, DrawingsOpenAsTabsTitledByTheirWindows) {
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
    EXPECT_EQ(tabs->tabText(0), frame.children()[0]->text());
    EXPECT_TRUE(tabs->tabText(1).contains("Flange")) << tabs->tabText(1).toStdString();
    frame.mainWidget()->grab().save(BUILD_DIR "/main_window_drawings.png", "PNG");

    // Leaving the tabbed workspace and coming back keeps both drawings and the active one.
    frame.AttachTabbedWorkspace(false);
    EXPECT_EQ(frame.mdiArea()->viewMode(), QMdiArea::SubWindowView);
    frame.AttachTabbedWorkspace(true);
    EXPECT_EQ(frame.GetTabClient().tabBar()->count(), 2);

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
    const QSize client = frame.mdiArea()->viewport()->size();
    const QImage programIcon = LoadResourceIcon(frameid::ProgramIcon).pixmap(16).toImage();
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

    documents.CloseAllDocuments();
    QApplication::processEvents();
    ui::setMainWindow(nullptr);
}
