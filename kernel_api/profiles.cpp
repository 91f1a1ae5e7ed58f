#include "kernel_api/profiles.h"

#include <algorithm>

namespace {
std::vector<OstrelProfileItem*>& ItemList() {
    static std::vector<OstrelProfileItem*> items;
    return items;
}
} // namespace

OstrelProfileItem::OstrelProfileItem(QString registryName, QString displayName)
    : m_registryName(std::move(registryName)), m_displayName(std::move(displayName)) {
    ItemList().push_back(this);
}

OstrelProfileItem::~OstrelProfileItem() {
    std::erase(ItemList(), this);
}

QString OstrelProfileItem::GetCurrentSectionName() const {
    return OstrelProfileManager::GetProfileSectionName(OstrelProfileManager::GetDefaultProfileName()) +
           QLatin1Char('\\') + m_registryName;
}

QString OstrelProfileManager::GetProfilesSectionName() {
    return QStringLiteral("Profiles");
}

QString OstrelProfileManager::GetDefaultProfileName() {
    return QStringLiteral("Default");
}

QString OstrelProfileManager::GetProfileSectionName(const QString& profile) {
    return GetProfilesSectionName() + QLatin1Char('\\') + profile;
}

void OstrelProfileManager::SaveState() {
    for (OstrelProfileItem* item : ItemList())
        item->SaveState();
}

const std::vector<OstrelProfileItem*>& OstrelProfileManager::Items() {
    return ItemList();
}
