/*
 * Lets other processes drive the running program over the D-Bus session bus.
 * RegisterAutomationServer puts one ZRServer object on the bus, and UpdateAutomationRegistration
 * writes the service file from which the bus can start the program. Incoming calls pass through
 * Admit, which checks the caller's user and, in an automated run, watches the caller so that a
 * hidden program closes after the last one leaves. Drawings are handed out as numbered object
 * paths, which PathOf keeps in step with the open documents. Previews, icons and the Ex listing
 * position are kept in the server between calls and shared by all callers.
 */
#include "app/automation_server.h"

#include "app/vek32_app.h"
#include "frame/main_frame.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_3d_gateway.h"
#include "kernel_api/drawing/drawing_image.h"
#include "kernel_api/global_container.h"
#include "kernel_api/kernel_ui_calls.h"
#include "kernel_api/option_ids.h"
#include "kernel_api/workspace/ws_model.h"
#include "kernel_api/zr_options.h"
#include "platform/core/program_folder.h"
#include "platform/ui/doc_template.h"
#include "platform/ui/messages.h"
#include "platform/ui/window.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>
#include <QWidget>

#include <array>
#include <memory>

#include <unistd.h>

namespace {

// An object path may not be empty on D-Bus, so the root path stands for "no drawing".
const QDBusObjectPath kNone(QStringLiteral("/"));

// The drawings of the drawing template, in its list's order.
std::vector<CVek32Doc*> Drawings() {
    // The list is built afresh on each call, so callers must not keep its pointers beyond the work
    // at hand. Without an application or template it is empty.
    std::vector<CVek32Doc*> drawings;
    CVek32App* app = GetVek32App();
    if (ui::DocTemplate* docTemplate = app ? app->GetDocTemplate() : nullptr)
        for (ui::Document* document : docTemplate->GetDocuments())
            if (auto* drawing = dynamic_cast<CVek32Doc*>(document))
                drawings.push_back(drawing);
    return drawings;
}

// A drawing never saved has no path and is passed over, so an empty path finds nothing. The first
// match in list order wins.
CVek32Doc* FindDrawing(const QString& path, Qt::CaseSensitivity sensitivity) {
    for (CVek32Doc* drawing : Drawings())
        if (!drawing->GetPathName().isEmpty() && drawing->GetPathName().compare(path, sensitivity) == 0)
            return drawing;
    return nullptr;
}

void RefreshLibraryBrowser() {
    CVek32App* app = GetVek32App();
    if (CMainFrame* frame = app ? app->MainFrame() : nullptr)
        frame->ShowDrawingMenuWorkspace();
}

CWorkSpace* ActiveWorkspace() {
    return WSGroup().GetActiveWorkSpace();
}

// The file dialogs whose last folder SetCurrentFolder sets, by bit of its mask.
constexpr std::array<const char*, 18> kDialogKeys = {
    "DialogOpen",           "DialogBOMTextReport", "DialogAnimateMetafile", "DialogInsertMetafile",
    "DialogExportProfile",  "DialogWriteReport",   "DialogWriteStructure",  "DialogReadParameters",
    "DialogExportBOMTable", "DialogExportPreview", "DialogExportSlide",     "DialogInsertFragment",
    "DialogExportDrawing",  "DialogImportDrawing", "DialogImportText",      "DialogExportText",
    "DialogOpenLibraries",  "DialogSaveLibraries"};
constexpr char kPathsSection[] = "Paths";

// The numbers are those ShowWithCommand takes, so a caller can restore the earlier state by
// passing the answer back. Visibility is tested first: a hidden window gives 0 even if it is also
// maximized.
short PreviousShowCommand(const QWidget& window) {
    if (!window.isVisible())
        return 0;
    if (window.isMinimized())
        return 2;
    return window.isMaximized() ? 3 : 1;
}

// 0 hides, 2, 6 and 7 minimize and 3 maximizes; any other number, 1 included, shows the window at
// its normal size.
void ShowWithCommand(QWidget& window, short command) {
    switch (command) {
    case 0:
        window.hide();
        break;
    case 2:
    case 6:
    case 7:
        window.showMinimized();
        break;
    case 3:
        window.showMaximized();
        break;
    default:
        window.showNormal();
        break;
    }
}

// Owned by the Qt application, so it goes before the bus connection does.
QPointer<ZRServer>& TheServer() {
    // QPointer turns null by itself when the Qt application deletes the server, so this static
    // never dangles.
    static QPointer<ZRServer> server;
    return server;
}

// A desktop-entry-style value: the program's path quoted for the bus's Exec line.
QString QuotedExec(const QString& program) {
    QString quoted = program;
    // Backslashes are doubled before quotes are escaped; in the other order the backslash added
    // for a quote would be doubled as well.
    quoted.replace(u'\\', QLatin1String("\\\\")).replace(u'"', QLatin1String("\\\""));
    return u'"' + quoted + u'"';
}

} // namespace

