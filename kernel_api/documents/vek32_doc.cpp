/*
 * Carries a drawing document from creation or opening through editing to saving and closing. A
 * prototype or file is read completely before it replaces m_drawing, so a failed read leaves the
 * current drawing in place. Code that edits the drawing then calls OnDrawingChanged, which renews
 * the error list through Regenerate before the views, the variable editor and the bird's-eye view
 * are told. Saving goes through WriteDrawing, which clears the modified state only on success.
 * Closing and destruction withdraw the document from the recovery copies, the program, its views
 * and the diagnostics window.
 */
#include "kernel_api/documents/vek32_doc.h"

#include <QDir>

#include "kernel_api/diagnostics/recovery_copies.h"
#include "kernel_api/documents/document_message_ids.h"
#include "kernel_api/documents/file_links.h"
#include "kernel_api/documents/zr_cmd_msg.h"
#include "kernel_api/documents/zr_doc_template.h"
#include "kernel_api/documents/zr_session_state.h"
#include "kernel_api/documents/zr_view.h"
#include "kernel_api/drafting_tables.h"
#include "kernel_api/drawing/drawing_check.h"
#include "kernel_api/drawing/grb_file.h"
#include "kernel_api/drawing/shipped_drawings.h"
#include "kernel_api/global_container.h"
#include "kernel_api/kernel_module.h"
#include "kernel_api/messages.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "kernel_api/status_progress.h"
#include "platform/core/program_folder.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/doc_template.h"

#include <QDir>

#include <algorithm>
#include <optional>

namespace {

// Drawings of the first formats name layers only by number: they get a table on opening, and
// the text font of new texts is the kernel's default.
DrawingContent WithLayers(DrawingContent content) {
    EnsureLayers(content);
    if (content.textFont.isEmpty())
        content.textFont = g_csDefaultFontName;
    return content;
}

// Null when no module is registered or it is of another type, so callers test the result before
// each use.
const VariableEditorProxy* VariableEditor() {
    return dynamic_cast<const VariableEditorProxy*>(GlobalContainer::Instance().VariableEditorModule());
}

void ShowFailure(const QString& message) {
    platform::ShowMessageBox(message, QString(), platform::MessageButtons::Ok, platform::MessageIcon::Error);
}

} // namespace

QString DefaultPrototypePath() {
    return platform::AppendProgramPath(QStringLiteral("%1/%2").arg(kPrototypesFolder, kDefaultPrototype));
}

// Bases are constructed before members, so m_drawing does not exist yet when ZRDocument receives
// it; that constructor may bind to it but must not read it.
CVek32Doc::CVek32Doc() : ZRDocument(m_drawing) {
    WatchModified();
}

// Called again after each whole replacement of m_drawing, so that the new drawing also reports to
// this document. Without a template there are no captions to update.
void CVek32Doc::WatchModified() {
    m_drawing.setModifiedObserver([this] {
        if (ui::DocTemplate* docTemplate = GetDocTemplate())
            docTemplate->UpdateFrameTitles(this);
    });
}

QString CVek32Doc::GetShortTitle() const {
    if (!m_shortTitle.isEmpty())
        return m_shortTitle;
    // "Part.GRB" gives "Part", as case is ignored. A title that is just ".grb" is kept, so
    // stripping never leaves an empty name.
    const QString& title = GetTitle();
    const QString extension = QStringLiteral(".grb");
    return title.endsWith(extension, Qt::CaseInsensitive) && title.size() > extension.size()
               ? title.chopped(extension.size())
               : title;
}

QString CVek32Doc::GetTitleMark() const {
    return IsModified() ? QStringLiteral(" *") : QString();
}

CVek32Doc::~CVek32Doc() {
    CZRRecoveryCopies::Instance().Forget(this);
    if (const VariableEditorProxy* editor = VariableEditor())
        editor->OnDocumentClosed(this);
    // The loop walks m_views itself, so Detach must not change that vector.
    for (CZRView* v : m_views)
        v->Detach();
    // Members are destroyed after this body, so m_errors is still alive while the window drops the
    // control that belongs to it.
    if (DiagnosticsWindowProxy* diagnostics = Diagnostics(); diagnostics && m_errors)
        diagnostics->DestroyControl(m_errors.get());
}

