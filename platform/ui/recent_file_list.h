#pragma once
// The framework's recent-file list: the last opened files, newest first, kept in the profile
// section "Recent File List" as "File1", "File2", ... and shown in the File menu under the
// command ids 57616 to 57631.

#include <QString>
#include <QStringList>

#include <functional>

namespace ui {

class CommandBar;

inline constexpr unsigned kFirstRecentFile = 57616;
inline constexpr unsigned kLastRecentFile = 57631;
inline constexpr int kMaxRecentFiles = int(kLastRecentFile - kFirstRecentFile + 1);

class RecentFileList {
public:
    // At most `size` entries, bounded by the menu's sixteen ids.
    explicit RecentFileList(int size);

    // Reads and writes the profile of the application object.
    void Load();
    void Save() const;

    int Size() const { return m_size; }
    const QStringList& Entries() const { return m_entries; }
    // The entry of a menu id, empty outside the list.
    QString EntryOfCommand(unsigned id) const;
    // The path goes to the top; an equal entry further down goes.
    void Add(const QString& path);
    void Remove(int index);

    // Puts the entries into the menu where its recent-file entries stand; with none, the first
    // entry stays as the menu's placeholder.
    void ShowInMenu(CommandBar& menuBar);
    // Called after every change of the entries, so the menu can follow.
    void SetOnChanged(std::function<void()> onChanged) { m_onChanged = std::move(onChanged); }

private:
    void Changed();

    int m_size;
    QStringList m_entries;
    QString m_placeholder;
    std::function<void()> m_onChanged;
};

// The list documents add their paths to when they are opened or saved under a name; null when
// the program keeps none.
RecentFileList* recentFileList();
void setRecentFileList(RecentFileList* list);

} // namespace ui
