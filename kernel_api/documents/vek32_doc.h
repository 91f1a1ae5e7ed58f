#pragma once
// The kernel's drawing document: a ".grb" drawing with its pages and elements, the views that
// show it, its access permission and the actions recorded on it.

#include "kernel_api/cartula_api.h"
#include "kernel_api/documents/container_errors.h"
#include "kernel_api/documents/document_icon.h"
#include "kernel_api/documents/view_cache.h"
#include "kernel_api/drawing/drawing.h"
#include "kernel_api/drawing/grb_file.h"
#include "kernel_api/drawing/zr_document.h"
#include "platform/ui/document.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class CZRView;
class ZRCmdMsg;

// Its kernel data (ZRDocument) is its drawing.
class CVek32Doc : public ui::Document, public ZRDocument {
public:
    // Access permission bits: read, write, modify; a document that may be modified has all three.
    static constexpr int kFullAccess = 7;
    static constexpr unsigned kFlagAppActive = 0x20000;
    // A document that never becomes the active one (activating it activates none).
    static constexpr unsigned kFlagNeverActive = 0x4000;

    struct Action {
        int kind;
        std::uint64_t values[4];
    };

    CVek32Doc();
    ~CVek32Doc() override;

    // The drawing. Edits go through it; UpdateAllViews shows them.
    const Drawing& GetDrawing() const { return m_drawing; }
    Drawing& GetDrawing() { return m_drawing; }

    // A new drawing is a copy of the prototype (NewDocumentPrototypeOverride, else the shipped
    // default prototype) that has no file yet.
    bool OnNewDocument() override;
    // Reading and writing ".grb" files; a file that is not a whole drawing opens nothing and a
    // failed save leaves the file as it was, each with a message to the user.
    bool OnOpenDocument(const QString& path) override;
    bool OnSaveDocument(const QString& path) override;
    // Tells the user which linked drawings are missing or cannot be read (or that all are in
    // place) and shows the fragments again as their files stand now. Returns the broken links.
    int CheckLinks();
    // The drawing's icon, which changes with each save.
    CZRDocumentImageManager& GetImageManager() { return m_imageManager; }
    // The program hears of the closing drawing first; when it was the active one, none is.
    void OnCloseDocument() override;
    void SetPathName(const QString& path) override;
    // Binds a drawing that came back from its recovery copy to its own file (none: it was never
    // saved), keeping its unsaved changes.
    void LockDocumentFile(const QString& path);

    bool IsModified() const override { return m_drawing.isModified(); }
    void SetModifiedFlag(bool modified = true) override { m_drawing.setModified(modified); }
    // The file, or its folder, cannot be written by us.
    bool IsReadOnly() const override { return m_readOnly; }

    // The kernel saves a new document right after creating it when it needs to; a drawing that
    // came from a prototype does not.
    static void SaveAfterCreatingIfNeed(ui::Document* document);

    // Records a user action on the document (its action log).
    void PushAction(int kind, std::uint64_t a, std::uint64_t b, std::uint64_t c, std::uint64_t d);
    const std::vector<Action>& Actions() const { return m_actions; }

    // The PDM document the drawing is, taken from the product's next-open binding of its file;
    // null for a drawing the product does not manage.
    CartulaHandle GetCartulaHandle() const { return m_cartulaHandle; }
    void SetCartulaHandle(CartulaHandle handle) { m_cartulaHandle = handle; }
    // How the PDM layer holds the drawing's file: 0 not at all, 1 or 2 through the layer.
    int GetTesselReference() const { return m_tesselReference; }
    void SetTesselReference(int reference) { m_tesselReference = reference; }
    // The next save writes the file even when nothing changed.
    void SetForceSave(bool on) { m_forceSave = on; }
    bool IsForceSave() const { return m_forceSave; }
    // The product's object of the drawing's structure; null without one.
    ZRPDMHandle<ZRPDMProxy> GetNomenclatureObject() const;

    int GetAccessPermission() const { return m_access; }
    void SetAccessPermission(int access) { m_access = access; }
    bool HasFullAccess() const { return (m_access & kFullAccess) == kFullAccess; }

    // The running command of the document's views (the first found), null when none. With
    // onlyActive, only the active view's.
    ZRCmdMsg* GetCurrentCommand(bool onlyActive) const;

    // The kernel views of the document in their order.
    const std::vector<CZRView*>& GetViews() const { return m_views; }
    void AddView(CZRView* view);
    void RemoveView(CZRView* view);

    // A path as a drawing keeps it: relative to the folder when it lies inside it, else whole.
    static QString SimplifyPathName(const QString& path, const QString& folder);
    // The full path of a name kept that way.
    static QString FindPathName(const QString& name, const QString& folder);

    // The title without the ".grb" of a drawing file, unless another was set.
    QString GetShortTitle() const;
    void SetShortTitle(const QString& title) { m_shortTitle = title; }
    // " *" while the drawing has unsaved changes.
    QString GetTitleMark() const override;

    unsigned GetDocFlags() const { return m_flags; }
    void SetDocFlag(unsigned flag, bool on);
    bool IsFlagSet(unsigned flag) const { return (m_flags & flag) != 0; }

