/*
 * Draws lines from a start point to an end worked out from the pointer and any fixed length or
 * angle. The first point sets m_start; a second point, or a length and angle that are both fixed,
 * leads to AddLine, which stores the line and, in a chain, starts the next one at its end. Preview
 * and second point both go through EndTowards, so they agree. The panel, the settings page, the
 * toolbar and the check box change the held values that the following points use.
 */
#include "kernel_api/commands/line_command.h"

#include "kernel_api/automenu.h"
#include "kernel_api/commands/drawing_command_ids.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/messages.h"
#include "kernel_api/ostrel_server_app_proxy.h"

#include <QtMath>

#include <cmath>

using namespace drawcmd;

// Works in polar form, so a fixed angle turns the line but keeps the pointer's distance. From (0,
// 0) with the pointer at (3, 4), length 10 alone gives about (6, 8), and angle 90 alone gives
// about (0, 5).
DrawingPoint LineEnd(DrawingPoint start, DrawingPoint pointer, double length, std::optional<double> angle) {
    const double dx = pointer.x - start.x, dy = pointer.y - start.y;
    const double radians = angle ? qDegreesToRadians(*angle) : std::atan2(dy, dx);
    const double distance = length > 0 ? length : std::hypot(dx, dy);
    return {start.x + distance * std::cos(radians), start.y + distance * std::sin(radians)};
}

double NearestAxisAngle(DrawingPoint start, DrawingPoint pointer) {
    const double angle = qRadiansToDegrees(std::atan2(pointer.y - start.y, pointer.x - start.x));
    // Rounds in quarter turns: 30 degrees gives 0, 50 gives 90 and -100 gives -90. An angle of
    // -170 gives -180, the same direction as 180.
    return std::round(angle / 90) * 90;
}

void CLineRun::ShowOwnControls() {
    CManipPanelProxy* manip = ManipPanel();
    if (!manip)
        return;
    manip->ClearControls();
    manip->AddLabel(&m_axisLabel);
    manip->SetLabelText(m_axisLabel.control(), ZRGetMessage(MsgHorizontalOrVertical));
    manip->AddCheckBox(&m_axisCheck);
    manip->SetChecked(m_axisCheck.control(), m_alongAxis);
    // The panel is fetched again when the box is used, since it may be gone by then.
    m_axisCheck.accepted = [this] {
        if (CManipPanelProxy* panel = ManipPanel())
            SetAlongAxis(panel->IsChecked(m_axisCheck.control()));
    };
}

namespace {

struct AngleOption {
    int command;
    int key;
    double degrees;
};
constexpr AngleOption kAngles[] = {
    {OptionAngle0, '0', 0}, {OptionAngle45, '4', 45}, {OptionAngle90, '9', 90}, {OptionAngle135, '1', 135}};
constexpr int kIconChain = 101, kIconAxis = 102, kIconAngle = 103;
constexpr int kFirstOptionText = 8401; // + 10000: the resource texts of the options

// A range test is enough because the option ids run without gaps from OptionChain to
// OptionAngle135; a new option has to fall inside that range.
bool IsOption(unsigned id) {
    return id >= static_cast<unsigned>(OptionChain) && id <= static_cast<unsigned>(OptionAngle135);
}

} // namespace

void CLineRun::ShowOptions() {
    AutoToolBarProxy* bar = Panel()->GetAutoToolBarProxy();
    if (!bar)
        return;
    bar->SetAutomenuMode(1);
    bar->RemoveAllButtons();
    bar->AddButton(new TSingleButton(OptionChain, kIconChain, KeyChain, TAutomenuState::kSticky | CursorChain,
                                     kFirstOptionText));
    bar->AddButton(new TSingleButton(OptionAxis, kIconAxis, KeyAxis, 0, kFirstOptionText + 1));
    std::vector<TAutomenuState> angles;
    for (std::size_t i = 0; i < std::size(kAngles); ++i) {
        TAutomenuState state;
        state.key = kAngles[i].key;
        // Offsets 0 to 2 belong to the chain, axis and angle buttons, so the fixed angles take
        // 8404 to 8407 in the order of kAngles.
        state.textId = kFirstOptionText + 3 + static_cast<int>(i);
        state.commandId = kAngles[i].command;
        angles.push_back(state);
    }
    bar->AddButton(new TOptionsButton(OptionAngle, kIconAngle, KeyFreeAngle, 0, kFirstOptionText + 2, {},
                                      ZRGetMessage(MsgFixedAngle), std::move(angles)));
    for (const auto [command, icon] :
         {std::pair{OptionChain, kIconChain}, {OptionAxis, kIconAxis}, {OptionAngle, kIconAngle}})
        bar->SetButtonImage(icon, command);
    // The buttons have just been rebuilt, so the axis button gets its check mark back from
    // m_alongAxis.
    bar->SetButtonCheckStyle(bar->FindButton(OptionAxis), m_alongAxis ? kButtonCheckStyle : 0, 0);
    bar->Invalidate();
}

// Check box and toolbar button show the same setting, so both are updated whichever of them was
// used.
void CLineRun::SetAlongAxis(bool on) {
    m_alongAxis = on;
    if (CManipPanelProxy* panel = ManipPanel())
        panel->SetChecked(m_axisCheck.control(), on);
    if (AutoToolBarProxy* bar = Panel()->GetAutoToolBarProxy()) {
        bar->SetButtonCheckStyle(bar->FindButton(OptionAxis), on ? kButtonCheckStyle : 0, 0);
        bar->Invalidate();
    }
}

