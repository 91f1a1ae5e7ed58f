#pragma once
// What the library browser's tests share: a file maker and a main window that records the
// kernel requests reaching it.

#include "kernel_api/fragment_path.h"
#include "library/ws_tree_ctrl.h"
#include "platform/core/user_interaction.h"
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

// The node down the path of texts, each one opened on the way; null when one is missing.
inline ui::TreeItem FindOpenedNode(CWSGTreeCtrl& tree, const QStringList& texts) {
    ui::TreeItem node = nullptr;
    for (const QString& text : texts) {
        ui::TreeItem found = nullptr;
        for (ui::TreeItem child : tree.children(node))
            if (tree.itemText(child) == text)
                found = child;
        if (!found)
            return nullptr;
        tree.expand(found, true);
        node = found;
    }
    return node;
}

// Answers the questions of a test from its queue.
struct ScriptedAnswers {
    platform::ScopedUserInteraction answers{std::make_unique<platform::ScriptedUserInteraction>()};
    platform::ScriptedUserInteraction& User() {
        return static_cast<platform::ScriptedUserInteraction&>(answers.Service());
    }
};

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
