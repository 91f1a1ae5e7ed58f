#include "frame/frame_host.h"
#include "frame/frame_runtime_classes.h"
#include "frame/program_start.h"
#include "frame/sec_user_tool.h"
#include "frame/tests/argv_record.h"
#include "frame/user_command_kinds.h"
#include "frame/user_commands.h"
#include "kernel_api/macro_manager.h"
#include "platform/core/registry.h"
#include "platform/core/texts.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/frame_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// SaveState and LoadState are given only "UserCommands"; the tests find the result under this
// longer key, so the "Software" part is added on the way.
const QString kSection = QStringLiteral("Software\\UserCommands");

// Runs each test on an empty hive in its own temporary folder, so the user's real settings are
// neither read nor changed. TearDown moves the hive back while the folder still exists, because
// the members are destroyed only afterwards.
struct RegistryFixture : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        previous = platform::CurrentUserHive().FilePath();
        platform::CurrentUserHive().Reopen(dir.filePath("registry"));
    }
    void TearDown() override { platform::CurrentUserHive().Reopen(previous); }
    platform::RegistryHive& hive() { return platform::CurrentUserHive(); }
    // Writes one command's key directly, bypassing SaveState, so that a test can store states that
    // saving would not produce, such as a missing id or a value of the wrong kind.
    void Put(int index, const RegistryValues& values) {
        hive().SetValues(kSection + QStringLiteral("\\Command%1").arg(index), values);
    }
    QTemporaryDir dir;
    QString previous;
};

// Returns the base pointer that AddWithFreeId takes, but runs the filler while the concrete type
// is still known, so a kind's own fields can be set without a cast.
template <class Kind>
std::unique_ptr<CZRUserCommand> Make(const QString& prompt, std::function<void(Kind&)> fill = {}) {
    auto command = std::make_unique<Kind>();
    command->m_prompt = prompt;
    if (fill)
        fill(*command);
    return command;
}

// Every kind with each of its fields set.
void FillAllKinds(CZRUserCommands& commands) {
    // In an empty collection the ids follow this order: macro 37000, program 37001, file 37002,
    // folder 37003, library 37004. Tests remove and look up commands by these numbers, and one
    // patches a byte offset that depends on the macro's texts, so changing the order or the texts
    // here breaks them.
    commands.AddWithFreeId(Make<CZRMacroUserCommand>("macro", [](auto& c) {
        c.m_tooltip = "runs the macro";
        c.m_icon = "gear.ico";
        c.m_macro = "Renumber";
    }));
    commands.AddWithFreeId(Make<CZRExternalAppUserCommand>("program", [](auto& c) {
        c.m_program = "/usr/bin/env";
        c.m_arguments = "\"a b\" c";
        c.m_wait = 1;
    }));
    commands.AddWithFreeId(Make<CZROpenFileUserCommand>("file", [](auto& c) { c.m_file = "/plans/Ä.grb"; }));
    commands.AddWithFreeId(Make<CZROpenFolderUserCommand>("folder", [](auto& c) { c.m_folder = "/plans"; }));
    commands.AddWithFreeId(Make<CZROpenLibraryUserCommand>("library", [](auto& c) {
        c.m_library = "Bolts";
        c.m_mode = 0;
    }));
}

// What a command holds, as one text, to compare collections.
QString Dump(const CZRUserCommands& commands) {
    QString out;
    for (const auto& [id, c] : commands.Commands()) {
        // The three texts go into a single arg() call, which substitutes them in one pass. With
        // chained calls, a percent sequence inside a prompt could be taken for a later marker.
        out += QStringLiteral("%1 %2 [%3|%4|%5] ")
                   .arg(id)
                   .arg(c->GetType())
                   .arg(c->m_prompt, c->m_tooltip, c->m_icon);
        // The fields a kind adds are reached by trying each concrete type. A new kind needs its
        // own branch here, or differences in its fields would go unnoticed by the comparisons.
        if (auto* m = dynamic_cast<CZRMacroUserCommand*>(c.get()))
            out += m->m_macro;
        if (auto* p = dynamic_cast<CZRExternalAppUserCommand*>(c.get()))
            out += QStringLiteral("%1|%2|%3").arg(p->m_program, p->m_arguments).arg(p->m_wait);
        if (auto* f = dynamic_cast<CZROpenFileUserCommand*>(c.get()))
            out += f->m_file;
        if (auto* f = dynamic_cast<CZROpenFolderUserCommand*>(c.get()))
            out += f->m_folder;
        if (auto* l = dynamic_cast<CZROpenLibraryUserCommand*>(c.get()))
            out += QStringLiteral("%1|%2").arg(l->m_library).arg(l->m_mode);
        out += "\n";
    }
    return out;
}

} // namespace

