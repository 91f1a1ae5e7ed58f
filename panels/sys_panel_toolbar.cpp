/*
 * Keeps the panel's lasting controls in a map by id and places changing selections of them on the
 * command bar. The constructor registers them once; ShowSet and SetControls then clear the bar and
 * refill it through SetButtons, which asks OnCreateControl for each id. FindRegisteredControl
 * looks in the map, on the bar or not, while findControl sees what the bar holds. Registered
 * controls therefore keep their values across set changes, while filter buttons are made afresh
 * each time. Tags on the bar's controls mark where the two manipulator groups begin and end.
 */
#include "panels/sys_panel_toolbar.h"

#include "kernel_api/documents/kernel_windows.h"
#include "kernel_api/global_container.h"
#include "kernel_api/messages.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "panels/data_exchange.h"
#include "panels/sys_panel_controls.h"
#include "panels/sys_panel_set_table.h"
#include "panels/syspanel_edit.h"
#include "platform/core/texts.h"
#include "platform/ui/frame_window.h"
#include "platform/ui/resource_icons.h"

#include <QComboBox>

#include <algorithm>
#include <array>

using namespace syspanel;

namespace {

// Filter-state commands and the buttons that show them.
constexpr std::array<std::pair<unsigned, int>, 12> kFilterStates = {{
    {1289, 922},
    {1290, 923},
    {1291, 924},
    {1292, 925},
    {1293, 926},
    {1294, 927},
    {1295, 928},
    {1296, 929},
    {1297, 930},
    {1298, 931},
    {1320, 951},
    {1327, 952},
}};

// Hatch controls by the selected hatch type: those shown, those hidden.
struct HatchLayout {
    std::vector<int> shown;
    std::vector<int> hidden;
};
// Each case divides the same seven ids between shown and hidden, so whatever the previous type
// left on the bar is either kept or removed. A new hatch control has to be entered in all three
// cases.
HatchLayout HatchLayoutFor(int hatchType) {
    switch (hatchType) {
    case 0:
        return {{CtlIcon1130, CtlEdit956, CtlIcon1132, CtlEdit961},
                {CtlIcon1131, CtlEdit958, CtlHatchPattern}};
    case 2:
        return {{CtlIcon1130, CtlEdit956, CtlIcon1131, CtlEdit958, CtlHatchPattern},
                {CtlIcon1132, CtlEdit961}};
    // Takes type 1 and also -1, which the combo box reports when nothing is selected.
    default:
        return {{},
                {CtlIcon1130, CtlEdit956, CtlIcon1132, CtlEdit961, CtlIcon1131, CtlEdit958, CtlHatchPattern}};
    }
}

// The range includes both ends, 964 to 978. These buttons are not in the map and are created on
// demand.
bool IsFilterButtonId(int id) {
    return id >= FilterFirst && id <= FilterLast;
}

} // namespace

CSysPanelToolbar::CSysPanelToolbar(ui::CommandBars* owner) : ui::CommandBar(owner, Kind::ToolBar, BarId) {
    CreateControls();
}

CSysPanelToolbar::~CSysPanelToolbar() {
    // The bar lets go of the controls first and the map second, so both sets of references are
    // dropped while this object, which the controls received as their parent, is still whole.
    removeAllControls();
    m_controls.clear();
}

