#include "frame/user_commands.h"

#include "frame/zr_command_bars.h"

std::shared_ptr<ui::Control> CZRUserCommand::CreateControl(ui::CommandBar* parent) const {
    auto button = std::make_shared<CZRControlButton>(parent, ui::ControlType::Button, m_id);
    button->setCaption(m_prompt);
    button->setTooltip(m_prompt);
    button->setDescription(m_prompt);
    return button;
}

CZRUserCommand* CZRUserCommands::Find(unsigned id) const {
    const auto it = m_commands.find(id);
    return it == m_commands.end() ? nullptr : it->second.get();
}

bool CZRUserCommands::AddWithFreeId(std::unique_ptr<CZRUserCommand> command) {
    if (!command)
        return false;
    for (unsigned id = kFirstId; id <= kLastId; ++id)
        if (!m_commands.count(id)) {
            command->m_id = id;
            m_commands.emplace(id, std::move(command));
            return true;
        }
    return false;
}

void CZRUserCommands::LoadState(const QString&) {
    DeleteAll();
}

void CZRUserCommands::SaveState(const QString&) const {}
