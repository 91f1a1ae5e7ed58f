/*
 * Checks the workspace model from the single name up to the group of open workspaces, mostly with
 * real files in temporary folders. One sound sample text is attached, changed, cut or damaged, and
 * the tests then compare the model, the reported line and the bytes left on disk. The profile
 * tests go further: one group saves its state and a new one starts from it, with the registry in a
 * temporary folder and scripted answers in place of message boxes.
 */
#include "kernel_api/path_names.h"
#include "kernel_api/workspace/kws_file.h"
#include "kernel_api/workspace/ws_model.h"
#include "platform/core/program_folder.h"
#include "platform/core/registry.h"
#include "platform/core/user_interaction.h"
#include "platform/core/win_app.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The ASSERT leaves only this helper, not the test that called it; the test runs on with the
// failure recorded. The folder must exist already.
void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Covers both kinds of library folder, one relative to the workspace file and one starting at the
// program folder with a star, and a group inside a group. Tests cut this text at set places, so a
// change here can move the lines they expect.
const QByteArray kSound = "OSTREL-KWS\n"
                          "version 1\n"
                          "workspace \"Shop\" \"Ann\" \"\" \"\"\n"
                          "library \"Bolts\" \"bolts\"\n"
                          "library \"Nuts\" \"*Libs/nuts\"\n"
                          "group \"Fasteners\" \"\" \"\"\n"
                          "  use \"Bolts\"\n"
                          "  group \"Metric\" \"\" \"\"\n"
                          "    use \"Nuts\"\n"
                          "  end\n"
                          "end\n"
                          "end-of-workspace\n";

struct WorkspaceFile : ::testing::Test {
    QTemporaryDir dir;
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

} // namespace

// Attach() gives 1 on success and 0 on failure, and a freshly read workspace does not count as
// modified even though reading filled it.
TEST_F(WorkspaceFile, ReadsAndWritesBackTheSameBytes) {
    Write(Path("shop.kws"), kSound);
    CWorkSpace workspace;
    ASSERT_EQ(workspace.Attach(Path("shop.kws")), 1) << workspace.LastError().message.toStdString();
    EXPECT_EQ(workspace.GetName(), "Shop");
    EXPECT_EQ(workspace.GetAuthor(), "Ann");
    ASSERT_EQ(workspace.GetNumLib(), 2);
    ASSERT_EQ(workspace.GetNumGroup(), 1);
    const CZRLibGroup* fasteners = workspace.GetGroup(0);
    // Compares pointers: the group refers to the workspace's own library object. The lower-case
    // name also shows that lookups ignore case.
    EXPECT_EQ(fasteners->GetLib(0), workspace.GetLib(QStringLiteral("bolts")));
    EXPECT_EQ(fasteners->GetGroup(QStringLiteral("metric"))->GetLib(0)->GetName(), "Nuts");
    // Only Fasteners uses Bolts; Metric inside it uses Nuts, so the count is 1.
    EXPECT_EQ(workspace.GetLib(0)->groupCount, 1u);
    EXPECT_FALSE(workspace.IsModified());

    // Only the library is renamed. The group's "use" line is written from the library's current
    // name, so the saved file still resolves when it is read again.
    workspace.GetLib(0)->SetName(QStringLiteral("Screws"));
    ASSERT_TRUE(workspace.Save());
    CWorkSpace again;
    ASSERT_EQ(again.Attach(Path("shop.kws")), 1);
    EXPECT_EQ(again.GetGroup(0)->GetLib(0)->GetName(), "Screws");
    EXPECT_EQ(SerializeWorkspace(again), SerializeWorkspace(workspace));
}

