#pragma once
// Registering at start-up the add-ons installed on the machine and those registered for the user,
// into the kernel's two add-on managers.

#include <QString>

namespace platform {
class RegistryHive;
}

// The program's build, compared with an installation's "MinBuild" and "MaxBuild".
inline constexpr int kProgramBuild = 12057;

// The edition's token that an installation's "Version" must contain, and the 3D flag it gives.
struct EditionToken {
    const char* token;
    bool is3D;
};
EditionToken EditionTokenOf(unsigned editionCode);

// The installation's condition: met when `key` is empty; otherwise when the machine hive has the
// value `value` under `key`: a number other than 0 with `converter` 1, any non-empty text without.
bool IsApplicationEnabled(const QString& key, const QString& value, int converter);

struct AddOnRegistrationSource {
    platform::RegistryHive* machine = nullptr; // "SOFTWARE\<company>\Applications" in it
    QString machineKey;
    platform::RegistryHive* user = nullptr; // the profile section "Applications" in it
    QString userKey;
    unsigned editionCode = 0;
    QString language;
};

// Machine-wide records first, identified by their "Key"; a per-user record of the same key only
// overrides the autostart flag.
void RegisterInstalledApplications(const AddOnRegistrationSource& source);
