#pragma once
// A view of local HTML pages: links are followed inside the view, with a history, a page title
// and a hook before each navigation that may cancel it. It runs no scripts and reads nothing
// from the network: a remote address or a missing page keeps the page that is shown.

#include "platform/ui/window.h"

#include <QPointer>
#include <QString>
#include <QUrl>

class QTextBrowser;

namespace ui {

class HtmlView : public Window {
public:
    HtmlView();
    ~HtmlView() override;

    // A child of the parent (a top-level window without one); no drop target.
    bool create(Window* parent, unsigned controlId);

    // Goes to a page: a path, a file URL, or a link relative to the shown page. False when the
    // hook cancelled or the page cannot be shown; the shown page then stays.
    bool navigate(const QString& url);
    bool goBack();
    bool goForward();
    bool canGoBack() const;
    bool canGoForward() const;

    // The shown page's URL (empty before the first page) and its title.
    QUrl location() const;
    QString title() const;
    QTextBrowser* browser() const;

    // What navigate would go to: text naming its scheme stands as it is; a plain path is a local
    // file; anything else is relative to the shown page.
    QUrl resolve(const QString& url) const;

protected:
    // Before each navigation, a link clicked in the page included; set cancel to stay.
    virtual void OnBeforeNavigate(const QString& url, bool& cancel);
    // The shown page's title changed.
    virtual void OnTitleChange(const QString& title);
    // A page that is remote, missing or no file was asked for; the shown page stays.
    virtual void OnNavigateError(const QString& url);

private:
    bool Go(const QUrl& url);
    bool GoThroughHistory(int step);
    void NoteTitle();

    QPointer<QTextBrowser> browser_;
    QString title_;
};

// A URL this view can show: a local file that can be read.
bool IsShowablePage(const QUrl& url);

} // namespace ui
