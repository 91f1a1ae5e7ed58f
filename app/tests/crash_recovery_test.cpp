// Crash reports, restart and the drawings that come back at the next start, in this process and
// in child processes that really crash.
#include "app/crash_recovery.h"
#include "app/crash_report_context.h"
#include "app/ostrel_app.h"
#include "kernel_api/cartula_api.h"
#include "kernel_api/diagnostics/crash_journal.h"
#include "kernel_api/diagnostics/generate_dump_file.h"
#include "kernel_api/diagnostics/recovery_copies.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/drawing/grb_file.h"
#include "kernel_api/drawing/shipped_drawings.h"
#include "kernel_api/global_container.h"
#include "kernel_api/messages.h"
#include "platform/core/program_folder.h"
#include "platform/core/texts.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/doc_manager.h"
#include "platform/ui/message_loop.h"
#include "resources/text_ids.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// The profile section through which one run tells the next what to restore; the tests write and
// read the same keys as the application.
constexpr char kSection[] = "ErrorRestore";

QString Sample(const char* name) {
    return platform::AppendProgramPath(QStringLiteral("%1/%2").arg(kSamplesFolder, name));
}

// Gives -1 for an unreadable file, which no real page count can equal.
int Pages(const QString& path) {
    const GrbReadResult read = readGrbFile(path);
    return read.content ? int(read.content->pages.size()) : -1;
}

// A copy of `source` at `path` with one page more, as a recovery copy holds unsaved work.
void WriteEditedCopy(const QString& source, const QString& path) {
    // The assertions here end only this helper, not the test that called it.
    GrbReadResult read = readGrbFile(source);
    ASSERT_TRUE(read.content);
    Drawing drawing(*read.content);
    ASSERT_GE(drawing.addPage("Unsaved", 100, 100), 0);
    ASSERT_TRUE(writeGrbFile(drawing.content(), path).ok());
}

QString Recovered(const QString& name) {
    return name + ZRGetMessage(3654);
}

// The program in this process, with its profile in a folder of its own.
class Recovery : public ::testing::Test {
protected:
    Recovery() : m_scope(std::make_unique<platform::ScriptedUserInteraction>()) {
        // The environment is set before any test calls InitInstance, so the profile and the
        // reports land in the temporary folder instead of the user's own.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        // No other run's instance takes a command line's drawing.
        qputenv("TMPDIR", m_tmp.path().toUtf8());
        // The session and the journal are singletons that survive from one test to the next, so
        // both are cleared before the program starts again.
        GlobalContainer::Instance().DestroySession(false);
        // A run of an earlier test that did not end leaves its journal started.
        CrashJournal::Instance().Finish();
        m_app.SetRegistryKey("Quenmark");
        m_app.SetProfileName("Ostrel CAD");
        m_own = m_files.filePath("Plan.grb");
        QFile::copy(Sample("Bracket.grb"), m_own);
    }
    ~Recovery() override {
        // Runs for each test, also for those that never called InitInstance.
        m_app.ExitInstance();
        QApplication::processEvents();
    }
    platform::ScriptedUserInteraction& User() {
        return static_cast<platform::ScriptedUserInteraction&>(m_scope.Service());
    }
    // Entries are stored under their index as the key, counted from 0; DocsCount is written
    // separately by Count.
    void Entry(int i, const QString& path) {
        ASSERT_TRUE(m_app.WriteProfileString(kSection, QString::number(i), path));
    }
    void Count(int count) { ASSERT_TRUE(m_app.WriteProfileInt(kSection, "DocsCount", count)); }
    // The default "absent" tells a missing key from one that is stored with an empty value.
    bool HasValue(const QString& name) const {
        return m_app.GetProfileString(kSection, name, "absent") != "absent";
    }
    std::vector<CVek32Doc*> Drawings() const {
        std::vector<CVek32Doc*> drawings;
        if (m_app.GetDocManager())
            for (ui::Document* d : m_app.GetDocManager()->GetDocuments())
                drawings.push_back(dynamic_cast<CVek32Doc*>(d));
        return drawings;
    }
    // What recovery said (the sample workspace's own notice at a first start aside).
    std::string Texts() {
        QStringList texts;
        for (const platform::MessageBoxRequest& r : User().Asked())
            if (!r.text.startsWith("The workspace"))
                texts << r.text;
        return texts.join('\n').toStdString();
    }

