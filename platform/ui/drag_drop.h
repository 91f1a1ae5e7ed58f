#pragma once
// Library objects dragged between the program's windows. The data carries only the kind of the
// dragged items (a named format) and the identity of the window they come from; the items
// themselves travel in the kernel's clip object. A drop target of these formats derives
// CWSGDragDropInterface; data of these formats that another process offers is never taken, since
// its clip object is not ours.

#include "platform/ui/drop_target.h"

#include <QMimeData>
#include <QPixmap>

#include <functional>
#include <memory>
#include <optional>

namespace ui {

// A window identity for drag payloads, unique within the process (never an address, which a
// later window may reuse).
qint64 NewDragIdentity();

// Data made by this process for a drag of library objects: the payload (the identity as decimal
// text in UTF-16 with a terminating NUL) under exactly one format.
class LocalDragData : public QMimeData {
public:
    LocalDragData(const QString& format, qint64 identity);
};

// The identity in the data under the format; none when it is missing, empty or not a number.
std::optional<qint64> ReadDragIdentity(const QMimeData& data, const QString& format);
// True for data this process made (a drag from another process has no source here).
bool IsLocalDragData(const QMimeData& data);

// Runs a drag from the widget with copy and move allowed; the effect of the drop that was taken,
// None when no target took it. The image follows the pointer with its corner at the hot spot.
using DragRunner =
    std::function<DropEffect(QWidget* source, std::unique_ptr<QMimeData> data, const QPixmap& image)>;
DropEffect RunDrag(QWidget* source, std::unique_ptr<QMimeData> data, const QPixmap& image = {});
// Replaces how drags run (tests: a drop delivered by events); returns the previous runner.
DragRunner SetDragRunner(DragRunner runner);

} // namespace ui

// MK_ bits of the key state handed to the drop operations.
enum : unsigned { MK_LBUTTON = 0x1, MK_RBUTTON = 0x2, MK_SHIFT = 0x4, MK_CONTROL = 0x8 };

// The drop-target side of a library-browser window. Points are in the client coordinates of the
// widget the event reached.
class CWSGDragDropInterface : public ui::DropTarget {
public:
    // Makes the window's widget (or one of its views) a target of the drags; files from the
    // desktop dropped there go on to the main window.
    void RegisterDropTarget(ui::Window& window, QWidget* receiver = nullptr);

    virtual ui::DropEffect OnWSGDragEnter(const QMimeData& data, unsigned keyState, QPoint point) = 0;
    virtual void OnWSGDragLeave() {}
    virtual ui::DropEffect OnWSGDragOver(const QMimeData& data, unsigned keyState, QPoint point) = 0;
    virtual bool OnWSGDrop(const QMimeData& data, ui::DropEffect effect, QPoint point) = 0;

    // Copy while Ctrl is held, otherwise move.
    static ui::DropEffect EffectByKeys(unsigned keyState) {
        return keyState & MK_CONTROL ? ui::DropEffect::Copy : ui::DropEffect::Move;
    }
    // True when the data offers one of the library formats.
    static bool HasLibraryFormat(const QMimeData& data);

private:
    ui::DropEffect OnDragEnter(const QMimeData& data, QPoint screenPoint) final;
    ui::DropEffect OnDragOver(const QMimeData& data, QPoint screenPoint) final;
    void OnDragLeave() final;
    ui::DropEffect OnDrop(const QMimeData& data, QPoint screenPoint) final;
    unsigned KeyState() const;
    bool Refused(const QMimeData& data) const;
};