ZRServer::ZRServer(bool automated, QObject* parent) : QObject(parent), m_automated(automated) {}

ZRServer::~ZRServer() = default;

// Replaces a library name in angle brackets by that library's folder. If Lib lies in /data/lib,
// "<Lib>\part" has the name "Lib" and the rest "/part", and gives "/data/lib/part". A name
// starting with @ is a folder under the program's profiles: "<@std>/a" becomes "profiles/std/a" in
// the program folder.
QString ZRServer::ResolveLibraryReference(const QString& path) {
    const qsizetype open = path.indexOf(u'<');
    const qsizetype close = path.lastIndexOf(u'>');
    // A real file keeps its name, whatever brackets it has.
    if (open < 0 || close < 0 || QFileInfo::exists(path))
        return path;
    // A reference that ends with the closing bracket names a library but no file in it, so there
    // is nothing to open.
    if (close == path.size() - 1)
        return {};
    const QString name = path.mid(open + 1, close - open - 1);
    QString rest = path.mid(close + 1);
    rest.replace(u'\\', u'/');
    if (name.startsWith(u'@'))
        return QDir::cleanPath(platform::ProgramFolder() + QStringLiteral("/profiles/") + name.mid(1) + u'/' +
                               rest);
    QString library;
    // Only an attached active workspace is searched for the library.
    if (CWorkSpace* workspace = ActiveWorkspace(); workspace && workspace->IsAttached())
        if (CZRLibrary* found = workspace->GetLib(name))
            library = found->GetPath();
    // Text before the opening bracket is kept in front of the folder, and cleanPath removes
    // doubled slashes at the joins.
    return QDir::cleanPath(path.left(open) + library + rest);
}

// Each bus method calls this before it touches the program, and gives its neutral answer when it
// fails. A call from within the program carries no bus message to check and passes.
bool ZRServer::Admit() {
    if (!calledFromDBus())
        return true;
    const QString caller = message().service();
    QDBusConnectionInterface* bus = connection().interface();
    // Without a bus interface the reply is left invalid, and an invalid reply is refused just like
    // another user's id.
    const QDBusReply<uint> uid = bus ? bus->serviceUid(caller) : QDBusReply<uint>();
    if (!uid.isValid() || uid.value() != ::getuid()) {
        // This already answers the call, so the value the method returns afterwards does not reach
        // the caller.
        sendErrorReply(QDBusError::AccessDenied, QStringLiteral("Only the program's own user may drive it."));
        return false;
    }
    // A program started for automation lives while its callers are on the bus.
    if (m_automated && m_knownCallers.insert(caller).second) {
        // The watcher is made for the first caller and belongs to the server. Each caller gets
        // here once, since only its first insertion into m_knownCallers succeeds.
        if (!m_callers) {
            m_callers = new QDBusServiceWatcher(this);
            m_callers->setConnection(connection());
            m_callers->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
            connect(m_callers, &QDBusServiceWatcher::serviceUnregistered, this, &ZRServer::OnCallerGone);
        }
        m_callers->addWatchedService(caller);
    }
    return true;
}

