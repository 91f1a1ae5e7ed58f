/*
 * Keeps user commands in memory and moves them between the registry, a binary file and the buttons
 * on the command bars. The common texts and the id are handled here, while the values of a kind
 * come through KindFields(), whose pointers lead into the command itself, so saving, loading,
 * writing and reading share one loop shape. The collection maps id to command, and the map key
 * must equal the command's m_id, because buttons, icons and the file go by that number. Icons
 * reach the bars through the main frame; without one, commands still load and save.
 */
#include "frame/user_commands.h"

#include "frame/main_frame.h"
#include "frame/zr_command_bars.h"
#include "kernel_api/path_names.h"
#include "platform/core/texts.h"
#include "platform/core/win_app.h"
#include "platform/ui/command_bars.h"

#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QSaveFile>
#include <QtEndian>

#include <functional>
#include <set>

namespace {

const QString kId = QStringLiteral("ID"), kPrompt = QStringLiteral("Prompt"),
              kTooltip = QStringLiteral("Tooltip"), kIcon = QStringLiteral("Icon"),
              kType = QStringLiteral("Type"), kCount = QStringLiteral("Count");

// Without a current WinApp the key falls back to a plain one: "UserCommands" gives
// Software\UserCommands.
QString SectionKey(const QString& section) {
    const platform::WinApp* app = platform::WinApp::Current();
    return app ? app->ProfileKeyPath(section) : QStringLiteral("Software\\%1").arg(section);
}

QString SubKey(const QString& sectionKey, int index) {
    return sectionKey + QStringLiteral("\\Command%1").arg(index);
}

// Visits the controls of the ids `wanted` takes, last first, inside popups at any depth; a popup
// without one is passed over, so a palette not yet opened stays unmade.
void ForEachControl(ui::CommandBar& bar, const std::function<bool(unsigned)>& wanted,
                    const std::function<void(ui::CommandBar&, int)>& visit) {
    // Counts down because visit may remove the control at i, which shifts just the controls after
    // it, and those have been handled.
    for (int i = bar.controlCount() - 1; i >= 0; --i) {
        ui::Control* control = bar.control(i);
        // The popup is walked before its own control is visited, since the visit may remove that
        // control.
        if (ui::CommandBar* popup = control->popupBar(); popup && popup->holdsControl(wanted))
            ForEachControl(*popup, wanted, visit);
        if (wanted(control->id()))
            visit(bar, i);
    }
}

std::function<bool(unsigned)> IdIs(unsigned id) {
    return [id](unsigned other) { return other == id; };
}

bool IsUserCommandId(unsigned id) {
    return id >= CZRUserCommands::kFirstId && id <= CZRUserCommands::kLastId;
}

} // namespace

// The length is tested on the stored text, before the cut at the zero: 1200 characters with a zero
// at position 5 read as empty, not as five characters.
QString ReadRegistryText(const platform::RegistryHive& hive, const QString& key, const QString& name) {
    const auto value = hive.Value(key, name);
    const QString* text = value ? std::get_if<QString>(&*value) : nullptr;
    if (!text || text->size() > CZRUserCommand::kMaxText)
        return {};
    const qsizetype zero = text->indexOf(QChar(0));
    return zero < 0 ? *text : text->left(zero);
}

// Leaving the number alone lets callers preset a default: LoadState starts count and type at 0, so
// a missing Count loads no commands and a missing Type makes none.
bool ReadRegistryInt(const platform::RegistryHive& hive, const QString& key, const QString& name,
                     int& number) {
    const auto value = hive.Value(key, name);
    const int* stored = value ? std::get_if<int>(&*value) : nullptr;
    if (stored)
        number = *stored;
    return stored != nullptr;
}

// The offset moves on after the size check has passed, so it cannot run beyond the end and the
// subtraction never goes below zero.
bool UserCommandReader::ReadInt(qint32& value) {
    if (m_failed || m_bytes.size() - m_offset < 4)
        return Fail();
    value = qFromLittleEndian<qint32>(m_bytes.constData() + m_offset);
    m_offset += 4;
    return true;
}

// A string is a length followed by that many 16-bit units, low byte first, so three characters
// take 4 + 6 = 10 bytes. A refused length leaves the text as it was.
bool UserCommandReader::ReadString(QString& text) {
    qint32 length = 0;
    if (!ReadInt(length))
        return false;
    // The length comes from the file, so it is bounded before resize() allocates by it; the limit
    // also keeps 2 * length from overflowing.
    if (length < 0 || length > CZRUserCommand::kMaxText || m_bytes.size() - m_offset < 2 * qsizetype(length))
        return Fail();
    text.resize(length);
    for (qint32 i = 0; i < length; ++i)
        text[i] = QChar(qFromLittleEndian<quint16>(m_bytes.constData() + m_offset + 2 * i));
    m_offset += 2 * length;
    return true;
}