    // The folders are declared before m_app, so they are removed only after the application is
    // gone.
    QTemporaryDir m_config;
    QTemporaryDir m_tmp;
    QTemporaryDir m_files;
    platform::ScopedUserInteraction m_scope;
    OstrelApp m_app;
    QString m_own;
};

TEST_F(Recovery, AnErrorCopyComesBackModifiedBoundToItsFileAndStaysUntilTheDrawingIsSaved) {
    // A recovery copy is named after its drawing with .err added, which is how the restored
    // drawing gets back to m_own.
    const QString copy = m_own + ".err";
    WriteEditedCopy(m_own, copy);
    Entry(0, copy);
    Count(1);
    ASSERT_TRUE(m_app.InitInstance());

    ASSERT_EQ(Drawings().size(), 1u);
    CVek32Doc* doc = Drawings().front();
    EXPECT_EQ(doc->GetPathName(), m_own);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->GetDrawing().pageCount(), Pages(m_own) + 1);
    EXPECT_EQ(doc->GetTitle(), Recovered(m_own));
    EXPECT_EQ(Texts(), "");
    // The entry is consumed as soon as the drawing is open; from here on the copy on disk carries
    // the changes.
    EXPECT_EQ(m_app.GetProfileInt(kSection, "DocsCount", -1), 0);
    EXPECT_FALSE(HasValue("0"));

    // The idle pass is where copies are written and dropped, and the writing goes on in the
    // background. Without the wait the check below could look too early.
    ui::runIdle();
    CZRRecoveryCopies::Instance().WaitForWrites();
    EXPECT_TRUE(QFile::exists(copy)) << "the copy holds the only record of the changes";
    // After the save the drawing's own file holds the extra page, so the next idle pass may delete
    // the copy.
    ASSERT_TRUE(doc->DoFileSave());
    ui::runIdle();
    CZRRecoveryCopies::Instance().WaitForWrites();
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_EQ(Pages(m_own), doc->GetDrawing().pageCount());
}

struct NotOffered {
    const char* label;
    bool staleCopy;     // the drawing's file was saved after its copy
    bool crashedBefore; // opening the entry ended the last run
    bool pdmLookupFails;
    unsigned message; // 0: none
};

// A PDM product that knows handle 5 but gives no file for it.
class ForgetfulProduct : public ZRCartulaAPI {
public:
    CartulaHandle HandleOfValue(int value) const override { return {value == 5 ? this_ : nullptr}; }
    bool GetFileOfHandle(CartulaHandle, QString&, int) const override { return false; }

private:
    // HandleOfValue is const but a handle carries a plain void*, so the object's own address is
    // kept without const as a non-null value.
    void* this_ = const_cast<ForgetfulProduct*>(this);
};

class RecoveryNotOffered : public Recovery, public ::testing::WithParamInterface<NotOffered> {};

