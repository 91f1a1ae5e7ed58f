/*
 * Shows local pages in a QTextBrowser whose own link following is switched off. Clicked links and
 * calls from outside both enter at navigate, which resolves the address, asks the hook and hands
 * the target to Go; the history steps bypass that hook. Both ways check that the page can be shown
 * before the browser is touched, so a failure leaves the current page alone.
 */
#include "platform/ui/html_view.h"

#include <QFileInfo>
#include <QTextBrowser>

namespace ui {

bool IsShowablePage(const QUrl& url) {
    if (!url.isLocalFile())
        return false;
    const QFileInfo file(url.toLocalFile());
    return file.isFile() && file.isReadable();
}

HtmlView::HtmlView() = default;
HtmlView::~HtmlView() = default;

// A parent that has no widget yet is refused, rather than making a stray top-level window.
bool HtmlView::create(Window* parent, unsigned controlId) {
    if (widget() || (parent && !parent->widget()))
        return false;
    browser_ = new QTextBrowser(parent ? parent->widget() : nullptr);
    // Every link comes to us, so the hook sees it and nothing leaves the machine.
    browser_->setOpenLinks(false);
    browser_->setOpenExternalLinks(false);
    browser_->setAcceptDrops(false);
    browser_->viewport()->setAcceptDrops(false);
    QObject::connect(browser_, &QTextBrowser::anchorClicked, browser_,
                     [this](const QUrl& link) { navigate(link.toString()); });
    QObject::connect(browser_, &QTextBrowser::sourceChanged, browser_, [this](const QUrl&) { NoteTitle(); });
    setControlId(controlId);
    attachWidget(browser_, QStringLiteral("HtmlView"));
    return true;
}

// The leading slash is tested first because QUrl would take such a path as relative. With
// /docs/a.html shown, "b.html" gives /docs/b.html; before the first page it is looked up in the
// working directory.
QUrl HtmlView::resolve(const QString& url) const {
    if (url.startsWith(QLatin1Char('/')))
        return QUrl::fromLocalFile(url);
    const QUrl given(url);
    if (!given.isRelative())
        return given;
    const QUrl base = location();
    return base.isEmpty() ? QUrl::fromLocalFile(QFileInfo(url).absoluteFilePath()) : base.resolved(given);
}

bool HtmlView::navigate(const QString& url) {
    if (!browser_)
        return false;
    const QUrl target = resolve(url);
    // The hook sees an address with its own scheme as the page wrote it.
    const bool named = !url.startsWith(QLatin1Char('/')) && !QUrl(url).isRelative();
    bool cancel = false;
    // For "b.html" the hook gets the full file address it resolved to. The hook may set cancel,
    // and then nothing is loaded.
    OnBeforeNavigate(named ? url : target.toString(), cancel);
    if (cancel)
        return false;
    return Go(target);
}

bool HtmlView::Go(const QUrl& url) {
    if (!IsShowablePage(url)) {
        OnNavigateError(url.toString());
        return false;
    }
    browser_->setSource(url);
    return true;
}

bool HtmlView::GoThroughHistory(int step) {
    if (!browser_)
        return false;
    // Step -1 is the page before and 1 the one after; an empty address means the history ends
    // there.
    const QUrl target = browser_->historyUrl(step);
    if (target.isEmpty())
        return false;
    // A page removed since it was shown keeps the current one.
    if (!IsShowablePage(target)) {
        OnNavigateError(target.toString());
        return false;
    }
    step < 0 ? browser_->backward() : browser_->forward();
    return true;
}

bool HtmlView::goBack() {
    return GoThroughHistory(-1);
}
bool HtmlView::goForward() {
    return GoThroughHistory(1);
}
bool HtmlView::canGoBack() const {
    return browser_ && browser_->isBackwardAvailable();
}
bool HtmlView::canGoForward() const {
    return browser_ && browser_->isForwardAvailable();
}
QTextBrowser* HtmlView::browser() const {
    return browser_;
}
QUrl HtmlView::location() const {
    return browser_ ? browser_->source() : QUrl();
}
QString HtmlView::title() const {
    return title_;
}

// Runs after each change of source; going between two pages with the same title reports nothing.
void HtmlView::NoteTitle() {
    const QString now = browser_->documentTitle();
    if (now == title_)
        return;
    title_ = now;
    OnTitleChange(title_);
}

void HtmlView::OnBeforeNavigate(const QString&, bool&) {}
void HtmlView::OnTitleChange(const QString&) {}
void HtmlView::OnNavigateError(const QString&) {}

} // namespace ui
