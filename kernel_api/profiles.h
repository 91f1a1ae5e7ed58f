#pragma once
// The kernel's user profiles: each profile is a registry section below the profiles section, with
// one subkey per settings item, and a data folder below "profiles" in the user's config folder,
// with one subfolder per settings item. The program's persisted settings objects are profile
// items and keep their state in the section of the current profile, the default one.
//
// Every change of a profile is whole or nothing: a copy, import or rename builds its result
// apart and puts it in place only when every step succeeded, so a failure leaves the profiles as
// they were. Export files are of the form in PROFILE_FORMAT.md.

#include <QString>
#include <QStringList>

#include <vector>

class OstrelProfileItem {
public:
    // The registry name names the item's subkey in a profile section and its data folder.
    OstrelProfileItem(QString registryName, QString displayName);
    virtual ~OstrelProfileItem();
    OstrelProfileItem(const OstrelProfileItem&) = delete;
    OstrelProfileItem& operator=(const OstrelProfileItem&) = delete;

    const QString& GetName() const { return m_displayName; }
    const QString& GetRegistryName() const { return m_registryName; }
    // The item's section in the current profile.
    QString GetCurrentSectionName() const;

    // 0 when the item loaded its state from the current profile (2: its state there is not of its
    // form), another value when it did not.
    virtual int LoadState() { return 0; }
    virtual void SaveState() {}
    // Called once the item's subkey and data folder are gone from the current profile: the item
    // takes its built-in state. False when it could not.
    virtual bool RestoreDefaults() { return LoadState() == 0; }

private:
    QString m_registryName;
    QString m_displayName;
};

class OstrelProfileManager {
public:
    static QString GetProfilesSectionName();
    static QString GetDefaultProfileName();
    static QString GetProfileSectionName(const QString& profile);
    // The saved profiles by name; with `savedOnly` the default profile (the current settings) is
    // left out, without it every profile key is listed.
    static QStringList GetProfiles(bool savedOnly);
    // The data folder of a section (the profiles section or one profile's) or of one of its
    // items; empty when the folder does not exist, unless `evenWhenMissing`.
    static QString GetProfileSectionAppDataPath(const QString& section, const QString& item = {},
                                                bool evenWhenMissing = false);
    // Export files' extension, without the dot.
    static QString GetProfileFileExtension();
    // Profile names are folder names: never empty, ".", "..", nor with "/", "\" or control
    // characters, nor with "..".
    static bool IsValidProfileName(const QString& name);

    // Every settings item writes its state into the current profile.
    static void SaveState();
    // The settings items of the program, in the order they were made.
    static const std::vector<OstrelProfileItem*>& Items();
    // The item of that registry name (compared without regard to case), or null.
    static OstrelProfileItem* FindItem(const QString& registryName);

    // Copies the named items' subkeys and data folders from one profile into another (made when
    // missing), replacing the target's; an item the source lacks is removed from the target.
    static bool CopyItems(const QString& source, const QString& target, const QStringList& items);
    // Copies every subkey of the source that names a settings item.
    static bool CopyProfile(const QString& source, const QString& target);
    // Removes items' subkeys and data folders from a profile.
    static bool DeleteItems(const QString& profile, const QStringList& items);
    static bool DeleteProfile(const QString& profile);
    static bool RenameProfile(const QString& from, const QString& to);
    // The subkeys of a profile's section: all of them, each with its item (null when it names
    // none) and its display name (the item's, else the subkey's "Name" value, else empty).
    struct SubKey {
        QString name;
        OstrelProfileItem* item = nullptr;
        QString displayName;
    };
    static std::vector<SubKey> GetProfileSubKeys(const QString& profile);
    // Makes a profile of an export file, named by the file's name without its extension; an
    // existing profile of that name is replaced only with `overwrite`. A file that is cut, not of
    // the form, or names a path outside the profile's folder or a link changes nothing.
    static bool Import(const QString& path, bool overwrite);
    static QString ProfileNameOfFile(const QString& path);
};

// Writes the section of profile `name` and its data folder into an export file, whole or not at
// all; `section` is the profile's section.
bool SaveRegistryKey(const QString& section, const QString& name, const QString& path);
