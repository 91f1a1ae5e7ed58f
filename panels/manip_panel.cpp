/*
 * Puts edits, check boxes and labels on the system panel for the kernel and works them through
 * plain control pointers. A new control is bound to a kernel object and handed to the toolbar
 * group that the placement selects; edits and check boxes then pass the user's input to that
 * object while it lives. In the other direction, setters and getters first send the pointer
 * through Own, so a control of another group or kind is ignored or yields a default answer.
 * ClearControls drops the set and arms the begin-group mark for the next one.
 */
#include "panels/manip_panel.h"

#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/kernel_ui_calls.h"
#include "kernel_api/number_text.h"
#include "panels/sys_panel_toolbar.h"
#include "panels/syspanel_edit_ctrl.h"
#include "platform/ui/frame_window.h"
#include "platform/ui/view.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QToolBar>

namespace {

// The keys that accept an edit's value and those that only step it.
bool IsAcceptKey(ui::WParam key) {
    constexpr ui::WParam F1 = ui::key::F1;
    // The offsets count from F1: with function key codes in sequence, F1 + 5 is F6, and the others
    // are F8, F9 and F11.
    return key == ui::key::Return || key == F1 + 5 || key == F1 + 7 || key == F1 + 8 || key == F1 + 10;
}
bool IsPendingKey(ui::WParam key) {
    return key == ui::key::Up || key == ui::key::Down;
}

// The binding is a shared slot holding the object's pointer. Both a missing slot and an emptied
// one give null, so callers test one result, and ask again after any call that may end the object.
CZRSysPanelCtrlImpl* Live(const CZRSysPanelCtrlImpl::Binding& binding) {
    return binding ? *binding : nullptr;
}

CZRSysPanelCtrlImpl::Binding BindingOf(CZRSysPanelCtrlImpl* object) {
    return object ? object->binding() : nullptr;
}

// The active view of the kernel's active document.
ui::View* ActiveDocumentView() {
    auto* frame = dynamic_cast<ui::MdiFrameWindow*>(ui::mainWindow());
    ui::MdiChildWindow* child = frame ? frame->activeChild() : nullptr;
    ui::View* view = child ? child->activeView() : nullptr;
    CVek32Doc* document = ZRGetActiveDoc();
    // The frame's active child may show another document than the kernel's active one; such a view
    // is refused.
    return view && document && view->document() == document ? view : nullptr;
}

} // namespace

// ---- controls

CManipPanelEdit::CManipPanelEdit(ui::CommandBar* parent, CZRSysPanelCtrlImpl* object)
    : CSyspanelEdit(parent, 0, 0, manip::EditStep), m_object(BindingOf(object)) {}

bool CManipPanelEdit::OnKeyHook(ui::WParam key, ui::LParam flags) {
    // Stored before the object is looked up, since onFocusLost later decides by this key.
    m_lastKey = static_cast<int>(key);
    CZRSysPanelCtrlImpl* object = Live(m_object);
    if (!object)
        return false;
    if (IsAcceptKey(key))
        object->OnValueAccepted();
    else if (IsPendingKey(key))
        object->OnValuePending();
    // The notification may have ended the command and its object with it.
    object = Live(m_object);
    return object && object->OnKeyDown(static_cast<unsigned>(key), static_cast<long>(flags));
}

void CManipPanelEdit::onTextChanged() {
    CSyspanelEdit::onTextChanged();
    if (CZRSysPanelCtrlImpl* object = Live(m_object)) {
        // Typing reports at once, without waiting for Enter: text that reads as a number counts as
        // accepted, anything else, such as a half-typed value, as pending.
        if (IsNumericEx(editText()))
            object->OnValueAccepted();
        else
            object->OnValuePending();
    }
}

void CManipPanelEdit::onFocusLost() {
    CSyspanelEdit::onFocusLost();
    // Return and Escape have already reached the object through OnKeyHook, so a focus loss that
    // follows them is not reported as well.
    if (m_lastKey == ui::key::Return || m_lastKey == ui::key::Escape)
        return;
    if (CZRSysPanelCtrlImpl* object = Live(m_object))
        object->OnFocusLost();
}

CManipPanelCheckBox::CManipPanelCheckBox(ui::CommandBar* parent, CZRSysPanelCtrlImpl* object)
    : ui::CheckBoxControl(parent, 0), m_object(BindingOf(object)) {}

void CManipPanelCheckBox::onToggled() {
    // A toggle has no half-entered state, so it is reported as accepted straight away.
    if (CZRSysPanelCtrlImpl* object = Live(m_object))
        object->OnValueAccepted();
}

CManipPanelLabel::CManipPanelLabel(ui::CommandBar* parent, CZRSysPanelCtrlImpl* object)
    : ui::Control(parent, ui::ControlType::Button, 0), m_object(BindingOf(object)) {}