bool CVek32Doc::OnNewDocument() {
    const QString& chosen = NewDocumentPrototypeOverride();
    const GrbReadResult read = readGrbFile(chosen.isEmpty() ? DefaultPrototypePath() : chosen);
    if (!read.status.ok()) {
        ShowFailure(read.status.message);
        return false;
    }
    m_drawing = Drawing(WithLayers(*read.content));
    WatchModified();
    m_readOnly = false;
    // Forced, because the remembered revision belongs to the drawing just replaced and says
    // nothing about this one.
    Regenerate(true);
    return true;
}

bool CVek32Doc::OnOpenDocument(const QString& path) {
    // Three steps: the file read, the drawing put in place, and the check with its annotations. It
    // is optional so that the failure branch can end it early.
    std::optional<StatusProgress> progress(std::in_place, 3);
    const GrbReadResult read = readGrbFile(path);
    progress->Step();
    if (!read.status.ok()) {
        progress.reset(); // the message shows without the bar
        ShowFailure(read.status.message);
        return false;
    }
    m_drawing = Drawing(WithLayers(*read.content));
    WatchModified();
    const ZRCartulaAPI& pdm = ZRCartulaAPI::Instance();
    // The pending handle is taken only when it was announced for exactly this path. Otherwise the
    // handle is cleared, so none stays from an earlier drawing.
    m_cartulaHandle =
        pdm.NextOpenHandle().notNull() && pdm.NextOpenPath() == path ? pdm.NextOpenHandle() : CartulaHandle{};
    progress->Step();
    Regenerate(true);
    // The drawing's annotations come from its annotation list, which the program keeps.
    if (OstrelServerAppProxy* program = GlobalContainer::Instance().Application()) {
        ZRAnnotationList annotations;
        program->ReadAnnotationIndex(&annotations, path);
        SetAnnotations(annotations);
    }
    progress->Step();
    // An error copy counts as unsaved from the start, although nothing has been edited yet.
    if (const auto* drawings = dynamic_cast<const CZRDocTemplate*>(GetDocTemplate());
        drawings && drawings->IsOpeningErrorCopy())
        m_drawing.setModified(true);
    return true;
}

// A link not flagged as missing is tested by reading its whole file; the content read is dropped
// and only the status counts.
int CVek32Doc::CheckLinks() {
    const std::vector<FileLink> links = FileLinksOf(m_drawing.content(), GetPathName());
    QStringList broken;
    for (const FileLink& link : links) {
        if (link.flags & filelink::Missing)
            broken << ZRGetFormatMessage(msgid::LinkMissing).arg(link.path);
        else if (!readGrbFile(link.path).status.ok())
            broken << ZRGetFormatMessage(msgid::LinkUnreadable).arg(link.path);
    }
    // Fragments read their files again when these changed; the views show them as they are now.
    UpdateAllViews();
    // No links must be tested first: broken is empty then too, and the second branch would report
    // zero links in place.
    if (links.empty())
        platform::ShowMessageBox(ZRGetMessage(msgid::NoLinks), QString(), platform::MessageButtons::Ok,
                                 platform::MessageIcon::Information);
    else if (broken.isEmpty())
        platform::ShowMessageBox(ZRGetFormatMessage(msgid::LinksInPlace).arg(links.size()), QString(),
                                 platform::MessageButtons::Ok, platform::MessageIcon::Information);
    else
        platform::ShowMessageBox(ZRGetMessage(msgid::LinksBroken) + QStringLiteral("\n") + broken.join(u'\n'),
                                 QString(), platform::MessageButtons::Ok, platform::MessageIcon::Warning);
    // Zero stands both for a drawing without links and for one whose links can all be read.
    return int(broken.size());
}

bool CVek32Doc::OnSaveDocument(const QString& path) {
    // Cleared before the write, so the request lasts for one attempt, whether or not that
    // succeeds.
    m_forceSave = false;
    const GrbStatus status = WriteDrawing(path);
    if (!status.ok())
        ShowFailure(status.message);
    return status.ok();
}

ZRPDMHandle<ZRPDMProxy> CVek32Doc::GetNomenclatureObject() const {
    return ZRCartulaAPI::Instance().NomenclatureObjectOf(GetPathName(), m_cartulaHandle);
}

