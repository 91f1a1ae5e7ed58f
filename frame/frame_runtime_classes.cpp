/*
 * Extends the bar classes of BarRuntimeClasses with the frame's own, pairing a class name with a
 * function that makes an object of it. A row fills only the factory slot that suits its kind: bars
 * are made from their owning command bars, controls from a parent bar and an id, and the user tool
 * from nothing. The names are the lookup keys, so they must stay unique and unchanged.
 */
#include "frame/frame_runtime_classes.h"

#include "frame/app_custom_tool_bar.h"
#include "frame/auto_tool_bar.h"
#include "frame/find_combo_box.h"
#include "frame/profile_combo_box.h"
#include "frame/sec_user_tool.h"
#include "frame/zr_command_bars.h"

std::vector<ui::RuntimeClass> FrameRuntimeClasses() {
    std::vector<ui::RuntimeClass> classes = BarRuntimeClasses();
    // Puts the factory in the third slot and leaves the bar and user tool slots empty, which marks
    // the row as a control.
    const auto control = [](const char* name, auto make) {
        return ui::RuntimeClass{QLatin1String(name), {}, make, {}};
    };
    classes.push_back({QStringLiteral("AutoToolBar"),
                       [](ui::CommandBars& owner, unsigned) -> std::unique_ptr<ui::CommandBar> {
                           return std::make_unique<AutoToolBar>(&owner);
                       },
                       {},
                       {}});
    classes.push_back({QStringLiteral("CZRAppCustomToolBar"),
                       [](ui::CommandBars& owner, unsigned id) -> std::unique_ptr<ui::CommandBar> {
                           return std::make_unique<CZRAppCustomToolBar>(&owner, id);
                       },
                       {},
                       {}});
    classes.push_back(control("CZRAutoMenuControlPopup", [](ui::CommandBar* parent, unsigned id) {
        // This control works only on an AutoToolBar, so with another kind of parent, or none, the
        // factory returns null.
        auto* bar = dynamic_cast<AutoToolBar*>(parent);
        return bar ? ui::WithSavedId(std::make_unique<CZRAutoMenuControlPopup>(bar, id), id) : nullptr;
    }));
    classes.push_back(control(CFindComboBox::kClassName, [](ui::CommandBar* parent, unsigned id) {
        return ui::WithSavedId(std::make_unique<CFindComboBox>(parent), id);
    }));
    classes.push_back(control("CProfileComboBox", [](ui::CommandBar* parent, unsigned id) {
        return ui::WithSavedId(std::make_unique<CProfileComboBox>(parent), id);
    }));
    classes.push_back(control("CZRControlButton", [](ui::CommandBar* parent, unsigned id) {
        return ui::WithSavedId(std::make_unique<CZRControlButton>(parent, ui::ControlType::Button, id), id);
    }));
    classes.push_back({QLatin1String(CZRSECUserTool::kClassName), {}, {}, [] {
                           return std::make_unique<CZRSECUserTool>();
                       }});
    return classes;
}
