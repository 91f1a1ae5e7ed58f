#include "frame/customize_sheet.h"

#include "frame/frame_host.h"
#include "frame/spaceball_config_page.h"
#include "kernel_api/messages.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/dialog_frame.h"
#include "platform/ui/resource_menus.h"
#include "platform/ui/window.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr unsigned kSheetTemplate = 35001;
// The page that was active when the sheet last closed.
int g_lastPage = 0;

// The commands a device button can run: those of the edition's menus, in menu order.
std::vector<unsigned> MenuCommands() {
    std::vector<unsigned> ids;
    std::function<void(const std::vector<ui::MenuItem>&)> collect =
        [&](const std::vector<ui::MenuItem>& items) {
            for (const ui::MenuItem& item : items) {
                if (item.kind == ui::MenuItem::Kind::Command && item.id != 0 &&
                    std::find(ids.begin(), ids.end(), item.id) == ids.end())
                    ids.push_back(item.id);
                collect(item.items);
            }
        };
    if (const auto menu = LoadMenuResource(GetFrameHost().MainFrameResourceId()))
        collect(menu->items);
    return ids;
}

} // namespace

bool HasCustomizePages(const ui::Window& frame) {
    return CZRSpaceballDeviceManager::Detect(frame.handle());
}

void ShowCustomizeSheet(ui::Window& frame) {
    std::unique_ptr<CZRSpaceballConfigDlgImpl> spaceball(
        CreateSpaceballConfigPage(MenuCommands(), frame.handle()));
    if (!spaceball)
        return;
    QDialog sheet(frame.widget());
    sheet.setWindowTitle(ZRGetMessage(kSheetTemplate));
    auto* pages = new QTabWidget;
    pages->addTab(spaceball->Create(pages), ZRGetMessage(CZRSpaceballConfigDlg::kTemplate));
    pages->setCurrentIndex(std::clamp(g_lastPage, 0, pages->count() - 1));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &sheet, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &sheet, &QDialog::reject);
    auto* layout = new QVBoxLayout(&sheet);
    layout->addWidget(pages);
    layout->addWidget(buttons);
    ui::useDialogFrame(sheet);
    // OK takes what the page shows; Cancel keeps what it took before.
    if (platform::CurrentUserInteraction().RunDialog({&sheet, kSheetTemplate}) == platform::DialogResult::Ok)
        spaceball->TakePage();
    g_lastPage = pages->currentIndex();
    spaceball->ApplySettings();
    spaceball->destroyWindow();
}
