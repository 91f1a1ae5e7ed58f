/*
 * Lets the user rearrange bar controls with the mouse while customizing is on. One filter on the
 * application turns presses, moves, drops and right clicks over the bars of registered collections
 * into control drags and image menus; other events pass. The dragged control and its source bar
 * wait in one static slot, which dropDraggedControl reads while RunDrag is still running and
 * dragControl empties afterwards. A move is thus a copy made at the drop, then removal of the
 * original once the drag has ended. The filter keeps plain pointers, so a collection must be
 * switched off before it is destroyed.
 */
#include "platform/ui/bar_customize.h"

#include "platform/core/texts.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/drag_drop.h"
#include "platform/ui/runtime_classes.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolButton>

#include <map>

namespace ui {

namespace {

// The drag under way; the data of a drag names only its format.
ControlDrag& Dragged() {
    // One slot, handed out by reference: a drop clears its source here, and dragControl sees that
    // when it takes the slot back.
    static ControlDrag drag;
    return drag;
}

// Depth first, each bar ahead of the popups of its controls. Asking for control(i) makes controls
// still pending, so the walk also fills popups never opened.
void CollectBars(CommandBar& bar, std::vector<CommandBar*>& out) {
    out.push_back(&bar);
    for (int i = 0; i < bar.controlCount(); ++i)
        if (CommandBar* popup = bar.control(i)->popupBar())
            CollectBars(*popup, out);
}

QWidget* HostOf(const CommandBar& bar) {
    return bar.controlHost();
}

// QWidget has no actionGeometry, and these three classes each declare their own. Another kind of
// host gives an empty rectangle, which contains no point.
QRect ActionGeometry(const QWidget* host, QAction* action) {
    if (auto* t = qobject_cast<const QToolBar*>(host))
        return t->actionGeometry(action);
    if (auto* m = qobject_cast<const QMenu*>(host))
        return m->actionGeometry(action);
    if (auto* b = qobject_cast<const QMenuBar*>(host))
        return b->actionGeometry(action);
    return {};
}

bool IsVertical(const QWidget* host) {
    if (qobject_cast<const QMenu*>(host))
        return true;
    auto* t = qobject_cast<const QToolBar*>(host);
    return t && t->orientation() == Qt::Vertical;
}

// Watches the application's events while some collection customizes its bars.
class CustomizeFilter : public QObject {
public:
    std::vector<CommandBars*> collections;
    std::map<CommandBars*, ControlMenuHandler> handlers;

    // The bar whose control widget the widget is (or stands on).
    CommandBar* BarOf(QWidget* w, QPoint& local) const {
        // Climbs the parents, so a press on a tool button finds the toolbar under it. `local`
        // comes in the widget's coordinates and is turned into the host's when a bar is found.
        for (QWidget* at = w; at; at = at->parentWidget()) {
            for (CommandBars* bars : collections)
                for (CommandBar* bar : allBars(*bars))
                    if (HostOf(*bar) == at) {
                        local = w == at ? local : w->mapTo(at, local);
                        return bar;
                    }
            // Tested after the comparison, so a menu or floating toolbar, a window itself, still
            // matches, while the search does not go on into the window that owns it.
            if (at->isWindow())
                break;
        }
        return nullptr;
    }

    Control* ControlAt(CommandBar& bar, QPoint local) const {
        QWidget* host = HostOf(bar);
        for (int i = 0; i < bar.controlCount(); ++i)
            if (bar.control(i)->isVisible() && ActionGeometry(host, bar.control(i)->action()).contains(local))
                return bar.control(i);
        return nullptr;
    }

