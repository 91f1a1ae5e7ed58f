/*
 * Keeps commands in a map keyed by id, where a null command is ignored and a lookup returns a
 * pointer the container still owns.
 */
#include "kernel_api/zr_command_container.h"

void ZRCommandContainer::RegisterCommand(std::unique_ptr<ZRCommand> command, unsigned code) {
    if (command)
        m_commands[code] = std::move(command);
}

ZRCommand* ZRCommandContainer::FindCommand(unsigned code) const {
    const auto it = m_commands.find(code);
    return it == m_commands.end() ? nullptr : it->second.get();
}

ZRCommandContainer& GetGlobalCommandContainer() {
    static ZRCommandContainer container;
    return container;
}
