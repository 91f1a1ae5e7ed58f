/*
 * Lists the application's commands once, as constant rows, and turns those of the running edition
 * into registered commands. Small builder functions fill a row with defaults, and chained calls
 * return changed copies of it. At start-up the reader walks the rows in order, drops those whose
 * mask shares no bit with the edition, and makes a document or application command from the
 * handler a row names. Rows without a handler only pass their ids to the session.
 */
#include "app/app_command_table.h"

#include "app/app_command_handlers.h"
#include "app/app_command_ids.h"
#include "kernel_api/global_container.h"
#include "kernel_api/zr_command_container.h"

namespace {

using namespace app_cmd;
using namespace cmd;

// Masks are tested bit by bit against the edition code. The narrower masks below all lie within
// this one; bit 7 (0x80) is not in it, so an edition code of 0x80 alone would register nothing.
constexpr unsigned kEveryEdition = 0x77F;
constexpr unsigned k3DEditions = 0x72C;
// Differs from the next mask in bit 0 only: edition code 0x1 gives 0x47E & 0x1 = 0 and loses the
// row, while 0x47F & 0x1 = 1 keeps it.
constexpr unsigned kEditionsWithApiHelp = 0x47E;
constexpr unsigned kEditionsWithPdmMaterial = 0x47F;

// The menu id starts out equal to the code and the flags at 0. Menu, Mask, Update and Flag each
// change a different field of a copy, so their order in a chain does not matter.
constexpr AppCommandDesc A(unsigned code, ZRAppHandler handler) {
    return {code, nullptr, handler, {}, kEveryEdition, code, 0};
}
constexpr AppCommandDesc D(unsigned code, ZRDocHandler handler) {
    return {code, handler, nullptr, {}, kEveryEdition, code, 0};
}
// A command handled elsewhere (the main frame and its panes, the library browser, the kernel).
constexpr AppCommandDesc Known(unsigned code) {
    return {code, nullptr, nullptr, {}, kEveryEdition, code, 0};
}
// Command 1053 names both handlers; the document one is the one used.
constexpr AppCommandDesc CheckLinks() {
    return {ID_CHECK_LINKS, OnCheckLinks, OnCheckLinksWithoutDocument, {}, kEveryEdition, ID_CHECK_LINKS, 0};
}

} // namespace