TEST_F(RegistryFixture, EveryKindComesBackFromTheProfileAsItWasSaved) {
    CZRUserCommands saved;
    FillAllKinds(saved);
    // Opens a gap in the ids, which the next added command must fill: it gets 37001 rather than
    // 37005.
    saved.Remove(37001);
    // 999 characters is the longest text that survives reading, so this prompt checks the limit
    // through a whole save and load.
    saved.AddWithFreeId(Make<CZROpenFolderUserCommand>(QString(999, 'x')));
    saved.SaveState("UserCommands");
    EXPECT_EQ(hive().Value(kSection, "Count"), platform::RegistryValue(5));
    // Keys are numbered by position in id order, not by id. Command1 is therefore the folder
    // command that took 37001; had it gone to the end, the file command of type 3 would stand
    // here.
    EXPECT_EQ(hive().Value(kSection + "\\Command1", "Type"), platform::RegistryValue(4));

    CZRUserCommands loaded;
    loaded.LoadState("UserCommands");
    EXPECT_EQ(Dump(loaded), Dump(saved));
}

TEST_F(RegistryFixture, TheProfileIsReadAsTheKeysStand) {
    // The two lengths lie on either side of the limit: 1000 characters read as empty rather than
    // being cut short, while 999 are kept.
    const QString longText(1000, 'y'), fitting(999, 'z');
    const struct {
        const char* name;
        int count;
        std::vector<RegistryValues> keys; // Command0, Command1, ...; an empty one is left out
        QString expected;
    } cases[] = {
        {"the later of two keys with one id stays",
         2,
         {{{"Type", 3}, {"ID", 37004}, {"Prompt", "first"}},
          {{"Type", 3}, {"ID", 37004}, {"Prompt", "second"}}},
         "37004 3 [second||] \n"},
        {"keys at and past Count are left alone",
         1,
         {{{"Type", 4}, {"ID", 37000}, {"Prompt", "kept"}},
          {{"Type", 4}, {"ID", 37001}, {"Prompt", "stale"}}},
         "37000 4 [kept||] \n"},
        {"an unknown type and a missing key are passed over",
         4,
         {{{"Type", 9}, {"ID", 37000}}, {}, {{"ID", 37002}}, {{"Type", 1}, {"ID", 37003}, {"Macro", "M"}}},
         "37003 1 [||] M\n"},
        {"ids outside the range and a missing id take the lowest free ids after the others",
         5,
         {{{"Type", 3}, {"ID", 0}, {"Prompt", "zero"}},
          {{"Type", 3}, {"ID", 5}, {"Prompt", "five"}},
          {{"Type", 3}, {"Prompt", "none"}},
          {{"Type", 3}, {"ID", 37000}, {"Prompt", "held"}},
          {{"Type", 3}, {"ID", 40000}, {"Prompt", "far"}}},
         "37000 3 [held||] \n37001 3 [zero||] \n37002 3 [five||] \n37003 3 [none||] \n37004 3 [far||] \n"},
        {"a text of 1000 characters reads empty, 999 stay; a text ends at a zero",
         1,
         {{{"Type", 3},
           {"ID", 37000},
           {"Prompt", longText},
           {"Tooltip", fitting},
           {"File", QString::fromUtf8("a\0b", 3)}}},
         QStringLiteral("37000 3 [|%1|] a\n").arg(fitting)},
        {"values of the wrong kind read as missing",
         1,
         {{{"Type", 2}, {"ID", "37005"}, {"Prompt", 7}, {"App", "/bin/x"}, {"Wait", "1"}}},
         "37000 2 [||] /bin/x||0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the keys of the previous case. Otherwise a case that leaves a key out, or has
        // fewer keys than its Count, would pick up old ones.
        hive().DeleteKey(kSection);
        hive().SetValue(kSection, "Count", c.count);
        // An empty entry writes nothing but still uses up its number, which leaves a gap: in the
        // third case Command1 is absent while Command2 and Command3 exist.
        for (int i = 0; i < int(c.keys.size()); ++i)
            if (!c.keys[i].empty())
                Put(i, c.keys[i]);
        CZRUserCommands commands;
        // Loading must replace the contents, not add to them: this command holds 37000 beforehand
        // and may not appear in any expected text.
        commands.AddWithFreeId(Make<CZROpenFileUserCommand>("gone"));
        commands.LoadState("UserCommands");
        EXPECT_EQ(Dump(commands), c.expected);
    }
}

// Pins the written bytes themselves. A round trip alone would still pass if writer and reader
// changed together, yet files exported earlier would no longer load.
TEST(UserCommandFile, TheFileFormIsFixedByteForByte) {
    CZRUserCommands commands;
    commands.AddWithFreeId(Make<CZROpenLibraryUserCommand>("Ab", [](auto& c) {
        c.m_icon = "é";
        c.m_library = "L";
        c.m_mode = 2;
    }));
    // After eight header bytes comes the id, 0x9088 or 37000 with its low byte first, then type 5.
    // Text lengths count UTF-16 units, not bytes: "Ab" is 2 followed by four bytes, and the empty
    // tooltip is a bare zero length. The id is then repeated, the library name and mode follow,
    // and four zero bytes end the file.
    const QByteArray expected = QByteArray::fromHex("34120000"
                                                    "01000000"
                                                    "88900000"
                                                    "05000000"
                                                    "02000000"
                                                    "41006200"
                                                    "00000000"
                                                    "01000000"
                                                    "e900"
                                                    "88900000"
                                                    "01000000"
                                                    "4c00"
                                                    "02000000"
                                                    "00000000");
    EXPECT_EQ(commands.ExportBytes().toHex(), expected.toHex());
}

TEST(UserCommandFile, ImportedCommandsAreNumberedFromTheFirstIdInFileOrder) {
    CZRUserCommands source;
    FillAllKinds(source);
    // Leaves ids 37001, 37003 and 37004 in the exported file. The import closes the gaps, so they
    // arrive as 37000, 37001 and 37002.
    source.Remove(37000);
    source.Remove(37002);
    CZRUserCommands target;
    ASSERT_TRUE(target.ImportBytes(source.ExportBytes()));
    ASSERT_EQ(target.Commands().size(), 3u);
    const std::vector<std::pair<unsigned, QString>> expected{
        {37000, "program"}, {37001, "folder"}, {37002, "library"}};
    for (const auto& [id, prompt] : expected)
        EXPECT_EQ(target.Find(id)->m_prompt, prompt);

    // A file of 101 commands fills the collection; the one past the last id is dropped.
    CZRUserCommands many;
    for (int i = 0; i < 100; ++i)
        many.AddWithFreeId(Make<CZROpenFileUserCommand>(QString::number(i)));
    QByteArray bytes = many.ExportBytes();
    CZRUserCommands extra;
    extra.AddWithFreeId(Make<CZROpenFileUserCommand>("extra"));
    const QByteArray one = extra.ExportBytes();
    // Splices a 101st record in before the four-byte end marker. The record is what remains of the
    // other export without its eight header bytes and its end marker, hence the 12. The header
    // stays as it was, and the import must still accept the file.
    bytes.insert(bytes.size() - 4, one.mid(8, one.size() - 12));
    // The target still holds three commands from the first import. Prompt "99" at 37099 shows that
    // they were replaced and that numbering began again at 37000.
    ASSERT_TRUE(target.ImportBytes(bytes));
    EXPECT_EQ(target.Commands().size(), 100u);
    EXPECT_EQ(target.Find(37099)->m_prompt, "99");
}

TEST(UserCommandFile, AFileThatIsNotWholeAndSoundChangesNothingAndSaysWhy) {
    // The target holds 100 commands before every attempt, so an import that cleared or partly
    // filled the collection before finding the error would show up in the dump.
    CZRUserCommands full;
    for (int i = 0; i < 100; ++i)
        full.AddWithFreeId(Make<CZROpenFileUserCommand>(QString::number(i)));
    const QString before = Dump(full);

    CZRUserCommands source;
    FillAllKinds(source);
    const QByteArray good = source.ExportBytes();
    QByteArray wrongMagic = good, unknownType = good, idsDiffer = good, overlong;
    // Offsets count from the file start: the header takes 0 to 7, the first id is at 8, its type
    // at 12 and the prompt's length at 16.
    wrongMagic[0] = 0x35;
    unknownType[12] = 6;  // the first record's type
    // The prompt's length at 16 and its 10 bytes lead to 30, the tooltip's length and 28 bytes to
    // 62, and the icon's length and 16 bytes to 82. Only the low byte of the repeated id changes,
    // so it no longer matches the one at 8.
    idsDiffer[82] = 0x30; // the first record's second id, after "macro", "runs the macro" and "gear.ico"
    {
        CZRUserCommands big;
        big.AddWithFreeId(Make<CZROpenFileUserCommand>("a"));
        overlong = big.ExportBytes();
        const QByteArray text = QByteArray::fromHex("e8030000") + QByteArray(2000, 'a');
        // The six bytes replaced are the four of the length and the two of the single letter. The
        // new length, e8030000, is 1000, and 2000 bytes supply exactly that many units, so the
        // text is complete and only its length is at fault.
        overlong.replace(16, 6, text); // the prompt "a" becomes 1000 characters long
    }
    std::vector<std::pair<std::string, QByteArray>> cases{{"wrong magic", wrongMagic},
                                                          {"unknown type", unknownType},
                                                          {"a text of 1000 characters", overlong},
                                                          {"an empty file", {}},
                                                          {"two ids that differ", idsDiffer},
                                                          {"no end marker", good.left(good.size() - 4)}};
    // Steps of 7 bytes make the cuts fall at varying places inside numbers and texts. The loop
    // stops before size - 4, since that cut is already the "no end marker" case.
    for (qsizetype cut = 1; cut < good.size() - 4; cut += 7)
        cases.emplace_back("cut at " + std::to_string(cut), good.left(cut));
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        QString why;
        EXPECT_FALSE(full.ImportBytes(bytes, &why));
        EXPECT_FALSE(why.isEmpty());
        EXPECT_EQ(Dump(full), before);
    }
}

