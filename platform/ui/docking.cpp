/*
 * Lays out panes around a frame window, each pane wrapped in a QDockWidget, and tells that window
 * when one is closed, floated, docked or right-clicked. The manager owns the panes, and install
 * has to bind it to the site before createPane can make any. Qt events and signals reach the
 * manager through event filters and connections; it brings the pane's state up to date and then
 * sends the site a notification. The layout is stored as one section per pane and loaded in
 * passes: places first, then tab groups, then shared sizes.
 */
#include "platform/ui/docking.h"

#include "platform/ui/frame_window.h"

#include "platform/ui/prop_exchange.h"

#include <QChildEvent>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QTabBar>

#include <algorithm>

namespace ui {

namespace {

Qt::DockWidgetArea areaOf(DockDirection d) {
    switch (d) {
    case DockDirection::Left:
        return Qt::LeftDockWidgetArea;
    case DockDirection::Right:
        return Qt::RightDockWidgetArea;
    case DockDirection::Top:
        return Qt::TopDockWidgetArea;
    case DockDirection::Bottom:
        break;
    }
    return Qt::BottomDockWidgetArea;
}

// A pane's own events: its close button closes it, a double click on a floating pane's caption
// rolls it up to the caption or back, and a frame that refuses the focus does not take it.
class DockEvents : public QObject {
public:
    // The callback is the manager's onDockClosed, so the filter itself needs to know only the
    // pane.
    explicit DockEvents(DockingPane* pane, std::function<void()> onClose)
        : pane_(pane), onClose_(std::move(onClose)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Close:
            onClose_();
            // The event goes on to the dock, which still has to hide itself.
            return false;
        case QEvent::MouseButtonDblClick: {
            const auto* click = static_cast<QMouseEvent*>(event);
            const QWidget* content = pane_->dock()->widget();
            // A click counts as on the caption when it lies above the content: with the content
            // starting at y 24, a click at 10 does and one at 30 does not. A rolled-up pane has
            // its content hidden, so there a click anywhere counts and can unroll it.
            const bool onCaption = !content || !content->isVisible() || click->position().y() < content->y();
            if (!pane_->isFloating() || !onCaption)
                return false;
            // Reporting the click as handled keeps QDockWidget from docking the pane, its own
            // answer to a double click on the caption. For a docked pane the filter lets the click
            // through instead.
            pane_->setCollapsed(!pane_->isCollapsed());
            return true;
        }
        case QEvent::FocusIn:
            // A docked pane has no floating frame, so it keeps the focus as usual.
            if (const FloatingFrame* frame = pane_->floatingFrame(); frame && frame->refusesFocus()) {
                pane_->dock()->clearFocus();
                return true;
            }
            return false;
        default:
            return false;
        }
    }

private:
    DockingPane* pane_;
    std::function<void()> onClose_;
};

// The tabs of tabbed panes show the pane's own menu, not the list of every pane.
class TabMenus : public QObject {
public:
    explicit TabMenus(std::function<bool(QTabBar*, QPoint)> onMenu) : onMenu_(std::move(onMenu)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Qt makes tab bars as panes are tabbed, so each new one is caught here as the main
        // window's child and gets this same filter. That is why the filter receives events both
        // for the main window and for its tab bars.
        if (event->type() == QEvent::ChildPolished)
            if (auto* bar = qobject_cast<QTabBar*>(static_cast<QChildEvent*>(event)->child()))
                bar->installEventFilter(this);
        if (event->type() == QEvent::ContextMenu)
            if (auto* bar = qobject_cast<QTabBar*>(watched))
                return onMenu_(bar, static_cast<QContextMenuEvent*>(event)->globalPos());
        return false;
    }

private:
    std::function<bool(QTabBar*, QPoint)> onMenu_;
};

} // namespace

DockingPane::DockingPane(DockingPaneManager* manager, unsigned id)
    : manager_(manager), id_(id), dock_(new QDockWidget) {
    // The name follows from the id, so pane 7 is always "pane7".
    dock_->setObjectName(QStringLiteral("pane%1").arg(id));
    dock_->installEventFilter(new DockEvents(this, [this] { manager_->onDockClosed(this); }));
    dock_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The dock is the context of both connections, so they end with it and do not reach a pane
    // that has deleted its dock.
    QObject::connect(dock_, &QDockWidget::customContextMenuRequested, dock_, [this](const QPoint& at) {
        // The signal gives the point in the dock's own coordinates, while the site gets screen
        // coordinates, as it does from a tab's menu.
        manager_->notify(panenotify::RightClick, this, 0, dock_->mapToGlobal(at));
    });
    QObject::connect(dock_, &QDockWidget::topLevelChanged, dock_, [this](bool floating) {
        // The frame object is made or dropped before the site is told, so a handler of the
        // notification finds the pane in its new state.
        manager_->onFloatingChanged(this, floating);
        manager_->notify(panenotify::Action, this, floating ? paneaction::Floated : paneaction::Docked);
    });
}

