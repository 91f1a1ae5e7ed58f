#include "frame/zr_tab_client.h"

#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_view.h"
#include "platform/core/win_app.h"
#include "platform/ui/view.h"

namespace {

const QString kSection = QStringLiteral("TabClient");
const QString kPosition = QStringLiteral("Position");

CVek32Doc* DrawingOf(ui::MdiChildWindow* child) {
    auto* view = child ? dynamic_cast<CZRView*>(child->activeView()) : nullptr;
    return view ? view->GetDocument() : nullptr;
}

} // namespace

void CZRTabClientWnd::LoadState() {
    if (platform::WinApp* app = platform::WinApp::Current())
        setPosition(app->GetProfileInt(kSection, kPosition, 0) == 1 ? ui::TabPosition::Bottom
                                                                    : ui::TabPosition::Top);
}

void CZRTabClientWnd::SaveState() const {
    if (platform::WinApp* app = platform::WinApp::Current())
        app->WriteProfileInt(kSection, kPosition, position() == ui::TabPosition::Bottom ? 1 : 0);
}

QString CZRTabClientWnd::itemText(ui::MdiChildWindow* child) const {
    CVek32Doc* doc = DrawingOf(child);
    if (!doc)
        return ui::TabClient::itemText(child);
    QString caption = child->text();
    if (StringsDiffer(doc->GetShortTitle(), doc->GetTitle()) && !doc->GetTitle().isEmpty())
        caption.replace(doc->GetTitle(), doc->GetShortTitle());
    return caption;
}

QString CZRTabClientWnd::itemTooltip(ui::MdiChildWindow* child) const {
    CVek32Doc* doc = DrawingOf(child);
    return doc && StringsDiffer(doc->GetShortTitle(), doc->GetTitle()) ? child->text() : QString();
}