// ---- the panel

CManipPanel* GetMainManipPanel(int placement) {
    const auto* owner = dynamic_cast<const IManipPanelOwner*>(ui::mainWindow());
    return owner ? owner->GetManipPanel(placement) : nullptr;
}

template <class Kind> Kind* CManipPanel::Own(ui::Control* control) {
    // Ownership is checked first: the cast reads the object, and so runs only on a pointer the
    // toolbar has recognised as one of this group's controls.
    return IsOwnControl(GetSysPanelToolbar(), control) ? dynamic_cast<Kind*>(control) : nullptr;
}

bool CManipPanel::IsOwnControl(CSysPanelToolbar* panel, ui::Control* control) {
    if (!panel || !control)
        return false;
    switch (m_placement) {
    case 1:
        return panel->IsManipControl1(control);
    case 2:
        return panel->IsManipControl2(control);
    default:
        // A placement other than 1 or 2 owns nothing, which turns the setters into no-ops and
        // leaves the getters with their defaults.
        return false;
    }
}

void CManipPanel::ClearControls() {
    // These two resets come before the toolbar test because controls made without a toolbar sit in
    // m_unplaced and must go even when there is still none.
    m_beginGroup = true;
    m_unplaced.clear();
    CSysPanelToolbar* panel = GetSysPanelToolbar();
    if (!panel)
        return;
    // The focus must not go down with the controls.
    const QWidget* focus = QApplication::focusWidget();
    const QWidget* bar = panel->widget();
    // The test covers the whole bar, not just this group, and must come before the removal, while
    // the focused widget still exists.
    if (focus && bar && bar->isAncestorOf(focus))
        if (ui::View* view = ActiveDocumentView())
            view->setFocus();
    if (m_placement == 1)
        panel->RemoveManipControls1();
    else if (m_placement == 2)
        panel->RemoveManipControls2();
}

bool CManipPanel::IsPanelVisible() {
    const CSysPanelToolbar* panel = GetSysPanelToolbar();
    return panel && panel->isBarVisible();
}

void CManipPanel::RecalcLayout() {
    if (CSysPanelToolbar* panel = GetSysPanelToolbar(); panel && panel->toolBar())
        panel->toolBar()->updateGeometry();
}

void CManipPanel::UpdatePanel() {
    // repaint() draws before returning, where update() would wait for the event loop.
    if (CSysPanelToolbar* panel = GetSysPanelToolbar(); panel && panel->widget())
        panel->widget()->repaint();
}

void CManipPanel::Add(std::shared_ptr<ui::Control> control, CZRSysPanelCtrlImpl* object) {
    // The first control after a clear carries the group mark; the flag then drops, so those added
    // after it join the same group.
    if (m_beginGroup)
        control->setBeginGroup(true);
    m_beginGroup = false;
    // The kernel object gets the raw pointer before the control is placed; ownership moves on with
    // the shared pointer, so control must not be used after the std::move calls below.
    if (object)
        object->setControl(control.get());
    if (auto* edit = dynamic_cast<CManipPanelEdit*>(control.get()))
        edit->setWidth(manip::EditWidth);
    CSysPanelToolbar* panel = GetSysPanelToolbar();
    if (!panel) {
        // Made and bound, but placed nowhere: kept until the panel is cleared.
        m_unplaced.push_back(std::move(control));
        return;
    }
    if (m_placement == 1)
        panel->AddManipControl1(std::move(control));
    else if (m_placement == 2)
        panel->AddManipControl2(std::move(control));
}

void CManipPanel::AddEdit(CZRSysPanelCtrlImpl* object) {
    Add(std::make_shared<CManipPanelEdit>(GetSysPanelToolbar(), object), object);
}

void CManipPanel::AddCheckBox(CZRSysPanelCtrlImpl* object) {
    Add(std::make_shared<CManipPanelCheckBox>(GetSysPanelToolbar(), object), object);
}

void CManipPanel::AddLabel(CZRSysPanelCtrlImpl* object) {
    Add(std::make_shared<CManipPanelLabel>(GetSysPanelToolbar(), object), object);
}

void CManipPanel::EnableControl(ui::Control* control, bool enable) {
    if (ui::Control* own = Own<ui::Control>(control))
        own->setEnabled(enable);
}

void CManipPanel::ShowControl(ui::Control* control, bool show) {
    if (ui::Control* own = Own<ui::Control>(control))
        own->setVisible(show);
}

bool CManipPanel::IsControlEnabled(ui::Control* control) {
    const ui::Control* own = Own<ui::Control>(control);
    return own && own->isEnabled();
}

void CManipPanel::SetValue(ui::Control* control, ZRDocument* document, double value, short variableIndex) {
    // IDataExchange is an interface beside the control class, so the cast goes across: a control
    // that does not implement it, such as a label, is passed over.
    if (auto* exchange = Own<IDataExchange>(control))
        exchange->SetData(document, SysPanelValue{value, variableIndex, QString()});
}

