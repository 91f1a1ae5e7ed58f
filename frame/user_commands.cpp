#include "frame/user_commands.h"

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
