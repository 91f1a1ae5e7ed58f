#pragma once
// The application's own answers to the kernel's application proxy: the slots of the
// application-parts group that the application core itself keeps.

#include "kernel_api/ostrel_server_app_proxy.h"

class CVek32App;

class AppProxyParts : public OstrelServerAppProxy {
public:
    explicit AppProxyParts(CVek32App& application) : m_application(application) {}

    ui::DocTemplate* GetDocTemplate() const override;
    int GetHelpContext() override;
    int SetHelpContext(int context, const QString* helpFile) override;
    const std::vector<ui::Accelerator>* GetMainFrameAccelTable() override;

private:
    CVek32App& m_application;
};
