/*
 * Drives the progress dialog through its own calls and reads the result back from the Qt widgets.
 * One test keeps the dialog hidden and wants no application object in the process, so whatever
 * runs before it must not leave one behind. The other shows the dialog on the offscreen platform
 * and follows its two bars.
 */
#include "progress_dialog.h"
#include "resource_ids.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QProgressBar>

namespace iges {
namespace {

// A bar's object name is its resource id in decimal.
QProgressBar* bar(int id) {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* found = window->findChild<QProgressBar*>(QString::number(id)))
            return found;
    return nullptr;
}

TEST(ProgressDialog, DoesNothingUntilShown) {
    const ResourceModule texts = *ResourceModule::Load("/dev/null");
    ProgressDialog dialog(texts);
    dialog.SetFileRange(100);
    dialog.SetFilePos(50);
    dialog.SetEntityRange(10);
    dialog.SetEntityPos(3);
    EXPECT_EQ(QApplication::instance(), nullptr) << "a run without the dialog needs no display";
}

TEST(ProgressDialog, ShowsTwoBarsThatFollowTheirCalls) {
    // The final 0 leaves a platform already set in the environment alone.
    ASSERT_EQ(::setenv("QT_QPA_PLATFORM", "offscreen", 0), 0);
    const ResourceModule texts = *ResourceModule::Load("/dev/null");
    ProgressDialog dialog(texts);
    ASSERT_EQ(dialog.Show(), 1);
    QProgressBar* file = bar(IDC_PROGRESS_FILE);
    QProgressBar* entities = bar(IDC_PROGRESS_ENTITIES);
    ASSERT_NE(file, nullptr);
    ASSERT_NE(entities, nullptr);
    EXPECT_TRUE(file->window()->isVisible());

    dialog.SetFileRange(100);
    dialog.SetFilePos(40);
    EXPECT_EQ(file->maximum(), 100);
    EXPECT_EQ(file->value(), 40);

    // More entities than 16 bits hold still fill the bar exactly at the last one.
    dialog.SetEntityRange(100001);
    // 100000 of 100001 has to stay short of full, so scaling must not round up to the maximum.
    dialog.SetEntityPos(100000);
    EXPECT_LT(entities->value(), entities->maximum());
    dialog.SetEntityPos(100001);
    EXPECT_EQ(entities->value(), entities->maximum());

    dialog.SetEntityRange(-1); // a negative count is no range
    EXPECT_EQ(entities->maximum(), 100001);
    EXPECT_EQ(file->value(), 40);
}

} // namespace
} // namespace iges
