/*
 * Places a help window beside the main window and keeps their edges together while attached.
 * CreateSideFrame remembers the main window's place, divides the area and builds toolbar and view;
 * afterwards a move of either window goes through one of two rectangle functions to reposition the
 * other. m_busy is set around the frame's own moves so that they do not start another adjustment.
 * Closing the attached frame gives the main window its remembered place back.
 */
#include "library/embedded_help_frame.h"

#include "library/embedded_html_view.h"
#include "platform/core/texts.h"
#include "platform/ui/messages.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidget>

namespace {

constexpr unsigned kStrHelpTitle = 41454;

bool MinimizedOrMaximized(const QWidget* w) {
    return w->isMinimized() || w->isMaximized() || w->isFullScreen();
}

QWidget* MainWidget() {
    ui::Window* main = ui::mainWindow();
    return main ? main->widget() : nullptr;
}

} // namespace

// A work area at x 0 and 1001 wide splits at 1001 - 250 = 751: the main window gets 751, the frame
// 250. Both widths come from the same split, so rounding leaves no gap. x + width is used because
// QRect::right() is one less.
SideBySide SplitForSideFrame(const QRect& work) {
    const int right = work.x() + work.width();
    const int split = right - work.width() / 4;
    return {QRect(work.x(), work.y(), split - work.x(), work.height()),
            QRect(split, work.y(), right - split, work.height())};
}

// A main window at x 100 and a frame at (900, 50), 600 x 700, give the main window (100, 50), 800
// x 700.
std::optional<QRect> SnapMainToFrame(const QRect& main, const QRect& frame) {
    if (main.x() >= frame.x())
        return std::nullopt;
    return QRect(main.x(), frame.y(), frame.x() - main.x(), frame.height());
}

// The frame's right edge stays fixed. A main window ending at 1000 and a frame from 1200 to 1600
// give a frame from 1000, 600 wide.
std::optional<QRect> FollowMainWithFrame(const QRect& main, const QRect& frame) {
    const int mainRight = main.x() + main.width(), frameRight = frame.x() + frame.width();
    if (mainRight >= frameRight)
        return std::nullopt;
    return QRect(mainRight, main.y(), frameRight - mainRight, main.height());
}

CEmbeddedHelpFrame::CEmbeddedHelpFrame(IHelpFrameOwner* owner) : m_owner(owner) {
    messageMap().onCommand(kToggleAttached, [this](unsigned) { ToggleAttached(); });
    messageMap().onCommand(kBack, [this](unsigned) {
        if (m_view)
            m_view->goBack();
    });
    messageMap().onCommand(kForward, [this](unsigned) {
        if (m_view)
            m_view->goForward();
    });
}

// The view goes before the window that holds it, and the owner hears last. The owner is held by a
// plain pointer, so it must still exist at this point.
CEmbeddedHelpFrame::~CEmbeddedHelpFrame() {
    m_view.reset();
    destroyWindow();
    if (m_owner)
        m_owner->OnHelpFrameDestroyed();
}

