// GoogleTest entry for the application's tests: one QApplication on the offscreen platform.
#include "kernel_api/option_ids.h"
#include "kernel_api/zr_options.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The tests start the application without its start page, which would be one more window in
    // each; the start page's own tests turn it on.
    GetOptions().SetInt(opt::ShowStartPage, 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
