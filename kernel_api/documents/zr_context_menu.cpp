/*
 * Replaces the menu's entries from a resource, emptying them when loading fails, and copies the
 * two stored commands to whichever output pointers are non-null.
 */
#include "kernel_api/documents/zr_context_menu.h"

#include "platform/ui/resource_menus.h"

bool CZRContextMenu::InitMenu(unsigned menuId) {
    std::optional<ui::MenuTemplate> menu = LoadMenuResource(menuId);
    items = menu ? std::move(menu->items) : std::vector<ui::MenuItem>{};
    return menu.has_value();
}

bool CZRContextMenu::GetSendCommand(Command* send, Command* post) const {
    if (send)
        *send = m_send;
    if (post)
        *post = m_post;
    return m_send.id != 0 || m_post.id != 0;
}
