#include "kernel_api/documents/application_manager.h"

#include "platform/ui/command_update.h"

#include <algorithm>

CZRApplicationManager& CZRApplicationManager::Instance() {
    static CZRApplicationManager manager;
    return manager;
}

CZRApplication* CZRApplicationManager::GetApplication(const QString& key) const {
    const auto it = std::find_if(m_applications.begin(), m_applications.end(),
                                 [&key](const CZRApplication* a) { return a && a->GetKey() == key; });
    return it != m_applications.end() ? *it : nullptr;
}

void CZRApplicationManager::RemoveApplication(const CZRApplication* application) {
    std::erase(m_applications, application);
}

namespace {
ApplicationManagerProxy* g_managed = nullptr;
}

namespace ApplicationManager {

void LoadInstalledApplications() {}

ApplicationManagerProxy* Proxy() {
    static ApplicationManagerProxy withoutAddOns;
    return g_managed ? g_managed : &withoutAddOns;
}

void InstallProxy(ApplicationManagerProxy* proxy) {
    g_managed = proxy;
}

} // namespace ApplicationManager

void ApplicationManagerProxy::UpdateCommand(ApplicationCommand&, CVek32Doc*, ui::CommandUpdate& update) {
    update.enable(false);
}
