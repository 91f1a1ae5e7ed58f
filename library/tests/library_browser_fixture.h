/*
 * Builds a browser window over files in a temporary folder and replaces what would need a mouse or
 * touch the user's own data. SetUp writes the files, attaches the workspace, creates the menu
 * window on it and then redirects the environment and the drag runner, which TearDown puts back. A
 * drag begun by a control reaches the runner, which passes its data to dropOn; that function can
 * send Qt's drag events to a widget through DropOn and return the effect taken.
 */
#pragma once
// The library browser over a small workspace, for the tests of its drags, clipboard and commands.

#include "browser_test_windows.h"
#include "kernel_api/window_messages.h"
#include "kernel_api/workspace/ws_model.h"
#include "library/draw_menu_wnd.h"
#include "library/ws_list_ctrl.h"
#include "library/ws_splitter_wnd.h"
#include "library/ws_tree_list_ctrl.h"
#include "platform/core/thread.h"
#include "platform/ui/command_bars.h"
#include "platform/ui/command_update.h"
#include "platform/ui/drag_drop.h"
#include "platform/ui/messages.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTreeWidget>
#include <QWidget>

#include <functional>

// The begin-drag notifications, as the controls give them.
struct TreeProbe : CWSGTreeCtrl {
    using CWSGTreeCtrl::OnBeginDrag;
};
struct ListProbe : CWSGListCtrl {
    using CWSGListCtrl::OnBeginDrag;
};

// Delivers a drop with Qt's drag events to the widget at its point; the effect the target took.
inline ui::DropEffect DropOn(QWidget* receiver, QPoint at, const QMimeData& data,
                             Qt::KeyboardModifiers keys) {
    // Both actions are offered, so the receiver's choice between copy and move shows in
    // dropAction. Enter and move go first, as in a real drag, because a target can settle its
    // effect there before the drop comes.
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, keys);
    QApplication::sendEvent(receiver, &enter);
    QDragMoveEvent move(at, actions, &data, Qt::LeftButton, keys);
    QApplication::sendEvent(receiver, &move);
    QDropEvent drop(at, actions, &data, Qt::LeftButton, keys);
    // Starts as refused, so an accepted event afterwards can only be the receiver's doing.
    drop.ignore();
    QApplication::sendEvent(receiver, &drop);
    if (!drop.isAccepted())
        return ui::DropEffect::None;
    return drop.dropAction() == Qt::MoveAction ? ui::DropEffect::Move : ui::DropEffect::Copy;
}

