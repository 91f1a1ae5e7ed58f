/*
 * Fills and runs the drop-down list of the undo and redo buttons. Opening the popup reads the step
 * names from the active document, pointing at rows updates the selection and the count, and a
 * click runs that many steps as one call. The list control only reports to its owner; the owner
 * reads the number back from the list's selection.
 */
#include "frame/undo_list_popup.h"

#include "frame/frame_host.h"
#include "kernel_api/documents/undo_commands.h"
#include "platform/core/texts.h"

#include <QLabel>
#include <QListWidget>

namespace {

constexpr unsigned kUndoCountFormat = 12866, kRedoCountFormat = 12867;

// Selects first and notifies second, because the owner counts the selected lines. Pointing at the
// third line shows 3, and clicking it undoes or redoes 3 steps.
class CUndoList : public ui::ListBoxControl {
public:
    CUndoList(ui::CommandBar* parent, CUndoListPopup& owner)
        : ui::ListBoxControl(parent, owner.id(), CUndoListPopup::kListWidth), m_owner(owner) {
        setVisibleLines(CUndoListPopup::kMinLines, CUndoListPopup::kMaxLines);
    }

protected:
    void onRowPointed(int row) override {
        selectThrough(row);
        m_owner.OnListSelectionChanged();
    }
    void onRowClicked(int row) override {
        selectThrough(row);
        m_owner.OnListExecuted();
    }

private:
    CUndoListPopup& m_owner;
};

} // namespace

CUndoListPopup::CUndoListPopup(ui::CommandBar* parent, unsigned id)
    : CZRControlButton(parent, ui::ControlType::SplitButtonPopup, id) {
    ui::CommandBar* popup = popupBar();
    // The popup bar holds the controls; the raw pointers kept here are valid only as long as it
    // does.
    m_list =
        static_cast<ui::ListBoxControl*>(popup->insertControl(std::make_shared<CUndoList>(popup, *this)));
    auto label = std::make_shared<ui::StaticControl>(popup, id, 0);
    label->setWidth(kLabelWidth);
    m_label = static_cast<ui::StaticControl*>(popup->insertControl(std::move(label)));
    // Steps are read at each opening, since the document may have changed since the last one.
    popup->setBeforeShow([this] { OnListOpened(); });
}

void CUndoListPopup::OnListOpened() {
    CVek32Doc* document = GetFrameHost().ActiveDocument();
    if (!document)
        return;
    QStringList steps;
    (IsUndo() ? update_undo : update_redo)(&steps, document, nullptr);
    m_list->setTexts(steps);
    ShowCount(0);
}

void CUndoListPopup::OnListSelectionChanged() {
    ShowCount(m_list->selectedCount());
}

void CUndoListPopup::OnListExecuted() {
    CVek32Doc* document = GetFrameHost().ActiveDocument();
    // Taken before the menu closes, so that closing cannot affect the number.
    const int steps = m_list->selectedCount();
    m_list->closeMenu();
    if (!document || steps == 0)
        return;
    // A running command ends first, so that it keeps no point of what is undone.
    GetFrameHost().CancelAllCommands(nullptr);
    (IsUndo() ? undo_group : redo_group)(document, steps);
}

void CUndoListPopup::ShowCount(int count) {
    m_label->label()->setText(platform::LoadText(IsUndo() ? kUndoCountFormat : kRedoCountFormat).arg(count));
}
