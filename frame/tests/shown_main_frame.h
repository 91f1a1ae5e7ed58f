/*
 * Gives each test a live CMainFrame. SetUp resets the global host and toolbar defaults before it
 * creates and shows the frame, and TearDown destroys the frame before it clears the main window
 * pointer.
 */
#pragma once
// A shown main frame of an edition with the main bar and toolbars, made anew for each test.

#include "frame/default_toolbars.h"
#include "frame/frame_host.h"
#include "frame/main_frame.h"
#include "platform/ui/message_loop.h"

#include <QApplication>
#include <QMainWindow>

#include <gtest/gtest.h>

#include <memory>

struct ShownMainFrame : ::testing::Test {
    void SetUp() override {
        GetFrameHost() = FrameHost{};
        ResetDefaultToolBars();
        GetFrameHost().EditionCode = [] { return 8u; };
        frame = std::make_unique<CMainFrame>();
        ASSERT_TRUE(frame->Create());
        ui::setMainWindow(frame.get());
        frame->mainWidget()->setGeometry(100, 100, 1000, 800);
        frame->mainWidget()->show();
        // Handles the pending show and layout events now, so a test starts on a settled frame.
        QApplication::processEvents();
    }
    void TearDown() override {
        frame.reset();
        ui::setMainWindow(nullptr);
        ResetDefaultToolBars();
    }
    ui::CommandBars& Bars() const { return *frame->commandBars(); }

    std::unique_ptr<CMainFrame> frame;
};
