// A clip-art view's settings in the pane layout.
#include "library/clipart_view.h"

#include "kernel_api/workspace/ws_model.h"
#include "platform/ui/docking.h"
#include "platform/ui/prop_exchange.h"

#include <QDir>

namespace {

// Key("ClipArtLib") followed by "2" gives "ClipartView_ClipArtLib2". Layouts are read back by
// these names, so changing one loses the value saved under it.
QString Key(const char* name) {
    return QStringLiteral("ClipartView_") + QLatin1String(name);
}

// A saved folder the view may list: absolute only, so a damaged layout never lists the current
// directory.
QString AbsoluteFolder(const QString& folder) {
    return folder.isEmpty() || QDir::isRelativePath(folder) ? QString() : folder;
}

} // namespace

void CClipartView::ExchangeEntries(ui::PropExchange& exchange) {
    // When loading, the saved count replaces this one, or 0 if none was saved; DoPropExchange has
    // emptied the list before.
    int count = EntryCount();
    exchange.exchange(Key("ClipArtFolderCount"), count, 0);
    if (exchange.isStoring()) {
        for (int i = 0; i < count; ++i) {
            const CZRLibOrFolder& entry = *entries[std::size_t(i)];
            // A library is saved by name, since its address means nothing in a later session. The
            // values are copied to locals because exchange takes a variable it can also write to.
            QString library = entry.library ? entry.library->GetName() : QString();
            QString folder = entry.folderPath;
            exchange.exchange(Key("ClipArtLib") + QString::number(i), library, QString());
            exchange.exchange(Key("ClipArtFolder") + QString::number(i), folder, QString());
        }
        return;
    }
    for (int i = 0; i < count; ++i) {
        QString library, folder;
        exchange.exchange(Key("ClipArtLib") + QString::number(i), library, QString());
        exchange.exchange(Key("ClipArtFolder") + QString::number(i), folder, QString());
        // The library name takes precedence over the folder, and an entry with neither is dropped.
        // The list may so end up shorter than the saved count.
        if (!library.isEmpty()) {
            // A name no open workspace knows adds nothing.
            if (CZRLibrary* found = WSGroup().FindLibraryByName(library))
                entries.push_back(std::make_unique<CZRLibOrFolder>(found));
        } else if (!folder.isEmpty()) {
            // Kept as saved; OnEntryChosen passes the path through UsableFolder before it is
            // listed.
            entries.push_back(std::make_unique<CZRLibOrFolder>(folder));
        }
    }
}

void CClipartView::DoPropExchange(ui::PropExchange* exchange, ui::DockingPane* pane) {
    if (!exchange)
        return;
    const bool loading = exchange->isLoading();
    // Loading replaces what the view shows, so the old content and entries go first. The mode
    // tested is the one before loading: an add-on view keeps its content.
    if (loading && mode != ModeApplication) {
        DestroyContent();
        Reset();
        entries.clear();
        m_selectedEntry = -1;
    }
    // Exchanged first, because the steps below depend on the loaded mode.
    exchange->exchange(Key("WindowType"), mode, ModeLibrary);
    exchange->exchange(Key("AppKey"), appKey, QString());
    exchange->exchange(Key("Title"), title, QString());
    exchange->exchange(Key("WindowID"), windowId, 0);
    // The pane is asked only while an add-on window is hosted; otherwise the state already held is
    // saved again. A missing pane counts as closed.
    if (!loading && mode == ModeApplication && hostedWindow) {
        const ui::DockingPane* own = pane ? pane : GetWindowDockingPane(this);
        wasVisible = !own || own->isClosed() ? StateClosed
                     : own->isAutoHidden()   ? StateAutoHidden
                                             : StateShown;
    }
    exchange->exchange(Key("WasVisible"), wasVisible, StateNone);
    // The remaining settings belong to library and folder views, so an add-on view neither saves
    // nor loads them.
    if (mode == ModeApplication)
        return;

    exchange->exchange(Key("ClipArtViewStyle"), style, 1);
    exchange->exchange(Key("ShowExtensions"), showExtensions, false);
    exchange->exchange(Key("ShowFolders"), showFolders, false);
    // One key holds either the library's name or the folder path; the flag saved next to it tells
    // which when loading.
    QString name = m_library ? m_library->GetName() : m_folderPath;
    bool isLibrary = m_library != nullptr;
    exchange->exchange(Key("Name"), name, QString());
    exchange->exchange(Key("Library"), isLibrary, false);
    exchange->exchange(Key("AddPath"), m_subFolder, QString());
    ExchangeEntries(*exchange);
    QString root = cartulaFolder.isNull() ? QString() : cartulaFolder.toString(QUuid::WithBraces);
    exchange->exchange(Key("CartulaRoot"), root, QString());
    exchange->exchange(Key("CartulaClassRoot"), cartulaClassRoot, 0);
    if (!loading)
        return;
    // Empty or malformed text gives a null id, which matches the empty text saved for a null
    // folder.
    cartulaFolder = QUuid::fromString(root);

    if (mode == ModeLibrary) {
        m_library = isLibrary ? WSGroup().FindLibraryByName(name) : nullptr;
        if (m_library) {
            // Library "Parts" with sub-folder "bolts" is titled "<Parts>bolts", and without a
            // sub-folder just "Parts".
            title =
                m_subFolder.isEmpty() ? name : QStringLiteral("<") + name + QStringLiteral(">") + m_subFolder;
            m_folderPath = m_library->GetPath(false);
            if (entries.empty())
                entries.push_back(std::make_unique<CZRLibOrFolder>(m_library));
        } else {
            // A library no workspace knows: a folder view titled with its name that lists nothing.
            title = name;
            // For an unknown library the name must not be taken for a path, so the folder is left
            // empty.
            m_folderPath = isLibrary ? QString() : AbsoluteFolder(name);
            if (entries.empty() && !name.isEmpty())
                entries.push_back(std::make_unique<CZRLibOrFolder>(name));
        }
    }
    // Done once the entries, m_library and m_folderPath are all loaded, as CurrentEntry compares
    // them.
    SelectEntry(CurrentEntry());
    if (mode == ModeLibrary || mode == ModePdmFolder) {
        // Comes last, so that the content is made from the restored settings.
        CreateContent(pane);
        UpdatePaneIcon();
    }
}