    bool eventFilter(QObject* object, QEvent* e) override {
        auto* w = qobject_cast<QWidget*>(object);
        if (!w)
            return false;
        switch (e->type()) {
        case QEvent::ContextMenu: {
            auto* ce = static_cast<QContextMenuEvent*>(e);
            QPoint local = ce->pos();
            CommandBar* bar = BarOf(w, local);
            if (!bar)
                return false;
            Control* control = ControlAt(*bar, local);
            const auto handler = handlers.find(bar->owner());
            if (control && handler != handlers.end() && handler->second)
                ShowControlMenu(*control, ce->globalPos(), w, handler->second);
            // Consumed even when no menu was offered, so the bar's own context menu stays away
            // while customizing.
            return true;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* me = static_cast<QMouseEvent*>(e);
            QPoint local = me->position().toPoint();
            CommandBar* bar = BarOf(w, local);
            if (!bar || me->button() != Qt::LeftButton)
                return false;
            // A menu bar's popup opens on a click, so that its commands can be edited.
            if (bar->kind() == CommandBar::Kind::MenuBar)
                return false;
            // Remembered even when the press hit no control: the moves and the release that follow
            // must be swallowed along with it.
            m_pressBar = bar;
            m_pressControl = ControlAt(*bar, local);
            m_pressAt = me->globalPosition().toPoint();
            return true;
        }
        case QEvent::MouseMove: {
            auto* me = static_cast<QMouseEvent*>(e);
            // With a start distance of 10, a pointer moved 5 right and 4 down (9) is still a
            // click; 6 and 4 (10) starts the drag.
            if (!m_pressControl || !(me->buttons() & Qt::LeftButton) ||
                (me->globalPosition().toPoint() - m_pressAt).manhattanLength() <
                    QApplication::startDragDistance())
                return m_pressBar != nullptr;
            CommandBar* bar = m_pressBar;
            const int index = bar->indexOf(m_pressControl);
            // Cleared before the drag starts, as dragControl returns only when it is over and
            // events arriving meanwhile must find no press pending.
            m_pressBar = nullptr;
            m_pressControl = nullptr;
            if (index >= 0)
                dragControl(w, {bar->control(index), bar});
            return true;
        }
        case QEvent::MouseButtonRelease: {
            const bool ours = m_pressBar != nullptr;
            m_pressBar = nullptr;
            m_pressControl = nullptr;
            QPoint local = static_cast<QMouseEvent*>(e)->position().toPoint();
            // A menu runs its entry on the release, and the press that opened it from the menu bar
            // was let through, so a release over a bar's menu is swallowed without a press of
            // ours.
            return ours || (qobject_cast<QMenu*>(w) && BarOf(w, local));
        }
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* de = static_cast<QDropEvent*>(e);
            QPoint local = de->position().toPoint();
            CommandBar* bar = BarOf(w, local);
            // The format alone is not enough: the control itself is found only in the slot, which
            // is filled while dragControl runs.
            if (!bar || !de->mimeData()->hasFormat(kControlDragFormat) || !Dragged().control)
                return false;
            OpenPopupAt(*bar, local);
            de->setDropAction(de->modifiers() & Qt::ControlModifier || !Dragged().source ? Qt::CopyAction
                                                                                         : Qt::MoveAction);
            de->accept();
            return true;
        }
        case QEvent::Drop: {
            auto* de = static_cast<QDropEvent*>(e);
            QPoint local = de->position().toPoint();
            CommandBar* bar = BarOf(w, local);
            if (!bar || !de->mimeData()->hasFormat(kControlDragFormat) || !Dragged().control)
                return false;
            // Worked out before the drop, which may clear the source and would then make a move
            // look like a copy.
            const bool copy = de->modifiers() & Qt::ControlModifier || !Dragged().source;
            dropDraggedControl(*bar, local, copy);
            de->setDropAction(copy ? Qt::CopyAction : Qt::MoveAction);
            de->accept();
            return true;
        }
        default:
            return false;
        }
    }

private:
    static void ShowControlMenu(Control& control, QPoint at, QWidget* owner,
                                const ControlMenuHandler& handler) {
        platform::PopupMenuRequest request;
        request.owner = owner;
        request.x = at.x();
        request.y = at.y();
        for (unsigned id : {kPasteButtonImage, kResetButtonImage, kEditButtonImage, kChangeButtonImage})
            request.items.push_back({id, platform::LoadText(id)});
        if (const unsigned chosen = platform::CurrentUserInteraction().PopupMenu(request))
            handler(control, chosen);
    }

    // Hovering a menu bar's popup during a drag opens it, to drop into it.
    static void OpenPopupAt(CommandBar& bar, QPoint local) {
        QMenuBar* menuBar = bar.kind() == CommandBar::Kind::MenuBar ? bar.menuBar() : nullptr;
        if (!menuBar)
            return;
        QAction* action = menuBar->actionAt(local);
        // Drag moves keep coming while the pointer rests; an entry already open is left alone.
        if (action && action->menu() && menuBar->activeAction() != action)
            menuBar->setActiveAction(action);
    }

    CommandBar* m_pressBar = nullptr;
    Control* m_pressControl = nullptr;
    QPoint m_pressAt;
};

CustomizeFilter*& Filter() {
    static CustomizeFilter* filter = nullptr;
    return filter;
}

} // namespace

void markCustomized(CommandBar& bar) {
    CommandBar* top = &bar;
    // Climbs from popup to the bar holding its control, so a change in a nested menu marks the
    // outermost bar.
    while (top->parentControl() && top->parentControl()->parent())
        top = top->parentControl()->parent();
    top->setCustomized(true);
}

