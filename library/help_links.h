#pragma once
// The program's own link protocol in help and tutorial pages: a query key "zrcommand=" whose
// value names an action, and the plain web addresses and PDF files handed to the desktop. What a
// link asks for is decided here, apart from carrying it out.

#include <QString>
#include <QStringList>

enum class HelpLinkKind {
    Navigate,     // the view goes to the page itself
    Nothing,      // the navigation is cancelled and nothing runs
    OpenExternal, // a web address or a PDF file, for the desktop's program
    OpenDocument,
    HelpTopic,
    TutorPage, // the side help frame shows the page
    Contents,  // the side frame closes; the tutorial dialog shows (the page, when there is one)
    Tutorials, // command 1206
    Support,   // command 1048
    Examples,
    Shell, // a file of the tutorials folder, opened with the desktop's program
    Video, // a video of the tutorials folder, played by the configured player
};

struct HelpLinkAction {
    HelpLinkKind kind = HelpLinkKind::Navigate;
    QString target;               // the path, page or address the action works on
    int number = 0;               // the help topic's context
    bool navigateExisting = true; // Contents: navigate a tutorial dialog that exists already
};

// What the link asks for, clicked on a page that is `trusted` (a file of the program's help or
// tutorials folder; command links elsewhere run nothing). Keys must begin the command text and
// ignore case; arguments keep theirs. Shell and video paths must stay in the tutorials folder.
HelpLinkAction ParseHelpLink(const QString& url, const QString& tutorialsFolder, bool trusted);

// A page whose command links may run: a local file inside one of the folders (by real path, so
// no link or ".." leads out).
bool IsTrustedHelpPage(const QString& pageUrl, const QStringList& folders);

// The path inside the folder that the name gives, by real path; empty when it leads out.
QString PathInsideFolder(const QString& folder, const QString& name);

// "mk:@MSITStore:<file>.chm[::/<page>]" as the program ships its help: the help file's pages
// sit in a folder named as the file without ".chm", its start page is "<file>.html"; a page
// named in place of the help file, and other addresses, stand as they are.
QString ShippedHelpAddress(const QString& url);