// The order of registration does not decide the order on the bar; that follows the id list given
// to SetButtons. An id missing here can still be placed, but only as a plain control without a
// stored value.
void CSysPanelToolbar::CreateControls() {
    struct Icon {
        unsigned id, icon;
    };
    for (Icon i : {Icon{CtlIcon1118, 218},
                   {CtlIcon1119, 1327},
                   {CtlIcon1125, 1220},
                   {CtlIcon1124, 2977},
                   {CtlIcon2000, 484},
                   {CtlIcon1130, 2997},
                   {CtlIcon1132, 3036},
                   {CtlIcon1131, 3037}})
        RegisterControl(std::make_shared<CStaticImageControl>(this, i.id, i.icon));
    RegisterControl(std::make_shared<CLayersComboBox>(this));
    RegisterControl(std::make_shared<CSyspanelEdit>(this, CtlEdit907, EditDefault255, -1.0));
    RegisterControl(std::make_shared<CSyspanelEdit>(this, CtlEdit909, EditDefault255, -1.0));
    RegisterControl(std::make_shared<CColorPopupControl>(this));
    RegisterControl(std::make_shared<CArrowComboBox>(this, CtlArrowEnd1, 1));
    RegisterControl(std::make_shared<CArrowComboBox>(this, CtlArrowEnd0, 0));
    RegisterControl(std::make_shared<CLineTypeComboBox>(this));
    RegisterControl(std::make_shared<CControlPopupSpecLineType>(this));
    RegisterControl(std::make_shared<CHatchTypeComboBox>(this));
    RegisterControl(std::make_shared<CHatchPatternComboBox>(this));
    RegisterControl(std::make_shared<CSyspanelEdit>(this, CtlEdit956, 0, -1.0));
    RegisterControl(std::make_shared<CSyspanelEdit>(this, CtlEdit958, EditNotNegative, -1.0));
    RegisterControl(std::make_shared<CSyspanelEdit>(this, CtlEdit961, EditAtLeastTiny, -1.0));
    RegisterControl(
        std::make_shared<CSyspanelEdit>(this, CtlEdit908, EditMayDefault | EditNotNegative, 0.05));
    RegisterControl(std::make_shared<CFontComboBox>(this));
    RegisterControl(
        std::make_shared<CSyspanelEdit>(this, CtlEdit915, EditMayDefault | EditNotNegative, -1.0));
    RegisterControl(std::make_shared<CMaterialCheckBox>(this));
    RegisterControl(std::make_shared<CMaterialComboBox>(this));
    RegisterControl(std::make_shared<CIntersectionComboBox>(this));
}

void CSysPanelToolbar::RegisterControl(std::shared_ptr<ui::Control> control) {
    control->setFlags(control->flags() | ui::controlflag::ManualUpdate);
    // The id is read before the pointer is moved into the map. Registering a second control with
    // the same id would replace the first.
    const int id = static_cast<int>(control->id());
    m_controls[id] = std::move(control);
}

ui::Control* CSysPanelToolbar::FindRegisteredControl(int id) const {
    const auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second.get();
}

// The map's own reference is included, so a registered control answers at least 1 and an unknown
// id 0.
long CSysPanelToolbar::ControlReferences(int id) const {
    const auto it = m_controls.find(id);
    return it == m_controls.end() ? 0 : it->second.use_count();
}

IDataExchange* CSysPanelToolbar::ExchangeOf(int id) const {
    // A cast of null gives null, so an unknown id and a control that exchanges no data look the
    // same to callers.
    return dynamic_cast<IDataExchange*>(FindRegisteredControl(id));
}

// ---- rebuilding

bool CSysPanelToolbar::SetButtons(const std::vector<int>& ids) {
    // Leaves before anything is removed, so ShowSet can fail with the old controls and the old set
    // number intact.
    if (!toolBar())
        return false;
    removeAllControls();
    bool group = false;
    for (int id : ids) {
        if (id == 0) {
            // A zero places nothing and only marks the next control as the start of a group. With
            // {0, 904, 0, 0, 905} the leading zero is ignored because the bar is empty, and the
            // two zeros together start one group, at 905.
            group = controlCount() > 0;
            continue;
        }
        CreateControlRecord record;
        record.id = id;
        ui::Control* placed = nullptr;
        // A ready control is inserted as it is. Otherwise the bar makes one of the record's type,
        // which covers the icon popup and ids that nobody registered.
        if (OnCreateControl(record) && record.control)
            placed = insertControl(std::move(record.control));
        else
            placed = addControl(record.controlType, static_cast<unsigned>(id));
        if (!placed)
            continue; // an id the list names twice stands once
        placed->setBeginGroup(group);
        // Cleared only once a control has been placed, so when an id is skipped the group start
        // passes to the next one.
        group = false;
    }
    return true;
}

