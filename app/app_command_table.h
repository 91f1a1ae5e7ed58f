#pragma once

#include "kernel_api/zr_command.h"

#include <array>
#include <cstddef>

class GlobalContainer;
class ZRCommandContainer;

// An update handler of either row kind: with the document for document rows, without for
// application rows.
struct AppUpdateHandler {
    ZRDocUpdateHandler document = nullptr;
    ZRAppUpdateHandler application = nullptr;
};

// One row of the application command table.
struct AppCommandDesc {
    unsigned code; // 0 ends the table
    ZRDocHandler docHandler;
    ZRAppHandler appHandler;
    AppUpdateHandler updateHandler;
    unsigned editionMask;
    unsigned menuId;
    unsigned flags;

    constexpr AppCommandDesc Flag() const { return With(&AppCommandDesc::flags, kKeepsRunningCommands); }
    constexpr AppCommandDesc Mask(unsigned mask) const { return With(&AppCommandDesc::editionMask, mask); }
    constexpr AppCommandDesc Menu(unsigned id) const { return With(&AppCommandDesc::menuId, id); }
    constexpr AppCommandDesc Update(ZRAppUpdateHandler update) const {
        AppCommandDesc row = *this;
        row.updateHandler.application = update;
        return row;
    }
    constexpr AppCommandDesc Update(ZRDocUpdateHandler update) const {
        AppCommandDesc row = *this;
        row.updateHandler.document = update;
        return row;
    }

    // flags bit 0: the command runs on top of the running commands.
    static constexpr unsigned kKeepsRunningCommands = 1;

private:
    constexpr AppCommandDesc With(unsigned AppCommandDesc::*field, unsigned value) const {
        AppCommandDesc row = *this;
        row.*field = value;
        return row;
    }
};

inline constexpr std::size_t kAppCommandRows = 97;
// The reader's limit, whatever the table holds.
inline constexpr std::size_t kMaxAppCommandRows = 120;

// The rows followed by the terminating row.
extern const std::array<AppCommandDesc, kAppCommandRows + 1> AppCommandTable;

// Registers the rows of `table` that belong to the edition: rows with a handler become commands
// of `container`, rows without one are only announced to the session.
void RegisterAppCommands(const AppCommandDesc* table, unsigned editionCode, ZRCommandContainer& container,
                         GlobalContainer& session);

// The start-up step: restores the session language, then registers AppCommandTable with the
// kernel's own container.
void RegisterAppCommands(unsigned editionCode);
