/*
 * Runs the real program in throwaway folders and checks its exit status, the message boxes it
 * prints in batch mode and the files it leaves behind. ProgramFolder holds a copy of the build
 * with its own config and temp folders, and its Start() turns one run into a ProgramRun the tests
 * compare. State passes between runs of one test only through that folder, so the order of starts
 * within a test matters. Other helpers read or rewrite the profile and the layout between runs,
 * and RunUntilKilled ends a windowed run by a signal for the recovery test.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <thread>
#include <unistd.h>

namespace {

// What one finished run left: its exit code and the questions it printed, in the order they were
// asked.
struct ProgramRun {
    // Stays -1 when the run did not finish in time or ended by a crash, so it matches neither of
    // the expected statuses, 0 and 1.
    int status = -1;
    QStringList boxes; // the batch lines of the questions asked
};

// A program folder of its own: the program, the kernel and its modules, the shipped settings.
class ProgramFolder {
public:
    // Copies rather than links, so a test can remove or replace modules and settings without
    // touching the build. The whole folder goes away with m_dir.
    ProgramFolder() {
        const QDir built = QFileInfo(OSTREL_PROGRAM).dir();
        for (const QString& file : built.entryList({"ostrel", "*.so", "ostrel.ini"}, QDir::Files))
            QFile::copy(built.filePath(file), m_dir.filePath(file));
        // Only the files directly in these two folders are copied; their subfolders are not.
        for (const QString& folder : {QStringLiteral("Samples"), QStringLiteral("Prototypes")}) {
            QDir().mkpath(m_dir.filePath(folder));
            for (const QString& file : QDir(built.filePath(folder)).entryList(QDir::Files))
                QFile::copy(built.filePath(folder + '/' + file), m_dir.filePath(folder + '/' + file));
        }
        // Start() hands this folder to the program as TMPDIR, so it has to exist before the first
        // run.
        QDir().mkpath(TempFolder());
    }
    QString Path(const QString& file) const { return m_dir.filePath(file); }
    QString ConfigHome() const { return m_dir.filePath("config"); }
    // Runs of different folders never meet in the private folder.
    QString TempFolder() const { return m_dir.filePath("tmp"); }
    // The old file goes first because QFile::copy does not overwrite an existing one.
    void Replace(const QString& file, const QString& source) {
        QFile::remove(Path(file));
        QFile::copy(source, Path(file));
    }
    // Replaces the shipped settings as a whole, so a test that writes one key leaves no other key
    // in the file.
    void WriteSettings(const QByteArray& contents) {
        QFile file(Path("ostrel.ini"));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(contents);
    }
    // Runs the program to its end in batch mode and blocks meanwhile. It is const because a run
    // changes only the folder's contents on disk, which later runs then see.
    ProgramRun Start(const QStringList& arguments = {}, const QString& workingFolder = {},
                     const QProcessEnvironment& extra = {}) const {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Put in before the fixed variables, so these win when `extra` holds the same name.
        environment.insert(extra);
        environment.insert("OSTREL_UI", "batch");
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("XDG_CONFIG_HOME", ConfigHome());
        environment.insert("TMPDIR", TempFolder());
        process.setProcessEnvironment(environment);
        // Without a folder the program inherits the working directory of the test.
        if (!workingFolder.isEmpty())
            process.setWorkingDirectory(workingFolder);
        process.start(Path("ostrel"), arguments);
        ProgramRun run;
        // Also false when the program could not be started. The run is then returned with status
        // -1 and no boxes, and the destructor of `process` kills a program that still runs.
        if (!process.waitForFinished(30000))
            return run;
        // exitCode() means something only after a normal exit; a run ended by a signal counts as
        // -1.
        run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        // Standard error may carry other output too; only lines that begin with the batch prefix
        // count as questions.
        for (const QString& line : QString::fromUtf8(process.readAllStandardError()).split('\n'))
            if (line.startsWith("message box: "))
                run.boxes << line;
        return run;
    }

private:
    QTemporaryDir m_dir;
};

// The exact line a batch run prints for a question answered with OK. Box("Ostrel CAD", "Hi")
// gives: message box: caption="Ostrel CAD" text="Hi" answer=OK. Both arguments go in at one pass,
// so a "%2" inside the caption would not be replaced.
QString Box(const QString& caption, const QString& text) {
    return QString(R"(message box: caption="%1" text="%2" answer=OK)").arg(caption, text);
}

TEST(Startup, ShippedFolderStartsWithoutQuestions) {
    const ProgramFolder folder;
    // A workspace the command line names is attached without a word.
    QTemporaryDir dir;
    // Lies outside the program folder, so the path on the command line is what leads the program
    // to it.
    QFile workspace(dir.filePath("ws.kws"));
    ASSERT_TRUE(workspace.open(QIODevice::WriteOnly));
    workspace.write("OSTREL-KWS\nversion 1\nworkspace \"Named\" \"\" \"\" \"\"\nend-of-workspace\n");
    // Closing flushes the text to disk before the program reads it.
    workspace.close();
    // The switch and the path form a single argument, with no space between them.
    const ProgramRun run = folder.Start({"/L" + workspace.fileName()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.boxes, QStringList());
}

// One broken program folder and what a start from it must report.
struct FailureCase {
    const char* label;
    // Contents of ostrel.ini; empty leaves the shipped file in place.
    QByteArray settings;
    const char* replaced; // file replaced by the wrong-version module, or removed when `remove`
    bool remove;
    int status;
    // The complete list in order, so one box too many fails as well as one too few.
    QStringList boxes;
};

// The Config value decides both the caption and how grave a module's failure is. The missing
// ZR2DLT.so ends the start with 1 under "eda", but under "none" the same loss is reported and the
// program goes on to end with 0.
const FailureCase kFailures[] = {
    {"KernelOfWrongVersion",
     "",
     "zrkernel.so",
     false,
     1,
     {Box("Ostrel CAD", "Fatal Error: Incorrect Version of zrkernel.dll")}},
    {"RequiredModuleMissing",
     "[SETTINGS]\nConfig=eda\n",
     "ZR2DLT.so",
     true,
     1,
     {Box("Ostrel CAD 2D", "Incorrect Version of ZR2DLT.dll")}},
    {"RequiredModuleOfWrongVersion",
     "[SETTINGS]\nConfig=EdH\n",
     "ZR3DEdit.so",
     false,
     1,
     {Box("Ostrel CAD PDM", "Incorrect Version of ZR3DEdit.dll")}},
    {"OptionalModuleMissing",
     "[SETTINGS]\nConfig=EdB\n",
     "OstrelDocumentConverter.so",
     true,
     0,
     {Box("Ostrel CAD 2D Professional", "Incorrect Version of OstrelDocumentConverter.dll")}},
    {"FallbackEditionSkipsFailures",
     "[SETTINGS]\nConfig=none\n",
     "ZR2DLT.so",
     true,
     0,
     {Box("Ostrel CAD", "Incorrect Version of ZR2DLT.dll")}},
};

// Holds no state of its own; the folder is built anew in the test body for each case.
class StartupFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(StartupFailure, ReportsAndEndsWithItsStatus) {
    const FailureCase& c = GetParam();
    ProgramFolder folder;
    // An empty QByteArray stands for "leave the settings alone", not for an empty file.
    if (!c.settings.isEmpty())
        folder.WriteSettings(c.settings);
    // A missing module and one of the wrong version are both expected to give the "Incorrect
    // Version" text.
    if (c.remove)
        QFile::remove(folder.Path(c.replaced));
    else
        folder.Replace(c.replaced, WRONG_VERSION_MODULE);
    const ProgramRun run = folder.Start();
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.boxes, c.boxes);
}

// The label becomes the last part of the test's name, so labels must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, StartupFailure, testing::ValuesIn(kFailures),
                         [](const testing::TestParamInfo<FailureCase>& info) { return info.param.label; });

// The settings cannot be observed directly, so a module is taken away to make the edition visible:
// the caption "Ostrel CAD" and status 0 are the same as in the FallbackEditionSkipsFailures case.
TEST(Startup, UnreadableSettingsFileGivesTheDefaults) {
    ProgramFolder folder;
    // The file must go first, as mkdir fails while something of that name exists.
    QFile::remove(folder.Path("ostrel.ini"));
    QDir().mkdir(folder.Path("ostrel.ini")); // a folder where the file should be
    QFile::remove(folder.Path("ZR2DLT.so"));
    const ProgramRun run = folder.Start();
    EXPECT_EQ(run.status, 0); // the fallback edition goes on
    EXPECT_EQ(run.boxes, QStringList({Box("Ostrel CAD", "Incorrect Version of ZR2DLT.dll")}));
}

TEST(Startup, DamagedProfileIsKeptAsideAndReportedOnce) {
    ProgramFolder folder;
    const QString company = folder.ConfigHome() + "/Quenmark";
    QDir().mkpath(company);
    // JSON that breaks off inside an object, so it cannot be parsed.
    const QByteArray damaged = "{\"keys\": {\"Software\": {\"keys\": ";
    QFile file(company + "/registry");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(damaged);
    file.close();

    // The damaged profile does not stop the start: it is moved to a registry.bad-* name, and the
    // one message names that file.
    const ProgramRun first = folder.Start();
    EXPECT_EQ(first.status, 0);
    ASSERT_EQ(first.boxes.size(), 1);
    const QStringList aside = QDir(company).entryList({"registry.bad-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_TRUE(first.boxes[0].contains(aside[0]));
    QFile kept(company + '/' + aside[0]);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The copy must hold the damaged bytes unchanged, so that nothing in it is lost.
    EXPECT_EQ(kept.readAll(), damaged);

    // The second start shares the folder with the first; no box here means the first run left
    // nothing damaged under the profile's own name.
    const ProgramRun second = folder.Start();
    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(second.boxes, QStringList());
}

// Unlike a damaged profile, one that cannot be opened is not moved aside: the message names its
// path, and the folder standing there must still be a folder afterwards.
TEST(Startup, ProfileThatCannotBeReadIsReportedOnceAndLeftAlone) {
    ProgramFolder folder;
    const QString profile = folder.ConfigHome() + "/Quenmark/registry";
    QDir().mkpath(profile); // a folder where the file should be
    const ProgramRun run = folder.Start();
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.boxes.size(), 1);
    EXPECT_TRUE(run.boxes[0].contains(profile)) << run.boxes[0].toStdString();
    EXPECT_TRUE(QFileInfo(profile).isDir());
}

// The slashes of the company name turn into underscores, so "../../escape" becomes the single
// folder name ".._.._escape" under the config folder. A damaged profile is planted there as a
// probe, since it causes a box only if the program looks in that place.
TEST(Startup, CompanyNameNeverLeavesTheConfigFolder) {
    ProgramFolder folder;
    folder.WriteSettings("[SETTINGS]\nCompany=../../escape\n");
    QDir().mkpath(folder.ConfigHome() + "/.._.._escape");
    QFile damaged(folder.ConfigHome() + "/.._.._escape/registry");
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not json");
    damaged.close();
    const ProgramRun run = folder.Start();
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.boxes.size(), 1); // the damaged profile was found where the company's folder is
}

// The report of the shown window goes to an inherited pipe only, and a reader that is gone does
// not end the program.
enum class ReadyTarget { Pipe, PipeWithoutReader, RegularFile, NotANumber };

// One kind of descriptor named in OSTREL_READY_FD and what must have arrived through it.
struct ReadyCase {
    const char* label;
    ReadyTarget target;
    QByteArray received; // what the pipe or the file holds after the run
};

// The report is a single byte of value 1; a regular file stays empty even though its descriptor is
// valid and open for writing.
const ReadyCase kReadyCases[] = {
    {"Pipe", ReadyTarget::Pipe, "\1"},
    {"PipeWithoutReader", ReadyTarget::PipeWithoutReader, ""},
    {"RegularFile", ReadyTarget::RegularFile, ""},
    {"NotANumber", ReadyTarget::NotANumber, ""},
};

class ReadyReport : public ::testing::TestWithParam<ReadyCase> {};

// Reads until end of file or an error. On a pipe the end comes only when no write end is open any
// more, so the caller must close its own first or this would block.
QByteArray ReadAll(int fd) {
    QByteArray all;
    char buffer[16];
    // read() gives 0 at the end and -1 on an error, and both stop the loop.
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        all.append(buffer, n);
    return all;
}

TEST_P(ReadyReport, OneByteReachesAPipeAndNothingElse) {
    const ReadyCase& c = GetParam();
    const ProgramFolder folder;
    int fds[2] = {-1, -1}; // read end, write end: inherited by the program
    if (c.target == ReadyTarget::RegularFile) {
        // Opened twice, so the reading descriptor has a position of its own and starts at byte 0
        // whatever is written through the other.
        fds[1] = ::open(folder.Path("ready").toUtf8().constData(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        fds[0] = ::open(folder.Path("ready").toUtf8().constData(), O_RDONLY);
    } else {
        // A plain pipe() sets no close-on-exec flag, so the descriptors keep their numbers in the
        // started program.
        ASSERT_EQ(::pipe(fds), 0);
    }
    ASSERT_GE(fds[0], 0);
    ASSERT_GE(fds[1], 0);
    // Closed before the start, because the program would otherwise inherit this read end too and
    // the pipe would still have a reader.
    if (c.target == ReadyTarget::PipeWithoutReader) {
        ::close(fds[0]);
        // Marks the read end as gone for the check at the end of the test.
        fds[0] = -1;
    }
    QProcessEnvironment extra;
    // "3x" begins with a digit but is no number as a whole, so it must not be taken for descriptor
    // 3. The pipe exists in that case too and must stay empty.
    extra.insert("OSTREL_READY_FD", c.target == ReadyTarget::NotANumber ? "3x" : QString::number(fds[1]));
    const ProgramRun run = folder.Start({}, {}, extra);
    ::close(fds[1]);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.boxes, QStringList());
    if (fds[0] >= 0) {
        EXPECT_EQ(ReadAll(fds[0]), c.received);
        ::close(fds[0]);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadyReport, ::testing::ValuesIn(kReadyCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(OpenDrawing, TheCommandLinesDrawingOpensWithoutQuestions) {
    const ProgramFolder folder;
    const ProgramRun run = folder.Start({folder.Path("Samples/Bracket.grb")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.boxes, QStringList());
}

// Gives an empty array for a file that cannot be opened, the same as for an empty one.
QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The cases share one folder and run in the order of the table. The last one needs the file
// foreign.grb made by the second: its path leads through a file as if it were a folder, which
// gives "Not a directory".
TEST(OpenDrawing, FilesThatAreNoWholeDrawingEndTheStartWithAClearMessage) {
    const ProgramFolder folder;
    const QByteArray sample = Contents(folder.Path("Samples/Bracket.grb"));
    enum class Made { File, Folder, Nothing };
    const struct {
        const char* name;
        Made made;
        QByteArray contents;
        // A part of the message's text, not the whole of it.
        const char* reason;
    } cases[] = {
        {"damaged.grb", Made::File, sample.left(sample.size() / 2), "damaged"},
        {"foreign.grb", Made::File, "GIF89a", "not an Ostrel drawing"},
        {"missing.grb", Made::Nothing, {}, "No such file"},
        // Neither opens as a file for any user, the superuser too.
        {"folder.grb", Made::Folder, {}, "directory"},
        {"foreign.grb/inner.grb", Made::Nothing, {}, "Not a directory"},
    };
    // Each failed open must end with status 1 and one box, leave a file's bytes as they were, and
    // create nothing where nothing was.
    for (const auto& c : cases) {
        const QString path = folder.Path(c.name);
        if (c.made == Made::File) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.contents);
        } else if (c.made == Made::Folder) {
            ASSERT_TRUE(QDir().mkpath(path));
        }
        const ProgramRun run = folder.Start({path});
        EXPECT_EQ(run.status, 1) << c.name;
        ASSERT_EQ(run.boxes.size(), 1) << c.name;
        EXPECT_TRUE(run.boxes[0].contains("Cannot open the drawing")) << run.boxes[0].toStdString();
        EXPECT_TRUE(run.boxes[0].contains(c.reason)) << run.boxes[0].toStdString();
        if (c.made == Made::File)
            EXPECT_EQ(Contents(path), c.contents) << c.name;
        EXPECT_EQ(QFileInfo::exists(path), c.made != Made::Nothing) << c.name;
    }
}

// The values of a section of the program's key in the profile the runs share.
QString RegistryPath(const ProgramFolder& folder) {
    return folder.ConfigHome() + "/Quenmark/registry";
}
// Walks the profile from the root, where a key's children lie under "keys" and its own data under
// "values". The section is split at backslashes, so "Profiles\\Default\\MainFrame" adds three
// levels below "Ostrel CAD". A missing key or an unreadable file gives an empty object.
QJsonObject RegistryValues(const ProgramFolder& folder, const QString& section) {
    QFile file(RegistryPath(folder));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonObject node = QJsonDocument::fromJson(file.readAll()).object();
    for (const QString& key : QStringList{"Software", "Quenmark", "Ostrel CAD"} + section.split('\\'))
        node = node["keys"].toObject()[key].toObject();
    return node["values"].toObject();
}
// Replaces the whole profile with this one section; whatever else an earlier run saved is gone.
void WriteRegistryValues(const ProgramFolder& folder, const QString& section, const QJsonObject& values) {
    QJsonObject node{{"values", values}};
    QStringList keys = QStringList{"Software", "Quenmark", "Ostrel CAD"} + section.split('\\');
    // The tree is built from the inside out: the values are wrapped first in the section's last
    // key and at the end in "Software", so the keys are needed in reverse.
    std::reverse(keys.begin(), keys.end());
    for (const QString& key : keys)
        node = QJsonObject{{"keys", QJsonObject{{key, node}}}};
    // The config folder does not exist yet when the program has not run in this folder.
    QDir().mkpath(QFileInfo(RegistryPath(folder)).path());
    QFile file(RegistryPath(folder));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(node).toJson());
}

TEST(OpenDrawing, TheDrawingsOpenAtTheCloseOpenAgainAtTheNextStart) {
    const ProgramFolder folder;
    const QString drawing = folder.Path("Samples/Bracket.grb");
    ASSERT_EQ(folder.Start({drawing}).status, 0);
    // Compared as a whole object, so a second document or an extra value in the section fails too.
    const QJsonObject listed{{"Count", 1}, {"Document0", drawing}};
    EXPECT_EQ(RegistryValues(folder, "OpenDocuments"), listed);

    // A plain start opens it again: it is open at that close too.
    ASSERT_EQ(folder.Start().status, 0);
    EXPECT_EQ(RegistryValues(folder, "OpenDocuments"), listed);

    // A listed drawing that is gone opens nothing and is not listed again.
    QFile::remove(drawing);
    // The list still names the removed drawing at this start; it must not lead to a failed start,
    // unlike a missing file given on the command line.
    const ProgramRun gone = folder.Start();
    EXPECT_EQ(gone.status, 0);
    EXPECT_EQ(RegistryValues(folder, "OpenDocuments")["Count"].toInt(), 0);
}

TEST(OpenDrawing, AWindowSavedOffTheScreenOrMinimizedStartsOnItNormal) {
    const ProgramFolder folder;
    // The window is 50600 - 50000 = 600 wide and lies far to the right of a screen; State 2 is
    // minimized.
    WriteRegistryValues(folder, "MainWindow",
                        {{"Left", 50000}, {"Top", 20}, {"Right", 50600}, {"Bottom", 520}, {"State", 2}});
    ASSERT_EQ(folder.Start().status, 0);
    const QJsonObject saved = RegistryValues(folder, "MainWindow");
    EXPECT_EQ(saved["State"].toInt(), 1) << "normal, not minimized";
    EXPECT_GE(saved["Left"].toInt(), 0);
    EXPECT_LT(saved["Left"].toInt(), 2000) << "on the screen";
    // Only the position may change: wherever Left ends up, Right must still be 600 beyond it.
    EXPECT_EQ(saved["Right"].toInt() - saved["Left"].toInt(), 600) << "its size kept";
}

QString LayoutPath(const ProgramFolder& folder) {
    return folder.ConfigHome() + "/Quenmark/profiles/Default/MainFrame/State.xml";
}
QByteArray LayoutOf(const ProgramFolder& folder) {
    QFile file(LayoutPath(folder));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
// Does not make the folder, so the program must have run once and written its layout before this
// is called.
void WriteLayout(const ProgramFolder& folder, const QByteArray& xml) {
    QFile file(LayoutPath(folder));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(xml);
}

// Takes the layout the first run wrote, edits four places in its text as a user's changes would,
// and checks that a second run reads them and writes them back at its close.
TEST(WindowLayout, PanesAndBarsComeBackAfterARestart) {
    const ProgramFolder folder;
    ASSERT_EQ(folder.Start().status, 0);
    QByteArray layout = LayoutOf(folder);
    ASSERT_TRUE(layout.contains("<NormalLayout>")) << layout.toStdString();
    for (const char* section :
         {"<Options", "<Shortcuts", "<DockingPane", "<CommandBars", "<Automenu", "<Application"})
        EXPECT_TRUE(layout.contains(section)) << section;

    // What the user changed: the system panel hidden or shown, the drawing menu's pane closed.
    const QRegularExpression bar(R"#(<Bar1002 Visible="(\d)")#");
    const QRegularExpressionMatch panel = bar.match(QString::fromUtf8(layout));
    ASSERT_TRUE(panel.hasMatch());
    // Turned to the opposite of what the first run saved, so the check cannot pass on the default
    // value: "1" becomes 0 and anything else becomes 1.
    const QString flipped = QString(R"(<Bar1002 Visible="%1")").arg(panel.captured(1) == "1" ? 0 : 1);
    layout.replace(panel.captured(0).toUtf8(), flipped.toUtf8());
    // The View bar moved from its side to the bottom.
    const QRegularExpression viewBar(R"#(<Bar1063 Visible="1">\s*<Place Side="\d+")#");
    const QRegularExpressionMatch view = viewBar.match(QString::fromUtf8(layout));
    ASSERT_TRUE(view.hasMatch()) << layout.toStdString();
    QString moved = view.captured(0);
    // Only the side's number changes; the captured white space between the two tags stays, so the
    // text is found again as it was in the file.
    moved.replace(QRegularExpression(R"(Side="\d+")"), QStringLiteral(R"(Side="8")"));
    layout.replace(view.captured(0).toUtf8(), moved.toUtf8());
    // [^>]* keeps the match within one tag, so the Closed attribute belongs to the pane with Id
    // 1004.
    const QRegularExpression drawingMenu(R"#(<Pane\d+ Id="1004"[^>]* Closed="0")#");
    const QRegularExpressionMatch pane = drawingMenu.match(QString::fromUtf8(layout));
    ASSERT_TRUE(pane.hasMatch()) << "the drawing menu shows by default";
    QString closed = pane.captured(0);
    closed.replace(R"(Closed="0")", R"(Closed="1")");
    layout.replace(pane.captured(0).toUtf8(), closed.toUtf8());
    // The automatic toolbar hidden.
    const QRegularExpression automenu(R"#(<Automenu>\s*<Bar1 Visible="1")#");
    const QRegularExpressionMatch autoBar = automenu.match(QString::fromUtf8(layout));
    ASSERT_TRUE(autoBar.hasMatch()) << layout.toStdString();
    QString hidden = autoBar.captured(0);
    hidden.replace(R"(Visible="1")", R"(Visible="0")");
    layout.replace(autoBar.captured(0).toUtf8(), hidden.toUtf8());
    // Written once after the four edits, since it replaces the file as a whole.
    WriteLayout(folder, layout);

    // The next run starts with them so, and keeps them so at its close.
    ASSERT_EQ(folder.Start().status, 0);
    const QByteArray kept = LayoutOf(folder);
    EXPECT_TRUE(kept.contains(flipped.toUtf8())) << kept.toStdString();
    // The edited text itself serves as the pattern. It holds no characters special to a regular
    // expression, and its line break and indentation must come back the same.
    EXPECT_TRUE(QRegularExpression(moved).match(QString::fromUtf8(kept)).hasMatch())
        << "the View bar stays at the bottom";
    EXPECT_TRUE(
        QRegularExpression(R"#(<Automenu>\s*<Bar1 Visible="0")#").match(QString::fromUtf8(kept)).hasMatch())
        << kept.toStdString();
    EXPECT_TRUE(QRegularExpression(R"#(<Pane\d+ Id="1004"[^>]* Closed="1")#")
                    .match(QString::fromUtf8(kept))
                    .hasMatch())
        << kept.toStdString();
}

TEST(WindowLayout, ADamagedLayoutIsKeptAsideSaidOnceAndTheDefaultStarts) {
    const ProgramFolder folder;
    ASSERT_EQ(folder.Start().status, 0);
    const QByteArray whole = LayoutOf(folder);
    WriteLayout(folder, whole.left(whole.size() / 2)); // cut short, as by a writer killed
    const ProgramRun damaged = folder.Start();
    EXPECT_EQ(damaged.status, 0);
    ASSERT_EQ(damaged.boxes.size(), 1);
    EXPECT_TRUE(damaged.boxes[0].contains("State.xml")) << damaged.boxes[0].toStdString();
    const QStringList aside =
        QDir(QFileInfo(LayoutPath(folder)).path()).entryList({"State.xml.bad-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    // Nothing was changed by a user in the first run, so its layout is the default one and the two
    // must agree byte for byte.
    EXPECT_EQ(LayoutOf(folder), whole) << "the default layout, written anew at the close";
    EXPECT_EQ(folder.Start().boxes, QStringList()) << "said once";
}

TEST(WindowLayout, TheTabStripAndMaximizedWindowsFollowTheProfile) {
    const ProgramFolder folder;
    // Each backslash separates two nested keys of the profile.
    const QString section = "Profiles\\Default\\MainFrame";
    ASSERT_EQ(folder.Start().status, 0);
    const QJsonObject first = RegistryValues(folder, section);
    EXPECT_EQ(first["Workbook Mode"].toInt(), 1) << "the tab strip is attached at first";
    EXPECT_EQ(first["MDI Maximized"].toInt(), 1);
    EXPECT_EQ(first["State"].toInt(), 1);
    // Detached in the profile: the next run starts without the strip and keeps it so.
    WriteRegistryValues(folder, section, {{"Workbook Mode", 0}, {"MDI Maximized", 1}});
    ASSERT_EQ(folder.Start().status, 0);
    EXPECT_EQ(RegistryValues(folder, section)["Workbook Mode"].toInt(), 0);
}

// Runs the program with a window (offscreen, nobody answering) until `ready` holds, then ends it
// with the signal; true when the signal ended it.
bool RunUntilKilled(const ProgramFolder& folder, const std::function<bool()>& ready, int signal) {
    // Unlike ProgramFolder::Start(), this run has real windows and does not end by itself. `ready`
    // is asked about every 100 ms, at most 600 times, which makes a minute.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("OSTREL_UI");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_CONFIG_HOME", folder.ConfigHome());
    environment.insert("TMPDIR", folder.TempFolder());
    process.setProcessEnvironment(environment);
    process.start(folder.Path("ostrel"), {});
    if (!process.waitForStarted(10000))
        return false;
    // A loaded machine can take long to start; the wait ends as soon as `ready` holds.
    for (int waited = 0; waited < 600 && !ready(); ++waited)
        process.waitForFinished(100);
    ::kill(static_cast<pid_t>(process.processId()), signal);
    process.waitForFinished(10000);
    // QProcess reports a death by signal as CrashExit; a program that caught the signal and exited
    // in order would give false.
    return process.exitStatus() == QProcess::CrashExit;
}

// The journals of the runs of the program folder, and the recovery copies they name.
QString JournalText(const ProgramFolder& folder) {
    // Empty both when there are no journals and when the recovery folder does not exist.
    QString text;
    const QDir recovery(folder.ConfigHome() + "/Quenmark/Recovery");
    for (const QString& name : recovery.entryList({"*.journal"}, QDir::Files))
        text += QString::fromUtf8(Contents(recovery.filePath(name)));
    return text;
}

TEST(CrashRecovery, AnUnsavedDrawingSurvivesASegmentationFaultAndAKillAndIsSavedAtTheEnd) {
    const ProgramFolder folder;
    // What the first run left: its drawing's recovery copy, with a page the file does not have.
    const QString drawing = folder.Path("Samples/Bracket.grb");
    QByteArray edited = Contents(drawing);
    // The page count and the added page line go together: the text says 2 pages and gets its
    // second one just before the closing "end".
    edited.replace("pages 1\n", "pages 2\n");
    edited.replace("\nend\n", "\npage \"Unsaved\" 100 100 0\nend\n");
    {
        // The inner block closes the copy, and so flushes it, before the first run starts.
        QFile copy(drawing + ".err");
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
        copy.write(edited);
    }
    // This entry is what makes the next start look for the copy: DocsCount gives the number of
    // entries, and "0" is the first one's path.
    WriteRegistryValues(folder, "ErrorRestore", {{"DocsCount", 1}, {"0", drawing + ".err"}});

    // Listed, and its restore finished: a kill inside the restore would rightly skip it next time.
    const auto listsTheCopy = [&] {
        // A missing "Opening" reads as -1 and counts as finished; a value of 0 or more means that
        // a restore is still under way.
        return JournalText(folder).contains(drawing + ".err") &&
               RegistryValues(folder, "ErrorRestore").value("Opening").toInt(-1) < 0;
    };
    ASSERT_TRUE(RunUntilKilled(folder, listsTheCopy, SIGSEGV));
    EXPECT_TRUE(listsTheCopy()) << "the journal outlives the run";
    // SIGKILL cannot be caught, so the journal must already be on disk when it comes.
    ASSERT_TRUE(RunUntilKilled(folder, listsTheCopy, SIGKILL));

    // A batch run restores it once more, and its close saves it to its own file.
    const ProgramRun last = folder.Start();
    // In batch mode the question about the recovered drawing is answered with Yes, so the unsaved
    // page ends up in Bracket.grb itself, and the copy and the journals are cleared away.
    EXPECT_EQ(last.status, 0);
    ASSERT_EQ(last.boxes.size(), 1) << last.boxes.join('\n').toStdString();
    EXPECT_TRUE(last.boxes[0].contains("Bracket.grb (recovered)")) << last.boxes[0].toStdString();
    EXPECT_TRUE(last.boxes[0].endsWith("answer=Yes")) << last.boxes[0].toStdString();
    EXPECT_TRUE(Contents(drawing).contains("page \"Unsaved\" 100 100 0"));
    EXPECT_FALSE(QFile::exists(drawing + ".err"));
    EXPECT_TRUE(JournalText(folder).isEmpty());
    const QStringList reports = QDir(folder.ConfigHome() + "/Quenmark/BugReports").entryList(QDir::Files);
    EXPECT_EQ(reports.size(), 1) << "the segmentation fault's; the kill leaves no record";

    // Nothing is offered again.
    const ProgramRun after = folder.Start();
    EXPECT_EQ(after.status, 0);
    EXPECT_EQ(after.boxes, QStringList());
}

// A second start finds a running instance on the private socket, hands it the file and ends.
TEST(OpenDrawing, ASecondStartHandsItsFileToTheRunningInstance) {
    const ProgramFolder folder;
    // The name ends in the effective user id, so user 1000 gets ostrel-1000 under the run's
    // TMPDIR.
    const QString socketFolder = folder.TempFolder() + "/ostrel-" + QString::number(::geteuid());
    ASSERT_TRUE(QDir().mkpath(socketFolder));
    QFile::setPermissions(socketFolder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The test itself plays the running instance by listening where the started program will look
    // for one.
    QLocalServer running;
    ASSERT_TRUE(running.listen(socketFolder + "/instance"));

    QByteArray line;
    // Start() blocks this thread until the program ends, so the answer has to come from another
    // one. Its waits have time limits, so that join() returns even if nobody connects.
    std::thread answer([&] {
        if (!running.waitForNewConnection(30000))
            return;
        QLocalSocket* socket = running.nextPendingConnection();
        // Data may come in pieces; the loop ends with a whole line, or when nothing more arrives
        // within 10 seconds.
        while (!socket->canReadLine() && socket->waitForReadyRead(10000)) {
        }
        line = socket->readLine();
        socket->write("ok\n");
        socket->waitForBytesWritten(5000);
        socket->waitForDisconnected(5000);
    });
    // The name is relative to the working folder Samples, which the running instance would not
    // know, so the message has to carry the absolute path.
    const ProgramRun run = folder.Start({"Plan.grb"}, folder.Path("Samples"));
    // Joined before the checks, because the other thread writes `line`.
    answer.join();
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.boxes, QStringList());
    EXPECT_EQ(line,
              "[open(\"" + QFileInfo(folder.Path("Samples/Plan.grb")).absoluteFilePath().toUtf8() + "\")]\n");
}

} // namespace