// Answers 1 when the record was filled in and 0 when the id is unknown. An answer of 1 does not
// promise a control: the record may carry just a type.
int CSysPanelToolbar::OnCreateControl(CreateControlRecord& record) {
    const int id = record.id;
    if (id == CtlIconPopup) {
        record.controlType = ui::ControlType::Popup;
        record.iconOnly = true;
        return 1;
    }
    if (id == CtlSpecLineTypeList) {
        // This popup is built anew for each placing and is not registered, so
        // FindRegisteredControl does not find it.
        auto popup = std::make_shared<ui::Control>(this, ui::ControlType::Popup, id);
        FillSpecialLineTypes(*popup->popupBar());
        record.control = std::move(popup);
        return 1;
    }
    if (IsFilterButtonId(id)) {
        record.control = std::make_shared<CFilterControlButton>(this, id);
        return 1;
    }
    const auto it = m_controls.find(id);
    if (it == m_controls.end())
        return 0;
    // The registered popup outlives the bar's contents, so its buttons are rebuilt at each placing
    // to match the kernel's current table.
    if (auto* lineTypes = dynamic_cast<CControlPopupSpecLineType*>(it->second.get()))
        FillSpecialLineTypes(*lineTypes->popupBar());
    // The pointer is copied, not moved: the map's reference keeps the control and its value alive
    // when the bar is cleared.
    record.control = it->second;
    return 1;
}

bool CSysPanelToolbar::ShowSet(int set, bool force) {
    // Force is for rebuilding the same set, for instance after controls were added to or removed
    // from the bar.
    if (set == m_nCurrentSet && !force)
        return true;
    const SysPanelSet* row = FindSysPanelSet(set);
    if (!row || !SetButtons(SysPanelSetIds(*row)))
        return false;
    // Has to come before UpdateSetButtons, which picks the filter buttons by this number, and
    // after SetButtons, so a failed change keeps the old one.
    m_nCurrentSet = set;
    UpdateSetButtons();
    send(ui::msg::IdleUpdateCmdUi);
    return true;
}

void CSysPanelToolbar::UpdateSetButtons() {
    // Icons for controls that this set does not show are skipped inside SetControlIcon.
    for (const SysPanelFixedIcon& icon : SysPanelFixedIcons())
        SetControlIcon(icon.controlId, icon.iconId);
    for (const SysPanelFilterButton& button : SysPanelSetFilterButtons(m_nCurrentSet)) {
        const QString tooltip = ZRGetMessage(button.tooltipMessage);
        SetFilterButton(button.controlId, button.iconId, &tooltip);
    }
}

bool CSysPanelToolbar::SetControls(const std::vector<SysPanelControlDef>& list) {
    removeAllControls();
    // With no current set, the next ShowSet of a table set rebuilds the bar even if that set was
    // on show before this list.
    m_nCurrentSet = -1;
    // The panel has thirty slots: a longer list shows its first thirty.
    const std::size_t count = std::min(list.size(), kMaxSysPanelControls);
    std::vector<int> ids;
    for (std::size_t i = 0; i < count; ++i)
        ids.push_back(list[i].controlId);
    SetButtons(ids);
    send(ui::msg::IdleUpdateCmdUi);
    for (std::size_t i = 0; i < count; ++i) {
        const SysPanelControlDef& entry = list[i];
        // An entry with a message is treated as a filter button, with icon and tooltip, and an
        // icon of 0 would remove it. An entry without one only gets its icon.
        if (entry.messageId != 0) {
            const QString tooltip = ZRGetMessage(static_cast<unsigned>(entry.messageId));
            SetFilterButton(entry.controlId, entry.iconId, &tooltip);
        } else {
            SetControlIcon(entry.controlId, entry.iconId);
        }
        // Enabling follows the first update message and also sets the manual flag, before the
        // second message goes out.
        EnableControl(entry.controlId, true);
    }
    send(ui::msg::IdleUpdateCmdUi);
    return true;
}

// ---- states

void CSysPanelToolbar::EnableControl(int id, bool enable) {
    if (ui::Control* control = findControl(static_cast<unsigned>(id))) {
        // Set here as well because filter buttons and controls made by the bar do not pass through
        // RegisterControl.
        control->setFlags(control->flags() | ui::controlflag::ManualUpdate);
        control->setEnabled(enable);
    }
}

void CSysPanelToolbar::DisableControls() {
    for (int i = 0; i < controlCount(); ++i) {
        // Only controls on the bar are reset and disabled; registered ones off the bar keep their
        // value and state. Controls without data exchange are just disabled.
        if (auto* exchange = dynamic_cast<IDataExchange*>(control(i)))
            exchange->Reset();
        control(i)->setEnabled(false);
    }
}

