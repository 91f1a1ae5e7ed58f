#pragma once
// A line by two points, with its length and angle on the panel: a committed length or angle
// holds for the following lines until the command ends.

#include "kernel_api/commands/panel_drawing_command.h"

// The end of a line from start towards the pointer: a fixed length (above 0) and a fixed angle
// (degrees) replace what the pointer gives.
DrawingPoint LineEnd(DrawingPoint start, DrawingPoint pointer, double length, std::optional<double> angle);

// The axis direction (0, 90, 180 or -90 degrees) nearest to the way from start to pointer.
double NearestAxisAngle(DrawingPoint start, DrawingPoint pointer);

class CLineRun : public CPanelCommandRun {
public:
    using CPanelCommandRun::CPanelCommandRun;
    void ShowPanel() override;
    bool OnPanelValue(int controlId) override;
    void OnPoint(int page, DrawingPoint point) override;
    unsigned PromptMessage() const override;
    std::optional<ElementGeometry> PreviewAt(DrawingPoint pointer) const override;
    // Options on the automatic toolbar: the chain (sticky), the axis and the angle with its
    // fixed values (held).
    ui::LResult OnCommand(ui::WParam wParam, ui::LParam lParam) override;
    void OnAutoMenuButton(int key, int, int, CZRView*, int) override;
    void OnStickyButton(int key) override;
    void OnEnded(CZRView* view) override;
    bool Chains() const { return m_chain; }
    bool AlongAxis() const { return m_alongAxis; }
    std::optional<double> FixedAngle() const { return m_angle; }

protected:
    void FillPage(CSettingsPage& page) override;

private:
    // Where the line from the start ends with the pointer here.
    DrawingPoint EndTowards(DrawingPoint pointer) const;
    void AddLine(DrawingPoint end);
    void ShowOwnControls();
    void ShowOptions();
    void SetAlongAxis(bool on);

    // Horizontal or vertical: the line keeps to the axis nearest the pointer.
    CCommandPanelControl m_axisLabel;
    CCommandPanelControl m_axisCheck;
    bool m_alongAxis = false;
    bool m_chain = false;

    std::optional<DrawingPoint> m_start;
    int m_page = 0;
    double m_length = 0; // 0: the pointer gives it
    std::optional<double> m_angle;
};

using CLineCommand = CPanelDrawingCommand<CLineRun>;
