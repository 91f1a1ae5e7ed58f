/*
 * Runs panel-driven drawing commands inside a view. StartRun keeps a run per view in a shared map,
 * makes it the view's command, then shows its panel, settings page and prompt. Mouse messages
 * enter through OnViewInput and become previews or picked points, while panel values enter through
 * OnCommand; derived commands turn both into changes to the document, and AddElement stores a new
 * element. Ending a run only detaches it from the view: the object stays in the map until the next
 * run in that view replaces it.
 */
#include "kernel_api/commands/panel_drawing_command.h"

#include "kernel_api/commands/drawing_command_ids.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_tab_view.h"
#include "kernel_api/drawing/line_types.h"
#include "kernel_api/global_container.h"
#include "kernel_api/kernel_ui_calls.h"
#include "kernel_api/messages.h"
#include "kernel_api/number_text.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "kernel_api/status_progress.h"

#include <map>

namespace {

std::map<const CZRView*, std::unique_ptr<CPanelCommandRun>>& Runs() {
    static std::map<const CZRView*, std::unique_ptr<CPanelCommandRun>> runs;
    return runs;
}

} // namespace

// The previous run must leave the view before the map assignment destroys it, or the view would
// still point at it. ShowPanel comes before ShowPage because a command may settle there what its
// page will show.
void StartRun(CZRView* view, std::unique_ptr<CPanelCommandRun> run) {
    if (CPanelCommandRun* previous = RunOf(view))
        previous->End();
    CPanelCommandRun* started = run.get();
    Runs()[view] = std::move(run);
    view->SetCommand(started);
    started->ShowPanel();
    started->ShowPage();
    started->ShowPrompt();
}

// An ended run can still be in the map, so finding it is not enough: the view must also hold that
// same object as its command.
CPanelCommandRun* RunOf(const CZRView* view) {
    const auto it = Runs().find(view);
    return it != Runs().end() && view->GetCommand() == it->second.get() ? it->second.get() : nullptr;
}

CPanelCommandRun::CPanelCommandRun(unsigned commandId, CZRView* view, CVek32Doc* document)
    : m_view(view), m_document(document), m_commandId(commandId) {}

CPanelCommandRun::~CPanelCommandRun() {
    PopPage();
}

void CPanelCommandRun::ShowPage() {
    ui::Window* parent = ui::mainWindow();
    // A page already shown is kept as it is; to rebuild it, call PopPage first. Without a main
    // window the command runs with no page.
    if (!parent || m_page)
        return;
    auto page = std::make_unique<CSettingsPage>(ZRGetMessage(m_commandId));
    if (!page->CreatePage(parent))
        return;
    // Must be set before FillPage, since AddPageNumber adds nothing while m_page is null.
    m_page = std::move(page);
    FillPage(*m_page);
    m_page->SetDocument(m_document);
    Panel()->PushPropertyForm(m_page.get(), m_document, true);
}

void CPanelCommandRun::AddPageNumber(int controlId, const QString& label, double minimum, double maximum,
                                     std::function<void(double)> onChange) {
    if (m_page)
        m_pageFields[controlId] = m_page->AddNumber(label, minimum, maximum, std::move(onChange));
}

void CPanelCommandRun::PopPage() {
    if (!m_page)
        return;
    // Its window goes with the command.
    m_page->SetToBeDestroyed(true);
    // At the program's end the application may be gone before the command.
    OstrelServerAppProxy* application = GlobalContainer::Instance().Application();
    // The page is popped only when it is on top, so another form lying above it is not removed by
    // mistake. This has to happen while the page still exists.
    if (application && application->GetTopPropertyForm() == m_page.get())
        application->PopPropertyForm();
    m_page.reset();
    // Field indexes count within one page and would name the wrong fields on the next.
    m_pageFields.clear();
}

// Does nothing once the view has moved on to another command, so a late call cannot stop that one.
void CPanelCommandRun::End() {
    if (m_view->GetCommand() == this)
        m_view->SetCommand(nullptr);
}

void CPanelCommandRun::OnEnded(CZRView*) {
    if (CManipPanelProxy* manip = ManipPanel())
        manip->ClearControls();
    PopPage();
    ClearPreview();
    if (StatusLineProxy* line = KernelStatusLine()) {
        line->SetPrompt(QString(), 0);
        line->SetX(QString(), true, 0);
        line->SetY(QString(), true, 0);
    }
}

void CPanelCommandRun::ShowPrompt() const {
    out_prompt(ZRGetMessage(PromptMessage()));
    ClearPreview(); // the next move shows what follows
}

void CPanelCommandRun::ShowPointer(const ViewPoint& at) const {
    if (StatusLineProxy* line = KernelStatusLine()) {
        line->SetX(CDockFormEdit::FloatFormat(at.point.x, 0, m_document), true, 0);
        line->SetY(CDockFormEdit::FloatFormat(at.point.y, 0, m_document), true, 0);
    }
    auto* view = dynamic_cast<CZRTabView*>(m_view);
    if (!view)
        return;
    // An empty preview is passed on too; it wipes the shape left by an earlier move.
    const std::optional<ElementGeometry> preview = PreviewAt(at.point);
    view->SetPreview(preview ? std::optional<ViewPreview>(ViewPreview{at.page, *preview}) : std::nullopt);
}

