/*
 * Decides what a click in the help view does. OnBeforeNavigate first swaps an address for its
 * shipped form, then has the link parsed with regard to the page now shown; plain pages load on,
 * and other links are cancelled and, unless they mean nothing, given to a replaceable runner. The
 * default runner opens drawings, help topics, the tutor, videos or desktop targets. Folders and
 * names it needs come from the registry and the module's settings file.
 */
#include "library/embedded_html_view.h"

#include "kernel_api/fragment_path.h"
#include "kernel_api/global_container.h"
#include "kernel_api/module_settings.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "kernel_api/path_names.h"
#include "kernel_api/workspace/ws_model.h"
#include "library/fragment_path.h"
#include "library/tutor_dlg.h"
#include "platform/core/desktop_open.h"
#include "platform/core/ini_file.h"
#include "platform/core/program_folder.h"
#include "platform/core/registry.h"
#include "platform/core/texts.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/messages.h"
#include "platform/ui/registered_messages.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {

constexpr unsigned kCmdTutorials = 1206, kCmdSupport = 1048;
constexpr unsigned kStrNoExamples = 41604;

OstrelServerAppProxy* Program() {
    return GlobalContainer::Instance().Application();
}

QString Setting(const char* key, int room) {
    return platform::IniFile(GetModuleSettingsFilePath())
        .ReadString(QStringLiteral("SETTINGS"), QString::fromLatin1(key), QString(), room);
}

void OpenDrawing(const QString& path) {
    ui::Window* main = ui::mainWindow();
    if (!main || path.isEmpty())
        return;
    // The request is a local object passed by address, so it goes out with send; a posted message
    // could arrive after it is gone.
    CFragmentPath request;
    SetFragmentPath(path, nullptr, QString(), &request);
    main->send(ui::registerMessage(QStringLiteral("WM_ZRCOMMAND")), fragment_request::Open, 0, &request);
}

void PostCommand(unsigned id) {
    if (ui::Window* main = ui::mainWindow())
        main->post(ui::msg::Command, id);
}

// The examples workspace's folder, then a drawing chosen there.
void OpenExample() {
    const QString examples = Setting("Examples", 259);
    QString folder;
    const CWSGroup& group = WSGroup();
    // Compares file names without folder or case, and the first match ends the search. An empty
    // setting skips the loop and leads to the message below.
    for (int i = 0; !examples.isEmpty() && folder.isEmpty() && i < group.GetWorkSpaceNum(); ++i)
        if (const CWorkSpace* workspace = group.GetWorkSpace(i);
            workspace &&
            GetPathFileName(workspace->GetFileName()).compare(examples, Qt::CaseInsensitive) == 0)
            folder = GetPathFolder(workspace->GetFileName());
    if (folder.isEmpty()) {
        platform::ShowMessageBox(platform::LoadText(kStrNoExamples), QString());
        return;
    }
    platform::FileChooserRequest request;
    request.caption = QStringLiteral("Open example");
    request.proposed = folder;
    request.filter = QStringLiteral("Drawings (*.grb)");
    // An empty answer needs no test here, as OpenDrawing ignores an empty path.
    OpenDrawing(platform::CurrentUserInteraction().ChooseFile(request));
}

void PlayVideo(const QString& video) {
    const QString player = Setting("VideoPlayer", 99);
    const QString program = player.isEmpty() ? QString() : PathInsideFolder(GetTutorialsFolder(), player);
    if (player.isEmpty()) {
        platform::ShowMessageBox(QStringLiteral("Video Player is not Registered"), QString());
        return;
    }
    // A player path that cannot be formed inside the tutorials folder and a program that fails to
    // start share one message. The video is passed as a single argument, so spaces in it do not
    // split it.
    if (program.isEmpty() || !QProcess::startDetached(program, {video}))
        platform::ShowMessageBox(QStringLiteral("The video player \"%1\" could not be started.").arg(player),
                                 QString(), platform::MessageButtons::Ok, platform::MessageIcon::Error);
}

