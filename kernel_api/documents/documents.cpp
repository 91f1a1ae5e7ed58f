/*
 * Keeps two pieces of process-wide state, the shown command's text and the 3D gateway, and answers
 * questions about commands and modules from the global container. Setting a gateway also attaches
 * it to the container's 3D slot, and later lookups hand it out only while the container still
 * names the same object.
 */
#include "kernel_api/documents/zr_3d_gateway.h"
#include "kernel_api/documents/zr_view_commands.h"
#include "kernel_api/global_container.h"
#include "kernel_api/messages.h"

namespace {
QString g_shownCommand;
ZR3DGateway* g_3d = nullptr;
} // namespace

QString GetCmdStr(unsigned id) {
    const auto& registered = GlobalContainer::Instance().RegisteredCmds();
    const auto it = registered.find(id);
    // An id without a registered entry serves as the message id itself.
    return ZRGetMessage(it != registered.end() ? it->second : id);
}

void ShowCommand(const QString& name) {
    g_shownCommand = name;
}
void ClearCommandName() {
    g_shownCommand.clear();
}
const QString& ShownCommandName() {
    return g_shownCommand;
}

const ZRCommandVeto* LightEditionVeto() {
    const ZRKernelModule* lt = GlobalContainer::Instance().LTModule();
    // The cast gives null for a present module that does not implement the veto interface.
    return lt && lt->IsPresent() ? dynamic_cast<const ZRCommandVeto*>(lt) : nullptr;
}

namespace {
// A loaded 3D module without operations of its own, or none.
class ModuleGateway final : public ZR3DGateway {
public:
    bool IsPresent() const override { return GlobalContainer::Instance()._3DModule()->IsPresent(); }
    int Kind() const override { return GlobalContainer::Instance()._3DModule()->Kind(); }
    // It keeps nothing of the input for itself: the 2D views and the panel have it.
    bool DrivesInput() const override { return true; }
};
} // namespace

ZR3DGateway* CZRComMan_Is3D::GetIs3D() {
    static ModuleGateway module;
    // The result is never null: without a matching gateway the fallback object answers from the
    // container's module. Get3DGateway turns an absent module into null.
    return g_3d && GlobalContainer::Instance()._3DModule() == g_3d ? g_3d : &module;
}

ZR3DGateway* Get3DGateway() {
    ZR3DGateway* gateway = CZRComMan_Is3D::GetIs3D();
    return gateway->IsPresent() ? gateway : nullptr;
}

void Set3DGateway(ZR3DGateway* gateway) {
    g_3d = gateway;
    GlobalContainer::Instance().AttachModule(ZRModuleSlot::ThreeD, gateway);
}

#include "kernel_api/cartula_api.h"
#include "kernel_api/documents/zr_session_state.h"
#include "platform/ui/registered_messages.h"

QString& NewDocumentPrototypeOverride() {
    static QString text;
    return text;
}


