#pragma once

#include "kernel_api/kernel_module.h"

#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <vector>

class OstrelServerAppProxy;

// The kernel's session: its initialisation phases, the registered application proxy, locale and
// language, the kernel modules and the command ids the program announced.
class GlobalContainer {
public:
    enum class Phase { None, PreInitialised, PostInitialised, Finished };

    GlobalContainer();
    static GlobalContainer& Instance();

    // Each phase follows the one before; out of order, or twice, it fails.
    bool PreInitSession(bool withUserInterface);
    bool PostInitSession();
    bool FinishInitSession();
    bool DestroySession(bool keepProfile);
    Phase SessionPhase() const { return m_phase; }

    void RegisterAppProxy(OstrelServerAppProxy* proxy) { m_application = proxy; }
    void ResetAppProxy() { m_application = nullptr; }
    OstrelServerAppProxy* Application() const { return m_application; }

    void InitSessionLocale(const QString& language, bool metric);
    void RestoreSessionLanguage();
    const QString& SessionLanguage() const { return m_language; }
    bool IsMetric() const { return m_metric; }
    // The kernel's country setting of the session language: 0 Russian, 1 Chinese, 2 English,
    // 3 German, 4 Italian, 5 Polish, 6 Korean, 7 Japanese, 8 Czech, -1 any other.
    int Country() const;

    // The kernel learns a command id handled outside its command container, and its menu id.
    void RegisterCmd(unsigned code, unsigned menuId);
    const std::map<unsigned, unsigned>& RegisteredCmds() const { return m_registeredCmds; }

    // The kernel's commands in its order, each with the text "abbreviation:name"; an id already
    // listed keeps its place and text.
    struct CommandListEntry {
        unsigned id = 0;
        QString text;
    };
    const std::vector<CommandListEntry>& CommandList() const { return m_commandList; }
    void AddToCommandList(unsigned id, const QString& text);
    void ClearCommandList() { m_commandList.clear(); }

    const ZRKernelModule* EditModule() const { return Module(ZRModuleSlot::Edit); }
    const ZRKernelModule* LTModule() const { return Module(ZRModuleSlot::LT); }
    const ZRKernelModule* AnnotateModule() const { return Module(ZRModuleSlot::Annotate); }
    const ZRKernelModule* VariableEditorModule() const { return Module(ZRModuleSlot::VariableEditor); }
    const ZRKernelModule* _3DModule() const { return Module(ZRModuleSlot::ThreeD); }
    // Called by a module as it loads; a later module of the same slot (the fuller one) replaces it.
    void AttachModule(ZRModuleSlot slot, const ZRKernelModule* module);
    void DetachModule(ZRModuleSlot slot);

    // The session's own work at an idle moment of the program.
    void OnSessionIdle() { ++m_idlePasses; }
    long SessionIdlePasses() const { return m_idlePasses; }

    // Non-zero: commands, images, toolbars and tool windows go through the command bars; 0: the
    // automenu toolbar keeps its own images.
    int CommandBarsMode() const { return m_commandBarsMode; }
    void SetCommandBarsMode(int mode) { m_commandBarsMode = mode; }
    // Whether drawing windows show maximized.
    bool MdiMaximized() const { return m_mdiMaximized; }
    void SetMdiMaximized(bool on) { m_mdiMaximized = on; }

    // Set while the window layout is loaded: add-on windows then keep the pane state it gives.
    bool m_bRestoringLayout = false;

    // Session bytes the program writes directly at start-up.
    std::uint8_t m_b3D = 0;
    std::uint8_t m_bBeside3D = 0;

private:
    const ZRKernelModule* Module(ZRModuleSlot slot) const;

    Phase m_phase = Phase::None;
    OstrelServerAppProxy* m_application = nullptr;
    QString m_language;
    QString m_restoredLanguage;
    bool m_metric = true;
    int m_commandBarsMode = 1;
    bool m_mdiMaximized = true;
    long m_idlePasses = 0;
    std::map<unsigned, unsigned> m_registeredCmds;
    std::vector<CommandListEntry> m_commandList;
    std::array<const ZRKernelModule*, 5> m_modules{};
};

// The maker's website, without a scheme.
QString ZRGetWebsiteAddress();
