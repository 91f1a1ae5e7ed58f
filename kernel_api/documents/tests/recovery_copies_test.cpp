// Recovery copies and the run's journal: what a crash at any moment leaves on disk.
#include "kernel_api/diagnostics/crash_journal.h"
#include "kernel_api/diagnostics/recovery_copies.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_doc_template.h"
#include "kernel_api/drawing/grb_file.h"
#include "kernel_api/drawing/shipped_drawings.h"
#include "platform/core/program_folder.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/frame_window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Answering true accepts a journal, which removes it from the folder. A second call therefore
// finds nothing unless another run has left one.
std::vector<LeftJournal> TakeAll(const QString& folder) {
    std::vector<LeftJournal> left;
    CrashJournal::TakeLeftJournals(folder, [&](const LeftJournal& run) {
        left.push_back(run);
        return true;
    });
    return left;
}

TEST(CrashJournal, ALiveRunsJournalIsLeftAloneAndAReleasedOneIsTakenOnce) {
    QTemporaryDir dir;
    const QString folder = dir.filePath("Recovery");
    CrashJournal run;
    ASSERT_TRUE(run.Start(folder, "Ostrel"));
    // The second entry has an empty file name, the form used for a drawing that was never saved.
    const std::vector<JournalEntry> entries = {{"/d/a.grb.err", "/d/a.grb", 0},
                                               {folder + "/new-1.grb.err", "", 7}};
    ASSERT_TRUE(run.Write(entries));
    EXPECT_TRUE(TakeAll(folder).empty()) << "the run still holds its lock";

    // A take that fails (the profile could not be written) leaves the journal for the next start.
    EXPECT_EQ(CrashJournal::TakeLeftJournals(folder, [](const LeftJournal&) { return false; }), 0);

    // Release gives up the lock but leaves the journal on disk, as a run that ended without Finish
    // would. Finish, in the next test, removes it.
    run.Release();
    std::vector<LeftJournal> left = TakeAll(folder);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].entries, entries);
    EXPECT_TRUE(left[0].record.isEmpty()) << "no signal ended the run";
    EXPECT_TRUE(TakeAll(folder).empty());
    // The whole folder is checked, not just the journals, so that a helper file left behind would
    // show up too.
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
}

TEST(CrashJournal, ACleanEndLeavesNothingAndAnEmptyJournalNamesNoCopy) {
    QTemporaryDir dir;
    const QString folder = dir.filePath("Recovery");
    CrashJournal run;
    ASSERT_TRUE(run.Start(folder, "Ostrel"));
    // The refused second start must not disturb the first, which still accepts the writes that
    // follow.
    EXPECT_FALSE(run.Start(folder, "Ostrel")) << "one journal a run";
    ASSERT_TRUE(run.Write({{"/d/a.grb.err", "/d/a.grb", 0}}));
    ASSERT_TRUE(run.Write({}));
    run.Finish();
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(run.Write({{"/d/a.grb.err", "/d/a.grb", 0}})) << "nothing is written once finished";
}

TEST(CrashJournal, AFatalSignalLeavesTheRecordMadeAtTheStart) {
    QTemporaryDir dir;
    const QString folder = dir.filePath("Recovery");
    for (const int signal : {SIGSEGV, SIGABRT, SIGFPE}) {
        // The signal has to end a real process, so a child takes it and the parent looks at what
        // is left on disk.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child reports by exit code, since a failed expectation in it would not reach the
        // parent's results. 2 means the journal could not be set up and 3 that the signal did not
        // end the process; both fail WIFSIGNALED. _exit skips the exit handlers and buffered
        // output inherited from the parent.
        if (child == 0) {
            CrashJournal run;
            if (!run.Start(folder, "Ostrel") || !run.Write({{"/d/a.grb.err", "/d/a.grb", 0}}))
                ::_exit(2);
            ::raise(signal);
            ::_exit(3);
        }
        int status = 0;
        // The child must have ended before its journal is looked for, because a live run's journal
        // is left alone.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "signal " << signal;
        EXPECT_EQ(WTERMSIG(status), signal) << "the default action ends the process";
        // Taking the journal also empties the folder for the next signal, so each pass expects
        // exactly one.
        std::vector<LeftJournal> left = TakeAll(folder);
        ASSERT_EQ(left.size(), 1u);
        // For SIGSEGV, which is 11 on Linux, the record starts with "Ended by signal 11".
        EXPECT_TRUE(left[0].record.startsWith(QStringLiteral("Ended by signal %1").arg(signal).toUtf8()))
            << left[0].record.constData();
        EXPECT_TRUE(left[0].record.contains("Program: Ostrel"));
        EXPECT_EQ(left[0].entries.size(), 1u);
    }
}

