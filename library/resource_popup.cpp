/*
 * Copies one sub-menu of a menu resource into a popup of its own and has the application run it at
 * the screen point.
 */
#include "library/resource_popup.h"

#include "kernel_api/global_container.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "platform/ui/resource_menus.h"

void TrackResourcePopup(unsigned menuId, int subMenu, const QPoint& screenPoint, ui::Window* owner) {
    std::optional<ui::MenuTemplate> menu = LoadMenuResource(menuId);
    OstrelServerAppProxy* proxy = GlobalContainer::Instance().Application();
    // A missing menu, sub-menu or application shows no popup.
    if (!menu || subMenu < 0 || int(menu->items.size()) <= subMenu || !proxy)
        return;
    ui::MenuTemplate popup{menu->items[std::size_t(subMenu)].items};
    proxy->TrackPopupMenu(&popup, 2, screenPoint.x(), screenPoint.y(), owner, nullptr, nullptr, nullptr,
                          nullptr, 0);
}
