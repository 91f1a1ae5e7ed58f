#pragma once

#include "kernel_api/ostrel_server_app_proxy.h"

class CVek32App;

// The program's side of the kernel's application proxy.
class ServerAppProxy : public OstrelServerAppProxy {
public:
    explicit ServerAppProxy(CVek32App* application) : m_application(application) {}
    CVek32App* Application() const { return m_application; }

private:
    CVek32App* m_application; // not owned
};
