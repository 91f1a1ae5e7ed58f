#pragma once
// What the window system delivers to a toolbar's buttons, for tests of every folder.

#include "platform/ui/command_bars.h"

#include <QTest>
#include <QToolButton>
#include <QWidget>

namespace testmouse {

// The button that shows a control on its toolbar, null when none does.
inline QToolButton* ButtonOf(const ui::Control& control) {
    QWidget* bar = control.parent() ? control.parent()->widget() : nullptr;
    if (bar)
        for (QToolButton* button : bar->findChildren<QToolButton*>())
            if (button->defaultAction() == control.action())
                return button;
    return nullptr;
}

// A double click: a click, then a press that comes with a double-click event, then the release.
inline void DoubleClick(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton);
    QTest::mousePress(widget, Qt::LeftButton);
    QTest::mouseDClick(widget, Qt::LeftButton);
    QTest::mouseRelease(widget, Qt::LeftButton);
}

} // namespace testmouse
