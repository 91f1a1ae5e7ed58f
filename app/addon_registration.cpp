/*
 * Creates add-on records from the registry at program start and hands them to the native or the
 * managed manager. Machine-wide records come first and must pass tests of condition, build,
 * edition and language. The user's records follow: they adjust the automatic start of an add-on
 * that is already known, or create one that is not. This order matters, because a user record read
 * first would make the machine record of the same key be skipped.
 */
#include "app/addon_registration.h"

#include "app/edition.h"
#include "app/settings.h"
#include "app/vek32_app.h"

#include "kernel_api/documents/application_manager.h"
#include "platform/core/ini_file.h"
#include "platform/core/registry.h"

#include <memory>

namespace {

// A text value within its limit; a missing, numeric or longer value counts as empty.
QString Text(const platform::RegistryHive& hive, const QString& key, const char* name, int limit) {
    const auto value = hive.Value(key, QLatin1String(name));
    const QString* text = value ? std::get_if<QString>(&*value) : nullptr;
    return text && text->size() <= limit ? *text : QString();
}

// A machine-wide integer is a text; one that is not a number counts as 0.
int TextInt(const platform::RegistryHive& hive, const QString& key, const char* name, int limit,
            int missing = 0) {
    const auto value = hive.Value(key, QLatin1String(name));
    // The default applies only when the value is absent; one that is present but too long or not
    // text does not get it.
    if (!value)
        return missing;
    return platform::LeadingInt(Text(hive, key, name, limit));
}

// User records hold real integers, unlike the machine-wide ones; a missing value or a text gives
// 0.
int Number(const platform::RegistryHive& hive, const QString& key, const char* name) {
    const auto value = hive.Value(key, QLatin1String(name));
    const int* number = value ? std::get_if<int>(&*value) : nullptr;
    return number ? *number : 0;
}

bool Known(const QString& key) {
    return CZRApplicationManager::Instance().GetApplication(key) ||
           ApplicationManager::Proxy()->GetApplication(key);
}

// The cast relies on IsManaged matching the record's real class, as NewRecord arranges. Releasing
// the pointer passes ownership to the manager.
void HandOver(std::unique_ptr<CZRBaseApplication> record) {
    if (record->IsManaged())
        ApplicationManager::Proxy()->AddApplication(static_cast<CZRManagedApplication*>(record.release()));
    else
        CZRApplicationManager::Instance().AddApplication(static_cast<CZRApplication*>(record.release()));
}

std::unique_ptr<CZRBaseApplication> NewRecord(bool managed, const QString& key, const QString& name,
                                              const QString& dll) {
    std::unique_ptr<CZRBaseApplication> record;
    if (managed)
        record = std::make_unique<CZRManagedApplication>(key, name, QString(), QString());
    else
        record = std::make_unique<CZRApplication>(key, name, QString(), QString());
    record->SetDllName(dll);
    return record;
}

// Limits in characters. Nine characters keep a number text at 999999999 or less, which fits an
// int.
constexpr int kLongText = 126, kShortText = 9, kMaxSubKey = 99;

void RegisterMachineRecord(const platform::RegistryHive& hive, const QString& key,
                           const AddOnRegistrationSource& source) {
    const int converter = TextInt(hive, key, "CONVERTER", kLongText, 1);
    if (!IsApplicationEnabled(Text(hive, key, "CONDITIONKEY", kLongText),
                              Text(hive, key, "CONDITIONVALUE", kLongText), converter))
        return;
    const int minBuild = TextInt(hive, key, "MinBuild", kShortText);
    const int maxBuild = TextInt(hive, key, "MaxBuild", kShortText);
    // Both bounds are inclusive and 0 means no bound: a minimum of 100 with a maximum of 200
    // admits builds 100 to 200, and 100 with 0 admits all from 100 up.
    if ((minBuild != 0 && minBuild > kProgramBuild) || (maxBuild != 0 && maxBuild < kProgramBuild))
        return;
    bool is3D = false;
    // The value may name several editions, as the token is searched for within it: "EdA EdC"
    // admits edition code 4 and marks the record as 3D. Without the value every edition is
    // admitted and the 3D mark stays off.
    if (const QString version = Text(hive, key, "Version", kLongText); !version.isEmpty()) {
        const EditionToken edition = EditionTokenOf(source.editionCode);
        if (!version.contains(QLatin1String(edition.token)))
            return;
        is3D = edition.is3D;
    }
    const QString language = Text(hive, key, "Language", kLongText);
    if (!language.isEmpty() && !language.contains(source.language))
        return;
    const QString addOnKey = Text(hive, key, "Key", kLongText);
    // The first record of a key wins; a later subkey with the same "Key" value is ignored.
    if (Known(addOnKey))
        return;
    auto record = NewRecord(TextInt(hive, key, "Managed", kShortText) != 0, addOnKey,
                            Text(hive, key, "Name", kLongText), Text(hive, key, "Path", kLongText));
    record->m_bAutoStart = TextInt(hive, key, "Autostart", kShortText) != 0;
    record->m_b3D = is3D;
    // This mark makes the add-on manager dialog refuse to delete the record.
    record->m_bInstalled = 1;
    HandOver(std::move(record));
}

void RegisterUserRecord(const platform::RegistryHive& hive, const QString& key, const QString& addOnKey) {
    const bool autoStart = Number(hive, key, "AUTOSTART") != 0;
    CZRBaseApplication* known = CZRApplicationManager::Instance().GetApplication(addOnKey);
    if (!known)
        known = ApplicationManager::Proxy()->GetApplication(addOnKey);
    // For a known add-on only the automatic start is taken over, so the user's choice overrides
    // the machine's while name, library and kind stay.
    if (known) {
        known->m_bAutoStart = autoStart;
        return;
    }
    auto record = NewRecord(Number(hive, key, "MANAGED") != 0, addOnKey, Text(hive, key, "NAME", kLongText),
                            Text(hive, key, "DLL", 510));
    record->m_bAutoStart = autoStart;
    record->m_bBeforeAll = Number(hive, key, "BEFOREALL") != 0;
    record->m_b3D = Number(hive, key, "3D") != 0;
    HandOver(std::move(record));
}

} // namespace

