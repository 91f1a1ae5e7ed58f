/*
 * Turns an MDI area into a tabbed one and keeps its tabs' texts, tooltips and icons in step with
 * the child windows. Attaching switches the view mode, applies the stored flags and position,
 * connects the tab bar's signals and fills the tabs. Later activations and caption changes lead to
 * a delayed refresh, because the area writes its own texts first. A refresh finds each tab's child
 * by index and asks the virtual item methods what to show, so a derived strip can change the
 * content without touching the timing.
 */
#include "platform/ui/tab_client.h"

#include "platform/ui/frame_window.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTimer>

namespace ui {

namespace {

// The area writes a child's new caption into its tab; ours, made from it, go on top afterwards.
class TitleWatch : public QObject {
public:
    explicit TitleWatch(TabClient& strip) : strip_(strip) {}

    // A filter sees the event before the window does, so the refresh waits for the next turn of
    // the event loop. The watch is the timer's context object: once it is destroyed, a pending
    // refresh is dropped.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowTitleChange)
            QTimer::singleShot(0, this, [this] { strip_.refresh(); });
        return QObject::eventFilter(watched, event);
    }

private:
    TabClient& strip_;
};

} // namespace

TabClient::TabClient() = default;

TabClient::~TabClient() {
    detach();
}

bool TabClient::attach(MdiFrameWindow* frame, unsigned flags) {
    if (!frame || !frame->mdiArea())
        return false;
    // Attaching again goes through a full detach, so no signal ends up connected twice and the
    // former area gets its view mode back.
    if (frame_)
        detach();
    frame_ = frame;
    QMdiArea* area = frame->mdiArea();
    area->setViewMode(QMdiArea::TabbedView);
    area->setDocumentMode(true);
    // Without a frame, setFlags and setPosition just store their values, so a position chosen
    // before attaching reaches the area here.
    setFlags(flags);
    setPosition(position_);
    connectStrip();
    CheckCommandBarsTheme();
    refresh();
    return true;
}

// Runs from the destructor too, and does nothing harmful when no frame is attached. The frame is
// not owned and is still used here to restore the view, so it must be alive while attached.
// Destroying the watch also takes it off the sub windows, as Qt drops a destroyed filter.
void TabClient::detach() {
    for (auto& c : connections_)
        QObject::disconnect(c);
    connections_.clear();
    if (frame_ && frame_->mdiArea())
        frame_->mdiArea()->setViewMode(QMdiArea::SubWindowView);
    frame_ = nullptr;
    titleWatch_.reset();
}

void TabClient::connectStrip() {
    QMdiArea* area = frame_->mdiArea();
    titleWatch_ = std::make_unique<TitleWatch>(*this);
    connections_.push_back(QObject::connect(area, &QMdiArea::subWindowActivated, area, [this] {
        // The area rebuilds its tabs after this signal; ours go on top.
        QTimer::singleShot(0, frame_->mdiArea(), [this] { refresh(); });
    }));
    if (QTabBar* bar = tabBar()) {
        bar->setObjectName(QStringLiteral("MDITabs"));
        // The area closes a tab's window on its own; the child frame's close is ours, so a
        // close button asks about a modified drawing once and closes only its own tab.
        QObject::disconnect(bar, &QTabBar::tabCloseRequested, area, nullptr);
        connections_.push_back(QObject::connect(bar, &QTabBar::tabCloseRequested, bar,
                                                [this](int index) { onCloseTab(index); }));
        bar->setContextMenuPolicy(Qt::CustomContextMenu);
        connections_.push_back(
            QObject::connect(bar, &QWidget::customContextMenuRequested, bar,
                             [this, bar](QPoint at) { onContextMenu(bar->mapToGlobal(at)); }));
    }
}

void TabClient::setFlags(unsigned flags) {
    flags_ = flags;
    if (!frame_)
        return;
    QMdiArea* area = frame_->mdiArea();
    area->setTabsClosable(flags & tabflag::CloseButton);
    area->setTabsMovable(flags & tabflag::Reorder);
}

void TabClient::setPosition(TabPosition position) {
    position_ = position;
    if (frame_)
        frame_->mdiArea()->setTabPosition(position == TabPosition::Top ? QTabWidget::North
                                                                       : QTabWidget::South);
}

QTabBar* TabClient::tabBar() const {
    return frame_ ? frame_->mdiArea()->findChild<QTabBar*>() : nullptr;
}

MdiChildWindow* TabClient::childAt(int index) const {
    // Any index without a tab gives null: with three tabs, -1 and 3 both do. A sub window that
    // does not belong to an MdiChildWindow gives null as well, and refresh leaves such a tab as it
    // is.
    if (!frame_ || index < 0)
        return nullptr;
    const auto subs = frame_->mdiArea()->subWindowList(QMdiArea::CreationOrder);
    QTabBar* bar = tabBar();
    if (!bar || index >= bar->count())
        return nullptr;
    // The area keeps its list in tab order, moves included.
    if (index < subs.size())
        if (auto* child = dynamic_cast<MdiChildWindow*>(Window::fromWidget(subs[index])))
            return child;
    return nullptr;
}

int TabClient::tabAt(QPoint point) const {
    QTabBar* bar = tabBar();
    // The point is taken in the MDI area's coordinates and mapped into the bar's before Qt looks
    // up the tab.
    return bar ? bar->tabAt(bar->mapFrom(frame_->mdiArea(), point)) : -1;
}

void TabClient::CheckCommandBarsTheme() {
    if (frame_)
        frame_->mdiArea()->setDocumentMode(true);
}

void TabClient::refresh() {
    QTabBar* bar = tabBar();
    if (!bar)
        return;
    for (QMdiSubWindow* sub : frame_->mdiArea()->subWindowList())
        sub->installEventFilter(titleWatch_.get()); // once: installing again moves it only
    for (int i = 0; i < bar->count(); ++i)
        if (MdiChildWindow* child = childAt(i)) {
            bar->setTabText(i, itemText(child));
            if (flags_ & tabflag::Tooltips)
                bar->setTabToolTip(i, itemTooltip(child));
            if (flags_ & tabflag::ShowIcons)
                bar->setTabIcon(i, itemIcon(child));
        }
}

QString TabClient::itemText(MdiChildWindow* child) const {
    return child->text();
}
QString TabClient::itemTooltip(MdiChildWindow*) const {
    return {};
}
QIcon TabClient::itemIcon(MdiChildWindow* child) const {
    return child->widget() ? child->widget()->windowIcon() : QIcon();
}

void TabClient::onCloseTab(int index) {
    // The tab is not removed here: the child gets a close message and may still refuse it.
    if (MdiChildWindow* child = childAt(index))
        child->send(msg::Close);
}

} // namespace ui
