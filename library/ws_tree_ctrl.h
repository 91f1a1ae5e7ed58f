#pragma once
// The workspace tree of the library browser: the open workspaces of one group, their library
// groups and libraries, and the files of each library folder, read when a node is opened.
// Each node carries a counted CWSGItemData; the selection stays among siblings; renames happen in
// place; the expanded nodes are kept in the profile.

#include "library/thumbnail_queue.h"
#include "library/ws_item_data.h"
#include "platform/ui/drag_drop.h"
#include "platform/ui/menu_template.h"
#include "platform/ui/tree_ctrl.h"

#include <QImage>
#include <QSet>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

class CClipObj;
struct CClipGroup;
struct CClipLib;
class CWSGroup;
class CWSViewParam;
class CWorkSpace;
class CZRLibGroup;
class CZRLibrary;

// The popup that lists the installed workspaces as commands 1144 and on, at most 11 of them.
ui::MenuItem InstalledWorkspacesPopup(const QStringList& names, bool onNode);
// The browser's context menu for the item (null or the up entry: the empty area), with the
// installed workspaces in its holder; none without the menu resource.
std::optional<ui::MenuTemplate> BrowserPopup(const CWSGItemData* record, CWSGroup* group);
// Runs the popup with the owner's handlers giving the entries' states; the chosen command or 0.
unsigned TrackBrowserPopup(ui::MenuTemplate& popup, const QPoint& screenPoint, ui::Window* owner);

class CWSGTreeCtrl : public ui::TreeCtrl, public CWSGDragDropInterface {
public:
    // Images of the standard library icons.
    enum Image : int {
        ImageWorkspace = 0,
        ImageGroup = 1,
        ImageGroupOpen = 2,
        ImageLibrary = 3,
        ImageLibraryOpen = 4,
        ImageFile = 5,
        ImagePicture = 6,
        ImageLibraryMissing = 8,
        ImageActiveWorkspace = 10,
        ImageLibraryUnused = 11,
        ImageLibraryUnusedOpen = 12,
        ImagePdmWorkspace = 13,
        ImageActivePdmWorkspace = 14,
    };

    CWSGTreeCtrl();
    ~CWSGTreeCtrl() override;

    // Creates the window and sets it up: multiple selection, the standard images.
    bool Create(ui::Window* parent, unsigned controlId);
    void SetViewParam(CWSViewParam* options) { m_options = options; }
    void SetWorkspaceGroup(CWSGroup* group);
    CWSGroup* WorkspaceGroup() const { return m_group; }

    void Rebuild(bool keepExpanded);
    void FillGroup(CZRLibGroup* group, ui::TreeItem node, bool fresh, bool expandNow);
    void FillLibrary(CZRLibrary* library, ui::TreeItem node, bool fresh, bool probe, bool scan);
    // Refreshes every node below `start` (null: all) that shows the model object.
    void RefreshNodesOf(const void* object, ui::TreeItem start, bool fresh);
    void RefreshNodesLike(const CWSGItemData& record, ui::TreeItem start);
    virtual void RefreshLibraryIcons(ui::TreeItem node);

    void DeleteNode(ui::TreeItem node);
    void DeleteChildren(ui::TreeItem node);
    void DeleteAllNodes();

    void SelectOnly(ui::TreeItem node);
    void ResetRange(ui::TreeItem node);
    ui::TreeItem RangeAnchor() const { return m_anchor; }

    // The image of a file or (with a final separator) a folder.
    // `iconFiles`: the names of the ".ico" files in the path's folder, when its listing has them.
    int GetFileIconIndex(const QString& path, const QSet<QString>* iconFiles = nullptr);

    // Drawings' icons are still being made or shown.
    bool ThumbnailsPending() const { return m_thumbnails && m_thumbnails->HasPending(); }

    QStringList CollectExpandedPaths() const;
    void ExpandPaths(const QStringList& paths);
    void SaveExpandedState() const;
    void LoadExpandedState();

    CWSGItemData* Record(ui::TreeItem node) const { return static_cast<CWSGItemData*>(itemData(node)); }
    // The file node the open and insert commands act on; null when the selection is not one.
    const CWSGItemData* SelectedFile() const;
    // The rename command: edits the selected node's label in place.
    void StartRename();

    // Set while a library folder is being listed.
    static bool LibraryFillInProgress();

    // A rename of the node's model object or file; false when refused or gone.
    bool ApplyRename(ui::TreeItem node, const QString& text);
    bool Contains(ui::TreeItem node) const;
    int WorkspaceImage(CWorkSpace* workspace) const;
    bool IsInUse(const CZRLibrary* library, bool ofAnyGroup) const;
    // Expands every collapsed ancestor, then makes the node the caret among the selection.
    void EnsureVisibleAndSelect(ui::TreeItem node);

