/*
 * Keeps a tree of keys and values in memory for each RegistryHive and stores it as one JSON file.
 * Calls that read or change keys take the mutex and call LoadLocked, which reads the file at first
 * use; the functions ending in Locked expect the mutex held. Changes edit the tree and go through
 * SaveLocked to WriteLocked, which writes the file whole, or only mark it unsaved while a
 * RegistryBatch is open. The functions at the end choose the files for the user's and the
 * machine's hive, and SetCurrentUserCompany points the user's hive at another file.
 */
#include "platform/core/registry.h"

#include "platform/core/program_folder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>

namespace platform {

namespace {

// Orders names without regard to case, so "Size" and "size" are one entry; storing under the other
// spelling keeps the first one.
struct CaseLess {
    bool operator()(const QString& a, const QString& b) const {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    }
};

} // namespace

struct RegistryHive::Key {
    std::map<QString, RegistryValue, CaseLess> values;
    std::map<QString, std::unique_ptr<Key>, CaseLess> keys;
};

namespace {

using Key = RegistryHive::Key;

// File format: {"values": {"name": "text" | number, ...}, "keys": {"name": {...}, ...}}.
QJsonObject ToJson(const Key& key) {
    QJsonObject values;
    for (const auto& [name, value] : key.values) {
        if (const auto* text = std::get_if<QString>(&value))
            values.insert(name, *text);
        else
            values.insert(name, std::get<int>(value));
    }
    QJsonObject keys;
    for (const auto& [name, child] : key.keys)
        keys.insert(name, ToJson(*child));
    QJsonObject object;
    // Empty groups are left out. FromJson reads a missing group as an empty one, so a key with
    // nothing in it survives as {}.
    if (!values.isEmpty())
        object.insert("values", values);
    if (!keys.isEmpty())
        object.insert("keys", keys);
    return object;
}

// False means a form the tree cannot hold. `key` may then be partly filled, so callers load into a
// fresh key and drop it on failure.
bool FromJson(const QJsonObject& object, Key& key) {
    const QJsonObject values = object.value("values").toObject();
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (it->isString())
            key.values[it.key()] = it->toString();
        else if (it->isDouble())
            key.values[it.key()] = it->toInt();
        else
            return false;
    }
    const QJsonObject keys = object.value("keys").toObject();
    for (auto it = keys.begin(); it != keys.end(); ++it) {
        if (!it->isObject())
            return false;
        auto child = std::make_unique<Key>();
        if (!FromJson(it->toObject(), *child))
            return false;
        key.keys[it.key()] = std::move(child);
    }
    return true;
}

QStringList PathParts(const QString& keyPath) {
    // Empty parts are skipped, so a leading, doubled or trailing backslash changes nothing, and an
    // empty path gives no parts, which means the root.
    return keyPath.split('\\', Qt::SkipEmptyParts);
}

// Works for the constant and the changeable tree alike.
template <typename K> K* FindKey(K& root, const QString& keyPath) {
    K* key = &root;
    for (const QString& part : PathParts(keyPath)) {
        const auto it = key->keys.find(part);
        if (it == key->keys.end())
            return nullptr;
        key = it->second.get();
    }
    return key;
}

Key& MakeKey(Key& root, const QString& keyPath) {
    Key* key = &root;
    for (const QString& part : PathParts(keyPath)) {
        // A new map entry holds a null pointer, which must be filled before the walk goes on.
        auto& child = key->keys[part];
        if (!child)
            child = std::make_unique<Key>();
        key = child.get();
    }
    return *key;
}

// Moves a damaged file out of the way under a name of its own; empty when it cannot be moved.
QString SetAside(const QString& path) {
    const QString stem = path + ".bad-" + QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss");
    // The names run from the bare stem to stem-99, so a second damaged file within the same second
    // gets its own name instead of replacing the first.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString aside = attempt == 0 ? stem : QString("%1-%2").arg(stem).arg(attempt);
        if (!QFile::exists(aside) && QFile::rename(path, aside))
            return aside;
    }
    return {};
}

} // namespace

RegistryHive::RegistryHive(QString filePath, bool readOnly)
    : m_path(std::move(filePath)), m_readOnly(readOnly), m_root(std::make_unique<Key>()) {}

// Defined here, where Key is complete, as deleting the tree needs.
RegistryHive::~RegistryHive() = default;

