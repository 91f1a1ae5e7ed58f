#include "app/app_proxy_parts.h"

#include "app/vek32_app.h"

ui::DocTemplate* AppProxyParts::GetDocTemplate() const {
    return m_application.GetDocTemplate();
}

const std::vector<ui::Accelerator>* AppProxyParts::GetMainFrameAccelTable() {
    return m_application.GetMainFrameAccelTable();
}

int AppProxyParts::GetHelpContext() {
    return m_application.HelpContext();
}

int AppProxyParts::SetHelpContext(int context, const QString* helpFile) {
    return m_application.SetHelpContext(context, helpFile ? *helpFile : QString());
}
