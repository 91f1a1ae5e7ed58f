#pragma once
// Editing the bars by hand while the user customizes them: controls dragged onto a toolbar, the
// menu bar or an open menu go in where they are dropped; a button dragged off every bar goes.

#include "platform/ui/command_bars.h"

#include <QPoint>

#include <functional>
#include <memory>

namespace ui {

// The format of a dragged control; the data carries no more than who made it.
inline constexpr char kControlDragFormat[] = "application/x-ostrel-bar-control";

// Copies a control onto a bar at index (-1: at the end): its kind, id, texts, group mark and
// style, and for a popup, when `recursive`, the controls of the bar it opens, at any depth. The
// control is made by the bars' collection, so it is of the class the collection makes.
Control* copyControl(const Control& from, CommandBar& to, int index = -1, bool recursive = true);
// Where a control dropped at a point of the bar's control widget goes in.
int dropIndexAt(const CommandBar& bar, QPoint local);
// The user changed the bar (a toolbar, the menu bar or a popup of theirs) by hand: the bar it
// belongs to keeps its controls whole in a layout from now on.
void markCustomized(CommandBar& bar);
// Every bar of the collection and the popups of their controls, at any depth.
std::vector<CommandBar*> allBars(const CommandBars& bars);

// A control taken from a list of commands (no source bar) or from a bar; dragged off every bar
// a bar's control goes, dropped on a bar it moves there (or is copied, with copy true).
struct ControlDrag {
    const Control* control = nullptr; // lives on its bar or list until the drag ends
    CommandBar* source = nullptr;
};
// Runs the drag from a widget (ui::RunDrag); true when a bar took the control.
bool dragControl(QWidget* from, const ControlDrag& drag);
// What a drop on the bar's control widget at the point does with the drag under way; the copy
// or null when there is none.
Control* dropDraggedControl(CommandBar& bar, QPoint local, bool copy);

// The commands of a control's menu while customizing (its image: paste, reset, edit, change).
inline constexpr unsigned kPasteButtonImage = 9127, kResetButtonImage = 9128, kEditButtonImage = 9129,
                          kChangeButtonImage = 9130;
// What the customizer does with a command of a control's menu.
using ControlMenuHandler = std::function<void(Control&, unsigned command)>;

// While on, the collection's bars take part: a left drag of a control starts a control drag,
// clicks run nothing, hovering over a menu bar's popup during a drag opens it, and a right click
// on a control offers the image commands to the handler.
void setBarsCustomizing(CommandBars& bars, bool on, ControlMenuHandler onControlMenu = {});

} // namespace ui
