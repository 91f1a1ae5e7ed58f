/*
 * Ties window objects to Qt widgets: an object has a numeric handle and a registry entry for its
 * whole life, while its widget may be made late, destroyed and made again. Qt events on an
 * attached widget pass an event filter, become messages and reach handleMessage by a direct call;
 * the message map is tried first and defaultHandling takes what is left. A widget can go through
 * the destructor, through destroyWindow or because Qt deletes it, and each way takes it out of the
 * owner map so that fromWidget finds no stale object. The maps and the depth counter are shared by
 * all windows and have no lock.
 */
#include "platform/ui/window.h"

#include "platform/core/user_interaction.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/messages.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <unordered_map>
#include <utility>

namespace ui {

namespace {

std::unordered_map<WindowHandle, Window*>& registry() {
    static std::unordered_map<WindowHandle, Window*> windows;
    return windows;
}

// Handles start at 0x100 and count up, so until the counter wraps a dead window's handle is not
// given to another one and a late look-up yields null.
WindowHandle nextHandle() {
    static WindowHandle next = 0x100;
    return next++;
}

// The window object of each attached widget. Every routed command looks its window up from a
// widget, so this is a hash look-up rather than a property found by name.
std::unordered_map<const QWidget*, Window*>& widgetOwners() {
    static std::unordered_map<const QWidget*, Window*> owners;
    return owners;
}

Window* g_mainWindow = nullptr;
WndProcExceptionHandler g_wndProcException;
// Raised and lowered by the guard in handleMessage, so a message sent from inside a handler counts
// as a second level.
int g_procedureDepth = 0;

} // namespace

// Turns the widget's Qt events into our messages.
class WidgetMessageFilter : public QObject {
public:
    explicit WidgetMessageFilter(Window* window) : window_(window) {}

    // The filter runs before the widget's own handler. Returning false lets Qt go on with the
    // event, so these messages only report it; Close alone is held back.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_->widget())
            return false;
        switch (event->type()) {
        case QEvent::Close:
            // A popup (a menu) closes each time it goes away and opens again: that is Qt's own
            // hiding, not the user closing a window.
            if (window_->widget()->windowType() == Qt::Popup)
                return false;
            // The window decides: its default handling destroys it.
            event->ignore();
            // The default handling of Close ends in destroyWindow, which deletes this filter while
            // the call is still running, so nothing after the send may touch a member.
            window_->send(msg::Close);
            return true;
        case QEvent::Resize:
            window_->send(msg::Size);
            return false;
        case QEvent::Move:
            window_->send(msg::Move);
            return false;
        case QEvent::Show:
            window_->send(msg::ShowWindow, 1);
            return false;
        case QEvent::Hide:
            window_->send(msg::ShowWindow, 0);
            return false;
        case QEvent::EnabledChange:
            window_->send(msg::Enable, window_->widget()->isEnabled() ? 1 : 0);
            return false;
        case QEvent::WindowActivate:
            window_->send(msg::Activate, 1);
            return false;
        case QEvent::WindowDeactivate:
            window_->send(msg::Activate, 0);
            return false;
        default:
            return false;
        }
    }

private:
    Window* window_;
};

Window::Window() : handle_(nextHandle()) {
    registry()[handle_] = this;
}

// The connection is cut before the widget is deleted; otherwise its destroyed signal would run
// widgetGone on an object that is half torn down. The code reads widget_ and not widget(), so a
// pending widget is not made just to be deleted. No Destroy message is sent here.
Window::~Window() {
    registry().erase(handle_);
    if (g_mainWindow == this)
        g_mainWindow = nullptr;
    timers_.clear();
    QObject::disconnect(widgetConnection_);
    if (widget_) {
        widgetOwners().erase(widget_.data());
        delete widget_.data();
    }
}

QWidget* Window::widget() const {
    // The exchange empties makeWidget_ before the function runs, so a maker that itself asks for
    // widget() does not start a second time.
    if (makeWidget_)
        std::exchange(makeWidget_, nullptr)();
    return widget_;
}
bool Window::isWindow() const {
    return !widget_.isNull() || bool(makeWidget_);
}

Window* Window::fromHandle(WindowHandle handle) {
    auto it = registry().find(handle);
    return it == registry().end() ? nullptr : it->second;
}

// Climbs from the widget itself towards the top-level one, so a click in an inner part without an
// owner still finds the window around it; null means that no ancestor is attached.
Window* Window::fromWidget(const QWidget* widget) {
    const auto& owners = widgetOwners();
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (const auto it = owners.find(w); it != owners.end())
            return it->second;
    return nullptr;
}

Window* Window::parent() const {
    QWidget* w = widget();
    return w && w->parentWidget() ? fromWidget(w->parentWidget()) : nullptr;
}

void Window::attachWidget(QWidget* widget, const QString& className) {
    widget_ = widget;
    className_ = className;
    widgetOwners()[widget] = this;
    auto* filter = new WidgetMessageFilter(this);
    filter->setParent(widget);
    widget->installEventFilter(filter);
    filter_ = filter;
    // Covers the case where Qt deletes the widget, for instance along with its parent. By then the
    // widget is being destroyed, so its pointer serves as a map key and is not followed.
    widgetConnection_ = QObject::connect(widget, &QObject::destroyed, [this, widget] {
        widgetOwners().erase(widget);
        widgetGone();
    });
    installMessageLoop();
}

void Window::attachWidgetOnDemand(std::function<void()> make) {
    makeWidget_ = std::move(make);
}