void CVek32Doc::OnCloseDocument() {
    CZRRecoveryCopies::Instance().Forget(this);
    if (OstrelServerAppProxy* proxy = GlobalContainer::Instance().Application()) {
        proxy->OnDocumentClosed(this);
        if (proxy->GetActiveDocument() == this)
            proxy->SetActiveDocument(nullptr);
    }
    // Comes last, after the program has let go of the document; nothing here touches the object
    // afterwards.
    ui::Document::OnCloseDocument();
}

// Reports failure only through the returned status; OnSaveDocument adds the message. On failure
// the drawing stays modified and its icon is left alone.
GrbStatus CVek32Doc::WriteDrawing(const QString& path, const std::function<bool()>& beforeCommit) {
    StatusProgress progress(1);
    const GrbStatus status = writeGrbFile(m_drawing.content(), path, beforeCommit);
    progress.Step();
    if (status.ok()) {
        m_drawing.setModified(false);
        m_imageManager.IconChanged();
    }
    return status;
}

namespace {

// The order must match the alternatives of the element geometry and the kIsA constants, because
// GetDisplayName indexes this array with the kind less kIsALine. A new geometry type needs its
// name at the same position.
const char* const kElementNames[] = {"Line", "Circle", "Arc", "Polyline", "Text", "Fragment"};

// The error a fault of the check gives: its message, kind and the element it is about.
errorData ErrorOf(const DrawingFault& fault, const CVek32Doc& document) {
    errorData error;
    error.code = static_cast<int>(fault.code);
    unsigned message = 0;
    errorData::GetStringByCode(error.code, &message, &error.kind);
    error.message = ZRGetMessage(message);
    error.elements = fault.elements;
    // The first element stands for the whole fault; 0 means that the fault names none.
    error.elementId = fault.elements.empty() ? 0 : fault.elements.front();
    error.elementName = document.GetDisplayName(error.elementId);
    error.elementIcon = kElementImage;
    return error;
}

} // namespace

DiagnosticsWindowProxy* CVek32Doc::Diagnostics() {
    OstrelServerAppProxy* proxy = GlobalContainer::Instance().Application();
    return proxy ? proxy->GetDiagnosticsWindow() : nullptr;
}

// Rebuilds the error container unless the drawing's revision is the one last checked. The
// remembered revision starts out empty, so the first call does the work even without always.
void CVek32Doc::Regenerate(bool always) {
    if (!always && m_regeneratedRevision == m_drawing.revision())
        return;
    m_regeneratedRevision = m_drawing.revision();
    if (!m_errors)
        m_errors = std::make_unique<ContainerErrors>(this);
    // Blocked elements that are gone stay in the set until the hidden-errors dialog drops them.
    const errorHiddenData& hidden = GetHiddenErrorCont();
    std::map<int, errorData>& errors = m_errors->Errors();
    errors.clear();
    // Keys run from 1 over the errors that are kept and are dealt out anew each time, so a key
    // does not identify the same error after the next run.
    int key = 0;
    for (const DrawingFault& fault : checkDrawing(m_drawing.content())) {
        errorData error = ErrorOf(fault, *this);
        // One blocked element is enough to hide a fault: with 7 blocked, a fault about 4 and 7 is
        // left out altogether.
        const bool blocked = std::any_of(error.elements.begin(), error.elements.end(),
                                         [this](ZRObjectID id) { return m_blocked.count(id) != 0; });
        if (!blocked && !hidden.Hides(error))
            errors.emplace(++key, std::move(error));
    }
    // Elements may have gone since the last run, so the selection is cut down to those that still
    // exist.
    std::erase_if(m_selection, [this](ZRObjectID id) { return !m_drawing.element(id); });
    DiagnosticsWindowProxy* diagnostics = Diagnostics();
    // The container is up to date by now; without a window or a control in it there is just
    // nothing to list.
    if (!diagnostics || !m_errors->GetControl())
        return;
    diagnostics->ClearErrors(m_errors.get());
    for (const auto& [errorKey, error] : errors)
        diagnostics->AddError(m_errors.get(), errorKey, &error);
}

// To be called after an edit made through GetDrawing. Regenerate goes first, so the views are
// refreshed with a selection already free of deleted elements.
void CVek32Doc::OnDrawingChanged() {
    Regenerate();
    UpdateAllViews();
    if (const VariableEditorProxy* editor = VariableEditor())
        editor->OnDrawingChanged(this);
    if (OstrelServerAppProxy* program = GlobalContainer::Instance().Application())
        program->RedrawBirdsEyeView();
}

