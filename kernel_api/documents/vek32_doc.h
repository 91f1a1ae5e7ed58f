#pragma once
// The kernel's drawing document: a ".grb" drawing with its pages and elements, the views that
// show it, its access permission and the actions recorded on it.

#include "kernel_api/drawing/drawing.h"
#include "platform/ui/document.h"

#include <QString>

#include <cstdint>
#include <vector>

class CZRView;
class ZRCmdMsg;

class CVek32Doc : public ui::Document {
public:
    // Access permission bits: read, write, modify; a document that may be modified has all three.
    static constexpr int kFullAccess = 7;
    static constexpr unsigned kFlagAppActive = 0x20000;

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
    void SetPathName(const QString& path) override;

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

    int GetAccessPermission() const { return m_access; }
    void SetAccessPermission(int access) { m_access = access; }

    // The running command of the document's views (the first found), null when none. With
    // onlyActive, only the active view's.
    ZRCmdMsg* GetCurrentCommand(bool onlyActive) const;

    // The kernel views of the document in their order.
    const std::vector<CZRView*>& GetViews() const { return m_views; }
    void AddView(CZRView* view);
    void RemoveView(CZRView* view);

    const QString& GetShortTitle() const { return m_shortTitle.isEmpty() ? GetTitle() : m_shortTitle; }
    void SetShortTitle(const QString& title) { m_shortTitle = title; }

    unsigned GetDocFlags() const { return m_flags; }
    void SetDocFlag(unsigned flag, bool on);

protected:
    QString FileFilter() const override;
    QString DefaultExtension() const override { return QStringLiteral(".grb"); }

private:
    Drawing m_drawing;
    bool m_readOnly = false;
    std::vector<Action> m_actions;
    std::vector<CZRView*> m_views;
    int m_access = kFullAccess;
    QString m_shortTitle;
    unsigned m_flags = 0;
};

// The prototype new drawings come from when no override is set: Prototypes/Default.grb in the
// program folder.
QString DefaultPrototypePath();
