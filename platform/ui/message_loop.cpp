#include "platform/ui/message_loop.h"

#include "platform/ui/command_bars.h"
#include "platform/ui/window.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

#include <deque>
#include <unordered_map>

namespace ui {

namespace {

struct LoopState {
    std::deque<Message> queue;
    bool drainScheduled = false;
    IdleHandler idle = frameworkIdle;
    PreTranslateHandler preTranslate;
    bool idleWanted = true;
    bool idleScheduled = false;
    long idleCount = 0;
    bool installed = false;
    QTimer* idleTick = nullptr;
};

LoopState& state() {
    static LoopState s;
    return s;
}

void scheduleDrain() {
    auto& s = state();
    if (s.drainScheduled || !QCoreApplication::instance())
        return;
    s.drainScheduled = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [] { drainPostedMessages(); });
}

// The idle pass runs from a zero timer started just before the loop would wait, so that it runs
// outside the dispatcher's own call and may open dialogs.
void onAboutToBlock() {
    auto& s = state();
    if (!s.queue.empty()) {
        scheduleDrain();
        return;
    }
    if (!s.idleWanted || s.idleScheduled)
        return;
    s.idleScheduled = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        state().idleScheduled = false;
        if (state().queue.empty())
            runIdle();
    });
}

const std::unordered_map<int, WParam>& keyTable() {
    static const std::unordered_map<int, WParam> table = {
        {Qt::Key_Backspace, key::Back}, {Qt::Key_Tab, key::Tab},           {Qt::Key_Return, key::Return},
        {Qt::Key_Enter, key::Return},   {Qt::Key_Shift, key::Shift},       {Qt::Key_Control, key::Control},
        {Qt::Key_Alt, key::Menu},       {Qt::Key_Escape, key::Escape},     {Qt::Key_Space, key::Space},
        {Qt::Key_PageUp, key::PageUp},  {Qt::Key_PageDown, key::PageDown}, {Qt::Key_End, key::End},
        {Qt::Key_Home, key::Home},      {Qt::Key_Left, key::Left},         {Qt::Key_Up, key::Up},
        {Qt::Key_Right, key::Right},    {Qt::Key_Down, key::Down},         {Qt::Key_Insert, key::Insert},
        {Qt::Key_Delete, key::Delete},
    };
    return table;
}

// A dialog that is not one of our windows (a message box, a file chooser), though `owner`
// may own it.
bool IsDialogOfItsOwn(const QWidget* top, const Window& owner) {
    const QWidget* ours = owner.widget();
    return top->windowType() == Qt::Dialog && ours != top && !top->isAncestorOf(ours);
}

// Key and wheel input become messages and pass PreTranslateMessage of the target window and its
// parents, innermost first, before Qt delivers them.
class InputFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::Wheel)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || (type != QEvent::Wheel && widget != QApplication::focusWidget() &&
                        widget != QApplication::activeWindow()))
            return false;
        Message m;
        if (!translate(event, m))
            return false;
        requestIdle();
        Window* target = Window::fromWidget(widget);
        // Only our own windows' chains: a dialog of its own (a message box) keeps its keys, also
        // when one of our windows owns it.
        if (target && IsDialogOfItsOwn(widget->window(), *target))
            target = nullptr;
        m.target = target ? target->handle() : 0;
        if (target && state().preTranslate && state().preTranslate(m))
            return true;
        for (Window* w = target; w; w = w->parent())
            if (w->PreTranslateMessage(m))
                return true;
        return false;
    }

private:
    static bool translate(QEvent* event, Message& m) {
        if (event->type() == QEvent::Wheel) {
            auto* wheel = static_cast<QWheelEvent*>(event);
            const QPoint global = wheel->globalPosition().toPoint();
            m.id = msg::MouseWheel;
            m.wParam = makeWParam(0, static_cast<unsigned>(static_cast<qint16>(wheel->angleDelta().y())));
            m.lParam = static_cast<LParam>((global.x() & 0xFFFF) | ((global.y() & 0xFFFF) << 16));
            return true;
        }
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        const WParam vk = virtualKeyOf(keyEvent->key());
        if (vk == 0)
            return false;
        const bool alt = keyEvent->modifiers().testFlag(Qt::AltModifier) || vk == key::Menu;
        const bool press = event->type() == QEvent::KeyPress;
        m.id = press ? (alt ? msg::SysKeyDown : msg::KeyDown) : (alt ? msg::SysKeyUp : msg::KeyUp);
        m.wParam = vk;
        m.lParam = keyEvent->isAutoRepeat() ? (1 << 30) : 0;
        m.payload = KeyInput{keyEvent->key(), static_cast<int>(keyEvent->modifiers().toInt())};
        return true;
    }
};

} // namespace

