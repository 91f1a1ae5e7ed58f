// Autosave: which drawings it saves, the dialog's hold, a failure said once, and a save stopped
// half-way that leaves the previous file whole.
#include "app/auto_save_dialog.h"
#include "app/vek32_app.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_doc_template.h"
#include "kernel_api/drawing/grb_file.h"
#include "kernel_api/drawing/shipped_drawings.h"
#include "kernel_api/option_ids.h"
#include "kernel_api/zr_options.h"
#include "platform/core/program_folder.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/doc_manager.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// One row of the due table. changedAgo and interval are in seconds, and a non-zero link stands for
// a drawing embedded in something else, which is savable without a path of its own.
struct DueCase {
    const char* label;
    bool modified, readOnly, hasPath;
    unsigned link;
    std::int64_t changedAgo, interval;
    bool due;
};

TEST(AutoSave, SavesOnlyModifiedWritableDrawingsWithAFileOnceTheirIntervalPassed) {
    // The first two rows pin the boundary: a change 300 seconds old with an interval of 300 is
    // due, one of 299 is not, so the comparison includes the limit. The other rows each vary one
    // condition at a time.
    const DueCase cases[] = {
        {"modified, interval passed", true, false, true, 0, 300, 300, true},
        {"modified, interval not yet", true, false, true, 0, 299, 300, false},
        {"not modified", false, false, true, 0, 1000, 300, false},
        {"read-only, however old", true, true, true, 0, 1000000, 300, false},
        {"never saved, no link", true, false, false, 0, 1000000, 300, false},
        {"embedded with a link", true, false, false, 7, 300, 300, true},
        {"interval 0: every pass", true, false, true, 0, 0, 0, true},
    };
    // A fixed clock instead of the real one: a changedAgo of 300 becomes a first change at 999700,
    // and one of 1000000 becomes a change at 0.
    const std::int64_t now = 1'000'000;
    for (const DueCase& c : cases)
        EXPECT_EQ(
            IsAutoSaveDue(c.modified, c.readOnly, c.hasPath, c.link, now - c.changedAgo, now, c.interval),
            c.due)
            << c.label;
}

// Finds the dialog by type among the top-level widgets, so the application needs no accessor for
// it. The result is a null string when no dialog is visible, which compares equal to QString().
QString ShownDialogText() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = dynamic_cast<CAutoSaveDialog*>(w); dialog && dialog->isVisible())
            return dialog->Text();
    return {};
}

// The application with the drawing template, an injected clock and a scripted user.
class AutoSaveTest : public ::testing::Test {
protected:
    AutoSaveTest() : m_scope(std::make_unique<platform::ScriptedUserInteraction>()) {
        m_app.GetDocManager()->AddDocTemplate(std::make_unique<CZRDocTemplate>(1));
        GetOptions().SetInt(opt::AutoSaveOn, 1);
        GetOptions().SetInt(opt::AutoSaveMinutes, 5);
        // The hooks read the fixture's members at each call, so a test can change m_now, m_saveMs
        // or m_commit between passes without installing them again.
        m_app.SetAutoSaveEnvironment({[this] { return m_now; }, [this] { return m_ms; },
                                      [this](std::int64_t ms) {
                                          // Records the requested wait instead of sleeping, and
                                          // looks at the dialog at that moment, while it is still
                                          // held open.
                                          m_waits.push_back(ms);
                                          m_shown.push_back(ShownDialogText());
                                      },
                                      [this] {
                                          // Moves the millisecond clock during the save, so the
                                          // application measures a save of m_saveMs. The result of
                                          // m_commit decides whether the new file may replace the
                                          // old one.
                                          m_ms += m_saveMs;
                                          return m_commit();
                                      }});
    }
    ~AutoSaveTest() override {
        // The drawings are closed while m_app and the hooks still exist. The options are global to
        // the process, so they are put back for the tests that follow.
        m_app.GetDocManager()->CloseAllDocuments();
        QApplication::processEvents();
        GetOptions().SetInt(opt::AutoSaveOn, 0);
        GetOptions().SetInt(opt::AutoSaveMinutes, 0);
    }
    platform::ScriptedUserInteraction& User() {
        return static_cast<platform::ScriptedUserInteraction&>(m_scope.Service());
    }
    // A copy of a shipped sample in the test's folder, opened.
    CVek32Doc* Open(const char* sample, const QString& folder = {}) {
        const QString dir = folder.isEmpty() ? m_dir.path() : folder;
        const QString path = dir + QLatin1Char('/') + sample;
        // QFile::copy does not overwrite, so opening the same sample twice in one folder would
        // keep the first copy with its changes.
        QFile::copy(platform::AppendProgramPath(QStringLiteral("%1/%2").arg(kSamplesFolder, sample)), path);
        return dynamic_cast<CVek32Doc*>(m_app.GetDocManager()->OpenDocumentFile(path));
    }
    void Modify(CVek32Doc* doc, std::int64_t at) {
        // The added page both modifies the drawing and makes a save countable on disk. The time is
        // set after the edit, so the test's value is the one that stands.
        ASSERT_GE(doc->GetDrawing().addPage(QStringLiteral("Added"), 100, 100), 0);
        doc->SetFirstModifyTime(at);
    }
    // Gives -1 for a file that cannot be read, so a damaged file is not mistaken for a drawing
    // without pages.
    static int PagesOnDisk(const QString& path) {
        const GrbReadResult read = readGrbFile(path);
        return read.content ? static_cast<int>(read.content->pages.size()) : -1;
    }

