/*
 * Turns the text of a toolbar edit into a number or a link to a document variable, and back again.
 * SetData stores the value with its document and DisplayValue writes it out as text. Typing and
 * spinning only mark the inner edit modified; onRedraw posts the control's command once the edit
 * is no longer selected. GetData is the commit: it parses the text, applies the bounds in the
 * flags and keeps the result in m_value, whose text onFocusLost falls back on.
 */
#include "panels/syspanel_edit.h"

#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/kernel_ui_calls.h"
#include "kernel_api/messages.h"
#include "kernel_api/number_text.h"
#include "panels/sys_panel_ids.h"
#include "panels/sys_panel_toolbar.h"
#include "panels/syspanel_edit_ctrl.h"
#include "platform/core/user_interaction.h"

#include <QApplication>
#include <QWidget>

#include <cmath>

using namespace syspanel;

namespace {

constexpr double kNegativeSign = -1e-10; // an unsigned edit's value below this is negative

} // namespace

CSyspanelEdit::CSyspanelEdit(ui::CommandBar* parent, unsigned id, int flags, double step)
    : ui::EditControl(parent, id, (flags & EditMayDefault) ? EditWidthDefault : EditWidth,
                      std::make_unique<CSyspanelEditCtrl>(id, parent ? parent->barId() : 0, step)),
      m_flags(flags), m_step(step) {
    // The base class receives the inner edit before this object is complete, so the link back is
    // set here. The key hook, Escape and the spin button toggle all go through it.
    EditCtrl()->SetOwner(this);
}

CSyspanelEditCtrl* CSyspanelEdit::EditCtrl() const {
    // The cast holds because the constructor gives the base a CSyspanelEditCtrl and nothing else.
    return static_cast<CSyspanelEditCtrl*>(editWindow());
}

bool CSyspanelEdit::MayDefault() const {
    return (m_flags & EditMayDefault) != 0;
}

double CSyspanelEdit::DefaultValue() const {
    return (m_flags & EditDefault255) ? DefaultValue255 : DefaultValue99999;
}

double CSyspanelEdit::EmptyValue() const {
    // The value for an entry that comes to zero. For CtlEdit961 it is 1, so a typed 0 commits as 1
    // there.
    return id() == static_cast<unsigned>(CtlEdit961) ? 1.0 : 0.0;
}

QString CSyspanelEdit::DefaultText() {
    return ZRGetMessage(g_fDefaultCtrlValue ? MsgDefaultTextKernel : MsgDefaultText);
}

bool CSyspanelEdit::IsDefaultText(const QString& text) {
    // Both wordings are tried, because g_fDefaultCtrlValue may have changed since the text was
    // shown. An empty message is skipped, so an empty text never counts as the default.
    for (unsigned message : {MsgDefaultTextKernel, MsgDefaultText})
        if (const QString t = ZRGetMessage(message); !t.isEmpty() && t == text)
            return true;
    return false;
}

double CSyspanelEdit::SignedNumber(const QString& text) const {
    const double x = ParseNumber(text);
    // An unsigned edit shows -5 as 5, so the sign has to come from the stored value: typing 7 over
    // it gives -7. This must run before m_value.value is overwritten.
    return !m_signed && m_value.value < kNegativeSign ? -x : x;
}

void CSyspanelEdit::DisplayValue() {
    QString text;
    const int index = m_value.variableIndex;
    const DrawingVariable* variable = m_document && index >= 0 ? m_document->GetVar(index) : nullptr;
    if (index == -1) {
        // Only EditDefault255 decides which of the two values counts as the default.
        // EditMayDefault is not asked, so the default text can appear in an edit without that
        // flag.
        const bool isDefault = (m_value.value == DefaultValue99999 && !(m_flags & EditDefault255)) ||
                               (m_value.value == DefaultValue255 && (m_flags & EditDefault255));
        // A value set without a document shows as the active document shows its values.
        const ZRDocument* document = m_document ? m_document : ZRGetActiveDoc();
        text = isDefault ? DefaultText()
                         : CDockFormEdit::FloatFormat(m_signed ? m_value.value : std::fabs(m_value.value),
                                                      m_precision, document);
    } else if (variable) {
        text = variable->name;
    } else {
        // The variable is gone from the document.
        text = QStringLiteral("0");
        // With the link dropped, GetData goes on to read the "0" as a plain number.
        m_value.variableIndex = -1;
    }
    setEditText(text);
}

void CSyspanelEdit::Reset() {
    m_value.value = EmptyValue();
    m_value.text.clear();
    m_value.variableIndex = -1;
    setEditText(QString());
}

bool CSyspanelEdit::SetData(ZRDocument* document, const PanelData& data) {
    const SysPanelValue* value = std::get_if<SysPanelValue>(&data);
    if (!value)
        return false;
    m_document = document;
    m_value = *value;
    DisplayValue();
    return true;
}

