/*
 * Decides what a clicked help or tutorial link means, without carrying it out. ParseHelpLink sorts
 * an address into navigation, an external opening or a command, and tries the command text against
 * kKeys in order. Paths for Shell and Video pass through PathInsideFolder, which compares real
 * paths, as IsTrustedHelpPage does for the page itself. ShippedHelpAddress takes off the help-file
 * prefix that a "tutor:" command puts on its page.
 */
#include "library/help_links.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <array>

namespace {

// The keys in the order they are tried.
struct Key {
    const char* text;
    HelpLinkKind kind;
};
// A key matches as a prefix, so the colon in "tutor:" keeps it from taking "tutorhtm:" commands;
// "contents" has none because its colon is looked for later.
constexpr std::array<Key, 9> kKeys = {{
    {"open", HelpLinkKind::OpenDocument},
    {"help", HelpLinkKind::HelpTopic},
    {"tutor:", HelpLinkKind::TutorPage},
    {"tutorhtm:", HelpLinkKind::TutorPage},
    {"contents", HelpLinkKind::Contents},
    {"support", HelpLinkKind::Support},
    {"example", HelpLinkKind::Examples},
    {"shell:", HelpLinkKind::Shell},
    {"video:", HelpLinkKind::Video},
}};

const QString kHelpFilePrefix = QStringLiteral("mk:@MSITStore:");

QString LocalPathOf(const QString& url) {
    const QUrl parsed(url);
    if (parsed.isLocalFile())
        return parsed.toLocalFile();
    // "C:/a.pdf" parses as an address with scheme "c"; the absolute-path test keeps it as a path
    // where drive letters are absolute. Other schemes give an empty path.
    return parsed.scheme().isEmpty() || QDir::isAbsolutePath(url) ? url : QString();
}

bool IsWebAddress(const QString& url) {
    return url.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) ||
           url.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive);
}

bool IsPdfFile(const QString& url) {
    const QString path = LocalPathOf(url);
    const QString name = QFileInfo(path).fileName();
    return !path.isEmpty() && name.size() > 4 && name.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
}

// "12abc" gives 12; no digits, or a number too big for int, gives 0, which ParseHelpLink takes as
// no topic.
int LeadingNumber(const QString& text) {
    qsizetype end = 0;
    while (end < text.size() && text[end].isDigit())
        ++end;
    bool ok = false;
    const int number = text.left(end).toInt(&ok);
    return ok ? number : 0;
}

HelpLinkAction Act(HelpLinkKind kind, QString target = {}) {
    HelpLinkAction action;
    action.kind = kind;
    action.target = std::move(target);
    return action;
}

} // namespace

QString PathInsideFolder(const QString& folder, const QString& name) {
    if (folder.isEmpty() || name.isEmpty() || QDir::isAbsolutePath(name))
        return {};
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QString path = QDir::cleanPath(QDir(folder).absoluteFilePath(name));
    // Empty for a path that does not exist, so a missing file is refused like one outside the
    // folder.
    const QString real = QFileInfo(path).canonicalFilePath();
    if (root.isEmpty() || real.isEmpty())
        return {};
    // The added separator keeps "/tut" from matching "/tutorials/a.htm", and refuses the folder
    // itself.
    return real.startsWith(root + u'/') ? real : QString();
}

bool IsTrustedHelpPage(const QString& pageUrl, const QStringList& folders) {
    const QString page = LocalPathOf(pageUrl);
    const QString real = page.isEmpty() ? QString() : QFileInfo(page).canonicalFilePath();
    if (real.isEmpty())
        return false;
    for (const QString& folder : folders) {
        const QString root = folder.isEmpty() ? QString() : QFileInfo(folder).canonicalFilePath();
        if (!root.isEmpty() && real.startsWith(root + u'/'))
            return true;
    }
    return false;
}

