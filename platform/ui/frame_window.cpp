/*
 * Runs the application's main window and its MDI client. createFrame builds the widget, then the
 * central area, then sends msg::Create, so handlers find both in place. Each message is offered to
 * the command bars' hook before the window's own handling. A command travels from the active
 * child's view to its document, then to the frame and last to the application target, and stops at
 * the first that takes it. The MDI part finds its children through the QMdiArea each time it needs
 * them, so menu, title and routing follow what the area holds at that moment.
 */
#include "platform/ui/frame_window.h"

#include "platform/ui/command_bars.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/doc_view.h"
#include "platform/ui/document.h"
#include "platform/ui/mdi_arrange.h"
#include "platform/ui/messages.h"
#include "platform/ui/status_bar.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>

#include <algorithm>

namespace ui {

namespace {
// The last stop of command routing. It is not owned and stays null until setApplicationTarget is
// called, so FrameWindow::OnCmdMsg tests it first.
CommandTarget* g_application = nullptr;

// The shown children, the active one first, split into the open ones and the minimised ones.
struct ShownChildren {
    std::vector<QMdiSubWindow*> open, minimised;
};
// Qt lists the stacking order with the topmost window last, so the reverse walk puts the active
// child at the front. Hidden children are left out and take no room in an arrangement.
ShownChildren ShownChildrenOf(QMdiArea* area) {
    ShownChildren children;
    const QList<QMdiSubWindow*> stack = area->subWindowList(QMdiArea::StackingOrder);
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if ((*it)->isVisible())
            ((*it)->isMinimized() ? children.minimised : children.open).push_back(*it);
    return children;
}

// The first icon's size stands for all of them; without minimised children the size is empty.
QSize IconSizeOf(const std::vector<QMdiSubWindow*>& minimised) {
    return minimised.empty() ? QSize() : minimised.front()->size();
}

// The icons are only moved, never resized. IconRects has to give one rectangle per minimised
// child, as both lists are walked by the same index.
void ArrangeIcons(QMdiArea* area, const std::vector<QMdiSubWindow*>& minimised) {
    const std::vector<QRect> rects =
        IconRects(area->viewport()->rect(), int(minimised.size()), IconSizeOf(minimised));
    for (std::size_t i = 0; i < minimised.size(); ++i)
        minimised[i]->move(rects[i].topLeft());
}

// The open children share the client above the icons, which line up along its bottom.
void Tile(QMdiArea* area, bool horizontal) {
    // The lists are taken once, before a child is restored or moved, so changes of the stacking on
    // the way cannot mix up which child gets which place.
    const ShownChildren children = ShownChildrenOf(area);
    ArrangeIcons(area, children.minimised);
    QRect room = area->viewport()->rect();
    // QRect's bottom is the last row inside it. A client 600 high has its bottom at 599; icon rows
    // 30 high bring it to 569, which leaves 570 for the tiles.
    room.setBottom(room.bottom() -
                   IconRowsHeight(room, int(children.minimised.size()), IconSizeOf(children.minimised)));
    const std::vector<QRect> rects = TileRects(room, int(children.open.size()), horizontal);
    for (std::size_t i = 0; i < children.open.size(); ++i) {
        // A maximised child is restored first, else it would be given a tile while still in the
        // maximised state.
        if (children.open[i]->isMaximized())
            children.open[i]->showNormal();
        children.open[i]->setGeometry(rects[i]);
    }
}
// A child's caption: how far each child of a cascade stands from the one before.
int CascadeStep(const QMdiArea* area) {
    const QStyle* style = area->style();
    return style->pixelMetric(QStyle::PM_TitleBarHeight) +
           style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
}

// The open children restored and cascaded, the active one last and on top.
void Cascade(QMdiArea* area) {
    const ShownChildren children = ShownChildrenOf(area);
    const QRect client = area->viewport()->rect();
    int index = 0;
    // The list has the active child first, so it is walked backwards. With A active above B and C,
    // C gets place 0, B place 1 and A place 2, and raising each in turn leaves A on top.
    for (auto it = children.open.rbegin(); it != children.open.rend(); ++it) {
        if ((*it)->isMaximized())
            (*it)->showNormal();
        (*it)->setGeometry(CascadeRect(client, index++, CascadeStep(area)));
        (*it)->raise();
    }
}
} // namespace

CommandTarget* applicationTarget() {
    return g_application;
}
// Only the pointer is stored: whoever sets a target must set null, or another one, before the
// target goes away.
void setApplicationTarget(CommandTarget* target) {
    g_application = target;
}

// ---- FrameWindow

FrameWindow::FrameWindow() = default;

// The bars know this frame as their site, so they go first, while the rest of the frame still
// exists.
FrameWindow::~FrameWindow() {
    commandBars_.reset();
}

bool FrameWindow::createFrame(const QString& title) {
    if (widget())
        return false;
    auto* w = new QMainWindow;
    title_ = title;
    w->setWindowTitle(title);
    w->setDockNestingEnabled(true);
    // The widget is attached before createClientArea, because the MDI frame reaches the main
    // window through mainWidget(), which is null until then.
    attachWidget(w, QStringLiteral("FrameWindow"));
    createClientArea();
    if (send(msg::Create) == -1) {
        destroyWindow();
        return false;
    }
    return true;
}

void FrameWindow::setFrameTitle(const QString& title) {
    title_ = title;
    updateFrameTitle();
}

void FrameWindow::setAddToTitle(bool on) {
    addToTitle_ = on;
    updateFrameTitle();
}

// With the title "Editor" and an active document "a.txt" the window reads "Editor - a.txt". An
// empty document title leaves no dangling dash.
void FrameWindow::updateFrameTitle() {
    const QString document = addToTitle_ ? activeDocumentTitle() : QString();
    setText(document.isEmpty() ? title_ : title_ + QStringLiteral(" - ") + document);
}

QMainWindow* FrameWindow::mainWidget() const {
    return qobject_cast<QMainWindow*>(widget());
}

// A second call destroys the earlier collection, so pointers got from commandBars() before it are
// no longer valid.
CommandBars* FrameWindow::initCommandBars(std::unique_ptr<CommandBars> bars) {
    commandBars_ = bars ? std::move(bars) : std::make_unique<CommandBars>();
    commandBars_->setSite(this);
    return commandBars_.get();
}

// The main window takes ownership of the bar's widget, while the bar itself is only pointed to.
// Called before createFrame, this only remembers the bar and places no widget; null makes the
// frame forget the bar but leaves the shown widget where it is.
void FrameWindow::setStatusBar(StatusBar* bar) {
    statusBar_ = bar;
    if (bar && bar->statusWidget() && mainWidget())
        mainWidget()->setStatusBar(bar->statusWidget());
}

QString FrameWindow::GetMessageString(unsigned) const {
    return {};
}

// Only the first prompt saves the pane's text. If the pane reads "Ready" and the pointer passes
// over two entries, the second finds promptKept_ filled and does not save the first one's prompt
// over "Ready".
void FrameWindow::showMenuPrompt(unsigned id) {
    if (!statusBar_ || statusBar_->paneCount() == 0)
        return;
    if (!promptKept_)
        promptKept_ = statusBar_->paneText(0);
    statusBar_->setPaneText(0, GetMessageString(id));
}

// The kept text is dropped even when the status bar has gone meanwhile, so the next menu saves the
// pane afresh. Without a prompt shown this changes nothing.
void FrameWindow::endMenuPrompt() {
    if (statusBar_ && promptKept_)
        statusBar_->setPaneText(0, *promptKept_);
    promptKept_.reset();
}

void FrameWindow::updateCommandUi() {
    if (commandBars_)
        commandBars_->updateControls();
}

// Activating the layout places the bars and the central area at once instead of at a later pass of
// the event loop.
void FrameWindow::recalcLayout() {
    if (QMainWindow* w = mainWidget())
        if (w->layout())
            w->layout()->activate();
}

LResult FrameWindow::handleMessage(const Message& m) {
    LResult result = 0;
    // A hook that answers true ends the message with its own result, and neither the message map
    // nor defaultHandling sees it.
    if (commandBars_ && commandBars_->hookMessage(this, m, result))
        return result;
    return Window::handleMessage(m);
}

LResult FrameWindow::defaultHandling(const Message& m) {
    if (m.id == msg::IdleUpdateCmdUi) {
        updateCommandUi();
        return 0;
    }
    if (m.id == msg::Close) {
        // Asked before destroyWindow, since the answer may differ once the window is gone. Only
        // closing the main window ends the application.
        const bool main = mainWindow() == this;
        destroyWindow();
        if (main)
            QCoreApplication::quit();
        return 0;
    }
    return Window::defaultHandling(m);
}

bool FrameWindow::OnCmdMsg(unsigned id, int code, CommandUpdate* update, HandlerQuery* query) {
    if (Window::OnCmdMsg(id, code, update, query))
        return true;
    CommandTarget* app = applicationTarget();
    return app && app->OnCmdMsg(id, code, update, query);
}

// The status bar's widget belongs to the main window and goes with it, so the menu prompts must
// find no bar from here on.
void FrameWindow::onWidgetDestroyed() {
    statusBar_ = nullptr;
}

// ---- MdiFrameWindow

// Open windows the Window menu lists by name; the others are in the window list.
constexpr int kListedChildren = 9;

// An id is FirstMdiChild plus the child's position in children(): FirstMdiChild + 2 activates the
// third child. A menu filled before a child was closed can still send a position past the end,
// which is ignored.
MdiFrameWindow::MdiFrameWindow() {
    MessageMap& map = messageMap();
    map.onCommand(cmdid::FirstMdiChild, cmdid::FirstMdiChild + kListedChildren - 1, [this](unsigned id) {
        const std::vector<MdiChildWindow*> all = children();
        if (const std::size_t index = id - cmdid::FirstMdiChild; index < all.size())
            activateChild(all[index]);
    });
    map.onCommand(cmdid::LastMdiChildEntry, [this](unsigned) { send(msg::Command, cmdid::WindowList); });
}
// The handler uses this frame, so it is cut off before the area can report a change of activation
// to a half-destroyed object.
MdiFrameWindow::~MdiFrameWindow() {
    QObject::disconnect(activation_);
}

void MdiFrameWindow::createClientArea() {
    auto* area = new QMdiArea;
    area->setObjectName(QStringLiteral("MDIClient"));
    area->setActivationOrder(QMdiArea::CreationOrder);
    // A child is maximized when the frame asks for it (a tab), never because another one was.
    area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    mainWidget()->setCentralWidget(area);
    area_ = area;
    activation_ = QObject::connect(area, &QMdiArea::subWindowActivated, area, [this](QMdiSubWindow* sub) {
        updateFrameTitle();
        // As the MDI client tells its frame: the hooks of the bars follow the active child.
        const Window* child = sub ? Window::fromWidget(sub) : nullptr;
        // Zero tells the handlers that no child is active, as after the last one has closed.
        send(msg::MdiActivate, child ? child->handle() : 0);
    });
}

QString MdiFrameWindow::activeDocumentTitle() const {
    MdiChildWindow* child = activeChild();
    const auto* view = child ? dynamic_cast<const DocView*>(child->activeView()) : nullptr;
    return view && view->GetDocument() ? view->GetDocument()->GetTitle() : QString();
}

// Cut before the base class runs: the area goes down with the main window, and its last changes of
// activation must not reach a frame without a widget.
void MdiFrameWindow::onWidgetDestroyed() {
    QObject::disconnect(activation_);
    FrameWindow::onWidgetDestroyed();
}

QMdiArea* MdiFrameWindow::mdiArea() const {
    return area_;
}

MdiChildWindow* MdiFrameWindow::activeChild() const {
    QMdiArea* area = mdiArea();
    // Qt names no active child while another top-level window is active; the current one is then
    // the child that would be active again.
    QMdiSubWindow* sub = area ? area->activeSubWindow() : nullptr;
    if (!sub && area)
        sub = area->currentSubWindow(); // null without children
    // Once the main window is activated the area can lose track of its active child while the
    // child still shows itself active (tabbed view): that child is the active one.
    if (!sub && area)
        for (QMdiSubWindow* child : area->subWindowList())
            if (child->windowState() & Qt::WindowActive)
                sub = child;
    return sub ? dynamic_cast<MdiChildWindow*>(Window::fromWidget(sub)) : nullptr;
}

// The position in this list is the number in the Window menu. updateWindowMenu and the command
// handler must both use this order, or an entry would activate the wrong child.
std::vector<MdiChildWindow*> MdiFrameWindow::children() const {
    std::vector<MdiChildWindow*> result;
    if (QMdiArea* area = mdiArea())
        for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder))
            if (auto* child = dynamic_cast<MdiChildWindow*>(Window::fromWidget(sub)))
                result.push_back(child);
    return result;
}

