#pragma once
// User commands: commands the user defines, each holding one command id of 37000-37099, that
// run from any toolbar or menu like the program's own.

#include <QString>

#include <map>
#include <memory>

namespace ui {
class CommandBar;
class Control;
} // namespace ui

// The profile section that keeps them between runs.
inline constexpr char kUserCommandsSection[] = "UserCommands";

class CZRUserCommand {
public:
    virtual ~CZRUserCommand() = default;
    // Carries the command out; true on success.
    virtual bool Run() = 0;
    // The kind, 1-5.
    virtual int GetType() const = 0;
    // A button of the command for a bar: its id, with the prompt as caption and tip.
    virtual std::shared_ptr<ui::Control> CreateControl(ui::CommandBar* parent) const;

    QString m_prompt;
    QString m_tooltip;
    QString m_icon;
    unsigned m_id = 0;
};

// The one collection of user commands, by command id; it owns the commands.
class CZRUserCommands {
public:
    static constexpr unsigned kFirstId = 37000, kLastId = 37099;

    // Null when no command holds the id.
    CZRUserCommand* Find(unsigned id) const;
    // Gives the command the lowest id the collection does not hold and adds it; false (and the
    // command is gone) when all ids are taken or there is no command.
    bool AddWithFreeId(std::unique_ptr<CZRUserCommand> command);
    void Remove(unsigned id) { m_commands.erase(id); }
    void DeleteAll() { m_commands.clear(); }
    const std::map<unsigned, std::unique_ptr<CZRUserCommand>>& Commands() const { return m_commands; }

    // The registry form, in a section of the program's profile. The commands' kinds bring their
    // own values; until they are there a section holds no command the program can make.
    void LoadState(const QString& section);
    void SaveState(const QString& section) const;

private:
    std::map<unsigned, std::unique_ptr<CZRUserCommand>> m_commands;
};
