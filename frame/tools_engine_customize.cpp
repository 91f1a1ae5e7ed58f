/*
 * Runs the customize sheet and starts commands from typed abbreviations. The sheet's pages draw on
 * the command bars, the main menu, the accelerator table, the user commands and the global command
 * list. OnAbbreviationKey gathers keys in m_typedAbbreviation and matches them against that same
 * command list: one match posts the command, several keep the text for the next key, none drops
 * it. The outcome appears as the prompt of the status line.
 */
#include "frame/customize_pages.h"
#include "frame/customize_sheet.h"
#include "frame/frame_host.h"
#include "frame/frame_ids.h"
#include "frame/frame_tools_engine.h"
#include "frame/main_frame.h"
#include "frame/mainbar_modes_page.h"
#include "frame/spaceball_config_page.h"
#include "frame/zr_tab_tool_bar.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_3d_gateway.h"
#include "kernel_api/documents/zr_view_commands.h"
#include "kernel_api/global_container.h"
#include "kernel_api/messages.h"
#include "platform/ui/command_update.h"
#include "platform/ui/resource_accelerators.h"
#include "platform/ui/resource_menus.h"

#include <QApplication>
#include <QVBoxLayout>

namespace {

// The 6-DOF device's page on the sheet: OK lets it take what it shows; however the sheet closes,
// what it took goes to the device.
class SpaceballSheetPage : public CZRCustomizePage {
public:
    explicit SpaceballSheetPage(std::unique_ptr<CZRSpaceballConfigDlgImpl> page)
        : CZRCustomizePage(ZRGetMessage(CZRSpaceballConfigDlg::kTemplate)), m_page(std::move(page)) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_page->Create(this));
    }
    void OnOK() override { m_page->TakePage(); }
    void OnSheetClosed() override {
        // The settings go to the device before the window is destroyed. Without OK, TakePage has
        // not run for the last edits, so they are not among what is applied.
        m_page->ApplySettings();
        m_page->destroyWindow();
    }

private:
    std::unique_ptr<CZRSpaceballConfigDlgImpl> m_page;
};

// The virtual keys an abbreviation takes: A-Z, 0-9 and Escape (F-keys share codes with
// lower-case letters and never count).
bool IsAbbreviationKey(ui::WParam key) {
    constexpr ui::WParam kEscape = 27, kF1 = 112, kF24 = 135;
    if (key >= kF1 && key <= kF24)
        return false;
    return (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9') || key == kEscape;
}

} // namespace

// The sheet is a local object that ends with this call, so Running() is what finds it when the
// command comes again while it is open. A missing menu resource yields an empty template, and the
// sheet still opens.
void CFrameToolsEngine::ShowCustomizeDialog() {
    CMainFrame* frame = Frame();
    CZRCommandBars* bars = frame ? GetFrameCommandBars(frame) : nullptr;
    if (!bars)
        return;
    // One sheet at a time: the bars' customize mode is its.
    if (CZRCustomizeSheet* open = CZRCustomizeSheet::Running()) {
        open->raise();
        open->activateWindow();
        return;
    }
    const auto menu = LoadMenuResource(GetFrameHost().MainFrameResourceId());
    const ui::MenuTemplate menus = menu ? *menu : ui::MenuTemplate{};

    CZRCustomizeSheet sheet(*bars, frame->widget());
    sheet.AddPage(new CZRCustomizeToolbarsPage(sheet));
    sheet.AddPage(new CZRCustomizeCommandsPage(sheet, BuildCommandCategories(*bars, menus, &m_userCommands)));
    sheet.AddPage(new CZRCustomizeKeyboardPage(sheet, BuildMenuCategories(*bars, menus),
                                               LoadAcceleratorResource(frameid::AcceleratorTable)));
    std::vector<unsigned> commands;
    for (const GlobalContainer::CommandListEntry& e : GlobalContainer::Instance().CommandList())
        commands.push_back(e.id);
    // The device page is optional: a null result just leaves it off the sheet.
    if (std::unique_ptr<CZRSpaceballConfigDlgImpl> device(
            CreateSpaceballConfigPage(commands, frame->handle()));
        device)
        sheet.AddPage(new SpaceballSheetPage(std::move(device)));
    sheet.AddPage(new MainbarModesDialog);
    sheet.AddSlotPage(CustomizePageSlot::Profiles);
    sheet.AddPage(new CZRCustomizeOptionsPage(sheet));
    sheet.Run();
}

// Every path returns false, so the result never reports the key as taken. Keys count only while
// the focus is inside the frame's own window, the gateway does not hold the input back and the
// active drawing has no current command.
bool CFrameToolsEngine::OnAbbreviationKey(const ui::Message& keyDown) {
    CMainFrame* frame = Frame();
    if (frame) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus || !frame->widget()->isAncestorOf(focus))
            return false;
    }
    ZR3DGateway* gateway = Get3DGateway();
    if (gateway && !gateway->DrivesInput())
        return false;
    if (CVek32Doc* document = GetFrameHost().ActiveDocument(); document && document->GetCurrentCommand(false))
        return false;
    if (!IsAbbreviationKey(keyDown.wParam))
        return false;
    // Escape is added like any other key, but no ordinary command text begins with character 27,
    // so nothing matches and the typed text is cleared.
    m_typedAbbreviation = (m_typedAbbreviation + QChar(static_cast<char16_t>(keyDown.wParam))).toUpper();

    int counted = 0;
    unsigned first = 0;
    for (const GlobalContainer::CommandListEntry& e : GlobalContainer::Instance().CommandList()) {
        // The abbreviation is the text before the colon; an entry without one, or starting with
        // the colon, cannot be typed.
        const qsizetype colon = e.text.indexOf(QLatin1Char(':'));
        if (colon < 1)
            continue;
        if (!e.text.toUpper().startsWith(m_typedAbbreviation))
            continue;
        if (counted++ == 0)
            first = e.id;
        // An exact abbreviation ends the scan: later entries it begins are never reached.
        if (m_typedAbbreviation.size() == colon)
            break;
    }

    QString prompt = QStringLiteral(">");
    if (counted == 1) {
        prompt = GetCmdStr(first);
        bool handled = false, enabled = true;
        if (gateway)
            gateway->UpdateCommand(first, handled, enabled);
        // A command the update routing disables now is not posted: it would run in a state that
        // its own menu entry refuses.
        if (frame) {
            ui::CommandUpdate update(first);
            ui::routeUpdate(*frame, update);
            if (update.enableSet() && !update.enabled())
                enabled = false, handled = true;
        }
        // Only an explicit refusal holds the command back; one that nobody answered for is posted.
        // Posting lets this key's handling finish before the command runs.
        if (handled && !enabled)
            prompt = QStringLiteral(">");
        else if (ui::Window* main = ui::mainWindow())
            main->post(ui::msg::Command, first, 0);
        m_typedAbbreviation.clear();
    } else if (counted > 1) {
        prompt += m_typedAbbreviation;
    } else {
        m_typedAbbreviation.clear();
    }
    if (auto* engine = dynamic_cast<CFrameToolsEngine*>(ui::mainWindow()))
        engine->StatusLine().SetPrompt(prompt);
    return false;
}
