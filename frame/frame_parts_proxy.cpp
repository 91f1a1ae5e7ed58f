#include "frame/frame_parts_proxy.h"

#include "frame/main_frame.h"
#include "frame/status_line.h"
#include "library/clipart_view.h"
#include "library/dib_doc.h"
#include "platform/ui/command_bars.h"
#include "platform/ui/command_update.h"

bool FramePartsProxy::SetCartulaMode(bool on) {
    CMainFrame* frame = GetMainFrame();
    return frame && frame->SetCartulaMode(on);
}

void FramePartsProxy::ShowHelpTopic(const QString& topic, int) {
    if (CMainFrame* frame = GetMainFrame())
        frame->ShowHelpTopic(&topic);
}

void FramePartsProxy::CloseHelpTopic() {
    if (CMainFrame* frame = GetMainFrame())
        frame->ShowHelpTopic(nullptr);
}

QString FramePartsProxy::GetWindowsProfileCurrentSectionName() {
    CMainFrame* frame = GetMainFrame();
    return frame ? frame->GetCurrentSectionName()
                 : OstrelServerAppProxy::GetWindowsProfileCurrentSectionName();
}

ZRBitmapHandle FramePartsProxy::GetDibDocumentImage(ui::CommandTarget* document) {
    const auto* image = dynamic_cast<const CDibDoc*>(document);
    return image && image->HasImage() ? &image->Image() : nullptr;
}

void FramePartsProxy::SetToolWindowTitle(const QString& name, int kind, const QString& title) {
    if (CClipartView* view = FindToolWindow(name, kind)) {
        view->SetTitle(title);
        view->UpdatePaneTitle();
    }
}

void FramePartsProxy::SetToolWindowIcon(const QString& name, int kind, ZRIconHandle icon) {
    if (CClipartView* view = FindToolWindow(name, kind); view && icon)
        SetWindowPaneIcon(view, *icon);
}

namespace {
constexpr unsigned kReturnCommand = 0x100;
}

std::vector<platform::PopupMenuItem> PopupItemsOf(const std::vector<ui::MenuItem>& items,
                                                  ui::CommandTarget& target) {
    std::vector<platform::PopupMenuItem> entries;
    for (const ui::MenuItem& item : items) {
        switch (item.kind) {
        case ui::MenuItem::Kind::Separator:
            entries.push_back({});
            break;
        case ui::MenuItem::Kind::Popup:
            entries.push_back({0, item.text, true, false, PopupItemsOf(item.items, target)});
            break;
        case ui::MenuItem::Kind::Command: {
            ui::CommandUpdate update(item.id);
            update.inMenu = true;
            ui::routeUpdate(target, update);
            entries.push_back({item.id, item.text, update.enabled(), update.check().value_or(0) != 0});
            break;
        }
        }
    }
    return entries;
}

unsigned FramePartsProxy::TrackPopupMenu(ui::MenuTemplate* menu, unsigned flags, int x, int y,
                                         ui::Window* owner, const unsigned*, const unsigned* const*,
                                         const ZRIconCommandPair*, const QRect*, unsigned) {
    CMainFrame* frame = GetMainFrame();
    if (!frame || !menu || !frame->commandBars())
        return 0;
    if (!owner)
        owner = frame;
    // A menu of one popup shows that popup's entries.
    const std::vector<ui::MenuItem>& items =
        menu->items.size() == 1 && menu->items.front().kind == ui::MenuItem::Kind::Popup
            ? menu->items.front().items
            : menu->items;
    const unsigned chosen = platform::CurrentUserInteraction().PopupMenu(
        {owner->widget() ? owner->widget() : frame->widget(), x, y, false, PopupItemsOf(items, *owner)});
    if (chosen && !(flags & kReturnCommand))
        owner->send(ui::msg::Command, chosen);
    return chosen;
}

StatusLineProxy* FramePartsProxy::GetStatusLineProxy() {
    return GetMainStatusLine();
}

void FramePartsProxy::UpdateInstalledLibrariesMenu() {
    if (CMainFrame* frame = GetMainFrame())
        frame->UpdateInstalledLibrariesMenu();
}

FramePartsProxy& GetFramePartsProxy() {
    static FramePartsProxy proxy;
    return proxy;
}
