/*
 * Creates the five kinds of user command and gives each its Run and Edit. Edit asks the user for a
 * target through a dialog or chooser, and changes the command and returns true only if one was
 * confirmed. Run hands the stored target to the macro manager, the program starter, the frame host
 * or the tool windows. Targets are kept as text and resolved when the command runs, so one may
 * have gone missing since it was edited.
 */
#include "frame/user_command_kinds.h"

#include "frame/frame_host.h"
#include "frame/program_start.h"
#include "frame/tool_windows.h"
#include "frame/user_command_dialogs.h"
#include "frame/user_tools_texts.h"
#include "kernel_api/kernel_ui_calls.h"
#include "kernel_api/macro_manager.h"
#include "kernel_api/workspace/ws_model.h"
#include "library/clipart_view.h"
#include "platform/core/texts.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/window.h"

#include <QPoint>
#include <QWidget>

namespace {

const QString kMacro = QStringLiteral("Macro"), kApp = QStringLiteral("App"), kArgs = QStringLiteral("Args"),
              kWait = QStringLiteral("Wait"), kFile = QStringLiteral("File"),
              kFolder = QStringLiteral("Folder"), kLibrary = QStringLiteral("Library"),
              kMode = QStringLiteral("Mode");

// Any result other than Ok counts as cancelled, so the Edit methods then leave their command
// unchanged.
bool RunDialog(QDialog& dialog, unsigned templateId) {
    return platform::CurrentUserInteraction().RunDialog({&dialog, templateId}) == platform::DialogResult::Ok;
}

// A filter of 0 leaves the request's own filter in place, as the folder chooser does. An empty
// result means that nothing was chosen.
QString ChooseFile(QWidget* parent, unsigned filter, bool folder) {
    platform::FileChooserRequest request;
    request.owner = parent;
    request.folder = folder;
    if (filter)
        request.filter = platform::LoadText(filter);
    return platform::CurrentUserInteraction().ChooseFile(request);
}

void Report(unsigned text, const QString& path) {
    platform::ShowMessageBox(platform::LoadText(text).arg(path), {}, platform::MessageButtons::Ok,
                             platform::MessageIcon::Error);
}

} // namespace

// Returns null for an unknown type, so a caller working from a stored type value must test the
// result.
std::unique_ptr<CZRUserCommand> CreateUserCommand(int type) {
    switch (type) {
    case CZRMacroUserCommand::kType:
        return std::make_unique<CZRMacroUserCommand>();
    case CZRExternalAppUserCommand::kType:
        return std::make_unique<CZRExternalAppUserCommand>();
    case CZROpenFileUserCommand::kType:
        return std::make_unique<CZROpenFileUserCommand>();
    case CZROpenFolderUserCommand::kType:
        return std::make_unique<CZROpenFolderUserCommand>();
    case CZROpenLibraryUserCommand::kType:
        return std::make_unique<CZROpenLibraryUserCommand>();
    default:
        return nullptr;
    }
}

// Macro.
bool CZRMacroUserCommand::Run() {
    IMacroManager* macros = MacroManagerInstance();
    // The tests run left to right: an empty name or an absent macro manager gives false before
    // RunMacro is called.
    return !m_macro.isEmpty() && macros && macros->RunMacro(ZRGetActiveDoc(), m_macro, 0, 0) != 0;
}
bool CZRMacroUserCommand::Edit(QWidget* parent) {
    IMacroManager* macros = MacroManagerInstance();
    if (!macros)
        return false;
    // Without a parent, or without a window for it, the chooser gets owner handle 0.
    const ui::Window* owner = parent ? ui::Window::fromWidget(parent) : nullptr;
    const QString chosen = macros->ChooseMacro(0, owner ? owner->handle() : 0);
    if (chosen.isEmpty())
        return false;
    // The name comes from the macro manager and not from a length-limited field, so it is cut to
    // the limit here.
    m_macro = chosen.left(kMaxText);
    return true;
}

// Program.
bool CZRExternalAppUserCommand::Run() {
    // The arguments are stored as one string and split only at the start. The program is waited
    // for only when the value is exactly 1.
    switch (StartProgram(m_program, SplitProgramArguments(m_arguments), m_wait == 1)) {
    case ProgramStart::Started:
        return true;
    case ProgramStart::NotExecutable:
        Report(usertext::ProgramNotExecutable, m_program);
        return false;
    case ProgramStart::FailedToStart:
        Report(usertext::ProgramNotStarted, m_program);
        return false;
    // No message here, unlike the two failures above; the result is still false.
    case ProgramStart::Quitting:
        break;
    }
    return false;
}
// The dialog works on copies, so the three values are taken over together after OK or not at all.
bool CZRExternalAppUserCommand::Edit(QWidget* parent) {
    CZRExternalAppDlg dialog(m_program, m_arguments, m_wait, parent);
    if (!RunDialog(dialog, CZRExternalAppDlg::kTemplate))
        return false;
    m_program = dialog.m_program;
    m_arguments = dialog.m_arguments;
    m_wait = dialog.m_wait;
    return true;
}

// Document.
bool CZROpenFileUserCommand::Run() {
    GetFrameHost().OpenDocumentFile(m_file);
    return true;
}
bool CZROpenFileUserCommand::Edit(QWidget* parent) {
    const QString path = ChooseFile(parent, usertext::DrawingsFilter, false);
    if (path.isEmpty())
        return false;
    // A path beyond kMaxText characters is shortened, as with the other chosen targets.
    m_file = path.left(kMaxText);
    return true;
}

// Folder.
bool CZROpenFolderUserCommand::Run() {
    return OpenFolderWindowOn(m_folder) != nullptr;
}
bool CZROpenFolderUserCommand::Edit(QWidget* parent) {
    // Filter 0 and the folder flag make the shared chooser ask for a folder.
    const QString folder = ChooseFile(parent, 0, true);
    if (folder.isEmpty())
        return false;
    m_folder = folder.left(kMaxText);
    return true;
}

// Library.
bool CZROpenLibraryUserCommand::Run() {
    // The library is looked up by name on each run; if none is found, no window opens and the
    // result is false.
    CZRLibrary* library = WSGroup().FindLibraryByName(m_library);
    if (!library)
        return false;
    const QPoint at(100, 100);
    OpenLibraryWindow(library, nullptr, &at);
    return true;
}
bool CZROpenLibraryUserCommand::Edit(QWidget* parent) {
    CZROpenLibraryDlg dialog(m_library, m_mode, parent);
    if (!RunDialog(dialog, CZROpenLibraryDlg::kTemplate))
        return false;
    m_library = dialog.m_library;
    // May be -1, when the dialog was confirmed with no mode selected.
    m_mode = dialog.m_mode;
    return true;
}
