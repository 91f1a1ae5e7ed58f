/*
 * Sends PDM requests through one replaceable API object and a layer that can be switched off. The
 * object starts as the base ZRCartulaAPI, whose defaults find nothing, and Install swaps in
 * another. ZRPDMTessel asks the current instance on each look-up while m_on is set; that flag is
 * its own, so installing another API does not reset it.
 */
#include "kernel_api/cartula_api.h"

#include "platform/core/user_interaction.h"

bool g_fSaveAsCartulaDocument = false;

namespace {

std::unique_ptr<ZRCartulaAPI>& Installed() {
    static std::unique_ptr<ZRCartulaAPI> api = std::make_unique<ZRCartulaAPI>();
    return api;
}

} // namespace

ZRCartulaAPI& ZRCartulaAPI::Instance() {
    return *Installed();
}

// The caller becomes owner of the old object, and references taken earlier from Instance dangle
// once it is dropped. The next-open handle and path are members of that object, so they leave with
// it.
std::unique_ptr<ZRCartulaAPI> ZRCartulaAPI::Install(std::unique_ptr<ZRCartulaAPI> api) {
    if (!api)
        api = std::make_unique<ZRCartulaAPI>();
    std::swap(api, Installed());
    return api;
}

// Shows only the stored message; both numbers are ignored.
void ZRPDMExceptionProxy::ReportError(int, int) const {
    platform::ShowMessageBox(m_message, QString(), platform::MessageButtons::Ok,
                             platform::MessageIcon::Error);
}

// A failed attempt also switches off a layer that was on.
bool ZRPDMTessel::Connect() {
    m_on = ZRCartulaAPI::Instance().ConnectTessel();
    return m_on;
}

// A ZRPDMExceptionProxy thrown by the API passes through this and the look-ups below, so catching
// it is up to the caller.
ZRPDMHandle<ZRPDMWorkingCopyProxy> ZRPDMTessel::FindFile(const QString& path) const {
    return m_on ? ZRCartulaAPI::Instance().FindWorkingCopy(path) : ZRPDMHandle<ZRPDMWorkingCopyProxy>();
}

ZRPDMHandle<ZRPDMRepositoryFolderProxy> ZRPDMTessel::FindFolder(const QString& path) const {
    return m_on ? ZRCartulaAPI::Instance().FindRepositoryFolder(path)
                : ZRPDMHandle<ZRPDMRepositoryFolderProxy>();
}

ZRPDMHandle<ZRPDMFileRepositoryProxy> ZRPDMTessel::FileRepository() const {
    return m_on ? ZRCartulaAPI::Instance().FileRepository() : ZRPDMHandle<ZRPDMFileRepositoryProxy>();
}

ZRPDMHandle<ZRPDMDesktopProxy> ZRPDMTessel::Desktop() const {
    return m_on ? ZRCartulaAPI::Instance().Desktop() : ZRPDMHandle<ZRPDMDesktopProxy>();
}

ZRPDMHandle<ZRPDMNomenclatureProxy> ZRPDMTessel::Nomenclature() const {
    return m_on ? ZRCartulaAPI::Instance().Nomenclature() : ZRPDMHandle<ZRPDMNomenclatureProxy>();
}

ZRPDMHandle<ZRPDMSearchProxy> ZRPDMTessel::Search() const {
    return m_on ? ZRCartulaAPI::Instance().Search() : ZRPDMHandle<ZRPDMSearchProxy>();
}

ZRPDMHandle<ZRPDMServicesProxy> ZRPDMTessel::Services() const {
    return m_on ? ZRCartulaAPI::Instance().Services() : ZRPDMHandle<ZRPDMServicesProxy>();
}

ZRPDMHandle<ZRPDMMaterialsProxy> ZRPDMTessel::Materials() const {
    return m_on ? ZRCartulaAPI::Instance().Materials() : ZRPDMHandle<ZRPDMMaterialsProxy>();
}

ZRPDMTessel& Tessel() {
    static ZRPDMTessel tessel;
    return tessel;
}