void CSysPanelToolbar::UpdateFilterStates() {
    // The application's command-state store, which the kernel reaches through the proxy too.
    OstrelServerAppProxy* application = GlobalContainer::Instance().Application();
    if (!application)
        return;
    for (auto [command, button] : kFilterStates) {
        bool enabled = false, checked = false;
        // A command the store does not know leaves its button as it was. The store reports enabled
        // while SetControlState takes disabled, hence the negation.
        if (application->GetCommandState(command, &enabled, &checked))
            SetControlState(button, checked, !enabled);
    }
}

void CSysPanelToolbar::UpdateHatchControls() {
    // Looked up on the bar, not in the map: a set without the hatch type list must not gain hatch
    // controls.
    auto* hatchType = dynamic_cast<ui::ComboBoxControl*>(findControl(CtlHatchType));
    if (!hatchType)
        return;
    const HatchLayout layout = HatchLayoutFor(hatchType->comboBox()->currentIndex());
    // From type 0 to type 2, controls 1130 and 956 stay, 1131, 958 and 960 come in, and 1132 and
    // 961 go. ShowControl passes over those already there.
    for (int id : layout.shown)
        ShowControl(id);
    for (int id : layout.hidden)
        HideControl(id);
}

void CSysPanelToolbar::SetControlState(int id, bool checked, bool disabled) {
    if (ui::Control* control = findControl(static_cast<unsigned>(id))) {
        control->setFlags(control->flags() | ui::controlflag::ManualUpdate);
        control->setEnabled(!disabled);
        control->setChecked(checked);
    }
}

bool CSysPanelToolbar::GetControlState(int id, bool* checked, bool* disabled) const {
    const ui::Control* control = findControl(static_cast<unsigned>(id));
    // The outputs are written only after the control is found, and either pointer may be null.
    if (!control)
        return false;
    if (checked)
        *checked = control->isChecked();
    if (disabled)
        *disabled = !control->isEnabled();
    return true;
}

// ---- values

void CSysPanelToolbar::GetHatchPatternName(QString& name) const {
    if (auto* patterns = dynamic_cast<CHatchPatternComboBox*>(FindRegisteredControl(CtlHatchPattern)))
        name = patterns->comboBox()->currentText();
}

void CSysPanelToolbar::GetFontName(QString& name) const {
    auto* fonts = dynamic_cast<CFontComboBox*>(FindRegisteredControl(CtlFont));
    if (!fonts)
        return;
    // Below kind 3 the face name comes from the selected record, with an index of -1 raised to 0
    // so that the first record answers. From kind 3 on the name is cleared.
    name = fonts->SelectedFontKind() < 3
               ? fonts->Record(std::max(fonts->comboBox()->currentIndex(), 0)).faceName
               : QString();
}

void CSysPanelToolbar::SetControlDouble(ZRDocument* document, int id, double value, int variableIndex) {
    SetControlData(document, id, SysPanelValue{value, variableIndex, {}});
}

void CSysPanelToolbar::SetControlInt(ZRDocument* document, int id, int value, int variableIndex) {
    // The integer travels as a double inside a SysPanelValue, so the control's SetData does not
    // receive the int alternative that GetControlInt looks for.
    SetControlDouble(document, id, static_cast<double>(value), variableIndex);
}

void CSysPanelToolbar::SetControlData(ZRDocument* document, int id, const PanelData& data) {
    ui::Control* control = FindRegisteredControl(id);
    if (!control)
        return;
    if (auto* exchange = dynamic_cast<IDataExchange*>(control))
        exchange->SetData(document, data);
    // Enabled whatever SetData answered. The special line type popup, for example, refuses all
    // data and is still enabled by this call.
    control->setEnabled(true);
}

void CSysPanelToolbar::SetFontData(ZRDocument* document, int id, const QString* fontName) {
    auto* fonts = dynamic_cast<CFontComboBox*>(FindRegisteredControl(id));
    if (!fonts || !fontName)
        return;
    // Goes to the font list's own SetData with the bare string, not through PanelData as the other
    // setters do.
    fonts->SetData(document, *fontName);
    fonts->setEnabled(true);
}

void CSysPanelToolbar::SetControlValue(ZRDocument* document, int id, SysPanelValue value) {
    SetControlData(document, id, value);
}

