// One kernel module. Each module library is this file built with its own slot and kind: loading
// it announces it to the session. MODULE_SLOT is a ZRModuleSlot value, or -1 for a module the
// session does not ask after.
#include "kernel_api/global_container.h"
#include "kernel_api/kernel_version.h"
#include "platform/core/file_version.h"

#ifndef MODULE_REVISION
#define MODULE_REVISION kernel::kVersionRevision
#endif

OSTREL_EXPORT_FILE_VERSION(kernel::kVersionMajor, kernel::kVersionMinor, kernel::kVersionBuild, MODULE_REVISION);

namespace {

class Module final : public ZRKernelModule {
public:
    bool IsPresent() const override { return true; }
    int Kind() const override { return MODULE_KIND; }
};

const Module g_module;

const bool g_attached = [] {
    if (MODULE_SLOT >= 0)
        GlobalContainer::Instance().AttachModule(static_cast<ZRModuleSlot>(MODULE_SLOT), &g_module);
    return true;
}();

} // namespace