TEST(UserCommandFile, ExportWritesTheFileWholeAndAFailureSaysWhy) {
    QTemporaryDir dir;
    CZRUserCommands commands;
    FillAllKinds(commands);
    const QString path = dir.filePath("tools.zrcmd");
    {
        // The old file is far longer than the new one, so any of its bytes left behind the new
        // content would make the comparison fail.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(50000, 'x'));
    }
    ASSERT_TRUE(commands.Export(path));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), commands.ExportBytes());

    QString why;
    // The parent of this path is an ordinary file, not a folder, so nothing can be created below
    // it.
    EXPECT_FALSE(commands.Export(path + "/below-a-file.zrcmd", &why));
    EXPECT_FALSE(why.isEmpty());
    CZRUserCommands back;
    EXPECT_TRUE(back.Import(path));
    EXPECT_EQ(Dump(back), Dump(commands));
    // A failed import must leave the commands from the successful one in place, which the next
    // dump confirms.
    EXPECT_FALSE(back.Import(dir.filePath("missing.zrcmd"), &why));
    EXPECT_EQ(Dump(back), Dump(commands));
}

TEST(UserCommands, EachKindDescribesItselfByItsTarget) {
    const struct {
        int type;
        std::function<void(CZRUserCommand&)> fill;
        QString expected;
    } cases[] = {
        {1, [](CZRUserCommand& c) { static_cast<CZRMacroUserCommand&>(c).m_macro = "M1"; }, "P (Macro: M1)"},
        {2, [](CZRUserCommand& c) { static_cast<CZRExternalAppUserCommand&>(c).m_program = "/bin/x"; },
         "P (Program: /bin/x)"},
        {3, [](CZRUserCommand& c) { static_cast<CZROpenFileUserCommand&>(c).m_file = "a.grb"; },
         "P (Document: a.grb)"},
        {4, [](CZRUserCommand& c) { static_cast<CZROpenFolderUserCommand&>(c).m_folder = "/d"; },
         "P (Folder: /d)"},
        {4, [](CZRUserCommand&) {}, "P (Folder: )"},
        {5, [](CZRUserCommand& c) { static_cast<CZROpenLibraryUserCommand&>(c).m_library = "Bolts"; },
         "P (Library: Bolts)"},
    };
    for (const auto& c : cases) {
        // Each filler casts the base reference to the concrete kind without a check, so the type
        // number in a row must match the class its lambda names.
        std::unique_ptr<CZRUserCommand> command = CreateUserCommand(c.type);
        ASSERT_TRUE(command);
        EXPECT_EQ(command->GetType(), c.type);
        command->m_prompt = "P";
        c.fill(*command);
        EXPECT_EQ(command->GetDescription(), c.expected);
    }
    // Numbers just outside 1 to 5 and a negative one yield a null pointer, so callers have to test
    // the result before using it.
    for (int type : {0, 6, -1})
        EXPECT_FALSE(CreateUserCommand(type));
}

