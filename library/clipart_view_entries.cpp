// A clip-art view's entries: the libraries and folders collected in its drop-down list.
#include "library/clipart_view.h"

#include "kernel_api/workspace/ws_model.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/window.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// A folder the view lists: absolute, ending in "/"; anything else lists nothing (never the
// current directory's files).
QString UsableFolder(const QString& folder) {
    // For example "/art" becomes "/art/", "/art/" stays as it is and "art" becomes empty.
    if (folder.isEmpty() || QDir::isRelativePath(folder))
        return {};
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

// Callers set m_library, m_folderPath or the display flags first, since the listing and the icon
// are both taken from them.
void CClipartView::ShowCurrent() {
    Refresh();
    UpdatePaneIcon();
}

int CClipartView::CurrentEntry() const {
    int current = -1;
    for (int i = 0; i < EntryCount(); ++i) {
        const CZRLibOrFolder& entry = *entries[std::size_t(i)];
        // A library is matched by address, a folder by its exact path. The loop runs on after a
        // match, so with the entries A, "/x/", A and library A shown the result is 2.
        if (m_library ? entry.library == m_library : (!entry.library && entry.folderPath == m_folderPath))
            current = i;
    }
    return current;
}

// An index out of range becomes -1, which leaves the drop-down list without a choice. Setting the
// index in code does not emit activated, so this selects an entry without showing its content.
void CClipartView::SelectEntry(int index) {
    m_selectedEntry = index >= 0 && index < EntryCount() ? index : -1;
    if (entryCombo)
        entryCombo->setCurrentIndex(m_selectedEntry);
}

void CClipartView::AddEntry(std::unique_ptr<CZRLibOrFolder> entry) {
    // Read before the move below, which leaves the pointer null.
    const QString text = entry->DisplayText();
    entries.push_back(std::move(entry));
    if (entryCombo)
        entryCombo->addItem(text);
    SelectEntry(EntryCount() - 1);
    LayoutControls();
}

void CClipartView::CreateEntryCombo() {
    QWidget* area = widget();
    if (!area || entryCombo)
        return;
    entryCombo = new QComboBox(area);
    entryCombo->setObjectName(QString::number(EntryComboId));
    entryCombo->setFont(QApplication::font());
    entryCombo->setMaxVisibleItems(10);
    comboRowHeight = QFontMetrics(entryCombo->font()).height() + 12;
    entryCombo->setFixedHeight(comboRowHeight);
    // Entries may have been collected before the widget existed; those added later are appended by
    // AddEntry, which keeps both lists in the same order.
    for (const auto& entry : entries)
        entryCombo->addItem(entry->DisplayText());
    SelectEntry(CurrentEntry());
    // The signal comes from the user's choices only. With the combo as context object, the
    // connection ends when the combo is destroyed.
    QObject::connect(entryCombo, &QComboBox::activated, entryCombo,
                     [this](int index) { OnEntryChosen(index); });
    // A layout already on the widget is kept, and the combo goes in at position 0, above the rest.
    // A new layout gets a stretch, which holds the combo at the top.
    auto* layout = qobject_cast<QVBoxLayout*>(area->layout());
    if (!layout) {
        layout = new QVBoxLayout(area);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addStretch();
    }
    layout->insertWidget(0, entryCombo);
}

void CClipartView::LayoutControls() {
    // With one entry the list has the whole client area; the drop-down list sits above it.
    if (entryCombo)
        entryCombo->setVisible(EntryCount() > 1);
}

void CClipartView::AddLibrary(CZRLibrary* library) {
    if (!library)
        return;
    AddEntry(std::make_unique<CZRLibOrFolder>(library));
    m_library = library;
    ShowCurrent();
}

QString CClipartView::ChooseFolder() const {
    platform::FileChooserRequest request;
    request.owner = ui::mainWindow() ? ui::mainWindow()->widget() : nullptr;
    request.proposed = m_folderPath;
    request.folder = true;
    // An empty or relative answer comes back empty, which both callers take as no choice, leaving
    // the view as it was.
    return UsableFolder(platform::CurrentUserInteraction().ChooseFile(request));
}

void CClipartView::OnAddFolder() {
    const QString folder = ChooseFolder();
    if (folder.isEmpty())
        return;
    AddEntry(std::make_unique<CZRLibOrFolder>(folder));
    // Cleared because a set library takes precedence over the folder path.
    m_library = nullptr;
    m_folderPath = folder;
    ShowCurrent();
}

void CClipartView::OnChangeFolder() {
    // With a library shown there is no folder to change, so the user is not asked.
    if (m_library)
        return;
    const QString folder = ChooseFolder();
    if (folder.isEmpty())
        return;
    m_folderPath = folder;
    ShowCurrent();
}

void CClipartView::OnEntryChosen(int index) {
    if (index < 0 || index >= EntryCount())
        return;
    m_selectedEntry = index;
    const CZRLibOrFolder& entry = *entries[std::size_t(index)];
    m_library = entry.library;
    // A library entry leaves m_folderPath untouched.
    if (!m_library)
        m_folderPath = UsableFolder(entry.folderPath);
    ShowCurrent();
}

void CClipartView::OnRemoveEntry() {
    const int removed = m_selectedEntry;
    if (removed < 0 || removed >= EntryCount())
        return;
    // The entry and its combo row go together, as both are addressed by the same index.
    entries.erase(entries.begin() + removed);
    if (entryCombo)
        entryCombo->removeItem(removed);
    // Of four entries, removing 1 selects 1, the former 2; removing 2 or 3 selects the one before,
    // 1 or 2. With none left the result is -1 and the content stays as it was.
    const int left = EntryCount();
    // The entry before takes the place of the last one; removing the first of two shows the other.
    const int next = left == 0 ? -1 : removed >= left - 1 ? std::max(removed - 1, 0) : removed;
    SelectEntry(next);
    LayoutControls();
    if (next >= 0)
        OnEntryChosen(next);
}

void CClipartView::DetachLibrary(const CZRLibrary* library) {
    if (!library)
        return;
    // Read while the library still exists; the entries and the view itself take the same path, so
    // CurrentEntry still matches them afterwards.
    const QString folder = library->GetPath(false);
    for (auto& entry : entries)
        if (entry->library == library) {
            entry->library = nullptr;
            entry->folderPath = folder;
        }
    // A view showing something else has only its entries changed and needs no new listing.
    if (m_library != library)
        return;
    m_library = nullptr;
    m_folderPath = folder;
    ShowCurrent();
}