ui::LResult CLineRun::OnCommand(ui::WParam wParam, ui::LParam lParam) {
    const unsigned id = ui::loWord(wParam);
    if (!IsOption(id))
        return CPanelCommandRun::OnCommand(wParam, lParam);
    // The chain pressed again lets go of it.
    if (id == static_cast<unsigned>(OptionChain) && m_chain) {
        Panel()->FinishAutoToolBarStickyButton(m_view);
        Panel()->ResetAutoToolBarStickyButton();
        ShowPrompt();
        return 1;
    }
    Panel()->ExecuteAutoMenuCommand(id, m_view);
    return 1;
}

void CLineRun::OnAutoMenuButton(int key, int, int, CZRView*, int) {
    if (key == KeyAxis) {
        SetAlongAxis(!m_alongAxis);
        return;
    }
    if (key == KeyFreeAngle) {
        // An empty m_angle leaves the angle to the pointer, whereas a held 0 fixes it. The panel
        // shows 0 in both cases.
        m_angle.reset();
        ShowNumber(PanelAngle, 0);
        return;
    }
    for (const AngleOption& option : kAngles)
        if (option.key == key) {
            m_angle = option.degrees;
            ShowNumber(PanelAngle, option.degrees);
        }
}

void CLineRun::OnStickyButton(int key) {
    // The only place where m_chain changes; a key other than KeyChain switches the chain off.
    m_chain = key == KeyChain;
}

void CLineRun::OnEnded(CZRView* view) {
    OstrelServerAppProxy* application = Panel();
    application->FinishAutoToolBarStickyButton(m_view);
    application->ResetAutoToolBarStickyButton();
    if (AutoToolBarProxy* bar = application->GetAutoToolBarProxy()) {
        bar->RemoveAllButtons();
        bar->Invalidate();
    }
    // The base class ends the run last, after the toolbar has been cleared of this command's
    // options.
    CPanelCommandRun::OnEnded(view);
}

void CLineRun::FillPage(CSettingsPage& page) {
    AddPageNumber(PanelLength, ZRGetMessage(MsgLength), 0, kMaxPageSide, [this](double length) {
        m_length = length;
        Panel()->SetSyspanelDouble(m_document, PanelLength, length, -1);
    });
    AddPageNumber(PanelAngle, ZRGetMessage(MsgAngle), -360, 360, [this](double angle) {
        m_angle = angle;
        Panel()->SetSyspanelDouble(m_document, PanelAngle, angle, -1);
    });
    // The indexes follow the order of the AddPageNumber calls above: 0 is the length, 1 the angle.
    page.SetNumber(0, m_length);
    page.SetNumber(1, m_angle.value_or(0));
}

void CLineRun::ShowPanel() {
    Panel()->SetSyspanelControls({{PanelLayer, 0, 0},
                                  {PanelColour, 0, 0},
                                  {PanelLineType, 0, 0},
                                  {PanelLengthIcon, 218, 0},
                                  {PanelLength, 0, 0},
                                  {PanelAngleIcon, 1327, 0},
                                  {PanelAngle, 0, 0}});
    ShowStyle();
    ShowNumber(PanelLength, m_length);
    ShowNumber(PanelAngle, m_angle.value_or(0));
    ShowOwnControls();
    ShowOptions();
}

bool CLineRun::OnPanelValue(int controlId) {
    if (controlId != PanelLength && controlId != PanelAngle)
        return false;
    const std::optional<double> value = PanelNumber(controlId);
    if (!value)
        return true;
    // A length of 0 or less gives the length back to the pointer, while any angle, 0 included,
    // becomes fixed.
    if (controlId == PanelLength)
        m_length = std::max(*value, 0.0);
    else
        m_angle = *value;
    // Both given after the first point: the line is complete.
    if (m_start && m_length > 0 && m_angle)
        AddLine(LineEnd(*m_start, *m_start, m_length, m_angle));
    return true;
}

void CLineRun::OnPoint(int page, DrawingPoint point) {
    if (!m_start) {
        m_start = point;
        m_page = page;
        // With both values fixed the pointer has no influence, so the start stands in for it.
        // Length 10 and angle 90 turn a single point at (5, 5) into a line to about (5, 15).
        if (m_length > 0 && m_angle)
            AddLine(LineEnd(point, point, m_length, m_angle));
        return;
    }
    const DrawingPoint end = EndTowards(point);
    // A line without extent is not stored, and the start stays set for another try.
    if (end == *m_start)
        return;
    AddLine(end);
}

DrawingPoint CLineRun::EndTowards(DrawingPoint pointer) const {
    // A fixed angle takes precedence over the axis option. m_start must be set here, which both
    // callers check.
    std::optional<double> angle = m_angle;
    if (!angle && m_alongAxis)
        angle = NearestAxisAngle(*m_start, pointer);
    return LineEnd(*m_start, pointer, m_length, angle);
}

unsigned CLineRun::PromptMessage() const {
    return m_start ? (m_chain ? MsgChainNext : MsgLineEnd) : MsgLineStart;
}

std::optional<ElementGeometry> CLineRun::PreviewAt(DrawingPoint pointer) const {
    if (!m_start)
        return std::nullopt;
    return DrawingLine{*m_start, EndTowards(pointer)};
}

void CLineRun::AddLine(DrawingPoint end) {
    // Needs m_start to be set, and copies it because the reset below, or the chain, replaces it.
    const DrawingPoint start = *m_start;
    m_start.reset();
    // A chain goes on from the end of this line.
    if (m_chain)
        m_start = end;
    AddElement(m_page, DrawingLine{start, end}, UndoLine);
    // The panel gets the measured values, but m_length and m_angle stay as they were. A line from
    // (0, 0) to (0, -5) shows length 5 and angle -90.
    const double length = std::hypot(end.x - start.x, end.y - start.y);
    const double angle = qRadiansToDegrees(std::atan2(end.y - start.y, end.x - start.x));
    ShowNumber(PanelLength, length);
    ShowNumber(PanelAngle, angle);
}
