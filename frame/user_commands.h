#pragma once
// User commands: commands the user defines, each holding one command id of 37000-37099, that
// run from any toolbar or menu like the program's own. Five kinds: run a macro, start a program,
// open a document, open a folder window, open a library window (user_command_kinds.h).

#include "platform/core/registry.h"

#include <QString>

#include <map>
#include <memory>
#include <variant>
#include <vector>

class QIODevice;
class QWidget;
namespace ui {
class CommandBar;
class CommandBars;
class Control;
} // namespace ui

// The profile section that keeps them between runs.
inline constexpr char kUserCommandsSection[] = "UserCommands";

// The values of one registry key, read or to be written, by name.
using RegistryValues = std::vector<std::pair<QString, platform::RegistryValue>>;

// The ".zrcmd" file's reading and writing of values (ZRCMD_FORMAT.md). A reader that meets a cut
// or unreadable value stays failed and reads nothing more.
class UserCommandReader {
public:
    explicit UserCommandReader(const QByteArray& bytes) : m_bytes(bytes) {}
    bool ReadInt(qint32& value);
    bool ReadString(QString& text);
    bool failed() const { return m_failed; }
    bool atEnd() const { return m_offset >= m_bytes.size(); }

private:
    bool Fail() { return m_failed = true, false; }
    const QByteArray& m_bytes;
    qsizetype m_offset = 0;
    bool m_failed = false;
};
// A text value of a command's key: a value that is no text, or longer than a command's texts may
// be, reads as empty; a text ends at its first zero.
QString ReadRegistryText(const platform::RegistryHive& hive, const QString& key, const QString& name);
// A number value; false (and the number untouched) when there is none.
bool ReadRegistryInt(const platform::RegistryHive& hive, const QString& key, const QString& name,
                     int& number);

void WriteUserCommandInt(QByteArray& out, qint32 value);
void WriteUserCommandString(QByteArray& out, const QString& text);

// A value a kind adds to the common ones: its registry name and the member it is kept in.
struct UserCommandField {
    QString name;
    std::variant<QString*, int*> value;
};

class CZRUserCommand {
public:
    // Texts hold at most this many characters (the registry form has room for no more).
    static constexpr int kMaxText = 999;

    virtual ~CZRUserCommand() = default;

    // The registry form: the values of the command's key, the common ones, then the kind's.
    void SaveToRegistry(RegistryValues& values) const;
    void LoadFromRegistry(const platform::RegistryHive& hive, const QString& key);
    // The file form of the command's body, in the same order; false when the file is cut or a
    // text too long. Every kind reads its version 1 form.
    void WriteToFile(QByteArray& out) const;
    bool ReadFromFile(UserCommandReader& in, int version);
    // Carries the command out; true on success.
    virtual bool Run() = 0;
    // The kind, 1-5.
    virtual int GetType() const = 0;
    // Lets the user choose the command's target; true when the user confirmed.
    virtual bool Edit(QWidget* parent) = 0;

    // Its line in the user tools list: prompt (kind: target).
    QString GetDescription() const;
    // The icon file: a bare name is a file of the program's "UserIcons" folder; false without one.
    bool GetIconPath(QString& path) const;
    // Registers the icon with the main frame's command bars under the command's id (16 and 24
    // pixels) and shows it on the buttons there; a file that does not read adds no icon.
    void LoadIcon() const;
    // A button of the command for a bar, its caption and tooltip the prompt.
    std::shared_ptr<ui::Control> CreateControl(ui::CommandBar* parent) const;

    QString m_prompt;
    QString m_tooltip;
    QString m_icon;
    unsigned m_id = 0;

protected:
    // The kind's text in the description and what it acts on.
    virtual unsigned KindTextId() const = 0;
    virtual QString Target() const = 0;
    // The values the kind adds, in their stored order.
    virtual std::vector<UserCommandField> KindFields() = 0;
    std::vector<UserCommandField> KindFields() const {
        return const_cast<CZRUserCommand*>(this)->KindFields();
    }
};

// A new, empty command of kind 1-5; null for any other value.
std::unique_ptr<CZRUserCommand> CreateUserCommand(int type);

// The one collection of user commands, by command id; it owns the commands.
class CZRUserCommands {
public:
    static constexpr unsigned kFirstId = 37000, kLastId = 37099;
    static constexpr qint32 kFileMagic = 0x1234, kFileVersion = 1;

    // Null when no command holds the id.
    CZRUserCommand* Find(unsigned id) const;
    // Gives the command the lowest id the collection does not hold and adds it; false (and the
    // command is gone) when all ids are taken or there is no command.
    bool AddWithFreeId(std::unique_ptr<CZRUserCommand> command);
    void Remove(unsigned id) { m_commands.erase(id); }
    void DeleteAll() { m_commands.clear(); }
    const std::map<unsigned, std::unique_ptr<CZRUserCommand>>& Commands() const { return m_commands; }

    // The registry form, in a section of the program's profile (subkeys "Command0" and on).
    void LoadState(const QString& section);
    void SaveState(const QString& section) const;

    // The ".zrcmd" form. Import checks the whole file before the collection changes: a file that
    // is not whole and sound leaves it as it was, and `why` says what is wrong. Imported commands
    // are numbered from 37000 in file order. Export writes the file whole or not at all.
    QByteArray ExportBytes() const;
    bool Export(const QString& path, QString* why = nullptr) const;
    bool ImportBytes(const QByteArray& bytes, QString* why = nullptr);
    bool Import(const QString& path, QString* why = nullptr);

    // The buttons of user commands on every bar, at any depth: a held command's show its prompt
    // and icon, those of ids no longer held go.
    void ShowOnBars(ui::CommandBars& bars) const;

private:
    std::map<unsigned, std::unique_ptr<CZRUserCommand>> m_commands;
};

// Takes every control of the id off every bar, at any depth of popups.
void RemoveControlsWithId(ui::CommandBars& bars, unsigned id);
// The main frame's command bars, null without a main frame.
ui::CommandBars* MainFrameCommandBars();
