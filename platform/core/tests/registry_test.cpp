/*
 * Checks RegistryHive, which keeps a tree of keys and values in one JSON file, together with
 * RegistryBatch and the functions that choose the file's path. Most tests open a second hive on
 * the same path to see what has reached the disk, since the first could answer from memory. They
 * also hold the hive to its treatment of files it cannot use: damaged contents are moved aside
 * under a new name, while a path that cannot be read is left alone and refuses changes.
 */
#include "platform/core/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace platform {
namespace {

class RegistryTest : public testing::Test {
protected:
    // The Quenmark folder does not exist at first; unless a test makes it, the hive has to create
    // it on its first write.
    QString Path() const { return m_dir.filePath("Quenmark/registry"); }
    void WriteRaw(const QByteArray& contents) {
        QDir().mkpath(m_dir.filePath("Quenmark"));
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    // Lists regular files only, so a folder standing at Path() does not count.
    QStringList Files() const { return QDir(m_dir.filePath("Quenmark")).entryList(QDir::Files); }
    QTemporaryDir m_dir;
};

TEST_F(RegistryTest, ValuesSurviveReopeningAndIgnoreCase) {
    {
        RegistryHive hive(Path(), false);
        EXPECT_TRUE(hive.SetValue("Software\\Quenmark\\Ostrel CAD\\ErrorRestore", "Restart", 1));
        EXPECT_TRUE(hive.SetValue("Software\\Quenmark\\Ostrel CAD\\Help", "Path", QString("/opt/help")));
    }
    // The first hive is gone by now, so these values can come only from the file.
    RegistryHive hive(Path(), false);
    EXPECT_EQ(hive.Value("software\\QUENMARK\\ostrel cad\\errorrestore", "RESTART"), RegistryValue(1));
    EXPECT_EQ(hive.Value("Software\\Quenmark\\Ostrel CAD\\Help", "Path"),
              RegistryValue(QString("/opt/help")));
    EXPECT_EQ(hive.SubKeyNames("Software\\Quenmark\\Ostrel CAD"), QStringList({"ErrorRestore", "Help"}));
    EXPECT_FALSE(hive.Value("Software\\Quenmark\\Ostrel CAD\\Help", "Other"));
    EXPECT_TRUE(hive.DeleteKey("Software\\Quenmark\\Ostrel CAD\\Help"));
    EXPECT_FALSE(hive.KeyExists("Software\\Quenmark\\Ostrel CAD\\Help"));
    EXPECT_EQ(Files(), QStringList({"registry"})); // no temporary file left behind
}

TEST_F(RegistryTest, DamagedFileIsSetAsideAndNeverOverwritten) {
    // The text breaks off in the middle of a word, so it does not parse as JSON.
    const QByteArray damaged = "{\"keys\": {\"Software\": tru";
    WriteRaw(damaged);
    RegistryHive hive(Path(), false);
    EXPECT_FALSE(hive.Value("Software", "x"));
    const QString aside = hive.SetAsidePath();
    ASSERT_FALSE(aside.isEmpty());
    EXPECT_TRUE(hive.SetValue("Software\\A", "B", 2));
    QFile kept(aside);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), damaged);
    // The new registry starts without the damaged contents and takes the old name, while the
    // damaged bytes stay under the other one.
    EXPECT_EQ(RegistryHive(Path(), false).Value("Software\\A", "B"), RegistryValue(2));
}

TEST_F(RegistryTest, EachDamagedFileKeepsANameOfItsOwn) {
    QStringList asides;
    for (int i = 0; i < 3; ++i) {
        WriteRaw("damaged " + QByteArray::number(i));
        asides << RegistryHive(Path(), false).SetAsidePath();
    }
    asides.removeDuplicates();
    EXPECT_EQ(asides.size(), 3);
    // Three files and not four: each damaged file was moved rather than copied, so nothing remains
    // under the registry's own name.
    EXPECT_EQ(Files().size(), 3);
}