DockingPane::~DockingPane() {
    // The main window is the dock's Qt parent once it is placed and may have deleted it first; the
    // guarded pointer is null then.
    if (!dock_)
        return;
    if (window_ && window_->widget() && dock_->widget() == window_->widget())
        dock_->setWidget(nullptr);
    delete dock_.data();
}

void DockingPane::setTitle(const QString& title) {
    title_ = title;
    dock_->setWindowTitle(title);
}

void DockingPane::setTabCaption(const QString& caption) {
    tabCaption_ = caption;
}

void DockingPane::setIcon(const QIcon& icon) {
    dock_->setWindowIcon(icon);
}

void DockingPane::attach(Window* window) {
    window_ = window;
    // A window that has no widget yet leaves the dock empty.
    dock_->setWidget(window && window->widget() ? window->widget() : nullptr);
    // Qt does not show a widget put into a dock that is already visible, so it is shown
    // explicitly.
    if (window && window->widget())
        window->widget()->show();
}

bool DockingPane::isShowing() const {
    // A pane behind another one's tab stays visible, moved out of the frame's sight.
    return !closed_ && dock_->isVisible() && !dock_->visibleRegion().isEmpty();
}

bool DockingPane::isFloating() const {
    return dock_->isFloating();
}

void DockingPane::setMinTrackSize(QSize size) {
    dock_->setMinimumSize(size);
}
void DockingPane::setMaxTrackSize(QSize size) {
    dock_->setMaximumSize(size);
}
QSize DockingPane::minTrackSize() const {
    return dock_->minimumSize();
}
QSize DockingPane::maxTrackSize() const {
    return dock_->maximumSize();
}

void DockingPane::setCollapsed(bool collapsed) {
    // Only a floating pane rolls up, but unrolling is allowed in any state, because
    // onFloatingChanged asks for it when the pane has already docked. A repeated request is
    // ignored; otherwise a second roll-up would store the small size as the one to return to.
    if (collapsed == collapsed_ || (collapsed && !isFloating()))
        return;
    collapsed_ = collapsed;
    if (QWidget* content = dock_->widget())
        content->setVisible(!collapsed);
    if (collapsed) {
        // The full size is kept before the resize below overwrites it. With the content hidden,
        // the minimum height hint shrinks to about the caption, and the width stays as it is.
        expandedSize_ = dock_->size();
        dock_->resize(dock_->width(), dock_->minimumSizeHint().height());
    } else if (expandedSize_.isValid()) {
        dock_->resize(expandedSize_);
    }
}

DockingPaneManager::DockingPaneManager() = default;
DockingPaneManager::~DockingPaneManager() = default;

void DockingPaneManager::install(FrameWindow* site, const DockingOptions& options) {
    site_ = site;
    options_ = options;
    if (site && site->mainWidget()) {
        QMainWindow::DockOptions dock = QMainWindow::AllowTabbedDocks | QMainWindow::AllowNestedDocks;
        if (options.showContentsWhileDragging)
            dock |= QMainWindow::AnimatedDocks;
        site->mainWidget()->setDockOptions(dock);
        // A second install replaces the filter of the first; Qt drops a deleted filter from the
        // objects it watched.
        delete tabMenus_;
        tabMenus_ = new TabMenus([this](QTabBar* bar, QPoint at) {
            const int tab = bar->tabAt(bar->mapFromGlobal(at));
            // Qt keeps the address of the dock in the tab's data. It is only compared with the
            // docks of known panes and not followed, so a tab that belongs to something else
            // simply gives null.
            DockingPane* pane =
                tab < 0 ? nullptr
                        : paneOfDock(reinterpret_cast<QDockWidget*>(bar->tabData(tab).value<quintptr>()));
            // The menu event then stays unhandled and goes on to the tab bar.
            if (!pane)
                return false;
            notify(panenotify::RightClick, pane, 0, at);
            return true;
        });
        tabMenus_->setParent(site->mainWidget());
        site->mainWidget()->installEventFilter(tabMenus_);
        // Tab bars that exist already were polished before the filter was there and would
        // otherwise be missed.
        for (QTabBar* bar : site->mainWidget()->findChildren<QTabBar*>(Qt::FindDirectChildrenOnly))
            bar->installEventFilter(tabMenus_);
    }
}

