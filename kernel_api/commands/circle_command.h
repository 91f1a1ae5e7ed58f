#pragma once
// A circle by centre and radius: the radius comes from a second point or from the panel, where
// a committed radius holds for the following circles.

#include "kernel_api/commands/panel_drawing_command.h"

class CCircleRun : public CPanelCommandRun {
public:
    using CPanelCommandRun::CPanelCommandRun;
    void ShowPanel() override;
    bool OnPanelValue(int controlId) override;
    void OnPoint(int page, DrawingPoint point) override;
    unsigned PromptMessage() const override;
    std::optional<ElementGeometry> PreviewAt(DrawingPoint pointer) const override;

protected:
    void FillPage(CSettingsPage& page) override;

private:
    void AddCircle(double radius);
    void ShowOwnControls();
    // The diameter edit's value becomes the radius.
    void CommitDiameter();

    CCommandPanelControl m_diameterLabel;
    CCommandPanelControl m_diameter;

    std::optional<DrawingPoint> m_centre;
    int m_page = 0;
    double m_radius = 0; // 0: a second point gives it
};

using CCircleCommand = CPanelDrawingCommand<CCircleRun>;