// Several codes share a token. An unlisted code gets the same token as 8 or 32 but without 3D, so
// it passes the same "Version" test and only the 3D mark differs.
EditionToken EditionTokenOf(unsigned editionCode) {
    switch (editionCode) {
    case 1:
        return {"EdA", false};
    case 2:
    case 16:
    case 64:
        return {"EdB", false};
    case 4:
        return {"EdC", true};
    case 8:
    case 32:
    case 256:
    case 512:
    case 1024:
        return {"EdD", true};
    default:
        return {"EdD", false};
    }
}

// An empty key means no condition, while a missing value disables the add-on. Converter 1 asks for
// a number other than 0, and other converters only for a value that is not an empty text: a stored
// 0 fails with converter 1 and passes with 2.
bool IsApplicationEnabled(const QString& key, const QString& value, int converter) {
    if (key.isEmpty())
        return true;
    const auto found = platform::LocalMachineHive().Value(key, value);
    if (!found)
        return false;
    if (const int* number = std::get_if<int>(&*found))
        return converter == 1 ? *number != 0 : true;
    const QString& text = std::get<QString>(*found);
    return converter == 1 ? platform::LeadingInt(text) != 0 : !text.isEmpty();
}

void RegisterInstalledApplications(const AddOnRegistrationSource& source) {
    if (source.machine && source.machine->KeyExists(source.machineKey))
        for (const QString& name : source.machine->SubKeyNames(source.machineKey))
            if (name.size() <= kMaxSubKey)
                RegisterMachineRecord(*source.machine, source.machineKey + '\\' + name, source);
    // A user record's subkey name is itself the add-on's key, whereas a machine record names its
    // key in a value. Subkeys with names over the limit are passed over, and a null hive skips its
    // half.
    if (source.user && source.user->KeyExists(source.userKey))
        for (const QString& name : source.user->SubKeyNames(source.userKey))
            if (name.size() <= kMaxSubKey)
                RegisterUserRecord(*source.user, source.userKey + '\\' + name, name);
}

bool CVek32App::LoadInstalledApplications() {
    AddOnRegistrationSource source;
    source.machine = &platform::LocalMachineHive();
    source.machineKey = QStringLiteral("SOFTWARE\\%1\\Applications").arg(g_companyName);
    source.user = &platform::CurrentUserHive();
    source.userKey = ProfileKeyPath(QStringLiteral("Applications"));
    source.editionCode = GetEditionCode();
    source.language = g_sessionLanguage;
    RegisterInstalledApplications(source);
    return true;
}
