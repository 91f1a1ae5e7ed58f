// The automation server's library references and its bus activation file.
#include "app/automation_server.h"
#include "platform/core/program_folder.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// A lone angle bracket is an ordinary character of a path. A bracketed name counts as a reference,
// and one with nothing after it resolves to an empty path. Backslashes after the reference become
// slashes.
TEST(AutomationServer, LibraryReferencesResolveAndRealFilesStayAsTheyAre) {
    const QString program = platform::ProgramFolder();
    const struct {
        const char* path;
        QString resolved;
    } cases[] = {
        {"/drawings/plain.grb", "/drawings/plain.grb"},
        {"/drawings/a<b.grb", "/drawings/a<b.grb"},
        {"/drawings/a>b.grb", "/drawings/a>b.grb"},
        {"/drawings/<Library>", ""},
        {"<@Standard>sub/part.grb", program + "/profiles/Standard/sub/part.grb"},
        {"<@Standard>\\sub\\part.grb", program + "/profiles/Standard/sub/part.grb"},
        // No attached workspace: the library's folder is left out.
        {"/base<Parts>/bolt.grb", "/base/bolt.grb"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZRServer::ResolveLibraryReference(QString::fromUtf8(c.path)), c.resolved) << c.path;

    QTemporaryDir dir;
    // The name reads like a reference, but a file with exactly this path exists, and that takes
    // precedence. Its content does not matter, so it stays empty.
    const QString real = dir.filePath("<@Standard>part.grb");
    QFile file(real);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(ZRServer::ResolveLibraryReference(real), real);
}

TEST(AutomationServer, TheActivationFileStartsTheProgramForAutomation) {
    // The program path is quoted because it holds a space; unquoted, the bus would take
    // /opt/Ostrel for the program.
    EXPECT_EQ(AutomationServiceFile("/opt/Ostrel CAD/ostrel"),
              "[D-BUS Service]\nName=VEK32.SERVER\nExec=\"/opt/Ostrel CAD/ostrel\" -Automation\n");
}

// The file a start writes is always the running program's, and one already right is left as it is.
TEST(AutomationServer, RegistrationWritesTheFileOnlyWhenItDiffers) {
    QTemporaryDir data;
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    const QString path = data.filePath("dbus-1/services/VEK32.SERVER.service");
    const QByteArray right = AutomationServiceFile(QCoreApplication::applicationFilePath()).toUtf8();
    const auto contents = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };

    // The data folder is still empty, so this call has to create dbus-1/services as well as the
    // file.
    UpdateAutomationRegistration();
    EXPECT_EQ(contents(), right) << "no file yet";

    // Another program's path, the right text with more after it, the right text without its last
    // newline, and an empty file. The two near misses show that the whole content has to match,
    // not just its beginning.
    const QByteArray stale[] = {"[D-BUS Service]\nName=VEK32.SERVER\nExec=/old/ostrel -Automation\n",
                                right + "extra", right.left(right.size() - 1), ""};
    for (const QByteArray& before : stale) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(before);
        file.close();
        UpdateAutomationRegistration();
        EXPECT_EQ(contents(), right) << before.constData();
    }

    // A file already right keeps its inode: it was not replaced.
    struct stat before {};
    // The content would be the same after a needless rewrite, so the inode is compared as well: a
    // new file moved into place would have a different one.
    ASSERT_EQ(stat(QFile::encodeName(path).constData(), &before), 0);
    UpdateAutomationRegistration();
    struct stat after {};
    ASSERT_EQ(stat(QFile::encodeName(path).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(contents(), right);

    // A null value means the variable was not set before, so it is removed again instead of being
    // left set to an empty string.
    if (saved.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", saved);
}

} // namespace
