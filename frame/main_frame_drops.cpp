// Drops on the main window: files from the desktop open or, one on a drawing view, are inserted
// there; library objects dragged from a library browser open.
#include "frame/frame_host.h"
#include "frame/main_frame.h"
#include "kernel_api/cartula_api.h"
#include "kernel_api/workspace/ws_model.h"
#include "library/cartula_frame.h"
#include "library/clipart_view.h"
#include "library/fragment_path.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/drag_drop.h"
#include "platform/ui/registered_messages.h"
#include "platform/ui/view.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <QWidget>

namespace {

bool IsInPdmBrowser(ui::Window* window) {
    for (ui::Window* w = window; w; w = w->parent())
        if (dynamic_cast<CCartulaFrame*>(w))
            return true;
    return false;
}

// The repository's working copy of a file while the PDM integration is on; a fault of the
// product is reported and gives none.
ZRPDMHandle<ZRPDMWorkingCopyProxy> WorkingCopyOf(const QString& path) {
    if (!Tessel().IsIntegrationOn())
        return {};
    try {
        return Tessel().FindFile(path);
    } catch (const ZRPDMExceptionProxy& fault) {
        fault.ReportError(0, 0);
        return {};
    }
}

bool MayOpen(const QString& path) {
    const ZRPDMHandle<ZRPDMWorkingCopyProxy> copy = WorkingCopyOf(path);
    return !copy || ZRCartulaAPI::Instance().CanOpenFileFromTessel(*copy.get());
}

} // namespace

ui::DropEffect LibraryDropEffect(const QStringList& formats, const CClipObj& clip) {
    const std::pair<const char*, std::size_t> kinds[] = {
        {kDrawingsFormat, std::size_t(clip.files.size())},
        {kLibrariesFormat, clip.libraries.size()},
        {kGroupsFormat, clip.groups.size()},
    };
    for (const auto& [format, count] : kinds)
        if (formats.contains(QLatin1String(format)))
            return count >= 1 ? ui::DropEffect::Move : ui::DropEffect::None;
    return ui::DropEffect::None;
}

void CMainFrame::OnDropFiles(const ui::DroppedFiles& drop) {
    if (QWidget* w = widget())
        w->activateWindow();
    ui::Window* under = ui::windowFromPoint(drop.screenPoint);
    // A PDM browser takes its own drops.
    if (IsInPdmBrowser(under))
        return;
    if (drop.files.size() == 1 && dynamic_cast<ui::View*>(under)) {
        RequestInsertOnView(*under, drop.files.front(), drop.screenPoint);
        return;
    }
    for (const QString& file : drop.files)
        if (MayOpen(file))
            GetFrameHost().OpenDocumentFile(file);
}

void CMainFrame::RequestInsertOnView(ui::Window& view, const QString& path, QPoint screenPoint) {
    // A path with no room in the record would name another file once cut.
    if (path.size() >= kMaxFragmentPathLength) {
        platform::ShowMessageBox(
            QCoreApplication::translate("Drop", "The path of %1 is too long to insert.").arg(path), QString(),
            platform::MessageButtons::Ok, platform::MessageIcon::Warning);
        return;
    }
    // A record of its own for each drop: the view may keep the one it was given.
    CFragmentPath& request = *m_dropRequests.emplace_back(std::make_unique<CFragmentPath>());
    request.fullPath = path;
    request.pointX = screenPoint.x();
    request.pointY = screenPoint.y();
    if (const ZRPDMHandle<ZRPDMWorkingCopyProxy> copy = WorkingCopyOf(path)) {
        try {
            for (auto& [name, value] : copy->ReadContextVariables())
                request.contextVariables[name] = value;
        } catch (const ZRPDMExceptionProxy& fault) {
            fault.ReportError(0, 0);
        }
    }
    view.send(ui::registerMessage(QStringLiteral("WM_ZRCOMMAND")), fragment_request::DropOnView, 0, &request);
}

ui::DropEffect CMainFrame::OnDragEnter(const QMimeData&, QPoint) {
    // Qt's drag shows its own image; whether a drop is taken is the drag-over's decision.
    return ui::DropEffect::None;
}

ui::DropEffect CMainFrame::OnDragOver(const QMimeData& data, QPoint) {
    // Another process's drag names items of its own clip object, not ours.
    if (!ui::IsLocalDragData(data))
        return ui::DropEffect::None;
    return LibraryDropEffect(data.formats(), WSClipObj());
}

void CMainFrame::OnDragLeave() {}

ui::DropEffect CMainFrame::OnDrop(const QMimeData& data, QPoint point) {
    const CClipObj& clip = WSClipObj();
    const bool drawings = data.hasFormat(QLatin1String(kDrawingsFormat));
    const bool libraries = data.hasFormat(QLatin1String(kLibrariesFormat));
    const bool groups = data.hasFormat(QLatin1String(kGroupsFormat));
    if (!ui::IsLocalDragData(data) || (!drawings && !libraries && !groups))
        return ui::DropEffect::None;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Copied first: opening a drawing or a window may start another drag.
    const QStringList files = drawings ? clip.files : QStringList();
    const CZRLibrary* library = clip.sourceLibrary ? clip.sourceLibrary->library : nullptr;
    for (const QString& file : files) {
        CFragmentPath request;
        SetFragmentPath(file, library, QString(), &request);
        send(ui::registerMessage(QStringLiteral("WM_ZRCOMMAND")), fragment_request::Open, 0, &request);
    }
    std::vector<std::vector<CZRLibrary*>> windows;
    if (libraries)
        for (const CClipLib& dragged : clip.libraries)
            windows.push_back({dragged.library});
    if (groups)
        for (const CClipGroup& group : clip.groups) {
            windows.emplace_back();
            for (const CClipLib& dragged : group.libraries)
                windows.back().push_back(dragged.library);
        }
    for (std::vector<CZRLibrary*>& shown : windows) {
        std::erase(shown, nullptr);
        if (shown.empty())
            continue;
        CClipartView* view = OpenLibraryWindow(shown.front(), nullptr, &point);
        if (!view)
            continue;
        view->defaultAction = WSViewParam().defaultAction;
        for (std::size_t i = 1; i < shown.size(); ++i)
            view->AddLibrary(shown[i]);
    }
    QGuiApplication::restoreOverrideCursor();
    return ui::DropEffect::None;
}