TEST_F(WorkspaceFile, RefusesABadFileWithItsLineAndNeverWritesOverIt) {
    const struct {
        const char* what;
        QByteArray text;
        int line;
    } cases[] = {
        {"not a workspace", "OSTREL-GRB\nversion 1\n", 1},
        {"newer", "OSTREL-KWS\nversion 7\nworkspace \"A\" \"\" \"\" \"\"\nend-of-workspace\n", 2},
        {"cut short", kSound.left(kSound.indexOf("end\nend-of")), 11},
        {"unknown library",
         "OSTREL-KWS\nversion 1\nworkspace \"A\" \"\" \"\" \"\"\ngroup \"G\" \"\" \"\"\nuse "
         "\"X\"\nend\nend-of-workspace\n",
         5},
        {"same names",
         "OSTREL-KWS\nversion 1\nworkspace \"A\" \"\" \"\" \"\"\nlibrary \"L\" \"a\"\nlibrary \"l\" "
         "\"b\"\nend-of-workspace\n",
         5},
        {"name with ;", "OSTREL-KWS\nversion 1\nworkspace \"A;B\" \"\" \"\" \"\"\nend-of-workspace\n", 3},
        {"unclosed quote", "OSTREL-KWS\nversion 1\nworkspace \"A \"\" \"\" \"\"\nend-of-workspace\n", 3},
        {"empty", "", 1},
    };
    for (const auto& c : cases) {
        Write(Path("bad.kws"), c.text);
        CWorkSpace workspace;
        EXPECT_EQ(workspace.Attach(Path("bad.kws")), 0) << c.what;
        EXPECT_EQ(workspace.LastError().line, c.line) << c.what;
        EXPECT_FALSE(workspace.LastError().message.isEmpty()) << c.what;

        // Gives the workspace sound content of its own, so that SaveAs() can only be refused for
        // what already lies at the path: a file that does not read as a workspace is not replaced.
        workspace.Create(QStringLiteral("Other"));
        EXPECT_FALSE(workspace.SaveAs(Path("bad.kws"))) << c.what;
        EXPECT_EQ(ReadAll(Path("bad.kws")), c.text) << c.what;
    }
}

// Library names and group names are each checked against their own siblings, which is why both a
// second library and a second group are created.
TEST(WorkspaceNames, RefuseEmptySiblingsIgnoringCaseSemicolonsAndControls) {
    CWorkSpace workspace;
    workspace.Create(QStringLiteral("W"));
    ASSERT_TRUE(workspace.CreateLibrary(QStringLiteral("Bolts"), QStringLiteral("b")));
    CZRLibrary* nuts = workspace.CreateLibrary(QStringLiteral("Nuts"), QStringLiteral("n"));
    CZRLibGroup* group = workspace.CreateGroup(QStringLiteral("G"));
    ASSERT_TRUE(nuts && group);
    ASSERT_TRUE(workspace.CreateGroup(QStringLiteral("H")));
    for (const char* name : {"", "  ", "BOLTS", "a;b", "tab\there", "line\nbreak"}) {
        EXPECT_EQ(nuts->SetName(QString::fromUtf8(name)), 0) << name;
        // The group's sibling is H, so "h" takes the place of "BOLTS" as the clash that differs
        // only in case. The std::string makes this a comparison of text, not of pointers.
        EXPECT_EQ(group->Rename(QString::fromUtf8(name == std::string("BOLTS") ? "h" : name)), 0) << name;
    }
    EXPECT_EQ(nuts->GetName(), "Nuts");
    // Changing only the case of its own name is allowed: an item does not clash with itself.
    EXPECT_EQ(nuts->SetName(QStringLiteral("nuts")), 1);
    EXPECT_EQ(group->Rename(QStringLiteral("g2")), 1);
}

// The library is used at two depths, so the deletion has to reach nested groups and not just the
// top level.
TEST(WorkspaceLibraries, DeletingALibraryTakesItOutOfEveryGroup) {
    CWorkSpace workspace;
    workspace.Create(QStringLiteral("W"));
    CZRLibrary* bolts = workspace.CreateLibrary(QStringLiteral("Bolts"), QStringLiteral("b"));
    CZRLibGroup* outer = workspace.CreateGroup(QStringLiteral("Outer"));
    CZRLibGroup* inner = outer->CreateGroup(QStringLiteral("Inner"));
    ASSERT_EQ(outer->AddLib(bolts), 1);
    ASSERT_EQ(inner->AddLib(bolts), 1);
    // A repeated add is refused and not counted, so groupCount stays at one for each group, 2 in
    // all.
    EXPECT_EQ(inner->AddLib(bolts), 0);
    EXPECT_EQ(bolts->groupCount, 2u);
    // A group takes only libraries of its own workspace, since a "use" line could not be resolved
    // in another one's list.
    CWorkSpace elsewhere;
    EXPECT_EQ(outer->AddLib(elsewhere.CreateLibrary(QStringLiteral("X"), QStringLiteral("x"))), 0);

    ASSERT_EQ(workspace.DeleteLib(workspace.FindLib(bolts)), 1);
    EXPECT_EQ(outer->GetNumLib(), 0);
    EXPECT_EQ(inner->GetNumLib(), 0);
}

