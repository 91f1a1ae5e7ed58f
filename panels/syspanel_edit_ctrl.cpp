/*
 * Gives the text box inside CSyspanelEdit its keys, context menu, spin settings and entry history.
 * Shortcut keys and menu choices become command ids that meet in OnEditCommand, which carries out
 * only what IsCommandEnabled allows. Changes made here to the text stay provisional: several
 * commands mark the edit modified, and the owner reports the change later from its redraw. The
 * history is written when the widget or this object goes away.
 */
#include "panels/syspanel_edit_ctrl.h"

#include "kernel_api/edit_services.h"
#include "kernel_api/kernel_ui_calls.h"
#include "panels/spin_action_dialog.h"
#include "panels/sys_panel_ids.h"
#include "panels/syspanel_edit.h"
#include "platform/core/texts.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/frame_window.h"
#include "platform/ui/resource_menus.h"

#include <QLineEdit>

#include <algorithm>
#include <set>

using namespace syspanel;

namespace {

// Commands whose keys the edit takes and that do nothing in it.
const std::set<unsigned>& InertCommands() {
    static const std::set<unsigned> ids = {1114, 1955, 1956, 1957, 1958, 1959, 1960, 1961,
                                           1962, 1963, 1964, 2138, 2140, 2142, 2232, 2493};
    return ids;
}

// Context-menu entries the edit never offers.
const std::set<unsigned>& DroppedMenuItems() {
    static const std::set<unsigned> ids = {2143, 2144, 2146, 2147, 2142, 2140, 2232, 1114, 1955, 1956,
                                           1957, 1958, 1959, 1960, 1961, 1962, 1963, 1964, 2138, 2493};
    return ids;
}

// Keys without modifiers and the commands they give.
struct KeyCommand {
    ui::WParam key;
    unsigned command;
};
// The function keys are offsets from F1, so F1 + 5 is F6 and F1 + 11 is F12.
constexpr KeyCommand kKeyCommands[] = {
    {ui::key::F1 + 5, CmdF6},     {ui::key::F1 + 7, CmdInsertText}, {ui::key::F1 + 8, CmdF9},
    {ui::key::F1 + 10, CmdAngle}, {ui::key::F1 + 11, CmdF12},
};

// The entries sit in the first top-level popup of the resource; a missing or empty menu gives an
// empty list.
std::vector<ui::MenuItem> ContextMenuItems() {
    const auto menu = LoadMenuResource(MenuEditContext);
    if (!menu || menu->items.empty())
        return {};
    return menu->items.front().items;
}

// Null when the main window is not an MDI frame or has no active child, so callers must test it.
ui::MdiChildWindow* ActiveChild() {
    auto* frame = dynamic_cast<ui::MdiFrameWindow*>(ui::mainWindow());
    return frame ? frame->activeChild() : nullptr;
}

bool HasActiveDocument() {
    ui::MdiChildWindow* child = ActiveChild();
    return child && child->activeView() && child->activeView()->document();
}

} // namespace

// A step of 0 or below, such as the owner's -1 default, is replaced by kDefaultStep.
CSyspanelEditCtrl::CSyspanelEditCtrl(unsigned controlId, unsigned barId, double step)
    : m_controlId(controlId), m_barId(barId), m_step(step > 0 ? step : kDefaultStep) {}

CSyspanelEditCtrl::~CSyspanelEditCtrl() {
    WriteHistory();
}

void CSyspanelEditCtrl::onWidgetDestroyed() {
    WriteHistory();
}

void CSyspanelEditCtrl::WriteHistory() {
    // Both the widget's destruction and the destructor come here; clearing the flag makes the
    // second call do nothing. A control id of 0 gives no key to store the history under.
    if (m_controlId != 0 && m_historyModified) {
        m_history.WriteINI(static_cast<int>(m_barId), static_cast<int>(m_controlId));
        m_historyModified = false;
    }
}

// Takes the step unchecked, so a caller must rule out a custom step that is not above 0, as
// RunSpinStepDialog does.
void CSyspanelEditCtrl::SetSpin(int mode, double step) {
    m_spinMode = mode;
    m_step = step;
}

// ---- keys

