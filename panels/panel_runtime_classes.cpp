/*
 * Builds the table that pairs class names with functions making the system panel's bar, its
 * controls and the combos' drop-down lists. Three helpers fill the records: one for controls built
 * from their bar alone, one for lists and one for controls with a maker of their own. The
 * toolbar's record is written out by hand, since it makes a bar and not a control. Nothing is
 * created here; the makers run when a caller invokes them.
 */
#include "panels/panel_runtime_classes.h"

#include "panels/colour_select_dialog.h"
#include "panels/combo_box_lists.h"
#include "panels/filter_controls.h"
#include "panels/name_combos.h"
#include "panels/selection_combos.h"
#include "panels/sys_panel_controls.h"
#include "panels/sys_panel_ids.h"
#include "panels/sys_panel_toolbar.h"
#include "panels/syspanel_edit.h"

namespace {

// Controls whose class fixes what they show and take only their bar.
template <class Made> ui::RuntimeClass OnBar(const char* name) {
    return {QLatin1String(name),
            {},
            [](ui::CommandBar* parent, unsigned id) {
                // The constructor takes no id, so the saved one is handed over after construction.
                return ui::WithSavedId(std::make_unique<Made>(parent), id);
            },
            {}};
}

// A combo's drop-down list, made before a combo takes it.
template <class List> ui::RuntimeClass DropDownList(const char* name) {
    // Lists use the fifth slot, as they need neither bar nor id; the bar and control makers stay
    // empty.
    return {QLatin1String(name), {}, {}, {}, [] { return std::make_unique<List>(); }};
}

ui::RuntimeClass Made(const char* name,
                      std::function<std::unique_ptr<ui::Control>(ui::CommandBar*, unsigned)> make) {
    // The maker passed in must deal with the id itself, through the constructor or WithSavedId.
    return {QLatin1String(name), {}, std::move(make), {}};
}

} // namespace

std::vector<ui::RuntimeClass> PanelRuntimeClasses() {
    using namespace syspanel;
    // The names are plain strings that the compiler does not check against the classes.
    // CFontComboBox::runtimeClass returns the same text as its entry, so a rename has to change
    // both.
    return {
        DropDownList<CLayersComboBoxList>("CLayersComboBoxList"),
        OnBar<CLayersComboBox>("CLayersComboBox"),
        Made("CSyspanelEdit",
             [](ui::CommandBar* parent, unsigned id) { return std::make_unique<CSyspanelEdit>(parent, id); }),
        OnBar<CColorPopupControl>("CColorPopupControl"),
        DropDownList<CArrowComboBoxList>("CArrowComboBoxList"),
        // The arrow at the line's end or at its start, by the id.
        Made("CArrowComboBox",
             [](ui::CommandBar* parent, unsigned id) {
                 // The id CtlArrowEnd1 gives 1; any other id gives 0, the other end.
                 return std::make_unique<CArrowComboBox>(parent, id, id == unsigned(CtlArrowEnd1) ? 1 : 0);
             }),
        DropDownList<CIntersectionComboBoxList>("CIntersectionComboBoxList"),
        OnBar<CIntersectionComboBox>("CIntersectionComboBox"),
        DropDownList<CLineTypeComboBoxList>("CLineTypeComboBoxList"),
        OnBar<CLineTypeComboBox>("CLineTypeComboBox"),
        Made("CControlButtonSpecLineType",
             [](ui::CommandBar* parent, unsigned id) {
                 // Constructed with 0 in place of the id, which WithSavedId then receives.
                 return ui::WithSavedId(std::make_unique<CControlButtonSpecLineType>(parent, 0), id);
             }),
        OnBar<CControlPopupSpecLineType>("CControlPopupSpecLineType"),
        DropDownList<CFontComboBoxList>("CFontComboBoxList"),
        OnBar<CFontComboBox>("CFontComboBox"),
        OnBar<CHatchTypeComboBox>("CHatchTypeComboBox"),
        OnBar<CHatchPatternComboBox>("CHatchPatternComboBox"),
        OnBar<CFilterConfigurationControl>("CFilterConfigurationControl"),
        Made("CFilterControlButton",
             [](ui::CommandBar* parent, unsigned id) {
                 return std::make_unique<CFilterControlButton>(parent, id);
             }),
        Made("CStaticImageControl",
             [](ui::CommandBar* parent, unsigned id) {
                 return std::make_unique<CStaticImageControl>(parent, id, 0u);
             }),
        OnBar<CMaterialCheckBox>("CMaterialCheckBox"),
        OnBar<CMaterialComboBox>("CMaterialComboBox"),
        {QStringLiteral("CSysPanelToolbar"),
         [](ui::CommandBars& owner, unsigned) -> std::unique_ptr<ui::CommandBar> {
             // The id parameter is unnamed because the toolbar is built from its owner alone.
             return std::make_unique<CSysPanelToolbar>(&owner);
         },
         {},
         {}},
    };
}
