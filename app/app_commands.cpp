// Add-on application commands: window command ids from 17000 up for the commands add-ons
// contribute, and the tools they created.

#include "app/vek32_app.h"
#include "frame/main_frame.h"
#include "kernel_api/app_command.h"
#include "kernel_api/documents/application_manager.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_view.h"
#include "platform/ui/command_bars.h"
#include "platform/ui/command_update.h"
#include "platform/ui/prop_exchange.h"

#include <QBuffer>
#include <QIcon>
#include <QPixmap>

#include <algorithm>
#include <map>
#include <set>

namespace {

// Every bit of kFullAccess must be granted, not just some of them. Without a document nothing is
// lacking, so commands that work without one still get through.
bool LacksFullAccess(const CVek32Doc* document) {
    return document && (document->GetAccessPermission() & CVek32Doc::kFullAccess) != CVek32Doc::kFullAccess;
}

} // namespace

// The range is tested before the subtraction, which would wrap round for a smaller unsigned id.
// With kFirstAppCommand at 17000, id 17003 is entry 3. Null comes back for an id outside the
// range, past the end of the list, or at an empty entry.
IApplicationCommand* CVek32App::GetAppCommand(unsigned id) const {
    if (id < kFirstAppCommand || id > kLastAppCommand)
        return nullptr;
    const std::size_t index = id - kFirstAppCommand;
    return index < m_appCommands.size() ? m_appCommands[index].get() : nullptr;
}

// Takes over `command` in every case; the caller must not delete it or go on using it. If an equal
// one is there already, its id is returned and the new object is destroyed; 0 means a null command
// or a full list.
unsigned CVek32App::AddAppCommand(IApplicationCommand* command, bool update) {
    std::unique_ptr<IApplicationCommand> added(command);
    if (!added)
        return 0;
    for (std::size_t i = 0; i < m_appCommands.size(); ++i)
        if (m_appCommands[i] && m_appCommands[i]->IsEqualID(*added)) {
            if (update)
                m_appCommands[i]->MakeEqual(*added);
            return kFirstAppCommand + unsigned(i);
        }
    if (m_appCommands.size() >= kMaxAppCommands)
        return 0;
    // Entries are added only at the end, because an entry's place is its id.
    m_appCommands.push_back(std::move(added));
    return kFirstAppCommand + unsigned(m_appCommands.size() - 1);
}

unsigned CVek32App::FindManagedAppCommand(const QUuid& addOn, int number) const {
    const QString key = ApplicationCommand::KeyOf(addOn);
    for (std::size_t i = 0; i < m_appCommands.size(); ++i) {
        IApplicationCommand* command = m_appCommands[i].get();
        if (command && command->AsManaged() && command->GetNumber() == number &&
            command->GetKey().compare(key, Qt::CaseInsensitive) == 0)
            return kFirstAppCommand + unsigned(i);
    }
    return 0;
}

void CVek32App::DeleteAppCommands() {
    m_appCommands.clear();
}

void CVek32App::OnAppCommand(unsigned id) {
    IApplicationCommand* command = GetAppCommand(id);
    if (!command)
        return;
    CVek32Doc* document = GetActiveDocument();
    if (LacksFullAccess(document))
        return;
    // A native command runs through its own function, and does nothing if that is unset or if it
    // needs a document and none is active.
    if (CZRAppCommand* native = command->AsNative()) {
        if (native->run && (document || native->worksWithoutDocument))
            native->run(document, id);
        return;
    }
    ApplicationCommand* managed = command->AsManaged();
    if (!managed)
        return;
    if (!managed->objectCommand) {
        ApplicationManager::Proxy()->RunCommand(*managed, document);
        return;
    }
    // Object commands go to the active view and need something selected in the document; the view
    // gets the id, not the command.
    CZRView* view = ActiveView();
    if (document && !document->GetStoreSelection().empty() && view)
        view->OnObjectCommand(id);
}

void CVek32App::OnUpdateAppCommand(ui::CommandUpdate& update) {
    IApplicationCommand* command = GetAppCommand(update.id());
    if (!command) {
        // A saved button whose command was not made again routes nowhere.
        update.enable(false);
        return;
    }
    CVek32Doc* document = GetActiveDocument();
    if (LacksFullAccess(document)) {
        update.enable(false);
        return;
    }
    // Three steps in order: disabled for want of a document, then the command's own updater, and
    // without one enabled just when there is a function to run.
    if (CZRAppCommand* native = command->AsNative()) {
        if (!document && !native->worksWithoutDocument)
            update.enable(false);
        else if (native->update)
            native->update(document, update);
        else
            update.enable(bool(native->run));
        return;
    }
    if (ApplicationCommand* managed = command->AsManaged())
        ApplicationManager::Proxy()->UpdateCommand(*managed, document, update);
    else
        update.enable(false);
}