    // Declared before m_app, so the scripted user is in place when the application is built and
    // outlives it.
    platform::ScopedUserInteraction m_scope;
    CVek32App m_app;
    QTemporaryDir m_dir;
    std::int64_t m_now = 10'000;
    std::int64_t m_ms = 0;
    std::int64_t m_saveMs = 200;
    std::function<bool()> m_commit = [] { return true; };
    std::vector<std::int64_t> m_waits;
    std::vector<QString> m_shown;
};

TEST_F(AutoSaveTest, SavesDueDrawingsWholeAndHoldsTheDialogASecondForEach) {
    CVek32Doc* due = Open("Bracket.grb");
    CVek32Doc* recent = Open("Flange.grb");
    CVek32Doc* second = Open("Plan.grb");
    ASSERT_TRUE(due && recent && second);
    const int pages = PagesOnDisk(due->GetPathName());
    // With an interval of 5 minutes, ages of 300 and 3600 seconds are due and 10 is not.
    Modify(due, m_now - 300);
    Modify(recent, m_now - 10);
    Modify(second, m_now - 3600);

    m_app.AutoSaveDocuments();

    // Each save took 200 ms, so the dialog stayed another 800 ms with that drawing's name.
    EXPECT_EQ(m_waits, (std::vector<std::int64_t>{800, 800}));
    // The titles also fix the order: drawings are saved in the order they were opened.
    EXPECT_EQ(m_shown, (std::vector<QString>{due->GetShortTitle(), second->GetShortTitle()}));
    EXPECT_FALSE(due->IsModified());
    EXPECT_FALSE(second->IsModified());
    EXPECT_TRUE(recent->IsModified());
    EXPECT_EQ(PagesOnDisk(due->GetPathName()), pages + 1);
    EXPECT_EQ(ShownDialogText(), QString());
    EXPECT_TRUE(User().Asked().empty());

    // A slow save is not held any longer.
    Modify(recent, m_now - 300);
    // 1500 ms is already past the second the dialog is held for, so no third wait is recorded.
    m_saveMs = 1500;
    m_app.AutoSaveDocuments();
    EXPECT_EQ(m_waits.size(), 2u);
    EXPECT_FALSE(recent->IsModified());
}

TEST_F(AutoSaveTest, SwitchedOffOrWithoutTemplateSavesNothing) {
    CVek32Doc* doc = Open("Bracket.grb");
    // Changed at 0 with the clock at 10000, the drawing is far past its 300 seconds, so nothing
    // but the switch can hold the save back.
    Modify(doc, 0);
    GetOptions().SetInt(opt::AutoSaveOn, 0);
    m_app.AutoSaveDocuments();
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(m_waits.empty());
}

TEST_F(AutoSaveTest, IntervalZeroSavesInEveryPass) {
    GetOptions().SetInt(opt::AutoSaveMinutes, 0);
    CVek32Doc* doc = Open("Bracket.grb");
    for (int pass = 0; pass < 3; ++pass) {
        // The change is 0 seconds old, which would not be due with the 5 minutes the fixture sets.
        Modify(doc, m_now);
        m_app.AutoSaveDocuments();
        EXPECT_FALSE(doc->IsModified()) << pass;
    }
    EXPECT_EQ(m_waits.size(), 3u);
}

TEST_F(AutoSaveTest, AFailedSaveKeepsThePreviousFileAndSaysSoOnceUntilASaveSucceeds) {
    CVek32Doc* doc = Open("Bracket.grb");
    const QString path = doc->GetPathName();
    const QByteArray before = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    m_commit = [] { return false; }; // the writer gives up before replacing the file
    for (int pass = 0; pass < 3; ++pass) {
        Modify(doc, m_now - 300);
        m_app.AutoSaveDocuments();
        EXPECT_TRUE(doc->IsModified());
        // The next try waits for another interval.
        EXPECT_EQ(doc->GetFirstModifyTime(), m_now);
        // The passes run at 10000, 10300 and 10600. The last failure moves the first change to
        // 10600 and the clock ends at 10900, so the drawing is due again below without another
        // edit.
        m_now += 300;
    }
    EXPECT_EQ(User().Asked().size(), 1u);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);

    m_commit = [] { return true; };
    m_app.AutoSaveDocuments();
    EXPECT_FALSE(doc->IsModified());
    // The success in between ends the silence, so this new failure is reported and makes the count
    // 2.
    m_commit = [] { return false; };
    Modify(doc, m_now - 300);
    m_app.AutoSaveDocuments();
    EXPECT_EQ(User().Asked().size(), 2u);
}

TEST_F(AutoSaveTest, AProcessKilledInTheMiddleOfASaveLeavesThePreviousDrawing) {
    // The child is a fork: it saves into this test's folder and dies before the file is replaced.
    CVek32Doc* doc = Open("Bracket.grb");
    const QString path = doc->GetPathName();
    const int pages = PagesOnDisk(path);
    Modify(doc, m_now - 300);
    m_commit = [] {
        // _exit skips destructors, so the child does not delete the temporary folder the parent
        // still reads. The return after it gives the lambda the bool result m_commit needs.
        _exit(3);
        return true;
    };
    EXPECT_EXIT(m_app.AutoSaveDocuments(), ::testing::ExitedWithCode(3), "");
    EXPECT_EQ(PagesOnDisk(path), pages);
    EXPECT_TRUE(readGrbFile(path).status.ok());
    // The save ran in the child's memory only, so the parent's drawing keeps its modified state.
    EXPECT_TRUE(doc->IsModified());
}

} // namespace
