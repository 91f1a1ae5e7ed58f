#pragma once
// The HTML view of the help frame and the tutorial dialog: it carries out the program's own
// links instead of navigating, hands web addresses and PDF files to the desktop, shows help-file
// addresses as the program ships them, and shows no error page.

#include "library/help_links.h"
#include "platform/ui/html_view.h"

#include <QTextBrowser>

#include <functional>

class CEmbeddedHtmlView : public ui::HtmlView {
public:
    // Set by the side help frame: the page title becomes the frame's caption.
    bool m_sideFrame = false;

    // Goes to the page, a help-file address included.
    bool Navigate(const QString& url);

    // The folders whose pages may run command links: the program's help and the tutorials.
    static QStringList TrustedFolders();

    // What carries out an action; the program's own by default. Tests put a recorder here.
    using ActionRunner = std::function<void(const HelpLinkAction&)>;
    static void SetActionRunner(ActionRunner runner);
    static void RunAction(const HelpLinkAction& action);

protected:
    void OnBeforeNavigate(const QString& url, bool& cancel) override;
    void OnTitleChange(const QString& title) override;
};

// The tutorials' folder the installer records: SetupDirectory of the machine key
// "SOFTWARE\<company>\Ostrel Tutorials 12\<language>", with a final separator; empty when the
// tutorials are not installed.
QString GetTutorialsFolder();
// The program's help pages: "Help" beside the program.
QString GetHelpFolder();
