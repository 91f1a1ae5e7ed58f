// User profiles: copies, renames, deletions and export files are whole or nothing.
#include "kernel_api/profiles.h"
#include "kernel_api/tests/test_files.h"
#include "platform/core/registry.h"
#include "platform/core/win_app.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Manager = OstrelProfileManager;

// A user config folder of the test's own with two settings items; the default profile holds a
// layout value and file, the saved profile "Work" its own.
class ProfileStore : public ::testing::Test {
protected:
    // The config folder is redirected before the hive's path is worked out, so the tests write to
    // a temporary folder and not to the user's own settings. The hive is shared by the process and
    // must be reopened for each test, or it would still stand for the previous test's file.
    void SetUp() override {
        m_keptConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_home.path().toUtf8());
        m_app.SetRegistryKey(QStringLiteral("Test"));
        m_app.SetProfileName(QStringLiteral("Ostrel"));
        platform::CurrentUserHive().Reopen(platform::CurrentUserHivePath(QStringLiteral("Test")));
        // The default profile gets no "Toolbars" value, so one that turns up there later can only
        // come from a copy.
        Set("Default", "Layout", "current");
        Set("Work", "Layout", "work");
        Set("Work", "Toolbars", "work bars");
        Write(Folder("Default", "Layout") + "/State.xml", "current file");
        Write(Folder("Work", "Layout") + "/State.xml", "work file");
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", m_keptConfig); }

    void Set(const QString& profile, const QString& item, const QString& value) {
        m_app.WriteProfileString(Manager::GetProfileSectionName(profile) + '\\' + item, "Value", value);
    }
    // The fallback "(none)" tells a missing value from one that is present but empty.
    QString Get(const QString& profile, const QString& item) const {
        return m_app.GetProfileString(Manager::GetProfileSectionName(profile) + '\\' + item, "Value",
                                      "(none)");
    }
    // Asks for the path even when the folder is missing, since tests also check that a folder is
    // gone. An empty item gives the profile's own folder.
    static QString Folder(const QString& profile, const QString& item) {
        return Manager::GetProfileSectionAppDataPath(Manager::GetProfileSectionName(profile), item, true);
    }
    // The file is named after the profile because Import takes the new profile's name from it:
    // "Work" is written to "Work.zrprofile".
    QString ExportOf(const QString& profile) {
        const QString path = m_files.filePath(profile + '.' + Manager::GetProfileFileExtension());
        EXPECT_TRUE(SaveRegistryKey(Manager::GetProfileSectionName(profile), profile, path));
        return path;
    }
    // The registry file's bytes and every file below the profiles' folder, to show that a failed
    // change wrote nothing.
    QStringList Snapshot() const {
        QStringList state{QString::fromUtf8(Read(platform::CurrentUserHive().FilePath()))};
        const QString root =
            Manager::GetProfileSectionAppDataPath(Manager::GetProfilesSectionName(), {}, true);
        // Folders and hidden entries are listed too, so an empty folder or a hidden working copy
        // left by a failed change shows up as a difference.
        QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            state << path + '=' + QString::fromUtf8(Read(path));
        }
        // The iterator promises no order, so two snapshots can be compared only once sorted.
        state.sort();
        return state;
    }

    QTemporaryDir m_home;
    // Export files live apart from the config folder, so that writing them does not alter a
    // snapshot.
    QTemporaryDir m_files;
    QByteArray m_keptConfig;
    platform::WinApp m_app;
    // The items register themselves when made and leave with the fixture. CopyProfile copies only
    // subkeys that name a registered item, so without these two it would have nothing to copy.
    OstrelProfileItem m_layout{"Layout", "Window layout"};
    OstrelProfileItem m_toolbars{"Toolbars", "Toolbar options"};
};

TEST_F(ProfileStore, NamesThatLeaveTheProfileFolderAreRefused) {
    // The name "a..b" would not climb out of a folder by itself, but any ".." inside a name is
    // enough to refuse it.
    const struct {
        const char* name;
        bool valid;
    } cases[] = {{"Work", true},       {"My profile 2", true}, {"", false},     {".", false},
                 {"..", false},        {"a/b", false},         {"a\\b", false}, {"a..b", false},
                 {"tab\there", false}, {"new\nline", false}};
    for (const auto& c : cases)
        EXPECT_EQ(Manager::IsValidProfileName(QString::fromUtf8(c.name)), c.valid) << c.name;
}

TEST_F(ProfileStore, SavedProfilesLeaveTheCurrentSettingsOut) {
    EXPECT_EQ(Manager::GetProfiles(true), QStringList{"Work"});
    EXPECT_EQ(Manager::GetProfiles(false), (QStringList{"Default", "Work"}));
    const auto subKeys = Manager::GetProfileSubKeys("Work");
    // An ASSERT, because the lines below index the vector.
    ASSERT_EQ(subKeys.size(), 2u);
    EXPECT_EQ(subKeys[0].item, &m_layout);
    EXPECT_EQ(subKeys[0].displayName, "Window layout");
}

