#pragma once
// The kernel's user profiles: each profile is a registry section below the profiles section, with
// one subkey per settings item. The program's persisted settings objects are profile items and
// keep their state in the section of the current profile, the default one.

#include <QString>

#include <vector>

class OstrelProfileItem {
public:
    // The registry name names the item's subkey in a profile section.
    OstrelProfileItem(QString registryName, QString displayName);
    virtual ~OstrelProfileItem();
    OstrelProfileItem(const OstrelProfileItem&) = delete;
    OstrelProfileItem& operator=(const OstrelProfileItem&) = delete;

    const QString& GetName() const { return m_displayName; }
    const QString& GetRegistryName() const { return m_registryName; }
    // The item's section in the current profile.
    QString GetCurrentSectionName() const;

    // 0 when the item loaded its state from the current profile.
    virtual int LoadState() { return 0; }
    virtual void SaveState() {}

private:
    QString m_registryName;
    QString m_displayName;
};

class OstrelProfileManager {
public:
    static QString GetProfilesSectionName();
    static QString GetDefaultProfileName();
    static QString GetProfileSectionName(const QString& profile);
    // Every settings item writes its state into the current profile.
    static void SaveState();
    // The settings items of the program, in the order they were made.
    static const std::vector<OstrelProfileItem*>& Items();
};
