#pragma once
// The properties of a drawing or picture file, shown to the user.

#include <QString>

namespace ui {
class Window;
}

// The dialog's template id for the user-interaction service.
inline constexpr unsigned kDocumentPropertiesTemplate = 2127;

// Shows the file's place, size, date and summary (a picture: its size in pixels) with the window
// as parent; 0 for an empty path or one that is no file.
int ShowDocumentProperties(const QString& path, ui::Window* parent);