// The byte order is fixed, whatever the machine's own: 37000 (0x9088) is stored as 88 90 00 00.
void WriteUserCommandInt(QByteArray& out, qint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

// Writes the length of the cut text, so that ReadString accepts it: 1200 characters go out as
// length 999 and 1998 bytes.
void WriteUserCommandString(QByteArray& out, const QString& text) {
    const QString kept = text.left(CZRUserCommand::kMaxText);
    WriteUserCommandInt(out, qint32(kept.size()));
    for (QChar c : kept) {
        char bytes[2];
        qToLittleEndian(c.unicode(), bytes);
        out.append(bytes, 2);
    }
}

// Appends to the list it is given; SaveState has already put the type there, which LoadState needs
// before it can create the command.
void CZRUserCommand::SaveToRegistry(RegistryValues& values) const {
    values.emplace_back(kId, int(m_id));
    values.emplace_back(kPrompt, m_prompt.left(kMaxText));
    values.emplace_back(kTooltip, m_tooltip.left(kMaxText));
    values.emplace_back(kIcon, m_icon.left(kMaxText));
    for (const UserCommandField& field : KindFields()) {
        if (const auto* text = std::get_if<QString*>(&field.value))
            values.emplace_back(field.name, (*text)->left(kMaxText));
        else
            values.emplace_back(field.name, *std::get<int*>(field.value));
    }
}

// A missing text becomes empty, while a missing number leaves its member as it was. LoadState
// relies on this when it sets m_id to 0 beforehand.
void CZRUserCommand::LoadFromRegistry(const platform::RegistryHive& hive, const QString& key) {
    if (int id = 0; ReadRegistryInt(hive, key, kId, id))
        m_id = unsigned(id);
    m_prompt = ReadRegistryText(hive, key, kPrompt);
    m_tooltip = ReadRegistryText(hive, key, kTooltip);
    m_icon = ReadRegistryText(hive, key, kIcon);
    for (const UserCommandField& field : KindFields()) {
        if (const auto* text = std::get_if<QString*>(&field.value))
            **text = ReadRegistryText(hive, key, field.name);
        else
            ReadRegistryInt(hive, key, field.name, *std::get<int*>(field.value));
    }
}

// The order of these writes is the file layout, and ReadFromFile must follow it step by step. No
// names are stored, so a changed order in KindFields() would misplace the values of existing
// files.
void CZRUserCommand::WriteToFile(QByteArray& out) const {
    WriteUserCommandString(out, m_prompt);
    WriteUserCommandString(out, m_tooltip);
    WriteUserCommandString(out, m_icon);
    WriteUserCommandInt(out, qint32(m_id));
    for (const UserCommandField& field : KindFields()) {
        if (const auto* text = std::get_if<QString*>(&field.value))
            WriteUserCommandString(out, **text);
        else
            WriteUserCommandInt(out, *std::get<int*>(field.value));
    }
}

// Fills the members as it goes, so after a false the command is partly filled; ImportBytes then
// discards it.
bool CZRUserCommand::ReadFromFile(UserCommandReader& in, int) {
    qint32 id = 0;
    if (!in.ReadString(m_prompt) || !in.ReadString(m_tooltip) || !in.ReadString(m_icon) || !in.ReadInt(id))
        return false;
    m_id = unsigned(id);
    for (const UserCommandField& field : KindFields()) {
        if (QString* const* text = std::get_if<QString*>(&field.value)) {
            if (!in.ReadString(**text))
                return false;
            continue;
        }
        qint32 number = 0;
        if (!in.ReadInt(number))
            return false;
        *std::get<int*>(field.value) = number;
    }
    return true;
}

// All three texts go in through one arg() call, so a "%2" typed in the prompt stays as typed
// instead of taking the next text.
QString CZRUserCommand::GetDescription() const {
    return QStringLiteral("%1 (%2: %3)").arg(m_prompt, platform::LoadText(KindTextId()), Target());
}

bool CZRUserCommand::GetIconPath(QString& path) const {
    if (m_icon.isEmpty())
        return false;
    // A slash, backslash or colon marks a path: "tool.ico" is looked up in UserIcons, while
    // "icons\tool.ico" and "C:tool.ico" are used as given.
    const bool bare = !m_icon.contains(QLatin1Char('/')) && !m_icon.contains(QLatin1Char('\\')) &&
                      !m_icon.contains(QLatin1Char(':'));
    path = bare ? ZRAppendProgramPath(QStringLiteral("UserIcons/") + m_icon, 0) : m_icon;
    return true;
}

// Puts the icon in two places: the image store, where CreateControl looks it up for later buttons,
// and the buttons already on the bars. An unreadable file returns before either step, so an icon
// set earlier stays.
void CZRUserCommand::LoadIcon() const {
    ui::CommandBars* bars = MainFrameCommandBars();
    QString path;
    if (!bars || !GetIconPath(path))
        return;
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull())
        return;
    QIcon icon;
    // The proportions are kept, so a 48 by 24 image becomes 16 by 8 and 24 by 12.
    for (int size : {16, 24})
        icon.addPixmap(
            QPixmap::fromImage(image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    bars->images().setIcon(m_id, icon);
    for (ui::CommandBar* bar : bars->bars())
        ForEachControl(*bar, IdIs(m_id),
                       [&](ui::CommandBar& owner, int index) { owner.control(index)->setIcon(icon); });
}

std::shared_ptr<ui::Control> CZRUserCommand::CreateControl(ui::CommandBar* parent) const {
    auto button = std::make_shared<CZRControlButton>(parent, ui::ControlType::Button, m_id);
    button->setCaption(m_prompt);
    button->setTooltip(m_prompt);
    button->setDescription(m_prompt);
    // Must come before the lookup below, which finds the icon in the store under m_id. The new
    // button is on no bar yet, so LoadIcon does not reach it.
    LoadIcon();
    if (ui::CommandBars* bars = MainFrameCommandBars())
        if (const QIcon icon = bars->images().icon(m_id); !icon.isNull())
            button->setIcon(icon);
    return button;
}

// The collection keeps ownership: the pointer dies with Remove, DeleteAll, LoadState or a
// successful import.
CZRUserCommand* CZRUserCommands::Find(unsigned id) const {
    const auto it = m_commands.find(id);
    return it == m_commands.end() ? nullptr : it->second.get();
}

// Searches upward from the first id, so gaps are filled: with 37000, 37001 and 37003 held, the
// command gets 37002.
bool CZRUserCommands::AddWithFreeId(std::unique_ptr<CZRUserCommand> command) {
    if (!command)
        return false;
    for (unsigned id = kFirstId; id <= kLastId; ++id)
        if (!m_commands.count(id)) {
            // Set before the move, so the map key and the command's own id agree.
            command->m_id = id;
            m_commands.emplace(id, std::move(command));
            return true;
        }
    return false;
}

// The old commands go first, so a section that does not exist leaves the collection empty. Missing
// subkeys and unknown types are skipped without ending the load.
void CZRUserCommands::LoadState(const QString& section) {
    DeleteAll();
    const platform::RegistryHive& hive = platform::CurrentUserHive();
    const QString key = SectionKey(section);
    if (!hive.KeyExists(key))
        return;
    int count = 0;
    ReadRegistryInt(hive, key, kCount, count);
    // Commands whose key holds no id of the range are numbered once the others stand, so that
    // none of them takes an id a later key asks for.
    std::vector<std::unique_ptr<CZRUserCommand>> unnumbered;
    for (int i = 0; i < count; ++i) {
        const QString subKey = SubKey(key, i);
        if (!hive.KeyExists(subKey))
            continue;
        int type = 0;
        ReadRegistryInt(hive, subKey, kType, type);
        std::unique_ptr<CZRUserCommand> command = CreateUserCommand(type);
        if (!command)
            continue;
        // Zero lies outside the id range, so a key without an ID value ends up among the
        // unnumbered.
        command->m_id = 0;
        command->LoadFromRegistry(hive, subKey);
        if (!IsUserCommandId(command->m_id)) {
            unnumbered.push_back(std::move(command));
            continue;
        }
        // Comes before the move, which leaves command null.
        command->LoadIcon();
        // If two keys hold the same id, the later one replaces the earlier.
        m_commands[command->m_id] = std::move(command);
    }
    for (auto& command : unnumbered) {
        // The plain pointer outlives the move, but may be used just when the add succeeds;
        // otherwise the command is destroyed. The icon waits for the number because it is
        // registered under the id.
        CZRUserCommand* numbered = command.get();
        if (AddWithFreeId(std::move(command)))
            numbered->LoadIcon();
    }
}

// Subkeys are numbered by position, not by id: a single command 37004 goes to Command0. Count
// bounds what LoadState reads, so leftover subkeys beyond it are ignored.
void CZRUserCommands::SaveState(const QString& section) const {
    platform::RegistryHive& hive = platform::CurrentUserHive();
    const QString key = SectionKey(section);
    int index = 0;
    for (const auto& [id, command] : m_commands) {
        RegistryValues values{{kType, command->GetType()}};
        command->SaveToRegistry(values);
        hive.SetValues(SubKey(key, index++), values);
    }
    hive.SetValue(key, kCount, index);
}

// Layout: magic, version, then id, type and body per command, then a zero. An empty collection
// gives 12 bytes.
QByteArray CZRUserCommands::ExportBytes() const {
    QByteArray out;
    WriteUserCommandInt(out, kFileMagic);
    WriteUserCommandInt(out, kFileVersion);
    for (const auto& [id, command] : m_commands) {
        WriteUserCommandInt(out, qint32(id));
        WriteUserCommandInt(out, command->GetType());
        command->WriteToFile(out);
    }
    // Zero can end the list because held ids start at 37000.
    WriteUserCommandInt(out, 0);
    return out;
}

// QSaveFile replaces the target at commit(), so a failed open or write leaves an existing file as
// it was.
bool CZRUserCommands::Export(const QString& path, QString* why) const {
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(ExportBytes()) >= 0 && file.commit())
        return true;
    if (why)
        *why = file.errorString();
    return false;
}

bool CZRUserCommands::ImportBytes(const QByteArray& bytes, QString* why) {
    const auto refuse = [why](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    UserCommandReader in(bytes);
    qint32 magic = 0, version = 0;
    if (!in.ReadInt(magic) || magic != kFileMagic)
        return refuse(QStringLiteral("not a file of user commands"));
    if (!in.ReadInt(version))
        return refuse(QStringLiteral("the file is cut short"));
    // Holds the commands until the end marker is reached; any refusal before that frees them and
    // leaves m_commands untouched.
    std::vector<std::unique_ptr<CZRUserCommand>> read;
    for (;;) {
        qint32 id = 0, type = 0;
        if (!in.ReadInt(id))
            return refuse(QStringLiteral("the file is cut short"));
        if (id == 0)
            break;
        if (!in.ReadInt(type))
            return refuse(QStringLiteral("the file is cut short"));
        std::unique_ptr<CZRUserCommand> command = CreateUserCommand(type);
        if (!command)
            return refuse(
                QStringLiteral("command %1 is of an unknown kind (%2)").arg(read.size() + 1).arg(type));
        if (!command->ReadFromFile(in, version))
            return refuse(QStringLiteral("command %1 is cut short or holds a text over %2 characters")
                              .arg(read.size() + 1)
                              .arg(CZRUserCommand::kMaxText));
        // The id is stored both before the type and inside the body, which gives a check that the
        // reading has not slipped out of step.
        if (command->m_id != unsigned(id))
            return refuse(QStringLiteral("command %1 is damaged (its two ids differ)").arg(read.size() + 1));
        read.push_back(std::move(command));
    }
    // Destroys the old commands, so pointers to them held elsewhere must be dropped. The ids from
    // the file are not kept: 37005 and 37009 become 37000 and 37001.
    DeleteAll();
    for (auto& command : read)
        AddWithFreeId(std::move(command));
    return true;
}

bool CZRUserCommands::Import(const QString& path, QString* why) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (why)
            *why = file.errorString();
        return false;
    }
    return ImportBytes(file.readAll(), why);
}

