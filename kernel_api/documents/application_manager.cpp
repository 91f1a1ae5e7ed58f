/*
 * Keeps records of the add-ons, starts their libraries and passes commands to them. Sections of
 * INI files become native or managed records, and each kind has its own manager. The installed
 * records are loaded first; one start pass then runs before the main window and another after it,
 * and the later pass also has the started add-ons create their tools. A record remembers whether
 * it started or failed, so repeated passes neither start it twice nor retry a failure. Managed
 * commands find their record by key.
 */
#include "kernel_api/documents/application_manager.h"

#include "kernel_api/app_command.h"
#include "kernel_api/documents/addon_library.h"
#include "kernel_api/global_container.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "platform/core/ini_file.h"
#include "platform/ui/command_update.h"

#include <algorithm>
#include <exception>

namespace {

// The keys of a description file's section and of an applications INI section.
const QString kKey = QStringLiteral("Key");
const QString kName = QStringLiteral("Name");
const QString kDescription = QStringLiteral("Description");
const QString kDll = QStringLiteral("DLL");
const QString kManaged = QStringLiteral("Managed");
const QString kAutoStart = QStringLiteral("AutoStart");
const QString kBeforeAll = QStringLiteral("BeforeAll");
const QString k3D = QStringLiteral("3D");
constexpr int kRoom = 510;

std::unique_ptr<CZRBaseApplication> MakeRecord(bool managed, const QString& key, const QString& name,
                                               const QString& description, const QString& dll) {
    if (managed)
        return std::make_unique<CZRManagedApplication>(key, name, description, dll);
    return std::make_unique<CZRApplication>(key, name, description, dll);
}

// The record a section describes; null when it has no key or library, or is of the other kind.
std::unique_ptr<CZRBaseApplication> RecordOfSection(const platform::IniFile& ini, const QString& section,
                                                    const QString& key, bool managed) {
    const QString dll = ini.ReadString(section, kDll, {}, kRoom);
    // Any nonzero Managed value means managed, and a missing one reads as 0, native. The two
    // managers can thus read the same file and each take its own kind.
    if (key.isEmpty() || dll.isEmpty() || (ini.ReadInt(section, kManaged, 0) != 0) != managed)
        return nullptr;
    auto record = MakeRecord(managed, key, ini.ReadString(section, kName, {}, kRoom),
                             ini.ReadString(section, kDescription, {}, kRoom), dll);
    record->m_bAutoStart = ini.ReadInt(section, kAutoStart, 0) != 0;
    record->m_bBeforeAll = ini.ReadInt(section, kBeforeAll, 0) != 0;
    record->m_b3D = ini.ReadInt(section, k3D, 0) != 0;
    return record;
}

// Hands ownership to the caller; null stays null. The cast is unchecked, so Record must be the
// type MakeRecord chose for the same `managed` value.
template <typename Record> Record* Released(std::unique_ptr<CZRBaseApplication> record) {
    return static_cast<Record*>(record.release());
}

} // namespace

// ---- Records

CZRBaseApplication::CZRBaseApplication(QString key, QString name, QString description, QString dllName)
    : m_key(std::move(key)), m_name(std::move(name)), m_description(std::move(description)),
      m_dllName(std::move(dllName)) {}

// Clears these flags alone: m_started, m_toolsCreated and the loaded library stay as they are.
void CZRBaseApplication::ZeroInit() {
    m_bBeforeAll = m_bAutoStart = m_bStartFailed = m_b3D = m_bFromIni = m_bInstalled = 0;
}

// Returns false so that Start can leave with the reason in one statement. The flag keeps StartPass
// from trying again, but a direct call of Start still does.
bool CZRBaseApplication::Fail(const QString& reason) {
    m_error = reason;
    m_bStartFailed = 1;
    return false;
}

