#pragma once
// The built-in toolbars and main-bar tabs, with their commands, filtered by the edition code.

#include <QString>
#include <QUuid>

#include <array>
#include <vector>

// One command of a record: the id (0 a separator) and the editions that get it.
struct DefaultToolBarCommand {
    unsigned id;
    unsigned editionMask;
};

// Kinds of a record.
namespace toolbarkind {
inline constexpr int Never = 0, MainBarTab = 1, Top = 2, Left = 3, Right = 4, Bottom = 5, TopRightOfLast = 6;
} // namespace toolbarkind

struct DefaultToolBarDesc {
    const char16_t* defaultName; // replaced by the name text when the resources have it
    unsigned nameTextId;         // 0: none
    const char* commandSet;      // the main-bar tab's set, null for toolbars
    unsigned barId;
    bool visible; // a toolbar shows when made; a tab is visible in the strip
    int kind;
    unsigned editionMask;
    std::vector<DefaultToolBarCommand> commands;

    QUuid CommandSet() const { return commandSet ? QUuid::fromString(QLatin1String(commandSet)) : QUuid(); }
};

inline constexpr int kDefaultToolBarCount = 25;
const std::array<DefaultToolBarDesc, kDefaultToolBarCount>& DefaultToolBarTable();

// A built toolbar or tab: its commands (separators as 0) and its record in the table.
struct DefaultToolBarGroup {
    std::vector<unsigned> commands;
    int record = 0;

    const DefaultToolBarDesc& Desc() const { return DefaultToolBarTable()[record]; }
    // The record's name in the resources' language.
    QString Name() const;
};

// Appends the record's commands that the edition gets; a main-bar tab's start with the mode
// pop-up button and a separator. Nothing when the edition gets none.
void FillDefaultToolBarCommands(const DefaultToolBarDesc& record, std::vector<unsigned>& commands,
                                unsigned editionCode);
// The groups of an edition in table order.
std::vector<DefaultToolBarGroup> BuildDefaultToolBars(unsigned editionCode);
// The groups of the running edition, built on the first call that finds them empty.
const std::vector<DefaultToolBarGroup>& GetDefaultToolBars();
// Forgets the built groups: at exit, and for a session of another edition (tests).
void ResetDefaultToolBars();

// The main bar's mode pop-up button, leading every tab.
inline constexpr unsigned kModePopupCommand = 1075;
