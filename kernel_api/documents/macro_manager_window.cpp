#include "kernel_api/documents/macro_manager_window.h"

#include "kernel_api/documents/vek32_doc.h"
#include "platform/ui/window.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

constexpr int kIconSide = 16;

// The manager's window: a plain child the manager fills. It goes with its widget, which its
// parent pane owns.
class MacroWindow : public ui::Window {
protected:
    void onWidgetDestroyed() override { delete this; }
};

} // namespace

CZRMacroManager::CZRMacroManager() = default;
CZRMacroManager::~CZRMacroManager() = default;

ui::WindowHandle CZRMacroManager::CreateMacroWindow(ui::WindowHandle parent, int) {
    ui::Window* owner = ui::Window::fromHandle(parent);
    if (!owner || !owner->widget())
        return 0;
    auto window = std::make_unique<MacroWindow>();
    if (!window->createChild(owner, 0, QStringLiteral("ZRMacroWindow")))
        return 0;
    ui::Window* const made = window.release();
    auto* layout = new QHBoxLayout(made->widget());
    m_icon = new QLabel;
    m_title = new QLabel;
    layout->addWidget(m_icon);
    layout->addWidget(m_title, 1);
    layout->setAlignment(Qt::AlignTop);
    Show();
    return made->handle();
}

void CZRMacroManager::OnActiveDocumentChanged(CVek32Doc* current, CVek32Doc*) {
    m_document = current;
    m_documentIcon = QIcon();
    Show();
}

void CZRMacroManager::SetDocumentIcon(CVek32Doc* document, const QIcon& icon) {
    if (document != m_document)
        return;
    m_documentIcon = icon;
    Show();
}

void CZRMacroManager::Show() {
    if (m_title)
        m_title->setText(m_document ? m_document->GetTitle() : QString());
    if (m_icon)
        m_icon->setPixmap(m_document && !m_documentIcon.isNull() ? m_documentIcon.pixmap(kIconSide)
                                                                 : QPixmap());
}

QString CZRMacroManager::ShownTitle() const {
    return m_title ? m_title->text() : QString();
}

bool CZRMacroManager::ShowsIcon() const {
    return m_icon && !m_icon->pixmap().isNull();
}
