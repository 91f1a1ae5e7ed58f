#pragma once
// The undo (1115) and redo (1117) buttons of the toolbars: the button does one step; the list
// under its arrow shows the steps, the next first, with a count below. Pointing at a line selects
// it and every line above it, so what a click does is what the list shows selected.

#include "frame/zr_command_bars.h"
#include "platform/ui/bar_controls.h"

class CUndoListPopup : public CZRControlButton {
public:
    static constexpr unsigned kUndo = 1115, kRedo = 1117;
    static constexpr int kListWidth = 350, kLabelWidth = 200, kMinLines = 1, kMaxLines = 20;

    CUndoListPopup(ui::CommandBar* parent, unsigned id);
    ui::ListBoxControl* List() const { return m_list; }
    ui::StaticControl* CountLabel() const { return m_label; }
    bool IsUndo() const { return id() == kUndo; }

    // The list opens: it shows the steps of the active drawing, none selected.
    void OnListOpened();
    // The selection changed: the label counts the lines selected.
    void OnListSelectionChanged();
    // A line was clicked: as many steps as lines are selected.
    void OnListExecuted();

private:
    void ShowCount(int count);
    ui::ListBoxControl* m_list = nullptr;
    ui::StaticControl* m_label = nullptr;
};