void Window::widgetGone() {
    widget_.clear();
    // The filter is the widget's child and Qt deletes it, so here the pointer is just dropped.
    filter_ = nullptr;
    timers_.clear();
    onWidgetDestroyed();
}

// Fails when this object already has a widget or a pending one, or when the parent can supply
// none. Asking the parent for its widget makes a pending one.
bool Window::createChild(Window* parent, unsigned controlId, const QString& className, bool visible) {
    if (isWindow() || !parent || !parent->widget())
        return false;
    auto* w = new QWidget(parent->widget());
    w->setObjectName(className);
    controlId_ = controlId;
    attachWidget(w, className);
    w->setVisible(visible);
    return true;
}

void Window::destroyWindow() {
    if (!widget())
        return;
    // Sent while the widget is still attached, so a Destroy handler can read it.
    send(msg::Destroy);
    QWidget* w = widget_;
    // onWidgetDestroyed is called directly below; with the connection left in place the later
    // deletion would report the loss a second time.
    QObject::disconnect(widgetConnection_);
    widget_.clear();
    timers_.clear();
    widgetOwners().erase(w);
    // widget_ is already null, so the filter drops a Hide event caused by this call and no
    // ShowWindow message goes out.
    w->hide();
    // Events still queued for the widget must not reach this object, which may go first.
    delete filter_;
    filter_ = nullptr;
    // The widget may be inside one of its own event handlers right now.
    w->deleteLater();
    onWidgetDestroyed();
}

LResult Window::send(MsgId id, WParam wParam, LParam lParam, std::any payload) {
    Message m{id, wParam, lParam, std::move(payload), handle_};
    return handleMessage(m);
}

void Window::post(MsgId id, WParam wParam, LParam lParam, std::any payload) {
    postMessage(handle_, id, wParam, lParam, std::move(payload));
}

LResult Window::handleMessage(const Message& m) {
    requestIdle();
    struct Depth {
        Depth() { ++g_procedureDepth; }
        ~Depth() { --g_procedureDepth; }
    } depth;
    try {
        LResult result = 0;
        if (OnWndMsg(m, result))
            return result;
        return defaultHandling(m);
    } catch (...) {
        if (!g_wndProcException)
            throw;
        // Called inside the catch block, where current_exception still gives the fault. The depth
        // guard is alive too, so windowProcedureDepth counts this procedure.
        return g_wndProcException(std::current_exception(), m);
    }
}

void setWndProcExceptionHandler(WndProcExceptionHandler handler) {
    g_wndProcException = std::move(handler);
}

LResult defaultWndProcException(std::exception_ptr fault, const Message& m) {
    QString text = QCoreApplication::translate("Window", "An unexpected error occurred.");
    try {
        // Throwing the fault again is how its type is recovered. A std::exception with a non-empty
        // text replaces the general sentence; anything else keeps it.
        std::rethrow_exception(fault);
    } catch (const std::exception& e) {
        if (*e.what())
            text = QString::fromLocal8Bit(e.what());
    } catch (...) {
    }
    platform::ShowMessageBox(text, QString(), platform::MessageButtons::Ok, platform::MessageIcon::Error);
    return m.id == msg::Create ? -1 : 0;
}

int windowProcedureDepth() {
    return g_procedureDepth;
}

bool Window::OnWndMsg(const Message& m, LResult& result) {
    // A command does not reach the message map: when OnCommand declines it, the result is false
    // and the default handling follows.
    if (m.id == msg::Command) {
        if (OnCommand(m.wParam, m.lParam)) {
            result = 0;
            return true;
        }
        return false;
    }
    if (const auto* handler = messageMap().findMessage(m.id)) {
        result = (*handler)(m);
        return true;
    }
    return false;
}

bool Window::OnCommand(WParam wParam, LParam) {
    return OnCmdMsg(loWord(wParam), CommandCode, nullptr, nullptr);
}

bool Window::PreTranslateMessage(const Message&) {
    return false;
}

LResult Window::defaultHandling(const Message& m) {
    if (m.id == msg::Close)
        destroyWindow();
    return 0;
}

void Window::setTimer(unsigned id, int milliseconds) {
    // An id that is already running keeps its QTimer and starts over with the new interval; a new
    // id gets a timer that sends a Timer message at each timeout until killTimer erases it.
    auto& timer = timers_[id];
    if (!timer) {
        timer = std::make_unique<QTimer>();
        QObject::connect(timer.get(), &QTimer::timeout, [this, id] { send(msg::Timer, id); });
    }
    timer->start(milliseconds);
}

void Window::killTimer(unsigned id) {
    timers_.erase(id);
}

bool Window::isVisible() const {
    return widget_ && widget_->isVisible(); // a widget not made yet is not shown
}
void Window::show(bool visible) {
    if (QWidget* w = widget())
        w->setVisible(visible);
}
bool Window::isEnabled() const {
    QWidget* w = widget();
    return w && w->isEnabled();
}
void Window::enable(bool on) {
    if (QWidget* w = widget())
        w->setEnabled(on);
}
void Window::setFocus() {
    if (QWidget* w = widget())
        w->setFocus();
}
void Window::setRedraw(bool on) {
    if (QWidget* w = widget())
        w->setUpdatesEnabled(on);
}
QString Window::text() const {
    QWidget* w = widget();
    return w ? w->windowTitle() : QString();
}
void Window::setText(const QString& text) {
    if (QWidget* w = widget())
        w->setWindowTitle(text);
}

Window* mainWindow() {
    return g_mainWindow;
}
void setMainWindow(Window* window) {
    g_mainWindow = window;
}

} // namespace ui
