// The tools engine hands document changes to the panes that follow the active drawing.
#include "frame/document_pane.h"
#include "frame/frame_ids.h"
#include "frame/frame_tools_engine.h"

#include "platform/ui/window.h"

#include <array>

namespace {

// In this order: the property window, the macro and variables panes, the PDM assembly pane.
constexpr std::array<unsigned, 4> kDocumentPanes = {frameid::PaneProperties, frameid::PaneMacro,
                                                    frameid::PaneVariables, frameid::PanePdmAssembly};

template <typename Call>
void ForEachDocumentPane(const CFrameToolsEngine& engine, Call call) {
    for (unsigned id : kDocumentPanes)
        if (auto* pane = dynamic_cast<IZRDocumentPane*>(engine.GetPaneWindow(id)))
            call(*pane);
}

} // namespace

void CFrameToolsEngine::OnActiveDocumentChanged(CVek32Doc* previous, CVek32Doc* current) {
    ForEachDocumentPane(*this, [&](IZRDocumentPane& p) { p.OnActiveDocumentChanged(previous, current); });
}

void CFrameToolsEngine::OnDocumentClosed(CVek32Doc* document) {
    ForEachDocumentPane(*this, [&](IZRDocumentPane& p) { p.OnDocumentClosed(document); });
}
