#pragma once
// A window object: a handle, a control id, a message map and the Qt widget it owns. Qt's input
// on the widget becomes our messages; send is a direct call, post goes on the message queue.

#include "platform/ui/command_target.h"
#include "platform/ui/message.h"

#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <map>
#include <memory>

class QWidget;
class QTimer;

namespace ui {

class Window : public CommandTarget {
public:
    Window();
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    WindowHandle handle() const { return handle_; }
    QWidget* widget() const;
    bool isWindow() const;
    unsigned controlId() const { return controlId_; }
    void setControlId(unsigned id) { controlId_ = id; }
    const QString& className() const { return className_; }
    Window* parent() const;

    static Window* fromHandle(WindowHandle handle);
    // The window object that owns this widget or the nearest of its parents.
    static Window* fromWidget(const QWidget* widget);

    // A plain child window of the given class name ("STATIC" and the like).
    bool createChild(Window* parent, unsigned controlId, const QString& className, bool visible = true);
    // Destroys the widget; the object stays and can be created again.
    void destroyWindow();

    LResult send(MsgId id, WParam wParam = 0, LParam lParam = 0, std::any payload = {});
    void post(MsgId id, WParam wParam = 0, LParam lParam = 0, std::any payload = {});

    // Delivery of one message: OnWndMsg, and the default handling when it declines.
    virtual LResult handleMessage(const Message& m);
    // The map's handler of the message; WM_COMMAND goes to OnCommand. True when handled.
    virtual bool OnWndMsg(const Message& m, LResult& result);
    // Routes the command id of wParam's low word through OnCmdMsg.
    virtual bool OnCommand(WParam wParam, LParam lParam);
    // A chance to take input before it is delivered; true consumes it.
    virtual bool PreTranslateMessage(const Message& m);
    // What happens to a message no handler took.
    virtual LResult defaultHandling(const Message& m);

    void setTimer(unsigned id, int milliseconds);
    void killTimer(unsigned id);

    bool isVisible() const;
    void show(bool visible = true);
    bool isEnabled() const;
    void enable(bool on);
    void setFocus();
    // Off: the window is not painted until it is turned on again.
    void setRedraw(bool on);
    QString text() const;
    void setText(const QString& text);

protected:
    // Takes the widget as this window's; the window deletes it when destroyed.
    void attachWidget(QWidget* widget, const QString& className);
    // The widget is made when first needed (someone reads it, or the window shows): `make`
    // attaches it. Until then the window is one, neither shown nor anyone's parent.
    void attachWidgetOnDemand(std::function<void()> make);
    bool isWidgetPending() const { return bool(makeWidget_); }
    // Called when the widget is gone (destroyed by us or by Qt's parent).
    virtual void onWidgetDestroyed() {}

private:
    friend class WidgetMessageFilter;
    void widgetGone();

    WindowHandle handle_ = 0;
    unsigned controlId_ = 0;
    QString className_;
    QPointer<QWidget> widget_;
    mutable std::function<void()> makeWidget_;
    std::map<unsigned, std::unique_ptr<QTimer>> timers_;
    QMetaObject::Connection widgetConnection_;
    QObject* filter_ = nullptr; // turns the widget's events into messages; a child of the widget
};

// The application's main window, to which commands and the loop's pre-translation go.
Window* mainWindow();
void setMainWindow(Window* window);

// What a window procedure does with an exception that a handler let out: the application's
// choice. Without one the exception goes on to the caller.
using WndProcExceptionHandler = std::function<LResult(std::exception_ptr fault, const Message& m)>;
void setWndProcExceptionHandler(WndProcExceptionHandler handler);
// The framework's own handling: the fault's message in a box; WM_CREATE then fails (-1).
LResult defaultWndProcException(std::exception_ptr fault, const Message& m);
// How many window procedures are running on the stack, the current one included.
int windowProcedureDepth();

} // namespace ui
