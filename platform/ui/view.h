#pragma once
// Frames, MDI children and views: the windows that the framework's command routing walks.

#include "platform/ui/window.h"

class QMainWindow;
class QMdiArea;
class QMdiSubWindow;

namespace ui {

// A view shows a document; commands the view does not take go to its document.
class View : public Window {
public:
    virtual CommandTarget* document() const { return nullptr; }
};

// A child frame of the MDI client holding one active view.
class MdiChildWindow : public Window {
public:
    MdiChildWindow();
    bool create(class MdiFrameWindow* frame, const QString& title);
    QMdiSubWindow* subWindow() const;
    View* activeView() const { return activeView_; }
    void setActiveView(View* view) { activeView_ = view; }

private:
    View* activeView_ = nullptr;
};

// The object at the end of the frames' routing: the application's own handlers.
CommandTarget* applicationTarget();
void setApplicationTarget(CommandTarget* target);

} // namespace ui
