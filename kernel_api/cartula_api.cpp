#include "kernel_api/cartula_api.h"

namespace {

std::unique_ptr<ZRCartulaAPI>& Installed() {
    static std::unique_ptr<ZRCartulaAPI> api = std::make_unique<ZRCartulaAPI>();
    return api;
}

} // namespace

ZRCartulaAPI& ZRCartulaAPI::Instance() {
    return *Installed();
}

std::unique_ptr<ZRCartulaAPI> ZRCartulaAPI::Install(std::unique_ptr<ZRCartulaAPI> api) {
    if (!api)
        api = std::make_unique<ZRCartulaAPI>();
    std::swap(api, Installed());
    return api;
}