TEST_F(RegistryTest, WellFormedFileOfTheWrongShapeCountsAsDamaged) {
    // This parses as JSON, but an array stands where a value belongs.
    WriteRaw("{\"values\": {\"x\": [1, 2]}}");
    RegistryHive hive(Path(), false);
    EXPECT_FALSE(hive.SetAsidePath().isEmpty());
}

TEST_F(RegistryTest, FileThatCannotBeReadIsLeftAlone) {
    QDir().mkpath(Path()); // a folder where the file should be
    RegistryHive hive(Path(), false);
    EXPECT_FALSE(hive.SetValue("Software", "x", 1));
    // Unreadable is a different state from damaged: nothing is renamed, and the change is refused
    // instead of being written elsewhere.
    EXPECT_TRUE(hive.SetAsidePath().isEmpty());
    EXPECT_TRUE(hive.IsUnreadable());
    EXPECT_TRUE(QFileInfo(Path()).isDir());
    EXPECT_EQ(Files(), QStringList());
}

TEST_F(RegistryTest, ReadOnlyHiveRefusesChanges) {
    // The file spells the key and the name in another case than the lookup does, so case is
    // ignored for names read from disk too.
    WriteRaw("{\"keys\": {\"SOFTWARE\": {\"values\": {\"SetupHelpPath\": \"/opt/help\"}}}}");
    RegistryHive hive(Path(), true);
    EXPECT_EQ(hive.Value("Software", "setuphelppath"), RegistryValue(QString("/opt/help")));
    EXPECT_FALSE(hive.IsUnreadable());
    EXPECT_FALSE(hive.SetValue("Software", "x", 1));
}

TEST_F(RegistryTest, ABatchWritesItsChangesOnceWhenTheLastBatchEnds) {
    RegistryHive hive(Path(), false);
    // Opens a new hive at each call, so it sees the file and not the memory of `hive`.
    const auto onDisk = [&](const char* name) { return RegistryHive(Path(), false).Value("Software", name); };
    {
        const RegistryBatch outer(hive);
        EXPECT_TRUE(hive.SetValue("Software", "a", 1));
        {
            const RegistryBatch inner(hive);
            EXPECT_TRUE(hive.SetValue("Software", "b", 2));
        }
        // The inner batch has ended, but the outer one still holds the write back.
        EXPECT_EQ(hive.Value("Software", "b"), RegistryValue(2)) << "read back from memory";
        EXPECT_FALSE(QFileInfo::exists(Path())) << "nothing written while a batch lives";
        // A profile switch writes what was made for the old file before it leaves it.
        hive.Reopen(m_dir.filePath("Other/registry"));
        EXPECT_EQ(onDisk("b"), RegistryValue(2));
        // The outer batch outlives the reopening, so "c" waits for its end and then goes to the
        // new file only.
        EXPECT_TRUE(hive.SetValue("Software", "c", 3));
    }
    EXPECT_EQ(RegistryHive(m_dir.filePath("Other/registry"), false).Value("Software", "c"), RegistryValue(3));
    EXPECT_FALSE(onDisk("c"));
}

TEST_F(RegistryTest, ABatchOnAFileThatCannotBeWrittenStillRefusesChanges) {
    QDir().mkpath(Path());
    RegistryHive hive(Path(), false);
    const RegistryBatch batch(hive);
    // A batch puts off the write, yet the refusal has to come at once: the caller of SetValue
    // would not hear of a failure when the batch ends.
    EXPECT_FALSE(hive.SetValue("Software", "x", 1));
}

// Setting what the file holds already writes nothing (the file keeps its inode); any change
// writes it, and so does a value the last write failed to keep.
ino_t Inode(const QString& path) {
    // Gives 0 when nothing can be read about the path. A rewrite shows as another inode because
    // the hive puts a new file in the place of the old one.
    struct stat status {};
    return ::stat(path.toUtf8().constData(), &status) == 0 ? status.st_ino : 0;
}