bool CSyspanelEditCtrl::PreTranslateMessage(const ui::Message& m) {
    // Messages for other windows are left alone. For this one the owner's hook sees a key-down
    // before any handling here and can stop it by returning true.
    if (m.target != handle())
        return false;
    const auto* input = ui::payloadAs<ui::KeyInput>(m);
    if (m.id == ui::msg::KeyDown && m_owner && m_owner->OnKeyHook(m.wParam, m.lParam))
        return true;
    if (m.id == ui::msg::KeyDown)
        return OnKeyDown(m.wParam, input ? input->modifiers : 0);
    if (m.id == ui::msg::SysKeyDown)
        return OnSysKeyDown(m.wParam);
    return false;
}

bool CSyspanelEditCtrl::OnKeyDown(ui::WParam key, int modifiers) {
    switch (key) {
    case ui::key::Escape:
        // Escape first puts the stored value back over the typed text, then leaves the edit just
        // as Return does.
        if (m_owner)
            m_owner->DisplayValue();
        [[fallthrough]];
    case ui::key::Return: {
        // Return commits nothing itself, it only gives the focus away: to the active view, else
        // its child window, else the main window. With none of these the line edit just drops the
        // focus.
        ui::MdiChildWindow* child = ActiveChild();
        if (child && child->activeView())
            child->activeView()->setFocus();
        else if (child)
            child->setFocus();
        else if (ui::mainWindow() && ui::mainWindow()->widget())
            ui::mainWindow()->widget()->setFocus();
        else if (lineEdit())
            lineEdit()->clearFocus();
        return true;
    }
    case ui::key::Up:
    case ui::key::Down:
        // The key is passed on even when the history supplied a new text.
        WalkHistory(key == ui::key::Down);
        return false;
    case 'A':
        // Without Ctrl the letter must go through, or it could not be typed.
        if (modifiers & Qt::ControlModifier) {
            OnEditCommand(CmdSelectAll);
            return true;
        }
        return false;
    default:
        break;
    }
    // A listed key stops here even if its command is refused, as when F11 gives CmdAngle in a
    // read-only edit.
    for (const KeyCommand& k : kKeyCommands)
        if (k.key == key) {
            OnEditCommand(k.command);
            return true;
        }
    return false;
}

bool CSyspanelEditCtrl::OnSysKeyDown(ui::WParam key) {
    // Of the system keys only Alt+F9 is taken; others, such as Alt+F4, keep their usual effect.
    if (key != ui::key::F1 + 8)
        return false;
    OnEditCommand(CmdAltF9);
    return true;
}

// ---- commands

bool CSyspanelEditCtrl::IsCommandEnabled(unsigned command) const {
    // Commands that change the text need a writable edit, while copying, selecting and the spin
    // settings also work in a read-only one. The context menu uses the same answers to grey its
    // entries.
    const bool writable = !isReadOnly();
    if (command >= CmdHistoryFirst && command <= CmdHistoryLast)
        return writable;
    switch (command) {
    case CmdInsertText:
        // InsertKernelText asks for text on behalf of the active document, so one must exist.
        return writable && HasActiveDocument();
    case CmdSpinStep:
    case CmdToggleSpin:
    case CmdCopy:
    case CmdSelectAll:
        return true;
    case CmdAngle:
    case CmdClear:
    case CmdCut:
    case CmdPaste:
    case CmdUndo:
        return writable;
    default:
        return false; // the inert commands among them
    }
}

bool CSyspanelEditCtrl::OnEditCommand(unsigned command) {
    if (!IsCommandEnabled(command) || !lineEdit())
        return false;
    QLineEdit* edit = lineEdit();
    switch (command) {
    case CmdInsertText:
        InsertKernelText();
        break;
    case CmdSpinStep:
        RunSpinStepDialog();
        break;
    case CmdAngle:
        EditAngle();
        break;
    case CmdToggleSpin:
        if (m_owner)
            m_owner->showSpinButtons(!m_owner->spinButtonsShown());
        break;
    case CmdClear:
        // Without a selection del() would remove the character after the cursor.
        if (edit->hasSelectedText())
            edit->del();
        break;
    case CmdCopy:
        edit->copy();
        break;
    case CmdCut:
        edit->cut();
        break;
    case CmdPaste:
        edit->paste();
        break;
    case CmdSelectAll:
        edit->selectAll();
        break;
    case CmdUndo:
        edit->undo();
        break;
    default:
        // Only history commands get this far, since IsCommandEnabled refuses every other id
        // without a case above. Command 1 stands for entry 0.
        PutHistoryEntry(static_cast<int>(command) - 1);
        break;
    }
    return true;
}