// The array has kAppCommandRows + 1 = 98 places. A new row needs that constant raised, or the
// initializer has too many entries to compile. Updaters are chosen by overload from their
// signature, and a document row is registered with the document updater only, so an application
// updater on a D row would compile and be ignored.
const std::array<AppCommandDesc, kAppCommandRows + 1> AppCommandTable = {{
    A(ID_SUPPORT_REQUEST, OnSupportRequest),
    A(ID_SAVE_ALL, OnSaveAll),
    A(ID_EXIT, OnExit),
    A(ID_APP_EXIT, OnExit).Menu(ID_EXIT),
    A(ID_TILE_HORIZONTAL, OnTileHorizontal).Flag(),
    A(ID_CASCADE, OnCascade).Flag(),
    A(ID_WINDOW_ARRANGE, OnArrangeIcons).Flag(),
    A(ID_TILE_VERTICAL, OnTileVertical).Flag(),
    A(ID_CLOSE_ALL, OnCloseAll),
    D(ID_NEW_WINDOW, OnNewWindow).Flag(),
    D(ID_CLOSE_DOCUMENT, OnCloseDocument),
    A(ID_ANNOTATION_MODULE, OnAnnotationModule).Update(OnUpdateAnnotationModule),
    D(ID_DRAWING_ANNOTATIONS, OnDrawingAnnotations),
    A(ID_CONSTRUCTION_BASE, OnConstructionBase).Update(OnUpdateConstructionBase).Flag(),
    A(ID_NEW, OnNew),
    A(ID_FILE_NEW, OnNew).Menu(ID_NEW),
    A(ID_NEW_FROM_PROTOTYPE_1, OnNewFromPrototypeKind1).Mask(k3DEditions),
    A(ID_NEW_FROM_PROTOTYPE, OnNewFromPrototype),
    D(ID_SAVE_AS_PROTOTYPE, OnSaveAsPrototype),
    D(ID_SAVE_AS, OnSaveAs),
    D(ID_SAVE_TO_PDM, OnSaveToPdm).Update(OnUpdateSaveToPdm),
    D(ID_SAVE_PDM_BOUND, OnSavePdmBound).Update(OnUpdateSaveToPdm),
    A(ID_OPEN, OnOpen),
    A(ID_FILE_OPEN, OnOpen).Menu(ID_OPEN),
    D(ID_SAVE, OnSave).Update(OnUpdateSave),
    A(ID_PENDING_OPEN, OnPendingOpen).Menu(0),
    // Rows 26-40: main frame and pane commands.
    Known(1097),
    Known(1098),
    Known(1099),
    Known(1100),
    Known(1101),
    Known(1102),
    Known(1103),
    Known(1104),
    Known(1105),
    Known(1106),
    Known(1733),
    Known(1095),
    Known(1231),
    Known(1232),
    Known(1233),
    A(ID_CUSTOMIZE, OnCustomize),
    Known(1027),
    Known(1254),
    CheckLinks().Flag(),
    A(ID_API_HELP, OnApiHelp).Mask(kEditionsWithApiHelp),
    A(ID_DOCUMENT_ACCESS_WIZARD, OnDocumentAccessWizard).Update(OnUpdateDocumentAccessWizard),
    A(ID_WORKSPACE_NEW, ForwardToLibraryBrowser<ID_WORKSPACE_NEW>).Update(OnUpdateUnavailable),
    A(ID_WORKSPACE_ATTACH, ForwardToLibraryBrowser<ID_WORKSPACE_ATTACH>),
    A(ID_WORKSPACE_9101, ForwardToLibraryBrowser<ID_WORKSPACE_9101>).Update(OnUpdateUnavailable),
    D(ID_PDM_MATERIAL, OnPdmMaterial).Update(OnUpdatePdmMaterial).Mask(kEditionsWithPdmMaterial),
    // Rows 51-53: library browser commands.
    Known(1110),
    Known(1120),
    Known(1121),
    A(ID_SHARED_VARIABLES, OnSharedVariables),
    // Rows 55-59: PDM pane commands.
    Known(787),
    Known(788),
    Known(789),
    Known(791),
    Known(814),
    A(ID_ADDON_MANAGER, OnAddOnManager),
    A(ID_MACRO, OnMacro).Update(OnUpdateUnavailable),
    A(ID_WORKSPACE_SAVE_AT_CARET, ForwardToLibraryBrowser<ID_WORKSPACE_SAVE>).Update(OnUpdateWorkspacesOpen),
    A(ID_WORKSPACE_1127, ForwardToLibraryBrowser<ID_WORKSPACE_1127>).Update(OnUpdateWorkspacesOpen),
    A(ID_FEA_HELP, OnFeaHelp).Update(OnUpdateUnavailable).Flag(),
    A(ID_DYNAMICS_HELP, OnDynamicsHelp).Update(OnUpdateUnavailable).Flag(),
    A(ID_WORKSPACE_1249, ForwardToLibraryBrowser<ID_WORKSPACE_1249>).Update(OnUpdateUnavailable),
    A(ID_LIBRARY_WINDOW, OnLibraryWindow),
    A(ID_FOLDER_WINDOW, OnFolderWindow),
    A(ID_TOGGLE_OPTION_149, OnToggleOption149).Update(OnUpdateToggleOption149).Flag(),
    A(ID_START_PAGE, OnStartPage),
    // Rows 71-84: tool pane commands.
    Known(782),
    Known(783),
    Known(784),
    Known(786),
    Known(785),
    Known(811),
    Known(813),
    Known(812),
    Known(800),
    Known(801),
    Known(805),
    Known(802),
    Known(803),
    Known(804),
    A(ID_PROFILE_1 + 0, OnSwitchProfile<1>).Update(OnUpdateSwitchProfile),
    A(ID_PROFILE_1 + 1, OnSwitchProfile<2>).Update(OnUpdateSwitchProfile),
    A(ID_PROFILE_1 + 2, OnSwitchProfile<3>).Update(OnUpdateSwitchProfile),
    A(ID_PROFILE_1 + 3, OnSwitchProfile<4>).Update(OnUpdateSwitchProfile),
    A(ID_PROFILE_1 + 4, OnSwitchProfile<5>).Update(OnUpdateSwitchProfile),
    A(ID_PROFILE_1 + 5, OnSwitchProfile<6>).Update(OnUpdateSwitchProfile),
    A(ID_PROFILE_1 + 6, OnSwitchProfile<7>).Update(OnUpdateSwitchProfile),
    A(ID_PROFILE_1 + 7, OnSwitchProfile<8>).Update(OnUpdateSwitchProfile),
    A(ID_PROFILE_1 + 8, OnSwitchProfile<9>).Update(OnUpdateSwitchProfile),
    A(ID_PROFILE_10, OnSwitchProfile<10>).Update(OnUpdateSwitchProfile),
    A(ID_PROFILE_DEFAULT, OnRestoreDefaultProfile),
    A(ID_PROFILE_CUSTOMIZE, OnCustomizeProfiles),
    {0, nullptr, nullptr, {}, 0, 0, 0},
}};

void RegisterAppCommands(const AppCommandDesc* table, unsigned editionCode, ZRCommandContainer& container,
                         GlobalContainer& session) {
    // The pointer carries no length, so reading ends at the row with code 0 or after 120 rows,
    // whichever comes first.
    for (std::size_t i = 0; i < kMaxAppCommandRows && table[i].code != 0; ++i) {
        const AppCommandDesc& row = table[i];
        if (!(row.editionMask & editionCode))
            continue;
        std::unique_ptr<ZRCommand> command;
        // The document handler is asked for first, so a row naming both, such as CheckLinks,
        // becomes a document command.
        if (row.docHandler)
            command =
                std::make_unique<ZRDocumentCommand>(row.menuId, row.docHandler, row.updateHandler.document);
        else if (row.appHandler)
            command =
                std::make_unique<ZRSystemCommand>(row.menuId, row.appHandler, row.updateHandler.application);
        if (!command) {
            session.RegisterCmd(row.code, row.menuId);
            continue;
        }
        // Must come before the move below, which leaves `command` empty.
        if (row.flags & AppCommandDesc::kKeepsRunningCommands)
            command->m_bKeepsRunningCommands = 1;
        // The container files the command under the row's code, while the command itself carries
        // the menu id. The row for 57601 is thus registered under 57601, but its command was made
        // with 1001.
        container.RegisterCommand(std::move(command), row.code);
    }
}

void RegisterAppCommands(unsigned editionCode) {
    GlobalContainer& session = GlobalContainer::Instance();
    session.RestoreSessionLanguage();
    RegisterAppCommands(AppCommandTable.data(), editionCode, GetGlobalCommandContainer(), session);
}
