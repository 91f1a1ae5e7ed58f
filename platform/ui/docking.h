#pragma once
// Docking panes by id: docked beside the frame's client area, tabbed together, floating or
// closed, each hosting one window. The manager tells its site what happens to a pane.

#include "platform/ui/command_bars.h"
#include "platform/ui/window.h"

#include <QDockWidget>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <memory>
#include <vector>

namespace ui {

class FrameWindow;
class DockingPaneManager;
class DockingPane;
class PropExchange;

// What the manager makes by type: panes, the tabbed containers that group them and the frames
// of floating panes.
class PaneBase {
public:
    virtual ~PaneBase() = default;
};

namespace panetype {
inline constexpr int Pane = 0, TabbedContainer = 1, FloatingFrame = 3;
}

// A group of panes shown as tabs.
class TabbedContainer : public PaneBase {
public:
    // Brings the pane's tab to the front.
    virtual void selectPane(DockingPane* pane, bool setFocus, bool delayRedraw);
};

// The frame of a floating pane.
class FloatingFrame : public PaneBase {
public:
    explicit FloatingFrame(DockingPane* pane) : pane_(pane) {}
    DockingPane* pane() const { return pane_; }
    // Repaints the frame and its pane.
    virtual void invalidatePane(bool deep);
    // The frame is about to take the focus; true keeps it from taking it.
    virtual bool refusesFocus() const { return false; }
    // How the frame's caption paints: as the active window or not.
    virtual bool paintsActive() const;
    // Rolled up to its caption.
    bool isCollapsed() const;

private:
    DockingPane* pane_;
};

// wParam of msg::DockingPaneNotify.
namespace panenotify {
inline constexpr WParam ShowWindow = 1;  // a pane is about to show; attach its window now
inline constexpr WParam RightClick = 2;  // right click on a pane or its tab
inline constexpr WParam Action = 4;      // something happened to a pane (see paneaction)
inline constexpr WParam ContextMenu = 5; // context menu asked for at a point
} // namespace panenotify

namespace paneaction {
inline constexpr int Floated = 1;
inline constexpr int Closing = 2;
inline constexpr int Closed = 3;
inline constexpr int Docked = 4;
} // namespace paneaction

enum class DockDirection { Left, Right, Top, Bottom };

class DockingPane : public PaneBase {
public:
    DockingPane(DockingPaneManager* manager, unsigned id);
    virtual ~DockingPane();

    unsigned id() const { return id_; }
    DockingPaneManager* manager() const { return manager_; }
    QDockWidget* dock() const { return dock_; }

    QString title() const { return title_; }
    void setTitle(const QString& title);
    QString tabCaption() const { return tabCaption_; }
    void setTabCaption(const QString& caption);
    void setIcon(const QIcon& icon);

    Window* window() const { return window_; }
    bool hasValidWindow() const { return window_ && window_->isWindow(); }
    // Hosts the window in the pane (null takes it out).
    void attach(Window* window);

    bool isClosed() const { return closed_; }
    // Open and in sight: not closed, not behind another pane's tab, in a shown frame.
    bool isShowing() const;
    bool isFloating() const;
    bool isAutoHidden() const { return autoHidden_; }

    void setMinTrackSize(QSize size);
    void setMaxTrackSize(QSize size);
    QSize minTrackSize() const;
    QSize maxTrackSize() const;

    // A floating pane rolled up to its caption: its content hidden until it is unrolled.
    bool isCollapsed() const { return collapsed_; }
    void setCollapsed(bool collapsed);
    // The frame while the pane floats, the container while it is tabbed with others.
    FloatingFrame* floatingFrame() const { return frame_.get(); }
    TabbedContainer* container() const { return container_.get(); }

    // Its place in the layout, and the settings of what it hosts.
    virtual void doPropExchange(PropExchange* section);

private:
    friend class DockingPaneManager;
    DockingPaneManager* manager_;
    unsigned id_;
    QPointer<QDockWidget> dock_; // the frame's window may take it down first
    Window* window_ = nullptr;
    QString title_;
    QString tabCaption_;
    bool closed_ = false;
    bool autoHidden_ = false;
    bool collapsed_ = false;
    QSize expandedSize_;
    std::unique_ptr<FloatingFrame> frame_;
    std::shared_ptr<TabbedContainer> container_; // shared by the group
};

// The payload of msg::DockingPaneNotify.
struct PaneNotification {
    DockingPane* pane = nullptr;
    int action = 0;
    QPoint point;
};

struct DockingOptions {
    bool themedFloatingFrames = false;
    bool showContentsWhileDragging = false;
    bool splitterTracker = true;
    bool alphaDockingContext = false;
    bool dockingStickers = false;
};

class DockingPaneManager {
public:
    DockingPaneManager();
    virtual ~DockingPaneManager();

    // Panes go beside the site's client area; notifications go to the site.
    void install(FrameWindow* site, const DockingOptions& options = {});
    FrameWindow* site() const { return site_; }
    DockingOptions& options() { return options_; }

    // A docked pane of the given size; beside the neighbour (below it for Left and Right) when
    // one is given. Null when the manager is not installed or the id is taken.
    DockingPane* createPane(unsigned id, QSize size, DockDirection direction,
                            DockingPane* neighbour = nullptr);
    DockingPane* findPane(unsigned id) const;
    std::vector<DockingPane*> panes() const;

    // Puts the pane as a tab beside the other pane.
    void attachPane(DockingPane* pane, DockingPane* to);
    // Shows the pane, brings its tab to the front (see selectsShownTab) and optionally gives it
    // the focus.
    void showPane(DockingPane* pane, bool setFocus = true);
    void closePane(DockingPane* pane);
    void destroyPane(DockingPane* pane);
    void floatPane(DockingPane* pane, QRect rect = {});
    void toggleDocking(DockingPane* pane);
    void toggleAutoHide(DockingPane* pane);
    // The other panes tabbed with this one (none for a pane alone in its frame).
    std::vector<DockingPane*> tabSiblings(const DockingPane* pane) const;
    // Of the pane and its tab siblings, the one in front; null when none is.
    DockingPane* selectedPane(const DockingPane* pane) const;
    DockDirection dockSide(const DockingPane* pane) const;

    ImageManager& images() { return images_; }
    void setTheme(int theme) { theme_ = theme; }
    int theme() const { return theme_; }
    void redrawPanes();

    // Saves or loads every pane's place (side, size, tab group, floating rectangle, closed) and
    // what each pane keeps of its own; panes the layout names that do not exist are made.
    void doPropExchange(PropExchange* exchange);

protected:
    // The object of a type (panetype): derived managers make their own; null on failure.
    virtual std::unique_ptr<PaneBase> onCreatePane(int type, unsigned id);

private:
    friend class DockingPane;
    LResult notify(WParam code, DockingPane* pane, int action = 0, QPoint point = {});
    void onDockClosed(DockingPane* pane);
    void onFloatingChanged(DockingPane* pane, bool floating);
    template <class Kind> std::unique_ptr<Kind> make(int type, unsigned id);
    DockingPane* paneOfDock(const QDockWidget* dock) const;
    void storePanes(PropExchange* exchange);
    void loadPanes(PropExchange* exchange);
    QObject* tabMenus_ = nullptr;

    FrameWindow* site_ = nullptr;
    DockingOptions options_;
    std::vector<std::unique_ptr<DockingPane>> panes_;
    ImageManager images_;
    int theme_ = 0;
};

} // namespace ui
