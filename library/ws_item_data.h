#pragma once
// The record behind every node of the workspace tree and entry of the content list: what the node
// shows and where it points in the workspace model. Counted by hand: the tree holds one reference
// per node, the list one per entry.

#include "platform/ui/tree_ctrl.h"

#include <QString>

class CZRLibGroup;
class CZRLibrary;

class CWSGItemData {
public:
    enum Kind : int {
        KindPlaceholder = 0,
        KindParentLink = 1,
        KindGroup = 2,
        KindLibrary = 3,
        KindDocument = 5,
        KindWorkspace = 7,
        KindPicture = 8,
        KindPictureDocument = 9,
    };

    static CWSGItemData* Make(Kind kind, CZRLibGroup* group);
    static CWSGItemData* Make(Kind kind, CZRLibrary* library, CZRLibGroup* group);
    static CWSGItemData* Make(Kind kind, const QString& name);

    void AddRef() { ++m_refCount; }
    // A new record with every field of this one and one reference.
    CWSGItemData* Copy() const;
    // Drops a reference; the record goes with the last one.
    void Release();

    CZRLibGroup* GroupOf() const;
    CZRLibrary* LibraryOf() const;
    bool IsEmpty() const;
    bool IsFile() const { return IsFileKind(kind); }
    // A group or a workspace: what groups and libraries are dropped into.
    bool IsGroupKind() const { return kind == KindGroup || kind == KindWorkspace; }
    static bool IsFileKind(int kind);
    // Same kind, group and library, and names equal ignoring case.
    bool Equal(const CWSGItemData& other) const;

    QString name; // a file's full path; " " for the placeholder; empty otherwise
    CZRLibGroup* group = nullptr;
    CZRLibrary* library = nullptr;
    ui::TreeItem treeItem = nullptr;
    int kind = KindPlaceholder;
    int RefCount() const { return m_refCount; }

private:
    CWSGItemData() = default;
    ~CWSGItemData() = default;
    int m_refCount = 1;
};
