/*
 * Lets the base tip handle a left press, then sends the same press to the view, mapped from tip to
 * screen to viewport coordinates.
 */
#include "library/ws_list_tip.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>

void CWSGListTip::OnLButtonDown(const QPoint& tipPoint, Qt::KeyboardModifiers modifiers) {
    QAbstractItemView* view = owner();
    if (!view)
        return;
    // Mapped first, while the tip is still where it was clicked.
    const QPoint global = tipWidget()->mapToGlobal(tipPoint);
    ListTip::OnLButtonDown(tipPoint, modifiers);
    QWidget* target = view->viewport();
    const QPointF local = target->mapFromGlobal(global);
    QMouseEvent press(QEvent::MouseButtonPress, local, QPointF(global), Qt::LeftButton, Qt::LeftButton,
                      modifiers);
    QCoreApplication::sendEvent(target, &press);
}
