#include "library/embedded_help_frame.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

CEmbeddedHelpFrame::~CEmbeddedHelpFrame() {
    if (m_owner)
        m_owner->OnHelpFrameDestroyed();
}

bool CEmbeddedHelpFrame::CreateSideFrame() {
    ui::Window* main = ui::mainWindow();
    if (isWindow() || !main || !main->widget())
        return false;
    auto* w = new QWidget(nullptr, Qt::Window);
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    m_browser = new QTextBrowser(w);
    m_browser->setOpenLinks(true);
    layout->addWidget(m_browser);
    attachWidget(w, QStringLiteral("HelpFrame"));
    const QWidget* mw = main->widget();
    if (mw->isMinimized() || mw->isMaximized()) {
        m_attached = false;
        const QScreen* screen = mw->screen() ? mw->screen() : QGuiApplication::primaryScreen();
        w->setGeometry(screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768));
    } else {
        m_attached = true;
        FollowMainFrame();
    }
    w->show();
    return true;
}

bool CEmbeddedHelpFrame::Navigate(const QString& address, int) {
    if (!m_browser)
        return false;
    const QUrl url = QUrl::fromUserInput(address);
    m_browser->setSource(url);
    return true;
}

void CEmbeddedHelpFrame::FollowMainFrame() {
    ui::Window* main = ui::mainWindow();
    if (!m_attached || !isWindow() || !main || !main->widget())
        return;
    const QRect frame = main->widget()->frameGeometry();
    // move() places the window's frame, as the main window's frame is measured.
    widget()->resize(kWidth, main->widget()->height());
    widget()->move(frame.right() + 1, frame.top());
}

QString CEmbeddedHelpFrame::CurrentAddress() const {
    return m_browser ? m_browser->source().toString() : QString();
}