WParam virtualKeyOf(int qtKey) {
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return static_cast<WParam>(qtKey);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return key::F1 + static_cast<WParam>(qtKey - Qt::Key_F1);
    auto it = keyTable().find(qtKey);
    return it == keyTable().end() ? 0 : it->second;
}

void setApplicationPreTranslate(PreTranslateHandler handler) {
    state().preTranslate = std::move(handler);
}

void postMessage(WindowHandle target, MsgId id, WParam wParam, LParam lParam, std::any payload) {
    state().queue.push_back(Message{id, wParam, lParam, std::move(payload), target});
    scheduleDrain();
}

bool hasWaitingMessage(MsgId first, MsgId last) {
    for (const auto& m : state().queue)
        if (m.id >= first && m.id <= last)
            return true;
    return false;
}

void drainPostedMessages() {
    auto& s = state();
    s.drainScheduled = false;
    // Only what waits now: messages posted while these are handled come in the next round.
    for (std::size_t n = s.queue.size(); n > 0 && !s.queue.empty(); --n) {
        Message m = std::move(s.queue.front());
        s.queue.pop_front();
        if (Window* w = Window::fromHandle(m.target))
            w->handleMessage(m);
    }
    if (!s.queue.empty())
        scheduleDrain();
}

void setIdleHandler(IdleHandler handler) {
    state().idle = handler ? std::move(handler) : IdleHandler(frameworkIdle);
}

bool frameworkIdle(long count) {
    if (count != 0)
        return false;
    Window* main = mainWindow();
    if (!main || !main->widget())
        return false;
    main->send(msg::IdleUpdateCmdUi, 1);
    const QList<QWidget*> descendants = main->widget()->findChildren<QWidget*>();
    // The frame updates its own command bars; every other window gets the message itself.
    for (QWidget* w : descendants)
        if (Window* window = Window::fromWidget(w);
            window && window->widget() == w && window != main && !dynamic_cast<CommandBar*>(window))
            window->send(msg::IdleUpdateCmdUi, 1);
    return false;
}

void runIdle() {
    auto& s = state();
    s.idleWanted = false;
    // Each pass may post or send: those messages ask for the next idle period. The handler is
    // called through a copy: it may replace itself.
    for (;;) {
        const IdleHandler handler = s.idle;
        if (!handler(s.idleCount++))
            break;
        if (!s.queue.empty())
            break;
    }
    s.idleCount = 0;
    const bool again = !s.queue.empty();
    s.idleWanted = again;
}

void requestIdle() {
    state().idleWanted = true;
}

void installMessageLoop() {
    auto& s = state();
    if (s.installed || !QCoreApplication::instance())
        return;
    s.installed = true;
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, &onAboutToBlock);
    QCoreApplication::instance()->installEventFilter(new InputFilter);
    // Idle work that waits for time, not for input (autosave of a drawing left alone), needs
    // idle passes while nobody types: the tick asks for one now and then.
    s.idleTick = new QTimer(QCoreApplication::instance());
    QObject::connect(s.idleTick, &QTimer::timeout, s.idleTick, [] { requestIdle(); });
    s.idleTick->start(kIdleTickMs);
    // The application's activation goes to the main window.
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QObject::connect(gui, &QGuiApplication::applicationStateChanged, gui, [](Qt::ApplicationState st) {
            if (Window* main = mainWindow();
                main && (st == Qt::ApplicationActive || st == Qt::ApplicationInactive))
                main->send(msg::ActivateApp, st == Qt::ApplicationActive ? 1 : 0);
        });
}

} // namespace ui
