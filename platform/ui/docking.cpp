#include "platform/ui/docking.h"

#include "platform/ui/frame_window.h"

#include <QDockWidget>
#include <QEvent>
#include <QMainWindow>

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

// Closing a pane by its close button: the pane is closed, and the site hears of it.
class DockCloseFilter : public QObject {
public:
    explicit DockCloseFilter(DockingPane* pane, std::function<void()> onClose)
        : pane_(pane), onClose_(std::move(onClose)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Close)
            onClose_();
        return false;
    }

private:
    DockingPane* pane_;
    std::function<void()> onClose_;
};

} // namespace

DockingPane::DockingPane(DockingPaneManager* manager, unsigned id)
    : manager_(manager), id_(id), dock_(new QDockWidget) {
    dock_->setObjectName(QStringLiteral("pane%1").arg(id));
    dock_->installEventFilter(new DockCloseFilter(this, [this] { manager_->onDockClosed(this); }));
    dock_->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(dock_, &QDockWidget::customContextMenuRequested, dock_, [this](const QPoint& at) {
        manager_->notify(panenotify::RightClick, this, 0, dock_->mapToGlobal(at));
    });
    QObject::connect(dock_, &QDockWidget::topLevelChanged, dock_, [this](bool floating) {
        manager_->notify(panenotify::Action, this, floating ? paneaction::Floated : paneaction::Docked);
    });
}

DockingPane::~DockingPane() {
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
    dock_->setWidget(window && window->widget() ? window->widget() : nullptr);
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
    if (collapsed == collapsed_ || (collapsed && !isFloating()))
        return;
    collapsed_ = collapsed;
    if (QWidget* content = dock_->widget())
        content->setVisible(!collapsed);
    if (collapsed) {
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
    }
}

std::unique_ptr<DockingPane> DockingPaneManager::createPaneObject(unsigned id) {
    return std::make_unique<DockingPane>(this, id);
}

DockingPane* DockingPaneManager::createPane(unsigned id, QSize size, DockDirection direction,
                                            DockingPane* neighbour) {
    if (!site_ || !site_->mainWidget() || findPane(id))
        return nullptr;
    auto pane = createPaneObject(id);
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
    if (site_ && site_->mainWidget() && pane && to && pane != to)
        site_->mainWidget()->tabifyDockWidget(to->dock(), pane->dock());
}

void DockingPaneManager::showPane(DockingPane* pane, bool setFocus) {
    if (!pane)
        return;
    if (!pane->hasValidWindow())
        notify(panenotify::ShowWindow, pane);
    pane->closed_ = false;
    pane->dock()->show();
    if (selectsShownTab())
        pane->dock()->raise();
    if (setFocus && pane->window())
        pane->window()->setFocus();
}

void DockingPaneManager::closePane(DockingPane* pane) {
    if (!pane || pane->closed_)
        return;
    pane->closed_ = true;
    pane->dock()->hide();
}

void DockingPaneManager::onDockClosed(DockingPane* pane) {
    if (pane->closed_)
        return;
    pane->closed_ = true;
    notify(panenotify::Action, pane, paneaction::Closed);
}

void DockingPaneManager::destroyPane(DockingPane* pane) {
    std::erase_if(panes_, [pane](const auto& p) { return p.get() == pane; });
}

void DockingPaneManager::floatPane(DockingPane* pane, QRect rect) {
    if (!pane)
        return;
    pane->dock()->setFloating(true);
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
    group.push_back(const_cast<DockingPane*>(pane));
    for (DockingPane* p : group)
        if (p->isShowing())
            return p;
    return nullptr;
}

DockDirection DockingPaneManager::dockSide(const DockingPane* pane) const {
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
    for (const auto& p : panes_)
        p->dock()->update();
}

LResult DockingPaneManager::notify(WParam code, DockingPane* pane, int action, QPoint point) {
    if (!site_)
        return 0;
    return site_->send(msg::DockingPaneNotify, code, 0, PaneNotification{pane, action, point});
}

} // namespace ui