// Raising a tabbed dock brings its tab to the front. The focus moves only when it is asked for and
// the pane has a window to take it.
void TabbedContainer::selectPane(DockingPane* pane, bool setFocus, bool) {
    if (!pane)
        return;
    pane->dock()->raise();
    if (setFocus && pane->window())
        pane->window()->setFocus();
}

void FloatingFrame::invalidatePane(bool) {
    pane_->dock()->update();
}

bool FloatingFrame::paintsActive() const {
    return pane_->dock()->isActiveWindow();
}

bool FloatingFrame::isCollapsed() const {
    return pane_->isCollapsed();
}

// The one place that decides the class of a pane object. Callers cast the result to the kind they
// asked for and have to cope with null or another kind.
std::unique_ptr<PaneBase> DockingPaneManager::onCreatePane(int type, unsigned id) {
    switch (type) {
    case panetype::Pane:
        return std::make_unique<DockingPane>(this, id);
    case panetype::TabbedContainer:
        return std::make_unique<TabbedContainer>();
    default:
        return nullptr; // a floating frame needs its pane: made by the pane's manager
    }
}

// Ownership moves over only when the object is of the wanted kind. Otherwise it is deleted with
// the local pointer and the caller gets null.
template <class Kind> std::unique_ptr<Kind> DockingPaneManager::make(int type, unsigned id) {
    std::unique_ptr<PaneBase> made = onCreatePane(type, id);
    if (auto* kind = dynamic_cast<Kind*>(made.get())) {
        made.release();
        return std::unique_ptr<Kind>(kind);
    }
    return nullptr;
}

// Matches by address alone, so null or a dock the manager does not know gives null.
DockingPane* DockingPaneManager::paneOfDock(const QDockWidget* dock) const {
    for (const auto& p : panes_)
        if (p->dock() == dock)
            return p.get();
    return nullptr;
}

void DockingPaneManager::onFloatingChanged(DockingPane* pane, bool floating) {
    if (!floating) {
        // A docked pane cannot stay rolled up, so its content comes back before the frame object
        // goes.
        pane->setCollapsed(false);
        pane->frame_.reset();
        return;
    }
    // The frame's object is made for the pane; the type's own maker decides its class.
    std::unique_ptr<PaneBase> made = onCreatePane(panetype::FloatingFrame, pane->id());
    auto* frame = dynamic_cast<FloatingFrame*>(made.get());
    // An object of another kind is deleted on return, and a plain FloatingFrame takes its place,
    // so a floating pane has a frame object in either case.
    if (frame)
        made.release();
    pane->frame_.reset(frame ? frame : new FloatingFrame(pane));
    pane->frame_->invalidatePane(true);
}

DockingPane* DockingPaneManager::createPane(unsigned id, QSize size, DockDirection direction,
                                            DockingPane* neighbour) {
    // Ids are unique in the manager: asking for one in use gives null, not the existing pane.
    if (!site_ || !site_->mainWidget() || findPane(id))
        return nullptr;
    auto pane = make<DockingPane>(panetype::Pane, id);
    if (!pane)
        return nullptr;
    QMainWindow* main = site_->mainWidget();
    QDockWidget* dock = pane->dock();
    if (neighbour) {
        main->addDockWidget(main->dockWidgetArea(neighbour->dock()), dock);
        const bool across = direction == DockDirection::Left || direction == DockDirection::Right;
        main->splitDockWidget(neighbour->dock(), dock, across ? Qt::Vertical : Qt::Horizontal);
    } else {
        main->addDockWidget(areaOf(direction), dock);
    }
    // Only one dimension is requested, the one that reaches in from the side: a size of 200 by 300
    // asks for a width of 200 on the left and for a height of 300 at the bottom.
    const bool vertical = direction == DockDirection::Left || direction == DockDirection::Right;
    main->resizeDocks({dock}, {vertical ? size.width() : size.height()},
                      vertical ? Qt::Horizontal : Qt::Vertical);
    panes_.push_back(std::move(pane));
    return panes_.back().get();
}

