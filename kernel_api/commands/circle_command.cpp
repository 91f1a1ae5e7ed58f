/*
 * Draws circles in two steps: the first point sets m_centre, then a radius finishes the circle.
 * The radius comes from a second point, the panel's length field or the diameter edit. Both fields
 * set m_radius, which stays for later circles, while a measured radius goes straight to AddCircle
 * and is not kept. AddCircle needs a centre and clears it, so the next point starts a new circle.
 */
#include "kernel_api/commands/circle_command.h"

#include "kernel_api/commands/drawing_command_ids.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/messages.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "platform/ui/messages.h"

#include <cmath>

using namespace drawcmd;

void CCircleRun::ShowPanel() {
    Panel()->SetSyspanelControls({{PanelLayer, 0, 0},
                                  {PanelColour, 0, 0},
                                  {PanelLineType, 0, 0},
                                  {PanelLengthIcon, 218, 0},
                                  {PanelLength, 0, 0}});
    ShowStyle();
    ShowNumber(PanelLength, m_radius);
    ShowOwnControls();
}

void CCircleRun::FillPage(CSettingsPage& page) {
    AddPageNumber(PanelLength, ZRGetMessage(MsgRadius), 0, kMaxPageSide, [this](double radius) {
        m_radius = radius;
        Panel()->SetSyspanelDouble(m_document, PanelLength, radius, -1);
        if (CManipPanelProxy* manip = ManipPanel())
            manip->SetValue(m_diameter.control(), m_document, 2 * radius, -1);
    });
    page.SetNumber(0, m_radius);
}

void CCircleRun::ShowOwnControls() {
    CManipPanelProxy* manip = ManipPanel();
    if (!manip)
        return;
    manip->ClearControls();
    manip->AddLabel(&m_diameterLabel);
    manip->SetLabelText(m_diameterLabel.control(), ZRGetMessage(MsgDiameter));
    manip->AddEdit(&m_diameter);
    manip->SetValue(m_diameter.control(), m_document, 2 * m_radius, -1);
    // Typing only pends; Enter or leaving the field commits.
    m_diameter.keyDown = [this](unsigned key) {
        if (key == ui::key::Return)
            CommitDiameter();
        return false;
    };
    // Enter followed by leaving the field commits twice. If the first commit added a circle,
    // m_centre is empty by the second, so no duplicate is drawn.
    m_diameter.focusLost = [this] { CommitDiameter(); };
}

void CCircleRun::CommitDiameter() {
    CManipPanelProxy* manip = ManipPanel();
    double diameter = 0;
    if (!manip || !manip->GetValue(m_diameter.control(), &diameter, nullptr))
        return;
    // A diameter of 30 gives radius 15. A negative entry becomes 0, which hands the radius back to
    // the second point.
    m_radius = std::max(diameter, 0.0) / 2;
    ShowNumber(PanelLength, m_radius);
    if (m_centre && m_radius > 0)
        AddCircle(m_radius);
}

bool CCircleRun::OnPanelValue(int controlId) {
    if (controlId != PanelLength)
        return false;
    if (const std::optional<double> value = PanelNumber(controlId)) {
        m_radius = std::max(*value, 0.0);
        if (CManipPanelProxy* manip = ManipPanel())
            manip->SetValue(m_diameter.control(), m_document, 2 * m_radius, -1);
        if (m_centre && m_radius > 0)
            AddCircle(m_radius);
    }
    // The control counts as handled even when no number could be read; m_radius then keeps its
    // value.
    return true;
}

void CCircleRun::OnPoint(int page, DrawingPoint point) {
    if (!m_centre) {
        m_centre = point;
        m_page = page;
        // With a radius already held, one point is enough for a whole circle.
        if (m_radius > 0)
            AddCircle(m_radius);
        return;
    }
    const double radius = std::hypot(point.x - m_centre->x, point.y - m_centre->y);
    // A second point on the centre itself is ignored and the centre stays set. Centre (10, 10) and
    // point (13, 14) give radius 5.
    if (radius > 0)
        AddCircle(radius);
}

void CCircleRun::AddCircle(double radius) {
    // Copied first, because the reset below empties m_centre.
    const DrawingPoint centre = *m_centre;
    m_centre.reset();
    AddElement(m_page, DrawingCircle{centre, radius}, UndoCircle);
    ShowNumber(PanelLength, radius);
    if (CManipPanelProxy* manip = ManipPanel())
        manip->SetValue(m_diameter.control(), m_document, 2 * radius, -1);
}

unsigned CCircleRun::PromptMessage() const {
    return m_centre ? MsgCirclePoint : MsgCircleCentre;
}

std::optional<ElementGeometry> CCircleRun::PreviewAt(DrawingPoint pointer) const {
    if (!m_centre)
        return std::nullopt;
    return DrawingCircle{*m_centre, std::hypot(pointer.x - m_centre->x, pointer.y - m_centre->y)};
}