// A slash, a backslash or a colon in the name marks it as a path, which is returned unchanged,
// even "c:a.ico". An empty icon gives false, and the path is then not looked at. None of these
// files needs to exist.
TEST(UserCommands, ABareIconNameIsAFileOfTheProgramsIconFolder) {
    const struct {
        QString icon;
        bool has;
        QString path;
    } cases[] = {
        {"", false, ""},
        {"gear.ico", true, QDir::cleanPath(QCoreApplication::applicationDirPath()) + "/UserIcons/gear.ico"},
        {"/icons/a.ico", true, "/icons/a.ico"},
        {"icons\\a.ico", true, "icons\\a.ico"},
        {"c:a.ico", true, "c:a.ico"}};
    for (const auto& c : cases) {
        CZROpenFileUserCommand command;
        command.m_icon = c.icon;
        QString path;
        EXPECT_EQ(command.GetIconPath(path), c.has) << c.icon.toStdString();
        if (c.has)
            EXPECT_EQ(path, c.path);
    }
}

namespace {
struct Macros : IMacroManager {
    bool CanSave() override { return true; }
    // The comma operator records the name first and then returns the preset answer, so calls that
    // are told to fail are recorded too.
    int RunMacro(CVek32Doc*, const QString& name, int, int) override { return ran.push_back(name), answer; }
    QString ChooseMacro(int, ui::WindowHandle) override { return choice; }
    std::vector<QString> ran;
    int answer = 1;
    QString choice;
};
} // namespace