PanelData CSyspanelEdit::GetData() {
    m_busy = true;
    QString text = editText();
    if (MayDefault() && IsDefaultText(text))
        text.clear();
    // The default's marker value must not pass for a real number: create_real_var and SignedNumber
    // both read m_value.value further down.
    if (MayDefault() && m_value.value == DefaultValue())
        m_value.value = 0;
    if (IsNumericEx(text)) {
        m_value.variableIndex = -1;
    } else {
        const int oldIndex = m_value.variableIndex;
        int result = 0; // without a document no name becomes a variable
        if (m_document) {
            // A block of its own is opened only when none is running; inside a caller's block the
            // new variable joins that one, and closing it is left to the caller.
            const bool opened = m_document->GetUndoMode() == 0;
            if (opened)
                m_document->start_undo_block(0, ZRDocument::kPanelValueUndoId, false, false);
            // From here -1 means failure without a message, which is also what an empty text
            // gives. A result of 0 brings up the warning, and above 0 the name was accepted.
            result = -1;
            int index = oldIndex;
            if (!text.isEmpty())
                result = m_document->create_real_var(text, &index, &m_value.value, m_value.value, 0);
            if (opened && m_document->GetUndoMode() == 1)
                m_document->end_undo_block();
            m_value.variableIndex = text.isEmpty() ? -1 : index;
        }
        if (result <= 0) {
            // A refused name falls back to the earlier variable, or to the number if there was
            // none, and DisplayValue then replaces the typed text.
            m_value.variableIndex = oldIndex >= 0 ? oldIndex : -1;
            if (result == 0 && !text.isEmpty())
                platform::ShowMessageBox(ZRGetFormatMessage(MsgNotAVariable).arg(QString()), QString(),
                                         platform::MessageButtons::Ok, platform::MessageIcon::Warning,
                                         editWindow()->widget());
        }
        DisplayValue();
        text = editText();
    }
    if (m_value.variableIndex == -1) {
        double x = SignedNumber(text);
        // In an edit that may default, text without a digit 0 counts as nothing entered and gives
        // the default, while "0" or "0.00" is a real zero and gives EmptyValue.
        if (x == 0) {
            if (MayDefault() && !text.contains(QLatin1Char('0')))
                x = DefaultValue();
            else
                x = EmptyValue();
        }
        // The order matters with both flags set: -5 first becomes 0, and that 0 is then compared
        // with TinyValue.
        if ((m_flags & EditNotNegative) && x < 0)
            x = 0;
        if ((m_flags & EditAtLeastTiny) && x < TinyValue)
            x = 1;
        m_value.value = x;
    }
    m_value.text = text;
    m_busy = false;
    return m_value;
}

void CSyspanelEdit::onFocusGained() {
    if (MayDefault() && IsDefaultText(editText()))
        setEditText(QString());
}

void CSyspanelEdit::onFocusLost() {
    // GetData may show a message box, which can take the focus; the text must not be changed in
    // the middle of a commit.
    if (m_busy)
        return;
    const QString text = editText();
    if (MayDefault() && text.isEmpty()) {
        setEditText(DefaultText());
        return;
    }
    // Variable names pass unchecked, since only a number can be compared with the bounds.
    if ((m_flags & (EditAtLeastTiny | EditNotNegative)) && IsNumericEx(text)) {
        const double x = SignedNumber(text);
        if (((m_flags & EditNotNegative) && x < 0) || ((m_flags & EditAtLeastTiny) && x < TinyValue)) {
            // Out of bounds: back to what was last committed.
            setEditText(m_value.text.isEmpty() ? DefaultText() : m_value.text);
        }
    }
}

void CSyspanelEdit::onTextChanged() {
    EditCtrl()->setModified(true);
}

void CSyspanelEdit::onRedraw() {
    CSyspanelEditCtrl* ctrl = EditCtrl();
    // Clearing the flag after posting keeps later redraws from sending the command again for the
    // same change.
    if (ctrl->widget() && !isSelected() && ctrl->isModified()) {
        PostPanelCommand(id());
        ctrl->setModified(false);
    }
}

void CSyspanelEdit::onSpin(int steps) {
    CSyspanelEditCtrl* ctrl = EditCtrl();
    if (ctrl->isEnabled())
        ctrl->setFocus();
    switch (ctrl->SpinMode()) {
    case CSyspanelEditCtrl::kSpinDefault:
    case CSyspanelEditCtrl::kSpinCustom: {
        // Two steps of 0.5 from "3" give 4. A step that would break a bound is dropped whole, not
        // clamped, and leaves the edit unmodified.
        const double x = ParseNumber(editText()) + steps * ctrl->Step();
        if (((m_flags & EditAtLeastTiny) && x <= 0) || ((m_flags & EditNotNegative) && x < 0))
            return;
        // Fifteen digits: a step keeps the value's precision.
        setEditText(NumberText(x));
        break;
    }
    case CSyspanelEditCtrl::kSpinHistory:
        if (!ctrl->WalkHistory(steps < 0)) {
            QApplication::beep();
            return;
        }
        break;
    default:
        break;
    }
    ctrl->setModified(true);
}
