#pragma once
// The first pane of the library browser: the workspace tree and the content list over the same
// area, one shown at a time by the view mode that the kernel's view options keep. Commands and
// the focus go to the shown view; open and insert go on to the splitter.

#include "library/ws_list_ctrl.h"
#include "library/ws_tree_ctrl.h"
#include "platform/ui/window.h"

#include <functional>

class CWSGroup;
class CWSViewParam;

class CWSGTreeNListCtrl : public ui::Window {
public:
    enum : unsigned { ModeTree = 16, ModeLargeIcons = 1, ModeSmallIcons = 2, ModeList = 4, ModeDetails = 8 };
    enum : unsigned { ListControlId = 1001, TreeControlId = 1000 };

    CWSGTreeNListCtrl();
    ~CWSGTreeNListCtrl() override;

    bool Create(ui::Window* parent, unsigned controlId);
    CWSGTreeCtrl& Tree() { return m_tree; }
    CWSGListCtrl& List() { return m_list; }
    void SetViewParam(CWSViewParam* options);
    CWSViewParam* ViewParam() const { return m_options; }
    void SetGroup(CWSGroup* group);
    CWSGroup* Group() const { return m_group; }

    unsigned GetViewMode() const;
    int SetViewMode(unsigned mode);
    void ApplyViewMode();
    // The node of the shown view's selection: the tree's selected node or the list entry's.
    ui::TreeItem GetSelectedItem() const;
    void RefreshContent();

    bool OnCmdMsg(unsigned id, int code, ui::CommandUpdate* update, ui::HandlerQuery* query) override;
    bool OnWndMsg(const ui::Message& m, ui::LResult& result) override;

    // The view options dialog: true when it ended with OK. A seam the workspace dialogs fill.
    using OptionsDialog = std::function<bool(CWSViewParam&)>;
    static void SetOptionsDialog(OptionsDialog dialog);

private:
    void RegisterCommands();
    void ToggleGroups();
    void RunOptionsDialog();
    void SendToParent(unsigned command);

    CWSGListCtrl m_list;
    CWSGTreeCtrl m_tree;
    CWSGroup* m_group = nullptr;
    CWSViewParam* m_options = nullptr;
};