TEST(UserCommands, AMacroCommandRunsThroughTheMacroManager) {
    CZRMacroUserCommand command;
    // Expects that no manager is registered yet, which is why a test that sets one must clear it
    // at its end.
    EXPECT_FALSE(command.Run()) << "no manager";
    EXPECT_FALSE(command.Edit(nullptr));
    Macros macros;
    SetMacroManagerInstance(&macros);
    EXPECT_FALSE(command.Run()) << "no macro";
    command.m_macro = "Renumber";
    EXPECT_TRUE(command.Run());
    macros.answer = 0;
    EXPECT_FALSE(command.Run());
    // Two entries, not three: the run with an empty macro name was refused before reaching the
    // manager, while the run answered with 0 did reach it.
    EXPECT_EQ(macros.ran, (std::vector<QString>{"Renumber", "Renumber"}));
    EXPECT_FALSE(command.Edit(nullptr)) << "nothing chosen";
    macros.choice = "Other";
    EXPECT_TRUE(command.Edit(nullptr));
    EXPECT_EQ(command.m_macro, "Other");
    // The manager is a local object, so the global pointer must be cleared before it goes out of
    // scope.
    SetMacroManagerInstance(nullptr);
}

TEST(UserCommands, ADocumentCommandOpensItsFileAsAChosenFileOpens) {
    std::vector<QString> opened;
    GetFrameHost().OpenDocumentFile = [&](const QString& path) { opened.push_back(path); };
    CZROpenFileUserCommand command;
    command.m_file = "/plans/missing.grb";
    // The command succeeds although the file does not exist: it hands the path to the host, and
    // dealing with a missing file is left to the opening code.
    EXPECT_TRUE(command.Run());
    EXPECT_EQ(opened, std::vector<QString>{"/plans/missing.grb"});
    // The callback holds a reference to the local vector, so the host is reset before that vector
    // is destroyed.
    GetFrameHost() = FrameHost{};
}

