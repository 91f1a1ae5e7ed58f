/*
 * Builds a splitter of one or two panes on QSplitter, with a custom handle that reports mouse and
 * key events to the owning Splitter as a drag. create() comes first, then setFirstPane() and
 * split(); unsplit() returns to one pane. second_ and layout_ change together, so a layout other
 * than Single means there is a second pane. A drag saves the pane sizes at its start, and
 * StopTracking either leaves the new sizes or puts the saved ones back.
 */
#include "platform/ui/splitter.h"

#include <QMouseEvent>
#include <QSplitter>
#include <QSplitterHandle>

namespace ui {

// The bar: a press starts the drag, a release ends it accepted, Escape ends it cancelled.
class SplitterBar : public QSplitterHandle {
public:
    SplitterBar(Splitter& owner, Qt::Orientation orientation, QSplitter* parent)
        : QSplitterHandle(orientation, parent), owner_(owner) {}

protected:
    void mousePressEvent(QMouseEvent* event) override {
        // Tracking starts before the base class sees the press, so the saved sizes are those from
        // before any movement.
        if (event->button() == Qt::LeftButton)
            owner_.startTracking();
        QSplitterHandle::mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        // The base class moves the panes first; only then does firstPaneSize() give the position
        // that belongs to this event.
        QSplitterHandle::mouseMoveEvent(event);
        if (owner_.isTracking())
            owner_.trackPosition_ = owner_.firstPaneSize();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The base class finishes its move before StopTracking runs, so an override reads the
        // final sizes.
        QSplitterHandle::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && owner_.isTracking())
            owner_.StopTracking(true);
    }
    void keyPressEvent(QKeyEvent* event) override {
        // Cancelling clears the tracking flag, so the button release that follows does not accept
        // the same drag.
        if (event->key() == Qt::Key_Escape && owner_.isTracking())
            owner_.StopTracking(false);
        QSplitterHandle::keyPressEvent(event);
    }

private:
    Splitter& owner_;
};

namespace {

class SplitterWidget : public QSplitter {
public:
    SplitterWidget(Splitter& owner, QWidget* parent) : QSplitter(parent), owner_(owner) {}

protected:
    // QSplitter calls this itself when it needs a handle for a pane, which is how its bars come to
    // know the owner.
    QSplitterHandle* createHandle() override { return new SplitterBar(owner_, orientation(), this); }

private:
    Splitter& owner_;
};

} // namespace

bool Splitter::create(Window* parent, unsigned controlId) {
    if (widget() || !parent || !parent->widget())
        return false;
    auto* splitter = new SplitterWidget(*this, parent->widget());
    // Opaque resizing changes the pane sizes during the drag, and the handle reads its position
    // from them.
    splitter->setOpaqueResize(true);
    splitter->setChildrenCollapsible(false);
    splitter->setHandleWidth(barSize());
    setControlId(controlId);
    attachWidget(splitter, QStringLiteral("Splitter"));
    return true;
}

QSplitter* Splitter::splitterWidget() const {
    return static_cast<QSplitter*>(widget());
}

void Splitter::setFirstPane(Window* pane) {
    first_ = pane;
    // Index 0 keeps this pane ahead of a second one. Before create() there is no splitter, so the
    // pane is stored but not inserted.
    if (QSplitter* splitter = splitterWidget(); splitter && pane && pane->widget())
        splitter->insertWidget(0, pane->widget());
}

int Splitter::clientWidth() const {
    return widget() ? widget()->width() : 0;
}

int Splitter::clientHeight() const {
    return widget() ? widget()->height() : 0;
}

bool Splitter::split(Layout layout, int size) {
    QSplitter* splitter = splitterWidget();
    if (!splitter || layout == Single || second_)
        return false;
    const bool columns = layout == Columns;
    const int total = columns ? clientWidth() : clientHeight();
    // The second pane gets what the first and the bar leave: 304 wide with size 100 gives 304 -
    // 100 - 4 = 200. The result never goes below 0.
    const QSize secondSize = columns ? QSize(std::max(0, total - size - barSize()), clientHeight())
                                     : QSize(clientWidth(), std::max(0, total - size - barSize()));
    splitter->setOrientation(columns ? Qt::Horizontal : Qt::Vertical);
    Window* second = CreateSecondPane(layout, secondSize);
    if (!second || !second->widget())
        return false;
    // second_ and layout_ are set only once the pane has a widget, so after a failure layout() is
    // still Single and split() can be tried again.
    second_ = second;
    layout_ = layout;
    splitter->addWidget(second->widget());
    splitter->setSizes({size, std::max(0, total - size - barSize())});
    return true;
}

void Splitter::unsplit() {
    if (!second_)
        return;
    // The drag ends without a call to StopTracking, as the saved sizes describe two panes.
    if (tracking_)
        tracking_ = false;
    // The state is cleared before the pane is destroyed, so code run by DeleteSecondPane already
    // sees a single pane and a nested unsplit() returns at once.
    second_ = nullptr;
    layout_ = Single;
    DeleteSecondPane();
}

int Splitter::firstPaneSize() const {
    QSplitter* splitter = splitterWidget();
    if (!splitter || layout_ == Single)
        return 0;
    return splitter->sizes().value(0);
}

void Splitter::startTracking() {
    if (!splitterWidget() || layout_ == Single)
        return;
    sizesBefore_ = splitterWidget()->sizes();
    trackPosition_ = firstPaneSize();
    tracking_ = true;
}

void Splitter::trackTo(int position) {
    QSplitter* splitter = splitterWidget();
    if (!tracking_ || !splitter)
        return;
    // The bar's own width is not shared out: at 304 wide the panes have 300, so a position of 350
    // becomes 300 and the second pane is asked to take 0.
    const int total = (layout_ == Columns ? clientWidth() : clientHeight()) - barSize();
    position = std::clamp(position, 0, std::max(0, total));
    splitter->setSizes({position, total - position});
    trackPosition_ = position;
}

void Splitter::StopTracking(bool accept) {
    if (!tracking_)
        return;
    // Clearing the flag first makes a second call for the same drag do nothing.
    tracking_ = false;
    if (!accept && splitterWidget())
        splitterWidget()->setSizes(sizesBefore_);
}

} // namespace ui