void CSysPanelToolbar::SplitDoubleValue(const SysPanelValue* value, double* number, short* variableIndex) {
    // With no value both outputs keep what the caller put there; otherwise each is filled only if
    // its pointer is given.
    if (!value)
        return;
    if (number)
        *number = value->value;
    if (variableIndex)
        *variableIndex = value->VariableIndex16();
}

void CSysPanelToolbar::SplitIntValue(const SysPanelValue* value, int* number, short* variableIndex) {
    if (!value)
        return;
    if (number)
        *number = static_cast<int>(value->value); // toward zero
    if (variableIndex)
        *variableIndex = value->VariableIndex16();
}

int CSysPanelToolbar::GetControlInt(int id, int* out) {
    IDataExchange* exchange = ExchangeOf(id);
    if (!exchange)
        return 0;
    const PanelData data = exchange->GetData();
    // Null when the control's data holds another alternative, such as a SysPanelValue. That counts
    // as a failure, and no conversion is tried.
    const int* value = std::get_if<int>(&data);
    if (!value)
        return 0;
    if (out)
        *out = *value;
    return *value;
}

PanelData CSysPanelToolbar::GetControlData(int id) {
    IDataExchange* exchange = ExchangeOf(id);
    return exchange ? exchange->GetData() : PanelData{};
}

// ---- buttons and icons

void CSysPanelToolbar::SetFilterButtonRes(int id, int icon, int stringId) {
    // The address passed on is never null, so through this method only an icon of 0 removes the
    // button.
    const QString tooltip = platform::LoadText(static_cast<unsigned>(stringId));
    SetFilterButton(id, icon, &tooltip);
}

void CSysPanelToolbar::SetFilterButton(int id, int icon, const QString* tooltip) {
    // Both parts are needed for a button to stay. A wanted button that is absent is created, one
    // that is present is updated, and an unwanted one is removed. Creation is limited to the
    // filter ids, but removal applies to whatever control has the id.
    const bool wanted = icon != 0 && tooltip != nullptr;
    ui::Control* button = findControl(static_cast<unsigned>(id));
    if (!button) {
        if (!wanted || !IsFilterButtonId(id))
            return;
        // The new button takes the place of the first manipulator control, so it stands ahead of
        // that group and does not split it.
        const int group1 = FindTaggedControl(TagGroup1Open, 0);
        button = insertControl(std::make_shared<CFilterControlButton>(this, id), group1);
        if (!button)
            return;
    } else if (!wanted) {
        removeControl(indexOf(button));
        return;
    }
    SetControlIcon(id, icon);
    button->setTooltip(*tooltip);
}

void CSysPanelToolbar::SetControlIcon(int id, int icon) {
    ui::Control* control = findControl(static_cast<unsigned>(id));
    if (!control || !owner())
        return;
    const QIcon image = LoadResourceIcon(static_cast<unsigned>(icon));
    // The image is filed under the control's id, not the icon's: icon 218 for control 1118 is
    // stored under 1118. Without an owner there is no image store, hence the check above.
    owner()->images().setIcon(static_cast<unsigned>(id), image);
    control->setIcon(image);
}

// ---- registered controls on and off the bar

void CSysPanelToolbar::ShowControl(int id) {
    const auto it = m_controls.find(id);
    // The position test prevents a second insertion of a control already on the bar. The map keeps
    // its own reference to the one inserted.
    if (it != m_controls.end() && indexOf(it->second.get()) < 0)
        insertControl(it->second);
}

void CSysPanelToolbar::HideControl(int id) {
    // Takes the control off the bar only; a registered one stays in the map, and ShowControl can
    // bring it back with its value.
    if (ui::Control* control = findControl(static_cast<unsigned>(id)))
        removeControl(indexOf(control));
}

int CSysPanelToolbar::FindTaggedControl(int tag, int start) const {
    // A negative start counts as 0, and the first match wins, so a closing tag must not be left on
    // two controls of one group.
    for (int i = std::max(start, 0); i < controlCount(); ++i)
        if (control(i)->tag() == tag)
            return i;
    return -1;
}

// ---- manipulator groups