// Double quotes group words, and three in a row give one literal quote. Single quotes and shell
// signs are ordinary characters, so ";" or "$(id)" reaches the program as plain text.
TEST(ProgramArguments, TheArgumentsTextSplitsByOneQuotingRuleAndNeverThroughAShell) {
    const struct {
        QString text;
        QStringList arguments;
    } cases[] = {
        {"", {}},
        {"   ", {}},
        {"a b", {"a", "b"}},
        {"\"a b\" c", {"a b", "c"}},
        {"x; rm -rf ~ | cat $(id) `id` > out",
         {"x;", "rm", "-rf", "~", "|", "cat", "$(id)", "`id`", ">", "out"}},
        {"\"\"\"quoted\"\"\"", {"\"quoted\""}},
        {"'single quotes' stay", {"'single", "quotes'", "stay"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitProgramArguments(c.text), c.arguments) << c.text.toStdString();
}

namespace {
// Prepares what a program command touches when it runs: an environment that tells the recorder
// where to write its arguments, a scripted interaction that collects messages instead of showing
// them, and a main window that is disabled during a wait. TearDown unregisters the window before
// the member is destroyed.
struct ProgramFixture : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        record = dir.filePath("argv");
        qputenv("ARGV_RECORD_FILE", record.toLocal8Bit());
        auto scripted = std::make_unique<platform::ScriptedUserInteraction>();
        user = scripted.get();
        scope = std::make_unique<platform::ScopedUserInteraction>(std::move(scripted));
        ASSERT_TRUE(main.createFrame(QStringLiteral("main")));
        ui::setMainWindow(&main);
    }
    void TearDown() override {
        ui::setMainWindow(nullptr);
        qunsetenv("ARGV_RECORD_FILE");
        qunsetenv("ARGV_EXIT_CODE");
    }
    QStringList Recorded() const { return RecordedArguments(record); }
    // The file is closed on return, so its content is complete on disk before the caller tries to
    // run it.
    QString MakeFile(const QString& name, const QByteArray& content, bool executable) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.setPermissions(executable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                       : QFile::ReadOwner | QFile::WriteOwner);
        return file.fileName();
    }
    QTemporaryDir dir;
    QString record;
    // Not owned: the object belongs to scope once SetUp has moved it there, and the pointer is
    // valid only as long as scope lives.
    platform::ScriptedUserInteraction* user = nullptr;
    std::unique_ptr<platform::ScopedUserInteraction> scope;
    ui::FrameWindow main;
};
} // namespace

TEST_F(ProgramFixture, AProgramCommandPassesItsArgumentsExactly) {
    CZRExternalAppUserCommand command;
    command.m_program = ARGV_RECORDER;
    const struct {
        QString arguments;
        QStringList expected;
    } cases[] = {
        {"", {}},
        {"one \"two words\" ;|$(echo) \"\"\"", {"one", "two words", ";|$(echo)", "\""}},
    };
    for (const auto& c : cases) {
        // Removes the previous case's record, so that a program that failed to write one cannot
        // pass on old arguments.
        QFile::remove(record);
        command.m_arguments = c.arguments;
        // With waiting on, Run returns only after the program has ended, so the record can be read
        // immediately.
        command.m_wait = 1;
        EXPECT_TRUE(command.Run());
        EXPECT_EQ(Recorded(), c.expected);
        EXPECT_TRUE(main.widget()->isEnabled());
    }
    // An exit code of 259 is only an exit code: the wait ends with the program.
    qputenv("ARGV_EXIT_CODE", "259");
    // Run reports whether the program was started, not how it ended: a non-zero exit code still
    // counts as success and brings up no message.
    EXPECT_TRUE(command.Run());
    EXPECT_TRUE(user->Asked().empty());
}