// Only the bolts folder is made on disk, so the state bit is set for the first library and clear
// for the second. The path is worked out either way.
TEST_F(WorkspaceFile, LibraryFoldersCountFromTheWorkspaceFileAndTheProgramFolder) {
    QDir(dir.path()).mkpath(QStringLiteral("bolts"));
    Write(Path("shop.kws"), kSound);
    CWorkSpace workspace;
    ASSERT_EQ(workspace.Attach(Path("shop.kws")), 1);
    const CZRLibrary* bolts = workspace.GetLib(0);
    // The temporary folder may be reached through a symbolic link, so the expected path is built
    // from its canonical form.
    EXPECT_EQ(bolts->GetPath(), QDir(dir.path()).canonicalPath() + "/bolts/");
    EXPECT_TRUE(bolts->state & CZRLibrary::StateFolderExists);
    EXPECT_EQ(workspace.GetLib(1)->GetPath(), platform::ProgramFolder() + "/Libs/nuts/");
    EXPECT_FALSE(workspace.GetLib(1)->state & CZRLibrary::StateFolderExists);

    CZRLibrary* up = workspace.CreateLibrary(QStringLiteral("Up"), QStringLiteral("../up"));
    // The ".." is folded away: from a workspace in /tmp/x, "../up" becomes "/tmp/up/".
    EXPECT_EQ(up->GetPath(), QDir::cleanPath(QDir(dir.path()).canonicalPath() + "/../up") + "/");
}

