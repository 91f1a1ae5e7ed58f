#pragma once
// The drawing-menu pane: the library browser's window, filled by its splitter (the tree and the
// list, and the preview).

#include "platform/ui/window.h"

#include <memory>

class CWSGroup;
class CWSViewParam;
class CWSGTreeCtrl;
class CWSSplitterWnd;

class CDrawMenuWnd : public ui::Window {
public:
    CDrawMenuWnd();
    ~CDrawMenuWnd() override;

    // Shows the workspace group with the view options; 0 while the pane has no splitter.
    int SetWorkspaceGroup(CWSGroup* group, CWSViewParam* options);
    bool HasTree() const;
    CWSGTreeCtrl* Tree() const;
    CWSSplitterWnd* Splitter() const { return m_splitter.get(); }
    // The tree's expanded nodes and the list's folder, in the profile.
    void SaveTreeState();

    bool OnCmdMsg(unsigned id, int code, ui::CommandUpdate* update, ui::HandlerQuery* query) override;
    bool OnWndMsg(const ui::Message& m, ui::LResult& result) override;

private:
    bool EnsureSplitter();

    std::unique_ptr<CWSSplitterWnd> m_splitter;
};
