/*
 * Draws the kernel's special line types as sample pictures and offers them as buttons in a popup.
 * A button knows its type only by its position in the table that SpecialLinetypes returns. When
 * pressed, it stores that position in the popup control registered with the panel and then sends
 * that control's command, so the receiver can read the choice back through GetData.
 */
#include "panels/sys_panel_controls.h"

#include "kernel_api/drafting_tables.h"
#include "kernel_api/drawing/line_types.h"
#include "kernel_api/messages.h"
#include "panels/sys_panel_toolbar.h"
#include "platform/ui/prop_exchange.h"
#include "platform/ui/resource_icons.h"

#include <QIcon>
#include <QPainter>

// ---- special line types

CControlPopupSpecLineType::CControlPopupSpecLineType(ui::CommandBar* parent, unsigned id)
    : ui::Control(parent, ui::ControlType::Popup, id) {}

QPixmap SpecialLineSample(int index) {
    QPixmap sample(kSpecialSampleWidth, kSpecialSampleHeight);
    sample.fill(Qt::transparent);
    const auto& types = SpecialLinetypes();
    if (index < 0 || index >= static_cast<int>(types.size()))
        return sample; // the kernel's table no longer has it
    const SPECIAL_LINETYPE& type = types[index];
    QPainter painter(&sample);
    painter.setPen(Qt::black);
    // The sample is 200 by 17, so mid is 8 and the line may run from 2 to 196. Each arrow takes 18
    // off its own side: with both, the line is drawn from 20 to 178.
    const int mid = kSpecialSampleHeight / 2, right = kSpecialSampleWidth - 4;
    int left = 2, end = right;
    constexpr int kArrowRoom = 18;
    if (type.startArrow != 0) {
        DrawCentredPicture(painter, QRect(left, mid - 6, kArrowRoom, 12),
                           LoadResourceBitmap(unsigned(GetArrowBitmapID(type.startArrow))), false);
        left += kArrowRoom;
    }
    if (type.endArrow != 0) {
        DrawCentredPicture(painter, QRect(right - 19, mid - 6, kArrowRoom, 12),
                           LoadResourceBitmap(unsigned(GetArrowBitmapID(type.endArrow))), true);
        end -= kArrowRoom;
    }
    DrawBitMap(painter, type.lineType, left, end, mid + 1);
    return sample;
}

CControlButtonSpecLineType::CControlButtonSpecLineType(ui::CommandBar* parent, int index)
    : ui::Control(parent, ui::ControlType::Button, 0), m_index(index) {
    const auto& types = SpecialLinetypes();
    if (index >= 0 && index < static_cast<int>(types.size()))
        setCaption(types[index].name);
    setStyle(ui::ButtonStyle::IconAndCaption);
    setIcon(QIcon(SpecialLineSample(index)));
}

void CControlButtonSpecLineType::DoPropExchange(ui::PropExchange& exchange) {
    exchange.exchange(QStringLiteral("Index"), m_index, m_index);
}

// The registered popup is looked up by id because this button may sit in another popup, such as
// the list control's, which holds no value.
void CControlButtonSpecLineType::onExecute() {
    CSysPanelToolbar* panel = GetSysPanelToolbar();
    auto* popup = panel ? dynamic_cast<CControlPopupSpecLineType*>(
                              panel->FindRegisteredControl(syspanel::CtlSpecLineType))
                        : nullptr;
    if (!popup)
        return;
    // The index must be stored before the command goes out, or a handler reading the popup would
    // get the previous choice.
    popup->SetValue(m_index);
    SendPanelCommand(syspanel::CtlSpecLineType);
}

void FillSpecialLineTypes(ui::CommandBar& popup) {
    // Clearing first lets the same popup be filled again without doubling its buttons.
    popup.removeAllControls();
    for (int i = 0; i < static_cast<int>(SpecialLinetypes().size()); ++i)
        popup.insertControl(std::make_shared<CControlButtonSpecLineType>(&popup, i));
}
