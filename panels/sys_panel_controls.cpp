#include "panels/sys_panel_controls.h"

#include "kernel_api/messages.h"
#include "panels/sys_panel_toolbar.h"
#include "platform/ui/resource_icons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QIcon>

namespace {

constexpr int kArrowTypes = 37, kIntersectionTypes = 9;
constexpr unsigned kHatchTypeMessages[] = {3767, 3768, 3769, 3770};

QStringList Numbered(int count) {
    QStringList items;
    for (int i = 0; i < count; ++i)
        items << QString::number(i);
    return items;
}

} // namespace

// ---- static icons and buttons

CStaticImageControl::CStaticImageControl(ui::CommandBar* parent, unsigned id, unsigned iconId)
    : ui::StaticControl(parent, id, iconId) {
    setIcon(LoadResourceIcon(iconId));
}

CFilterControlButton::CFilterControlButton(ui::CommandBar* parent, unsigned id)
    : ui::Control(parent, ui::ControlType::Button, id),
      m_commandId(id >= syspanel::FilterFirst && id <= syspanel::FilterLast
                      ? id + syspanel::FilterCommandOffset
                      : 0) {}

void CFilterControlButton::onExecute() {
    SendPanelCommand(m_commandId);
}

// ---- combos with an int value

CIndexComboBox::CIndexComboBox(ui::CommandBar* parent, unsigned id, int width, QStringList items)
    : ui::ComboBoxControl(parent, id, width) {
    comboBox()->addItems(items);
    comboBox()->setCurrentIndex(-1);
}

void CIndexComboBox::Reset() {
    m_value = -1;
    comboBox()->setCurrentIndex(-1);
}

bool CIndexComboBox::SetData(ZRDocument*, const PanelData& data) {
    const int* value = std::get_if<int>(&data);
    if (!value)
        return false;
    Select(*value);
    return true;
}

void CIndexComboBox::Select(int value) {
    const int index = comboBox()->findData(value);
    if (index < 0 && (value < 0 || value >= comboBox()->count()))
        return; // no such entry: nothing selected, the value stays
    comboBox()->setCurrentIndex(index >= 0 ? index : value);
    m_value = value;
}

void CIndexComboBox::onSelectionChanged() {
    const int index = comboBox()->currentIndex();
    const QVariant data = comboBox()->itemData(index);
    m_value = data.isValid() ? data.toInt() : index;
    onExecute();
}

CLayersComboBox::CLayersComboBox(ui::CommandBar* parent)
    : CIndexComboBox(parent, syspanel::CtlLayers, 140, {}) {
    // Layers 0-9 until the document's own layer list fills it.
    for (int layer = 0; layer < 10; ++layer)
        comboBox()->addItem(QString::number(layer), layer);
    comboBox()->setCurrentIndex(-1);
}

CLineTypeComboBox::CLineTypeComboBox(ui::CommandBar* parent)
    : CIndexComboBox(parent, syspanel::CtlLineType, 240,
                     {QStringLiteral("Solid"), QStringLiteral("Dashed"), QStringLiteral("Dash-dot"),
                      QStringLiteral("Dotted")}) {}

bool CLineTypeComboBox::SetData(ZRDocument*, const PanelData& data) {
    const QString* name = std::get_if<QString>(&data);
    if (!name)
        return false;
    m_value = comboBox()->findText(*name, Qt::MatchExactly);
    comboBox()->setCurrentIndex(m_value);
    return true;
}

CArrowComboBox::CArrowComboBox(ui::CommandBar* parent, unsigned id, int lineEnd)
    : CIndexComboBox(parent, id, 50, Numbered(kArrowTypes)), m_lineEnd(lineEnd) {}

CIntersectionComboBox::CIntersectionComboBox(ui::CommandBar* parent)
    : CIndexComboBox(parent, syspanel::CtlIntersection, 60, Numbered(kIntersectionTypes)) {}

CHatchTypeComboBox::CHatchTypeComboBox(ui::CommandBar* parent)
    : CIndexComboBox(parent, syspanel::CtlHatchType, 0, {}) {
    for (unsigned message : kHatchTypeMessages)
        comboBox()->addItem(ZRGetMessage(message));
    comboBox()->setCurrentIndex(-1);
}

CHatchPatternComboBox::CHatchPatternComboBox(ui::CommandBar* parent)
    : CIndexComboBox(parent, syspanel::CtlHatchPattern, 0,
                     {QStringLiteral("ANSI31"), QStringLiteral("ANSI32"), QStringLiteral("BRICK")}) {}