// The first three cases fail the check for an executable file and give text 10238. The garbage
// file has the executable permission and passes that check, but the system cannot load its four
// bytes as a program, so the start itself fails with text 10234.
TEST_F(ProgramFixture, AProgramThatIsNoExecutableFileOrDoesNotStartIsReported) {
    const struct {
        const char* name;
        QString program;
        unsigned text;
    } cases[] = {
        {"missing", dir.filePath("missing"), 10238},
        {"not executable", MakeFile("plain", "#!/bin/sh\n", false), 10238},
        {"a folder", dir.path(), 10238},
        {"cannot start", MakeFile("garbage", QByteArray("\x01\x02\x03\x04", 4), true), 10234},
    };
    for (const auto& c : cases)
        for (int wait : {0, 1}) {
            SCOPED_TRACE(std::string(c.name) + (wait ? " waiting" : ""));
            CZRExternalAppUserCommand command;
            command.m_program = c.program;
            command.m_wait = wait;
            // The interaction collects messages across all cases, so the count is taken before
            // each run to prove that exactly one was added.
            const size_t asked = user->Asked().size();
            EXPECT_FALSE(command.Run());
            ASSERT_EQ(user->Asked().size(), asked + 1);
            EXPECT_EQ(user->Asked().back().text, platform::LoadText(c.text).arg(c.program));
            EXPECT_TRUE(main.widget()->isEnabled());
        }
}

TEST_F(ProgramFixture, ARunningWaitKeepsTheMainWindowDisabled) {
    const QString script = MakeFile("slow", "#!/bin/sh\nsleep 0.3\n", true);
    CZRExternalAppUserCommand command;
    command.m_program = script;
    command.m_wait = 1;
    bool disabledWhileRunning = false;
    // Fires about 100 ms into a program that takes at least 300 ms. It can fire only if the wait
    // keeps processing events; a blocking wait would leave the flag false and fail the test.
    QTimer::singleShot(100, [&] { disabledWhileRunning = !main.widget()->isEnabled(); });
    EXPECT_TRUE(command.Run());
    EXPECT_TRUE(disabledWhileRunning);
    EXPECT_TRUE(main.widget()->isEnabled());
}

TEST(UserToolRecord, TheRecordIsMadeByItsClassNameAndKeepsItsText) {
    // Creation by name finds only registered classes, so this has to come before
    // CreateSerializableByName.
    for (ui::RuntimeClass& c : FrameRuntimeClasses())
        ui::AddRuntimeClass(std::move(c));
    CZRSECUserTool tool;
    tool.m_menuText = "Plot";
    tool.m_command = "/usr/bin/plot";
    tool.m_flags = 3;
    tool.m_text = QString::fromUtf8("Чертёж");
    platform::Archive out;
    tool.Serialize(out);
    // The record ends with m_text: the bytes ff fe ff, a length of 6, then six two-byte units, low
    // byte first. The length counts characters rather than bytes, and 2704 is the first letter,
    // U+0427.
    EXPECT_TRUE(out.Bytes().endsWith(QByteArray::fromHex("fffeff06270435044004420451043604")));

    std::unique_ptr<platform::Serializable> made = platform::CreateSerializableByName("CZRSECUserTool");
    auto* back = dynamic_cast<CZRSECUserTool*>(made.get());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Schema(), 1);
    platform::Archive in(out.Bytes());
    back->Serialize(in);
    EXPECT_FALSE(in.Failed());
    EXPECT_EQ(back->m_menuText, "Plot");
    EXPECT_EQ(back->m_command, "/usr/bin/plot");
    EXPECT_EQ(back->m_flags, 3);
    EXPECT_EQ(back->m_text, tool.m_text);
    // An unregistered name gives a null pointer.
    EXPECT_FALSE(platform::CreateSerializableByName("CZRNoSuchRecord"));
}
