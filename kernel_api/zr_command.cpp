/*
 * Forwards a command's run and state update to the function pointers it was built with; a null
 * handler yields 0, a null updater does nothing.
 */
#include "kernel_api/zr_command.h"

int ZRSystemCommand::Run(CVek32Doc*, long argument) {
    return m_handler ? m_handler(argument) : 0;
}

void ZRSystemCommand::UpdateUI(CVek32Doc*, CCmdUI* ui) {
    if (m_update)
        m_update(ui);
}

int ZRDocumentCommand::Run(CVek32Doc* document, long) {
    return document && m_handler ? m_handler(document) : 0;
}

void ZRDocumentCommand::UpdateUI(CVek32Doc* document, CCmdUI* ui) {
    if (document && m_update)
        m_update(document, ui);
}