void CSyspanelEditCtrl::InsertKernelText() {
    const ZRTextSource* source = LightEditionTextSource();
    if (!source)
        return;
    QLineEdit* edit = lineEdit();
    // The selection as it was when the command began.
    const int start = edit->selectionStart();
    // With "34" selected in "12345" this keeps start 2 and length 2. The selection is set again
    // after the request, so that insert replaces it; a start of -1 means none, and the text goes
    // in at the cursor.
    const int length = static_cast<int>(edit->selectedText().size());
    QString text;
    if (source->RequestFieldText(ZRGetActiveDoc(), text, -1, 0) < 0 || text.isEmpty())
        return;
    if (start >= 0)
        edit->setSelection(start, length);
    edit->insert(text);
}

void CSyspanelEditCtrl::EditAngle() {
    QString text = editText();
    if (!DoAngleDlg(text, 0))
        return;
    setEditText(text);
    // Marked explicitly so that the owner's next redraw can report the new angle.
    setModified(true);
}

void CSyspanelEditCtrl::RunSpinStepDialog() {
    CSpinActionDialog dialog(widget());
    dialog.Init(m_spinMode, m_step);
    if (platform::CurrentUserInteraction().RunDialog({&dialog, DialogSpinStep}) != platform::DialogResult::Ok)
        return;
    // The default mode returns to m_defaultStep, whereas the history mode carries the current step
    // along, so the dialog starts with it next time.
    const int mode = dialog.Mode();
    if (mode == kSpinDefault)
        SetSpin(mode, m_defaultStep);
    else if (mode == kSpinCustom && dialog.StepValue() > 0)
        SetSpin(mode, dialog.StepValue());
    else if (mode == kSpinHistory)
        SetSpin(mode, m_step);
    // A custom step that is not above 0 would step nowhere or backwards: the old mode stays.
}

// ---- history

bool CSyspanelEditCtrl::WalkHistory(bool next) {
    const QString text = editText();
    // Walking starts from the entry equal to the current text. An empty text, or one not in the
    // history, has no neighbours and gives false; onSpin answers that with a beep, the arrow keys
    // ignore it.
    const int index = text.isEmpty() ? -1 : m_history.ItemByStr(text);
    QString found;
    if (index < 0 || !m_history.GetPrevNextStr(index, next, found))
        return false;
    setEditText(found);
    return true;
}

void CSyspanelEditCtrl::PutHistoryEntry(int index) {
    // A history command may point past the end of a short list; the text then stays as it is.
    if (m_history.items.isEmpty() || index < 0 || index >= m_history.items.size())
        return;
    setEditText(m_history.items[index]);
    setModified(true);
}

// ---- context menu

void CSyspanelEditCtrl::onContextMenu(int x, int y) {
    ui::CommandBar* bar = m_owner ? m_owner->parent() : nullptr;
    // The bar's owner is needed for the redraw at the end, so the menu is not opened without it.
    if (!bar || !bar->owner() || !lineEdit())
        return;
    const bool selection = lineEdit()->hasSelectedText();
    platform::PopupMenuRequest request;
    request.owner = widget();
    request.x = x;
    request.y = y;
    request.rightAligned = lineEdit()->layoutDirection() == Qt::RightToLeft;
    for (const ui::MenuItem& item : ContextMenuItems()) {
        if (item.kind == ui::MenuItem::Kind::Separator) {
            // An empty item stands for a separator in the request.
            request.items.push_back({});
            continue;
        }
        if (item.kind != ui::MenuItem::Kind::Command || DroppedMenuItems().count(item.id))
            continue;
        if (item.id == CmdSpinStep && !IsCommandEnabled(item.id))
            continue;
        // The general answer is narrowed for the moment: undo needs something to undo, and cut,
        // copy and clear need a selection.
        bool enabled = IsCommandEnabled(item.id);
        if (item.id == CmdUndo)
            enabled = enabled && lineEdit()->isUndoAvailable();
        if (!selection && (item.id == CmdCut || item.id == CmdCopy || item.id == CmdClear))
            enabled = false;
        request.items.push_back({item.id, item.text, enabled, false});
    }
    // This entry is added in code after those of the resource, with a check mark while the spin
    // buttons are shown.
    request.items.push_back(
        {CmdToggleSpin, platform::LoadText(TextSpinButtons), true, m_owner->spinButtonsShown()});
    const unsigned chosen = platform::CurrentUserInteraction().PopupMenu(request);
    // 0 means the menu was closed without a choice; the bars are redrawn in either case.
    if (chosen != 0)
        OnEditCommand(chosen);
    bar->owner()->redraw();
}