bool CVek32App::IsToolCreated(const QString& key) const {
    return m_createdTools.count(key) != 0;
}

void CVek32App::SetToolCreated(const QString& key) {
    // False marks a tool made in this run; loading stores true. emplace leaves an existing entry
    // alone, so a tool known from the layout keeps its true.
    m_createdTools.emplace(key, false);
}

// ---- Saving and loading with the command bars

namespace {

constexpr char kIconSet[] = "AppIconSet";
// Stands for an absent entry. Saved types are -1, 0 and 1, so -2 matches none of the cases that
// make a command.
constexpr int kMissingType = -2;

QString Indexed(const char* key, int index) {
    return QString::fromLatin1(key) + QString::number(index);
}

// Keeps a damaged count from driving the loops: -5 becomes 0, and anything above kMaxAppCommands
// becomes that limit.
int BoundedCount(int count) {
    return std::clamp(count, 0, int(CVek32App::kMaxAppCommands));
}

QString IconToText(const QIcon& icon) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    icon.pixmap(16, 16).save(&buffer, "PNG");
    return QString::fromLatin1(png.toBase64());
}

QIcon IconFromText(const QString& text) {
    QPixmap pixmap;
    if (!pixmap.loadFromData(QByteArray::fromBase64(text.toLatin1()), "PNG"))
        return {};
    return QIcon(pixmap);
}

// Gives every control once its new id: saved id -> id in this run. A popup without a saved id
// is passed over, so a palette not yet opened stays unmade.
void RenumberControls(ui::CommandBar& bar, const std::map<unsigned, unsigned>& renumbered,
                      std::set<const ui::Control*>& done) {
    const auto saved = [&renumbered](unsigned id) { return renumbered.count(id) != 0; };
    for (int i = 0; i < bar.controlCount(); ++i) {
        ui::Control* control = bar.control(i);
        // A control met a second time must not be renumbered again. With 17000 -> 17001 and 17001
        // -> 17002 in the map, a second visit would carry the first control on to 17002.
        if (!done.insert(control).second)
            continue;
        if (const auto it = renumbered.find(control->id());
            it != renumbered.end() && it->second != control->id())
            control->setId(it->second);
        if (ui::CommandBar* popup = control->popupBar(); popup && popup->holdsControl(saved))
            RenumberControls(*popup, renumbered, done);
    }
}

} // namespace

void CVek32App::DoPropExchangeAppCommands(ui::PropExchange& exchange) {
    ui::CommandBars* bars = m_pMainFrame ? m_pMainFrame->commandBars() : nullptr;
    if (exchange.isStoring())
        SaveAppCommands(exchange, bars);
    else
        LoadAppCommands(exchange, bars);
}

void CVek32App::SaveAppCommands(ui::PropExchange& exchange, ui::CommandBars* bars) const {
    // The menu bar is saved with the layout whenever there is one.
    int serializeBar = bars && bars->menuBar() ? 1 : 0;
    exchange.exchange("ShouldSerializeBar", serializeBar, 0);
    int toolCount = int(m_createdTools.size());
    exchange.exchange("AppCreatedToolsCount", toolCount, 0);
    int index = 0;
    for (const auto& [key, fromLayout] : m_createdTools) {
        // `index` advances even for a tool that is not written, so the names can have gaps. With
        // two tools and the second left out, the count is 2 and only AppCreatedTool0 is written;
        // the loader reads an empty key for the other and skips it.
        if (serializeBar == 1 || fromLayout) {
            QString saved = key;
            exchange.exchange(Indexed("AppCreatedTool", index), saved, {});
        }
        ++index;
    }
    int commandCount = int(m_appCommands.size());
    exchange.exchange("AppCommandsCount", commandCount, 0);
    for (int j = 0; j < commandCount; ++j) {
        IApplicationCommand* command = m_appCommands[std::size_t(j)].get();
        // An empty entry is written as -1 so that the entries after it keep their places, from
        // which their saved ids are reckoned.
        int type = !command ? -1 : command->AsManaged() ? 1 : 0;
        exchange.exchange(Indexed("AppCommandType", j), type, 0);
        if (!command)
            continue;
        QString key = command->GetKey();
        int number = command->GetNumber();
        exchange.exchange(Indexed("AppCommandKey", j), key, {});
        exchange.exchange(Indexed("AppCommandID", j), number, 0);
    }
    ui::PropExchange* icons = exchange.section(kIconSet);
    int item = 0;
    for (int j = 0; bars && j < commandCount; ++j) {
        const unsigned id = kFirstAppCommand + unsigned(j);
        // `item` counts only commands with an icon, so the sections are numbered without gaps; the
        // loader stops at the first one missing.
        if (!bars->images().hasIcon(id))
            continue;
        ui::PropExchange* entry = icons->section(Indexed("Item", item++));
        int savedId = int(id);
        QString image = IconToText(bars->images().icon(id));
        entry->exchange("Id", savedId, 0);
        entry->exchange("Icon", image, {});
    }
}

