/*
 * Keeps ordinary paths and PDM entries in one recent-file order. ParsePdmRecentEntry tells the two
 * apart: a plain path is compared by its full path or left to the framework's code, while a PDM
 * entry is known by its bracketed prefix and named through PdmDisplayName. Changes made by Add and
 * Remove are passed on to the start page if one is found. UpdateMenu drops entries without a name,
 * then leaves the resolved names in m_displayNames for GetDisplayName while the base class builds
 * the menu.
 */
#include "app/zr_recent_file_list.h"

#include "kernel_api/cartula_api.h"
#include "library/start_page_view.h"

#include <QUuid>

namespace {

constexpr char kUnknownName[] = "Unknown Cartula file";

} // namespace

std::optional<PdmRecentEntry> ParsePdmRecentEntry(const QString& entry) {
    if (!entry.startsWith(QLatin1Char('<')))
        return std::nullopt;
    // For "<ab>Gear" the bracket is found at 3, so the prefix length is 4, the identity "ab" and
    // the fallback name "Gear".
    const qsizetype close = entry.indexOf(QLatin1Char('>'), 1);
    if (close < 0)
        return std::nullopt;
    return PdmRecentEntry{close + 1, entry.mid(1, close - 1), entry.mid(close + 1)};
}

std::optional<QString> PdmDisplayName(const QString& identity) {
    // Text that is no GUID gives a null id and so no name, which makes UpdateMenu remove such an
    // entry like one whose document is gone.
    const QUuid id = QUuid::fromString(identity);
    if (id.isNull())
        return std::nullopt;
    const ZRCartulaAPI& api = ZRCartulaAPI::Instance();
    const CartulaHandle handle = api.FindHandleByGuid(id, 1);
    QString name;
    if (handle.isNull() || !api.GetDisplayName(handle, name))
        return std::nullopt;
    return name;
}

CZRRecentFileList::CZRRecentFileList(const ui::RecentFileList& framework) : ui::RecentFileList(framework) {}

void CZRRecentFileList::Remove(int index) {
    // The sizes are compared so that the page drops a row only when the base class really removed
    // an entry.
    const qsizetype before = Entries().size();
    ui::RecentFileList::Remove(index);
    if (Entries().size() != before)
        if (CStartPageView* page = CStartPageView::FindStartPageView())
            page->OnRecentFileRemoved(index);
}

void CZRRecentFileList::Add(const QString& text) {
    if (Size() == 0)
        return;
    const std::optional<PdmRecentEntry> pdm = ParsePdmRecentEntry(text);
    qsizetype place = 0;
    if (!pdm) {
        const QString full = ui::RecentFileFullPath(text);
        if (full.isEmpty())
            return;
        place = PlaceOf([&](const QString& entry) { return ui::RecentFileFullPath(entry) == full; });
        MoveToTop(place, full);
    } else {
        // The product's name replaces the given one, so an entry never carries two names.
        const QString prefix = text.left(pdm->prefixLength);
        const std::optional<QString> name = PdmDisplayName(pdm->identity);
        const QString entry = name ? prefix + *name : text;
        // Only the bracketed prefix counts, in either letter case, so a renamed document moves to
        // the top instead of being listed twice.
        place = PlaceOf([&](const QString& other) {
            return other.left(pdm->prefixLength).compare(prefix, Qt::CaseInsensitive) == 0;
        });
        MoveToTop(place, entry);
    }
    if (CStartPageView* page = CStartPageView::FindStartPageView())
        page->OnRecentFileAdded(int(place));
}

std::optional<QString> CZRRecentFileList::GetDisplayName(int index, const QString& currentFolder,
                                                         bool atLeastName) const {
    if (currentFolder.isEmpty() || index < 0 || index >= Entries().size() || Entries()[index].isEmpty())
        return std::nullopt;
    const std::optional<PdmRecentEntry> pdm = ParsePdmRecentEntry(Entries()[index]);
    if (!pdm)
        return ui::RecentFileList::GetDisplayName(index, currentFolder, atLeastName);
    // Outside UpdateMenu the vector is empty, and the size check sends the call on to the product.
    if (size_t(index) < m_displayNames.size() && !m_displayNames[size_t(index)].isEmpty())
        return m_displayNames[size_t(index)];
    if (const std::optional<QString> name = PdmDisplayName(pdm->identity))
        return name;
    return pdm->fallbackName.isEmpty() ? QString::fromLatin1(kUnknownName) : pdm->fallbackName;
}

void CZRRecentFileList::UpdateMenu(ui::CommandBar& menuBar) {
    if (!HasRecentFileEntry(menuBar))
        return;
    m_displayNames.assign(size_t(Size()), QString());
    QStringList& entries = MutableEntries();
    bool removed = false;
    for (qsizetype i = 0; i < entries.size();) {
        const std::optional<PdmRecentEntry> pdm = ParsePdmRecentEntry(entries[i]);
        const std::optional<QString> name = pdm ? PdmDisplayName(pdm->identity) : std::nullopt;
        if (pdm && !name) {
            // The next entry slides into place i, so i stays put and names keep matching their
            // entries: if the first of two is removed, the second's name is stored at 0.
            entries.removeAt(i);
            removed = true;
            continue;
        }
        if (name)
            m_displayNames[size_t(i)] = *name;
        ++i;
    }
    // Written at once, so the next start does not list the gone document again.
    if (removed)
        WriteList();
    ui::RecentFileList::UpdateMenu(menuBar);
    m_displayNames.clear();
}