// A workspace W: libraries A (a.grb, b.grb), B (a.grb) and C (c.grb), C shown in group G with an
// empty sub-group S; the desktop's trash in the test folder; drags end where the test says.
struct LibraryBrowser : ::testing::Test, ScriptedAnswers {
    void SetUp() override {
        g_wmWSViewCmd = ui::registerMessage(QStringLiteral("WM_WSVIEWCMD"));
        for (const char* folder : {"A", "B", "C"})
            QDir(dir.path()).mkpath(folder);
        // The bytes name the library, so the two files called a.grb can be told apart after a copy
        // or move.
        Touch(dir.filePath("A/a.grb"), "a of A");
        Touch(dir.filePath("A/b.grb"), "b of A");
        Touch(dir.filePath("B/a.grb"), "a of B");
        Touch(dir.filePath("C/c.grb"), "c of C");
        Touch(dir.filePath("w.kws"), "OSTREL-KWS\nversion 1\nworkspace \"W\" \"\" \"\" \"\"\n"
                                     "library \"A\" \"A\"\nlibrary \"B\" \"B\"\nlibrary \"C\" \"C\"\n"
                                     "group \"G\" \"\" \"\"\nuse \"C\"\ngroup \"S\" \"\" \"\"\nend\nend\n"
                                     "end-of-workspace\n");
        workspace = new CWorkSpace;
        ASSERT_EQ(workspace->Attach(dir.filePath("w.kws")), 1);
        group.AddWorkSpace(workspace, true);
        options.previewShown = false;
        options.flags = CWSViewParam::ShowTree | CWSViewParam::ShowGroups;
        ASSERT_TRUE(menu.createChild(&main, 1004, "STATIC"));
        ASSERT_EQ(menu.SetWorkspaceGroup(&group, &options), 1);
        main.widget()->resize(400, 700);
        menu.widget()->resize(400, 700);
        main.widget()->show();
        WSClipObj().ClearObject();
        m_home = qgetenv("HOME");
        m_data = qgetenv("XDG_DATA_HOME");
        qputenv("HOME", QFile::encodeName(dir.path()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath("share")));
        // Runs in place of a real drag, which would wait for the mouse. Without a dropOn the drag
        // ends with no effect. The lambda holds the fixture's pointer, so the old runner must be
        // back before the fixture is destroyed.
        previousRunner =
            ui::SetDragRunner([this](QWidget*, std::unique_ptr<QMimeData> data, const QPixmap& image) {
                dragImage = image;
                return dropOn ? dropOn(*data) : ui::DropEffect::None;
            });
    }
    void TearDown() override {
        qputenv("HOME", m_home);
        // qgetenv gives an empty value for an unset variable too, so an empty one is removed
        // rather than set to nothing.
        if (m_data.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", m_data);
        ui::SetDragRunner(previousRunner);
        WSClipObj().ClearObject();
        // Background tasks must end before the members, the temporary folder among them, are
        // destroyed.
        platform::BackgroundPool().waitForDone();
    }

    CWSGTreeNListCtrl& Pane() { return *menu.Splitter()->treeListPane; }
    CWSGTreeCtrl& Tree() { return Pane().Tree(); }
    CWSGListCtrl& List() { return Pane().List(); }
    QWidget* TreeViewport() { return static_cast<QTreeWidget*>(Tree().widget())->viewport(); }
    ui::TreeItem Node(const QStringList& texts) { return FindOpenedNode(Tree(), texts); }
    QStringList Texts(ui::TreeItem node) {
        QStringList texts;
        for (ui::TreeItem child : Tree().children(node))
            texts << Tree().itemText(child);
        return texts;
    }
    // Hidden files are listed too, so a comparison also shows leftovers that a plain listing would
    // miss.
    QStringList Files(const QString& folder) {
        return QDir(dir.filePath(folder)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    QPoint Center(ui::TreeItem node) { return Tree().itemRect(node).center(); }
    // Selects the named children of the node, the first as the caret.
    void Select(const QStringList& parent, const QStringList& names) {
        Tree().clearSelection();
        for (const QString& name : names) {
            ui::TreeItem node = Node(parent + QStringList{name});
            if (name == names.front())
                Tree().setCaretItem(node);
            Tree().select(node, true);
        }
    }
    void Select(const QStringList& path) { Tree().SelectOnly(Node(path)); }
    void Command(unsigned id) { Tree().send(ui::msg::Command, id); }
    bool Enabled(unsigned id) {
        ui::CommandUpdate update(id);
        ui::routeUpdate(Tree(), update);
        return update.enabled();
    }
    // Drags the tree's node; the drop lands on the point of the tree's viewport.
    void DragInTree(ui::TreeItem node, std::function<QPoint()> target, Qt::KeyboardModifiers keys = {}) {
        // The target is called only when the drop happens, so its point comes from the tree as it
        // stands then. The drag has to run inside OnBeginDrag, because dropOn is cleared right
        // after it.
        dropOn = [this, target, keys](const QMimeData& data) {
            return DropOn(TreeViewport(), target(), data, keys);
        };
        static_cast<TreeProbe&>(Tree()).OnBeginDrag(node, {});
        dropOn = nullptr;
    }

    // Members are destroyed in reverse order: the menu window goes before main, its parent, and
    // before the options and the group whose addresses it was given; this folder goes last of
    // them.
    QTemporaryDir dir;
    CWorkSpace* workspace = nullptr;
    CWSGroup group;
    CWSViewParam options;
    MainWindow main;
    CDrawMenuWnd menu;
    std::function<ui::DropEffect(const QMimeData&)> dropOn;
    ui::DragRunner previousRunner;
    QPixmap dragImage;
    QByteArray m_home, m_data;
};
