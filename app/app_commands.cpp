// Add-on application commands: window command ids from 17000 up for the commands add-ons
// contribute, and the tools they created.

#include "app/vek32_app.h"
#include "frame/main_frame.h"
#include "kernel_api/app_command.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_view.h"
#include "platform/ui/command_update.h"

namespace {

bool LacksFullAccess(const CVek32Doc* document) {
    return document && (document->GetAccessPermission() & CVek32Doc::kFullAccess) != CVek32Doc::kFullAccess;
}

} // namespace

IApplicationCommand* CVek32App::GetAppCommand(unsigned id) const {
    if (id < kFirstAppCommand || id > kLastAppCommand)
        return nullptr;
    const std::size_t index = id - kFirstAppCommand;
    return index < m_appCommands.size() ? m_appCommands[index].get() : nullptr;
}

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
    if (CZRAppCommand* native = command->AsNative()) {
        if (native->run && (document || native->worksWithoutDocument))
            native->run(document, id);
        return;
    }
    ApplicationCommand* managed = command->AsManaged();
    if (!managed)
        return;
    if (!managed->objectCommand) {
        if (ApplicationManagerProxy* manager = ManagedAddOnManager())
            manager->Run(*managed, document);
        return;
    }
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
    if (CZRAppCommand* native = command->AsNative()) {
        if (!document && !native->worksWithoutDocument)
            update.enable(false);
        else if (native->update)
            native->update(document, update);
        else
            update.enable(bool(native->run));
        return;
    }
    ApplicationManagerProxy* manager = ManagedAddOnManager();
    if (ApplicationCommand* managed = command->AsManaged(); managed && manager)
        manager->Update(*managed, document, update);
    else
        update.enable(false);
}

bool CVek32App::IsToolCreated(const QString& key) const {
    return m_createdTools.count(key) != 0;
}

void CVek32App::SetToolCreated(const QString& key) {
    m_createdTools.emplace(key, false);
}