TEST_F(ProfileStore, CopyingItemsReplacesTheirKeysAndFoldersAndKeepsTheOthers) {
    // Gives the target an item that the copy does not name, to show that it is left alone.
    Set("Default", "Toolbars", "current bars");
    ASSERT_TRUE(Manager::CopyItems("Work", "Default", {"Layout"}));
    EXPECT_EQ(Get("Default", "Layout"), "work");
    EXPECT_EQ(Get("Default", "Toolbars"), "current bars");
    EXPECT_EQ(Read(Folder("Default", "Layout") + "/State.xml"), "work file");
    EXPECT_EQ(Get("Work", "Layout"), "work") << "the source stays";

    // "New" does not exist yet and is made by the copy. Its layout file went from "Work" to
    // "Default" and from there to "New", so it reads "work file".
    ASSERT_TRUE(Manager::CopyProfile("Default", "New"));
    EXPECT_EQ(Get("New", "Toolbars"), "current bars");
    EXPECT_EQ(Read(Folder("New", "Layout") + "/State.xml"), "work file");
}

TEST_F(ProfileStore, AFailedCopyChangesNothing) {
    // The registry file cannot be replaced once a folder stands in its place.
    ASSERT_TRUE(Manager::GetProfiles(false).size() == 2);
    // Taken while the real registry file is in place, and compared only after it is back; the swap
    // itself would otherwise count as a change.
    const QStringList before = Snapshot();
    const QString hive = platform::CurrentUserHive().FilePath();
    // The file is set aside under ".kept" and a folder takes its name, so every change below fails
    // when the registry is to be written.
    ASSERT_TRUE(QFile::rename(hive, hive + ".kept") && QDir().mkdir(hive));
    EXPECT_FALSE(Manager::CopyItems("Work", "Default", {"Layout", "Toolbars"}));
    EXPECT_FALSE(Manager::CopyProfile("Work", "Other"));
    EXPECT_FALSE(Manager::RenameProfile("Work", "Renamed"));
    EXPECT_FALSE(Manager::DeleteProfile("Work"));
    EXPECT_FALSE(Manager::DeleteItems("Default", {"Layout"}));
    // The folder has to go first, because QFile::rename does not replace something that already
    // has the new name.
    ASSERT_TRUE(QDir(hive).removeRecursively() && QFile::rename(hive + ".kept", hive));
    EXPECT_EQ(Snapshot(), before);
    // The snapshot sees only the disk. These reads go through the registry object, which must not
    // hold on to values from a failed change either.
    EXPECT_EQ(Get("Default", "Layout"), "current");
    EXPECT_EQ(Get("Default", "Toolbars"), "(none)");

    // A profile folder that cannot be made: a file stands where it should be.
    Write(Folder("Blocked", {}), "not a folder");
    EXPECT_FALSE(Manager::CopyProfile("Work", "Blocked"));
    // The folder could not be made, so no registry section may be left behind to list a profile
    // without its data.
    EXPECT_FALSE(Manager::GetProfiles(false).contains("Blocked"));
}

TEST_F(ProfileStore, RenameMovesKeyAndFolderWholeAndRefusesTakenOrUnsafeNames) {
    // "work" differs from the present name only in case and "Default" is taken; the other three
    // are not valid profile names.
    for (const char* name : {"work", "Default", "../x", "a/b", ""})
        EXPECT_FALSE(Manager::RenameProfile("Work", QString::fromUtf8(name))) << name;
    ASSERT_TRUE(Manager::RenameProfile("Work", "Travel"));
    EXPECT_EQ(Manager::GetProfiles(true), QStringList{"Travel"});
    EXPECT_EQ(Get("Travel", "Toolbars"), "work bars");
    EXPECT_EQ(Read(Folder("Travel", "Layout") + "/State.xml"), "work file");
    // The old folder must be gone, or a later profile named "Work" would find old files in it.
    EXPECT_FALSE(QFileInfo::exists(Folder("Work", {})));
}

TEST_F(ProfileStore, DeletingItemsAndProfilesTakesTheirFolders) {
    ASSERT_TRUE(Manager::DeleteItems("Work", {"Layout"}));
    EXPECT_EQ(Get("Work", "Layout"), "(none)");
    EXPECT_EQ(Get("Work", "Toolbars"), "work bars");
    EXPECT_FALSE(QFileInfo::exists(Folder("Work", "Layout")));
    // "Toolbars" is still there at this point, so deleting the profile has a remaining item to
    // remove.
    ASSERT_TRUE(Manager::DeleteProfile("Work"));
    EXPECT_TRUE(Manager::GetProfiles(true).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Folder("Work", {})));
}

TEST_F(ProfileStore, AnExportedProfileImportsAgainWithItsFiles) {
    const QString path = ExportOf("Work");
    // With the profile gone, what the import brings back can only come from the file, and the free
    // name needs no overwriting.
    ASSERT_TRUE(Manager::DeleteProfile("Work"));
    ASSERT_TRUE(Manager::Import(path, false));
    EXPECT_EQ(Get("Work", "Toolbars"), "work bars");
    EXPECT_EQ(Read(Folder("Work", "Layout") + "/State.xml"), "work file");

    // An existing profile is replaced only when asked.
    Set("Work", "Toolbars", "changed");
    // The value "changed" is not in the export file, so it tells the two imports apart: it
    // outlives the refused one and gives way to "work bars" after the one that may overwrite.
    EXPECT_FALSE(Manager::Import(path, false));
    EXPECT_EQ(Get("Work", "Toolbars"), "changed");
    ASSERT_TRUE(Manager::Import(path, true));
    EXPECT_EQ(Get("Work", "Toolbars"), "work bars");
}