void MdiFrameWindow::activateChild(MdiChildWindow* child) {
    // The null tests matter: setActiveSubWindow with null would deactivate the child that is
    // active now.
    if (QMdiArea* area = mdiArea(); area && child && child->subWindow())
        area->setActiveSubWindow(child->subWindow());
}

void MdiFrameWindow::updateWindowMenu(CommandBar& windowMenu) {
    // Walked from the end, so that removing an entry does not shift the ones still to be looked
    // at.
    for (int i = windowMenu.controlCount(); i-- > 0;)
        if (const unsigned id = windowMenu.control(i)->id();
            id >= cmdid::FirstMdiChild && id <= cmdid::LastMdiChildEntry)
            windowMenu.removeControl(i);
    const std::vector<MdiChildWindow*> all = children();
    const MdiChildWindow* active = activeChild();
    for (std::size_t i = 0; i < all.size() && i < std::size_t(kListedChildren); ++i) {
        Control* entry = windowMenu.addControl(ControlType::Button, cmdid::FirstMdiChild + unsigned(i));
        // An ampersand in a title is doubled so it shows as itself and marks no shortcut key: the
        // third child "R&D" becomes "&3 R&&D".
        QString title = all[i]->subWindow() ? all[i]->subWindow()->windowTitle() : QString();
        entry->setCaption(
            QStringLiteral("&%1 %2").arg(i + 1).arg(title.replace(QLatin1Char('&'), QLatin1String("&&"))));
        entry->setChecked(all[i] == active);
        entry->setBeginGroup(i == 0);
    }
    if (all.size() > std::size_t(kListedChildren))
        windowMenu.addControl(ControlType::Button, cmdid::LastMdiChildEntry)
            ->setCaption(QCoreApplication::translate("MdiFrame", "&More windows..."));
}