void RunProgramAction(const HelpLinkAction& action) {
    OstrelServerAppProxy* program = Program();
    switch (action.kind) {
    case HelpLinkKind::OpenExternal:
        platform::OpenWithDesktop(action.target);
        break;
    case HelpLinkKind::Shell:
        platform::OpenWithDesktop(action.target);
        break;
    case HelpLinkKind::OpenDocument:
        OpenDrawing(action.target);
        break;
    case HelpLinkKind::HelpTopic:
        if (program) {
            // The topic number is set only for this one call of ShowHelp; the former context is
            // put back so that later help requests are not affected.
            const int previous = program->SetHelpContext(action.number, nullptr);
            program->ShowHelp();
            program->SetHelpContext(previous, nullptr);
        }
        break;
    case HelpLinkKind::TutorPage:
        if (CTutorDlg* tutor = CTutorDlg::Instance())
            tutor->hide();
        if (program)
            program->ShowHelpTopic(action.target, 0);
        break;
    case HelpLinkKind::Contents: {
        if (program)
            program->CloseHelpTopic();
        // Read before ShowTutor, which hands back a tutor in either case. One that was already
        // there is sent to the target again only when the action asks for it.
        const bool existed = CTutorDlg::Instance() != nullptr;
        CTutorDlg& tutor = CTutorDlg::ShowTutor(action.target);
        if (existed && action.navigateExisting)
            tutor.Navigate(action.target);
        break;
    }
    case HelpLinkKind::Tutorials:
        PostCommand(kCmdTutorials);
        break;
    case HelpLinkKind::Support:
        PostCommand(kCmdSupport);
        break;
    case HelpLinkKind::Examples:
        OpenExample();
        break;
    case HelpLinkKind::Video:
        PlayVideo(action.target);
        break;
    // OnBeforeNavigate handles both kinds itself and does not pass them on; they stand here to
    // complete the switch.
    case HelpLinkKind::Navigate:
    case HelpLinkKind::Nothing:
        break;
    }
}

// One runner shared by all views, created on first use.
CEmbeddedHtmlView::ActionRunner& Runner() {
    static CEmbeddedHtmlView::ActionRunner runner = RunProgramAction;
    return runner;
}

} // namespace

QString GetTutorialsFolder() {
    OstrelServerAppProxy* program = Program();
    const QString company = program ? program->GetCompanyName() : QString();
    const QString key = QStringLiteral("SOFTWARE\\%1\\Ostrel Tutorials 12\\%2")
                            .arg(company, GlobalContainer::Instance().SessionLanguage());
    const auto value = platform::LocalMachineHive().Value(key, QStringLiteral("SetupDirectory"));
    // A missing value, one that is no string and an empty one all give an empty folder, so callers
    // must expect that.
    if (!value || !std::holds_alternative<QString>(*value) || std::get<QString>(*value).isEmpty())
        return {};
    // The path is cut to 511 characters before the closing backslash is added, so a cut path still
    // ends in one.
    return AddLastBackslashToDir(std::get<QString>(*value).left(511));
}

QString GetHelpFolder() {
    return platform::AppendProgramPath(QStringLiteral("Help"));
}

QStringList CEmbeddedHtmlView::TrustedFolders() {
    return {GetHelpFolder(), GetTutorialsFolder()};
}

void CEmbeddedHtmlView::SetActionRunner(ActionRunner runner) {
    // An empty runner restores the default, so the stored function can be called without a test.
    Runner() = runner ? std::move(runner) : ActionRunner(RunProgramAction);
}

void CEmbeddedHtmlView::RunAction(const HelpLinkAction& action) {
    Runner()(action);
}

bool CEmbeddedHtmlView::Navigate(const QString& url) {
    return navigate(ShippedHelpAddress(url));
}

void CEmbeddedHtmlView::OnBeforeNavigate(const QString& url, bool& cancel) {
    if (url.isEmpty())
        return;
    const QString shipped = ShippedHelpAddress(url);
    if (shipped != url) {
        // The original address has to be cancelled as the shipped one is loaded in its place;
        // otherwise both would be requested.
        cancel = true;
        navigate(shipped);
        return;
    }
    // The judgement rests on the page that holds the link, which is still the current location,
    // not on the link's target.
    const bool trusted = IsTrustedHelpPage(location().toString(), TrustedFolders());
    const HelpLinkAction action = ParseHelpLink(url, GetTutorialsFolder(), trusted);
    if (action.kind == HelpLinkKind::Navigate)
        return;
    // Set for Nothing as well: such a link leaves the present page standing instead of loading its
    // raw address.
    cancel = true;
    if (action.kind != HelpLinkKind::Nothing)
        RunAction(action);
}

void CEmbeddedHtmlView::OnTitleChange(const QString& title) {
    // Only a view in the side frame names its parent window; elsewhere the parent keeps its own
    // title.
    if (!m_sideFrame)
        return;
    if (ui::Window* frame = parent())
        frame->setText(title);
}
