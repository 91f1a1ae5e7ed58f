// What the workspace model keeps between runs (the open workspaces, the view options) and the
// questions it asks.
#include "kernel_api/global_container.h"
#include "kernel_api/messages.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "kernel_api/workspace/kws_file.h"
#include "kernel_api/workspace/ws_model.h"
#include "platform/core/folder_listing.h"
#include "platform/core/program_folder.h"
#include "platform/core/registry.h"
#include "platform/core/user_interaction.h"
#include "platform/core/win_app.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr unsigned kMsgSaveWorkspace = 3080, kMsgWorkspaceNotOpened = 3081, kMsgWorkspaceNotSaved = 3082,
                   kMsgWorkspaceFilter = 3083, kMsgWorkspaceOpen = 3084;
const QString kInstalledFolder = QStringLiteral("Workspaces");
const QString kSampleWorkspace = QStringLiteral("Workspaces/Sample.kws");

// Places a named subsection under the current section, parted by a backslash. Loading and saving
// both build their key here, so they meet at the same place.
QString Section(const char* name) {
    return GetCurrentSectionName() + u'\\' + QLatin1String(name);
}

// The line shown is 0 when the failure came before parsing, as with a missing or oversized file.
void ReportNotOpened(const QString& path, const KwsError& error) {
    platform::ShowMessageBox(
        ZRGetMessage(kMsgWorkspaceNotOpened).arg(path).arg(error.line).arg(error.message), QString(),
        platform::MessageButtons::Ok, platform::MessageIcon::Warning);
}

} // namespace

QString GetCurrentSectionName() {
    // Before an application is registered, a temporary proxy supplies the section name, so callers
    // need no check of their own.
    if (OstrelServerAppProxy* application = GlobalContainer::Instance().Application())
        return application->GetWindowsProfileCurrentSectionName();
    return OstrelServerAppProxy().GetWindowsProfileCurrentSectionName();
}

CWorkSpace* CWSGroup::AttachFile(const QString& path, bool makeActive) {
    // Looked up before reading, so the user is told which open workspace has the file and nothing
    // is parsed for it.
    if (const int open = FindWorkSpace(path); open >= 0) {
        platform::ShowMessageBox(ZRGetMessage(kMsgWorkspaceOpen).arg(GetWorkSpace(open)->GetName()),
                                 QString(), platform::MessageButtons::Ok, platform::MessageIcon::Warning);
        return nullptr;
    }
    auto workspace = std::make_unique<CWorkSpace>();
    if (!workspace->Attach(path)) {
        ReportNotOpened(path, workspace->LastError());
        return nullptr;
    }
    // AddWorkSpace gets a plain pointer while the unique_ptr still owns the object, so a refusal
    // deletes it on return. Once it is accepted the group is the owner, and release must follow.
    if (!AddWorkSpace(workspace.get(), makeActive))
        return nullptr;
    return workspace.release();
}

void CWSGroup::Initialize() {
    platform::WinApp* app = platform::WinApp::Current();
    const QString section = Section("Workspaces");
    // A missing key means a first start. Without an application object the same branch is taken,
    // and the short circuit keeps app from being used while null. A key with a Count of 0 opens
    // nothing, not even the sample.
    if (!app || !platform::CurrentUserHive().KeyExists(app->ProfileKeyPath(section))) {
        if (const QString sample = platform::AppendProgramPath(kSampleWorkspace);
            QFileInfo(sample).isFile() && FindWorkSpace(sample) < 0)
            AttachFile(sample, true);
        return;
    }
    const int count = app->GetProfileInt(section, QStringLiteral("Count"), 0);
    const int active = app->GetProfileInt(section, QStringLiteral("Active"), 0);
    // With Count 3 and Active 1, File0 becomes active as the first one added and File1 then takes
    // over. If File1 cannot be read, File0 stays active.
    for (int i = 0; i < count; ++i) {
        const QString path = app->GetProfileString(section, QStringLiteral("File%1").arg(i));
        // Files already open are passed over here, because AttachFile would show a message for
        // each.
        if (!path.isEmpty() && FindWorkSpace(path) < 0)
            AttachFile(path, i == active);
    }
}

void CWSGroup::SaveState() const {
    platform::WinApp* app = platform::WinApp::Current();
    if (!app)
        return;
    const QString section = Section("Workspaces");
    // Deleting the key first removes entries of a longer earlier list: going from three files to
    // one would otherwise leave File1 and File2 behind.
    platform::CurrentUserHive().DeleteKey(app->ProfileKeyPath(section));
    // The key stays, empty or not: its presence tells a later start that this is not the first.
    int count = 0, active = 0;
    for (CWorkSpace* workspace : m_workspaces) {
        if (workspace->GetFileName().isEmpty())
            continue;
        // The index counts only workspaces that have a file. With an unsaved one first, then A,
        // then B active, A is File0, B is File1 and Active is 1. If the active one is unsaved,
        // Active stays 0.
        if (workspace == m_active)
            active = count;
        app->WriteProfileString(section, QStringLiteral("File%1").arg(count++), workspace->GetFileName());
    }
    app->WriteProfileInt(section, QStringLiteral("Count"), count);
    app->WriteProfileInt(section, QStringLiteral("Active"), active);
}