TEST_F(ProfileStore, ABadExportFileWritesNothingAndKeepsTheProfile) {
    // A good export is the base of the cases, so each altered document differs from a valid one in
    // a single place and is refused for that reason.
    const QByteArray good = Read(ExportOf("Work"));
    const QJsonObject object = QJsonDocument::fromJson(good).object();
    // The entry is added after the good ones and gets valid base64 data, so only its type or path
    // can be at fault, and the good files before it must not be left in place.
    const auto withFile = [&](QJsonObject entry) {
        QJsonObject changed = object;
        QJsonArray files = changed["files"].toArray();
        entry.insert("data", QString::fromLatin1(QByteArray("x").toBase64()));
        files.append(entry);
        changed["files"] = files;
        return QJsonDocument(changed).toJson();
    };
    const auto withKey = [&](const char* key, QJsonValue value) {
        // Changing the copy leaves `object` as it was for the next case.
        QJsonObject changed = object;
        changed[key] = value;
        return QJsonDocument(changed).toJson();
    };
    // "Layout/../../x" starts in a permitted folder but steps up twice, first to the profile's
    // folder and then to the one above it, so looking only at the start of a path is not enough.
    const struct {
        const char* what;
        QByteArray content;
    } cases[] = {
        {"cut", good.left(good.size() / 2)},
        {"empty", ""},
        {"a parent folder", withFile({{"type", "file"}, {"path", "../x"}})},
        {"a folder above inside", withFile({{"type", "file"}, {"path", "Layout/../../x"}})},
        {"an absolute path", withFile({{"type", "file"}, {"path", "/tmp/x"}})},
        {"a link", withFile({{"type", "link"}, {"path", "Layout/x"}, {"target", "/etc"}})},
        {"a backslash path", withFile({{"type", "file"}, {"path", "..\\x"}})},
        {"bad data",
         withKey("files", QJsonArray{QJsonObject{{"type", "file"}, {"path", "a"}, {"data", "%%"}}})},
        {"another format", withKey("format", "something else")},
        {"a key with a backslash",
         withKey("registry", QJsonObject{{"keys", QJsonObject{{"a\\b", QJsonObject{}}}}})},
    };
    // Differs from the exported "work bars", so an import that took effect even in part would show
    // in the snapshot.
    Set("Work", "Toolbars", "kept");
    const QStringList before = Snapshot();
    for (const auto& c : cases) {
        // The same name each time aims every case at the existing profile. As overwriting is
        // allowed, a refusal cannot come from the name being taken.
        const QString path = m_files.filePath("Work.zrprofile");
        QFile::remove(path);
        Write(path, c.content);
        EXPECT_FALSE(Manager::Import(path, true)) << c.what;
        EXPECT_EQ(Snapshot(), before) << c.what;
    }
    // The snapshot covers the registry file and the profiles' folder only, so a file that climbed
    // up to the config folder is looked for separately.
    EXPECT_FALSE(QFileInfo::exists(m_home.filePath("x")));

    // The file's own name must be a profile name, and a link to an export file is not read.
    const QString named = m_files.filePath("...zrprofile");
    Write(named, good);
    // Taking ".zrprofile" off "...zrprofile" leaves "..", which is no profile name, although the
    // content is good.
    EXPECT_FALSE(Manager::Import(named, true));
    const QString link = m_files.filePath("Linked.zrprofile");
    ASSERT_TRUE(QFile::link(m_files.filePath("Work.zrprofile"), link));
    // The last case left bad content in the link's target. With good content there and the name
    // "Linked" free, only the link itself can be the reason for the refusal.
    Write(m_files.filePath("Work.zrprofile"), good);
    EXPECT_FALSE(Manager::Import(link, false));
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(ProfileStore, ExportCarriesNoLinkedFiles) {
    const QString outside = m_files.filePath("secret");
    Write(outside, "outside");
    // One link points to a file and sits in an item's folder; the other points to a folder and
    // sits directly in the profile's. Following either would reach the "secret" file.
    ASSERT_TRUE(QFile::link(outside, Folder("Work", "Layout") + "/link"));
    ASSERT_TRUE(QFile::link(m_files.path(), Folder("Work", {}) + "/folderlink"));
    const QByteArray exported = Read(ExportOf("Work"));
    // This text also occurs in "folderlink", so one check covers both names and any entry of type
    // "link".
    EXPECT_FALSE(exported.contains("link"));
    // File contents are stored as base64 in an export, so the encoded form is what has to be
    // searched for.
    EXPECT_FALSE(exported.contains(QByteArray("outside").toBase64()));
}

} // namespace
