#include "kernel_api/commands/circle_command.h"

#include "kernel_api/commands/drawing_command_ids.h"
#include "kernel_api/ostrel_server_app_proxy.h"

#include <cmath>

using namespace drawcmd;

void CCircleRun::ShowPanel() {
    Panel()->ShowSyspanelSet(PanelSetBasic);
    ShowNumber(PanelLength, m_radius);
}

bool CCircleRun::OnPanelValue(int controlId) {
    if (controlId != PanelLength)
        return false;
    if (const std::optional<double> value = PanelNumber(controlId)) {
        m_radius = std::max(*value, 0.0);
        if (m_centre && m_radius > 0)
            AddCircle(m_radius);
    }
    return true;
}

void CCircleRun::OnPoint(int page, DrawingPoint point) {
    if (!m_centre) {
        m_centre = point;
        m_page = page;
        if (m_radius > 0)
            AddCircle(m_radius);
        return;
    }
    const double radius = std::hypot(point.x - m_centre->x, point.y - m_centre->y);
    if (radius > 0)
        AddCircle(radius);
}

void CCircleRun::AddCircle(double radius) {
    const DrawingPoint centre = *m_centre;
    m_centre.reset();
    AddElement(m_page, DrawingCircle{centre, radius}, UndoCircle);
    ShowNumber(PanelLength, radius);
}
