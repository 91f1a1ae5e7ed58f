#pragma once

#include "kernel_api/zr_command.h"

#include <map>
#include <memory>

// The kernel's registry of commands by command id; it owns the commands handed to it.
class ZRCommandContainer {
public:
    // A second command for the same id replaces the first.
    void RegisterCommand(std::unique_ptr<ZRCommand> command, unsigned code);
    ZRCommand* FindCommand(unsigned code) const;
    std::size_t Count() const { return m_commands.size(); }

private:
    std::map<unsigned, std::unique_ptr<ZRCommand>> m_commands;
};

ZRCommandContainer& GetGlobalCommandContainer();