DockingPane* DockingPaneManager::findPane(unsigned id) const {
    for (const auto& p : panes_)
        if (p->id() == id)
            return p.get();
    return nullptr;
}

std::vector<DockingPane*> DockingPaneManager::panes() const {
    std::vector<DockingPane*> result;
    for (const auto& p : panes_)
        result.push_back(p.get());
    return result;
}

void DockingPaneManager::attachPane(DockingPane* pane, DockingPane* to) {
    if (!site_ || !site_->mainWidget() || !pane || !to || pane == to)
        return;
    site_->mainWidget()->tabifyDockWidget(to->dock(), pane->dock());
    // The first pane attached to another creates the group's container; later ones share it, and
    // it lives until the last pane holding it is gone. The maker may yield none, which is why
    // showPane checks for it.
    if (!to->container_)
        to->container_ =
            std::shared_ptr<TabbedContainer>(make<TabbedContainer>(panetype::TabbedContainer, 0));
    pane->container_ = to->container_;
}

void DockingPaneManager::showPane(DockingPane* pane, bool setFocus) {
    if (!pane)
        return;
    // The site hears of a pane without a window before the dock shows, so its handler has the
    // chance to attach one.
    if (!pane->hasValidWindow())
        notify(panenotify::ShowWindow, pane);
    pane->closed_ = false;
    pane->dock()->show();
    // Showing alone could leave the pane behind another tab, so it is also brought to the front.
    // The focus is left to the step below, which serves panes without a container as well.
    if (pane->container_)
        pane->container_->selectPane(pane, false, false);
    if (setFocus && pane->window())
        pane->window()->setFocus();
}

// Closing from code hides the dock and sends no Closed notification; that is sent only by
// onDockClosed, when the dock receives a close event.
void DockingPaneManager::closePane(DockingPane* pane) {
    if (!pane || pane->closed_)
        return;
    pane->closed_ = true;
    pane->dock()->hide();
}

void DockingPaneManager::onDockClosed(DockingPane* pane) {
    // The flag keeps a pane that already counts as closed from being reported a second time.
    if (pane->closed_)
        return;
    pane->closed_ = true;
    notify(panenotify::Action, pane, paneaction::Closed);
}

void DockingPaneManager::destroyPane(DockingPane* pane) {
    // This deletes the pane and its dock, so pointers to it handed out earlier are invalid
    // afterwards.
    std::erase_if(panes_, [pane](const auto& p) { return p.get() == pane; });
}

void DockingPaneManager::floatPane(DockingPane* pane, QRect rect) {
    if (!pane)
        return;
    pane->dock()->setFloating(true);
    // An empty rectangle leaves the position and size to Qt.
    if (!rect.isEmpty())
        pane->dock()->setGeometry(rect);
}

void DockingPaneManager::toggleDocking(DockingPane* pane) {
    if (pane)
        pane->dock()->setFloating(!pane->dock()->isFloating());
}

void DockingPaneManager::toggleAutoHide(DockingPane* pane) {
    if (pane)
        pane->autoHidden_ = !pane->autoHidden_;
}

// Gives the open panes that share a tab group with this one. Qt leaves the dock itself out of its
// answer, so the pane is not in the list, and closed panes are dropped.
std::vector<DockingPane*> DockingPaneManager::tabSiblings(const DockingPane* pane) const {
    std::vector<DockingPane*> siblings;
    if (!pane || !site_ || !site_->mainWidget())
        return siblings;
    for (QDockWidget* dock : site_->mainWidget()->tabifiedDockWidgets(pane->dock()))
        for (const auto& p : panes_)
            if (p->dock() == dock && !p->isClosed())
                siblings.push_back(p.get());
    return siblings;
}

DockingPane* DockingPaneManager::selectedPane(const DockingPane* pane) const {
    if (!pane)
        return nullptr;
    std::vector<DockingPane*> group = tabSiblings(pane);
    // The pane is added because tabSiblings leaves it out. In a tab group only the front pane
    // passes isShowing, so the first hit is the selected one; null means that none of them can be
    // seen.
    group.push_back(const_cast<DockingPane*>(pane));
    for (DockingPane* p : group)
        if (p->isShowing())
            return p;
    return nullptr;
}