void RegistryHive::LoadLocked() const {
    if (m_loaded)
        return;
    // Set before the outcome is known, so a failed read is not tried again until Reopen clears it.
    m_loaded = true;
    m_writable = true;
    m_unreadable = false;
    m_setAsidePath.clear();
    // Becomes true once the file has been read or written well. A missing file leaves it false,
    // with an empty tree that can be saved.
    m_fileCurrent = false;
    m_root = std::make_unique<Key>();
    QFile file(m_path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        m_writable = false; // unreadable: keep it as it is
        m_unreadable = true;
        return;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    file.close();
    auto root = std::make_unique<Key>();
    if (error.error == QJsonParseError::NoError && document.isObject() &&
        FromJson(document.object(), *root)) {
        m_root = std::move(root);
        m_fileCurrent = true;
        return;
    }
    m_setAsidePath = SetAside(m_path);
    // A damaged file that could not be moved must not be overwritten by the empty tree, so saving
    // is then off.
    m_writable = !m_setAsidePath.isEmpty();
}

bool RegistryHive::SaveLocked(bool now) {
    if (m_readOnly || !m_writable)
        return false;
    // In a batch, true only means that the change is noted; the write comes later.
    if (m_batchDepth > 0 && !now) {
        m_unsaved = true;
        return true;
    }
    return WriteLocked();
}

bool RegistryHive::WriteLocked() {
    m_unsaved = false;
    // False until the commit succeeds. After a failed write HoldsLocked therefore finds nothing,
    // and setting the same value again writes again instead of being skipped.
    m_fileCurrent = false;
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath()))
        return false;
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(ToJson(*m_root)).toJson(QJsonDocument::Indented));
    m_fileCurrent = file.commit();
    return m_fileCurrent;
}

bool RegistryHive::HoldsLocked(const QString& keyPath, const QString& name,
                               const RegistryValue& value) const {
    const Key* key = m_fileCurrent ? FindKey(*m_root, keyPath) : nullptr;
    if (!key)
        return false;
    const auto it = key->values.find(name);
    // The type counts as well as the content: the number 5 and the text "5" differ.
    return it != key->values.end() && it->second == value;
}

std::optional<RegistryValue> RegistryHive::Value(const QString& keyPath, const QString& name) const {
    std::lock_guard lock(m_mutex);
    LoadLocked();
    const Key* key = FindKey(*m_root, keyPath);
    if (!key)
        return std::nullopt;
    const auto it = key->values.find(name);
    if (it == key->values.end())
        return std::nullopt;
    return it->second;
}

bool RegistryHive::KeyExists(const QString& keyPath) const {
    std::lock_guard lock(m_mutex);
    LoadLocked();
    return FindKey(*m_root, keyPath) != nullptr;
}

QStringList RegistryHive::SubKeyNames(const QString& keyPath) const {
    std::lock_guard lock(m_mutex);
    LoadLocked();
    QStringList names;
    if (const Key* key = FindKey(*m_root, keyPath))
        for (const auto& entry : key->keys)
            names << entry.first;
    return names;
}

QStringList RegistryHive::ValueNames(const QString& keyPath) const {
    std::lock_guard lock(m_mutex);
    LoadLocked();
    QStringList names;
    if (const Key* key = FindKey(*m_root, keyPath))
        for (const auto& entry : key->values)
            names << entry.first;
    return names;
}

bool RegistryHive::SetValue(const QString& keyPath, const QString& name, const RegistryValue& value) {
    std::lock_guard lock(m_mutex);
    LoadLocked();
    if (m_readOnly)
        return false;
    if (HoldsLocked(keyPath, name, value))
        return true;
    MakeKey(*m_root, keyPath).values[name] = value;
    return SaveLocked();
}

bool RegistryHive::SetValues(const QString& keyPath,
                             const std::vector<std::pair<QString, RegistryValue>>& values) {
    std::lock_guard lock(m_mutex);
    LoadLocked();
    if (m_readOnly)
        return false;
    // An empty list must not take this shortcut: it goes on to make the key and save.
    if (!values.empty() && std::all_of(values.begin(), values.end(), [&](const auto& entry) {
            return HoldsLocked(keyPath, entry.first, entry.second);
        }))
        return true;
    Key& key = MakeKey(*m_root, keyPath);
    for (const auto& [name, value] : values)
        key.values[name] = value;
    return SaveLocked();
}

bool RegistryHive::DeleteValue(const QString& keyPath, const QString& name) {
    std::lock_guard lock(m_mutex);
    LoadLocked();
    if (m_readOnly)
        return false;
    Key* key = FindKey(*m_root, keyPath);
    if (!key || key->values.erase(name) == 0)
        return false;
    return SaveLocked();
}

bool RegistryHive::DeleteKey(const QString& keyPath) {
    std::lock_guard lock(m_mutex);
    LoadLocked();
    QStringList parts = PathParts(keyPath);
    if (m_readOnly || parts.isEmpty())
        return false;
    const QString last = parts.takeLast();
    // For "A\B\C" this finds "A\B", and C is erased there with all below it; for "A" the joined
    // path is empty and gives the root.
    Key* parent = FindKey(*m_root, parts.join('\\'));
    if (!parent || parent->keys.erase(last) == 0)
        return false;
    return SaveLocked();
}

std::optional<QJsonObject> RegistryHive::Tree(const QString& keyPath) const {
    std::lock_guard lock(m_mutex);
    LoadLocked();
    const Key* key = FindKey(*m_root, keyPath);
    if (!key)
        return std::nullopt;
    return ToJson(*key);
}