TEST(CrashJournal, ADamagedJournalGivesNoEntries) {
    // A journal of another version is refused although its JSON is well formed. The answer is no
    // value at all, which differs from a valid journal with an empty list.
    EXPECT_FALSE(ParseJournal("{\"version\": 2, \"entries\": []}").has_value());
    EXPECT_FALSE(ParseJournal("{\"vers").has_value());
    // Quotes and spaces in the paths check that the text is escaped when written and restored when
    // read.
    const std::vector<JournalEntry> entries = {{"/a b/\"x\".grb.err", "/a b/\"x\".grb", 12}};
    EXPECT_EQ(ParseJournal(SerializeJournal(entries)), entries);
}

// folderInTheWay has a meaning only together with hasFile, as the blocking folder is named after
// the drawing's file.
struct CopyPlace {
    const char* label;
    bool hasFile;
    bool folderInTheWay; // "<file>.err" is a folder
    bool beside;         // the copy goes beside the file
};

TEST(RecoveryCopyPath, BesideTheFileWhenItCanBeWrittenThereElseInThePrivateFolder) {
    const CopyPlace cases[] = {
        {"saved drawing", true, false, true},
        {"copy name taken by a folder", true, true, false},
        {"never saved", false, false, false},
    };
    for (const CopyPlace& c : cases) {
        QTemporaryDir dir;
        // Plan.grb itself is not created. The choice is tested with just its path and a folder
        // that can be written to.
        const QString file = c.hasFile ? dir.filePath("Plan.grb") : QString();
        if (c.folderInTheWay)
            QDir().mkpath(file + ".err");
        // The last name is used in the private folder alone: beside the file the copy is
        // Plan.grb.err, in the private folder it is Plan-1.grb.err.
        const QString path = RecoveryCopyPath(file, dir.filePath("private"), "Plan-1.grb.err");
        EXPECT_EQ(path, c.beside ? file + ".err" : dir.filePath("private/Plan-1.grb.err")) << c.label;
    }
}

// The drawing template in a main window, with a started journal.
class RecoveryCopiesTest : public ::testing::Test {
protected:
    // The scripted user is in place before the frame and the manager are built, since m_scope is
    // declared ahead of them.
    RecoveryCopiesTest() : m_scope(std::make_unique<platform::ScriptedUserInteraction>()) {
        m_frame.createFrame("Ostrel");
        ui::setMainWindow(&m_frame);
        m_manager.AddDocTemplate(std::make_unique<CZRDocTemplate>(1));
        CrashJournal::Instance().Start(m_dir.filePath("Recovery"), "Ostrel");
        m_path = m_dir.filePath("Bracket.grb");
        // The tests change and save the drawing, so they work on a copy in the temporary folder
        // and leave the sample as it is.
        QFile::copy(platform::AppendProgramPath(QStringLiteral("%1/Bracket.grb").arg(kSamplesFolder)),
                    m_path);
    }
    // Documents close first so that their copies can be dropped, and pending writes end before the
    // journal is finished. The journal and the copies are shared instances, so the next test needs
    // them settled. The main window is cleared before m_frame is destroyed.
    ~RecoveryCopiesTest() override {
        m_manager.CloseAllDocuments();
        CZRRecoveryCopies::Instance().WaitForWrites();
        CrashJournal::Instance().Finish();
        QApplication::processEvents();
        ui::setMainWindow(nullptr);
    }
    std::vector<CVek32Doc*> Drawings() const {
        std::vector<CVek32Doc*> drawings;
        for (ui::Document* d : m_manager.GetDocuments())
            drawings.push_back(dynamic_cast<CVek32Doc*>(d));
        return drawings;
    }
    // Stands for one idle moment of the program. Waiting for the writes lets a test read the copy
    // and the journal right after it.
    void Idle() {
        CZRRecoveryCopies::Instance().Update(Drawings());
        CZRRecoveryCopies::Instance().WaitForWrites();
    }
    // Reads the journal back from disk, so the tests see what a later start would find. No journal
    // file and one that cannot be parsed both give an empty list.
    std::vector<JournalEntry> Journal() const {
        QDir folder(m_dir.filePath("Recovery"));
        const QStringList journals = folder.entryList({"*.journal"}, QDir::Files);
        if (journals.isEmpty())
            return {};
        QFile file(folder.filePath(journals.front()));
        file.open(QIODevice::ReadOnly);
        return ParseJournal(file.readAll()).value_or(std::vector<JournalEntry>{});
    }
    // A file that cannot be read gives -1, so a missing copy cannot pass for one with a page
    // count.
    static int Pages(const QString& path) {
        const GrbReadResult read = readGrbFile(path);
        return read.content ? int(read.content->pages.size()) : -1;
    }