void CVek32App::LoadAppCommands(ui::PropExchange& exchange, ui::CommandBars* bars) {
    int serializeBar = 0;
    // The default is -1, so a missing entry clears the tools as a 1 does; only a saved 0 keeps
    // those already noted in this run.
    exchange.exchange("ShouldSerializeBar", serializeBar, -1);
    if (serializeBar != 0)
        m_createdTools.clear();
    int toolCount = 0;
    exchange.exchange("AppCreatedToolsCount", toolCount, 0);
    for (int i = 0; i < BoundedCount(toolCount); ++i) {
        QString key;
        exchange.exchange(Indexed("AppCreatedTool", i), key, {});
        if (!key.isEmpty())
            m_createdTools[key] = true;
    }
    int commandCount = 0;
    exchange.exchange("AppCommandsCount", commandCount, 0);
    // Saved id -> id in this run. A saved command that is not made again (a key that is no id,
    // an entry missing from the file) maps to one empty entry, so that its buttons route nowhere
    // instead of to another command.
    const int saved = BoundedCount(commandCount);
    std::map<unsigned, unsigned> renumbered;
    unsigned orphan = 0;
    for (int j = 0; j < saved; ++j) {
        int type = 0, number = 0;
        QString key;
        exchange.exchange(Indexed("AppCommandType", j), type, kMissingType);
        exchange.exchange(Indexed("AppCommandKey", j), key, {});
        exchange.exchange(Indexed("AppCommandID", j), number, 0);
        IApplicationCommand* command = nullptr;
        if (type == 1) {
            const QUuid addOn = QUuid::fromString(key);
            if (!addOn.isNull())
                command = new ApplicationCommand(number, false, addOn, {});
        } else if (type == 0 && !key.isEmpty()) {
            // Only key and number come from the file. A later AddAppCommand with an equal command
            // and `update` set can bring this entry up to date through MakeEqual.
            command = new CZRAppCommand(key, {}, {}, {}, number);
        }
        // An equal command already present is kept as it is, and the saved id then leads to it:
        // saved entry 2 found at entry 0 gives 17002 -> 17000.
        unsigned id = command ? AddAppCommand(command, false) : 0;
        if (id == 0) {
            if (orphan == 0 && m_appCommands.size() < kMaxAppCommands) {
                m_appCommands.push_back(nullptr);
                orphan = kFirstAppCommand + unsigned(m_appCommands.size() - 1);
            }
            id = orphan;
        }
        if (id != 0)
            renumbered[kFirstAppCommand + unsigned(j)] = id;
    }
    ui::PropExchange* icons = exchange.section(kIconSet);
    for (int item = 0; bars && icons->hasSection(Indexed("Item", item)); ++item) {
        ui::PropExchange* entry = icons->section(Indexed("Item", item));
        int savedId = 0;
        QString image;
        entry->exchange("Id", savedId, 0);
        entry->exchange("Icon", image, {});
        const auto it = renumbered.find(unsigned(savedId));
        const QIcon icon = IconFromText(image);
        // The shared empty entry has no command, so icons saved for lost commands are dropped
        // here.
        if (it != renumbered.end() && GetAppCommand(it->second) && !icon.isNull())
            bars->images().setIcon(it->second, icon);
    }
    if (!bars)
        return;
    // One set serves all the bars, so a control reached from two of them is still renumbered once.
    std::set<const ui::Control*> done;
    for (ui::CommandBar* bar : bars->bars())
        RenumberControls(*bar, renumbered, done);
}