bool RegistryHive::ReplaceTrees(const std::vector<TreeChange>& changes) {
    std::lock_guard lock(m_mutex);
    LoadLocked();
    if (m_readOnly)
        return false;
    // The edits go to a deep copy, made through JSON because keys own their children and cannot be
    // copied. Any return before the swap leaves the hive as it was, so the changes apply together
    // or not at all. They run in order, and a later one sees the result of the earlier ones.
    auto edited = std::make_unique<Key>();
    if (!FromJson(ToJson(*m_root), *edited))
        return false;
    for (const auto& [keyPath, tree] : changes) {
        QStringList parts = PathParts(keyPath);
        if (parts.isEmpty())
            return false;
        const QString last = parts.takeLast();
        if (!tree) {
            // Deleting below a parent that is not there counts as done.
            if (Key* parent = FindKey(*edited, parts.join('\\')))
                parent->keys.erase(last);
            continue;
        }
        auto key = std::make_unique<Key>();
        if (!FromJson(*tree, *key))
            return false;
        MakeKey(*edited, parts.join('\\')).keys[last] = std::move(key);
    }
    // After the swap `edited` holds the old tree, ready to be swapped back if the save fails.
    std::swap(m_root, edited);
    // Written at once even within a batch: the caller must learn whether the trees are kept.
    if (SaveLocked(true))
        return true;
    std::swap(m_root, edited);
    return false;
}

QString RegistryHive::FilePath() const {
    std::lock_guard lock(m_mutex);
    return m_path;
}

QString RegistryHive::SetAsidePath() const {
    std::lock_guard lock(m_mutex);
    // Damage shows only when the file is read, so it is loaded first.
    LoadLocked();
    return m_setAsidePath;
}

bool RegistryHive::IsUnreadable() const {
    std::lock_guard lock(m_mutex);
    LoadLocked();
    return m_unreadable;
}

void RegistryHive::Reopen(const QString& filePath) {
    std::lock_guard lock(m_mutex);
    if (m_unsaved)
        WriteLocked(); // the changes belong to the file they were made for
    m_path = filePath;
    // The new file is read at the next call that needs it; LoadLocked then starts from an empty
    // tree and clears what was noted about the old file.
    m_loaded = false;
}

void RegistryHive::BeginBatch() {
    std::lock_guard lock(m_mutex);
    ++m_batchDepth;
}

void RegistryHive::EndBatch() {
    std::lock_guard lock(m_mutex);
    // Batches nest: with two open, the first end brings the depth to 1 and writes nothing, and the
    // second writes once for all changes.
    if (--m_batchDepth == 0 && m_unsaved)
        WriteLocked();
}

RegistryBatch::RegistryBatch(RegistryHive& hive) : m_hive(hive) {
    m_hive.BeginBatch();
}

RegistryBatch::~RegistryBatch() {
    m_hive.EndBatch();
}

QString CompanyFolderName(const QString& company) {
    // The result must be a single folder name: "a/b" becomes "a_b", and a blank name, "." and ".."
    // give the default.
    QString name = company;
    name.replace('/', '_');
    if (name.trimmed().isEmpty() || name == "." || name == "..")
        return kDefaultCompany;
    return name;
}

namespace {
// An XDG base folder: the variable when it is absolute, else the default below the home folder.
QString XdgFolder(const char* variable, const char* homeDefault) {
    const QString base = qEnvironmentVariable(variable);
    return QDir::isAbsolutePath(base) ? base : QDir::homePath() + '/' + QLatin1String(homeDefault);
}
QString& CurrentCompany() {
    static QString company = QLatin1String(kDefaultCompany);
    return company;
}
} // namespace

QString CurrentUserHivePath(const QString& company) {
    // With the variable unset and the company "a/b" this is .config/a_b/registry in the home
    // folder.
    return XdgFolder("XDG_CONFIG_HOME", ".config") + '/' + CompanyFolderName(company) + "/registry";
}

QString UserDataFolder() {
    return XdgFolder("XDG_DATA_HOME", ".local/share") + '/' + CompanyFolderName(CurrentCompany());
}

QString LocalMachineHivePath() {
    return AppendProgramPath("machine.registry");
}

RegistryHive& CurrentUserHive() {
    // Built at first use. Later company changes reopen this same object, so references to it stay
    // valid.
    static RegistryHive hive(CurrentUserHivePath(kDefaultCompany), false);
    return hive;
}

RegistryHive& LocalMachineHive() {
    static RegistryHive hive(LocalMachineHivePath(), true);
    return hive;
}

void SetCurrentUserCompany(const QString& company) {
    // UserDataFolder reads this name, so the data folder and the hive move together.
    CurrentCompany() = company;
    CurrentUserHive().Reopen(CurrentUserHivePath(company));
}

} // namespace platform
