/*
 * Answers the kernel's application proxy calls by passing them to the one CVek32App held by
 * reference, which must outlive this object. Most slots only adapt the call: null pointers are
 * caught or given defaults, and arguments are reordered or wrapped. State such as icons, commands
 * and the help context stays in the application. Adding a command also gives its button an image,
 * and a library drop turns the shared clip object into an insert request or into open library
 * windows.
 */
#include "app/app_proxy_parts.h"

#include "app/vek32_app.h"
#include "frame/app_custom_tool_bar.h"
#include "frame/main_frame.h"
#include "kernel_api/fragment_path.h"
#include "kernel_api/workspace/ws_model.h"
#include "library/annotation_index.h"
#include "library/clipart_view.h"
#include "library/fragment_path.h"
#include "platform/ui/command_bars.h"
#include "platform/ui/command_update.h"
#include "platform/ui/drag_drop.h"
#include "platform/ui/registered_messages.h"
#include "platform/ui/resource_icons.h"
#include "platform/ui/view.h"

#include <QIcon>

ui::DocTemplate* AppProxyParts::GetDocTemplate() const {
    return m_application.GetDocTemplate();
}

const std::vector<ui::Accelerator>* AppProxyParts::GetMainFrameAccelTable() {
    return m_application.GetMainFrameAccelTable();
}

int AppProxyParts::GetHelpContext() {
    return m_application.HelpContext();
}

bool AppProxyParts::RunTextBrowser(int browser, const QString& argument, const QString&) {
    return m_application.RunTextBrowser(browser, argument);
}

int AppProxyParts::SetTextBrowsersEditMode(int value) {
    return m_application.SetTextBrowsersEditMode(value);
}

bool AppProxyParts::RunTextBrowserByHotKey(unsigned key, const QString& argument, const QString& text,
                                           int keyFlags) {
    // The application takes the key flags second, the proxy last; the order is changed here.
    return m_application.RunTextBrowserByHotKey(key, keyFlags, argument, text);
}

int AppProxyParts::GetTextBrowserMenuTexts(QStringList* texts) {
    if (!texts)
        return 0;
    return m_application.GetTextBrowserMenuTexts(*texts);
}

int AppProxyParts::SetHelpContext(int context, const QString* helpFile) {
    // A null file name is passed on as an empty string.
    return m_application.SetHelpContext(context, helpFile ? *helpFile : QString());
}

bool AppProxyParts::ShowHelp() {
    // The topic follows the context last set in the application, so SetHelpContext must come
    // before this call.
    m_application.ShowHelpTopic(m_application.HelpContext());
    return true;
}

void AppProxyParts::SetCommandState(unsigned id, bool enabled, bool checked) {
    m_application.SetCommandState(id, enabled, checked);
}

void AppProxyParts::ResetCommandState(unsigned id) {
    m_application.ResetCommandState(id);
}

bool AppProxyParts::GetCommandState(unsigned id, bool* enabled, bool* checked) {
    // Either pointer may be null, so the answer goes through locals. The outputs are written for
    // an unknown id too; the return value tells the two cases apart.
    bool on = false, ticked = false;
    const bool known = m_application.GetCommandState(id, on, ticked);
    if (enabled)
        *enabled = on;
    if (checked)
        *checked = ticked;
    return known;
}

void AppProxyParts::OnAppCommand(unsigned id) {
    m_application.OnAppCommand(id);
}

void AppProxyParts::OnUpdateAppCommand(ui::CommandUpdate* update) {
    if (update)
        m_application.OnUpdateAppCommand(*update);
}

int AppProxyParts::GetIconCount() {
    return int(m_application.IconCount());
}

ZRIconHandle AppProxyParts::GetIcon(int index) {
    return m_application.IconAt(index);
}

void AppProxyParts::AddResourceIcon(unsigned id) {
    m_application.AddResourceIcon(id);
}

int AppProxyParts::AddIcon(ZRIconHandle icon) {
    // -1 marks a null icon, since 0 is a possible index.
    return icon ? m_application.AddIcon(*icon) : -1;
}

int AppProxyParts::GetDocumentIconIndex(const QString& path) {
    return m_application.GetDocumentIconIndex({path, {}});
}

void AppProxyParts::ReplaceDocumentIcon(const QString& path, ZRIconHandle icon) {
    m_application.ReplaceDocumentIcon({path, {}}, icon);
}

