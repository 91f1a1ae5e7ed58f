#pragma once
// The native add-on applications the kernel's add-on manager holds, in its order; each owns
// command ranges that the program routes to it.

#include <vector>

class CVek32Doc;
namespace ui {
class CommandUpdate;
}

class CZRApplication {
public:
    virtual ~CZRApplication() = default;
    virtual bool IsCommandInRange(unsigned id) const = 0;
    virtual void OnCommand(CVek32Doc* document, unsigned id) = 0;
    virtual void OnUpdateCommand(CVek32Doc* document, ui::CommandUpdate& update) = 0;
};

// The manager's native applications; none until add-on applications load.
std::vector<CZRApplication*>& NativeAddOnApplications();