bool CManipPanel::GetValue(ui::Control* control, double* value, int* variableIndex) {
    auto* exchange = Own<IDataExchange>(control);
    if (!exchange)
        return false;
    const PanelData data = exchange->GetData();
    const auto* record = std::get_if<SysPanelValue>(&data);
    // A control whose data is of another kind counts as having no value. On a false return the
    // outputs keep what they held; on success either pointer may be null when the caller does not
    // need it.
    if (!record)
        return false;
    if (value)
        *value = record->value;
    if (variableIndex)
        *variableIndex = record->variableIndex;
    return true;
}

void CManipPanel::SetSigned(ui::Control* control, bool on) {
    if (auto* edit = Own<CSyspanelEdit>(control))
        edit->SetSigned(on);
}

bool CManipPanel::IsSigned(ui::Control* control) {
    const auto* edit = Own<CSyspanelEdit>(control);
    // Unlike the other queries, a control that is not an edit of this panel answers true here.
    return !edit || edit->IsSigned();
}

void CManipPanel::SetPrecision(ui::Control* control, double precision) {
    if (auto* edit = Own<CSyspanelEdit>(control))
        edit->SetPrecision(precision);
}

double CManipPanel::GetPrecision(ui::Control* control) {
    const auto* edit = Own<CSyspanelEdit>(control);
    return edit ? edit->Precision() : 0;
}

void CManipPanel::SetReadOnly(ui::Control* control, bool on) {
    auto* edit = Own<ui::EditControl>(control);
    if (!edit)
        return;
    edit->editWindow()->lineEdit()->setReadOnly(on);
    auto* manipEdit = dynamic_cast<CManipPanelEdit*>(edit);
    constexpr unsigned style = manip::StyleReadOnly | manip::StyleNoHideSelection;
    // Switching on replaces the whole style with 0x800 | 0x100 = 0x900 and the flags with 2.
    // Switching off masks out just those bits, so a style of 0x901 becomes 1.
    if (on) {
        if (manipEdit)
            manipEdit->SetEditStyle(style);
        edit->setFlags(manip::FlagReadOnly);
    } else {
        if (manipEdit)
            manipEdit->SetEditStyle(manipEdit->EditStyle() & ~style);
        edit->setFlags(edit->flags() & ~manip::FlagReadOnly);
    }
}

bool CManipPanel::IsReadOnly(ui::Control* control) {
    const auto* edit = Own<ui::EditControl>(control);
    return edit && edit->editWindow()->isReadOnly();
}

void CManipPanel::SetFocus(ui::Control* control) {
    // Edits of any kind in this group qualify, but one whose edit window does not exist is left
    // alone.
    if (auto* edit = Own<ui::EditControl>(control); edit && edit->editWindow()->isWindow())
        edit->editWindow()->setFocus();
}

long CManipPanel::SendEditMessage(ui::Control* control, unsigned message, unsigned long wParam, bool lParam) {
    auto* edit = Own<ui::EditControl>(control);
    if (!edit || !edit->editWindow()->isWindow())
        return 0;
    // The bool becomes 1 or 0, the two values of lParam that can be sent this way.
    return static_cast<long>(edit->editWindow()->send(message, wParam, lParam ? 1 : 0));
}

void CManipPanel::GetSelection(ui::Control* control, unsigned* start, unsigned* end) {
    auto* edit = Own<ui::EditControl>(control);
    if (!edit || !edit->editWindow()->isWindow())
        return;
    const QLineEdit* line = edit->editWindow()->lineEdit();
    // Without a selection both ends are the cursor position. With "2.5" selected in "12.5", from
    // is 1 and length 3, so the range is 1 to 4, the end lying one past the last selected
    // character.
    const int from = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
    const int length = line->hasSelectedText() ? line->selectedText().size() : 0;
    if (start)
        *start = static_cast<unsigned>(from);
    if (end)
        *end = static_cast<unsigned>(from + length);
}

void CManipPanel::SetChecked(ui::Control* control, bool checked) {
    if (auto* box = Own<CManipPanelCheckBox>(control))
        box->checkBox()->setChecked(checked);
}

bool CManipPanel::IsChecked(ui::Control* control) {
    const auto* box = Own<CManipPanelCheckBox>(control);
    // A pointer that is not one of this panel's check boxes reads as unchecked.
    return box && box->checkBox()->isChecked();
}

void CManipPanel::SetLabelText(ui::Control* control, const QString& text) {
    if (auto* label = Own<CManipPanelLabel>(control))
        label->setCaption(text);
}

QString CManipPanel::GetLabelText(ui::Control* control) {
    const auto* label = Own<CManipPanelLabel>(control);
    return label ? label->caption() : QString();
}
