// Idle processing, autosave and the active document of the application.
#include "app/vek32_app.h"

#include <utility>

void CVek32App::SetIdleEvent(std::shared_ptr<std::atomic<bool>> event, std::function<void()> callback) {
    m_idleEvent = std::move(event);
    m_idleCallback = std::move(callback);
}

void CVek32App::PollIdleEvent() {
    if (!m_idleEvent || !m_idleEvent->load())
        return;
    if (m_idleCallback)
        m_idleCallback();
    CloseIdleEvent();
}

void CVek32App::CloseIdleEvent() {
    m_idleEvent.reset();
    m_idleCallback = nullptr;
}
