/*
 * Forwards variable, layer and undo calls to a Drawing held by reference, which must therefore
 * outlive the document, and owns the annotations itself. Results come back in the style of the
 * callers: 1 or 0 for success, with indexes written through optional pointers. A process-wide set
 * of addresses, guarded by a mutex, records the documents between construction and destruction, so
 * that IsLive can answer for a pointer kept from earlier.
 */
#include "kernel_api/drawing/zr_document.h"

#include <algorithm>
#include <mutex>
#include <unordered_set>

namespace {

// Documents may be made off the window thread (previews, converters).
struct LiveDocuments {
    std::mutex lock;
    std::unordered_set<const ZRDocument*> documents;
};

// Built at first use, so a document constructed during static initialisation still finds it ready.
LiveDocuments& Live() {
    static LiveDocuments live;
    return live;
}

} // namespace

ZRDocument::ZRDocument(Drawing& drawing) : m_data(drawing) {
    const std::lock_guard hold(Live().lock);
    Live().documents.insert(this);
}

// The body runs before the members are destroyed, so the address has left the set by the time the
// annotations go.
ZRDocument::~ZRDocument() {
    const std::lock_guard hold(Live().lock);
    Live().documents.erase(this);
}

// The address is looked up and not dereferenced, so a pointer to a closed document may be passed.
// The answer holds for the moment of the lookup.
bool ZRDocument::IsLive(const ZRDocument* document) {
    const std::lock_guard hold(Live().lock);
    return document && Live().documents.contains(document);
}

// The pointer leads into the drawing's own list, so fetch it again after variables have been added
// or changed.
const DrawingVariable* ZRDocument::GetVar(int index) const {
    const auto& vars = m_data.content().variables;
    return index >= 0 && index < static_cast<int>(vars.size()) ? &vars[index] : nullptr;
}

int ZRDocument::create_real_var(const QString& name, int* index, double* value, double initial, int) {
    const QString trimmed = name.trimmed();
    if (!isValidVariableName(trimmed))
        return 0;
    // The lookup uses the trimmed name, so " d " finds an existing "d" instead of making a second
    // one.
    int found = m_data.variableIndex(trimmed);
    if (found < 0)
        found = m_data.setVariable(trimmed, initial);
    if (found < 0)
        return 0;
    if (index)
        *index = found;
    // Read back from the drawing rather than taken from initial, because an existing variable
    // keeps its own value.
    if (value)
        *value = m_data.content().variables[found].value;
    return 1;
}

int ZRDocument::create_text_var(const QString& name, int* index, const QString& value, int maxLength,
                                int flags) {
    const QString trimmed = name.trimmed();
    int found = m_data.variableIndex(trimmed);
    // QString::left returns the whole string for a negative length, so a negative maxLength is
    // raised to 0 and gives an empty text. With 3, "ABCD" is stored as "ABC".
    if (found < 0)
        found = m_data.setVariable(
            DrawingVariable{trimmed, 0, DrawingVariable::Text, flags, value.left(std::max(maxLength, 0))});
    if (found < 0)
        return 0;
    if (index)
        *index = found;
    return 1;
}

// Unlike the two methods above, this one refuses an existing variable, and it takes the name as
// given, without trimming.
int ZRDocument::CreateVar(const QString& name, int kind, int flags, int* index) {
    if (m_data.variableIndex(name) >= 0)
        return 0;
    const int created = m_data.setVariable(DrawingVariable{name, 0, kind, flags, {}});
    if (created < 0)
        return 0;
    if (index)
        *index = created;
    return 1;
}

bool ZRDocument::SetVarText(int index, const QString& text) {
    const DrawingVariable* variable = GetVar(index);
    if (!variable)
        return false;
    // Changing a copy carries the name, number, kind and flags over unchanged, and leaves the
    // change itself to the drawing's setVariable.
    DrawingVariable changed = *variable;
    changed.text = text;
    return m_data.setVariable(changed) >= 0;
}

std::vector<int> ZRDocument::GetLayerOrder() const {
    std::vector<int> order;
    for (const DrawingLayer& layer : m_data.content().layers)
        order.push_back(layer.number);
    return order;
}

// The page number is ignored: the drawing's own text font answers for every page.
ZRDocument::PageStatus ZRDocument::GetPageStatus(int) const {
    return {m_data.content().textFont};
}

// Just the id is used, as part of the block's name: 210 gives "Block 210".
void ZRDocument::start_undo_block(int, int id, bool, bool) {
    m_data.beginUndoBlock(QStringLiteral("Block %1").arg(id));
}

void ZRDocument::end_undo_block() {
    m_data.endUndoBlock();
}

// Null stands both for an index out of range and for an empty slot.
Annotation* ZRDocument::GetAnnotation(int index) const {
    return index >= 0 && index < GetAnnotationCount() ? m_annotations[index].get() : nullptr;
}

// Clearing destroys the old annotations, so pointers got from GetAnnotation before this call must
// be dropped.
void ZRDocument::SetAnnotations(const ZRAnnotationList& list) {
    m_annotations.clear();
    m_annotations.reserve(list.size());
    for (const AnnotationItem& item : list)
        m_annotations.push_back(std::make_unique<Annotation>(this, item));
}

ElementId ZRDocument::FindElementByName(const QString& name, bool ignoreCase) const {
    // An empty name would match the first unnamed element, so it is answered before the search.
    if (name.isEmpty())
        return 0;
    const Qt::CaseSensitivity sensitivity = ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (const DrawingPage& page : m_data.content().pages)
        for (const DrawingElement& element : page.elements)
            if (QString::compare(element.name, name, sensitivity) == 0)
                return element.id;
    return 0;
}
