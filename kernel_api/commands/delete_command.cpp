/*
 * Deletes what is selected in a document; Run and UpdateUI share one condition, a document with a
 * non-empty selection.
 */
#include "kernel_api/commands/delete_command.h"

#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/global_container.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "platform/ui/command_update.h"

int CDeleteSelectionCommand::Run(CVek32Doc* document, long) {
    if (!document || document->GetStoreSelection().empty())
        return 0;
    // Taking the ids out empties the stored selection before the deletion, so it does not go on
    // naming deleted elements.
    const std::vector<ZRObjectID> selected = std::exchange(document->GetStoreSelection(), {});
    if (OstrelServerAppProxy* program = GlobalContainer::Instance().Application())
        program->HidePopupToolbar();
    return document->DeleteElements(selected, 0) ? 1 : 0;
}

void CDeleteSelectionCommand::UpdateUI(CVek32Doc* document, CCmdUI* ui) {
    ui->enable(document && !document->GetStoreSelection().empty());
}
