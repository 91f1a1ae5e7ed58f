#pragma once
// The tool windows opened at run time (library, folder, PDM and add-on windows): each is a
// clip-art view in a docking pane of its own, with an id of 11000-20999.

#include "kernel_api/cartula_api.h"
#include "platform/ui/docking.h"
#include "platform/ui/message.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

class CClipartView;
class CMainFrame;
class CZRLibrary;

// A free pane id: 11000 plus the run of ids in use from 11000 on (the window left out does not
// count), 0 past 20999. Ids of other windows outside the range are not in the way.
unsigned AllocateToolWindowId(const CClipartView* leaveOut);
// The lowest free id of the ids in use, as above.
unsigned FirstFreeToolWindowId(std::vector<unsigned> ids);

// Gives the view a pane of its own (its window made when it has none), docked with `attachTo` or
// floating at `at` with `size` (defaults (100, 100) and 320 x 240). Null without a main frame, a
// free id, a window or a pane.
ui::DockingPane* CreateToolWindowPane(CClipartView* view, const QString& title, ui::DockingPane* attachTo,
                                      const QPoint* at, const QSize* size, ui::DockDirection direction);
// Asks for a folder and opens a folder window on it; null when cancelled or on failure.
CClipartView* OpenFolderWindow();
// A folder window on the folder, floating at (100, 100), 320 x 240; null on failure.
CClipartView* OpenFolderWindowOn(QString folder);
// A PDM browser of the folder's document, floating, titled with message 3393; null on failure.
CClipartView* OpenCartulaBrowserWindow(int rootId, CartulaHandle folder, int classRoot);
// The add-on window of that name and kind, reused or made; null on failure.
CClipartView* FindOrCreateToolWindow(const QString& name, int kind, const QString& title, const QRect* rect,
                                     ui::DockingPane* attachTo, ui::DockDirection direction);
// The pane add-on windows dock beside: the first of the fixed panes of commands 785, 783 and 782
// that exists, none when it floats.
ui::DockingPane* ToolWindowDockPane(const CMainFrame& frame);
// True when the first such window with a pane has it neither closed nor auto-hidden.
bool IsToolWindowVisible(const QString& name, int kind);
void ShowToolWindow(const QString& name, int kind, bool show);

// PDM mode on: each PDM browser makes its control again; off: they go with their panes.
void RefreshCartulaBrowserWindows();
void CloseCartulaBrowserWindows(CMainFrame& frame);
// The main frame goes: every tool window lets go of its content and is deleted.
void DestroyAllToolWindows();
// Around loading the layout's panes: tool windows give their panes up, add-on windows get theirs
// back afterwards in the state they had.
void ReleaseToolWindowsForLayout(CMainFrame& frame);
void RestoreToolWindowsAfterLayout(CMainFrame& frame);