    // Declared first and so destroyed last: the files stay in place while the manager and the
    // frame go.
    QTemporaryDir m_dir;
    platform::ScopedUserInteraction m_scope;
    ui::MdiFrameWindow m_frame;
    CWSDocManager m_manager;
    QString m_path;
};

TEST_F(RecoveryCopiesTest, AModifiedDrawingsCopyFollowsEachChangeAndGoesWhenItIsSaved) {
    auto* doc = dynamic_cast<CVek32Doc*>(m_manager.OpenDocumentFile(m_path));
    ASSERT_NE(doc, nullptr);
    // Counted before any change, so the later checks do not depend on how many pages the sample
    // has.
    const int pages = Pages(m_path);
    Idle();
    EXPECT_FALSE(QFile::exists(m_path + ".err")) << "an unmodified drawing needs no copy";
    EXPECT_TRUE(Journal().empty());

    ASSERT_GE(doc->GetDrawing().addPage("One", 100, 100), 0);
    Idle();
    EXPECT_EQ(Pages(m_path + ".err"), pages + 1);
    EXPECT_EQ(Journal(), (std::vector<JournalEntry>{{m_path + ".err", m_path, 0}}));
    EXPECT_EQ(Pages(m_path), pages) << "the drawing's own file is not touched";

    ASSERT_GE(doc->GetDrawing().addPage("Two", 100, 100), 0);
    Idle();
    // The second change replaces the copy at the same path, which now holds both added pages.
    EXPECT_EQ(Pages(m_path + ".err"), pages + 2);

    ASSERT_TRUE(doc->OnSaveDocument(m_path));
    // Saving clears the need for a copy, and the next idle moment is given the chance to remove it
    // before the check.
    Idle();
    EXPECT_FALSE(QFile::exists(m_path + ".err"));
    EXPECT_TRUE(Journal().empty());
}

TEST_F(RecoveryCopiesTest, ANewDrawingsCopyIsPrivateAndClosingDropsIt) {
    // An empty path makes the template open a new drawing.
    auto* doc = dynamic_cast<CVek32Doc*>(m_manager.GetFirstDocTemplate()->OpenDocumentFile({}));
    ASSERT_NE(doc, nullptr);
    ASSERT_GE(doc->GetDrawing().addPage("One", 100, 100), 0);
    Idle();
    const std::vector<JournalEntry> journal = Journal();
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_TRUE(journal[0].file.isEmpty());
    EXPECT_TRUE(journal[0].copy.startsWith(m_dir.filePath("Recovery/"))) << journal[0].copy.toStdString();
    // There is no saved file to compare with, so the copy is measured against the drawing in
    // memory.
    EXPECT_EQ(Pages(journal[0].copy), doc->GetDrawing().pageCount());

    doc->OnCloseDocument();
    // No idle update follows the close: closing must itself drop the copy and its entry, and just
    // the pending work is awaited.
    CZRRecoveryCopies::Instance().WaitForWrites();
    EXPECT_FALSE(QFile::exists(journal[0].copy));
    EXPECT_TRUE(Journal().empty());
}

TEST_F(RecoveryCopiesTest, AfterAFaultNothingOnDiskChanges) {
    auto* doc = dynamic_cast<CVek32Doc*>(m_manager.OpenDocumentFile(m_path));
    ASSERT_NE(doc, nullptr);
    ASSERT_GE(doc->GetDrawing().addPage("One", 100, 100), 0);
    Idle();
    // From here the copies stand still. The second page must not reach the copy, and closing the
    // drawing, which otherwise drops it, must leave it there.
    CZRRecoveryCopies::Instance().SetFrozen(true);
    ASSERT_GE(doc->GetDrawing().addPage("Two", 100, 100), 0);
    Idle();
    m_manager.CloseAllDocuments();
    CZRRecoveryCopies::Instance().WaitForWrites();
    // The drawing was never saved, so its file keeps the first count. One page more means the copy
    // has "One" but not "Two".
    EXPECT_EQ(Pages(m_path + ".err"), Pages(m_path) + 1) << "the copy of the last idle moment stays";
    EXPECT_EQ(Journal().size(), 1u);
    // The instance outlives this test, and a frozen one would make later tests fail.
    CZRRecoveryCopies::Instance().SetFrozen(false);
}

} // namespace
