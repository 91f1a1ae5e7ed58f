/*
 * Keeps the recent files as a list of paths, newest first, and carries it between the profile, the
 * menu and the code that opens files. Add() finds the place the path holds or should take, and
 * MoveToTop() shifts the entries and ends in Changed(), which writes the profile and then calls
 * the listener. UpdateMenu() rebuilds the menu entries in place, with command ids that follow the
 * list index, so EntryOfCommand() can turn a chosen id back into a path.
 */
#include "platform/ui/recent_file_list.h"

#include "platform/core/win_app.h"
#include "platform/ui/command_bars.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace ui {

namespace {

// Not owned: whoever sets the list keeps it alive and sets null before it goes.
RecentFileList* g_list = nullptr;

// Cuts a long text at the front, keeping its end.
QString Abbreviated(const QString& text, qsizetype length, qsizetype keepAtLeast) {
    if (text.size() <= length)
        return text;
    // The dots count towards the length: at length 60 an 80-character text keeps its last 57.
    // keepAtLeast wins over the length, so with 70 the result is 73 characters long.
    const qsizetype kept = std::max(length - 3, keepAtLeast);
    return QStringLiteral("...") + text.right(kept);
}

} // namespace

QString RecentFileFullPath(const QString& path) {
    if (path.isEmpty() || path.size() >= kMaxRecentPathLength)
        return {};
    const QString full = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return full.size() < kMaxRecentPathLength ? full : QString();
}

RecentFileList::RecentFileList(int size, QString section, QString entryFormat, int maxDisplayLength)
    : m_size(std::clamp(size, 0, kMaxRecentFiles)), m_section(std::move(section)),
      m_entryFormat(std::move(entryFormat)), m_maxDisplayLength(maxDisplayLength) {}

void RecentFileList::ReadList() {
    m_entries.clear();
    const platform::WinApp* app = platform::WinApp::Current();
    if (!app)
        return;
    // Gaps and repeated entries are closed up: with "File1" empty and "File2" set, the path of
    // "File2" becomes entry 0.
    for (int i = 0; i < m_size; ++i) {
        const QString entry = app->GetProfileString(m_section, m_entryFormat.arg(i + 1));
        if (!entry.isEmpty() && !m_entries.contains(entry))
            m_entries.append(entry);
    }
}

void RecentFileList::WriteList() const {
    platform::WinApp* app = platform::WinApp::Current();
    if (!app)
        return;
    // Every place is written, those past the end as empty, so that paths of an earlier, longer
    // list are not read back.
    for (int i = 0; i < m_size; ++i)
        app->WriteProfileString(m_section, m_entryFormat.arg(i + 1),
                                i < m_entries.size() ? m_entries[i] : QString());
}

QString RecentFileList::EntryOfCommand(unsigned id) const {
    const qsizetype index = qsizetype(id) - qsizetype(kFirstRecentFile);
    // The id is tested as well as the index, since an id below the range gives a negative index.
    return id >= kFirstRecentFile && index < m_entries.size() ? m_entries[index] : QString();
}

void RecentFileList::Add(const QString& path) {
    const QString full = RecentFileFullPath(path);
    if (!full.isEmpty())
        MoveToTop(PlaceOf([&](const QString& entry) { return RecentFileFullPath(entry) == full; }), full);
}

qsizetype RecentFileList::PlaceOf(const std::function<bool(const QString&)>& match) const {
    // The last place needs no test, as it is the answer anyway. A full list of 4 tests places 0 to
    // 2 and otherwise gives 3, the entry to drop; with 2 entries of 4 it gives 2, past the end,
    // and nothing has to leave. Size 0 makes last -1, which the return raises to 0.
    const qsizetype last = std::min<qsizetype>(m_entries.size(), m_size - 1);
    for (qsizetype i = 0; i < last; ++i)
        if (match(m_entries[i]))
            return i;
    return std::max<qsizetype>(last, 0);
}

void RecentFileList::MoveToTop(qsizetype from, const QString& entry) {
    if (m_size == 0)
        return;
    if (from < m_entries.size())
        m_entries.removeAt(from);
    m_entries.prepend(entry);
    while (m_entries.size() > m_size)
        m_entries.removeLast();
    Changed();
}

void RecentFileList::Remove(int index) {
    if (index < 0 || index >= m_entries.size())
        return;
    m_entries.removeAt(index);
    Changed();
}

void RecentFileList::Changed() {
    // The profile is written before the listener runs, so a listener that reads it sees the new
    // list.
    WriteList();
    if (m_onChanged)
        m_onChanged();
}

std::optional<QString> RecentFileList::GetDisplayName(int index, const QString& currentFolder,
                                                      bool atLeastName) const {
    if (currentFolder.isEmpty() || index < 0 || index >= m_entries.size() || m_entries[index].isEmpty())
        return std::nullopt;
    const QFileInfo file(m_entries[index]);
    if (QDir::cleanPath(file.absolutePath()) == QDir::cleanPath(currentFolder))
        return file.fileName();
    // One more than the file name keeps the separator before it, so the cut falls in the folder
    // part.
    return Abbreviated(QDir::toNativeSeparators(m_entries[index]), m_maxDisplayLength,
                       atLeastName ? file.fileName().size() + 1 : 0);
}

bool RecentFileList::HasRecentFileEntry(CommandBar& menuBar) const {
    for (int i = 0; i < m_size; ++i)
        if (menuBar.findControl(kFirstRecentFile + unsigned(i), true))
            return true;
    return false;
}

void RecentFileList::UpdateMenu(CommandBar& menuBar) {
    CommandBar* bar = nullptr;
    int at = -1;
    // Runs over all the ids and not just the list's size, so that entries left by a longer list go
    // too.
    for (unsigned id = kFirstRecentFile; id <= kLastRecentFile; ++id)
        if (Control* c = menuBar.findControl(id, true)) {
            // The first control found fixes the bar and the position for the new entries; both are
            // read before it is removed.
            if (!bar) {
                bar = c->parent();
                at = bar->indexOf(c);
                // Kept from the first update, when the caption is still the menu's own; later the
                // same control shows a file.
                if (m_placeholder.isEmpty())
                    m_placeholder = c->caption();
            }
            if (c->parent() == bar)
                bar->removeControl(bar->indexOf(c));
        }
    if (!bar)
        return;
    const QString folder = QDir::currentPath();
    int shown = 0;
    for (int i = 0; i < m_entries.size(); ++i) {
        const std::optional<QString> name = GetDisplayName(i, folder, true);
        if (!name)
            continue;
        // The number goes in first and the text last, so a "%1" in a file name is not taken for a
        // place marker. Ampersands are doubled to show as such: entry 0, "R&D.txt", becomes "&1
        // R&&D.txt".
        QString text = *name;
        bar->addControl(ControlType::Button, kFirstRecentFile + unsigned(i), at + shown++)
            ->setCaption(
                QStringLiteral("&%1 %2").arg(i + 1).arg(text.replace(QLatin1Char('&'), QLatin1String("&&"))));
    }
    // Without a control in the range the next update would find no place to put the entries.
    if (shown == 0)
        bar->addControl(ControlType::Button, kFirstRecentFile, at)->setCaption(m_placeholder);
}

RecentFileList* recentFileList() {
    return g_list;
}

void setRecentFileList(RecentFileList* list) {
    g_list = list;
}

} // namespace ui
