/*
 * Finds the page and anchor for a help request and shows them in one reused browser window.
 * ShowHelpWindow asks FindHelpTopic first, so a missing page creates no window. The window and its
 * last requested topic live in TheHelpWindow, from which ShownHelpTopic answers.
 */
#include "library/help_window.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QTextStream>
#include <QUrl>

namespace {

QString WithSuffix(const QString& helpFile, const char* suffix) {
    const QFileInfo info(helpFile);
    // Only the last suffix is replaced: "guide.v2.chm" gives "guide.v2.html".
    return info.path() + QLatin1Char('/') + info.completeBaseName() + QLatin1String(suffix);
}

QString AnchorOfContext(const QString& mapFile, unsigned long long context) {
    QFile file(mapFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QStringList fields = in.readLine().simplified().split(QLatin1Char(' '));
        bool ok = false;
        // A field that is no number converts to 0, so without ok a line of text would match
        // context 0.
        if (fields.size() == 2 && fields[0].toULongLong(&ok) == context && ok)
            return fields[1];
    }
    return {};
}

// The window lives as long as the window system: it is not destroyed at exit, after Qt.
struct HelpWindow {
    // Becomes null when the browser is deleted, and the next request then makes a new one.
    QPointer<QTextBrowser> browser;
    HelpTopic topic;
};

HelpWindow& TheHelpWindow() {
    static HelpWindow window;
    return window;
}

} // namespace

std::optional<HelpTopic> FindHelpTopic(const QString& helpFile, unsigned command, unsigned long long data) {
    const QString page = WithSuffix(helpFile, ".html");
    if (helpFile.isEmpty() || !QFileInfo(page).isFile())
        return std::nullopt;
    HelpTopic topic{page, {}};
    if (command == help::Context)
        topic.anchor = AnchorOfContext(WithSuffix(helpFile, ".map"), data);
    return topic;
}

bool ShowHelpWindow(const QString& helpFile, unsigned command, unsigned long long data) {
    const std::optional<HelpTopic> topic = FindHelpTopic(helpFile, command, data);
    if (!topic)
        return false;
    HelpWindow& window = TheHelpWindow();
    if (!window.browser) {
        window.browser = new QTextBrowser;
        window.browser->setWindowTitle(QStringLiteral("Help"));
        window.browser->setOpenExternalLinks(true);
        window.browser->resize(720, 560);
    }
    QUrl url = QUrl::fromLocalFile(topic->page);
    if (!topic->anchor.isEmpty())
        url.setFragment(topic->anchor);
    window.browser->setSource(url);
    window.browser->show();
    // show() alone can leave a window that is already open behind others.
    window.browser->raise();
    window.browser->activateWindow();
    window.topic = *topic;
    return true;
}

std::optional<HelpTopic> ShownHelpTopic() {
    const HelpWindow& window = TheHelpWindow();
    if (!window.browser || !window.browser->isVisible())
        return std::nullopt;
    // Links followed inside the window do not change this topic.
    return window.topic;
}