void ZRServer::OnCallerGone(const QString& caller) {
    // The caller is dropped from both the watcher and the set; the emptiness test below relies on
    // the set holding only callers still on the bus.
    m_callers->removeWatchedService(caller);
    m_knownCallers.erase(caller);
    ui::Window* main = ui::mainWindow();
    // Once the user has the window, the program is theirs to close.
    if (m_knownCallers.empty() && main && main->widget() && !main->widget()->isVisible())
        main->post(ui::msg::Close);
}

QDBusObjectPath ZRServer::PathOf(ui::Document* document) {
    if (!document)
        return kNone;
    const std::vector<CVek32Doc*> drawings = Drawings();
    // Closed drawings are dropped before the lookup, because a new document may be created at the
    // address of a closed one and would inherit its number.
    std::erase_if(m_paths, [&](const auto& entry) {
        return std::find(drawings.begin(), drawings.end(), entry.first) == drawings.end();
    });
    // An open drawing keeps the number it first got. The counter moves on only for a new entry and
    // never goes back, so the path of a closed drawing is not given to another.
    auto [it, added] = m_paths.try_emplace(document, m_nextPath);
    if (added)
        ++m_nextPath;
    return QDBusObjectPath(QStringLiteral("/Drawings/%1").arg(it->second));
}

// Has no Admit of its own; OpenFileEx calls it before coming here. The last argument, the mode, is
// not used.
QDBusObjectPath ZRServer::Open(const QString& path, bool visible, short) {
    CVek32App* app = GetVek32App();
    ui::DocTemplate* docTemplate = app ? app->GetDocTemplate() : nullptr;
    if (!docTemplate)
        return kNone;
    // A drawing that is already open is returned as it is, and the visible flag then has no
    // effect.
    if (CVek32Doc* open = FindDrawing(path, Qt::CaseInsensitive))
        return PathOf(open);
    return PathOf(docTemplate->OpenDocumentFile(path, visible));
}

QDBusObjectPath ZRServer::OpenFile(const QString& path) {
    if (!Admit())
        return kNone;
    CVek32App* app = GetVek32App();
    return app ? PathOf(app->OpenDocumentFile(ResolveLibraryReference(path))) : kNone;
}

QDBusObjectPath ZRServer::FindFile(const QString& path) {
    return Admit() ? PathOf(FindDrawing(path, Qt::CaseInsensitive)) : kNone;
}

QDBusObjectPath ZRServer::GetActiveFile() {
    return Admit() ? PathOf(ZRGetActiveDoc()) : kNone;
}

// Three cases: a configuration already in the group is made active, an existing file is attached,
// and a missing file is created as a new, empty configuration. The library browser is refreshed
// only on success.
short ZRServer::OpenLibraryConfiguration(const QString& file) {
    if (!Admit())
        return 0;
    CWSGroup& group = WSGroup();
    if (const int index = group.FindWorkSpace(file); index >= 0) {
        group.SetActiveWorkSpace(group.GetWorkSpace(index));
    } else if (QFileInfo::exists(file)) {
        if (!group.AttachFile(file, true))
            return 0;
    } else {
        // The pointer owns the workspace until the group has accepted it, so a failed save or add
        // deletes it. Only after AddWorkSpace succeeds is it released to the group.
        auto workspace = std::make_unique<CWorkSpace>();
        // The name is the file name without its last suffix: "shop.v2.cfg" gives "shop.v2".
        workspace->Create(QFileInfo(file).completeBaseName());
        if (!workspace->SaveAs(file) || !group.AddWorkSpace(workspace.get(), true))
            return 0;
        workspace.release();
    }
    RefreshLibraryBrowser();
    return 1;
}

short ZRServer::CloseLibraryConfiguration() {
    if (!Admit() || !ActiveWorkspace())
        return 0;
    CWSGroup& group = WSGroup();
    // DeleteWorkSpace takes an index, so the active workspace is looked up by pointer. The loop
    // must stop after the deletion, which changes the indices and the active workspace it compares
    // with.
    for (int index = 0; index < group.GetWorkSpaceNum(); ++index)
        if (group.GetWorkSpace(index) == ActiveWorkspace()) {
            group.DeleteWorkSpace(index);
            break;
        }
    RefreshLibraryBrowser();
    return 1;
}