// Finds the library, loads it, looks up its start entry and calls it; the first step that fails
// ends the start with its reason. A record already started returns true at once.
bool CZRBaseApplication::Start() {
    if (m_started)
        return true;
    QString error;
    const QString path = LibraryPathOf(m_dllName, AddOnFolder(), &error);
    if (path.isEmpty())
        return Fail(error);
    m_library = LoadVersionedLibrary(path, &error);
    if (!m_library.IsLoaded())
        return Fail(error);
    const auto start = reinterpret_cast<AddOnStartEntry>(Entry(kAddOnStartEntry));
    if (!start)
        return Fail(
            QStringLiteral("\"%1\" is not an add-on: it has no entry \"%2\".").arg(path, kAddOnStartEntry));
    // The add-on's code may throw; an exception becomes a failed start here and does not reach the
    // start pass, so the other add-ons still get their turn.
    try {
        // `error` is still empty at this call, since the earlier steps fill it only when they
        // fail. An add-on that gives no reason gets the general text.
        if (!start(m_key, error))
            return Fail(error.isEmpty() ? QStringLiteral("The add-on did not start.") : error);
    } catch (const std::exception& e) {
        return Fail(
            QStringLiteral("The add-on failed while starting: %1").arg(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        return Fail(QStringLiteral("The add-on failed while starting."));
    }
    m_started = true;
    // A start that succeeds after an earlier failure wipes out that failure and its reason.
    m_bStartFailed = 0;
    m_error.clear();
    return true;
}

void CZRBaseApplication::CreateTools() {
    if (!m_started || m_toolsCreated)
        return;
    // Set before the call, so an add-on that throws halfway is not asked again and does not make
    // its tools twice.
    m_toolsCreated = true;
    if (const auto create = reinterpret_cast<AddOnCreateToolsEntry>(Entry(kAddOnCreateToolsEntry))) {
        try {
            create(m_key);
        } catch (...) {
            // What the add-on made before it failed stays; the program goes on.
        }
    }
}

// The key becomes the section's name, which is where ApplicationsOfIni reads it back. Flags are
// written as 1 or 0; the state of the session, such as a failed start, is not saved.
bool CZRBaseApplication::SaveInINI(const QString& path) const {
    const auto flag = [](std::uint8_t value) { return QString::number(value ? 1 : 0); };
    return platform::IniFile(path).WriteSection(m_key, {{kName, m_name},
                                                        {kDescription, m_description},
                                                        {kDll, m_dllName},
                                                        {kManaged, flag(IsManaged())},
                                                        {kAutoStart, flag(m_bAutoStart)},
                                                        {kBeforeAll, flag(m_bBeforeAll)},
                                                        {k3D, flag(m_b3D)}});
}

// False means that the command did not run to its end: the add-on is not started, has no such
// entry or threw.
bool CZRManagedApplication::RunCommand(int number) {
    const auto run =
        IsStarted() ? reinterpret_cast<AddOnRunCommandEntry>(Entry(kAddOnRunCommandEntry)) : nullptr;
    if (!run)
        return false;
    try {
        run(number);
    } catch (...) {
        return false;
    }
    return true;
}

int CZRManagedApplication::CommandState(int number) const {
    if (!IsStarted())
        return 0;
    const auto state = reinterpret_cast<AddOnCommandStateEntry>(Entry(kAddOnCommandStateEntry));
    try {
        // An add-on without the state entry has its commands enabled and unchecked (1). One that
        // is not started, or that throws, gives 0, which disables them.
        return state ? state(number) : 1;
    } catch (...) {
        return 0;
    }
}

// ---- Description files and the applications INI file

std::unique_ptr<CZRBaseApplication> AddOnFromDescription(const QStringList& sections, const QString& path,
                                                         bool managed) {
    // The order of `sections` decides: the first that yields a record of the wanted kind wins. The
    // key is the section's "Key" value here, not the section's name as in the applications INI
    // file.
    const platform::IniFile ini(path);
    for (const QString& section : sections)
        if (auto record = RecordOfSection(ini, section, ini.ReadString(section, kKey, {}, kRoom), managed))
            return record;
    return nullptr;
}

// Works before an application is registered too: a temporary proxy then supplies the path.
QString ApplicationsIniPath() {
    QString path;
    if (OstrelServerAppProxy* program = GlobalContainer::Instance().Application())
        program->GetApplicationsIniPath(&path);
    else
        OstrelServerAppProxy().GetApplicationsIniPath(&path);
    return path;
}

std::vector<std::unique_ptr<CZRBaseApplication>> ApplicationsOfIni(const QString& path, bool managed) {
    std::vector<std::unique_ptr<CZRBaseApplication>> records;
    const platform::IniFile ini(path);
    for (const QString& section : ini.SectionNames()) {
        if (auto record = RecordOfSection(ini, section, section, managed)) {
            // Marks the record as read from the applications INI file; AddOnFromDescription leaves
            // this flag alone.
            record->m_bFromIni = 1;
            records.push_back(std::move(record));
        }
    }
    return records;
}

// Starts the records marked AutoStart whose BeforeAll flag matches the pass: BeforeAll=1 starts
// with `beforeMainWindow` true, BeforeAll=0 with false. Null records, started ones and failed ones
// are passed over.
void StartPass(const std::vector<CZRBaseApplication*>& records, bool beforeMainWindow) {
    for (CZRBaseApplication* record : records)
        if (record && record->m_bAutoStart && bool(record->m_bBeforeAll) == beforeMainWindow &&
            !record->IsStarted() && !record->m_bStartFailed)
            record->Start();
    if (beforeMainWindow)
        return;
    // This covers the add-ons started in the earlier pass or by a direct call as well; CreateTools
    // itself sees to it that each is asked once.
    for (CZRBaseApplication* record : records)
        if (record && record->IsStarted())
            record->CreateTools();
}

// ---- The native manager

CZRApplicationManager& CZRApplicationManager::Instance() {
    static CZRApplicationManager manager;
    return manager;
}

// The list holds plain pointers that the manager owns, so a record still in it must not be deleted
// elsewhere.
CZRApplicationManager::~CZRApplicationManager() {
    for (CZRApplication* application : m_applications)
        delete application;
}

void CZRApplicationManager::LoadInstalledApplications() {
    // A key already present keeps its record, and the newly read one is freed with the vector.
    // Loading again therefore adds just the new keys.
    for (auto& record : ApplicationsOfIni(ApplicationsIniPath(), false))
        if (!GetApplication(record->GetKey()))
            AddApplication(Released<CZRApplication>(std::move(record)));
}

void CZRApplicationManager::StartApplications(bool beforeMainWindow) {
    // The pass gets its own copy of the list, so an add-on that adds a record while starting does
    // not disturb the loop.
    StartPass({m_applications.begin(), m_applications.end()}, beforeMainWindow);
}

CZRApplication* CZRApplicationManager::GetApplication(const QString& key) const {
    const auto it = std::find_if(m_applications.begin(), m_applications.end(),
                                 [&key](const CZRApplication* a) { return a && a->GetKey() == key; });
    return it != m_applications.end() ? *it : nullptr;
}

// Removes the record from the list and deletes it; pointers to it are invalid afterwards.
void CZRApplicationManager::RemoveApplication(const QString& key) {
    if (CZRApplication* application = GetApplication(key)) {
        std::erase(m_applications, application);
        delete application;
    }
}

// Takes the record off the list without deleting it: from here on the caller owns it.
void CZRApplicationManager::RemoveApplication(const CZRApplication* application) {
    std::erase(m_applications, application);
}

// The record belongs to the caller and is not in the manager's list until it is added. Null when
// no section describes a native add-on.
CZRApplication* CZRApplicationManager::GetAddonFromINI(const QStringList& sections,
                                                       const QString& path) const {
    return Released<CZRApplication>(AddOnFromDescription(sections, path, false));
}

// ---- The managed manager

ManagedApplicationManager::~ManagedApplicationManager() = default;

void ManagedApplicationManager::LoadInstalledApplications() {
    for (auto& record : ApplicationsOfIni(ApplicationsIniPath(), true))
        if (!GetApplication(record->GetKey()))
            AddApplication(Released<CZRManagedApplication>(std::move(record)));
}

void ManagedApplicationManager::StartApplications(bool beforeMainWindow) {
    // Plain pointers for the length of the pass; the manager keeps ownership, so no record may be
    // removed while it runs.
    std::vector<CZRBaseApplication*> records;
    for (const auto& record : m_applications)
        records.push_back(record.get());
    StartPass(records, beforeMainWindow);
}

// An index outside the list gives null.
CZRManagedApplication* ManagedApplicationManager::GetApplicationAt(int index) const {
    return index >= 0 && index < GetApplicationCount() ? m_applications[std::size_t(index)].get() : nullptr;
}

CZRManagedApplication* ManagedApplicationManager::GetApplication(const QString& key) const {
    for (const auto& record : m_applications)
        if (record->GetKey() == key)
            return record.get();
    return nullptr;
}

CZRManagedApplication* ManagedApplicationManager::GetAddonFromINI(const QStringList& sections,
                                                                  const QString& path) const {
    return Released<CZRManagedApplication>(AddOnFromDescription(sections, path, true));
}

// Takes ownership and ignores null. Equal keys are not checked here; GetApplication would find the
// first of them.
void ManagedApplicationManager::AddApplication(CZRManagedApplication* application) {
    if (application)
        m_applications.emplace_back(application);
}

// Destroys every record with this key, so pointers got from GetApplication for it become invalid.
void ManagedApplicationManager::RemoveApplication(const QString& key) {
    std::erase_if(m_applications, [&key](const auto& record) { return record->GetKey() == key; });
}

// A managed add-on's key is its id in upper case without braces, as its commands carry it.
void ManagedApplicationManager::RunCommand(ApplicationCommand& command, CVek32Doc*) {
    // A command whose key has no record is ignored, and the result of the run is not passed on.
    if (CZRManagedApplication* owner = GetApplication(command.GetKey()))
        owner->RunCommand(command.GetNumber());
}

void ManagedApplicationManager::UpdateCommand(ApplicationCommand& command, CVek32Doc*,
                                              ui::CommandUpdate& update) {
    const CZRManagedApplication* owner = GetApplication(command.GetKey());
    // A missing owner counts as state 0, disabled and unchecked. State 3 gives an enabled, checked
    // command, and state 1 an enabled, unchecked one.
    const int state = owner ? owner->CommandState(command.GetNumber()) : 0;
    update.enable(state & 1);
    update.setCheck((state & 2) ? 1 : 0);
}

namespace {

// The manager installed in place of the session's own; null means that the session's own is used.
ApplicationManagerProxy* g_managed = nullptr;

// Made at first use and kept until the program ends.
ManagedApplicationManager& SessionManager() {
    static ManagedApplicationManager manager;
    return manager;
}

} // namespace

namespace ApplicationManager {

void LoadInstalledApplications() {
    // Goes to the session's own manager even when another proxy is installed.
    SessionManager().LoadInstalledApplications();
}

ApplicationManagerProxy* Proxy() {
    return g_managed ? g_managed : &SessionManager();
}

// The pointer is kept but not owned: it must stay valid until another is installed. Null brings
// the session's own manager back.
void InstallProxy(ApplicationManagerProxy* proxy) {
    g_managed = proxy;
}

} // namespace ApplicationManager

// The default for a proxy with no command states of its own: the command is disabled and its check
// mark left alone.
void ApplicationManagerProxy::UpdateCommand(ApplicationCommand&, CVek32Doc*, ui::CommandUpdate& update) {
    update.enable(false);
}
