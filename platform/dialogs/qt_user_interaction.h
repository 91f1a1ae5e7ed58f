#pragma once

#include "platform/core/user_interaction.h"

namespace platform {

// The user-interaction service of the desktop program: real Qt message boxes, file dialogs, menus
// and dialogs.
class QtUserInteraction : public UserInteraction {
public:
    DialogResult MessageBox(const MessageBoxRequest& request) override;
    QString ChooseFile(const FileChooserRequest& request) override;
    unsigned PopupMenu(const PopupMenuRequest& request) override;
    DialogResult RunDialog(const DialogRequest& request) override;
    std::optional<unsigned> ChooseColor(ColorChooserRequest& request) override;
    void Beep(MessageIcon icon) override;
};

} // namespace platform