// ---- combos with a name

CNameComboBox::CNameComboBox(ui::CommandBar* parent, unsigned id, int width, bool editable)
    : ui::ComboBoxControl(parent, id, width, editable) {}

void CNameComboBox::Reset() {
    m_name.clear();
    comboBox()->setCurrentIndex(-1);
}

bool CNameComboBox::SetData(ZRDocument*, const PanelData& data) {
    const QString* name = std::get_if<QString>(&data);
    if (!name)
        return false;
    m_name = *name;
    comboBox()->setCurrentIndex(comboBox()->findText(m_name, Qt::MatchExactly));
    return true;
}

void CNameComboBox::onSelectionChanged() {
    m_name = comboBox()->currentText();
    onExecute();
}

CMaterialComboBox::CMaterialComboBox(ui::CommandBar* parent)
    : CNameComboBox(parent, syspanel::CtlMaterial, 145, false) {}

CFontComboBox::CFontComboBox(ui::CommandBar* parent) : CNameComboBox(parent, syspanel::CtlFont, 265, true) {
    const unsigned message = g_fDefaultCtrlValue ? syspanel::MsgDefaultTextKernel : syspanel::MsgDefaultText;
    comboBox()->addItem(ZRGetMessage(message), kKindDefault);
    for (const QString& family : QFontDatabase::families())
        comboBox()->addItem(family, kKindSystem);
    comboBox()->setCurrentIndex(-1);
}

bool CFontComboBox::SetData(ZRDocument* document, const PanelData& data) {
    const QString* name = std::get_if<QString>(&data);
    if (!name)
        return false;
    m_name = *name;
    // An empty name stands for the default entry.
    comboBox()->setCurrentIndex(m_name.isEmpty() ? 0 : comboBox()->findText(m_name, Qt::MatchExactly));
    return true;
}

int CFontComboBox::SelectedFontKind() const {
    const int index = std::max(comboBox()->currentIndex(), 0);
    return comboBox()->count() > 0 ? comboBox()->itemData(index).toInt() : kKindDefault;
}

// ---- check box, colour, special line types

CMaterialCheckBox::CMaterialCheckBox(ui::CommandBar* parent)
    : ui::CheckBoxControl(parent, syspanel::CtlMaterialCheck) {}

bool CMaterialCheckBox::SetData(ZRDocument*, const PanelData& data) {
    const int* state = std::get_if<int>(&data);
    if (!state)
        return false;
    m_state = *state;
    checkBox()->setChecked(m_state != 0);
    return true;
}

void CMaterialCheckBox::onToggled() {
    m_state = checkBox()->isChecked() ? 1 : 0;
    if (CSysPanelToolbar* panel = GetSysPanelToolbar())
        if (auto* materials =
                dynamic_cast<CMaterialComboBox*>(panel->FindRegisteredControl(syspanel::CtlMaterial)))
            materials->SetListKind(m_state != 0);
    onExecute();
}

CColorPopupControl::CColorPopupControl(ui::CommandBar* parent)
    : ui::Control(parent, ui::ControlType::Button, syspanel::CtlColor) {}

bool CColorPopupControl::SetData(ZRDocument*, const PanelData& data) {
    const int* value = std::get_if<int>(&data);
    if (!value)
        return false;
    m_value = *value;
    return true;
}

CControlPopupSpecLineType::CControlPopupSpecLineType(ui::CommandBar* parent, unsigned id)
    : ui::Control(parent, ui::ControlType::Popup, id) {}

CControlButtonSpecLineType::CControlButtonSpecLineType(ui::CommandBar* parent, int index)
    : ui::Control(parent, ui::ControlType::Button, 0), m_index(index) {
    const auto& types = SpecialLinetypes();
    if (index >= 0 && index < static_cast<int>(types.size()))
        setCaption(types[index].name);
}

void CControlButtonSpecLineType::onExecute() {
    CSysPanelToolbar* panel = GetSysPanelToolbar();
    auto* popup = panel ? dynamic_cast<CControlPopupSpecLineType*>(
                              panel->FindRegisteredControl(syspanel::CtlSpecLineType))
                        : nullptr;
    if (!popup)
        return;
    popup->SetValue(m_index);
    SendPanelCommand(syspanel::CtlSpecLineType);
}

void FillSpecialLineTypes(ui::CommandBar& popup) {
    popup.removeAllControls();
    for (int i = 0; i < static_cast<int>(SpecialLinetypes().size()); ++i)
        popup.insertControl(std::make_shared<CControlButtonSpecLineType>(&popup, i));
}
