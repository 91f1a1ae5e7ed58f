// The automation server's library references and its bus activation file.
#include "app/automation_server.h"
#include "platform/core/program_folder.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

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
    const QString real = dir.filePath("<@Standard>part.grb");
    QFile file(real);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(ZRServer::ResolveLibraryReference(real), real);
}

TEST(AutomationServer, TheActivationFileStartsTheProgramForAutomation) {
    EXPECT_EQ(AutomationServiceFile("/opt/Ostrel CAD/ostrel"),
              "[D-BUS Service]\nName=VEK32.SERVER\nExec=\"/opt/Ostrel CAD/ostrel\" -Automation\n");
}

} // namespace
