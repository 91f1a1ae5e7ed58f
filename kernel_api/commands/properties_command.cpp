/*
 * Shows an element's geometry as editable numbers and writes each accepted change back to the
 * drawing. FieldsOf maps a geometry to labelled pointers; FillPage builds page fields over a
 * private copy, m_geometry, and an edit goes through the pointer into that copy before Apply
 * replaces the element's geometry. The element comes from the selection at the start or from a
 * later click.
 */
#include "kernel_api/commands/properties_command.h"

#include "kernel_api/commands/drawing_command_ids.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/messages.h"

#include <QStringList>

#include <cmath>

namespace {

constexpr double kPickTolerance = 3; // mm
constexpr double kLimit = 1e6;

// The fields of a geometry: labels and the values they stand for.
struct Field {
    const char* label;
    double* value;
};

// The pointers lead into the geometry passed in, so it must outlive them and keep the same kind of
// shape. A kind not handled here gives no fields.
std::vector<Field> FieldsOf(ElementGeometry& geometry) {
    if (auto* line = std::get_if<DrawingLine>(&geometry))
        return {{"Start X", &line->start.x},
                {"Start Y", &line->start.y},
                {"End X", &line->end.x},
                {"End Y", &line->end.y}};
    if (auto* circle = std::get_if<DrawingCircle>(&geometry))
        return {
            {"Centre X", &circle->centre.x}, {"Centre Y", &circle->centre.y}, {"Radius", &circle->radius}};
    if (auto* arc = std::get_if<DrawingArc>(&geometry))
        return {{"Centre X", &arc->centre.x},
                {"Centre Y", &arc->centre.y},
                {"Radius", &arc->radius},
                {"Start angle", &arc->startAngle},
                {"Sweep angle", &arc->sweepAngle}};
    if (auto* text = std::get_if<DrawingText>(&geometry))
        return {{"X", &text->position.x},
                {"Y", &text->position.y},
                {"Height", &text->height},
                {"Angle", &text->angle}};
    return {};
}

} // namespace

unsigned CPropertiesRun::PromptMessage() const {
    return drawcmd::MsgPickElement;
}

// Runs before the page is built, so FillPage finds the element already chosen. Of several selected
// elements the first is used; 0 means none.
void CPropertiesRun::ShowPanel() {
    const std::vector<ZRObjectID>& selection = m_document->GetStoreSelection();
    m_element = selection.empty() ? 0 : selection.front();
}

void CPropertiesRun::FillPage(CSettingsPage& page) {
    m_values.clear();
    const DrawingElement* element = m_element ? m_document->GetObjectByID(m_element) : nullptr;
    if (!element) {
        m_element = 0;
        return;
    }
    page.SetCaption(m_document->GetDisplayName(m_element));
    m_geometry = element->geometry;
    for (const Field& field : FieldsOf(m_geometry)) {
        // The callback writes through a pointer into m_geometry, which is why the copy is a member
        // and not a local. Values the user does not touch keep full precision: 1.234567 shows as
        // 1.2346 but is written back unrounded.
        const int index = page.AddNumber(QString::fromLatin1(field.label), -kLimit, kLimit,
                                         [this, value = field.value](double v) {
                                             *value = v;
                                             Apply();
                                         });
        page.SetNumber(index, *field.value);
        m_values.push_back(field.value);
    }
}

void CPropertiesRun::Apply() {
    // The element is looked up anew, as it may have gone since the page was filled. Its present
    // style is passed along, so only the geometry changes.
    const DrawingElement* element = m_document->GetObjectByID(m_element);
    if (!element || !geometryProblem(m_geometry).isEmpty())
        return; // what the kernel cannot draw is not taken
    Drawing& drawing = m_document->GetDrawing();
    drawing.beginUndoBlock(ZRGetMessage(drawcmd::Properties));
    drawing.changeElement(m_element, element->style, m_geometry);
    drawing.endUndoBlock();
    m_document->OnDrawingChanged();
}

void CPropertiesRun::OnPoint(int page, DrawingPoint point) {
    if (page < 0 || page >= m_document->GetDrawing().pageCount())
        return;
    const ElementId picked = PickElement(m_document->GetDrawing().page(page), point, kPickTolerance);
    // A click on empty space or on the element already shown leaves the page alone.
    if (!picked || picked == m_element)
        return;
    m_element = picked;
    m_document->GetStoreSelection() = {picked};
    m_document->DisplaySelectorState(false, false);
    // ShowPage does nothing while a page exists, so the old one has to go first; m_element is
    // already set for FillPage to read.
    PopPage();
    ShowPage();
}
