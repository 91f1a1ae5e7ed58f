/*
 * Builds a main frame with command bars and the system panel for each test, and replaces the
 * user's answers to messages with a scripted service. The frame stores the command ids routed to
 * it, while the test reads the panel's controls and the messages asked. Derived fixtures call
 * SetUp before using the panel and TearDown after letting go of it, since the panel and bars are
 * plain pointers that the frame outlives only until TearDown.
 */
#pragma once
// A main window with the system panel on it, recording the commands that reach it.

#include "panels/manip_panel.h"
#include "panels/sys_panel_toolbar.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/frame_window.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// It owns the two manipulator panels, as the tools engine does.
class RecordingFrame : public ui::MdiFrameWindow, public IManipPanelOwner {
public:
    CManipPanel* GetManipPanel(int placement) const override {
        return placement == 1 ? &first : placement == 2 ? &second : nullptr;
    }
    // Mutable because the const getter hands out pointers through which the panels can be changed.
    mutable CManipPanel first{1};
    mutable CManipPanel second{2};
    // Keeps only the low word, which holds the command id, and returns true so that the command
    // counts as handled.
    bool OnCommand(ui::WParam wParam, ui::LParam) override {
        commands.push_back(ui::loWord(wParam));
        return true;
    }
    std::vector<unsigned> commands;
};

class PanelFixture : public ::testing::Test {
protected:
    void SetUp() override {
        frame = std::make_unique<RecordingFrame>();
        ASSERT_TRUE(frame->createFrame(QStringLiteral("Test")));
        bars = frame->initCommandBars(nullptr);
        panel = CreateSysPanelToolbar(*bars, QStringLiteral("System panel"));
        ASSERT_NE(panel, nullptr);
        ui::setMainWindow(frame.get());
        auto service = std::make_unique<platform::ScriptedUserInteraction>();
        // Taken before the move, which leaves service empty. The pointer is good until interaction
        // is reset.
        answers = service.get();
        interaction = std::make_unique<platform::ScopedUserInteraction>(std::move(service));
    }
    void TearDown() override {
        interaction.reset();
        // The global main window pointer is cleared before the frame it points to is destroyed.
        ui::setMainWindow(nullptr);
        frame.reset();
    }
    // Shows the window so that widgets can take the focus.
    void ShowFrame() {
        frame->widget()->show();
        frame->widget()->activateWindow();
        QApplication::setActiveWindow(frame->widget());
        QApplication::processEvents();
    }
    std::vector<unsigned> BarIds() const {
        std::vector<unsigned> ids;
        for (int i = 0; i < panel->controlCount(); ++i)
            ids.push_back(panel->control(i)->id());
        return ids;
    }

    std::unique_ptr<RecordingFrame> frame;
    ui::CommandBars* bars = nullptr;
    CSysPanelToolbar* panel = nullptr;
    platform::ScriptedUserInteraction* answers = nullptr;
    std::unique_ptr<platform::ScopedUserInteraction> interaction;
};