TEST(ResolveLibraryFolder, FollowsTheStarTheWorkspaceFileAndLeavesTheRest) {
    QTemporaryDir dir;
    CWorkSpace workspace;
    const QString file = dir.filePath(QStringLiteral("a.kws"));
    workspace.Create(QStringLiteral("A"));
    // Saving gives the workspace a file name; without one there would be no folder for relative
    // texts to start from.
    ASSERT_TRUE(workspace.SaveAs(file));
    // GetPathFolder() keeps the final separator, so the expected value below can append "Libs"
    // directly.
    const QString folder = GetPathFolder(workspace.GetFileName());
    // A star gives way to the base folder, and the separator added follows the base: a backslash
    // after "C:\Prog", a slash after "/opt/prog". "Libs" is joined to the workspace's folder
    // without a final separator, and stays as it is when there is no workspace. The texts with
    // dots, a drive or a leading slash, and the lone star, come back unchanged.
    const struct {
        const char* base;
        const char* text;
        const CWorkSpace* workspace;
        QString expected;
    } cases[] = {
        {"C:\\Prog", "*Libs\\Std", &workspace, "C:\\Prog\\Libs\\Std\\"},
        {"/opt/prog", "*libs/std", nullptr, "/opt/prog/libs/std/"},
        {"/opt/prog", "Libs", &workspace, folder + "Libs"},
        {"/opt/prog", "..\\Libs", &workspace, "..\\Libs"},
        {"/opt/prog", "D:\\Libs", &workspace, "D:\\Libs"},
        {"/opt/prog", "/abs/libs", &workspace, "/abs/libs"},
        {"/opt/prog", "Libs", nullptr, "Libs"},
        {"/opt/prog", "*", &workspace, "*"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolveLibraryFolder(c.base, c.text, c.workspace), c.expected) << c.text;
}

// The second path is spelled with "/./", so comparing the raw texts would miss that both name the
// same file.
TEST_F(WorkspaceFile, TheGroupNeverHoldsOneFileTwice) {
    Write(Path("shop.kws"), kSound);
    CWSGroup group;
    auto* first = new CWorkSpace;
    auto* second = new CWorkSpace;
    ASSERT_EQ(first->Attach(Path("shop.kws")), 1);
    ASSERT_EQ(second->Attach(dir.path() + "/./shop.kws"), 1);
    EXPECT_TRUE(group.AddWorkSpace(first, true));
    EXPECT_FALSE(group.AddWorkSpace(second, true));
    // A refused workspace stays with the caller, which is why only this one is deleted here.
    delete second;
    EXPECT_EQ(group.GetWorkSpaceNum(), 1);
    EXPECT_EQ(group.FindWorkSpace(Path("shop.kws")), 0);
    EXPECT_EQ(group.FindWorkSpaceByName(QStringLiteral("SHOP")), 0);
    // The refused call also left the active workspace alone.
    EXPECT_EQ(group.GetActiveWorkSpace(), first);
}

TEST(PathNames, CutAtEitherSeparatorAndTheDrivePrefix) {
    // A backslash wins over a slash even when the slash comes later: "/lib\mixed/a" splits into
    // "/lib\" and "mixed/a". With neither, the drive prefix "C:" is the folder. The extension
    // starts after the last dot, but a name whose only dot comes first, such as ".grb", keeps it
    // in the base name.
    const struct {
        const char* path;
        const char* name;
        const char* extension;
        const char* folder;
        const char* base;
    } cases[] = {
        {"C:\\Lib\\a.grb", "a.grb", "grb", "C:\\Lib\\", "a"},
        {"D:/Lib/x.grb", "x.grb", "grb", "D:/Lib/", "x"},
        {"C:a.grb", "a.grb", "grb", "C:", "a"},
        {"a.grb", "a.grb", "grb", "", "a"},
        {"/lib/.grb", ".grb", "grb", "/lib/", ".grb"},
        {"/lib/a.b.c", "a.b.c", "c", "/lib/", "a.b"},
        {"/lib/noext", "noext", "", "/lib/", "noext"},
        {"/lib\\mixed/a", "mixed/a", "", "/lib\\", "mixed/a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetPathFileName(c.path), c.name) << c.path;
        EXPECT_EQ(GetPathFileExtension(c.path), c.extension) << c.path;
        EXPECT_EQ(GetPathFolder(c.path), c.folder) << c.path;
        EXPECT_EQ(GetPathBaseName(c.path), c.base) << c.path;
    }
}

// The folder itself counts as inside, and case is ignored. A name that merely goes on after the
// folder's, as with "-old", is outside because no separator follows.
TEST(PathNames, TheProgramFolderEndsAtAPathBoundary) {
    const QString folder = platform::ProgramFolder();
    EXPECT_TRUE(IsPathInProgramFolder(folder));
    EXPECT_TRUE(IsPathInProgramFolder(folder + "/Prototypes/a.grb"));
    EXPECT_TRUE(IsPathInProgramFolder(folder.toUpper() + "/a.grb"));
    EXPECT_FALSE(IsPathInProgramFolder(folder + "-old/a.grb"));
    EXPECT_FALSE(IsPathInProgramFolder(QStringLiteral("/elsewhere/a.grb")));
}

// The group's memory of the open workspaces, in a profile of its own.
struct WorkspaceProfile : ::testing::Test {
    // The hive is pointed at the test's own file again after SetRegistryKey(), so what the groups
    // save and read stays in the temporary folder.
    void SetUp() override {
        platform::CurrentUserHive().Reopen(home.filePath(QStringLiteral("registry")));
        app.SetRegistryKey(QStringLiteral("Test"));
        platform::CurrentUserHive().Reopen(home.filePath(QStringLiteral("registry")));
        app.SetProfileName(QStringLiteral("Ostrel"));
    }
    // Declared first and so destroyed last: the folder still exists while the application object
    // and the answers are torn down.
    QTemporaryDir home;
    platform::WinApp app;
    platform::ScopedUserInteraction answers{std::make_unique<platform::ScriptedUserInteraction>()};
};

TEST_F(WorkspaceProfile, AFirstStartOpensTheSampleAndALaterOneWhatWasOpen) {
    CWSGroup first;
    first.Initialize();
    ASSERT_EQ(first.GetWorkSpaceNum(), 1);
    EXPECT_EQ(first.GetWorkSpace(0)->GetName(), "Sample");
    // A first start again in the same process (the group outlives one program object) keeps the
    // sample once and asks nothing.
    first.Initialize();
    EXPECT_EQ(first.GetWorkSpaceNum(), 1);
    // Attaching an open file again normally brings up a message, so an empty list shows that the
    // second start passed over the sample quietly.
    EXPECT_TRUE(static_cast<platform::ScriptedUserInteraction&>(answers.Service()).Asked().empty());

    QTemporaryDir dir;
    Write(dir.filePath(QStringLiteral("shop.kws")), kSound);
    auto* shop = new CWorkSpace;
    ASSERT_EQ(shop->Attach(dir.filePath(QStringLiteral("shop.kws"))), 1);
    first.AddWorkSpace(shop, true);
    // The sample is at index 0 and Shop was added after it, so this leaves Shop as the only one to
    // be remembered.
    first.DeleteWorkSpace(0);
    first.SaveState();

    // A separate object with no link to the first, so whatever it opens must come from the saved
    // profile.
    CWSGroup later;
    later.Initialize();
    ASSERT_EQ(later.GetWorkSpaceNum(), 1);
    EXPECT_EQ(later.GetWorkSpace(0)->GetName(), "Shop");

    // None open at the close: none at the next start, not the sample again.
    later.CloseAll();
    later.SaveState();
    CWSGroup third;
    third.Initialize();
    EXPECT_EQ(third.GetWorkSpaceNum(), 0);
}

TEST_F(WorkspaceProfile, AWorkspaceDamagedSinceTheCloseIsReportedAndLeftAsItIs) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shop.kws"));
    Write(path, kSound);
    CWSGroup group;
    auto* shop = new CWorkSpace;
    ASSERT_EQ(shop->Attach(path), 1);
    group.AddWorkSpace(shop, true);
    group.SaveState();
    // The first two lines take 21 bytes, so 40 bytes end inside the third, just after the first
    // letter of the author's name and before its closing quote.
    const QByteArray damaged = kSound.left(40);
    Write(path, damaged);

    CWSGroup later;
    later.Initialize();
    EXPECT_EQ(later.GetWorkSpaceNum(), 0);
    auto& asked = static_cast<platform::ScriptedUserInteraction&>(answers.Service()).Asked();
    // One message that names the file, and the damaged workspace is not added to the group.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].text.contains(path));
    // The workspace open since before is not allowed to write over the damaged file either.
    shop->SetModified(true);
    EXPECT_FALSE(shop->Save());
    EXPECT_EQ(ReadAll(path), damaged);
}

// Reads the program's real folder, which may hold other workspaces too, so the test asks only that
// Sample is among them.
TEST(InstalledWorkspaces, AreTheReadableFilesOfTheProgramsWorkspacesFolder) {
    CWSGroup group;
    QStringList names, paths;
    group.GetInstalledWorkSpaces(names, paths);
    ASSERT_TRUE(names.contains(QStringLiteral("Sample")));
    // The two lists run in parallel, and the index found in one is used in the other below, so
    // unequal sizes must stop the test here.
    ASSERT_EQ(names.size(), paths.size());
    // Attaching one twice is refused with a message; the list stays as it was.
    platform::ScopedUserInteraction answers(std::make_unique<platform::ScriptedUserInteraction>());
    const QString sample = paths[names.indexOf(QStringLiteral("Sample"))];
    ASSERT_NE(group.AttachFile(sample, true), nullptr);
    // The refusal shows as a null pointer and a single recorded message.
    EXPECT_EQ(group.AttachFile(sample, true), nullptr);
    EXPECT_EQ(group.GetWorkSpaceNum(), 1);
    EXPECT_EQ(static_cast<platform::ScriptedUserInteraction&>(answers.Service()).Asked().size(), 1u);
    // The list comes from the folder and not from what is open, so attaching Sample does not take
    // it out.
    QStringList again, againPaths;
    group.GetInstalledWorkSpaces(again, againPaths);
    EXPECT_EQ(again, names);
}