    // The identity this tree's drags carry.
    qint64 DragIdentity() const { return m_dragIdentity; }
    // Puts the selected siblings of the node into the clip object (copy, cut or a drag).
    enum class Take { Copy, Cut, Drag };
    void TakeSelection(ui::TreeItem node, Take how);
    // False when the target is one of the clipped groups or lies inside one.
    static bool CanPasteInto(const CClipObj& clip, const CZRLibGroup* target);
    static bool PasteGroup(CClipObj& clip, CClipGroup& clipped, CZRLibGroup* target, bool move);
    static bool PasteLibrary(CClipObj& clip, CClipLib& clipped, CZRLibGroup* target, bool move);
    // Moves or copies the files into the library of the target node (a library, or a file's
    // parent), adding a node for each; the nodes added.
    std::vector<ui::TreeItem> DropFiles(const QStringList& files, ui::TreeItem target, bool move,
                                        bool selectNew);
    // Pastes the clip object's groups and libraries into the node's group; false when refused.
    bool PasteGroupsAndLibraries(ui::TreeItem target, bool move, bool withGroups);
    bool GroupsVisible() const { return GroupsShown(); }

    ui::DropEffect OnWSGDragEnter(const QMimeData& data, unsigned keyState, QPoint point) override;
    void OnWSGDragLeave() override {}
    ui::DropEffect OnWSGDragOver(const QMimeData& data, unsigned keyState, QPoint point) override;
    bool OnWSGDrop(const QMimeData& data, ui::DropEffect effect, QPoint point) override;

protected:
    bool OnWndMsg(const ui::Message& m, ui::LResult& result) override;
    bool OnLButtonDown(ui::TreeItem hit, const QPoint& point, Qt::KeyboardModifiers modifiers) override;
    bool OnRButtonDown(ui::TreeItem hit, const QPoint& point) override;
    bool OnDoubleClick(ui::TreeItem hit, const QPoint& point) override;
    bool OnKeyDown(int key, Qt::KeyboardModifiers modifiers) override;
    void OnContextMenu(ui::TreeItem hit, const QPoint& screenPoint, bool fromKeyboard) override;
    void OnBeginDrag(ui::TreeItem node, const QPoint& point) override;
    void OnItemExpanding(ui::TreeItem node) override;
    void OnItemExpanded(ui::TreeItem node, bool expanded) override;
    void OnSelChanged(ui::TreeItem previous, ui::TreeItem current) override;
    bool OnBeginLabelEdit(ui::TreeItem node) override;
    void OnEndLabelEdit(ui::TreeItem node, const QString& text) override;
    void onWidgetDestroyed() override;

private:
    ui::TreeItem Insert(ui::TreeItem parent, const QString& text, int image, CWSGItemData* record);
    // Deletes every child when fresh; otherwise deselects the children and deletes those not kept.
    void PruneChildren(ui::TreeItem node, bool fresh, const std::function<bool(const CWSGItemData&)>& keep);
    void RemovePlaceholder(ui::TreeItem node);
    void SortChildren(ui::TreeItem node);
    int LibraryImage(CZRLibrary* library);
    bool GroupsShown() const;
    bool PicturesShown() const;
    bool InSubtree(ui::TreeItem node, ui::TreeItem root) const;
    void ListFolder(CZRLibrary* library, ui::TreeItem node, bool fresh, bool probe, bool& content);
    void ShowThumbnails(const std::vector<ThumbnailQueue::Answer>& answers);
    void ExtendRange(ui::TreeItem end);
    void ShowContextMenu(ui::TreeItem node, const QPoint& screenPoint);
    void RegisterCommands();
    void RegisterClipboardCommands();
    void RegisterWorkspaceCommands();
    // The selected node: the caret when it is selected, else the first selected one.
    ui::TreeItem SelectedNode() const;
    std::vector<ui::TreeItem> SelectedTopNodes() const;
    void OnNewWorkspace();
    void OnCloseWorkspaces();
    void OnCloseAll();
    void OnSaveWorkspaces(bool askName);
    void OnMakeActive();
    void OnDelete();
    bool DeleteGroupNode(ui::TreeItem node, bool permanent);
    bool DeleteLibraryNode(ui::TreeItem node, bool withFolder, bool permanent);
    void OnImportFolderTree();
    void OnNewGroupOrLibrary();
    void OnProperties();
    void OnLibrariesDialog();
    void OnNewDrawing();
    void OnOpenFromPdm();
    void OpenWorkspaceFile(const QString& path);
    void Paste();
    bool CanPaste() const;

public:
    // What a drag of the node's selected siblings leaves behind once a target took it.
    void AfterDrag(ui::TreeItem node, ui::DropEffect effect);
    // The cut's source side: a move-paste finished (1006), or the clip object is refilled (1007).
    void CompleteCut();
    void ResetCut();

private:
    // The node carrying the record (compared by address only: it may be gone), or null.
    ui::TreeItem NodeOfRecord(const void* record, ui::TreeItem start) const;
    void OnOpenWorkspace();
    void SendToContainer(unsigned command);

    CWSGroup* m_group = nullptr;
    CWSViewParam* m_options = nullptr;
    std::map<QString, int> m_icons;               // exact path -> image
    std::unique_ptr<ThumbnailQueue> m_thumbnails; // the drawings' icons, made off the window's thread
    ui::TreeItem m_anchor = nullptr;
    bool m_renaming = false;
    const qint64 m_dragIdentity = ui::NewDragIdentity();
};
