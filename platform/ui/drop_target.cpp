#include "platform/ui/drop_target.h"

#include "platform/ui/messages.h"
#include "platform/ui/window.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace ui {

namespace {

Qt::DropAction QtAction(DropEffect effect) {
    return effect == DropEffect::Move ? Qt::MoveAction : Qt::CopyAction;
}

class DropFilter : public QObject {
public:
    DropFilter(Window& window, DropTarget* target) : m_window(window), m_target(target) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_window.widget())
            return false;
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            const QPoint at = m_window.widget()->mapToGlobal(drag->position().toPoint());
            DropEffect effect = DropEffect::None;
            if (!localFiles(*drag->mimeData()).isEmpty())
                effect = DropEffect::Copy;
            else if (m_target) {
                // Entering draws the drag image; whether a drop is taken is the move's decision.
                if (event->type() == QEvent::DragEnter)
                    m_target->OnDragEnter(*drag->mimeData(), at);
                effect = m_target->OnDragOver(*drag->mimeData(), at);
            }
            if (effect == DropEffect::None) {
                drag->ignore();
            } else {
                drag->setDropAction(QtAction(effect));
                drag->accept();
            }
            return true;
        }
        case QEvent::DragLeave:
            if (m_target)
                m_target->OnDragLeave();
            return true;
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QPoint at = m_window.widget()->mapToGlobal(drop->position().toPoint());
            const QStringList files = localFiles(*drop->mimeData());
            DropEffect effect = DropEffect::None;
            if (!files.isEmpty()) {
                m_window.send(msg::DropFiles, 0, 0, DroppedFiles{files, at});
                effect = DropEffect::Copy;
            } else if (m_target) {
                effect = m_target->OnDrop(*drop->mimeData(), at);
            }
            drop->setDropAction(QtAction(effect));
            drop->setAccepted(effect != DropEffect::None);
            return true;
        }
        default:
            return false;
        }
    }

private:
    Window& m_window;
    DropTarget* m_target;
};

} // namespace

void acceptDrops(Window& window, DropTarget* target) {
    QWidget* widget = window.widget();
    if (!widget)
        return;
    widget->setAcceptDrops(true);
    auto* filter = new DropFilter(window, target);
    filter->setParent(widget);
    widget->installEventFilter(filter);
}

QStringList localFiles(const QMimeData& data) {
    QStringList files;
    for (const QUrl& url : data.urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    return files;
}

Window* windowFromPoint(QPoint screenPoint) {
    return Window::fromWidget(QApplication::widgetAt(screenPoint));
}

} // namespace ui
