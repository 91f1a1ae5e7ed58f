#pragma once
// A selected object of a drawing as the floating object toolbar asks it: its kind and the
// commands it offers.

#include "kernel_api/documents/vek32_doc.h"

#include <vector>

class CZRView;

struct CPopupToolbarItem {
    unsigned command = 0;
    bool alwaysShow = false; // shown as an icon even before the user chose it once
};

struct CPopupToolbarItems {
    std::vector<CPopupToolbarItem> items;
    int type = 0;
    int subtype = 0;
};

class SelectableObject {
public:
    SelectableObject(CVek32Doc& document, ZRObjectID id) : m_document(document), m_id(id) {}
    // The element's kind number, 0 when the element is gone.
    int GetType() const;
    // Its place in the program's icon list by its kind, -1 when the element is gone.
    int GetIconIndex() const;
    QString GetDisplayName() const { return m_document.GetDisplayName(m_id); }
    // Every element offers delete (always shown), its properties and the snap options; a line
    // and a circle also offer to draw another of their kind.
    void AddPopupToolbarItems(CZRView* view, CPopupToolbarItems& items) const;

private:
    CVek32Doc& m_document;
    ZRObjectID m_id;
};
