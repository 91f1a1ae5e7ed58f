/*
 * Sends the program's questions to one installed service, which by default is the batch one that
 * prints each question and answers it itself. ShowMessageBox fills in the caption and passes the
 * request on; the button table gives the default answer that the batch and scripted services
 * share. The scripted service records each request before answering from a queue, and has a fixed
 * fallback when that queue is empty. A mutex guards the installed pointer, but not the calls made
 * on the service.
 */
#include "platform/core/user_interaction.h"

#include "platform/core/texts.h"
#include "platform/core/win_app.h"

#include <QCoreApplication>

#include <cstdio>
#include <map>
#include <mutex>

namespace platform {

namespace {

std::mutex g_serviceMutex;

// Callers must hold g_serviceMutex while they use the returned reference, as it is the shared
// pointer itself.
std::unique_ptr<UserInteraction>& Installed() {
    static std::unique_ptr<UserInteraction> service = std::make_unique<BatchUserInteraction>();
    return service;
}

QString Quoted(const QString& text) {
    QString escaped = text;
    // The backslash must be doubled first; done later, it would double the ones added for quotes
    // and line breaks, and a quote would come out as \\" instead of \".
    escaped.replace('\\', "\\\\").replace('"', "\\\"").replace('\n', "\\n").replace('\r', "\\r");
    return '"' + escaped + '"';
}

} // namespace

// The lock ends on return, so the reference is good only as long as the service stays alive.
// Whoever replaces it must not destroy the old one while a call is still running on it.
UserInteraction& CurrentUserInteraction() {
    std::lock_guard lock(g_serviceMutex);
    return *Installed();
}

// Hands the previous service back to the caller, who owns it from then on and can install it again
// later. A null argument installs a new batch service, so there is always one to ask.
std::unique_ptr<UserInteraction> InstallUserInteraction(std::unique_ptr<UserInteraction> service) {
    std::lock_guard lock(g_serviceMutex);
    if (!service)
        service = std::make_unique<BatchUserInteraction>();
    std::swap(service, Installed());
    return service;
}

// Takes the first title there is: the running application's name, then the text numbered 57344,
// then Qt's application name, which may be empty.
QString ProgramTitle() {
    constexpr unsigned kAppTitleText = 57344;
    if (const WinApp* app = WinApp::Current(); app && !app->AppName().isEmpty())
        return app->AppName();
    if (HasText(kAppTitleText))
        return LoadText(kAppTitleText);
    return QCoreApplication::applicationName();
}

DialogResult ShowMessageBox(const QString& text, const QString& caption, MessageButtons buttons,
                            MessageIcon icon, QObject* owner) {
    // The closing 0 makes the first button the default one.
    return CurrentUserInteraction().MessageBox(
        {owner, text, caption.isEmpty() ? ProgramTitle() : caption, buttons, icon, 0});
}

// The order matters, as defaultButton is an index into this list. A value missing from the table
// makes at() throw.
std::vector<DialogResult> ButtonsOf(MessageButtons buttons) {
    using R = DialogResult;
    static const std::map<MessageButtons, std::vector<DialogResult>> table = {
        {MessageButtons::Ok, {R::Ok}},
        {MessageButtons::OkCancel, {R::Ok, R::Cancel}},
        {MessageButtons::AbortRetryIgnore, {R::Abort, R::Retry, R::Ignore}},
        {MessageButtons::YesNoCancel, {R::Yes, R::No, R::Cancel}},
        {MessageButtons::YesNo, {R::Yes, R::No}},
        {MessageButtons::RetryCancel, {R::Retry, R::Cancel}},
    };
    return table.at(buttons);
}

// For Yes, No and Cancel, index 2 gives Cancel, while 3 or -1 falls back to Yes. Each list holds
// at least one button, so index 0 exists.
DialogResult DefaultAnswer(const MessageBoxRequest& request) {
    const auto buttons = ButtonsOf(request.buttons);
    const bool inRange = request.defaultButton >= 0 && request.defaultButton < int(buttons.size());
    return buttons[inRange ? request.defaultButton : 0];
}

QString AnswerName(DialogResult answer) {
    static const std::map<DialogResult, QString> names = {
        {DialogResult::None, "None"},   {DialogResult::Ok, "OK"},       {DialogResult::Cancel, "Cancel"},
        {DialogResult::Abort, "Abort"}, {DialogResult::Retry, "Retry"}, {DialogResult::Ignore, "Ignore"},
        {DialogResult::Yes, "Yes"},     {DialogResult::No, "No"},
    };
    return names.at(answer);
}

QString BatchUserInteraction::Describe(const MessageBoxRequest& request, DialogResult answer) {
    return QString("message box: caption=%1 text=%2 answer=%3")
        .arg(Quoted(request.caption), Quoted(request.text), AnswerName(answer));
}

DialogResult BatchUserInteraction::MessageBox(const MessageBoxRequest& request) {
    const DialogResult answer = DefaultAnswer(request);
    std::fprintf(stderr, "%s\n", Describe(request, answer).toUtf8().constData());
    std::fflush(stderr);
    return answer;
}

QString BatchUserInteraction::ChooseFile(const FileChooserRequest& request) {
    std::fprintf(stderr, "file chooser: caption=%s proposed=%s answer=Cancel\n",
                 Quoted(request.caption).toUtf8().constData(), Quoted(request.proposed).toUtf8().constData());
    std::fflush(stderr);
    // An empty path tells the caller that the chooser was cancelled.
    return {};
}

QString ScriptedUserInteraction::ChooseFile(const FileChooserRequest& request) {
    m_askedFiles.push_back(request);
    if (m_files.empty())
        return {};
    // Answers are used up in the order they were queued; with none left, the chooser counts as
    // cancelled.
    const QString path = m_files.front();
    m_files.erase(m_files.begin());
    return path;
}

DialogResult ScriptedUserInteraction::MessageBox(const MessageBoxRequest& request) {
    m_asked.push_back(request);
    // With no answer left the default button is taken, so a script needs to queue only the answers
    // that differ from it.
    if (m_answers.empty())
        return DefaultAnswer(request);
    const DialogResult answer = m_answers.front();
    m_answers.erase(m_answers.begin());
    return answer;
}

unsigned ScriptedUserInteraction::PopupMenu(const PopupMenuRequest& request) {
    m_popups.push_back(request);
    // 0 stands for no choice made in the menu.
    if (m_choices.empty())
        return 0;
    const unsigned choice = m_choices.front();
    m_choices.erase(m_choices.begin());
    return choice;
}

DialogResult ScriptedUserInteraction::RunDialog(const DialogRequest& request) {
    m_dialogs.push_back(request.templateId);
    // Without a handler each dialog is cancelled; the template's number is recorded in both cases.
    return m_dialogHandler ? m_dialogHandler(request) : DialogResult::Cancel;
}

std::optional<unsigned> ScriptedUserInteraction::ChooseColor(ColorChooserRequest& request) {
    // The copy is made before the custom colours change below, so the record shows what the caller
    // passed in.
    m_askedColors.push_back(request);
    if (m_colors.empty())
        return std::nullopt;
    ColorAnswer answer = m_colors.front();
    m_colors.erase(m_colors.begin());
    // Custom colours go back through the caller's own request, which is why it is not const here;
    // without any in the answer, the caller's stay as they were.
    if (answer.customColors)
        request.customColors = *answer.customColors;
    return answer.color;
}

} // namespace platform