std::vector<CommandBar*> allBars(const CommandBars& bars) {
    std::vector<CommandBar*> out;
    for (CommandBar* bar : bars.bars())
        CollectBars(*bar, out);
    return out;
}

Control* copyControl(const Control& from, CommandBar& to, int index, bool recursive) {
    Control* c = addControlOfClass(to, from.runtimeClass(), from.type(), from.id(), index);
    c->copyFrom(from);
    // The first control of a bar has nothing before it to be separated from.
    c->setBeginGroup(from.beginGroup() && to.indexOf(c) > 0);
    // A popup its factory filled (a palette, a list) keeps what it was made with.
    if (recursive && from.popupBar() && c->popupBar() && c->popupBar()->controlCount() == 0)
        for (int i = 0; i < from.popupBar()->controlCount(); ++i)
            copyControl(*from.popupBar()->control(i), *c->popupBar());
    return c;
}

int dropIndexAt(const CommandBar& bar, QPoint local) {
    const QWidget* host = HostOf(bar);
    const bool vertical = IsVertical(host);
    // A control's middle divides before from after. Two 20 pixel buttons side by side from 0 have
    // centers 9 and 29: x = 25 gives index 1, x = 35 gives 2. Hidden controls are skipped but
    // still count in the index.
    for (int i = 0; i < bar.controlCount(); ++i) {
        const Control* c = bar.control(i);
        if (!c->isVisible())
            continue;
        const QRect r = ActionGeometry(host, c->action());
        if (r.isEmpty())
            continue;
        if (vertical ? local.y() < r.center().y() : local.x() < r.center().x())
            return i;
    }
    return bar.controlCount();
}

bool dragControl(QWidget* from, const ControlDrag& drag) {
    Dragged() = drag;
    auto data = std::make_unique<LocalDragData>(QString::fromLatin1(kControlDragFormat), NewDragIdentity());
    const DropEffect effect = RunDrag(from, std::move(data));
    const ControlDrag done = std::exchange(Dragged(), ControlDrag{});
    // A bar's control dropped nowhere is taken off its bar; a moved one has its copy elsewhere.
    if (done.source && effect != DropEffect::Copy) {
        const int index = done.source->indexOf(done.control);
        if (index >= 0) {
            done.source->removeControl(index);
            done.source->tidySeparators();
            markCustomized(*done.source);
        }
    }
    return effect != DropEffect::None;
}

Control* dropDraggedControl(CommandBar& bar, QPoint local, bool copy) {
    ControlDrag& drag = Dragged();
    if (!drag.control)
        return nullptr;
    // A popup cannot go into itself or its own popups.
    for (CommandBar* b = &bar; b; b = b->parentControl() ? b->parentControl()->parent() : nullptr)
        if (b->parentControl() == drag.control)
            return nullptr;
    int index = dropIndexAt(bar, local);
    // Dropped beside itself on its own bar: nothing moves.
    if (!copy && drag.source == &bar) {
        const int at = bar.indexOf(drag.control);
        if (index == at || index == at + 1) {
            // For a control at 2, indexes 2 and 3 both mean its present place. Without a source
            // dragControl removes nothing; otherwise the control would go with no copy made.
            drag.source = nullptr;
            return nullptr;
        }
    }
    // The original is still on the bar, so the index needs no correction: in A B C, A dropped at 2
    // gives A B A C, and dragControl then removes the first A.
    Control* made = copyControl(*drag.control, bar, index);
    bar.onControlDropped(*made);
    bar.tidySeparators();
    markCustomized(bar);
    if (bar.owner())
        bar.owner()->updateControls();
    return made;
}

void setBarsCustomizing(CommandBars& bars, bool on, ControlMenuHandler onControlMenu) {
    CustomizeFilter*& filter = Filter();
    if (on) {
        if (!filter) {
            filter = new CustomizeFilter;
            qApp->installEventFilter(filter);
        }
        filter->collections.push_back(&bars);
        filter->handlers[&bars] = std::move(onControlMenu);
        // Qt sends drag events only to widgets that accept drops.
        for (CommandBar* bar : allBars(bars))
            if (QWidget* host = HostOf(*bar))
                host->setAcceptDrops(true);
        return;
    }
    if (!filter)
        return;
    std::erase(filter->collections, &bars);
    filter->handlers.erase(&bars);
    for (CommandBar* bar : allBars(bars))
        if (QWidget* host = HostOf(*bar))
            host->setAcceptDrops(false);
    if (filter->collections.empty()) {
        // Qt drops a destroyed object from the application's event filters by itself.
        delete filter;
        filter = nullptr;
    }
}

} // namespace ui
