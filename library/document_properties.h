#pragma once
// The properties of a drawing file, shown to the user.

#include <QString>

namespace ui {
class Window;
}

// Shows the file's properties with the window as parent; 0 for an empty or missing path.
int ShowDocumentProperties(const QString& path, ui::Window* parent);
