/*
 * Gives a freshly made control its special look, texts and update mode. AfterCreateControl is the
 * way in: with the creation override it strips the control and stops, otherwise it sends the
 * control through a chain of id tests and then cleans the description and tooltip that came out.
 * The first test that matches ends the chain, so a control gets at most one special treatment.
 * Prompts of add-on commands and toolbar titles pass through SetControlPrompt, which splits them
 * in two.
 */
#include "frame/control_adjustments.h"

#include "frame/frame_ids.h"
#include "frame/view_group_lists.h"
#include "frame/zr_command_bars.h"
#include "kernel_api/app_command.h"
#include "kernel_api/global_container.h"
#include "kernel_api/messages.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "platform/core/texts.h"

#include <algorithm>

namespace {

// Controls whose owners keep them up to date: the special line types, the find box, the icon popup.
constexpr unsigned kManualUpdateIds[] = {913, 1251, 1869};

// The full-screen button shows its caption beside its icon.
constexpr unsigned kFullScreen = frameid::FullScreen;

// The workplane buttons: captioned, a row high.
struct CaptionedButton {
    unsigned id;
    unsigned caption;
};
constexpr CaptionedButton kWorkplaneButtons[] = {{1628, 41603}, {1636, 41602}};
constexpr int kWorkplaneButtonHeight = 20;

// Add-on commands take the prompt their application gave.
constexpr unsigned kAppCommandFirst = 17000, kAppCommandLast = 32000;

constexpr unsigned kToolBarPromptFormat = 11284;

void AdjustById(ui::Control& control, CZRCommandBars& bars) {
    const unsigned id = control.id();
    if (std::ranges::find(kManualUpdateIds, id) != std::end(kManualUpdateIds)) {
        control.setFlags(control.flags() | ui::controlflag::ManualUpdate);
        return;
    }
    if (id == kFullScreen) {
        control.setStyle(ui::ButtonStyle::IconAndCaption);
        control.setCaption(GetStrWithoutCommandLetters(control.caption()));
        return;
    }
    if (const auto* button = std::ranges::find(kWorkplaneButtons, id, &CaptionedButton::id);
        button != std::end(kWorkplaneButtons)) {
        control.setHeight(kWorkplaneButtonHeight);
        control.setStyle(ui::ButtonStyle::IconAndCaption);
        control.setCaption(platform::LoadText(button->caption));
        return;
    }
    // The lists' entries show with icons: they are registered as the list is made.
    if (id == CViewListControl::kId) {
        RegisterViewListIcons(bars.images());
        return;
    }
    if (id == CGroupListControl::kId) {
        RegisterGroupListIcons(bars.images());
        return;
    }
    // Both ends of the range belong to it. Without an application, or when it returns no command
    // for the id, the control keeps the texts it has.
    if (id >= kAppCommandFirst && id <= kAppCommandLast) {
        OstrelServerAppProxy* application = GlobalContainer::Instance().Application();
        if (const IApplicationCommand* command = application ? application->GetAppCommand(id) : nullptr)
            SetControlPrompt(control, command->GetPrompt());
        return;
    }
    if (id >= frameid::ToggleToolBarFirst && id <= frameid::ToggleToolBarLast) {
        // The distance from the start of the range is the index into the toolbar list; the test
        // above keeps the unsigned subtraction from wrapping. An id past the list's end changes
        // nothing.
        const std::size_t index = id - frameid::ToggleToolBarFirst;
        if (index < bars.m_toolBarList.size())
            SetControlPrompt(control,
                             platform::LoadText(kToolBarPromptFormat).arg(bars.m_toolBarList[index].title));
    }
}

} // namespace

void SetControlPrompt(ui::Control& control, const QString& prompt) {
    // Only the first line break splits. In "Hide the grid\nGrid" it is at 13, so the description
    // is the first 13 characters and the tooltip starts at 14.
    const qsizetype tip = prompt.indexOf(QLatin1Char('\n'));
    control.setDescription(tip < 0 ? prompt : prompt.left(tip));
    control.setTooltip(tip < 0 ? prompt : prompt.mid(tip + 1));
}

void AfterCreateControl(ui::Control& control, CZRCommandBars& bars, bool creationOverride) {
    if (creationOverride) {
        control.setDescription({});
        control.setTooltip({});
        control.setFlags(control.flags() | ui::controlflag::ManualUpdate);
        return;
    }
    AdjustById(control, bars);
    // This has to follow AdjustById, which may just have set both texts from a prompt. Every
    // ampersand goes from the description, doubled ones too.
    control.setDescription(QString(control.description()).remove(QLatin1Char('&')));
    control.setTooltip(GetStrWithoutCommandLetters(control.tooltip()));
}
