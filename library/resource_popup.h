#pragma once
// A popup menu of the resource module: one of a menu resource's sub-menus, run through the
// application; the entries take their states from the owner's handlers and the chosen command
// goes to the owner.

#include <QPoint>

namespace ui {
class Window;
}

void TrackResourcePopup(unsigned menuId, int subMenu, const QPoint& screenPoint, ui::Window* owner);
