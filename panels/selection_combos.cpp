/*
 * Turns the choice in a drop-down list into an int and back. Data from outside comes in through
 * SetData, which selects an entry and stores its value in m_value; a choice by the user goes
 * through onSelectionChanged, which stores the value and then executes the control. The layer and
 * line type combos replace SetData because they look their entries up differently.
 */
#include "panels/selection_combos.h"

#include "kernel_api/drafting_tables.h"
#include "kernel_api/drawing/line_types.h"
#include "kernel_api/messages.h"
#include "panels/sys_panel_ids.h"

namespace {

constexpr unsigned kHatchTypeMessages[] = {3767, 3768, 3769, 3770};

// The list the combo took in its constructor.
template <class List> List* ListOf(const CIndexComboBox& box) {
    // The cast is unchecked, so each List() must name the type its own constructor gave to
    // setList.
    return static_cast<List*>(box.combo()->list());
}

} // namespace

// ---- the base

CIndexComboBox::CIndexComboBox(ui::CommandBar* parent, unsigned id, int width, QStringList items)
    : ui::ComboBoxControl(parent, id, width, false, [] { return new ui::OwnerDrawComboBox; }) {
    comboBox()->addItems(items);
    // Qt selects the first entry added to an empty combo; this undoes it to match m_value, which
    // starts at -1.
    comboBox()->setCurrentIndex(-1);
}

ui::OwnerDrawComboBox* CIndexComboBox::combo() const {
    return static_cast<ui::OwnerDrawComboBox*>(comboBox());
}

void CIndexComboBox::Reset() {
    m_value = -1;
    comboBox()->setCurrentIndex(-1);
}

bool CIndexComboBox::SetData(ZRDocument*, const PanelData& data) {
    const int* value = std::get_if<int>(&data);
    if (!value)
        return false;
    Select(*value);
    return true;
}

// Item data is tried first, then the value as a row. In a list of four entries without data, 2
// selects row 2, while 7 changes neither selection nor value. Clearing the selection is left to
// Reset.
void CIndexComboBox::Select(int value) {
    const int index = comboBox()->findData(value);
    if (index < 0 && (value < 0 || value >= comboBox()->count()))
        return; // no such entry: nothing selected, the value stays
    comboBox()->setCurrentIndex(index >= 0 ? index : value);
    m_value = value;
}

void CIndexComboBox::onSelectionChanged() {
    const int index = comboBox()->currentIndex();
    const QVariant data = comboBox()->itemData(index);
    // Without a selection the data is invalid and the value becomes -1. It is stored before
    // onExecute so that a handler reading GetData gets the new choice.
    m_value = data.isValid() ? data.toInt() : index;
    onExecute();
}

// ---- layers

CLayersComboBox::CLayersComboBox(ui::CommandBar* parent)
    : CIndexComboBox(parent, syspanel::CtlLayers, 140, {}) {
    combo()->setList(new CLayersComboBoxList);
}

CLayersComboBoxList* CLayersComboBox::List() const {
    return ListOf<CLayersComboBoxList>(*this);
}

bool CLayersComboBox::SetData(ZRDocument* document, const PanelData& data) {
    const int* number = std::get_if<int>(&data);
    if (!number)
        return false;
    // The search needs this document's layers, so the refill comes first. Select is not used
    // because it could take a layer number for a row: with layers 0, 10, 20 and 30, number 3 would
    // pick layer 30. An unknown number clears the selection and keeps m_value.
    List()->Refill(document);
    const int index = comboBox()->findData(*number);
    comboBox()->setCurrentIndex(index);
    if (index >= 0)
        m_value = *number;
    return true;
}

void CLayersComboBox::doPropExchange(ui::PropExchange& exchange) {
    List()->DoPropExchange(exchange);
}

void CLayersComboBox::copyFrom(const ui::Control& other) {
    CIndexComboBox::copyFrom(other);
    const auto* layers = dynamic_cast<const CLayersComboBox*>(&other);
    if (!layers)
        return;
    // The entries must be copied before the search, which looks in this combo's own list.
    List()->Copy(*layers->List());
    comboBox()->setCurrentIndex(comboBox()->findData(layers->m_value));
    m_value = layers->m_value;
}

// ---- line types

CLineTypeComboBox::CLineTypeComboBox(ui::CommandBar* parent)
    : CIndexComboBox(parent, syspanel::CtlLineType, 240, {}) {
    combo()->setList(new CLineTypeComboBoxList);
}

CLineTypeComboBoxList* CLineTypeComboBox::List() const {
    return ListOf<CLineTypeComboBoxList>(*this);
}

bool CLineTypeComboBox::SetData(ZRDocument*, const PanelData& data) {
    const QString* name = std::get_if<QString>(&data);
    if (!name)
        return false;
    // The result serves as both value and row, so the list has to keep the order FindLineType
    // counts in.
    m_value = FindLineType(*name);
    comboBox()->setCurrentIndex(m_value);
    return true;
}

// ---- arrows, intersections, hatches

CArrowComboBox::CArrowComboBox(ui::CommandBar* parent, unsigned id, int lineEnd)
    : CIndexComboBox(parent, id, 50, {}) {
    combo()->setList(new CArrowComboBoxList(lineEnd));
}

CArrowComboBoxList* CArrowComboBox::List() const {
    return ListOf<CArrowComboBoxList>(*this);
}

CIntersectionComboBox::CIntersectionComboBox(ui::CommandBar* parent)
    : CIndexComboBox(parent, syspanel::CtlIntersection, 60, {}) {
    combo()->setList(new CIntersectionComboBoxList);
}

CIntersectionComboBoxList* CIntersectionComboBox::List() const {
    return ListOf<CIntersectionComboBoxList>(*this);
}

CHatchTypeComboBox::CHatchTypeComboBox(ui::CommandBar* parent)
    : CIndexComboBox(parent, syspanel::CtlHatchType, 0, {}) {
    // The entries carry no item data, so the value is the row, 0 to 3.
    for (unsigned message : kHatchTypeMessages)
        comboBox()->addItem(ZRGetMessage(message));
    comboBox()->setCurrentIndex(-1);
}

CHatchPatternComboBox::CHatchPatternComboBox(ui::CommandBar* parent)
    : CIndexComboBox(parent, syspanel::CtlHatchPattern, 0, get_patterns()) {}
