// The prototype folder copied to the user's data folder, and paths moved along with it.
#include "kernel_api/base_construct_manager.h"
#include "kernel_api/path_names.h"
#include "kernel_api/template_folder.h"
#include "kernel_api/tests/test_files.h"
#include "kernel_api/zr_options.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A shipped prototype folder and a user data folder of the test's own.
class TemplateFolderCopy : public ::testing::Test {
protected:
    // The options and the environment belong to the whole process, so the old values are kept here
    // and put back in TearDown; otherwise later tests would look in folders that are gone with the
    // temporary ones.
    void SetUp() override {
        m_keptData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", m_data.path().toUtf8());
        m_kept[0] = GetOptions().GetTemplateFolder(0);
        m_kept[1] = GetOptions().GetTemplateFolder(1);
        Write(Shipped("Default.grb"), "shipped default");
        Write(Shipped("Sheets/A3.grb"), "shipped A3");
        // filePath() adds no final slash, and the folder is given with one, the form in which the
        // tests also expect the copied folder back.
        GetOptions().SetTemplateFolder(0, m_program.filePath("Prototypes") + '/');
    }
    void TearDown() override {
        GetOptions().SetTemplateFolder(0, m_kept[0]);
        GetOptions().SetTemplateFolder(1, m_kept[1]);
        qputenv("XDG_DATA_HOME", m_keptData);
    }
    QString Shipped(const QString& name) const { return m_program.filePath("Prototypes/" + name); }
    // Worked out at each call, so it follows the XDG_DATA_HOME that SetUp redirected.
    QString UserFolder() const { return ZRAppendProgramPath({}, 1); }

    QTemporaryDir m_program;
    QTemporaryDir m_data;
    QByteArray m_keptData;
    QString m_kept[2];
};

// The user's Default.grb is in place before the copy, so the copy meets a taken name and must keep
// it, while the missing Sheets/A3.grb still arrives.
TEST_F(TemplateFolderCopy, CopiesTheTreeKeepsTheUsersOwnPrototypesAndPointsTheOptionsThere) {
    const QString copy = UserFolder() + "/Prototypes";
    // Shows that the redirect took hold, since the lines below write under this folder.
    EXPECT_TRUE(UserFolder().startsWith(m_data.path()));
    Write(copy + "/Default.grb", "the user's own");
    ASSERT_TRUE(CopyTemplateFolderToUser());
    EXPECT_EQ(Read(copy + "/Default.grb"), "the user's own");
    EXPECT_EQ(Read(copy + "/Sheets/A3.grb"), "shipped A3");
    EXPECT_EQ(GetOptions().GetTemplateFolder(0), copy + '/');
    EXPECT_EQ(GetOptions().GetTemplateFolder(1), copy + "/User templates/");
    EXPECT_EQ(Read(Shipped("Default.grb")), "shipped default");
}

TEST_F(TemplateFolderCopy, AFailedCopyLeavesTheOptionsAndTheUsersFolderAsTheyWere) {
    const QString before = GetOptions().GetTemplateFolder(0);
    const QString second = GetOptions().GetTemplateFolder(1);
    const struct Case {
        const char* name;
        // Runs after each round's reset, because every obstacle must be set up in a clean data
        // folder.
        std::function<void()> spoil;
    } cases[] = {
        // A file where the user's data folder should be.
        {"data folder is a file", [&] { Write(UserFolder(), "in the way"); }},
        // A file where a sub-folder of the copy goes: the copy stops half way.
        {"sub-folder is a file", [&] { Write(UserFolder() + "/Prototypes/Sheets", "in the way"); }},
        {"no prototype folder", [&] { GetOptions().SetTemplateFolder(0, m_program.filePath("None") + '/'); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // removeRecursively() deletes the folder itself too, so it is made again. Without this
        // reset the file from the first case would still stand where the second needs a folder.
        QDir(m_data.path()).removeRecursively();
        QDir().mkpath(m_data.path());
        GetOptions().SetTemplateFolder(0, before);
        c.spoil();
        // Read after spoil(), because the last case itself changes folder 0; a comparison with the
        // value from before would fail there.
        const QString folder = GetOptions().GetTemplateFolder(0);
        EXPECT_FALSE(CopyTemplateFolderToUser());
        EXPECT_EQ(GetOptions().GetTemplateFolder(0), folder);
        EXPECT_EQ(GetOptions().GetTemplateFolder(1), second);
        EXPECT_FALSE(QFile::exists(UserFolder() + "/Prototypes/Default.grb"))
            << "nothing of the copy is left";
    }
}

TEST(MovePathToFolder, MovesOnlyPathsThatLieInTheOldFolder) {
    // The second row differs in case and has no final slashes, yet the path moves. In the third,
    // "Prototypes-old" only shares its first letters with the folder, so the path comes back
    // unchanged.
    const struct {
        const char* path;
        const char* from;
        const char* to;
        const char* moved;
    } cases[] = {
        {"/opt/ostrel/Prototypes/Sheets/A.grb", "/opt/ostrel/Prototypes/", "/home/u/Prototypes/",
         "/home/u/Prototypes/Sheets/A.grb"},
        {"/opt/ostrel/prototypes/A.grb", "/opt/ostrel/Prototypes", "/home/u/Prototypes",
         "/home/u/Prototypes/A.grb"},
        {"/opt/ostrel/Prototypes-old/A.grb", "/opt/ostrel/Prototypes/", "/home/u/Prototypes/",
         "/opt/ostrel/Prototypes-old/A.grb"},
        {"/opt/ostrel/Samples/A.grb", "/opt/ostrel/Prototypes/", "/home/u/Prototypes/",
         "/opt/ostrel/Samples/A.grb"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MovePathToFolder(c.path, c.from, c.to), QString(c.moved)) << c.path;
}

// The mode is static and outlives the test, so it is set to a known value first and switched off
// again at the end. The call made under the lock is dropped, not kept for later: only the one
// after unlocking takes effect.
TEST(BaseConstructManager, TheModeKeepsItsStateWhileLocked) {
    BaseConstructManager::Enable(false);
    BaseConstructManager::SetLocked(true);
    BaseConstructManager::Enable(true);
    EXPECT_FALSE(BaseConstructManager::Enabled());
    BaseConstructManager::SetLocked(false);
    BaseConstructManager::Enable(true);
    EXPECT_TRUE(BaseConstructManager::Enabled());
    BaseConstructManager::Enable(false);
}

} // namespace