unsigned AppProxyParts::AddAppCommand(IApplicationCommand* command, unsigned iconId, ZRIconHandle small,
                                      ZRIconHandle large) {
    const unsigned id = m_application.AddAppCommand(command, true);
    CMainFrame* frame = m_application.MainFrame();
    // An id of 0 means the command was not added. Without a frame or command bars the command
    // keeps its id but gets no image.
    if (id == 0 || !frame || !frame->commandBars())
        return id;
    ui::ImageManager& images = frame->commandBars()->images();
    // A resource id takes precedence: the two handles are then ignored, even if the resource
    // yields no icon.
    if (iconId != 0) {
        if (const QIcon icon = LoadResourceIcon(iconId); !icon.isNull())
            images.setIcon(id, icon);
        return id;
    }
    // A missing size becomes an empty pixmap, so one handle may be null.
    const auto pixmapOf = [](ZRIconHandle icon, int size) { return icon ? icon->pixmap(size) : QPixmap(); };
    SetCommandImage(images, id, pixmapOf(small, 16), pixmapOf(large, 24));
    return id;
}

IApplicationCommand* AppProxyParts::GetAppCommand(unsigned id) {
    return m_application.GetAppCommand(id);
}

unsigned AppProxyParts::FindManagedAppCommand(const QUuid& addOn, int number) {
    return m_application.FindManagedAppCommand(addOn, number);
}

bool AppProxyParts::IsToolCreated(const QString& key) {
    return m_application.IsToolCreated(key);
}

void AppProxyParts::SetToolCreated(const QString& key) {
    m_application.SetToolCreated(key);
}

int AppProxyParts::ReadAnnotationIndex(ZRAnnotationList* list, const QString& path) {
    if (!list)
        return 0;
    // The leading :: is needed: without it the name would find this method and not the free
    // function.
    switch (::ReadAnnotationIndex(*list, path)) {
    case AnnotationIndexRead::Read:
        return 1;
    case AnnotationIndexRead::Refused:
        return -1;
    case AnnotationIndexRead::Missing:
        break;
    }
    return 0;
}

int AppProxyParts::OnDropLibraryData(const QMimeData* data, int, QPoint point, ui::Window* view) {
    CMainFrame* frame = GetMainFrame();
    // Only drags from this program go on, because the data merely names the kind of item; the
    // items themselves are read from the clip object.
    if (!data || !view || !frame || !ui::IsLocalDragData(*data))
        return 0;
    const CClipObj& clip = WSClipObj();
    if (data->hasFormat(QLatin1String(kDrawingsFormat))) {
        // Exactly one drawing can be inserted; with two files dropped nothing happens.
        if (clip.files.size() != 1)
            return 0;
        // Activated first, so the drop target is the active child when the frame gets the command.
        if (auto* child = dynamic_cast<ui::MdiChildWindow*>(view->parent()))
            frame->activateChild(child);
        // Long-lived: the view may keep the record it was sent.
        static CFragmentPath request;
        // The static record still holds the last drop, so it is emptied before being filled.
        request = CFragmentPath();
        SetFragmentPath(clip.files.front(), clip.sourceLibrary ? clip.sourceLibrary->library : nullptr,
                        clip.sourceLibrary ? clip.sourceLibrary->subFolder : QString(), &request);
        // The drop point is relative to the view, while the request carries screen coordinates.
        const QPoint screen = view->widget() ? view->widget()->mapToGlobal(point) : point;
        request.pointX = screen.x();
        request.pointY = screen.y();
        frame->send(ui::registerMessage(QStringLiteral("WM_ZRCOMMAND")), fragment_request::Insert, 0,
                    &request);
        return 0;
    }
    // Groups are flattened into one list in their order: groups of 2 and 3 libraries give 5
    // entries.
    std::vector<CZRLibrary*> libraries;
    if (data->hasFormat(QLatin1String(kLibrariesFormat)))
        for (const CClipLib& clipped : clip.libraries)
            libraries.push_back(clipped.library);
    else if (data->hasFormat(QLatin1String(kGroupsFormat)))
        for (const CClipGroup& group : clip.groups)
            for (const CClipLib& clipped : group.libraries)
                libraries.push_back(clipped.library);
    // Each opened window's pane is handed to the next call. A null library, or one that opens no
    // window, is skipped and leaves the pane as it was.
    ui::DockingPane* previous = nullptr;
    for (CZRLibrary* library : libraries)
        if (CClipartView* opened = library ? OpenLibraryWindow(library, previous, nullptr) : nullptr) {
            opened->defaultAction = WSViewParam().defaultAction;
            previous = GetWindowDockingPane(opened);
        }
    return 0;
}