DockDirection DockingPaneManager::dockSide(const DockingPane* pane) const {
    // Left is the answer for a null pane, for a manager without a site and for a dock that has no
    // area.
    const Qt::DockWidgetArea area = pane && site_ && site_->mainWidget()
                                        ? site_->mainWidget()->dockWidgetArea(pane->dock())
                                        : Qt::LeftDockWidgetArea;
    switch (area) {
    case Qt::RightDockWidgetArea:
        return DockDirection::Right;
    case Qt::TopDockWidgetArea:
        return DockDirection::Top;
    case Qt::BottomDockWidgetArea:
        return DockDirection::Bottom;
    default:
        return DockDirection::Left;
    }
}

void DockingPaneManager::redrawPanes() {
    for (const auto& p : panes_) {
        if (p->frame_)
            p->frame_->invalidatePane(true);
        else
            p->dock()->update();
    }
}

LResult DockingPaneManager::notify(WParam code, DockingPane* pane, int action, QPoint point) {
    // Before install there is nobody to tell, and callers get 0 as if the site had not answered.
    if (!site_)
        return 0;
    return site_->send(msg::DockingPaneNotify, code, 0, PaneNotification{pane, action, point});
}

// ---- layout

namespace {

constexpr int kMaxSide = 32000;

int sideNumber(DockDirection side) {
    return static_cast<int>(side);
}

// The number comes from a stored layout and may be anything: 2 is cast to its side, while -1 or 7
// falls back to the left.
DockDirection sideOf(int number) {
    return number >= 0 && number <= 3 ? static_cast<DockDirection>(number) : DockDirection::Left;
}

QString paneSection(int index) {
    return QStringLiteral("Pane%1").arg(index);
}

} // namespace

void DockingPane::doPropExchange(PropExchange* section) {
    // The place itself is the manager's: it reads the keys back when it loads.
    if (!section || section->isLoading())
        return;
    // The exchange takes its value by reference, in the same form for storing and loading, so each
    // value is copied into a local first.
    int id = static_cast<int>(id_);
    section->exchange(QStringLiteral("Id"), id, 0);
    int side = sideNumber(manager_->dockSide(this));
    section->exchange(QStringLiteral("Side"), side, 0);
    int width = dock_->width(), height = dock_->height();
    section->exchange(QStringLiteral("Width"), width, 0);
    section->exchange(QStringLiteral("Height"), height, 0);
    bool floating = isFloating(), closed = closed_, collapsed = collapsed_;
    section->exchange(QStringLiteral("Floating"), floating, false);
    section->exchange(QStringLiteral("Closed"), closed, false);
    section->exchange(QStringLiteral("Collapsed"), collapsed, false);
    // The geometry is stored for docked panes too, but loadPanes uses it only when the Floating
    // key is set.
    const QRect rect = dock_->geometry();
    int left = rect.left(), top = rect.top(), floatWidth = rect.width(), floatHeight = rect.height();
    section->exchange(QStringLiteral("FloatLeft"), left, 0);
    section->exchange(QStringLiteral("FloatTop"), top, 0);
    section->exchange(QStringLiteral("FloatWidth"), floatWidth, 0);
    section->exchange(QStringLiteral("FloatHeight"), floatHeight, 0);
    // The group is named by its first pane in the manager's order.
    int group = 0;
    for (DockingPane* p : manager_->panes())
        if (p == this || std::find(manager_->tabSiblings(this).begin(), manager_->tabSiblings(this).end(),
                                   p) != manager_->tabSiblings(this).end()) {
            group = p == this ? 0 : static_cast<int>(p->id());
            break;
        }
    section->exchange(QStringLiteral("TabGroup"), group, 0);
}

void DockingPaneManager::doPropExchange(PropExchange* exchange) {
    if (!exchange)
        return;
    if (exchange->isStoring())
        storePanes(exchange);
    else
        loadPanes(exchange);
}

void DockingPaneManager::storePanes(PropExchange* exchange) {
    // Clearing first removes the sections of panes that no longer exist, which a shorter list
    // would leave behind.
    exchange->clear();
    int count = static_cast<int>(panes_.size());
    exchange->exchange(QStringLiteral("Count"), count, 0);
    for (int i = 0; i < count; ++i)
        panes_[i]->doPropExchange(exchange->section(paneSection(i)));
}

