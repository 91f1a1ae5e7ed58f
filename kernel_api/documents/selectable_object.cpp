#include "kernel_api/documents/selectable_object.h"

namespace {
// The kernel's commands on a selected element (see the drawing commands' numbers).
constexpr unsigned kDeleteSelection = 8310, kProperties = 8305, kSnapOptions = 8309;
} // namespace

int SelectableObject::GetType() const {
    return m_document.IsA(m_id);
}

void SelectableObject::AddPopupToolbarItems(CZRView*, CPopupToolbarItems& items) const {
    if (GetType() == 0)
        return;
    items.items.push_back({kDeleteSelection, true});
    items.items.push_back({kProperties, false});
    items.items.push_back({kSnapOptions, false});
}
