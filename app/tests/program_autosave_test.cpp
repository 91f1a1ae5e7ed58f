// The program as it runs in this process: autosave in the idle pass of the real loop, and the
// main window's close asking about a modified drawing.
#include "app/auto_save_dialog.h"
#include "app/ostrel_app.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/drawing/grb_file.h"
#include "kernel_api/drawing/shipped_drawings.h"
#include "kernel_api/global_container.h"
#include "kernel_api/option_ids.h"
#include "kernel_api/zr_options.h"
#include "platform/core/program_folder.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/doc_manager.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/messages.h"
#include "platform/ui/window.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// These tests start the whole program in the test process, open a copy of a sample drawing, add a
// page to it and then let autosave or a close request act on it. Whether a save took place is
// judged twice, by the document's modified flag and by the number of pages read back from the
// file, which is -1 when the file gives no content. Time is never waited out: a test moves the
// document's first modify time back instead. A scripted user answers any question the program
// asks.
int PagesOnDisk(const QString& path) {
    const GrbReadResult read = readGrbFile(path);
    return read.content ? static_cast<int>(read.content->pages.size()) : -1;
}

// Member order matters: m_app comes last of the objects with behaviour, so it is destroyed before
// the scripted user and the temporary folders it may still use.
class RunningProgram : public ::testing::Test {
protected:
    RunningProgram() : m_scope(std::make_unique<platform::ScriptedUserInteraction>()) {
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        GlobalContainer::Instance().DestroySession(false);
    }
    // The options are shared by the whole process, so autosave is switched off before the program
    // shuts down and cannot carry over into the next test. Events still pending are handled here,
    // while m_app and the scripted user exist.
    ~RunningProgram() override {
        GetOptions().SetInt(opt::AutoSaveOn, 0);
        GetOptions().SetInt(opt::AutoSaveMinutes, 0);
        m_app.ExitInstance();
        QApplication::processEvents();
    }
    platform::ScriptedUserInteraction& User() {
        return static_cast<platform::ScriptedUserInteraction&>(m_scope.Service());
    }
    // Works on a copy, because the tests save over the file and the shipped sample must stay as it
    // is. Returns null when the file does not open as a CVek32Doc, so callers check it first.
    CVek32Doc* OpenSample() {
        m_path = m_files.filePath("Bracket.grb");
        QFile::copy(platform::AppendProgramPath(QStringLiteral("%1/Bracket.grb").arg(kSamplesFolder)),
                    m_path);
        return dynamic_cast<CVek32Doc*>(m_app.GetDocManager()->OpenDocumentFile(m_path));
    }

    QTemporaryDir m_config;
    QTemporaryDir m_files;
    platform::ScopedUserInteraction m_scope;
    OstrelApp m_app;
    QString m_path;
};

} // namespace

TEST_F(RunningProgram, AutosaveSavesAModifiedDrawingOnceItsIntervalHasPassed) {
    ASSERT_TRUE(m_app.InitInstance());
    CVek32Doc* doc = OpenSample();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(m_app.GetActiveDocument(), doc);
    // Read before the page is added, as the baseline for the count after saving.
    const int pages = PagesOnDisk(m_path);
    GetOptions().SetInt(opt::AutoSaveOn, 1);
    GetOptions().SetInt(opt::AutoSaveMinutes, 1);

    ASSERT_GE(doc->GetDrawing().addPage(QStringLiteral("Added"), 100, 100), 0);
    ui::runIdle();
    EXPECT_TRUE(doc->IsModified()) << "saved before its minute was up";

    // The interval is one minute, so going back 60 seconds makes it due at once. The idle pass
    // before this one found it not yet due.
    doc->SetFirstModifyTime(doc->GetFirstModifyTime() - 60);
    ui::runIdle();
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(PagesOnDisk(m_path), pages + 1);
    ASSERT_NE(ui::mainWindow(), nullptr);
    // The main window must be usable again after the save.
    EXPECT_TRUE(ui::mainWindow()->isEnabled());
}

// The autosave window on screen, when there is one.
const CAutoSaveDialog* ShownAutoSaveWindow() {
    // The list also contains hidden top-level widgets, so finding the dialog is not enough; it
    // must be visible.
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (const auto* dialog = dynamic_cast<const CAutoSaveDialog*>(w); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

TEST_F(RunningProgram, ADrawingLeftAloneIsAutosavedWithItsNameOnScreen) {
    ASSERT_TRUE(m_app.InitInstance());
    CVek32Doc* doc = OpenSample();
    ASSERT_NE(doc, nullptr);
    GetOptions().SetInt(opt::AutoSaveOn, 1);
    GetOptions().SetInt(opt::AutoSaveMinutes, 1);
    ASSERT_GE(doc->GetDrawing().addPage(QStringLiteral("Added"), 100, 100), 0);
    ui::runIdle();
    ASSERT_TRUE(doc->IsModified());

    // What the window shows while the file is written.
    QString shown;
    bool exposed = false;
    const QElapsedTimer steady = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    // The window is gone by the time the test can look, so the last function, called during the
    // autosave, records its text and state. The steady timer is captured by value and keeps its
    // own start time.
    m_app.SetAutoSaveEnvironment({[] { return QDateTime::currentSecsSinceEpoch(); },
                                  [steady] { return steady.elapsed(); }, [](std::int64_t) {},
                                  [&] {
                                      if (const CAutoSaveDialog* dialog = ShownAutoSaveWindow()) {
                                          shown = dialog->Text();
                                          // A widget counts as visible once it has been shown,
                                          // even if the window system has not displayed it yet;
                                          // isExposed() is the stricter check.
                                          exposed = dialog->windowHandle()->isExposed();
                                      }
                                      return true;
                                  }});
    // Its minute passes while nobody touches the program: no input, no timer of the test's
    // own until the loop ends.
    doc->SetFirstModifyTime(doc->GetFirstModifyTime() - 60);
    QEventLoop loop;
    // Two and a half idle ticks leave room for two full ones before the loop ends; a tick of 100
    // ms would give 250 ms. The test does not call runIdle() here, so the save must come from the
    // loop itself.
    QTimer::singleShot(5 * ui::kIdleTickMs / 2, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(shown, doc->GetShortTitle());
    EXPECT_TRUE(exposed);
}

TEST_F(RunningProgram, ClosingWithAModifiedDrawingAsksAndCancelLeavesEverythingAsItWas) {
    ASSERT_TRUE(m_app.InitInstance());
    CVek32Doc* doc = OpenSample();
    ASSERT_NE(doc, nullptr);
    doc->GetDrawing().addPage(QStringLiteral("Added"), 100, 100);
    // Taken after the page was added but not saved, so this is still the old count, and it must
    // not change.
    const int pages = PagesOnDisk(m_path);

    // Queued first because send() returns only after the close has been handled, question
    // included.
    User().QueueAnswer(platform::DialogResult::Cancel);
    ui::Window* main = ui::mainWindow();
    ASSERT_NE(main, nullptr);
    main->send(ui::msg::Close);
    EXPECT_EQ(User().Asked().size(), 1u);
    // Cancel must keep the same window object, not merely leave some main window in place.
    EXPECT_EQ(ui::mainWindow(), main);
    EXPECT_TRUE(main->isWindow());
    EXPECT_EQ(m_app.GetDocManager()->GetDocuments().size(), 1u);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(PagesOnDisk(m_path), pages);
    // A later close still asks: the refusal did not mark the application as saved.
    EXPECT_FALSE(m_app.HasCrashFlag(CVek32App::kCrashSkipSave));
}
