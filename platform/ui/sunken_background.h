#pragma once
// The background of an empty pane: the window colour inside a sunken edge, 2 pixels wide, that
// shows around what is laid in 2 pixels from the sides.

class QWidget;

namespace ui {

// From now on the widget paints that background itself; a second call changes nothing.
void setSunkenBackground(QWidget* widget);

} // namespace ui
