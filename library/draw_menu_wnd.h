#pragma once
// The drawing-menu pane: the library browser's window. It holds the workspace tree, routes the
// browser's commands to it and hands the chosen drawing to the main frame.

#include "library/fragment_path.h"
#include "platform/ui/window.h"

#include <memory>

class CWSGroup;
class CWSViewParam;
class CWSGTreeCtrl;

class CDrawMenuWnd : public ui::Window {
public:
    CDrawMenuWnd();
    ~CDrawMenuWnd() override;

    // Shows the workspace group with the view options; 0 while the pane has no window.
    int SetWorkspaceGroup(CWSGroup* group, CWSViewParam* options);
    bool HasTree() const;
    CWSGTreeCtrl* Tree() const { return m_tree.get(); }
    void SaveTreeState();

    bool OnCmdMsg(unsigned id, int code, ui::CommandUpdate* update, ui::HandlerQuery* query) override;
    bool OnWndMsg(const ui::Message& m, ui::LResult& result) override;

    // Sends the selected drawing to the main window with the request code; false without one.
    bool SendFragmentRequest(unsigned code);

private:
    void EnsureTree();
    void OnSelectionChanged();

    std::unique_ptr<CWSGTreeCtrl> m_tree;
    CWSGroup* m_group = nullptr;
    CWSViewParam* m_options = nullptr;
    CFragmentPath m_selected; // the record of the posted selection; it outlives the post
};