TEST_F(RegistryTest, OnlyAChangeWritesTheFile) {
    const QString key = "Software\\Quenmark";
    ASSERT_TRUE(RegistryHive(Path(), false).SetValues(key, {{"Width", 150}, {"Path", QString("a")}}));
    using Values = std::vector<std::pair<QString, RegistryValue>>;
    struct Case {
        const char* label;
        Values values;
        bool rewrites;
    } cases[] = {
        {"the same number", {{"Width", 150}}, false},
        {"the same, named in other case", {{"WIDTH", 150}}, false},
        {"the same two", {{"Width", 150}, {"Path", QString("a")}}, false},
        {"another number", {{"Width", 151}}, true},
        {"the number as text", {{"Width", QString("150")}}, true},
        {"a new value", {{"Height", 150}}, true},
        {"one of two changed", {{"Width", 150}, {"Path", QString("b")}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Brings the file back to the same two values, whatever the case before left in it. The
        // inode must be taken after this, as this call may itself write.
        ASSERT_TRUE(RegistryHive(Path(), false).SetValues(key, {{"Width", 150}, {"Path", QString("a")}}));
        RegistryHive hive(Path(), false);
        const ino_t before = Inode(Path());
        // Cases with one value go through SetValue and the others through SetValues, so both ways
        // of setting are held to the same rule.
        EXPECT_TRUE(c.values.size() == 1 ? hive.SetValue(key, c.values[0].first, c.values[0].second)
                                         : hive.SetValues(key, c.values));
        // The comparison includes the type: the number 150 and the text "150" are different
        // values, so that case rewrites the file.
        EXPECT_EQ(Inode(Path()) != before, c.rewrites);
        for (const auto& [name, value] : c.values)
            EXPECT_EQ(RegistryHive(Path(), false).Value(key, name), RegistryValue(value));
    }

    // A write that failed (a folder stood where the file goes) is made by the next set, also of
    // the same value.
    RegistryHive hive(Path(), false);
    // Reads before the file is removed, so the hive has met the good file and not the folder that
    // replaces it.
    ASSERT_TRUE(hive.Value(key, "Width"));
    QFile::remove(Path());
    // Making the inner folder also makes one at Path() itself, where the file should go.
    QDir().mkpath(Path() + "/inside");
    EXPECT_FALSE(hive.SetValue(key, "Width", 160));
    QDir(Path()).removeRecursively();
    // 160 never reached the disk, so this set must write although the same value was given just
    // before.
    EXPECT_TRUE(hive.SetValue(key, "Width", 160));
    EXPECT_EQ(RegistryHive(Path(), false).Value(key, "Width"), RegistryValue(160));
}

TEST(CurrentUserHivePath, UnderAnAbsoluteConfigHomeOnly) {
    // The environment belongs to the whole process, so the value is kept here and put back at the
    // end for the tests that follow.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/tmp/config");
    EXPECT_EQ(CurrentUserHivePath("Quenmark"), "/tmp/config/Quenmark/registry");
    // A relative path is passed over, and the folder falls back to .config under the home folder.
    qputenv("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(CurrentUserHivePath("Quenmark"), QDir::homePath() + "/.config/Quenmark/registry");
    qputenv("XDG_CONFIG_HOME", saved);
}

TEST(CompanyFolderName, IsAlwaysOneFolderName) {
    const struct {
        const char* company;
        const char* folder;
    } cases[] = {{"Quenmark", "Quenmark"}, {"a/../b", "a_.._b"}, {"..", "Quenmark"},
                 {".", "Quenmark"},        {"", "Quenmark"},     {"  ", "Quenmark"}};
    // A slash becomes "_", so "a/../b" turns into the single name "a_.._b". Names that are empty,
    // blank, "." or ".." would not name a folder of their own and give "Quenmark".
    for (const auto& c : cases)
        EXPECT_EQ(CompanyFolderName(c.company), c.folder) << c.company;
}

} // namespace
} // namespace platform
