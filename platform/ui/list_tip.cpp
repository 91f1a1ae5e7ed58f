/*
 * Shows an item's whole text in a label laid over the item when the viewport cuts it off. Mouse
 * moves on the viewport reach eventFilter, and ShowFor then decides afresh from the item under the
 * pointer whether the label shows or hides. The same filter watches the label, which takes over
 * the mouse once it covers the item.
 */
#include "platform/ui/list_tip.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>

namespace ui {

ListTip::ListTip(QAbstractItemView* view) : QObject(view), view_(view) {
    tip_ = new QLabel(view, Qt::ToolTip | Qt::FramelessWindowHint);
    tip_->setAutoFillBackground(true);
    tip_->setBackgroundRole(QPalette::ToolTipBase);
    tip_->setForegroundRole(QPalette::ToolTipText);
    tip_->installEventFilter(this);
    view->viewport()->installEventFilter(this);
    // Without tracking, moves would arrive only while a button is held.
    view->viewport()->setMouseTracking(true);
}

ListTip::~ListTip() = default;

bool ListTip::isShown() const {
    return tip_->isVisible();
}

QString ListTip::shownText() const {
    return isShown() ? tip_->text() : QString();
}

void ListTip::hide() {
    tip_->hide();
}

void ListTip::OnLButtonDown(const QPoint&, Qt::KeyboardModifiers) {
    hide();
}

void ListTip::ShowFor(const QPoint& viewportPoint) {
    const QModelIndex index = view_->indexAt(viewportPoint);
    if (!index.isValid()) {
        hide();
        return;
    }
    const QString text = index.data(Qt::DisplayRole).toString();
    const QRect itemRect = view_->visualRect(index);
    // The text starts after the icon; only a text that runs past the viewport is clipped.
    const int iconWidth = view_->iconSize().width() + 8;
    const int textWidth = QFontMetrics(view_->font()).horizontalAdvance(text);
    const int textLeft = itemRect.left() + iconWidth;
    // With 16-pixel icons, an item at left 0 and a text 180 wide, the text ends at 24 + 180 = 204,
    // so a 200-pixel viewport shows the tip and a 204-pixel one does not.
    if (text.isEmpty() || textLeft + textWidth <= view_->viewport()->width()) {
        hide();
        return;
    }
    tip_->setFont(view_->font());
    tip_->setText(text);
    tip_->adjustSize();
    // The tip is a top-level window, so it needs screen coordinates.
    tip_->move(view_->viewport()->mapToGlobal(QPoint(textLeft, itemRect.top())));
    tip_->show();
}

bool ListTip::eventFilter(QObject* watched, QEvent* event) {
    if (!view_)
        return false;
    if (watched == tip_) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                OnLButtonDown(mouse->position().toPoint(), mouse->modifiers());
                return true;
            }
        }
        if (event->type() == QEvent::Leave)
            hide();
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseMove:
        ShowFor(static_cast<QMouseEvent*>(event)->position().toPoint());
        break;
    case QEvent::Leave:
    case QEvent::Hide:
    case QEvent::Wheel:
        // A tip appearing under the pointer makes the viewport get a Leave; hiding it then would
        // make it flicker.
        if (!tip_->underMouse())
            hide();
        break;
    default:
        break;
    }
    return false;
}

} // namespace ui