short ZRServer::SaveLibraryConfiguration() {
    if (!Admit() || !ActiveWorkspace())
        return 0;
    WSGroup().SaveWorkSpace(ActiveWorkspace(), false);
    return 1;
}

// A refused caller is treated like a missing workspace, a pattern many methods below share.
short ZRServer::SaveLibraryConfigurationAs(const QString& file) {
    CWorkSpace* workspace = Admit() ? ActiveWorkspace() : nullptr;
    if (!workspace || !workspace->IsAttached() || !workspace->SaveAs(file))
        return 0;
    RefreshLibraryBrowser();
    return 1;
}

// Only the name and folder are used. Unlike CreateLibraryFile, this does not ask for an attached
// workspace.
short ZRServer::CreateLibrary(const QString& name, const QString& folder, const QString&, const QString&,
                              const QString&) {
    CWorkSpace* workspace = Admit() ? ActiveWorkspace() : nullptr;
    if (!workspace || !workspace->CreateLibrary(name, folder))
        return 0;
    RefreshLibraryBrowser();
    return 1;
}

short ZRServer::CreateLibraryFile(const QString& name, const QString& file) {
    CWorkSpace* workspace = Admit() ? ActiveWorkspace() : nullptr;
    if (!workspace || !workspace->IsAttached() || !workspace->CreateLibrary(name, file))
        return 0;
    RefreshLibraryBrowser();
    return 1;
}

short ZRServer::ShowApplication(short showCommand) {
    ui::Window* main = Admit() ? ui::mainWindow() : nullptr;
    if (!main || !main->widget())
        return 0;
    // The state is read before the change, or the answer would be the new one. An answer of 0
    // means either that the window was hidden or that there is none.
    const short previous = PreviousShowCommand(*main->widget());
    ShowWithCommand(*main->widget(), showCommand);
    return previous;
}

short ZRServer::CloseFile(const QString& path) {
    // The path must match in case here, while FindFile and OpenFileEx ignore case.
    CVek32Doc* drawing = Admit() ? FindDrawing(path, Qt::CaseSensitive) : nullptr;
    if (!drawing)
        return 0;
    // The drawing's commands end first, so the save question sees its finished state.
    if (CVek32App* app = GetVek32App())
        app->CancelAllCommands(drawing);
    // A refused save question leaves the drawing open and answers 0, but its running commands have
    // already been cancelled.
    if (!drawing->SaveModified())
        return 0;
    // The drawing must not be used after this call, since closing may delete it.
    drawing->OnCloseDocument();
    return 1;
}

QDBusObjectPath ZRServer::OpenFileEx(const QString& path, short visible, short mode) {
    return Admit() ? Open(ResolveLibraryReference(path), visible != 0, mode) : kNone;
}

// The position is an index from 0, or -1 when there are no drawings. As a non-const reference it
// goes back to the caller as a second result.
QString ZRServer::GetFirstFile(short& position) {
    const std::vector<CVek32Doc*> drawings = Admit() ? Drawings() : std::vector<CVek32Doc*>();
    position = drawings.empty() ? -1 : 0;
    return drawings.empty() ? QString() : drawings.front()->GetPathName();
}

QString ZRServer::GetNextFile(short after, short& position) {
    const std::vector<CVek32Doc*> drawings = Admit() ? Drawings() : std::vector<CVek32Doc*>();
    // With two drawings, after = 0 gives the second one and position 1, and after = 1 gives an
    // empty name and -1. A negative value starts again at 0. The list is read anew each time, so
    // closing a drawing between calls shifts the later indices.
    const int next = std::max(0, after + 1);
    if (next >= int(drawings.size())) {
        position = -1;
        return {};
    }
    position = short(next);
    return drawings[next]->GetPathName();
}

void ZRServer::SetFocus() {
    ui::Window* main = Admit() ? ui::mainWindow() : nullptr;
    if (main && main->widget()) {
        main->widget()->raise();
        main->widget()->activateWindow();
    }
}

