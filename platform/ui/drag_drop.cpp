/*
 * Carries library drags from source to target within the process. LocalDragData packs a window
 * identity under a format name, RunDrag hands it to the current runner, and ReadDragIdentity
 * unpacks it on the other side. On the receiving side CWSGDragDropInterface turns the general drop
 * calls into the OnWSG ones, taking point, modifiers and effect from dragState(), which the event
 * filter fills before each enter, over and drop call.
 */
#include "platform/ui/drag_drop.h"

#include "platform/ui/window.h"

#include <QAbstractScrollArea>
#include <QDrag>

#include <atomic>

namespace ui {

namespace {

const char* const kLibraryFormats[] = {"Cherteg by Vexlo ver 1.0", "Library by Vexlo ver 1.0",
                                       "Group by Vexlo ver 1.0"};

DropEffect ExecDrag(QWidget* source, std::unique_ptr<QMimeData> data, const QPixmap& image) {
    auto* drag = new QDrag(source);
    // QDrag takes ownership of the data, hence the release.
    drag->setMimeData(data.release());
    if (!image.isNull()) {
        drag->setPixmap(image);
        drag->setHotSpot(QPoint(0, 0));
    }
    const Qt::DropAction done = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    drag->deleteLater();
    return done == Qt::MoveAction   ? DropEffect::Move
           : done == Qt::CopyAction ? DropEffect::Copy
                                    : DropEffect::None;
}

// A function-local static, so the default runner exists by the first use, whichever caller comes
// first.
DragRunner& Runner() {
    static DragRunner runner = ExecDrag;
    return runner;
}

} // namespace

qint64 NewDragIdentity() {
    static std::atomic<qint64> next{1};
    return next++;
}

LocalDragData::LocalDragData(const QString& format, qint64 identity) {
    QByteArray payload;
    const QString text = QString::number(identity);
    // Each character goes low byte first, then two zero bytes end the text: identity 12 gives 31
    // 00 32 00 00 00 in hex.
    for (QChar c : text) {
        payload.append(char(c.unicode() & 0xff));
        payload.append(char(c.unicode() >> 8));
    }
    payload.append(2, '\0');
    setData(format, payload);
}

std::optional<qint64> ReadDragIdentity(const QMimeData& data, const QString& format) {
    if (!data.hasFormat(format))
        return std::nullopt;
    const QByteArray payload = data.data(format);
    QString text;
    // Reads whole pairs up to the NUL or the end of the data; an odd last byte is ignored. Empty
    // text fails the number conversion below and yields no identity.
    for (qsizetype i = 0; i + 1 < payload.size(); i += 2) {
        const char16_t c = char16_t(uchar(payload[i]) | (uchar(payload[i + 1]) << 8));
        if (c == 0)
            break;
        text.append(QChar(c));
    }
    bool ok = false;
    const qint64 identity = text.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return identity;
}

bool IsLocalDragData(const QMimeData& data) {
    // Goes by the object's type, not its contents: the same bytes in a plain QMimeData do not
    // count as local.
    return dynamic_cast<const LocalDragData*>(&data) != nullptr;
}

DropEffect RunDrag(QWidget* source, std::unique_ptr<QMimeData> data, const QPixmap& image) {
    return Runner()(source, std::move(data), image);
}

DragRunner SetDragRunner(DragRunner runner) {
    DragRunner previous = std::move(Runner());
    // An empty runner brings back ExecDrag, so Runner() stays callable.
    Runner() = runner ? std::move(runner) : DragRunner(ExecDrag);
    return previous;
}

} // namespace ui

void CWSGDragDropInterface::RegisterDropTarget(ui::Window& window, QWidget* receiver) {
    if (!receiver) {
        receiver = window.widget();
        // The viewport of an item view is where the pointer's events arrive.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(receiver))
            receiver = area->viewport();
    }
    // A receiver passed in is used as given, without the step to its viewport.
    ui::acceptDrops(receiver, this);
}

bool CWSGDragDropInterface::HasLibraryFormat(const QMimeData& data) {
    for (const char* format : ui::kLibraryFormats)
        if (data.hasFormat(QLatin1String(format)))
            return true;
    return false;
}

unsigned CWSGDragDropInterface::KeyState() const {
    const Qt::KeyboardModifiers keys = dragState().modifiers;
    // The left button bit is set whatever the event says; with Ctrl and Shift held the result is
    // 0x1 | 0x8 | 0x4 = 0xD.
    return MK_LBUTTON | (keys & Qt::ControlModifier ? MK_CONTROL : 0u) |
           (keys & Qt::ShiftModifier ? MK_SHIFT : 0u);
}

bool CWSGDragDropInterface::Refused(const QMimeData& data) const {
    return HasLibraryFormat(data) && !ui::IsLocalDragData(data);
}

ui::DropEffect CWSGDragDropInterface::OnDragEnter(const QMimeData& data, QPoint) {
    return Refused(data) ? ui::DropEffect::None : OnWSGDragEnter(data, KeyState(), dragState().clientPoint);
}

ui::DropEffect CWSGDragDropInterface::OnDragOver(const QMimeData& data, QPoint) {
    return Refused(data) ? ui::DropEffect::None : OnWSGDragOver(data, KeyState(), dragState().clientPoint);
}

void CWSGDragDropInterface::OnDragLeave() {
    // Passed on without the Refused check, so an implementation must cope with a leave for a drag
    // whose enter it never saw.
    OnWSGDragLeave();
}

ui::DropEffect CWSGDragDropInterface::OnDrop(const QMimeData& data, QPoint) {
    if (Refused(data))
        return ui::DropEffect::None;
    // The effect settled before the drop, not one worked out anew from the keys; it is reported
    // back if OnWSGDrop returns true.
    const ui::DropEffect effect = dragState().effect;
    return OnWSGDrop(data, effect, dragState().clientPoint) ? effect : ui::DropEffect::None;
}