void DockingPaneManager::loadPanes(PropExchange* exchange) {
    if (!site_ || !site_->mainWidget())
        return;
    QMainWindow* main = site_->mainWidget();
    int count = 0;
    exchange->exchange(QStringLiteral("Count"), count, 0);
    // A damaged count can neither be negative nor run without end, and the loop also stops at the
    // first section that is missing.
    count = std::clamp(count, 0, 100000);
    struct Place {
        DockingPane* pane;
        int group;
        QSize size;
    };
    std::vector<Place> places;
    for (int i = 0; i < count && exchange->hasSection(paneSection(i)); ++i) {
        PropExchange* section = exchange->section(paneSection(i));
        int id = 0, side = 0, width = 0, height = 0, left = 0, top = 0, floatWidth = 0, floatHeight = 0,
            group = 0;
        bool floating = false, closed = false, collapsed = false;
        section->exchange(QStringLiteral("Id"), id, 0);
        if (id <= 0)
            continue; // a pane needs its id
        section->exchange(QStringLiteral("Side"), side, 0);
        section->exchange(QStringLiteral("Width"), width, 0);
        section->exchange(QStringLiteral("Height"), height, 0);
        section->exchange(QStringLiteral("Floating"), floating, false);
        section->exchange(QStringLiteral("Closed"), closed, false);
        section->exchange(QStringLiteral("Collapsed"), collapsed, false);
        section->exchange(QStringLiteral("FloatLeft"), left, 0);
        section->exchange(QStringLiteral("FloatTop"), top, 0);
        section->exchange(QStringLiteral("FloatWidth"), floatWidth, 0);
        section->exchange(QStringLiteral("FloatHeight"), floatHeight, 0);
        section->exchange(QStringLiteral("TabGroup"), group, 0);
        const DockDirection direction = sideOf(side);
        // Stored sizes are brought into 1 to 32000, so a width of -5 becomes 1 and one of 99999
        // becomes 32000.
        const QSize size(std::clamp(width, 1, kMaxSide), std::clamp(height, 1, kMaxSide));
        // A pane that exists already is moved to its stored place, and only an unknown id makes a
        // new one. When that fails, the entry is skipped and the rest still loads.
        DockingPane* pane = findPane(static_cast<unsigned>(id));
        if (!pane)
            pane = createPane(static_cast<unsigned>(id), size, direction);
        if (!pane)
            continue;
        if (floating) {
            // Each side is at least 1, so the rectangle is not empty and floatPane applies it.
            const QRect rect(std::clamp(left, -kMaxSide, kMaxSide), std::clamp(top, -kMaxSide, kMaxSide),
                             std::clamp(floatWidth, 1, kMaxSide), std::clamp(floatHeight, 1, kMaxSide));
            floatPane(pane, rect);
        } else {
            // The dock has to stop floating before it takes its place; adding a dock that already
            // stands elsewhere in the main window moves it.
            pane->dock()->setFloating(false);
            main->addDockWidget(areaOf(direction), pane->dock());
            const bool across = direction == DockDirection::Left || direction == DockDirection::Right;
            main->resizeDocks({pane->dock()}, {across ? size.width() : size.height()},
                              across ? Qt::Horizontal : Qt::Vertical);
        }
        // This has to follow the floating step, since setCollapsed does not roll up a docked pane.
        // It also unrolls a pane that the stored layout has open.
        pane->setCollapsed(floating && collapsed);
        places.push_back({pane, group, size});
        pane->doPropExchange(section); // what it hosts loads its own keys
        if (closed) {
            closePane(pane);
        } else {
            pane->closed_ = false; // a pane closed before the layout opens again
            pane->dock()->show();
        }
    }
    // Tabs are joined only after every pane has its place, because a group may name a pane from a
    // later section. With TabGroup 5, the pane joins pane 5 if that exists, is another pane and
    // both are docked; 0 means no group to join.
    for (const Place& place : places)
        if (DockingPane* leader = place.group > 0 ? findPane(static_cast<unsigned>(place.group)) : nullptr;
            leader && leader != place.pane && !leader->isFloating() && !place.pane->isFloating())
            attachPane(place.pane, leader);
    // Panes that share a side split it between them: their sizes along the side come back once
    // all of them stand there.
    QList<QDockWidget*> docks;
    QList<int> widths, heights;
    // Closed and floating panes take no room on a side, so they stay out of the split. The three
    // lists are filled together, since resizeDocks pairs docks and sizes by position.
    for (const Place& place : places)
        if (!place.pane->isFloating() && !place.pane->isClosed()) {
            docks << place.pane->dock();
            widths << place.size.width();
            heights << place.size.height();
        }
    main->resizeDocks(docks, widths, Qt::Horizontal);
    main->resizeDocks(docks, heights, Qt::Vertical);
}

} // namespace ui
