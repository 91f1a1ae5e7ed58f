#pragma once
// A splitter window of at most two panes, side by side (two columns) or one above the other (two
// rows), with a bar the user drags. The panes move with the bar as it is dragged; when the drag
// ends, StopTracking decides whether the new sizes stay.

#include "platform/ui/window.h"

#include <QList>

class QSplitter;

namespace ui {

class Splitter : public Window {
public:
    enum Layout : int { Single = 0, Columns = 1, Rows = 2 };

    bool create(Window* parent, unsigned controlId);
    // The first pane; it fills the splitter while there is no second.
    void setFirstPane(Window* pane);
    // Splits with the first pane `size` pixels wide (columns) or high (rows); the second pane is
    // made by CreateSecondPane. False when that fails.
    bool split(Layout layout, int size);
    // Removes the second pane (DeleteSecondPane destroys it); one pane is left.
    void unsplit();
    Layout layout() const { return layout_; }
    int clientWidth() const;
    int clientHeight() const;
    // The first pane's current width (columns) or height (rows); 0 with one pane.
    int firstPaneSize() const;
    int barSize() const { return 4; }

    // What a drag of the bar does: it starts, moves the bar to a position (the first pane's new
    // size), and ends accepted or not.
    void startTracking();
    void trackTo(int position);
    bool isTracking() const { return tracking_; }
    // Ends a drag: accepted, the panes keep the sizes the bar gave them; otherwise they get
    // the sizes from before the drag back.
    virtual void StopTracking(bool accept);
    // Where the bar stands during a drag: the first pane's size.
    int trackerPosition() const { return trackPosition_; }

protected:
    // The second pane of a split, made as a child of the splitter; null when it cannot be made.
    virtual Window* CreateSecondPane(Layout layout, const QSize& size) = 0;
    virtual void DeleteSecondPane() = 0;
    QSplitter* splitterWidget() const;

private:
    friend class SplitterBar;
    Window* first_ = nullptr;
    Window* second_ = nullptr;
    Layout layout_ = Single;
    bool tracking_ = false;
    int trackPosition_ = 0;
    QList<int> sizesBefore_;
};

} // namespace ui