void CSysPanelToolbar::AddManipControl(std::shared_ptr<ui::Control> added, int openTag, int closeTag) {
    if (!added)
        return;
    // A group is the run from its opening tag to its closing tag, and a single control carries
    // only the opening one. Adding A, B and C to group 1 gives A the tag 513, then B 514; C then
    // takes over 514 and B drops to 0.
    const int opener = FindTaggedControl(openTag, 0);
    if (opener < 0) {
        added->setTag(openTag);
        insertControl(std::move(added));
        return;
    }
    const int closer = FindTaggedControl(closeTag, opener);
    added->setTag(closeTag);
    if (closer < 0) {
        insertControl(std::move(added));
        return;
    }
    // The old closer must lose its tag, or later searches would stop at it and leave the newest
    // control outside the group.
    control(closer)->setTag(0);
    // Placed directly after the old closer, which keeps the group together when other controls
    // follow it.
    insertControl(std::move(added), closer + 1);
}

bool CSysPanelToolbar::IsManipControl(const ui::Control* tested, int openTag, int closeTag) const {
    if (!tested)
        return false;
    const int opener = FindTaggedControl(openTag, 0);
    if (opener < 0)
        return false;
    const int closer = FindTaggedControl(closeTag, opener);
    // Without a closer the group is just its opener.
    if (closer < 0)
        return control(opener) == tested;
    const int at = indexOf(tested);
    // Membership goes by position, because the middle controls have tag 0. A control that is not
    // on the bar has a negative position and fails the first test.
    return at >= opener && at <= closer;
}

void CSysPanelToolbar::RemoveManipControls(int openTag, int closeTag) {
    const int opener = FindTaggedControl(openTag, 0);
    if (opener < 0)
        return;
    const int closer = FindTaggedControl(closeTag, opener);
    // Runs backwards because each removal shifts the later controls down: with the opener at 5 and
    // the closer at 7 it removes 7, 6 and 5.
    for (int i = closer < 0 ? opener : closer; i >= opener; --i)
        removeControl(i);
}

// The numbered methods differ only in their tag pair, 513 and 514 or 515 and 516, so both groups
// can be on the bar at once without mixing.
void CSysPanelToolbar::AddManipControl1(std::shared_ptr<ui::Control> control) {
    AddManipControl(std::move(control), TagGroup1Open, TagGroup1Close);
}
void CSysPanelToolbar::AddManipControl2(std::shared_ptr<ui::Control> control) {
    AddManipControl(std::move(control), TagGroup2Open, TagGroup2Close);
}
bool CSysPanelToolbar::IsManipControl1(const ui::Control* control) const {
    return IsManipControl(control, TagGroup1Open, TagGroup1Close);
}
bool CSysPanelToolbar::IsManipControl2(const ui::Control* control) const {
    return IsManipControl(control, TagGroup2Open, TagGroup2Close);
}
void CSysPanelToolbar::RemoveManipControls1() {
    RemoveManipControls(TagGroup1Open, TagGroup1Close);
}
void CSysPanelToolbar::RemoveManipControls2() {
    RemoveManipControls(TagGroup2Open, TagGroup2Close);
}

// ---- the panel in the main window

CSysPanelToolbar* GetSysPanelToolbar() {
    // Null at any step, whether there is no main window, it is not a frame, it has no command bars
    // or no bar with this id, gives null in the end. Callers have to test the result.
    auto* frame = dynamic_cast<ui::FrameWindow*>(ui::mainWindow());
    if (!frame || !frame->commandBars())
        return nullptr;
    return dynamic_cast<CSysPanelToolbar*>(frame->commandBars()->findBar(BarId));
}

CSysPanelToolbar* CreateSysPanelToolbar(ui::CommandBars& bars, const QString& title) {
    auto panel = std::make_unique<CSysPanelToolbar>(&bars);
    panel->setTitle(title);
    // The bars take ownership, and the returned pointer is for use only; the caller must not
    // delete it.
    return static_cast<CSysPanelToolbar*>(bars.addToolBar(std::move(panel)));
}

void SendPanelCommand(unsigned id) {
    // Id 0 means no command and is dropped, here and in PostPanelCommand.
    if (id != 0)
        OstrelSafeSendMessage(ui::mainWindow(), ui::msg::Command, id, 0);
}

void PostPanelCommand(unsigned id) {
    // The command goes through the main window's own post, so the window must be tested before the
    // call.
    if (ui::Window* main = ui::mainWindow(); main && id != 0)
        main->post(ui::msg::Command, id, 0);
}
