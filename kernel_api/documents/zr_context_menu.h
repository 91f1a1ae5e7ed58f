#pragma once
// The kernel's context menus: a menu of the resource module, and the commands the frame sends
// and posts to itself once the menu has closed (work that must wait until no popup is open).

#include "platform/ui/menu_template.h"
#include "platform/ui/message.h"

class CZRContextMenu : public ui::MenuTemplate {
public:
    struct Command {
        unsigned id = 0; // 0: none
        ui::LParam lParam = 0;
    };

    // Loads the menu resource; false (and no entries) when there is none.
    bool InitMenu(unsigned menuId);
    void SetSendCommand(Command send, Command post) {
        m_send = send;
        m_post = post;
    }
    // True when the menu carries a command to send or post.
    bool GetSendCommand(Command* send, Command* post) const;

private:
    Command m_send;
    Command m_post;
};