short ZRServer::GetPreview(const QString& file) {
    if (!Admit())
        return 0;
    // The image stays in the server for DrawPreview until the next load or ReleasePreview. A
    // failed load replaces the previous preview with a null image, which DrawImage refuses.
    m_preview = VekLoadZRDocImage(file, 256);
    return m_preview.isNull() ? 0 : 1;
}

short ZRServer::GetIcon(const QString& file) {
    if (!Admit())
        return 0;
    m_icon = VekLoadZRDocImage(file, 32);
    return m_icon.isNull() ? 0 : 1;
}

short ZRServer::ReleasePreview() {
    if (Admit())
        m_preview = QImage();
    return 0;
}

short ZRServer::ReleaseIcon() {
    if (Admit())
        m_icon = QImage();
    return 0;
}

short ZRServer::DrawImage(const QImage& image, int window, short left, short top, short right, short bottom) {
    // Only the program's own windows are drawn on: a handle of ours, never another program's.
    ui::Window* target = ui::Window::fromHandle(ui::WindowHandle(window));
    if (image.isNull() || !target || !target->widget())
        return 0;
    // A QRect made from two points includes both corners: left 0 and right 99 give a width of 100.
    // Corners given in reverse order are put right by normalized.
    const QRect rect = QRect(QPoint(left, top), QPoint(right, bottom)).normalized();
    // An earlier picture is found by its object name and reused, so drawing again moves it instead
    // of stacking labels. Only direct children count, so a nested window's picture is left alone.
    auto* picture =
        target->widget()->findChild<QLabel*>(QStringLiteral("automationPicture"), Qt::FindDirectChildrenOnly);
    if (!picture) {
        // The target widget is the label's parent and deletes it.
        picture = new QLabel(target->widget());
        picture->setObjectName(QStringLiteral("automationPicture"));
    }
    // The label takes the whole rectangle while the image keeps its proportions: 256 by 128 in a
    // rectangle of 100 by 100 becomes 100 by 50.
    picture->setGeometry(rect);
    picture->setPixmap(
        QPixmap::fromImage(image.scaled(rect.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    picture->show();
    return 1;
}

short ZRServer::DrawPreview(int window, short left, short top, short right, short bottom, short) {
    return Admit() ? DrawImage(m_preview, window, left, top, right, bottom) : 0;
}

short ZRServer::DrawIcon(int window, short left, short top, short right, short bottom, short) {
    return Admit() ? DrawImage(m_icon, window, left, top, right, bottom) : 0;
}

QDBusObjectPath ZRServer::Import(short, const QString&, int) {
    Admit();
    return kNone;
}

short ZRServer::GetLibraryCount() {
    CWorkSpace* workspace = Admit() ? ActiveWorkspace() : nullptr;
    return workspace ? short(workspace->GetNumLib()) : 0;
}

QString ZRServer::GetLibraryName(short index) {
    CWorkSpace* workspace = Admit() ? ActiveWorkspace() : nullptr;
    if (!workspace || !workspace->IsAttached() || index < 0 || index >= workspace->GetNumLib())
        return {};
    // The cast asks for the library by index; GetLib also takes a name.
    return workspace->GetLib(int(index))->GetName();
}

QString ZRServer::GetLibraryPath(short index) {
    CWorkSpace* workspace = Admit() ? ActiveWorkspace() : nullptr;
    if (!workspace || index < 0 || index >= workspace->GetNumLib())
        return {};
    return workspace->GetLib(int(index))->GetPath();
}

short ZRServer::SetLibraryPath(const QString& library, const QString& folder) {
    CWorkSpace* workspace = Admit() ? ActiveWorkspace() : nullptr;
    CZRLibrary* found = workspace ? workspace->GetLib(library) : nullptr;
    if (!found)
        return 0;
    found->AttachFolder(folder);
    RefreshLibraryBrowser();
    return 1;
}

short ZRServer::SetCurrentFolder(const QString& folder, int mask) {
    CVek32App* app = Admit() ? GetVek32App() : nullptr;
    if (!app)
        return 0;
    // Becomes true once any of the chosen keys is written. The write stands before the "or" in the
    // loop, so it is carried out even after an earlier one succeeded; swapped, it would be
    // skipped.
    bool stored = false;
    // Bit n selects the nth key from 0: a mask of 5 sets DialogOpen and DialogAnimateMetafile.
    // Bits beyond the table are ignored.
    for (std::size_t bit = 0; bit < kDialogKeys.size(); ++bit)
        if (unsigned(mask) & (1u << bit))
            stored = app->WriteProfileString(QLatin1String(kPathsSection), QLatin1String(kDialogKeys[bit]),
                                             folder) ||
                     stored;
    return stored ? 1 : 0;
}

short ZRServer::ExtractFileIcon(const QString& file, const QString& bitmap, short width, short height, int) {
    if (!Admit() || width <= 0 || height <= 0)
        return 0;
    // The larger side is requested, so the image is not enlarged more than needed when it is
    // fitted below.
    const QImage icon = VekLoadZRDocImage(file, std::max(width, height));
    if (icon.isNull())
        return 0;
    QImage canvas(width, height, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    const QImage scaled = icon.scaled(width, height, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // The scaled icon never exceeds the canvas and is centred on it: 32 by 32 on a canvas of 64 by
    // 32 starts at x = 16. Pixels are not blended; any alpha above 0 copies the colour, and alpha
    // 0 leaves the white.
    for (int y = 0; y < scaled.height(); ++y)
        for (int x = 0; x < scaled.width(); ++x)
            if (qAlpha(scaled.pixel(x, y)) > 0)
                canvas.setPixel(x + (width - scaled.width()) / 2, y + (height - scaled.height()) / 2,
                                scaled.pixel(x, y));
    // QSaveFile replaces the target only on commit, so a failure at any step leaves an existing
    // bitmap as it was.
    QSaveFile out(bitmap);
    return out.open(QIODevice::WriteOnly) && canvas.save(&out, "BMP") && out.commit() ? 1 : 0;
}

QDBusObjectPath ZRServer::CreateNewFile() {
    CVek32App* app = Admit() ? GetVek32App() : nullptr;
    ui::DocTemplate* docTemplate = app ? app->GetDocTemplate() : nullptr;
    return docTemplate ? PathOf(docTemplate->OpenDocumentFile(QString(), true)) : kNone;
}

int ZRServer::GetVersion() {
    return Admit() ? 900 : 0;
}

int ZRServer::GetVersionType() {
    if (!Admit())
        return 0;
    const GlobalContainer& session = GlobalContainer::Instance();
    // The 3D gateway decides first: with it, kind 1 gives 4, kind 2 gives 3, and a missing module
    // or other kind gives 0. Without it the answer is 2 when the edit module is present and 1
    // otherwise.
    if (Get3DGateway()) {
        const int kind = session._3DModule() ? session._3DModule()->Kind() : 0;
        return kind == 1 ? 4 : kind == 2 ? 3 : 0;
    }
    return session.EditModule() && session.EditModule()->IsPresent() ? 2 : 1;
}

int ZRServer::GetVersionInfo() {
    return Admit() ? 1 : 0;
}

// The close is posted, so the call returns to its caller before the program begins to shut down.
int ZRServer::Quit() {
    if (Admit())
        if (ui::Window* main = ui::mainWindow())
            main->post(ui::msg::Close);
    return 0;
}

QString ZRServer::GetFirstFileEx() {
    const std::vector<CVek32Doc*> drawings = Admit() ? Drawings() : std::vector<CVek32Doc*>();
    if (drawings.empty()) {
        m_position = nullptr;
        m_positionIndex = -1;
        return {};
    }
    // The position describes the drawing to return next, not the one returned now. With a single
    // drawing the pointer is null and index 1 lies past the end.
    m_positionIndex = 1;
    m_position = drawings.size() > 1 ? drawings[1] : nullptr;
    return drawings.front()->GetPathName();
}

// With A, B and C open, the first call returned A and stored B with index 1. If A closes, B is
// found at index 0 and still comes next. If B closes, the stored index 1 now holds C, so nothing
// is skipped.
QString ZRServer::GetNextFileEx() {
    const std::vector<CVek32Doc*> drawings = Admit() ? Drawings() : std::vector<CVek32Doc*>();
    // The position is the drawing itself while it is open; once it closed, the place it had.
    int index = m_positionIndex;
    if (const auto it = std::find(drawings.begin(), drawings.end(), m_position);
        m_position && it != drawings.end())
        index = int(it - drawings.begin());
    // Past the end the position is reset to -1, so further calls keep giving an empty name until
    // GetFirstFileEx starts again.
    if (index < 0 || index >= int(drawings.size())) {
        m_position = nullptr;
        m_positionIndex = -1;
        return {};
    }
    m_positionIndex = index + 1;
    m_position = m_positionIndex < int(drawings.size()) ? drawings[m_positionIndex] : nullptr;
    return drawings[index]->GetPathName();
}

// The command is sent, not posted as in Quit, so it has been handled by the time the caller gets
// its answer.
int ZRServer::ProcessCommand(short command) {
    if (!Admit())
        return 0;
    if (ui::Window* main = ui::mainWindow())
        // Widened with its sign, the command word is the low word: 57600 comes as -7936.
        main->send(ui::msg::Command, ui::WParam(quint16(command)), 0);
    return 1;
}

int ZRServer::SetAutomaticLinkUpdate(int flag) {
    if (!Admit())
        return 0;
    ZROptions& options = GetOptions();
    // Read before the options are overwritten. They are stored inverted, with 1 meaning off: a
    // flag of 1 writes 0 to both, and the next call then reports 1 for the earlier state.
    const bool wasOther = options.GetInt(opt::LinkUpdateSecond) != 1;
    options.SetInt(opt::LinkUpdateFirst, flag != 0 ? 0 : 1);
    options.SetInt(opt::LinkUpdateSecond, flag != 0 ? 0 : 1);
    return wasOther ? 1 : 0;
}

void RegisterAutomationServer() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // A second call finds the server in place and does nothing.
    if (!bus.isConnected() || TheServer())
        return;
    CVek32App* app = GetVek32App();
    platform::CommandLineInfo info;
    if (app)
        app->ParseCommandLine(info);
    // The unique pointer deletes the server on the early returns below, although it already has
    // the Qt application as its parent.
    auto server =
        std::make_unique<ZRServer>(info.runAutomated || info.runEmbedded, QCoreApplication::instance());
    // One running program serves every caller: a second one keeps off the bus.
    if (!bus.registerObject(QLatin1String(ZRServer::kObjectPath), server.get(),
                            QDBusConnection::ExportScriptableSlots))
        return;
    // The object is registered before the name, so a caller that sees the name finds the object
    // there. If the name is taken, the object is withdrawn again.
    if (!bus.registerService(QLatin1String(ZRServer::kServiceName))) {
        bus.unregisterObject(QLatin1String(ZRServer::kObjectPath));
        return;
    }
    // From here the Qt application, as parent, owns the server.
    TheServer() = server.release();
}

// Both values go into one arg call, which fills the markers in a single pass; a "%1" or "%2"
// inside the program's path is therefore not replaced.
QString AutomationServiceFile(const QString& program) {
    return QStringLiteral("[D-BUS Service]\nName=%1\nExec=%2 -Automation\n")
        .arg(QLatin1String(ZRServer::kServiceName), QuotedExec(program));
}

void UpdateAutomationRegistration() {
    // This is the user's own data folder, so the service is registered for this user only.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           QStringLiteral("/dbus-1/services");
    const QString program = QCoreApplication::applicationFilePath();
    if (program.isEmpty() || !QDir().mkpath(folder))
        return;
    const QString path = folder + u'/' + QLatin1String(ZRServer::kServiceName) + QStringLiteral(".service");
    const QByteArray contents = AutomationServiceFile(program).toUtf8();
    // Every start registers; a file already right is not rewritten (and synced) again.
    QFile current(path);
    // One byte more than expected is read, so a longer file that merely begins with the right
    // contents does not pass as equal.
    if (current.open(QIODevice::ReadOnly) && current.read(contents.size() + 1) == contents)
        return;
    current.close();
    // The new contents replace the old file in one step on commit, so the bus does not read a
    // half-written one.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(contents);
        file.commit();
    }
}
