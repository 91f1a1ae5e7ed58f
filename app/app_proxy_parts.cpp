#include "app/app_proxy_parts.h"

#include "app/vek32_app.h"

ui::DocTemplate* AppProxyParts::GetDocTemplate() const {
    return m_application.GetDocTemplate();
}

int AppProxyParts::GetHelpContext() {
    return m_application.HelpContext();
}

int AppProxyParts::SetHelpContext(int context, const QString* helpFile) {
    return m_application.SetHelpContext(context, helpFile ? *helpFile : QString());
}
