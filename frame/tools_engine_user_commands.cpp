// The user tools page and the user commands' ids 37000-37099.
#include "frame/frame_tools_engine.h"
#include "frame/main_frame.h"
#include "frame/user_tools_page.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/command_bars.h"
#include "platform/ui/command_update.h"

// The page works on the engine's own list through a pointer; without a frame the dialog has no
// parent.
void CFrameToolsEngine::OnUserTools() {
    CZRUserToolsPage page(&m_userCommands, m_pFrame ? m_pFrame->widget() : nullptr);
    platform::CurrentUserInteraction().RunDialog({&page, CZRUserToolsPage::kTemplate});
}

// Loading comes first, so the bars show the new list. Without a frame the commands are still
// loaded.
void CFrameToolsEngine::LoadUserCommands(const QString& section) {
    m_userCommands.LoadState(section);
    if (ui::CommandBars* bars = m_pFrame ? m_pFrame->commandBars() : nullptr)
        m_userCommands.ShowOnBars(*bars);
}

void CFrameToolsEngine::RunUserCommand(unsigned id) {
    if (CZRUserCommand* command = m_userCommands.Find(id))
        command->Run();
}

// An id of the range with no command behind it is disabled.
void CFrameToolsEngine::UpdateUserCommand(ui::CommandUpdate& update) const {
    update.enable(m_userCommands.Find(update.id()) != nullptr);
}
