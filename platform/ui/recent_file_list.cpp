#include "platform/ui/recent_file_list.h"

#include "platform/core/win_app.h"
#include "platform/ui/command_bars.h"

#include <QDir>

#include <algorithm>

namespace ui {

namespace {

constexpr char kSection[] = "Recent File List";
constexpr qsizetype kMaxShownLength = 60;
RecentFileList* g_list = nullptr;

QString EntryName(int index) {
    return QStringLiteral("File%1").arg(index + 1);
}

// A repository entry "<id>name" shows its name; a long path keeps its end.
QString ShownText(const QString& entry) {
    QString text = entry;
    if (text.startsWith(QLatin1Char('<')) && text.indexOf(QLatin1Char('>')) > 0)
        text = text.mid(text.indexOf(QLatin1Char('>')) + 1);
    text = QDir::toNativeSeparators(text);
    if (text.size() > kMaxShownLength)
        text = QStringLiteral("...") + text.right(kMaxShownLength - 3);
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

RecentFileList::RecentFileList(int size) : m_size(std::clamp(size, 0, kMaxRecentFiles)) {}

void RecentFileList::Load() {
    m_entries.clear();
    const platform::WinApp* app = platform::WinApp::Current();
    if (!app)
        return;
    for (int i = 0; i < m_size; ++i) {
        const QString entry = app->GetProfileString(kSection, EntryName(i));
        if (!entry.isEmpty() && !m_entries.contains(entry))
            m_entries.append(entry);
    }
}

void RecentFileList::Save() const {
    platform::WinApp* app = platform::WinApp::Current();
    if (!app)
        return;
    for (int i = 0; i < m_size; ++i)
        app->WriteProfileString(kSection, EntryName(i), i < m_entries.size() ? m_entries[i] : QString());
}

QString RecentFileList::EntryOfCommand(unsigned id) const {
    const qsizetype index = qsizetype(id) - qsizetype(kFirstRecentFile);
    return id >= kFirstRecentFile && index < m_entries.size() ? m_entries[index] : QString();
}

void RecentFileList::Add(const QString& path) {
    if (path.isEmpty() || m_size == 0)
        return;
    m_entries.removeAll(path);
    m_entries.prepend(path);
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
    Save();
    if (m_onChanged)
        m_onChanged();
}

void RecentFileList::ShowInMenu(CommandBar& menuBar) {
    CommandBar* bar = nullptr;
    int at = -1;
    for (unsigned id = kFirstRecentFile; id <= kLastRecentFile; ++id)
        if (Control* c = menuBar.findControl(id, true)) {
            if (!bar) {
                bar = c->parent();
                at = bar->indexOf(c);
                if (m_placeholder.isEmpty())
                    m_placeholder = c->caption();
            }
            if (c->parent() == bar)
                bar->removeControl(bar->indexOf(c));
        }
    if (!bar)
        return;
    if (m_entries.isEmpty()) {
        bar->addControl(ControlType::Button, kFirstRecentFile, at)->setCaption(m_placeholder);
        return;
    }
    for (int i = 0; i < m_entries.size(); ++i)
        bar->addControl(ControlType::Button, kFirstRecentFile + unsigned(i), at + i)
            ->setCaption(QStringLiteral("&%1 %2").arg(i + 1).arg(ShownText(m_entries[i])));
}

RecentFileList* recentFileList() {
    return g_list;
}

void setRecentFileList(RecentFileList* list) {
    g_list = list;
}

} // namespace ui
