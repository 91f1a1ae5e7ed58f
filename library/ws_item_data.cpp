/*
 * Makes, copies, compares and frees the records behind tree nodes and list entries; a record
 * starts with one reference, which belongs to the caller of Make or Copy, and deletes itself when
 * the last is released.
 */
#include "library/ws_item_data.h"

CWSGItemData* CWSGItemData::Make(Kind kind, CZRLibGroup* group) {
    auto* record = new CWSGItemData;
    record->kind = kind;
    record->group = group;
    return record;
}

CWSGItemData* CWSGItemData::Make(Kind kind, CZRLibrary* library, CZRLibGroup* group) {
    CWSGItemData* record = Make(kind, group);
    record->library = library;
    return record;
}

CWSGItemData* CWSGItemData::Make(Kind kind, const QString& name) {
    CWSGItemData* record = Make(kind, static_cast<CZRLibGroup*>(nullptr));
    record->name = name;
    return record;
}

CWSGItemData* CWSGItemData::Copy() const {
    auto* record = new CWSGItemData(*this);
    // The copy constructor took over the source's count as well; without this reset the copy would
    // wait for releases that belong to other holders.
    record->m_refCount = 1;
    return record;
}

void CWSGItemData::Release() {
    if (--m_refCount <= 0)
        delete this;
}

CZRLibGroup* CWSGItemData::GroupOf() const {
    // A library's record can carry a group too, but it answers null here.
    return kind == KindGroup || kind == KindWorkspace ? group : nullptr;
}

CZRLibrary* CWSGItemData::LibraryOf() const {
    return kind == KindLibrary ? library : nullptr;
}

bool CWSGItemData::IsEmpty() const {
    return !group && !library && name.isEmpty();
}

bool CWSGItemData::IsFileKind(int kind) {
    return kind == KindDocument || kind == KindPicture || kind == KindPictureDocument;
}

bool CWSGItemData::Equal(const CWSGItemData& other) const {
    return kind == other.kind && group == other.group && library == other.library &&
           QString::localeAwareCompare(name.toCaseFolded(), other.name.toCaseFolded()) == 0;
}
