#pragma once
// The properties of an element: the selected element's page in the property window, or, without
// a selection, the page of the element the next click picks. Each change is one undo step.

#include "kernel_api/commands/panel_drawing_command.h"
#include "kernel_api/drawing/drawing_content.h"

class CPropertiesRun : public CPanelCommandRun {
public:
    using CPanelCommandRun::CPanelCommandRun;
    void ShowPanel() override;
    bool OnPanelValue(int) override { return false; }
    void OnPoint(int page, DrawingPoint point) override;
    unsigned PromptMessage() const override;
    std::optional<ElementGeometry> PreviewAt(DrawingPoint) const override { return std::nullopt; }

protected:
    void FillPage(CSettingsPage& page) override;

private:
    // The page's fields write into the element's geometry, which then replaces the element's.
    void Apply();

    ElementId m_element = 0;
    ElementGeometry m_geometry;
    std::vector<double*> m_values;
};

using CPropertiesCommand = CPanelDrawingCommand<CPropertiesRun>;
