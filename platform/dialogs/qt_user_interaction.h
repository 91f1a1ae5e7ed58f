#pragma once

#include "platform/core/user_interaction.h"

namespace platform {

// The user-interaction service of the desktop program: real Qt message boxes and file dialogs.
class QtUserInteraction : public UserInteraction {
public:
    DialogResult MessageBox(const MessageBoxRequest& request) override;
    QString ChooseFile(const FileChooserRequest& request) override;
};

} // namespace platform