QRect MdiFrameWindow::childCascadeRect(int index) const {
    QMdiArea* area = mdiArea();
    return area ? CascadeRect(area->viewport()->rect(), index, CascadeStep(area)) : QRect();
}

// A handler in the view hides one for the same id in the document, the frame or the application.
// The answer is false only when none of them took the command.
bool MdiFrameWindow::OnCmdMsg(unsigned id, int code, CommandUpdate* update, HandlerQuery* query) {
    if (MdiChildWindow* child = activeChild())
        if (View* view = child->activeView()) {
            if (view->OnCmdMsg(id, code, update, query))
                return true;
            if (CommandTarget* doc = view->document(); doc && doc->OnCmdMsg(id, code, update, query))
                return true;
        }
    return FrameWindow::OnCmdMsg(id, code, update, query);
}

LResult MdiFrameWindow::defaultHandling(const Message& m) {
    QMdiArea* area = mdiArea();
    // The arranging messages answer 1 even before the client area exists; MdiGetActive answers 0
    // when there is no active child.
    switch (m.id) {
    case msg::MdiTile:
        if (area)
            Tile(area, m.wParam == mditile::Horizontal);
        return 1;
    case msg::MdiCascade:
        if (area)
            Cascade(area);
        return 1;
    case msg::MdiIconArrange:
        if (area)
            ArrangeIcons(area, ShownChildrenOf(area).minimised);
        return 1;
    case msg::MdiGetActive: {
        MdiChildWindow* child = activeChild();
        return child ? child->handle() : 0;
    }
    default:
        return FrameWindow::defaultHandling(m);
    }
}

// ---- MdiChildWindow

MdiChildWindow::MdiChildWindow() = default;

// The frame must already have its client area, so this works only after the frame's createFrame.
bool MdiChildWindow::create(MdiFrameWindow* frame, const QString& title) {
    if (widget() || !frame || !frame->mdiArea())
        return false;
    auto* sub = new QMdiSubWindow;
    // A close must not delete the widget while this object still refers to it.
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    sub->setWindowTitle(title);
    // Attached before it joins the area, so the frame's activation handler can find this object
    // from the sub-window.
    attachWidget(sub, QStringLiteral("MDIChild"));
    QMdiArea* area = frame->mdiArea();
    area->addSubWindow(sub);
    // Opened beside the others, at a size to work in; shown as a tab it is maximized on top.
    sub->setGeometry(frame->childCascadeRect(static_cast<int>(area->subWindowList().size()) - 1));
    sub->show();
    return true;
}

QMdiSubWindow* MdiChildWindow::subWindow() const {
    return qobject_cast<QMdiSubWindow*>(widget());
}

DockingPaneManager* mainDockingPanes() {
    auto* frame = dynamic_cast<FrameWindow*>(mainWindow());
    return frame ? frame->dockingPanes() : nullptr;
}

} // namespace ui
