/*
 * Shows a row of text panes in a frame's status bar, each pane a QLabel held as a permanent widget
 * of a QStatusBar. create() must come first, then setIndicators() makes the panes, and
 * setPaneInfo() gives each its id, style and width. A pane's index is its place in panes_, and the
 * labels are kept in that same order on the bar. Calls with an index out of range do nothing or
 * return an empty result.
 */
#include "platform/ui/status_bar.h"

#include "platform/ui/frame_window.h"

#include <QLabel>
#include <QStatusBar>

#include <algorithm>

namespace ui {

StatusBar::StatusBar() = default;
StatusBar::~StatusBar() = default;

bool StatusBar::create(FrameWindow* frame, unsigned controlId) {
    if (widget() || !frame || !frame->mainWidget())
        return false;
    auto* bar = new QStatusBar;
    bar->setSizeGripEnabled(true);
    setControlId(controlId);
    attachWidget(bar, QStringLiteral("StatusBar"));
    frame->setStatusBar(this);
    return true;
}

QStatusBar* StatusBar::statusWidget() const {
    // Null before create(), which is what the callers test for.
    return qobject_cast<QStatusBar*>(widget());
}

bool StatusBar::setIndicators(const std::vector<unsigned>& ids) {
    QStatusBar* bar = statusWidget();
    if (!bar)
        return false;
    // Deleting a label also takes it off the status bar, so the old panes leave nothing behind
    // when the new set is built.
    for (Pane& p : panes_)
        delete p.label;
    panes_.clear();
    for (unsigned id : ids) {
        Pane p;
        p.id = id;
        p.label = new QLabel(bar);
        p.label->setObjectName(QStringLiteral("pane%1").arg(id));
        bar->addPermanentWidget(p.label, 0);
        panes_.push_back(p);
    }
    return true;
}

// When two panes share an id, the one with the lower index is found.
int StatusBar::commandToIndex(unsigned id) const {
    for (int i = 0; i < paneCount(); ++i)
        if (panes_[i].id == id)
            return i;
    return -1;
}

int StatusBar::StretchOf(const Pane& pane) {
    // A stretching pane's width serves as its weight: widths 200 and 100 share the free space two
    // to one. The minimum of 1 keeps a pane of width 0 stretching, since 0 marks a fixed pane.
    return (pane.style & panestyle::Stretch) ? std::max(pane.width, 1) : 0;
}

void StatusBar::layoutPane(Pane& pane) {
    QStatusBar* bar = statusWidget();
    if (!bar || !pane.label)
        return;
    // A stretching pane shares the free width in proportion to its own and cuts its text rather
    // than hold the frame wider than the user makes it; a fixed pane keeps its width.
    if (pane.style & panestyle::Stretch) {
        // An earlier setFixedWidth set both limits to the same value, so both must be lifted
        // before the pane can stretch.
        pane.label->setMinimumWidth(0);
        pane.label->setMaximumWidth(QWIDGETSIZE_MAX);
        // Ignored leaves the text's size hint out of the layout, so a long text cannot widen the
        // pane.
        pane.label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    } else {
        pane.label->setFixedWidth(pane.width);
        pane.label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    }
    pane.label->setFrameShape(QFrame::StyledPanel);
    pane.label->setFrameShadow(pane.style & panestyle::PopOut ? QFrame::Raised : QFrame::Sunken);
    // Qt takes a widget's stretch only as it is added, and keeps permanent widgets in insertion
    // order: a new stretch re-adds every pane in pane order.
    if (pane.stretch == StretchOf(pane))
        return;
    for (Pane& p : panes_) {
        // Re-adding only the middle of three panes would put it last. Removing a widget also hides
        // it, hence the show() below.
        bar->removeWidget(p.label);
        p.stretch = StretchOf(p);
        bar->addPermanentWidget(p.label, p.stretch);
        p.label->show();
    }
}

void StatusBar::setPaneInfo(int index, unsigned id, unsigned style, int width) {
    if (index < 0 || index >= paneCount())
        return;
    Pane& p = panes_[index];
    // The id is replaced too, so commandToIndex() finds the pane under the new one from now on.
    p.id = id;
    p.style = style;
    p.width = width;
    layoutPane(p);
}

void StatusBar::setPaneText(int index, const QString& text) {
    if (index >= 0 && index < paneCount() && panes_[index].label)
        panes_[index].label->setText(text);
}

QString StatusBar::paneText(int index) const {
    return index >= 0 && index < paneCount() && panes_[index].label ? panes_[index].label->text() : QString();
}

QRect StatusBar::paneRect(int index) const {
    // The rectangle is in the status bar's co-ordinates, not the frame's or the screen's.
    return index >= 0 && index < paneCount() && panes_[index].label ? panes_[index].label->geometry()
                                                                    : QRect();
}

QWidget* StatusBar::paneWidget(int index) const {
    return index >= 0 && index < paneCount() ? panes_[index].label : nullptr;
}

void StatusBar::updateAllPanes() {
    // This only schedules a repaint; texts and widths stay as they were set.
    if (QStatusBar* bar = statusWidget())
        bar->update();
}

} // namespace ui
