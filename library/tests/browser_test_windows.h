#pragma once
// What the library browser's tests share: a file maker and a main window that records the
// kernel requests reaching it.

#include "kernel_api/fragment_path.h"
#include "platform/ui/frame_window.h"
#include "platform/ui/registered_messages.h"

#include <QFile>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

inline void Touch(const QString& path, const QByteArray& bytes = "x") {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

struct MainWindow : ui::FrameWindow {
    MainWindow() {
        createFrame("Frame");
        ui::setMainWindow(this);
    }
    ~MainWindow() override { ui::setMainWindow(nullptr); }
    bool OnWndMsg(const ui::Message& m, ui::LResult& result) override {
        if (m.id == ui::registerMessage(QStringLiteral("WM_ZRCOMMAND"))) {
            const auto* record = ui::payloadAs<CFragmentPath*>(m);
            requests.push_back({unsigned(m.wParam), record && *record ? **record : CFragmentPath()});
            result = 0;
            return true;
        }
        return ui::FrameWindow::OnWndMsg(m, result);
    }
    std::vector<std::pair<unsigned, CFragmentPath>> requests;
};
