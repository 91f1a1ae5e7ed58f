/*
 * Keeps named profiles, each a registry tree plus a folder of files under the same name, and
 * copies, renames, deletes, imports and exports them. A change first checks its input, then
 * collects new or replaced folders in a staging folder, moves them by renaming, and writes the
 * registry last. If a step fails, the early return undoes the moves through destructors. That
 * depends on declaration order: the staging folder must be declared before the moves, so that it
 * is still there while they are undone. Export only reads the profile and writes one JSON file,
 * whose form import checks in full before it changes anything.
 */
#include "kernel_api/profiles.h"

#include "platform/core/registry.h"
#include "platform/core/win_app.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>

namespace {

constexpr char kDataFolder[] = "profiles";
constexpr char kFormat[] = "Ostrel profile";
constexpr int kVersion = 1;
// 256 shifted left by 20 is 268435456 bytes, or 256 MiB. The limit applies to the export file as
// it lies on disk, so the base64 text of its files counts, not their decoded size.
constexpr qint64 kMaxExportSize = 256LL << 20;

// The list is made on first use, so an item constructed as a global in another source file can
// register whatever the initialization order. It holds plain pointers and owns none of the items.
std::vector<OstrelProfileItem*>& ItemList() {
    static std::vector<OstrelProfileItem*> items;
    return items;
}

platform::RegistryHive& Hive() {
    return platform::CurrentUserHive();
}

// The registry key of a profile section; empty without an application object.
QString KeyOf(const QString& section) {
    const platform::WinApp* app = platform::WinApp::Current();
    return app ? app->ProfileKeyPath(section) : QString();
}

QString ProfileKey(const QString& profile) {
    return KeyOf(OstrelProfileManager::GetProfileSectionName(profile));
}

// The data folder lies next to the file of the user's registry hive. Without an application object
// the result is empty, and callers must test for that before they append to it.
QString DataRoot() {
    const platform::WinApp* app = platform::WinApp::Current();
    if (!app)
        return {};
    return QFileInfo(platform::CurrentUserHivePath(app->RegistryKey())).path() + u'/' +
           QLatin1String(kDataFolder);
}

QString ProfileFolder(const QString& profile) {
    const QString root = DataRoot();
    // The empty root is passed on as empty, because joining it would give "/Work" for a profile
    // "Work", a path at the root of the file system.
    return root.isEmpty() ? QString() : root + u'/' + profile;
}

bool IsFolder(const QString& path) {
    const QFileInfo info(path);
    return info.isDir() && !info.isSymLink();
}

bool PathExists(const QString& path) {
    const QFileInfo info(path);
    // exists() follows a link and is false when its target is gone. The link test makes such a
    // dangling link count as something that occupies the name.
    return info.exists() || info.isSymLink();
}

// Removes a file, a link (never what it points at) or a folder with all it holds.
bool RemovePath(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

// Copies a folder's files and folders; links are not followed and not copied.
bool CopyFolder(const QString& from, const QString& to) {
    // Making the folder first means that an empty source folder is copied too. QFile::copy does
    // not overwrite, so the target must not hold files of the same names. A failure leaves a
    // partial copy behind, which is why the copy is made in the staging folder.
    if (!QDir().mkpath(to))
        return false;
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        const QString target = to + u'/' + entry.fileName();
        if (entry.isSymLink())
            continue;
        if (entry.isDir() ? !CopyFolder(entry.filePath(), target) : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

// The key of a tree's subkeys named like `name` without regard to case, or empty.
QString FindSubKey(const QJsonObject& tree, const QString& name) {
    // A tree is a JSON object with "values" and "keys", where each entry of "keys" is again such a
    // tree. JSON names are case-sensitive and these key names are compared without case, so a
    // direct lookup would miss "Bars" when asked for "bars". A missing "keys" reads as an empty
    // object.
    const QJsonObject keys = tree.value(QLatin1String("keys")).toObject();
    for (auto it = keys.begin(); it != keys.end(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.key();
    return {};
}

void RemoveSubKey(QJsonObject& tree, const QString& name) {
    // This is a copy of the nested object, so the edited copy has to be inserted back at the end.
    // The loop runs over a separate list of names, which lets it remove entries on the way, and it
    // drops each spelling that matches.
    QJsonObject keys = tree.value(QLatin1String("keys")).toObject();
    for (const QString& key : keys.keys())
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            keys.remove(key);
    tree.insert(QLatin1String("keys"), keys);
}

// Folder moves of one change, undone in reverse unless the change commits.
class FolderMoves {
public:
    ~FolderMoves() {
        if (m_committed)
            return;
        // The reverse order matters when one move freed the name that the next one took. After "B"
        // went to "old" and "A" went to "B", "B" must first go back to "A" before "old" can return
        // to "B".
        for (auto it = m_moves.rbegin(); it != m_moves.rend(); ++it)
            QDir().rename(it->second, it->first);
    }
    bool Move(const QString& from, const QString& to) {
        // Nothing to move counts as success and is not recorded, since a profile or an item may
        // have registry data but no folder.
        if (!PathExists(from))
            return true;
        if (!QDir().rename(from, to))
            return false;
        m_moves.emplace_back(from, to);
        return true;
    }
    void Commit() { m_committed = true; }

private:
    std::vector<std::pair<QString, QString>> m_moves;
    bool m_committed = false;
};

// A profile folder that a change made: it goes again, when still empty, unless the change commits.
class EmptyFolderMade {
public:
    // m_made is computed from m_path, as the parameter has been moved from by then. Members are
    // initialized in the order they are declared, so m_path must stay declared before m_made.
    explicit EmptyFolderMade(QString path) : m_path(std::move(path)), m_made(!PathExists(m_path)) {}
    ~EmptyFolderMade() {
        // rmdir removes only an empty folder, so anything that lies in it by now keeps it in
        // place.
        if (m_made && !m_kept)
            QDir().rmdir(m_path);
    }
    void Keep() { m_kept = true; }

private:
    QString m_path;
    bool m_made;
    bool m_kept = false;
};

// A folder beside the profiles where a change is built; it goes, with what the change replaced,
// when the change ends.
std::optional<QTemporaryDir> MakeStaging() {
    const QString root = DataRoot();
    if (root.isEmpty() || !QDir().mkpath(root))
        return std::nullopt;
    // QTemporaryDir replaces the XXXXXX with a unique ending and deletes the folder with its
    // content when it is destroyed. It lies under the same root as the profile folders, so moves
    // between them are normally plain renames within one file system.
    std::optional<QTemporaryDir> staging(std::in_place, root + QStringLiteral("/.change-XXXXXX"));
    if (!staging->isValid())
        return std::nullopt;
    return staging;
}

bool HasControlCharacter(const QString& text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.category() == QChar::Other_Control; });
}

// A relative path inside the profile folder: no root, no "..", no backslash, no empty part.
bool IsInsidePath(const QString& path) {
    if (path.isEmpty() || path.startsWith(u'/') || path.contains(u'\\') || HasControlCharacter(path))
        return false;
    // Splitting "a//b" or "a/" yields an empty part, which is refused. Parts are compared whole,
    // so a file named "..x" passes while "a/../b" does not.
    const QStringList parts = path.split(u'/');
    return std::none_of(parts.begin(), parts.end(), [](const QString& part) {
        return part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..");
    });
}

// The registry tree of an export file: keys of plain names, values texts or numbers.
bool IsTreeOfTheForm(const QJsonObject& tree) {
    // An unknown member makes the whole tree invalid, while "values" and "keys" may each be
    // absent. The check goes down through all nested keys.
    for (auto it = tree.begin(); it != tree.end(); ++it)
        if (it.key() != QLatin1String("values") && it.key() != QLatin1String("keys"))
            return false;
    const QJsonValue values = tree.value(QLatin1String("values"));
    const QJsonValue keys = tree.value(QLatin1String("keys"));
    if ((!values.isUndefined() && !values.isObject()) || (!keys.isUndefined() && !keys.isObject()))
        return false;
    const QJsonObject valueMap = values.toObject();
    for (auto it = valueMap.begin(); it != valueMap.end(); ++it)
        if (!it->isString() && !it->isDouble())
            return false;
    const QJsonObject keyMap = keys.toObject();
    // A backslash separates the levels of a registry path, so a single key name containing one
    // would read as two levels.
    for (auto it = keyMap.begin(); it != keyMap.end(); ++it)
        if (it.key().isEmpty() || it.key().contains(u'\\') || !it->isObject() ||
            !IsTreeOfTheForm(it->toObject()))
            return false;
    return true;
}

struct ExportFile {
    QJsonObject registry;
    std::vector<std::pair<QString, QByteArray>> files;
};

std::optional<ExportFile> ReadExportFile(const QString& path) {
    QFile file(path);
    // The size is tested before readAll, so a file over the limit is not loaded into memory.
    if (QFileInfo(path).isSymLink() || !file.open(QIODevice::ReadOnly) || file.size() > kMaxExportSize)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    // A missing or non-numeric version reads as 0 and thus differs from kVersion. A missing format
    // reads as empty text and fails in the same way.
    if (object.value(QLatin1String("format")).toString() != QLatin1String(kFormat) ||
        object.value(QLatin1String("version")).toInt() != kVersion ||
        !object.value(QLatin1String("registry")).isObject() ||
        !IsTreeOfTheForm(object.value(QLatin1String("registry")).toObject()))
        return std::nullopt;
    ExportFile result;
    result.registry = object.value(QLatin1String("registry")).toObject();
    const QJsonValue files = object.value(QLatin1String("files"));
    // A file without "files" is accepted and yields no files; one where it is something other than
    // an array is refused.
    if (!files.isUndefined() && !files.isArray())
        return std::nullopt;
    // One bad entry refuses the whole file, so a caller gets either the complete content or
    // nothing.
    for (const QJsonValue& entry : files.toArray()) {
        const QJsonObject fileEntry = entry.toObject();
        const QString name = fileEntry.value(QLatin1String("path")).toString();
        const QJsonValue data = fileEntry.value(QLatin1String("data"));
        // Only plain files travel: anything else (a link, a device) is not of the form.
        if (fileEntry.value(QLatin1String("type")).toString() != QLatin1String("file") || !data.isString() ||
            !IsInsidePath(name))
            return std::nullopt;
        // The abort option turns a stray character into an error. By default the decoder skips
        // such characters and would return altered data as if it were good.
        const auto decoded = QByteArray::fromBase64Encoding(data.toString().toLatin1(),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return std::nullopt;
        result.files.emplace_back(name, *decoded);
    }
    return result;
}

// The names must have passed IsInsidePath, as they are appended to the folder as they are. A name
// listed twice fails, and so does "a" after "a/b", because "a" is a folder by then. An empty list
// succeeds without creating the folder.
bool WriteFiles(const QString& folder, const std::vector<std::pair<QString, QByteArray>>& files) {
    for (const auto& [name, data] : files) {
        const QString path = folder + u'/' + name;
        if (PathExists(path) || !QDir().mkpath(QFileInfo(path).path()) || PathExists(path))
            return false;
        QFile file(path);
        // NewOnly makes the open fail if the file exists already. The flush brings out write
        // errors, such as a full disk, while they can still be reported.
        if (!file.open(QIODevice::NewOnly) || file.write(data) != data.size() || !file.flush())
            return false;
    }
    return true;
}

} // namespace

OstrelProfileItem::OstrelProfileItem(QString registryName, QString displayName)
    : m_registryName(std::move(registryName)), m_displayName(std::move(displayName)) {
    // The list keeps this object's address, so the item must stay where it was constructed until
    // its destructor takes the address off the list.
    ItemList().push_back(this);
}

OstrelProfileItem::~OstrelProfileItem() {
    std::erase(ItemList(), this);
}

// An item's section lies in the default profile: the registry name "Bars" gives
// "Profiles\Default\Bars".
QString OstrelProfileItem::GetCurrentSectionName() const {
    return OstrelProfileManager::GetProfileSectionName(OstrelProfileManager::GetDefaultProfileName()) +
           QLatin1Char('\\') + m_registryName;
}

QString OstrelProfileManager::GetProfilesSectionName() {
    return QStringLiteral("Profiles");
}

QString OstrelProfileManager::GetDefaultProfileName() {
    return QStringLiteral("Default");
}

QString OstrelProfileManager::GetProfileSectionName(const QString& profile) {
    return GetProfilesSectionName() + QLatin1Char('\\') + profile;
}

QStringList OstrelProfileManager::GetProfiles(bool savedOnly) {
    QStringList profiles = Hive().SubKeyNames(KeyOf(GetProfilesSectionName()));
    if (savedOnly)
        profiles.removeIf([](const QString& name) {
            return name.compare(GetDefaultProfileName(), Qt::CaseInsensitive) == 0;
        });
    return profiles;
}

QString OstrelProfileManager::GetProfileSectionAppDataPath(const QString& section, const QString& item,
                                                           bool evenWhenMissing) {
    // "Profiles" maps to the data root and "Profiles\Work" to the folder "Work" in it.
    // "Profiles\Work\Bars" gives an empty result, because the rest "Work\Bars" is no valid profile
    // name; such a folder is reached by passing "Bars" as the item.
    const QString root = DataRoot();
    const QString prefix = GetProfilesSectionName() + u'\\';
    QString path;
    if (section.compare(GetProfilesSectionName(), Qt::CaseInsensitive) == 0)
        path = root;
    else if (section.startsWith(prefix, Qt::CaseInsensitive) &&
             IsValidProfileName(section.mid(prefix.size())))
        path = root + u'/' + section.mid(prefix.size());
    if (root.isEmpty() || path.isEmpty())
        return {};
    if (!item.isEmpty())
        path += u'/' + item;
    // Unless the caller asks for the path even when missing, a path that is absent, a plain file
    // or a link gives an empty result.
    return evenWhenMissing || IsFolder(path) ? path : QString();
}

QString OstrelProfileManager::GetProfileFileExtension() {
    return QStringLiteral("zrprofile");
}

// A name serves both as one registry key and as one folder, so it may contain no separator of
// either. ".." is refused anywhere in it, which also rules out "a..b".
bool OstrelProfileManager::IsValidProfileName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && !name.contains(QLatin1String("..")) &&
           !name.contains(u'/') && !name.contains(u'\\') && !HasControlCharacter(name);
}

void OstrelProfileManager::SaveState() {
    // This walks the live list, so an item's SaveState must not create or destroy items: that
    // would invalidate the loop's iterators.
    for (OstrelProfileItem* item : ItemList())
        item->SaveState();
}

const std::vector<OstrelProfileItem*>& OstrelProfileManager::Items() {
    return ItemList();
}

OstrelProfileItem* OstrelProfileManager::FindItem(const QString& registryName) {
    // When two items share a registry name, the one registered first is found.
    const auto it = std::find_if(ItemList().begin(), ItemList().end(), [&](const OstrelProfileItem* item) {
        return item->GetRegistryName().compare(registryName, Qt::CaseInsensitive) == 0;
    });
    return it == ItemList().end() ? nullptr : *it;
}

std::vector<OstrelProfileManager::SubKey> OstrelProfileManager::GetProfileSubKeys(const QString& profile) {
    std::vector<SubKey> subKeys;
    const QString key = ProfileKey(profile);
    if (key.isEmpty())
        return subKeys;
    for (const QString& name : Hive().SubKeyNames(key)) {
        // A registered item supplies the display name. For other subkeys it comes from the key's
        // own "Name" value if that is text, and otherwise stays empty.
        SubKey subKey{name, FindItem(name), {}};
        if (subKey.item)
            subKey.displayName = subKey.item->GetName();
        else if (const auto value = Hive().Value(key + u'\\' + name, QStringLiteral("Name")))
            if (const QString* text = std::get_if<QString>(&*value))
                subKey.displayName = *text;
        subKeys.push_back(subKey);
    }
    return subKeys;
}

// Replaces the listed items in the target and leaves its other items and values alone. A listed
// item that the source lacks is removed from the target: with A and B listed and only A in the
// source, the target ends up with the source's A and no B.
bool OstrelProfileManager::CopyItems(const QString& source, const QString& target, const QStringList& items) {
    if (!IsValidProfileName(source) || !IsValidProfileName(target) || ProfileKey(target).isEmpty())
        return false;
    // A tree that does not exist reads as empty, so the target profile need not exist beforehand.
    const QJsonObject from = Hive().Tree(ProfileKey(source)).value_or(QJsonObject());
    QJsonObject to = Hive().Tree(ProfileKey(target)).value_or(QJsonObject());
    std::optional<QTemporaryDir> staging = MakeStaging();
    if (!staging)
        return false;
    // Build the target's new items apart.
    for (const QString& item : items) {
        RemoveSubKey(to, item);
        const QString sourceKey = FindSubKey(from, item);
        if (!sourceKey.isEmpty()) {
            QJsonObject keys = to.value(QLatin1String("keys")).toObject();
            // The copy is stored under the caller's spelling of the name, whatever the case of the
            // source's key.
            keys.insert(item, from.value(QLatin1String("keys")).toObject().value(sourceKey));
            to.insert(QLatin1String("keys"), keys);
        }
        const QString sourceFolder = ProfileFolder(source) + u'/' + item;
        if (IsFolder(sourceFolder) &&
            !CopyFolder(sourceFolder, staging->path() + QStringLiteral("/new/") + item))
            return false;
    }
    // Then put it in place: the folders first, undone when the registry cannot be written.
    const QString targetFolder = ProfileFolder(target);
    // This must come before mkpath, since it notes whether the folder existed. It must also come
    // before the moves: they are then undone first, which leaves a newly made folder empty for
    // rmdir.
    EmptyFolderMade made(targetFolder);
    // mkpath also succeeds for a link to a folder, so IsFolder is needed to keep the moves from
    // working through a link.
    if (!QDir().mkpath(targetFolder) || !IsFolder(targetFolder) ||
        !QDir().mkpath(staging->path() + QStringLiteral("/old")))
        return false;
    FolderMoves moves;
    // For each item the target's old folder moves out before the new one moves in, because its
    // name has to be free. Either may be missing.
    for (const QString& item : items)
        if (!moves.Move(targetFolder + u'/' + item, staging->path() + QStringLiteral("/old/") + item) ||
            !moves.Move(staging->path() + QStringLiteral("/new/") + item, targetFolder + u'/' + item))
            return false;
    if (!Hive().ReplaceTrees({{ProfileKey(target), to}}))
        return false;
    moves.Commit();
    made.Keep();
    return true;
}

// Copies the subkeys that belong to a registered item; others in the source are left out. Items
// that the target has and the source lacks stay in the target.
bool OstrelProfileManager::CopyProfile(const QString& source, const QString& target) {
    QStringList items;
    for (const SubKey& subKey : GetProfileSubKeys(source))
        if (subKey.item)
            items << subKey.item->GetRegistryName();
    return CopyItems(source, target, items);
}

bool OstrelProfileManager::DeleteItems(const QString& profile, const QStringList& items) {
    const std::optional<QJsonObject> tree = Hive().Tree(ProfileKey(profile));
    std::optional<QTemporaryDir> staging = MakeStaging();
    if (!IsValidProfileName(profile) || !tree || !staging)
        return false;
    QJsonObject edited = *tree;
    FolderMoves moves;
    // An item that the profile does not have is no failure. The folders are only parked in the
    // staging folder here and are deleted with it when the function returns, after the registry
    // has been written.
    for (const QString& item : items) {
        RemoveSubKey(edited, item);
        if (!moves.Move(ProfileFolder(profile) + u'/' + item, staging->path() + u'/' + item))
            return false;
    }
    if (!Hive().ReplaceTrees({{ProfileKey(profile), edited}}))
        return false;
    moves.Commit();
    return true;
}

bool OstrelProfileManager::DeleteProfile(const QString& profile) {
    std::optional<QTemporaryDir> staging = MakeStaging();
    if (!IsValidProfileName(profile) || !Hive().KeyExists(ProfileKey(profile)) || !staging)
        return false;
    FolderMoves moves;
    // The folder is parked first, since a rename can be undone if the registry write then fails.
    // The empty optional stands for removing the key.
    if (!moves.Move(ProfileFolder(profile), staging->path() + QStringLiteral("/old")) ||
        !Hive().ReplaceTrees({{ProfileKey(profile), std::nullopt}}))
        return false;
    moves.Commit();
    return true;
}

bool OstrelProfileManager::RenameProfile(const QString& from, const QString& to) {
    const std::optional<QJsonObject> tree = Hive().Tree(ProfileKey(from));
    if (!IsValidProfileName(from) || !IsValidProfileName(to) || !tree)
        return false;
    // The comparison ignores case, so renaming "Work" to "work" is refused too: the old name is
    // itself in the list.
    const QStringList existing = GetProfiles(false);
    if (std::any_of(existing.begin(), existing.end(),
                    [&](const QString& name) { return name.compare(to, Qt::CaseInsensitive) == 0; }))
        return false;
    std::optional<QTemporaryDir> staging = MakeStaging();
    if (!staging)
        return false;
    FolderMoves moves;
    // A stale folder of the new name goes first; the old folder (a link is moved, not followed)
    // takes its place.
    if (!moves.Move(ProfileFolder(to), staging->path() + QStringLiteral("/old")) ||
        !moves.Move(ProfileFolder(from), ProfileFolder(to)) ||
        !Hive().ReplaceTrees({{ProfileKey(to), *tree}, {ProfileKey(from), std::nullopt}}))
        return false;
    moves.Commit();
    return true;
}

QString OstrelProfileManager::ProfileNameOfFile(const QString& path) {
    // Only the last extension is dropped: "My.work.zrprofile" gives "My.work". The name is cut to
    // 259 characters.
    return QFileInfo(path).completeBaseName().left(259);
}

// The profile is named after the file, not after the "name" stored in it, so a renamed export file
// imports under its new name. An existing profile of that name, compared without case, is replaced
// only with `overwrite`, and then as a whole rather than merged.
bool OstrelProfileManager::Import(const QString& path, bool overwrite) {
    const QString name = ProfileNameOfFile(path);
    if (!IsValidProfileName(name) || ProfileKey(name).isEmpty())
        return false;
    const QStringList existing = GetProfiles(false);
    const auto same = std::find_if(existing.begin(), existing.end(), [&](const QString& profile) {
        return profile.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (same != existing.end() && !overwrite)
        return false;
    const std::optional<ExportFile> file = ReadExportFile(path);
    std::optional<QTemporaryDir> staging = MakeStaging();
    // The files are written into staging before any profile folder is touched, so a write error
    // leaves the existing profile as it was.
    if (!file || !staging || !WriteFiles(staging->path() + QStringLiteral("/new"), file->files))
        return false;
    std::vector<platform::RegistryHive::TreeChange> changes;
    // The existing profile may be spelled differently: importing "work.zrprofile" over "Work"
    // removes the key "Work" and writes "work". When the spelling is equal both changes name the
    // same key, and the removal is listed first.
    if (same != existing.end())
        changes.emplace_back(ProfileKey(*same), std::nullopt);
    changes.emplace_back(ProfileKey(name), file->registry);
    FolderMoves moves;
    // Without a registered profile, a leftover folder of the new name is still moved out of the
    // way. If the export held no files, "new" does not exist, the second move does nothing, and
    // the profile has no folder.
    if (!moves.Move(ProfileFolder(same != existing.end() ? *same : name),
                    staging->path() + QStringLiteral("/old")) ||
        !moves.Move(staging->path() + QStringLiteral("/new"), ProfileFolder(name)) ||
        !Hive().ReplaceTrees(changes))
        return false;
    moves.Commit();
    return true;
}

bool SaveRegistryKey(const QString& section, const QString& name, const QString& path) {
    const std::optional<QJsonObject> tree = platform::CurrentUserHive().Tree(KeyOf(section));
    if (!tree || KeyOf(section).isEmpty())
        return false;
    QJsonArray files;
    // A section without a folder of its own still exports, with its registry tree and an empty
    // list of files.
    const QString folder = OstrelProfileManager::GetProfileSectionAppDataPath(section);
    if (!folder.isEmpty()) {
        // Without the option to follow links, the iterator does not descend into linked folders.
        // Links to files are still listed, so the loop has to skip them itself.
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo entry(it.next());
            // Links stay home: the profile carries its own files only.
            if (entry.isSymLink() || !entry.isFile() ||
                QDir(folder).relativeFilePath(entry.filePath()).split(u'/').contains(QLatin1String("..")))
                continue;
            QFile file(entry.filePath());
            // One unreadable file fails the whole export instead of leaving a file out unnoticed.
            // The target path has not been touched at this point.
            if (!file.open(QIODevice::ReadOnly))
                return false;
            files.append(
                QJsonObject{{QStringLiteral("type"), QStringLiteral("file")},
                            {QStringLiteral("path"), QDir(folder).relativeFilePath(entry.filePath())},
                            {QStringLiteral("data"), QString::fromLatin1(file.readAll().toBase64())}});
        }
    }
    // ReadExportFile checks this same layout and accepts only an equal format and version. The
    // paths are relative to the profile folder with "/" between their parts, the form that
    // IsInsidePath accepts.
    const QJsonObject object{{QStringLiteral("format"), QLatin1String(kFormat)},
                             {QStringLiteral("version"), kVersion},
                             {QStringLiteral("name"), name},
                             {QStringLiteral("registry"), *tree},
                             {QStringLiteral("files"), files}};
    // QSaveFile writes to a temporary file, and commit puts it in place of the target, so a failed
    // export keeps an earlier file at that path. An error in write is remembered and makes commit
    // return false, which is why the result of write is not tested.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(object).toJson(QJsonDocument::Indented));
    return file.commit();
}
