/*
 * Keeps the state of one kernel session, shared through Instance(). Start-up moves m_phase one
 * step at a time through PreInitSession(), PostInitSession() and FinishInitSession(); a call out
 * of turn returns false and leaves the phase as it was. Modules are held in a table indexed by
 * slot, which the constructor fills before any module attaches.
 */
#include "kernel_api/global_container.h"

namespace {

// Occupies each empty slot, so Module() returns a usable pointer and callers ask IsPresent()
// instead of testing for null.
class AbsentModule final : public ZRKernelModule {
public:
    bool IsPresent() const override { return false; }
    int Kind() const override { return 0; }
};

const AbsentModule g_absent;

} // namespace

GlobalContainer::GlobalContainer() {
    m_modules.fill(&g_absent);
}

GlobalContainer& GlobalContainer::Instance() {
    static GlobalContainer session;
    return session;
}

bool GlobalContainer::PreInitSession(bool) {
    if (m_phase != Phase::None)
        return false;
    m_phase = Phase::PreInitialised;
    return true;
}

bool GlobalContainer::PostInitSession() {
    if (m_phase != Phase::PreInitialised)
        return false;
    m_phase = Phase::PostInitialised;
    return true;
}

bool GlobalContainer::FinishInitSession() {
    if (m_phase != Phase::PostInitialised)
        return false;
    m_phase = Phase::Finished;
    return true;
}

// Resets only the phase, so PreInitSession() can succeed again; language, modules and command
// lists stay. False means no session was begun.
bool GlobalContainer::DestroySession(bool) {
    const bool existed = m_phase != Phase::None;
    m_phase = Phase::None;
    return existed;
}

void GlobalContainer::InitSessionLocale(const QString& language, bool metric) {
    m_language = language;
    m_restoredLanguage = language;
    m_metric = metric;
}

int GlobalContainer::Country() const {
    // The position is the result, so the order must not change: "GER" matches "Ger" and gives 3.
    static const char* const codes[] = {"Rus", "Chn", "Eng", "Ger", "Ita", "Pol", "Kor", "Jpn", "Cze"};
    for (int i = 0; i < int(std::size(codes)); ++i)
        if (m_language.compare(QLatin1String(codes[i]), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString ZRGetWebsiteAddress() {
    return QStringLiteral("www.quenmark.example");
}

void GlobalContainer::RestoreSessionLanguage() {
    // Modules may switch the language while they load; the session's own comes back here.
    m_language = m_restoredLanguage;
}

void GlobalContainer::AddToCommandList(unsigned id, const QString& text) {
    for (const CommandListEntry& e : m_commandList)
        if (e.id == id)
            return;
    m_commandList.push_back({id, text});
}

void GlobalContainer::RegisterCmd(unsigned code, unsigned menuId) {
    // A repeated code takes the new menu id, unlike AddToCommandList(), where the first entry
    // wins.
    m_registeredCmds[code] = menuId;
}

void GlobalContainer::AttachModule(ZRModuleSlot slot, const ZRKernelModule* module) {
    // The pointer is stored without ownership, so a module must outlive its stay in the slot.
    m_modules[static_cast<std::size_t>(slot)] = module ? module : &g_absent;
}

void GlobalContainer::DetachModule(ZRModuleSlot slot) {
    AttachModule(slot, nullptr);
}

const ZRKernelModule* GlobalContainer::Module(ZRModuleSlot slot) const {
    return m_modules[static_cast<std::size_t>(slot)];
}
