/*
 * Turns Qt's drag events on a widget into calls on a DropTarget, or into a DropFiles message when
 * the data holds local files. acceptDrops puts a DropFilter on the receiver, and the filter
 * handles enter, move, leave and drop before the widget sees them. Files come first: the target is
 * not asked about data that contains any. For other data the filter writes the target's m_state
 * before calling it, and remembers the last effect so that the drop can use it.
 */
#include "platform/ui/drop_target.h"

#include "platform/ui/messages.h"
#include "platform/ui/window.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace ui {

namespace {

Qt::DropAction QtAction(DropEffect effect) {
    // None also maps to copy here; refusal is told through the event's accepted state instead.
    return effect == DropEffect::Move ? Qt::MoveAction : Qt::CopyAction;
}

} // namespace

class DropFilter : public QObject {
public:
    DropFilter(Window* filesTo, QWidget* receiver, DropTarget* target)
        : m_filesTo(filesTo), m_receiver(receiver), m_target(target) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_receiver)
            return false;
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // Valid for both cases, since QDragEnterEvent derives from QDragMoveEvent.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            const QPoint at = m_receiver->mapToGlobal(drag->position().toPoint());
            DropEffect effect = DropEffect::None;
            if (!localFiles(*drag->mimeData()).isEmpty())
                effect = DropEffect::Copy;
            else if (m_target) {
                // Must precede the target's calls, which read the point and modifiers from this
                // state.
                SetState(*drag);
                // Entering draws the drag image; whether a drop is taken is the move's decision.
                if (event->type() == QEvent::DragEnter)
                    m_target->OnDragEnter(*drag->mimeData(), at);
                effect = m_target->OnDragOver(*drag->mimeData(), at);
            }
            // Kept for the drop: if the last move settled on Copy, the drop is a Copy even if the
            // keys have changed since.
            m_lastEffect = effect;
            if (effect == DropEffect::None) {
                drag->ignore();
            } else {
                drag->setDropAction(QtAction(effect));
                drag->accept();
            }
            return true;
        }
        case QEvent::DragLeave:
            m_lastEffect = DropEffect::None;
            if (m_target)
                m_target->OnDragLeave();
            return true;
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QPoint at = m_receiver->mapToGlobal(drop->position().toPoint());
            const QStringList files = localFiles(*drop->mimeData());
            DropEffect effect = DropEffect::None;
            if (!files.isEmpty()) {
                if (Window* to = m_filesTo ? m_filesTo : mainWindow())
                    to->send(msg::DropFiles, 0, 0, DroppedFiles{files, at});
                effect = DropEffect::Copy;
            } else if (m_target) {
                SetState(*drop);
                // A drop with no drag-over before it asks the target first.
                m_target->m_state.effect = m_lastEffect != DropEffect::None
                                               ? m_lastEffect
                                               : m_target->OnDragOver(*drop->mimeData(), at);
                effect = m_target->m_state.effect == DropEffect::None
                             ? DropEffect::None
                             : m_target->OnDrop(*drop->mimeData(), at);
            }
            // Cleared so that the next drag over this receiver does not start with this one's
            // effect.
            m_lastEffect = DropEffect::None;
            drop->setDropAction(QtAction(effect));
            drop->setAccepted(effect != DropEffect::None);
            return true;
        }
        default:
            return false;
        }
    }

private:
    // One target may serve several receivers, so the state is overwritten for each event and names
    // the receiver it belongs to. The point here is in the receiver's coordinates, while the
    // target's calls get a global one.
    void SetState(const QDropEvent& event) {
        m_target->m_state.receiver = m_receiver;
        m_target->m_state.clientPoint = event.position().toPoint();
        m_target->m_state.modifiers = event.modifiers();
        m_target->m_state.effect = DropEffect::None;
    }

    Window* m_filesTo; // the window owning the receiver, or none
    QWidget* m_receiver;
    DropTarget* m_target;
    DropEffect m_lastEffect = DropEffect::None;
};

// The filter is owned by the receiver and goes with it, but it holds the target and the files
// window as plain pointers, so both must outlive its use of them. A second call on the same
// receiver adds another filter; Qt runs the newest first, and as that one consumes the drag
// events, the earlier one no longer gets them.
void acceptDrops(QWidget* receiver, DropTarget* target, Window* filesTo) {
    if (!receiver)
        return;
    receiver->setAcceptDrops(true);
    auto* filter = new DropFilter(filesTo, receiver, target);
    filter->setParent(receiver);
    receiver->installEventFilter(filter);
}

void acceptDrops(Window& window, DropTarget* target) {
    QWidget* widget = window.widget();
    // The viewport of an item view is where the pointer's events arrive.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
        widget = area->viewport();
    acceptDrops(widget, target, &window);
}

QStringList localFiles(const QMimeData& data) {
    QStringList files;
    // Web links are skipped: a file and a link together give one entry, a link alone gives an
    // empty list and so leaves the data to the target.
    for (const QUrl& url : data.urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    return files;
}

Window* windowFromPoint(QPoint screenPoint) {
    // Takes global coordinates; where none of the application's widgets lies, widgetAt gives null
    // and that is what fromWidget receives.
    return Window::fromWidget(QApplication::widgetAt(screenPoint));
}

} // namespace ui