void CWSGroup::GetInstalledWorkSpaces(QStringList& names, QStringList& paths) const {
    names.clear();
    paths.clear();
    const QDir folder(platform::AppendProgramPath(kInstalledFolder));
    for (const QFileInfo& file : platform::FilesNamed(folder, u"", u".kws")) {
        QString name;
        // A file that does not read is left out of both lists, so that names and paths keep
        // matching index by index.
        if (!IsReadableWorkspaceFile(file.filePath(), &name))
            continue;
        names.push_back(name);
        paths.push_back(file.filePath());
    }
}

int CWSGroup::SaveWorkSpace(CWorkSpace* workspace, bool askName) {
    if (!workspace)
        return 0;
    QString path = workspace->GetFileName();
    if (askName || path.isEmpty()) {
        platform::FileChooserRequest request;
        request.save = true;
        // A workspace without a file proposes its own name, one with a file its present path.
        request.proposed = path.isEmpty() ? workspace->GetName() + QStringLiteral(".kws") : path;
        request.filter = ZRGetMessage(kMsgWorkspaceFilter);
        path = platform::CurrentUserInteraction().ChooseFile(request);
        // Cancelling the chooser counts as not saved but shows no message, unlike a failed write.
        if (path.isEmpty())
            return 0;
        // Only a name without any suffix is completed: "Parts" becomes "Parts.kws", while
        // "Parts.v2" stays as typed.
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".kws");
    }
    if (workspace->SaveAs(path))
        return 1;
    platform::ShowMessageBox(ZRGetMessage(kMsgWorkspaceNotSaved).arg(workspace->GetName(), path), QString(),
                             platform::MessageButtons::Ok, platform::MessageIcon::Warning);
    return 0;
}

// Asks even when nothing has changed, so callers test IsModified first, as CWSGroup::SaveModified
// does.
bool CWorkSpace::SaveModified() {
    using platform::DialogResult;
    const DialogResult answer =
        platform::ShowMessageBox(ZRGetMessage(kMsgSaveWorkspace).arg(GetName()), QString(),
                                 platform::MessageButtons::YesNoCancel, platform::MessageIcon::Question);
    if (answer == DialogResult::Cancel)
        return false;
    if (answer == DialogResult::No) {
        // Clearing the mark keeps the user from being asked again for the same changes, which
        // remain in memory.
        m_modified = false;
        return true;
    }
    // The chooser appears only for a workspace without a file. Cancelling it returns 0, so this
    // gives false just like Cancel in the question.
    return WSGroup().SaveWorkSpace(this, false) != 0;
}

// Without an application object the present values stay. The two extension lists are neither read
// nor saved and keep their built-in values.
void CWSViewParam::Load() {
    platform::WinApp* app = platform::WinApp::Current();
    if (!app)
        return;
    const QString section = Section("LibraryView");
    const CWSViewParam defaults;
    // Stored numbers may be out of range and are pulled to the nearest limit: a 7 is read as 2.
    defaultAction = std::clamp(
        app->GetProfileInt(section, QStringLiteral("DefaultAction"), defaults.defaultAction), 0, 2);
    flags = unsigned(app->GetProfileInt(section, QStringLiteral("Flags"), int(defaults.flags)));
    previewShown = app->GetProfileInt(section, QStringLiteral("Preview"), defaults.previewShown) != 0;
    previewKind = app->GetProfileInt(section, QStringLiteral("PreviewKind"), defaults.previewKind);
    previewLayout = std::clamp(
        app->GetProfileInt(section, QStringLiteral("PreviewLayout"), defaults.previewLayout), 0, 2);
    bool ratioRead = false;
    const double ratio = app->GetProfileString(section, QStringLiteral("SplitRatio")).toDouble(&ratioRead);
    // An absent or unreadable text, or a ratio not strictly between 0 and 1, gives the default 0.5
    // and not the nearest limit, as a share of 0 or 1 would leave one side no room.
    splitRatio = ratioRead && ratio > 0 && ratio < 1 ? ratio : defaults.splitRatio;
    fileOperationMode = std::clamp(app->GetProfileInt(section, QStringLiteral("FileOperations"), 1), 1, 3);
}

// Entry names and value kinds must match those in Load, or a setting falls back to its default at
// the next start.
void CWSViewParam::Save() const {
    platform::WinApp* app = platform::WinApp::Current();
    if (!app)
        return;
    const QString section = Section("LibraryView");
    app->WriteProfileInt(section, QStringLiteral("DefaultAction"), defaultAction);
    app->WriteProfileInt(section, QStringLiteral("Flags"), int(flags));
    app->WriteProfileInt(section, QStringLiteral("Preview"), previewShown ? 1 : 0);
    app->WriteProfileInt(section, QStringLiteral("PreviewKind"), previewKind);
    app->WriteProfileInt(section, QStringLiteral("PreviewLayout"), previewLayout);
    // Seventeen significant digits are enough to read back exactly the same double.
    app->WriteProfileString(section, QStringLiteral("SplitRatio"), QString::number(splitRatio, 'g', 17));
    app->WriteProfileInt(section, QStringLiteral("FileOperations"), fileOperationMode);
}

// Has to run while the workspaces are still open: after CloseAll, SaveState would record an empty
// list and the next start would open nothing.
void ZRSaveProfileState() {
    if (OstrelServerAppProxy* application = GlobalContainer::Instance().Application())
        application->SaveDrawingMenuState();
    WSGroup().SaveState();
    WSViewParam().Save();
}