// Shifts the zero-based geometry index by one so that 0 can mean no such element: index 3 gives 4,
// kIsAPolyline.
int CVek32Doc::IsA(ZRObjectID id) const {
    const DrawingElement* element = m_drawing.element(id);
    return element ? static_cast<int>(element->geometry.index()) + kIsALine : 0;
}

// For a text with id 17 the kind is 5, the name index 4 and the result "Text 17". An unknown id
// gives an empty string.
QString CVek32Doc::GetDisplayName(ZRObjectID id) const {
    const int kind = IsA(id);
    return kind ? QStringLiteral("%1 %2").arg(QLatin1String(kElementNames[kind - kIsALine])).arg(id)
                : QString();
}

bool CVek32Doc::IsSelected(ZRObjectID id) const {
    return std::find(m_selection.begin(), m_selection.end(), id) != m_selection.end();
}

bool CVek32Doc::DeleteElements(const std::vector<ZRObjectID>& ids, int) {
    bool removed = false;
    // The block joins all removals into one undo step. Inside the loop removeElement stands left
    // of the "or", since otherwise the first success would stop later elements from being removed.
    m_drawing.beginUndoBlock(QStringLiteral("Delete"));
    for (ZRObjectID id : ids)
        removed = m_drawing.removeElement(id) || removed;
    m_drawing.endUndoBlock();
    if (removed)
        OnDrawingChanged();
    return removed;
}

// A view that shows another document keeps its command.
void CVek32Doc::DeleteCommand(bool, CZRView* view) {
    if (view && view->GetDocument() == this)
        view->SetCommand(nullptr);
}

// Returns the earlier state, so a nested caller can put it back instead of unblocking too soon.
bool CVek32Doc::BlockPaint(bool block) {
    const bool was = m_paintBlocked;
    m_paintBlocked = block;
    for (ui::DocView* v : GetDocViews())
        v->setRedraw(!block);
    return was;
}

void CVek32Doc::SetPathName(const QString& path) {
    ui::Document::SetPathName(path);
    // Worked out anew with each path, so the flag follows the document when it moves to another
    // file.
    m_readOnly = isGrbFileReadOnly(path);
}

void CVek32Doc::LockDocumentFile(const QString& path) {
    // Read before and restored after SetPathName, so that binding the file cannot pass for a save
    // or an edit.
    const bool modified = IsModified();
    SetPathName(path);
    m_drawing.setModified(modified);
}

void CVek32Doc::SaveAfterCreatingIfNeed(ui::Document*) {}

QString CVek32Doc::FileFilter() const {
    return ZRGetMessage(msgid::DrawingFilter);
}

void CVek32Doc::PushAction(int kind, std::uint64_t a, std::uint64_t b, std::uint64_t c, std::uint64_t d) {
    m_actions.push_back({kind, {a, b, c, d}});
}

// With onlyActive the test is visibility: among several visible views, the first in m_views with a
// command wins.
ZRCmdMsg* CVek32Doc::GetCurrentCommand(bool onlyActive) const {
    for (CZRView* v : m_views)
        if (ZRCmdMsg* c = v->GetCommand(); c && (!onlyActive || v->isVisible()))
            return c;
    return nullptr;
}

void CVek32Doc::AddView(CZRView* view) {
    if (std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
}

void CVek32Doc::RemoveView(CZRView* view) {
    std::erase(m_views, view);
}

void CVek32Doc::SetDocFlag(unsigned flag, bool on) {
    // Other bits stay as they are: taking 0x20000 off 0x24000 leaves 0x4000.
    m_flags = on ? (m_flags | flag) : (m_flags & ~flag);
}

QString CVek32Doc::SimplifyPathName(const QString& path, const QString& folder) {
    if (folder.isEmpty() || QDir::isRelativePath(path))
        return path;
    // In folder C:/Work, C:/Work/parts/a.grb becomes parts/a.grb. C:/Other/a.grb would become
    // ../Other/a.grb, so it is kept whole.
    const QString relative = QDir(folder).relativeFilePath(QDir::cleanPath(path));
    return relative.startsWith(QStringLiteral("..")) ? path : relative;
}

QString CVek32Doc::FindPathName(const QString& name, const QString& folder) {
    // An absolute name passes through absoluteFilePath without the folder, so both forms that
    // SimplifyPathName returns are resolved.
    return QDir::cleanPath(QDir(folder).absoluteFilePath(name));
}
