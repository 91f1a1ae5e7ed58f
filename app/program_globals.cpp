/*
 * Sets up and takes down the state the program needs around its application object. Building
 * ProgramGlobals empties shared strings, registers window messages, creates the application and
 * finally adds the runtime classes. Destruction runs its own body first, then undoes the members
 * in reverse.
 */
#include "app/program_globals.h"

#include "app/addon_dialogs.h"
#include "app/command_line_info.h"
#include "app/settings.h"
#include "frame/default_toolbars.h"
#include "frame/frame_runtime_classes.h"
#include "kernel_api/documents/spaceball.h"
#include "panels/info_tip.h"
#include "panels/panel_runtime_classes.h"
#include "platform/ui/registered_messages.h"

namespace {

// The names are stored in layouts and archives: never rename one.
const QStringList kRuntimeClassNames = {
    "AutoToolBar",
    "CZRAutoMenuControlPopup",
    "CFindComboBox",
    "CProfileComboBox",
    "CLayersComboBoxList",
    "CLayersComboBox",
    "CSyspanelEdit",
    "CColorPopupControl",
    "CArrowComboBoxList",
    "CArrowComboBox",
    "CIntersectionComboBoxList",
    "CIntersectionComboBox",
    "CLineTypeComboBoxList",
    "CLineTypeComboBox",
    "CControlButtonSpecLineType",
    "CControlPopupSpecLineType",
    "CFontComboBoxList",
    "CFontComboBox",
    "CHatchTypeComboBox",
    "CHatchPatternComboBox",
    "CFilterConfigurationControl",
    "CFilterControlButton",
    "CStaticImageControl",
    "CMaterialCheckBox",
    "CMaterialComboBox",
    "CSysPanelToolbar",
    "CZRTabToolBar",
    "CZRAppCustomToolBar",
    "CZRToolBar",
    "CZRMenuBar",
    "CZRControlButton",
    "CZRSECUserTool",
};

} // namespace

AutomationFactoryRecord SecondAutomationFactory() {
    // The false means that multiple instances are not offered.
    return {QUuid(QStringLiteral("{34FF1B92-6F6F-11D0-81C9-004F56009C20}")), QStringLiteral("ZRServer"),
            false, QStringLiteral("VEK32.SERVER")};
}

const QStringList& ProgramRuntimeClassNames() {
    return kRuntimeClassNames;
}

void AddProgramRuntimeClasses() {
    std::vector<ui::RuntimeClass> rows = FrameRuntimeClasses();
    std::vector<ui::RuntimeClass> panels = PanelRuntimeClasses();
    rows.insert(rows.end(), std::make_move_iterator(panels.begin()), std::make_move_iterator(panels.end()));
    // The names form the outer loop, so classes are added in the list's order, whatever order the
    // rows have. A row whose name isn't listed is not added.
    for (const QString& name : kRuntimeClassNames)
        for (ui::RuntimeClass& row : rows)
            if (row.name == name)
                ui::AddRuntimeClass(row);
}

ProgramGlobals::InfoTipSlot::InfoTipSlot() : tip(GetInfoTip()) {}

ProgramGlobals::InfoTipSlot::~InfoTipSlot() {
    // Only the window is destroyed; the tip object is held by reference and isn't owned here.
    tip.destroyWindow();
}

// Emptied clears each string as it binds to it, so a value assigned before this point is lost.
ProgramGlobals::TutorialStrings::TutorialStrings()
    : tutor(g_tutorFile), tutorHtm(g_tutorHtmFile), videoPlayer(g_videoPlayer), language(g_sessionLanguage) {}

// Members are built in the order the class declares them. m_app is not listed but is
// default-constructed after the startup workspace files are emptied, so what it sets there
// survives.
ProgramGlobals::ProgramGlobals()
    : m_addOnFolder(CAddAddonDlg::CurrentFolder()),
      m_spaceballMessage(CZRSpaceballDeviceManager::GetMessage()),
      m_activateErrWnd(ui::registerMessage(QStringLiteral("ActivateErrWnd"))),
      m_usedObjectCommands(CZRPopupToolbar::UsedObjectCommands()),
      m_startupWorkspaceFiles(g_startupWorkspaceFiles), m_secondFactory(SecondAutomationFactory()),
      m_renameElem(ui::registerMessage(QStringLiteral("wm_RenameElem"))) {
    AddProgramRuntimeClasses();
}

// m_app still exists while this body runs. The info-tip window goes later than m_app, being
// declared before it.
ProgramGlobals::~ProgramGlobals() {
    // What other rooms keep for the whole run goes first, while the windows are still there.
    CZRPopupToolbar::DeleteInstance();
    ResetDefaultToolBars();
}
