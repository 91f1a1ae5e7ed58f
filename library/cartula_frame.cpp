#include "library/cartula_frame.h"

#include "kernel_api/documents/zr_session_state.h"
#include "library/clipart_view.h"
#include "library/library_ids.h"
#include "platform/core/texts.h"
#include "platform/ui/docking.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// The PDM panes in the order they were made.
std::vector<CCartulaFrame*>& Frames() {
    static std::vector<CCartulaFrame*> frames;
    return frames;
}

} // namespace

CCartulaFrame::CCartulaFrame(int kind) : m_kind(kind) {
    Frames().push_back(this);
}

CCartulaFrame::~CCartulaFrame() {
    std::erase(Frames(), this);
}

CCartulaFrame* CCartulaFrame::Find(int kind) {
    const auto it =
        std::find_if(Frames().begin(), Frames().end(), [kind](auto* f) { return f->Kind() == kind; });
    return it == Frames().end() ? nullptr : *it;
}

QString CCartulaFrame::GetPaneTitle(int kind, bool menuText) {
    struct Title {
        unsigned text;
        const char16_t* fixed;
    };
    static const std::array<Title, 3> titles = {{
        {res::IDS_PDM_DESKTOP, u"Рабочий стол"},
        {res::IDS_PDM_FAVOURITES, u"Избранное"},
        {res::IDS_PDM_STORAGE, u"Хранилище"},
    }};
    if (kind < 0 || kind >= static_cast<int>(titles.size()))
        return {};
    const Title& t = titles[kind];
    QString title = Tessel().IsIntegrationOn() ? platform::LoadText(t.text) : QString::fromUtf16(t.fixed);
    if (menuText && !title.isEmpty())
        title.prepend(QLatin1Char('&'));
    return title;
}

bool CCartulaFrame::IsAvailable() const {
    return m_hostsControl || Tessel().IsIntegrationOn();
}

void CCartulaFrame::UpdatePaneTitle(ui::DockingPane* pane) const {
    const QString title = GetTitle();
    if (pane && !title.isEmpty()) {
        pane->setTitle(title);
        pane->setTabCaption(title);
    }
}

void CCartulaFrame::Refresh() {
    if (!isVisible())
        UpdatePaneTitle(GetWindowDockingPane(this));
}

QString CCartulaAssemblyWnd::GetPaneTitle() {
    return platform::LoadText(res::IDS_PDM_ASSEMBLY);
}

bool CCartulaAssemblyWnd::IsAvailable() const {
    return isWindow() || Tessel().IsIntegrationOn();
}

void CCartulaAssemblyWnd::OnDocumentClosed(CVek32Doc* document) {
    m_controls.erase(document);
    if (m_shown == document)
        m_shown = nullptr;
}

void CCartulaAssemblyWnd::OnActiveDocumentChanged(CVek32Doc*, CVek32Doc* current) {
    m_shown = nullptr;
    // Only drawings the PDM product manages have a control; without the product none has.
    if (current && Tessel().IsIntegrationOn()) {
        m_controls.insert(current);
        m_shown = current;
    }
}
