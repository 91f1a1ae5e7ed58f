#pragma once
// The main frame windows: a top-level window with command bars, status bar and docking panes;
// the MDI frame adds the MDI client and routes commands through the active view and document.

#include "platform/ui/view.h"

#include <QRect>

#include <memory>
#include <optional>

class QMainWindow;
class QMdiArea;

namespace ui {

class CommandBar;
class CommandBars;
class DockingPaneManager;
class StatusBar;

class FrameWindow : public Window {
public:
    FrameWindow();
    ~FrameWindow() override;

    // Makes the hidden top-level window and sends it msg::Create; a handler that answers -1
    // aborts the creation and the widget is gone again. True when the window exists.
    bool createFrame(const QString& title);

    QMainWindow* mainWidget() const;
    // The frame's own title. Added to, the window reads "title - document" while a document is
    // active, else the title alone.
    void setFrameTitle(const QString& title);
    const QString& frameTitle() const { return title_; }
    void setAddToTitle(bool on);
    void updateFrameTitle();
    CommandBars* commandBars() const { return commandBars_.get(); }
    // The command bars of this frame, made by the factory (a derived collection) or plain.
    CommandBars* initCommandBars(std::unique_ptr<CommandBars> bars);
    void setStatusBar(StatusBar* bar);
    StatusBar* statusBar() const { return statusBar_; }
    // The frame's docking-pane manager, null when it has none.
    virtual DockingPaneManager* dockingPanes() { return nullptr; }

    // The status-bar prompt of a command id (empty: none).
    virtual QString GetMessageString(unsigned id) const;
    // While a menu entry is under the pointer its prompt stands in the status bar's first pane;
    // when the menu closes the pane gets its text back.
    void showMenuPrompt(unsigned id);
    void endMenuPrompt();

    // Brings command bars and status bar up to date with the handlers (the idle update).
    void updateCommandUi();
    void recalcLayout();

    // The command bars' hooks see each message first.
    LResult handleMessage(const Message& m) override;
    LResult defaultHandling(const Message& m) override;
    bool OnCmdMsg(unsigned id, int code, CommandUpdate* update, HandlerQuery* query) override;

protected:
    // The frame's central area, made before msg::Create is sent.
    virtual void createClientArea() {}
    // The title of the document the frame shows, empty without one.
    virtual QString activeDocumentTitle() const { return {}; }
    void onWidgetDestroyed() override;

private:
    QString title_;
    bool addToTitle_ = false;
    std::unique_ptr<CommandBars> commandBars_;
    StatusBar* statusBar_ = nullptr;
    std::optional<QString> promptKept_; // the first pane's text while a menu prompt shows
};

class MdiFrameWindow : public FrameWindow {
public:
    MdiFrameWindow();
    ~MdiFrameWindow() override;

    QMdiArea* mdiArea() const;
    MdiChildWindow* activeChild() const;
    // Child frames in the MDI client's order of creation.
    std::vector<MdiChildWindow*> children() const;
    void activateChild(MdiChildWindow* child);
    // The place of the index-th child of a cascade in this frame's client area.
    QRect childCascadeRect(int index) const;
    // The Window menu's entries of the open child frames, after its last item: "&1 title" and on
    // (ids 0xFF00 on, the active one checked); past nine, one more entry opens the window list.
    void updateWindowMenu(CommandBar& windowMenu);

    // The framework's routing: the active view, its document, this frame's own map, the application.
    bool OnCmdMsg(unsigned id, int code, CommandUpdate* update, HandlerQuery* query) override;
    LResult defaultHandling(const Message& m) override;

protected:
    void createClientArea() override;
    QString activeDocumentTitle() const override;
    void onWidgetDestroyed() override;

private:
    QPointer<QMdiArea> area_; // the central widget; kept, as every routed command asks for it
    QMetaObject::Connection activation_;
};

// The docking panes of the application's main window, null when it has none.
DockingPaneManager* mainDockingPanes();

} // namespace ui