HelpLinkAction ParseHelpLink(const QString& url, const QString& tutorialsFolder, bool trusted) {
    if (url.isEmpty())
        return Act(HelpLinkKind::Navigate);
    const qsizetype question = url.indexOf(u'?');
    if (question < 0) {
        if (IsWebAddress(url) || IsPdfFile(url))
            return Act(HelpLinkKind::OpenExternal, url);
        return Act(HelpLinkKind::Navigate, url);
    }
    const QString query = url.mid(question + 1);
    static const QString kProtocolKey = QStringLiteral("zrcommand=");
    const qsizetype at = query.indexOf(kProtocolKey, 0, Qt::CaseInsensitive);
    if (at < 0)
        return Act(HelpLinkKind::Navigate, url);
    // Tested only once a command is found, so ordinary links on other pages still work.
    if (!trusted)
        return Act(HelpLinkKind::Nothing);
    // The command runs to the end of the query, any "&" included, and is percent-decoded only
    // after the key is found.
    const QString command = QUrl::fromPercentEncoding(query.mid(at + kProtocolKey.size()).toUtf8());
    const QString folder = tutorialsFolder;
    for (const Key& key : kKeys) {
        const QString text = QString::fromLatin1(key.text);
        if (!command.startsWith(text, Qt::CaseInsensitive))
            continue;
        const QString argument = command.mid(text.size());
        switch (key.kind) {
        case HelpLinkKind::OpenDocument:
            // Folder and argument are simply joined, so the folder must end with a separator.
            return Act(key.kind, QDir::isAbsolutePath(argument) ? argument : folder + argument);
        case HelpLinkKind::HelpTopic: {
            // "help12" gives topic 12; "help" or "help0" gives Nothing.
            HelpLinkAction action = Act(LeadingNumber(argument) ? key.kind : HelpLinkKind::Nothing);
            action.number = LeadingNumber(argument);
            return action;
        }
        case HelpLinkKind::TutorPage:
            return Act(key.kind, text == QLatin1String("tutor:") ? kHelpFilePrefix + folder + argument
                                                                 : folder + argument);
        case HelpLinkKind::Contents: {
            // "contents" alone shows the tutorials; "contents:a.htm" targets that page;
            // "contents:" leaves the bare folder as target and sets navigateExisting to false.
            const qsizetype colon = argument.indexOf(u':');
            if (colon < 0)
                return Act(HelpLinkKind::Tutorials);
            HelpLinkAction action = Act(key.kind, folder + argument.mid(colon + 1));
            action.navigateExisting = colon + 1 < argument.size();
            return action;
        }
        case HelpLinkKind::Shell:
        case HelpLinkKind::Video: {
            const QString inside = PathInsideFolder(folder, argument);
            return inside.isEmpty() ? Act(HelpLinkKind::Nothing) : Act(key.kind, inside);
        }
        default:
            return Act(key.kind);
        }
    }
    // A command that begins with none of the keys is followed as a plain link.
    return Act(HelpLinkKind::Navigate, url);
}

// Behind the prefix, "C:/h/a.chm::/p.htm" becomes "C:/h/a/p.htm" and "C:/h/a.chm" becomes
// "C:/h/a.html".
QString ShippedHelpAddress(const QString& url) {
    if (!url.startsWith(kHelpFilePrefix, Qt::CaseInsensitive))
        return url;
    const QString rest = url.mid(kHelpFilePrefix.size());
    const qsizetype pages = rest.indexOf(QStringLiteral("::"));
    const QString file = pages < 0 ? rest : rest.left(pages);
    if (!file.endsWith(QStringLiteral(".chm"), Qt::CaseInsensitive))
        return file; // a page of its own
    const QString base = file.chopped(4);
    if (pages < 0)
        return base + QStringLiteral(".html");
    QString page = rest.mid(pages + 2);
    while (page.startsWith(u'/'))
        page.remove(0, 1);
    return base + u'/' + page;
}