// Needed after the collection is replaced, as a button may now stand for another command with the
// same id. Controls outside the user id range are not touched.
void CZRUserCommands::ShowOnBars(ui::CommandBars& bars) const {
    for (const auto& [id, command] : m_commands)
        command->LoadIcon();
    for (ui::CommandBar* bar : bars.bars())
        ForEachControl(*bar, IsUserCommandId, [&](ui::CommandBar& owner, int index) {
            ui::Control* control = owner.control(index);
            if (const CZRUserCommand* command = Find(control->id())) {
                control->setCaption(command->m_prompt);
                control->setTooltip(command->m_prompt);
                control->setDescription(command->m_prompt);
            } else {
                // Removing during the walk works because ForEachControl goes from last to first.
                owner.removeControl(index);
            }
        });
    bars.redraw();
}

// Leaves the collection alone; the caller removes the command itself.
void RemoveControlsWithId(ui::CommandBars& bars, unsigned id) {
    for (ui::CommandBar* bar : bars.bars())
        ForEachControl(*bar, IdIs(id), [](ui::CommandBar& owner, int index) { owner.removeControl(index); });
    bars.redraw();
}

ui::CommandBars* MainFrameCommandBars() {
    // dynamic_cast turns a null main window into null as well, so one test covers both cases.
    auto* frame = dynamic_cast<CMainFrame*>(ui::mainWindow());
    return frame ? frame->commandBars() : nullptr;
}