    // Autosave: the time of the first unsaved change (seconds), the OLE link of an embedded
    // drawing (0: none), and a save that says nothing: the drawing is written whole or not at all
    // and is no longer modified once written. beforeCommit runs before the old file is replaced.
    std::int64_t GetFirstModifyTime() const { return m_drawing.firstModifyTime(); }
    void SetFirstModifyTime(std::int64_t seconds) { m_drawing.setFirstModifyTime(seconds); }
    unsigned GetEmbeddedLinkID() const { return m_embeddedLinkId; }
    void SetEmbeddedLinkID(unsigned id) { m_embeddedLinkId = id; }
    GrbStatus WriteDrawing(const QString& path, const std::function<bool()>& beforeCommit = {});
    // A failed autosave was reported; later failures stay quiet until a save succeeds.
    bool AutoSaveFailureShown() const { return m_autoSaveFailureShown; }
    void SetAutoSaveFailureShown(bool shown) { m_autoSaveFailureShown = shown; }

    // A document edited in place inside another: its partners.
    struct EditParams {
        CVek32Doc* owner = nullptr;
        CVek32Doc* container = nullptr;
        CVek32Doc* edited = nullptr;
    };
    const EditParams* GetEditParams() const { return m_editParams ? &*m_editParams : nullptr; }
    void SetEditParams(std::optional<EditParams> params) { m_editParams = params; }

    // The views keep no cache of the document in this kernel: the view cache is read afresh
    // from the drawing each time it is asked for.
    void FlushViewCache() {}
    std::vector<CZRCachedView> GetViewCache() const { return ViewCacheOf(*this); }
    // Ends the running command of the view.
    void DeleteCommand(bool notify, CZRView* view);

    // Painting of all views held back, and a repaint the kernel asked for.
    bool BlockPaint(bool block);
    bool IsPaintBlocked() const { return m_paintBlocked; }
    bool IsRepaintNeeded() const { return m_repaintNeeded; }
    void RepaintNeeded(bool needed) { m_repaintNeeded = needed; }

    // Regeneration: the drawing's errors, found again after each change, in a container that
    // the diagnostics window lists.
    bool HaveErrorCont() const { return m_errors != nullptr; }
    ContainerErrors* GetErrorCont() { return m_errors.get(); }
    // Finds the errors again when the drawing changed since the last time (or always).
    void Regenerate(bool always = false);
    // The drawing changed: its errors are found again and its views show it.
    void OnDrawingChanged();
    // The column layout of the diagnostics report of this document.
    DiagnosticsColumnLayout& DiagnosticsLayout() { return m_diagnosticsLayout; }
    // Elements whose errors are hidden in this document.
    std::set<ZRObjectID>& BlockedElements() { return m_blocked; }

    // Elements by id: the element, its kind (an element type number) and the name users see.
    const DrawingElement* GetObjectByID(ZRObjectID id) const { return m_drawing.element(id); }
    static constexpr int kIsALine = 1, kIsACircle = 2, kIsAnArc = 3, kIsAPolyline = 4, kIsAText = 5,
                         kIsAFragment = 6;
    int IsA(ZRObjectID id) const;
    QString GetDisplayName(ZRObjectID id) const;
    // The kernel's 2D content of the document: its drawing.
    ZRDocument& Cont2D() { return *this; }
    // The names the find box found in this document, the latest first.
    QStringList& GetLastFoundList() { return m_lastFound; }
    // The selection the views show.
    std::vector<ZRObjectID>& GetStoreSelection() { return m_selection; }
    bool IsSelected(ZRObjectID id) const;
    void DisplaySelectorState(bool, bool) { UpdateAllViews(); }
    // Deletes the elements as one undo step; ids that are gone are passed over.
    bool DeleteElements(const std::vector<ZRObjectID>& ids, int flags);

protected:
    QString FileFilter() const override;
    static DiagnosticsWindowProxy* Diagnostics();
    QString DefaultExtension() const override { return QStringLiteral(".grb"); }

private:
    // The frames' captions follow the drawing's modified state.
    void WatchModified();

    Drawing m_drawing;
    CZRDocumentImageManager m_imageManager{[this]() -> const DrawingContent& { return m_drawing.content(); }};
    bool m_readOnly = false;
    CartulaHandle m_cartulaHandle;
    int m_tesselReference = 0;
    bool m_forceSave = false;
    std::vector<Action> m_actions;
    std::vector<CZRView*> m_views;
    int m_access = kFullAccess;
    QString m_shortTitle;
    unsigned m_flags = 0;
    unsigned m_embeddedLinkId = 0;
    std::optional<EditParams> m_editParams;
    bool m_paintBlocked = false;
    bool m_repaintNeeded = false;
    bool m_autoSaveFailureShown = false;
    std::unique_ptr<ContainerErrors> m_errors;
    std::optional<std::uint64_t> m_regeneratedRevision;
    std::set<ZRObjectID> m_blocked;
    DiagnosticsColumnLayout m_diagnosticsLayout;
    std::vector<ZRObjectID> m_selection;
    QStringList m_lastFound;
};

// The prototype new drawings come from when no override is set: Prototypes/Default.grb in the
// program folder.
QString DefaultPrototypePath();
