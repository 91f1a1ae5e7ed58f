/*
 * Checks copying, moving and deleting files on a real temporary folder, with "a" as the source
 * side and "b" as the target side. Transfers must never replace a file, must refuse what is not a
 * regular file, and must leave no partial copy behind. The Trash tests build on the same folders,
 * point the desktop's trash into them and answer the questions from a script, so each can check
 * what was asked as well as what became of the files.
 */
#include "platform/core/shell_files.h"
#include "platform/core/user_interaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The marker makes a file that cannot be opened differ from an empty one in the comparisons.
QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

struct ShellFiles : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath("a");
        QDir(dir.path()).mkpath("b");
        Write(Path("a/x.grb"), "source");
    }
    // The hook is shared by the whole process and may hold a lambda with this fixture's `this`, so
    // it must be cleared before the fixture goes.
    void TearDown() override { platform::SetCopyWrittenHook(nullptr); }
    QString Path(const QString& name) const { return dir.filePath(name); }
    // Hidden files are listed too, so a temporary copy whose name starts with a dot would not
    // escape the checks.
    QStringList Entries(const QString& folder) const {
        return QDir(Path(folder)).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    QTemporaryDir dir;
};

TEST_F(ShellFiles, TransfersNeverReplaceAFileAndLeaveNoPartialCopy) {
    using Transfer = bool (*)(const QString&, const QString&);
    const struct {
        const char* name;
        Transfer transfer;
        bool sourceStays;
    } transfers[] = {{"copy", platform::CopyFileNoReplace, true},
                     {"move", platform::MoveFileNoReplace, false},
                     {"move by copy", platform::MoveFileByCopy, false}};
    for (const auto& t : transfers) {
        SCOPED_TRACE(t.name);
        // Each round starts from the same state, as the one before leaves a file in "b" and
        // another text in "a".
        Write(Path("a/x.grb"), "source");
        QFile::remove(Path("b/x.grb"));
        ASSERT_TRUE(t.transfer(Path("a/x.grb"), Path("b/x.grb")));
        EXPECT_EQ(Read(Path("b/x.grb")), "source");
        EXPECT_EQ(QFile::exists(Path("a/x.grb")), t.sourceStays);
        // Onto a file that is there: both stay as they were.
        Write(Path("a/x.grb"), "second");
        // The target's contents show that it was not replaced, the source's that a refused move
        // does not delete it.
        EXPECT_FALSE(t.transfer(Path("a/x.grb"), Path("b/x.grb")));
        EXPECT_EQ(Read(Path("b/x.grb")), "source");
        EXPECT_EQ(Read(Path("a/x.grb")), "second");
        EXPECT_EQ(Entries("b"), QStringList({"x.grb"}));
    }
}

