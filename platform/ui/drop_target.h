#pragma once
// Drops onto a window. Files dragged from the desktop reach it as msg::DropFiles (local files
// only; remote addresses are left out); other data goes to the window's drop target, which says
// what a drop would do.

#include <QPoint>
#include <QStringList>

class QMimeData;
class QWidget;

namespace ui {

class Window;

// The payload of msg::DropFiles: the files in drop order and the drop point on the screen.
struct DroppedFiles {
    QStringList files;
    QPoint screenPoint;
};

enum class DropEffect { None = 0, Copy = 1, Move = 2 };

// What the event being handled says beyond the data and the point.
struct DragState {
    QWidget* receiver = nullptr;          // the widget the event reached
    QPoint clientPoint;                   // in the receiver's coordinates
    Qt::KeyboardModifiers modifiers;      // the keys held
    DropEffect effect = DropEffect::None; // the drop's effect: the last drag-over's answer
};

class DropTarget {
public:
    virtual ~DropTarget() = default;
    virtual DropEffect OnDragEnter(const QMimeData& data, QPoint screenPoint) = 0;
    virtual DropEffect OnDragOver(const QMimeData& data, QPoint screenPoint) = 0;
    virtual void OnDragLeave() = 0;
    virtual DropEffect OnDrop(const QMimeData& data, QPoint screenPoint) = 0;

    // Valid during the calls above.
    const DragState& dragState() const { return m_state; }

private:
    friend class DropFilter;
    DragState m_state;
};

// From now on the window takes dropped files and, with a target, other dragged data. The target
// must outlive the window's widget. An item view takes them on its viewport.
void acceptDrops(Window& window, DropTarget* target = nullptr);
// The same for one widget (each view of a control with several); files from the desktop go to
// `filesTo`, without one to the main window.
void acceptDrops(QWidget* receiver, DropTarget* target, Window* filesTo = nullptr);

// The local files among the data's addresses, in order.
QStringList localFiles(const QMimeData& data);

// The window under a point of the screen: the innermost of our windows there; null when none.
Window* windowFromPoint(QPoint screenPoint);

} // namespace ui
