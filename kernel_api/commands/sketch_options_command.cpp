#include "kernel_api/commands/sketch_options_command.h"

#include "kernel_api/global_container.h"
#include "kernel_api/option_ids.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "kernel_api/sketch_global_options.h"
#include "kernel_api/zr_options.h"
#include "platform/ui/command_update.h"

#include <array>

namespace {

struct SnapRow {
    unsigned text; // the snap command's number names it
    int key;
};

// In the order of the options 160-173; Alt and the name's mnemonic toggles a row.
constexpr std::array<SnapRow, opt::LastSnap - opt::FirstSnap + 1> kSnapRows{{
    {1275, Qt::Key_E},
    {1276, Qt::Key_M},
    {1273, Qt::Key_C},
    {1813, Qt::Key_Q},
    {1997, Qt::Key_N},
    {1270, Qt::Key_I},
    {1274, Qt::Key_P},
    {1277, Qt::Key_T},
    {1968, Qt::Key_G},
    {1969, Qt::Key_O},
    {1970, Qt::Key_X},
    {1272, Qt::Key_D},
    {1271, Qt::Key_V},
    {1794, Qt::Key_A},
}};

OstrelServerAppProxy* Application() {
    return GlobalContainer::Instance().Application();
}

} // namespace

int CSketchOptionsCommand::Run(CVek32Doc*, long) {
    OstrelServerAppProxy* application = Application();
    if (!application)
        return 0;
    ZROptions& options = GetOptions();
    std::array<int, kSnapRows.size()> states{};
    ZRSketchGlobalOptions rows;
    for (std::size_t i = 0; i < kSnapRows.size(); ++i) {
        states[i] = options.GetInt(opt::FirstSnap + int(i));
        rows.rows.push_back({kSnapRows[i].text, kSnapRows[i].key, QString(), &states[i]});
    }
    application->EditSketchGlobalOptions(&rows);
    // Check all, clear all and Alt+key write the states at once, whichever button closes.
    for (std::size_t i = 0; i < kSnapRows.size(); ++i)
        options.SetInt(opt::FirstSnap + int(i), states[i] != 0 ? 1 : 0);
    return 1;
}

void CSketchOptionsCommand::UpdateUI(CVek32Doc*, CCmdUI* ui) {
    ui->enable(Application() != nullptr);
}
