#pragma once
// Drops onto a window. Files dragged from the desktop reach it as msg::DropFiles (local files
// only; remote addresses are left out); other data goes to the window's drop target, which says
// what a drop would do.

#include <QPoint>
#include <QStringList>

class QMimeData;

namespace ui {

class Window;

// The payload of msg::DropFiles: the files in drop order and the drop point on the screen.
struct DroppedFiles {
    QStringList files;
    QPoint screenPoint;
};

enum class DropEffect { None = 0, Copy = 1, Move = 2 };

class DropTarget {
public:
    virtual ~DropTarget() = default;
    virtual DropEffect OnDragEnter(const QMimeData& data, QPoint screenPoint) = 0;
    virtual DropEffect OnDragOver(const QMimeData& data, QPoint screenPoint) = 0;
    virtual void OnDragLeave() = 0;
    virtual DropEffect OnDrop(const QMimeData& data, QPoint screenPoint) = 0;
};

// From now on the window takes dropped files and, with a target, other dragged data. The target
// must outlive the window's widget.
void acceptDrops(Window& window, DropTarget* target = nullptr);

// The local files among the data's addresses, in order.
QStringList localFiles(const QMimeData& data);

// The window under a point of the screen: the innermost of our windows there; null when none.
Window* windowFromPoint(QPoint screenPoint);

} // namespace ui
