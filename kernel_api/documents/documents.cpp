#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_3d_gateway.h"
#include "kernel_api/documents/zr_cmd_msg.h"
#include "kernel_api/documents/zr_view.h"
#include "kernel_api/documents/zr_view_commands.h"
#include "kernel_api/global_container.h"
#include "kernel_api/messages.h"

#include <algorithm>

CVek32Doc::CVek32Doc() = default;

CVek32Doc::~CVek32Doc() {
    for (CZRView* v : m_views)
        v->Detach();
}

void CVek32Doc::PushAction(int kind, std::uint64_t a, std::uint64_t b, std::uint64_t c, std::uint64_t d) {
    m_actions.push_back({kind, {a, b, c, d}});
}

ZRCmdMsg* CVek32Doc::GetCurrentCommand(bool onlyActive) const {
    for (CZRView* v : m_views)
        if (ZRCmdMsg* c = v->GetCommand(); c && (!onlyActive || v->isVisible()))
            return c;
    return nullptr;
}

void CVek32Doc::AddView(CZRView* view) {
    if (std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
}

void CVek32Doc::RemoveView(CZRView* view) {
    std::erase(m_views, view);
}

void CVek32Doc::SetDocFlag(unsigned flag, bool on) {
    m_flags = on ? (m_flags | flag) : (m_flags & ~flag);
}

CZRView::CZRView(CVek32Doc* document, bool drawing) : m_document(document), m_drawing(drawing) {
    if (document)
        document->AddView(this);
}

CZRView::~CZRView() {
    if (m_document)
        m_document->RemoveView(this);
}

ui::CommandTarget* CZRView::document() const {
    return m_document;
}

bool CZRView::OnWndMsg(const ui::Message& m, ui::LResult& result) {
    if (m.id == ui::msg::Command && m_command) {
        result = m_command->OnCommand(m.wParam, m.lParam);
        if (result != 0)
            return true;
    }
    return ui::View::OnWndMsg(m, result);
}

namespace {
QString g_shownCommand;
ZR3DGateway* g_3d = nullptr;
} // namespace

QString GetCmdStr(unsigned id) {
    const auto& registered = GlobalContainer::Instance().RegisteredCmds();
    const auto it = registered.find(id);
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
    return lt && lt->IsPresent() ? dynamic_cast<const ZRCommandVeto*>(lt) : nullptr;
}

ZR3DGateway* Get3DGateway() {
    return g_3d && g_3d->IsPresent() ? g_3d : nullptr;
}
void Set3DGateway(ZR3DGateway* gateway) {
    g_3d = gateway;
}

#include "kernel_api/documents/zr_session_state.h"
#include "platform/ui/registered_messages.h"

ZRPDMTessel& Tessel() {
    static ZRPDMTessel tessel;
    return tessel;
}

QString& NewDocumentPrototypeOverride() {
    static QString text;
    return text;
}

namespace {
bool g_spaceballActive = false;
}

ui::MsgId CZRSpaceballDeviceManager::GetMessage() {
    return ui::registerMessage(QStringLiteral("ZRSpaceballEvent"));
}
void CZRSpaceballDeviceManager::Activate() {
    g_spaceballActive = true;
}
void CZRSpaceballDeviceManager::Deactivate() {
    g_spaceballActive = false;
}
bool CZRSpaceballDeviceManager::IsActive() {
    return g_spaceballActive;
}