// Each case has a valid copy on disk and one entry, then adds one reason not to open it. The entry
// must go, so that the next start does not try again, but the copy must stay, since it may hold
// the only record of the work.
TEST_P(RecoveryNotOffered, OpensNothingKeepsTheCopyAndConsumesTheEntry) {
    const NotOffered& c = GetParam();
    const QString copy = m_own + ".err";
    WriteEditedCopy(m_own, copy);
    if (c.staleCopy) {
        QFile file(copy);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Dates the copy an hour back, which makes it older than the drawing's file that the
        // fixture has just created.
        ASSERT_TRUE(
            file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    Entry(0, copy);
    Count(1);
    if (c.crashedBefore)
        ASSERT_TRUE(m_app.WriteProfileInt(kSection, "Opening", 0));
    std::unique_ptr<ZRCartulaAPI> previous;
    if (c.pdmLookupFails) {
        // The key h0 gives entry 0 a handle, so its file is looked up through the installed
        // product, which knows 5 but returns no file.
        ASSERT_TRUE(m_app.WriteProfileInt(kSection, "h0", 5));
        previous = ZRCartulaAPI::Install(std::make_unique<ForgetfulProduct>());
    }
    const bool started = m_app.InitInstance();
    // The previous product goes back before the start is asserted, because a failed assertion
    // leaves the test at once and would keep the fake installed for later tests.
    if (c.pdmLookupFails)
        ZRCartulaAPI::Install(std::move(previous));
    ASSERT_TRUE(started);

    EXPECT_TRUE(Drawings().empty());
    EXPECT_TRUE(QFile::exists(copy));
    EXPECT_FALSE(HasValue("0"));
    EXPECT_EQ(m_app.GetProfileInt(kSection, "Opening", -1), -1);
    // A stale copy is passed over silently, so for that case the list stays empty.
    QStringList expected;
    if (c.message == res::IDS_RESTORE_FAILED)
        expected << platform::LoadText(c.message).arg(m_own);
    else if (c.message == res::IDS_RESTORE_CRASHED)
        expected << platform::LoadText(c.message).arg(m_own, copy);
    EXPECT_EQ(Texts(), expected.join('\n').toStdString());
}

const NotOffered kNotOffered[] = {
    {"StaleCopy", true, false, false, 0},
    {"CrashedLastTime", false, true, false, res::IDS_RESTORE_CRASHED},
    {"PdmLookupFails", false, false, true, res::IDS_RESTORE_FAILED},
};
// The labels become part of the test names, so they have to be plain letters and digits without
// spaces.
INSTANTIATE_TEST_SUITE_P(Cases, RecoveryNotOffered, ::testing::ValuesIn(kNotOffered),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(Recovery, AtMostAHundredEntriesAreTriedAndTheRestStayInTheProfile) {
    // None of the files exist, so each entry tried gives one failure message and the messages
    // count the attempts: entries 0 to 99 are tried, 100 to 149 are not.
    for (int i = 0; i < 150; ++i)
        Entry(i, m_files.filePath(QStringLiteral("gone%1.grb").arg(i)));
    Count(150);
    ASSERT_TRUE(m_app.InitInstance());
    EXPECT_TRUE(Drawings().empty());
    const QString failed = platform::LoadText(res::IDS_RESTORE_FAILED);
    const QString text = QString::fromStdString(Texts());
    // Counts the fixed part of the message after the file name, which is the same in each failure.
    EXPECT_EQ(text.count(failed.section("%1", 1)), 100);
    EXPECT_TRUE(text.contains(failed.arg(m_files.filePath("gone99.grb"))));
    EXPECT_FALSE(text.contains(failed.arg(m_files.filePath("gone100.grb"))));
    EXPECT_FALSE(HasValue("99"));
    EXPECT_TRUE(HasValue("100"));
    EXPECT_TRUE(HasValue("149"));
    EXPECT_EQ(m_app.GetProfileInt(kSection, "DocsCount", -1), 0);
}

TEST_F(Recovery, ARestartOpensNeitherTheStartPageNorTheCommandLinesDrawing) {
    ASSERT_TRUE(m_app.WriteProfileInt(kSection, "Restart", 1));
    m_app.SetArguments({m_own});
    ASSERT_TRUE(m_app.InitInstance());
    EXPECT_TRUE(Drawings().empty());
    // The mark is used up by this start, so the next one is an ordinary start again.
    EXPECT_EQ(m_app.GetProfileInt(kSection, "Restart", -1), 0);
    EXPECT_TRUE(HasValue("BugReportFolder"));
}

TEST_F(Recovery, RestartStartsTheProgramOnlyWhenAskedAndUndoesItsMarkWhenTheStartFails) {
    struct Case {
        bool requested;
        bool starts;
        int restart; // "Restart" afterwards; -1: never written
        int startedCount;
    };
    // The order matters, as the cases share one profile: the first must find Restart never
    // written. The third asks for a restart that cannot start, so the mark set before the attempt
    // has to be back at 0.
    const Case cases[] = {{false, true, -1, 0}, {true, true, 1, 1}, {true, false, 0, 1}};
    for (const Case& c : cases) {
        CVek32App app;
        app.SetRegistryKey("Quenmark");
        app.SetProfileName("Restart case");
        int started = 0;
        // The starter refers to locals of this round. The next round replaces it and the line
        // after the loop clears it, so it is not called once they are gone.
        GenerateDumpFileAppContext::SetProcessStarter([&](const QString& program) {
            EXPECT_EQ(program, QCoreApplication::applicationFilePath());
            ++started;
            return c.starts;
        });
        if (c.requested)
            app.SetCrashFlag(CVek32App::kCrashRestartRequested);
        GenerateDumpFileAppContext context;
        context.RestartApplication();
        EXPECT_EQ(app.GetProfileInt(kSection, "Restart", -1), c.restart) << c.requested << c.starts;
        EXPECT_EQ(started, c.startedCount);
    }
    GenerateDumpFileAppContext::SetProcessStarter({});
}

TEST_F(Recovery, AFaultIsReportedInTheReportFolderAndOffersARestartUnlessItWouldLoop) {
    struct Case {
        bool restartedRun;
        bool idleDone;
        platform::MessageButtons asked;
    };
    // The last row is the loop case: a run that was itself a restart and failed before its first
    // idle pass. Offering a restart there could repeat without end, so the user gets only an OK
    // button.
    const Case cases[] = {{false, false, platform::MessageButtons::YesNo},
                          {true, true, platform::MessageButtons::YesNo},
                          {true, false, platform::MessageButtons::Ok}};
    const QString folder = m_files.filePath("reports");
    // Written through m_app, but read by the application made in each round, which uses the same
    // registry key and profile name.
    ASSERT_TRUE(m_app.WriteProfileString(kSection, "BugReportFolder", folder));
    for (const Case& c : cases) {
        CVek32App app;
        app.SetRegistryKey("Quenmark");
        app.SetProfileName("Ostrel CAD");
        app.SetAppName("Ostrel CAD");
        // The restart state is set before the idle mark. The third row relies on the mark from the
        // second being gone by then.
        SetRestartedRun(c.restartedRun);
        if (c.idleDone)
            MarkFirstIdlePassDone();
        // The answer No is why the restart flag must stay clear below although the fault was
        // reported.
        User().QueueAnswer(platform::DialogResult::No);
        GenerateDumpFileAppContext context;
        EXPECT_TRUE(GenerateDumpFileAndReportError({"CMainFrame::OnCommand", "bad_alloc"}, context));
        EXPECT_TRUE(app.HasCrashFlag(CVek32App::kCrashErrorReported));
        EXPECT_FALSE(app.HasCrashFlag(CVek32App::kCrashRestartRequested));
        ASSERT_FALSE(User().Asked().empty());
        EXPECT_EQ(User().Asked().back().buttons, c.asked);
        // A second fault of the run is reported without a second question.
        const std::size_t asked = User().Asked().size();
        GenerateDumpFileAndReportError({"CMainFrame::OnCommand", "again"}, context);
        EXPECT_EQ(User().Asked().size(), asked);
    }
    // The restart state is global, so it is put back for the tests that follow.
    SetRestartedRun(false);
    const QStringList reports = QDir(folder).entryList(QDir::Files);
    ASSERT_FALSE(reports.isEmpty());
    QFile report(QDir(folder).filePath(reports.front()));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QByteArray text = report.readAll();
    EXPECT_TRUE(text.contains("Program: Ostrel CAD")) << text.constData();
    EXPECT_TRUE(text.contains("Fault in: CMainFrame::OnCommand")) << text.constData();
    EXPECT_TRUE(text.contains("Report code: NA")) << text.constData();
}

// The child's part of the crash tests below, which start it (disabled for every other run).
TEST_F(Recovery, DISABLED_CrashChild) {
    const QByteArray mode = qgetenv("OSTREL_CRASH_CHILD");
    if (mode.isEmpty())
        GTEST_SKIP() << "started by the crash tests only";
    // The fixture's constructor has just pointed the profile at the child's own folder. This puts
    // it back to the parent's, and has to happen before InitInstance reads the profile.
    qputenv("XDG_CONFIG_HOME", qgetenv("OSTREL_CRASH_CONFIG"));
    const QString file = QString::fromUtf8(qgetenv("OSTREL_CRASH_FILE"));
    if (!m_app.InitInstance())
        std::_Exit(2);
    // The other mode opens nothing itself: InitInstance already brought the drawing back from the
    // entry of the run before.
    if (mode == "edit-segv") {
        auto* doc = dynamic_cast<CVek32Doc*>(m_app.OpenDocumentFile(file));
        if (!doc || doc->GetDrawing().addPage("Unsaved", 100, 100) < 0)
            std::_Exit(2);
    }
    // Lets the recovery copy reach the disk before the signal, since nothing can be finished after
    // it.
    ui::runIdle();
    CZRRecoveryCopies::Instance().WaitForWrites();
    // SIGSEGV can be caught and recorded by the program; SIGKILL cannot, so that run ends without
    // a trace of its own.
    std::raise(mode == "edit-segv" ? SIGSEGV : SIGKILL);
    std::_Exit(3);
}

// Runs the child in this test program; the signal that ended it, or 0.
int RunCrashChild(const char* mode, const QString& config, const QString& file) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("OSTREL_CRASH_CHILD", mode);
    environment.insert("OSTREL_CRASH_CONFIG", config);
    // A killed child cannot remove its temporary folders. Created under the parent's folder, they
    // are deleted together with it.
    environment.insert("TMPDIR", config);
    environment.insert("OSTREL_CRASH_FILE", file);
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=Recovery.DISABLED_CrashChild", "--gtest_also_run_disabled_tests"});
    // A child that hangs for 30 seconds or ends with an ordinary exit code counts as not crashed.
    // For a crashed one, the exit code is the signal number; a 0 there becomes -1 so that it still
    // reads as a crash.
    if (!child.waitForFinished(30000) || child.exitStatus() != QProcess::CrashExit)
        return 0;
    return child.exitCode() == 0 ? -1 : child.exitCode();
}

TEST_F(Recovery, ADrawingEditedWhenTheProgramCrashedComesBackAfterASecondCrashBeforeItWasSaved) {
    const int pages = Pages(m_own);
    EXPECT_NE(RunCrashChild("edit-segv", m_config.path(), m_own), 0) << "the child crashed";
    EXPECT_TRUE(QFile::exists(m_own + ".err"));
    // The crash must not touch the drawing's own file: the added page is in the copy alone.
    EXPECT_EQ(Pages(m_own), pages);
    // The second run restores the drawing and is killed before anyone saves it.
    EXPECT_NE(RunCrashChild("recover-kill", m_config.path(), m_own), 0);

    // The third start on the same profile. The second run had used up the first entry, so the
    // drawing can come back only if that run recorded it anew.
    ASSERT_TRUE(m_app.InitInstance());
    ASSERT_EQ(Drawings().size(), 1u);
    CVek32Doc* doc = Drawings().front();
    EXPECT_EQ(doc->GetPathName(), m_own);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->GetDrawing().pageCount(), pages + 1);
    EXPECT_EQ(doc->GetTitle(), Recovered(m_own));
    EXPECT_EQ(Texts(), "");

    // The segmentation fault was reported at the next start; the kill left nothing to report.
    const QDir reports(QDir(m_config.path()).filePath("Quenmark/BugReports"));
    const QStringList written = reports.entryList(QDir::Files);
    // Two runs died but one report is expected. Signal 11 is the segmentation fault of the first.
    ASSERT_EQ(written.size(), 1) << written.join(' ').toStdString();
    QFile report(reports.filePath(written.front()));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    EXPECT_TRUE(report.readAll().startsWith("Ended by signal 11"));
}

} // namespace
