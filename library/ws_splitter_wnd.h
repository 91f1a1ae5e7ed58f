#pragma once
// The library browser's splitter and controller: the tree-and-list pane first, a preview of the
// selected item beside it or below it, and the requests that open and insert drawings. The
// preview's kind, its layout and the split ratio live in the kernel's view options.

#include "kernel_api/fragment_path.h"
#include "library/ws_preview_wnd.h"
#include "library/ws_tree_list_ctrl.h"
#include "platform/ui/splitter.h"

#include <memory>

class CWSGroup;
class CWSViewParam;
class CZRLibrary;

class CWSViewCtrl {
public:
    CWSViewCtrl();
    virtual ~CWSViewCtrl();

    virtual CWSViewParam* GetViewParam() { return viewParam; }
    virtual int SetWorkspaceGroup(CWSGroup* group, CWSViewParam* options);
    virtual int OpenItem(ui::TreeItem item, int screenX, int screenY) { return 0; }
    virtual int OnSelectItem(ui::TreeItem item);
    void Reset();
    int RefreshContent();

    ui::Window* ownerWnd = nullptr;
    std::unique_ptr<CWSGTreeNListCtrl> treeListPane;
    std::unique_ptr<CWSPreviewWnd> previewPane;
    CWSGroup* wsGroup = nullptr;
    CWSViewParam* viewParam = nullptr;
    int followSelection = 1;
    int libraryWindows = 0;
};

class CWSSplitterWnd : public ui::Splitter, public CWSViewCtrl {
public:
    CWSSplitterWnd();
    ~CWSSplitterWnd() override;

    // One pane: the tree-and-list container, made at once.
    bool Create(ui::Window* parent, unsigned id);
    int GetPreviewLayout() const { return layout(); }
    int SetPreviewLayout(int layout);
    int ShowPreview(int kind, int layout);
    void ClearContent();
    int SendFragmentRequest(const QString& path, CZRLibrary* library, int way);
    void StopTracking(bool accept) override;

    CWSViewParam* GetViewParam() override;
    int SetWorkspaceGroup(CWSGroup* group, CWSViewParam* options) override;
    int OpenItem(ui::TreeItem item, int screenX, int screenY) override;

    bool OnWndMsg(const ui::Message& m, ui::LResult& result) override;

protected:
    ui::Window* CreateSecondPane(Layout layout, const QSize& size) override;
    void DeleteSecondPane() override;

private:
    void RegisterCommands();
    void StoreSplitRatio();
    int OnViewCommand(unsigned code, const ui::Message& m);
    void RequestSelected(int way);
    void ShowInPreview(ui::TreeItem item);
};
