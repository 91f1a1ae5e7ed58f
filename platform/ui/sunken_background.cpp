/*
 * Paints a widget's background from an event filter, which draws when a paint event arrives and
 * then lets the widget paint its content on top. The filter is a child of the widget, so it dies
 * with it, and its object name marks the widget as already set up.
 */
#include "platform/ui/sunken_background.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>
#include <qdrawutil.h>

namespace ui {

namespace {

const QString kFilterName = QStringLiteral("sunkenBackground");

class SunkenBackground : public QObject {
public:
    explicit SunkenBackground(QWidget* widget) : QObject(widget) { setObjectName(kFilterName); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched == parent()) {
            auto* widget = static_cast<QWidget*>(watched);
            QPainter painter(widget);
            const QPalette& colours = widget->palette();
            painter.fillRect(widget->rect(), colours.brush(QPalette::Base));
            if (widget->height() > 0)
                qDrawWinPanel(&painter, widget->rect(), colours, true);
        }
        // False lets the paint event go on to the widget, whose own drawing then lands over the
        // background.
        return false;
    }
};

} // namespace

void setSunkenBackground(QWidget* widget) {
    if (!widget || widget->findChild<QObject*>(kFilterName, Qt::FindDirectChildrenOnly))
        return;
    widget->setAutoFillBackground(false);
    widget->installEventFilter(new SunkenBackground(widget));
    widget->update();
}

} // namespace ui
