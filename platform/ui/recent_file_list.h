#pragma once
// The framework's recent-file list: the last opened files, newest first, kept in a profile
// section ("Recent File List", entries "File1", "File2", ...) and shown in the File menu under
// the command ids 57616 to 57631. The application may put a list of its own kind in its place.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace ui {

class CommandBar;

inline constexpr unsigned kFirstRecentFile = 57616;
inline constexpr unsigned kLastRecentFile = 57631;
inline constexpr int kMaxRecentFiles = int(kLastRecentFile - kFirstRecentFile + 1);
// The room a path has in the list, its terminator included.
inline constexpr qsizetype kMaxRecentPathLength = 260;

class RecentFileList {
public:
    // At most `size` entries, bounded by the menu's sixteen ids.
    explicit RecentFileList(int size, QString section = QStringLiteral("Recent File List"),
                            QString entryFormat = QStringLiteral("File%1"), int maxDisplayLength = 60);
    // Takes over another list's settings and entries.
    explicit RecentFileList(const RecentFileList& other) = default;
    virtual ~RecentFileList() = default;

    virtual void Remove(int index);
    // The path goes to the top; the same file further down goes. A path that has no full form or
    // no room (260 characters or more) is refused and the list stays as it is.
    virtual void Add(const QString& path);
    // The menu text of an entry; none for an empty entry or without a current folder. A file in
    // that folder shows its name only; a long one is cut at the front ("at least name": never
    // into the file name).
    virtual std::optional<QString> GetDisplayName(int index, const QString& currentFolder,
                                                  bool atLeastName) const;
    // Puts the entries into the menu where its recent-file entries stand; with none, the first
    // entry stays as the menu's placeholder. A menu without such an entry is left alone.
    virtual void UpdateMenu(CommandBar& menuBar);

    // Read from and written (whole) to the profile of the application object.
    void ReadList();
    void WriteList() const;

    int Size() const { return m_size; }
    unsigned FirstCommand() const { return kFirstRecentFile; }
    const QString& Section() const { return m_section; }
    const QString& EntryFormat() const { return m_entryFormat; }
    int MaxDisplayLength() const { return m_maxDisplayLength; }
    const QStringList& Entries() const { return m_entries; }
    // The entry of a menu id, empty outside the list.
    QString EntryOfCommand(unsigned id) const;

    // Called after every change of the entries, so the menu can follow.
    void SetOnChanged(std::function<void()> onChanged) { m_onChanged = std::move(onChanged); }

protected:
    // Entry `from` (or the last place when `from` is past the end) leaves, the entries above it
    // move down one place and `entry` becomes the first; then the change is written.
    void MoveToTop(qsizetype from, const QString& entry);
    // Whether the menu has an entry of one of the list's places.
    bool HasRecentFileEntry(CommandBar& menuBar) const;
    // The first of the entries but the last place that matches; the last place (past the end
    // while the list is not full) when none does.
    qsizetype PlaceOf(const std::function<bool(const QString&)>& match) const;
    // The entries may be changed in place; Changed() writes them and tells the menu.
    QStringList& MutableEntries() { return m_entries; }
    void Changed();

private:
    int m_size;
    QString m_section;
    QString m_entryFormat;
    int m_maxDisplayLength;
    QStringList m_entries;
    QString m_placeholder;
    std::function<void()> m_onChanged;
};

// The full form of a recent-file path, compared as the list compares them; empty when the path
// has none or no room in the list.
QString RecentFileFullPath(const QString& path);

// The list documents add their paths to when they are opened or saved under a name; null when
// the program keeps none.
RecentFileList* recentFileList();
void setRecentFileList(RecentFileList* list);

} // namespace ui
