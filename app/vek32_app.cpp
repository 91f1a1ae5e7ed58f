#include "app/vek32_app.h"

#include <utility>

bool CVek32App::InitInstance() {
    // The framework start-up and the main window are not part of the program yet.
    return true;
}

void CVek32App::SetFixedSize(int width, int height) {
    m_fixedWidth = width;
    m_fixedHeight = height;
}

unsigned CVek32App::SetDocTemplateId(unsigned id) {
    return std::exchange(m_docTemplateId, id);
}

unsigned CVek32App::SetTitleStringId(unsigned id) {
    return std::exchange(m_titleStringId, id);
}

void CVek32App::SetDdeNames(const QString& application, const QString& topic) {
    m_ddeApplication = application;
    m_ddeTopic = topic;
}

void CVek32App::SetPendingDDECommand(const QString& command) {
    m_pendingDDECommand = command;
}
