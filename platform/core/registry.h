#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

// A registry value: a text or a 32-bit number.
using RegistryValue = std::variant<QString, int>;

// One file-backed key/value tree. Key paths are backslash-separated ("Software\\Quenmark\\...");
// key and value names compare without regard to case. The file is read on first use and written
// whole (temporary file, then rename) after every change, so a crash never leaves a torn file;
// within a `RegistryBatch` the changes are written once, when the batch ends. Setting a value to
// what it is already is no change: the file is not written again while it holds what the hive
// holds.
// A file that cannot be parsed is moved aside and the hive starts empty; a file that can be
// neither read nor moved aside is never overwritten (the hive then keeps changes in memory only).
class RegistryHive {
public:
    RegistryHive(QString filePath, bool readOnly);
    ~RegistryHive();

    std::optional<RegistryValue> Value(const QString& keyPath, const QString& name) const;
    bool KeyExists(const QString& keyPath) const;
    QStringList SubKeyNames(const QString& keyPath) const;
    QStringList ValueNames(const QString& keyPath) const;

    // Each returns false when the hive is read-only or the file could not be written.
    bool SetValue(const QString& keyPath, const QString& name, const RegistryValue& value);
    // Several values of one key in one write of the file.
    bool SetValues(const QString& keyPath, const std::vector<std::pair<QString, RegistryValue>>& values);
    bool DeleteValue(const QString& keyPath, const QString& name);
    bool DeleteKey(const QString& keyPath);

    // A key's whole subtree in the file's own form; none when the key does not exist.
    std::optional<QJsonObject> Tree(const QString& keyPath) const;
    // Puts each tree in place of its key (none deletes the key), all in one write: when the file
    // cannot be written, or a tree is not of the file's form, nothing changes.
    using TreeChange = std::pair<QString, std::optional<QJsonObject>>;
    bool ReplaceTrees(const std::vector<TreeChange>& changes);

    QString FilePath() const;
    // Where a damaged file was moved at load; empty when none was.
    QString SetAsidePath() const;
    // The file is there but could not be read (a folder stands in its place, say): the hive
    // keeps its changes in memory only.
    bool IsUnreadable() const;

    // Points the hive at another file; the next access reads it.
    void Reopen(const QString& filePath);

    struct Key;

private:
    friend class RegistryBatch;
    void LoadLocked() const;
    // Within a batch the change is only marked; `now` writes it at once all the same.
    bool SaveLocked(bool now = false);
    bool WriteLocked();
    // The file holds the value already, so setting it changes nothing.
    bool HoldsLocked(const QString& keyPath, const QString& name, const RegistryValue& value) const;
    void BeginBatch();
    void EndBatch();

    mutable std::mutex m_mutex;
    QString m_path;
    bool m_readOnly;
    mutable bool m_loaded = false;
    mutable bool m_writable = true;
    mutable bool m_unreadable = false;
    // What the hive holds was read from or written to its file (false after a failed write).
    mutable bool m_fileCurrent = false;
    mutable QString m_setAsidePath;
    mutable std::unique_ptr<Key> m_root;
    int m_batchDepth = 0;
    bool m_unsaved = false;
};

// While one lives, the hive's changes are kept and written in one go when the last one ends: a
// burst of settings (the panes made at start, the layout kept at exit) costs one write of the
// file, not one synced write per value. A change still answers false when the hive cannot be
// written at all.
class RegistryBatch {
public:
    explicit RegistryBatch(RegistryHive& hive);
    ~RegistryBatch();
    RegistryBatch(const RegistryBatch&) = delete;
    RegistryBatch& operator=(const RegistryBatch&) = delete;

private:
    RegistryHive& m_hive;
};

// The current user's hive: $XDG_CONFIG_HOME (default ~/.config), the company, "registry".
RegistryHive& CurrentUserHive();
// The machine hive: a read-only file beside the program.
RegistryHive& LocalMachineHive();

// The company name as one folder name: no slash, never "." or "..".
QString CompanyFolderName(const QString& company);
QString CurrentUserHivePath(const QString& company);
QString LocalMachineHivePath();
// Re-points the current user's hive at the company's file.
void SetCurrentUserCompany(const QString& company);
// The user's own data of the program (copied prototypes and the like): $XDG_DATA_HOME (default
// ~/.local/share) and the current company's folder, without a final slash.
QString UserDataFolder();

inline constexpr char kDefaultCompany[] = "Quenmark";

} // namespace platform
