/*
 * Carries out a queued request, found by its number: closing the marked drawings, or acting on one
 * element of one drawing. A request's drawing pointer is first compared with the open drawings,
 * since the drawing may have closed while the request waited; then its element is looked up, and
 * only then does the action run. The result is 0 when the request, the template, the drawing or
 * the element is not found.
 */
#include "app/delayed_actions.h"
#include "app/vek32_app.h"

#include "kernel_api/documents/delayed_action_param.h"
#include "kernel_api/documents/element_properties.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_3d_gateway.h"
#include "kernel_api/documents/zr_tab_view.h"
#include "kernel_api/global_container.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "platform/ui/doc_template.h"
#include "platform/ui/messages.h"
#include "platform/ui/window.h"

#include <algorithm>

namespace {

constexpr unsigned kShowSelection = 8002;

std::vector<CVek32Doc*> Drawings(const ui::DocTemplate& docTemplate) {
    std::vector<CVek32Doc*> drawings;
    for (ui::Document* document : docTemplate.GetDocuments())
        if (auto* drawing = dynamic_cast<CVek32Doc*>(document))
            drawings.push_back(drawing);
    return drawings;
}

bool Contains(const std::vector<CVek32Doc*>& drawings, const CVek32Doc* drawing) {
    return std::find(drawings.begin(), drawings.end(), drawing) != drawings.end();
}

int CloseMarkedDrawings(const ui::DocTemplate& docTemplate) {
    std::vector<CVek32Doc*> closing;
    for (CVek32Doc* drawing : Drawings(docTemplate)) {
        if (!drawing->IsFlagSet(kFlagCloseRequested))
            continue;
        // The mark is dropped before the checks, so a drawing that may not close, or whose user
        // cancels, is not asked again until it is marked anew.
        drawing->SetDocFlag(kFlagCloseRequested, false);
        // The order matters: the save question comes last, so nobody is asked to save a drawing
        // that a running command or the 3D side keeps open.
        if (!drawing->GetCurrentCommand(false) && CZRComMan_Is3D::GetIs3D()->CanCloseDocument(drawing) &&
            drawing->SaveModified())
            closing.push_back(drawing);
    }
    // A save question may have closed others meanwhile.
    for (CVek32Doc* drawing : closing)
        if (Contains(Drawings(docTemplate), drawing))
            drawing->OnCloseDocument();
    // The result is 1 even when no drawing closed: the request itself was handled.
    return 1;
}

CZRView* ActiveViewOf(const CVek32Doc& drawing) {
    // The first view stands for the drawing; null when it has none.
    return drawing.GetViews().empty() ? nullptr : drawing.GetViews().front();
}

void Select(CVek32Doc& drawing, ElementId element) {
    drawing.GetStoreSelection().clear();
    drawing.GetStoreSelection().push_back(element);
    drawing.DisplaySelectorState(false, false);
}

void SelectAndShow(CVek32Doc& drawing, ElementId element) {
    CZRView* view = ActiveViewOf(drawing);
    if (!view)
        return;
    // The selection is set before the page changes and the command goes out, so both act with the
    // element already selected.
    Select(drawing, element);
    const auto place = drawing.GetDrawing().findElement(element);
    // Pages switch only in a tabbed 2D view and only for a known, different page: an element on
    // page 2 with page 0 showing brings page 2 forward, while a page of -1 changes nothing.
    if (auto* pages = dynamic_cast<CZRTabView*>(view);
        pages && view->Is2DDrawing() && place && place->page >= 0 && pages->GetActivePage() != place->page)
        pages->SetActivePage(place->page);
    if (ui::Window* main = ui::mainWindow())
        main->send(ui::msg::Command, kShowSelection);
}

// A detail drawing is a new drawing made from a copy of the fragment's; opening and editing in
// place open (or bring forward) the fragment's own drawing, whose changes the fragment shows
// once it is saved.
void ActOnFragment(int kind, const DrawingFragment& fragment) {
    CVek32App* app = GetVek32App();
    if (!app)
        return;
    if (kind == DelayedActionParam::MakeDetail)
        app->NewDocumentFromPrototype(fragment.path);
    else
        app->OpenDocumentFile(fragment.path);
}

} // namespace

int ProcessDelayedAction(ui::WParam number) {
    const std::optional<DelayedActionParam> request = DelayedActionParam::Poke(number);
    if (!request || request->kind == DelayedActionParam::None)
        return 0;
    OstrelServerAppProxy* proxy = GlobalContainer::Instance().Application();
    const ui::DocTemplate* docTemplate = proxy ? proxy->GetDocTemplate() : nullptr;
    if (!docTemplate)
        return 0;
    // Taken before the lookup below, because closing goes by the drawings' own marks and uses
    // neither the request's drawing nor its element.
    if (request->kind == DelayedActionParam::CloseMarked)
        return CloseMarkedDrawings(*docTemplate);
    // The drawing is looked for among the open ones before it is touched.
    const std::vector<CVek32Doc*> drawings = Drawings(*docTemplate);
    const auto found = std::find(drawings.begin(), drawings.end(), request->document);
    if (found == drawings.end() || !(*found)->GetObjectByID(request->element))
        return 0;
    CVek32Doc& drawing = **found;
    const ElementId element = request->element;
    switch (request->kind) {
    case DelayedActionParam::Delete:
        drawing.DeleteElements({element}, 0);
        break;
    case DelayedActionParam::SelectAndShow:
        SelectAndShow(drawing, element);
        break;
    case DelayedActionParam::EditProperties:
        // Every element of these drawings is a 2D element: it edits its own properties.
        drawing.GetStoreSelection().clear();
        EditElementProperties(drawing, element);
        break;
    case DelayedActionParam::Select:
        if (ActiveViewOf(drawing))
            Select(drawing, element);
        break;
    case DelayedActionParam::MakeDetail:
    case DelayedActionParam::OpenFragment:
    case DelayedActionParam::EditInPlace:
        // Only a fragment element has a drawing to act on; any other element is left alone.
        if (const DrawingElement* e = drawing.GetDrawing().element(element))
            if (const auto* fragment = std::get_if<DrawingFragment>(&e->geometry))
                ActOnFragment(request->kind, *fragment);
        break;
    default:
        break;
    }
    // A result of 1 says that the drawing and element were found, not that something changed: a
    // drawing without a view, a non-fragment element or an unknown kind gets here too.
    return 1;
}