bool CEmbeddedHelpFrame::CreateSideFrame() {
    if (isWindow())
        return true;
    QWidget* main = MainWidget();
    if (!main)
        return false;
    // For a maximized window the normal rectangle is the one to return to, not the present one;
    // OnSysClose uses it.
    m_savedMainGeometry = main->normalGeometry().isValid() ? main->normalGeometry() : main->geometry();
    m_savedMainMaximized = main->isMaximized();
    const QScreen* screen = main->screen() ? main->screen() : QGuiApplication::primaryScreen();
    // A minimized or maximized main window says nothing useful about the place to divide, so the
    // whole screen is taken instead.
    const QRect work = MinimizedOrMaximized(main) && screen ? screen->geometry() : m_savedMainGeometry;
    const SideBySide places = SplitForSideFrame(work);

    auto* w = new QWidget(nullptr, Qt::Window);
    w->setWindowTitle(platform::LoadText(kStrHelpTitle));
    w->setGeometry(places.frame);
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    attachWidget(w, QStringLiteral("HelpFrame"));

    auto* bar = new QToolBar(w);
    bar->setObjectName(QStringLiteral("59392")); // the framework's toolbar id
    // Buttons send the command message with their id, so a click runs the same handlers as the
    // commands registered in the constructor.
    const auto command = [this, bar](unsigned id, QStyle::StandardPixmap icon, const QString& tip) {
        QAction* action = bar->addAction(bar->style()->standardIcon(icon), tip);
        action->setObjectName(QString::number(id));
        QObject::connect(action, &QAction::triggered, bar, [this, id] { send(ui::msg::Command, id); });
        return action;
    };
    command(kBack, QStyle::SP_ArrowBack, QStringLiteral("Back"));
    command(kForward, QStyle::SP_ArrowForward, QStringLiteral("Forward"));
    m_attachAction = command(kToggleAttached, QStyle::SP_TitleBarShadeButton,
                             QStringLiteral("Keep beside the main window"));
    m_attachAction->setCheckable(true);
    m_attachAction->setChecked(m_attached);
    layout->addWidget(bar);

    m_view = std::make_unique<CEmbeddedHtmlView>();
    m_view->m_sideFrame = true;
    if (!m_view->create(this, 0xE900)) { // the framework's first pane id
        m_view.reset();
        destroyWindow();
        return false;
    }
    layout->addWidget(m_view->widget());

    // showNormal and setGeometry cause move and size notices; without the flag these would adjust
    // windows that are only half placed.
    m_busy = true;
    main->showNormal();
    main->setGeometry(places.main);
    w->show();
    m_busy = false;
    return true;
}

bool CEmbeddedHelpFrame::Navigate(const QString& address, int) {
    if (m_view)
        m_view->Navigate(address);
    return true;
}

QString CEmbeddedHelpFrame::CurrentAddress() const {
    return m_view ? m_view->location().toString() : QString();
}

void CEmbeddedHelpFrame::SnapMainFrame() {
    QWidget* main = MainWidget();
    if (!m_attached || m_busy || !isWindow() || !main || MinimizedOrMaximized(main) ||
        MinimizedOrMaximized(widget()))
        return;
    if (const auto place = SnapMainToFrame(main->geometry(), widget()->geometry())) {
        m_busy = true;
        main->setGeometry(*place);
        m_busy = false;
    }
}

void CEmbeddedHelpFrame::FollowMainFrame() {
    QWidget* main = MainWidget();
    if (!m_attached || m_busy || !isWindow() || !main || MinimizedOrMaximized(main))
        return;
    if (const auto place = FollowMainWithFrame(main->geometry(), widget()->geometry())) {
        m_busy = true;
        widget()->setGeometry(*place);
        m_busy = false;
    }
}

void CEmbeddedHelpFrame::ToggleAttached() {
    m_attached = !m_attached;
    // A click has already changed the checkable action; this also covers the command arriving
    // another way. setChecked does not emit triggered, so the command is not sent again.
    if (m_attachAction)
        m_attachAction->setChecked(m_attached);
    // Does nothing after detaching, as m_attached is then false; after attaching it joins the
    // windows at once.
    SnapMainFrame();
}

void CEmbeddedHelpFrame::OnSysClose() {
    QWidget* main = MainWidget();
    if (m_attached && main && !MinimizedOrMaximized(main) && isWindow()) {
        m_busy = true;
        widget()->hide();
        // The normal rectangle is set before maximizing, so that a later restore returns to it.
        main->setGeometry(m_savedMainGeometry);
        if (m_savedMainMaximized)
            main->showMaximized();
        m_busy = false;
    }
}

bool CEmbeddedHelpFrame::OnWndMsg(const ui::Message& m, ui::LResult& result) {
    switch (m.id) {
    case ui::msg::Size:
    case ui::msg::Move:
        SnapMainFrame();
        break;
    case ui::msg::SysCommand:
        if (m.wParam == ui::syscmd::Close) {
            // The main window must be put back first, because OnSysClose does nothing once the
            // frame's window is gone.
            OnSysClose();
            destroyWindow();
            result = 0;
            return true;
        }
        break;
    case ui::msg::Close:
        OnSysClose();
        break;
    default:
        break;
    }
    return ui::Window::OnWndMsg(m, result);
}

void CEmbeddedHelpFrame::onWidgetDestroyed() {
    m_view.reset();
    // The action belongs to the toolbar and dies with the widget; ToggleAttached tests this
    // pointer before using it.
    m_attachAction = nullptr;
}