TEST_F(ShellFiles, OnlyRegularFilesAreTransferred) {
    // Opening a pipe for reading would block with no writer at the other end, so the kind of file
    // has to be checked without such an open.
    ASSERT_EQ(mkfifo(QFile::encodeName(Path("a/pipe.grb")).constData(), 0600), 0);
    QDir(dir.path()).mkpath("a/folder.grb");
    // The link leads to a regular file and is refused all the same: the link itself is judged, not
    // what it points to.
    ASSERT_TRUE(QFile::link(Path("a/x.grb"), Path("a/link.grb")));
    for (const char* name : {"a/pipe.grb", "a/folder.grb", "a/link.grb", "a/none.grb"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(platform::CopyFileNoReplace(Path(name), Path("b/t.grb")));
        EXPECT_FALSE(platform::MoveFileNoReplace(Path(name), Path("b/t.grb")));
        EXPECT_TRUE(Entries("b").isEmpty());
    }
    EXPECT_EQ(Read(Path("a/x.grb")), "source");
}

TEST_F(ShellFiles, AMoveAcrossFileSystemsWhoseTargetAppearsKeepsBothFiles) {
    // Another program takes the name while the copy is written beside it.
    platform::SetCopyWrittenHook([this] { Write(Path("b/x.grb"), "theirs"); });
    // The target appears in the middle of the move, after any check made at its start, so the step
    // that gives the copy its final name must itself refuse to replace a file.
    EXPECT_FALSE(platform::MoveFileByCopy(Path("a/x.grb"), Path("b/x.grb")));
    EXPECT_EQ(Read(Path("a/x.grb")), "source");
    EXPECT_EQ(Read(Path("b/x.grb")), "theirs");
    EXPECT_EQ(Entries("b"), QStringList({"x.grb"})); // the temporary copy is gone
}

TEST_F(ShellFiles, AMoveWhoseTargetFolderIsMissingFailsAndKeepsTheSource) {
    EXPECT_FALSE(platform::MoveFileByCopy(Path("a/x.grb"), Path("none/x.grb")));
    EXPECT_FALSE(platform::MoveFileNoReplace(Path("a/x.grb"), Path("none/x.grb")));
    // A path under a regular file cannot be written, even as root.
    EXPECT_FALSE(platform::CopyFileNoReplace(Path("a/x.grb"), Path("a/x.grb/y.grb")));
    EXPECT_EQ(Read(Path("a/x.grb")), "source");
}

// Adds a private trash and scripted answers to the folders of ShellFiles.
struct Trash : ShellFiles {
    void SetUp() override {
        ShellFiles::SetUp();
        // The desktop's trash of this home, on the same file system as the files.
        m_home = qgetenv("HOME");
        m_data = qgetenv("XDG_DATA_HOME");
        // Both variables lead into the temporary folder, so the trash of the person running the
        // tests is not touched.
        qputenv("HOME", QFile::encodeName(dir.path()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(Path("share")));
        Write(Path("a/y.grb"), "second");
    }
    void TearDown() override {
        qputenv("HOME", m_home);
        // An empty saved value is taken as unset, and the variable is removed rather than set to
        // an empty text.
        if (m_data.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", m_data);
        ShellFiles::TearDown();
    }
    // Installs a new scripted service with one queued answer. The returned pointer is owned by
    // m_scope and is valid only until the next call.
    platform::ScriptedUserInteraction* Answer(platform::DialogResult answer) {
        auto service = std::make_unique<platform::ScriptedUserInteraction>();
        service->QueueAnswer(answer);
        auto* raw = service.get();
        // The old scope must end before the new one begins. Without this line make_unique would
        // build the new scope first and the assignment would destroy the old one after it, out of
        // their nesting order.
        m_scope.reset();
        m_scope = std::make_unique<platform::ScopedUserInteraction>(std::move(service));
        return raw;
    }
    QByteArray m_home, m_data;
    std::unique_ptr<platform::ScopedUserInteraction> m_scope;
};

TEST_F(Trash, ADeleteAsksThenPutsTheFilesInTheTrashWithTheirInfo) {
    auto* user = Answer(platform::DialogResult::Yes);
    const platform::DeleteResult result =
        platform::DeleteToTrash({Path("a/x.grb"), Path("a/y.grb")}, false, "Library");
    EXPECT_TRUE(result.confirmed);
    EXPECT_EQ(result.deleted.size(), 2);
    // Two files make one question, and its text gives their count.
    ASSERT_EQ(user->Asked().size(), 1u);
    EXPECT_TRUE(user->Asked()[0].text.contains("2")) << user->Asked()[0].text.toStdString();
    EXPECT_TRUE(Entries("a").isEmpty());
    const QString trash = Path("share/Trash");
    EXPECT_EQ(Read(trash + "/files/x.grb"), "source");
    EXPECT_EQ(Read(trash + "/files/y.grb"), "second");
    // Beside each file in "files" the trash keeps a record in "info" that names the path it came
    // from.
    const QByteArray info = Read(trash + "/info/x.grb.trashinfo");
    EXPECT_TRUE(info.contains("[Trash Info]"));
    EXPECT_TRUE(info.contains("Path=" + QFile::encodeName(Path("a/x.grb")))) << info.toStdString();
}

TEST_F(Trash, ACancelledOrPermanentDeleteIsAskedPlainly) {
    auto* user = Answer(platform::DialogResult::No);
    EXPECT_FALSE(platform::DeleteToTrash({Path("a/x.grb")}, false, "Library").confirmed);
    EXPECT_EQ(Entries("a"), QStringList({"x.grb", "y.grb"}));
    // After a No not even the trash folder may have been made.
    EXPECT_FALSE(QDir(Path("share/Trash")).exists());
    ASSERT_EQ(user->Asked().size(), 1u);
    EXPECT_TRUE(user->Asked()[0].text.contains("x.grb"));

    user = Answer(platform::DialogResult::Yes);
    const platform::DeleteResult result = platform::DeleteToTrash({Path("a/x.grb")}, true, "Library");
    EXPECT_EQ(result.deleted, QStringList({Path("a/x.grb")}));
    // `user` is now the second service with a record of its own, so index 0 is the question about
    // the permanent delete.
    EXPECT_TRUE(user->Asked()[0].text.contains("permanently"));
    EXPECT_EQ(Entries("a"), QStringList({"y.grb"}));
    // The trash folder may exist or not, but no file may be in it.
    EXPECT_FALSE(QDir(Path("share/Trash/files")).exists() && !Entries("share/Trash/files").isEmpty());
}

TEST_F(Trash, WhereNoTrashTakesAFileNothingIsDeletedAndAMessageSaysSo) {
    // The trash's place is taken by a regular file: no trash can be made there.
    QDir(dir.path()).mkpath("share");
    Write(Path("share/Trash"), "not a folder");
    auto* user = Answer(platform::DialogResult::Yes);
    const platform::DeleteResult result =
        platform::DeleteToTrash({Path("a/x.grb"), Path("a/y.grb")}, false, "Library");
    EXPECT_TRUE(result.deleted.isEmpty());
    EXPECT_EQ(result.kept.size(), 2);
    EXPECT_EQ(Entries("a"), QStringList({"x.grb", "y.grb"}));
    // The first entry is the question and the second the message about the kept files. Only one
    // answer was queued, so the message gets its default answer.
    ASSERT_EQ(user->Asked().size(), 2u);
    EXPECT_TRUE(user->Asked()[1].text.contains(Path("a/x.grb")));
    EXPECT_TRUE(user->Asked()[1].text.contains(Path("a/y.grb")));
}

} // namespace