void CPanelCommandRun::ClearPreview() const {
    if (auto* view = dynamic_cast<CZRTabView*>(m_view))
        view->SetPreview(std::nullopt);
}

CManipPanelProxy* CPanelCommandRun::ManipPanel() const {
    return Panel()->GetFirstManipPanel();
}

ui::LResult CPanelCommandRun::OnCommand(ui::WParam wParam, ui::LParam) {
    return OnPanelValue(static_cast<int>(ui::loWord(wParam))) ? 1 : 0;
}

bool CPanelCommandRun::OnViewInput(CZRView*, const ui::Message& m) {
    // Tested before the payload, so a right click ends the command even when it carries no point.
    if (m.id == ui::msg::RButtonDown) {
        End();
        return true;
    }
    const auto* at = ui::payloadAs<ViewPoint>(m);
    if (!at)
        return false;
    if (m.id == ui::msg::MouseMove) {
        ShowPointer(*at);
        return false; // the view may use the move too
    }
    if (m.id != ui::msg::LButtonDown)
        return false;
    OnPoint(at->page, at->point);
    // OnPoint may have ended the run, and its prompt must not reappear then. The object is still
    // there to ask after End, because the map keeps it.
    if (m_view->GetCommand() == this)
        ShowPrompt();
    return true;
}

OstrelServerAppProxy* CPanelCommandRun::Panel() const {
    // Without a program the kernel's own answers: no panel.
    static OstrelServerAppProxy none;
    OstrelServerAppProxy* application = GlobalContainer::Instance().Application();
    return application ? application : &none;
}

std::optional<double> CPanelCommandRun::PanelNumber(int controlId) const {
    const PanelData data = Panel()->GetSyspanelControlData(controlId);
    const auto* value = std::get_if<SysPanelValue>(&data);
    return value ? std::optional<double>(value->value) : std::nullopt;
}

void CPanelCommandRun::ShowNumber(int controlId, double value) const {
    Panel()->SetSyspanelDouble(m_document, controlId, value, -1);
    // The page is updated through SetNumber, which stays silent, so showing a value does not come
    // back as a user's change.
    if (const auto it = m_pageFields.find(controlId); m_page && it != m_pageFields.end())
        m_page->SetNumber(it->second, value);
}

ElementStyle CPanelCommandRun::PanelStyle() const {
    // What the panel does not say stays as the drawing has it.
    ElementStyle style = m_document->GetDrawing().content().current;
    int value = -1;
    // The layer is taken only if the panel answers and the document has a layer of that number.
    if (Panel()->GetSyspanelInt(drawcmd::PanelLayer, &value) >= 0 && m_document->GetLayer(value))
        style.layer = value;
    const PanelData colour = Panel()->GetSyspanelControlData(drawcmd::PanelColour);
    if (const int* chosen = std::get_if<int>(&colour))
        style.colour = *chosen;
    // Reset so that the layer number read above cannot pass for a line type if the next call
    // leaves the variable untouched.
    value = -1;
    Panel()->GetSyspanelInt(drawcmd::PanelLineType, &value);
    // The number must lie within both the style enumeration and the line type table. With counts
    // of 8 and 5, say, 4 is accepted and 5 keeps the current style.
    if (value >= 0 && value < std::min(kLineStyleCount, get_linetype_count()))
        style.lineStyle = static_cast<LineStyle>(value);
    return style;
}

void CPanelCommandRun::ShowStyle() const {
    const ElementStyle& current = m_document->GetDrawing().content().current;
    Panel()->SetSyspanelData(m_document, drawcmd::PanelLayer, current.layer);
    Panel()->SetSyspanelData(m_document, drawcmd::PanelColour, current.colour);
    const int lineType = int(current.lineStyle);
    // The line type is shown by name, and a style beyond the table shows an empty one.
    Panel()->SetSyspanelData(m_document, drawcmd::PanelLineType,
                             lineType < get_linetype_count() ? linetype()[lineType].name : QString());
}

// The style is read from the panel once, so the element and the current style for the next one
// agree. ShowPrompt comes last and clears the preview, which the real element now replaces.
void CPanelCommandRun::AddElement(int page, const ElementGeometry& geometry, const char* undoName) {
    Drawing& drawing = m_document->GetDrawing();
    const ElementStyle style = PanelStyle();
    drawing.beginUndoBlock(QString::fromUtf8(undoName));
    drawing.addElement(page, style, geometry);
    drawing.endUndoBlock();
    // The next element starts as this one was made.
    drawing.setCurrentStyle(style);
    m_document->OnDrawingChanged();
    ShowPrompt();
}
