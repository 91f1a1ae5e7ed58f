// Drawing annotations in a running program: the command's gates, the dialog's roads and the
// annotation drawings beside the drawing.
#include "app/app_command_handlers.h"
#include "app/ostrel_app.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/drawing/grb_file.h"
#include "kernel_api/drawing/shipped_drawings.h"
#include "library/annotation_index.h"
#include "library/annotations_dialog.h"
#include "platform/core/program_folder.h"
#include "platform/core/registry.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/doc_manager.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Builds the path of a shipped sample drawing below the program folder. Tests copy from there into
// their own folder, since the command writes beside the drawing it works on.
QString Sample(const char* name) {
    return platform::AppendProgramPath(QStringLiteral("%1/%2").arg(kSamplesFolder, name));
}

// Gives an empty array when the file cannot be opened as well as when it is empty, so a missing
// file shows up as failed content checks, not as an error of its own.
QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gives each test its own folders for settings, data, temporary files, the drawing and the machine
// hive, plus an application that has not been started. Dialogs and messages go to a scripted
// service, so nothing waits for a person. A test calls Open to start the application, queues the
// answers it expects to be asked for, then calls Run.
class Annotations : public ::testing::Test {
protected:
    Annotations() : m_scope(std::make_unique<platform::ScriptedUserInteraction>()) {
        // These are set before Open calls InitInstance, so the started application finds its
        // folders inside the temporary ones. The application object itself is already built by
        // now, as members are constructed before this body runs.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        qputenv("XDG_DATA_HOME", m_data.path().toUtf8());
        qputenv("TMPDIR", m_tmp.path().toUtf8());
        m_drawing = m_work.filePath("plan.grb");
        QFile::copy(Sample("Bracket.grb"), m_drawing);
        // QFile::copy carries the permissions over, so a read-only sample would give a read-only
        // copy. The tests need a drawing its owner can write.
        QFile::setPermissions(m_drawing, QFile::ReadOwner | QFile::WriteOwner);
        // Points the machine hive at a file that belongs to this test. No editor is registered in
        // it until InstallEditor runs, which the cases without an editor rely on.
        platform::LocalMachineHive().Reopen(m_machine.filePath("machine"));
    }
    ~Annotations() override {
        // The application shuts down and its pending events run while the temporary folders and
        // the test hive are still there. Only then does the process-wide hive go back to its usual
        // path for later tests.
        m_app.ExitInstance();
        QApplication::processEvents();
        platform::LocalMachineHive().Reopen(platform::LocalMachineHivePath());
    }
    // An editor that writes each file it is started on into its log.
    void InstallEditor() {
        // The trailing slash matters, because the paths below are made by plain concatenation.
        const QString folder = m_machine.filePath("annotator/");
        QDir().mkpath(folder + "Program");
        const QString editor = folder + "Program/ZRAnEdit";
        QFile script(editor);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The script logs the number of its arguments and the first one, so a start on /w/a.grn
        // leaves the line "1|/w/a.grn". A path split at a space would raise the count. The log
        // lies beside the script, found through its own path.
        script.write("#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> \"$(dirname \"$0\")/log\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The value is written through a second hive object on the same file, so the process-wide
        // hive is reopened afterwards to pick it up.
        platform::RegistryHive hive(m_machine.filePath("machine"), false);
        ASSERT_TRUE(hive.SetValue("SOFTWARE\\Quenmark\\Ostrel Annotator 12\\Rus", "SetupDirectory", folder));
        platform::LocalMachineHive().Reopen(m_machine.filePath("machine"));
        m_editorLog = folder + "Program/log";
    }
    // Starts the application as if the path had been given on the command line. A refused start
    // gives null, and so does a last document of another type, so callers assert on the result
    // before using it.
    CVek32Doc* Open(const QString& path) {
        m_app.SetArguments({path});
        if (!m_app.InitInstance())
            return nullptr;
        return Document();
    }
    CVek32Doc* Document() const {
        const auto documents = m_app.GetDocManager()->GetDocuments();
        return documents.empty() ? nullptr : dynamic_cast<CVek32Doc*>(documents.back());
    }
    platform::ScriptedUserInteraction& User() {
        // The cast holds because the constructor hands m_scope a ScriptedUserInteraction.
        return static_cast<platform::ScriptedUserInteraction&>(m_scope.Service());
    }
    // Runs the command with the dialog doing what `act` does to it, then OK or Cancel.
    int Run(CVek32Doc* document, std::function<void(CAnnotationsDialog&)> act, bool ok = true) {
        // Both values are captured by copy because the handler stays installed after Run returns,
        // until the next Run replaces it. What `act` itself captures by reference must therefore
        // live as long as a dialog can still appear.
        User().SetDialogHandler([act, ok](const platform::DialogRequest& request) {
            auto* dialog = dynamic_cast<CAnnotationsDialog*>(request.dialog);
            // A dialog of another kind is cancelled without running `act`, so expectations placed
            // in `act` are checked only if the annotations dialog really opens.
            if (!dialog)
                return platform::DialogResult::Cancel;
            act(*dialog);
            if (!ok) {
                // The dialog's own handlers are called because no button is clicked here. Cancel
                // has work to do, such as removing files made during the session, and OnOK can
                // refuse, which then counts as Cancel.
                dialog->OnCancel();
                return platform::DialogResult::Cancel;
            }
            return dialog->OnOK() ? platform::DialogResult::Ok : platform::DialogResult::Cancel;
        });
        return app_cmd::OnDrawingAnnotations(document);
    }
    QString InWork(const char* name) const { return m_work.filePath(name); }

    // The order of the members matters: they are destroyed in reverse, so the application goes
    // first, then the scripted service, and the folders last.
    QTemporaryDir m_config, m_data, m_tmp, m_work, m_machine;
    QString m_drawing, m_editorLog;
    platform::ScopedUserInteraction m_scope;
    OstrelApp m_app;
};

} // namespace

TEST_F(Annotations, ANewAnnotationIsKeptBesideTheDrawingAndShowsItsRemarksWhenReopened) {
    InstallEditor();
    CVek32Doc* document = Open(m_drawing);
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->GetAnnotationCount(), 0);
    // Answers the file question that OnNew asks. The name has no extension, and the checks below
    // expect it to become plan-check.grn.
    User().QueueFile(InWork("plan-check"));
    EXPECT_EQ(Run(document,
                  [](CAnnotationsDialog& dialog) {
                      EXPECT_TRUE(dialog.Button(CAnnotationsDialog::NewId)->isEnabled());
                      dialog.OnNew();
                      ASSERT_EQ(dialog.List()->topLevelItemCount(), 1);
                      QLineEdit* comment = dialog.Edit(CAnnotationsDialog::CommentId);
                      comment->setText("check the holes");
                      // QLineEdit::setText does not emit textEdited, which is reserved for typing,
                      // so the signal is sent by hand to let the dialog take the comment over.
                      emit comment->textEdited(comment->text());
                  }),
              1);
    EXPECT_TRUE(QFile::exists(InWork("plan-check.grn")));
    // The index shares the drawing's base name, plan.grb giving plan.gri, and names the annotation
    // by its bare file name, without a folder.
    const QByteArray index = Read(InWork("plan.gri"));
    EXPECT_TRUE(index.contains("File=plan-check.grn")) << index.toStdString();
    EXPECT_TRUE(index.contains("Comment=check the holes")) << index.toStdString();
    ASSERT_EQ(document->GetAnnotationCount(), 1);
    EXPECT_EQ(document->GetAnnotation(0)->GetItem().File, "plan-check.grn");

    // The editor's remark, then the drawing opened again.
    GrbReadResult grn = readGrbFile(InWork("plan-check.grn"));
    ASSERT_TRUE(grn.status.ok()) << grn.status.message.toStdString();
    Drawing remarked(*grn.content);
    // Plays the editor's part by adding one line to the annotation's current content and writing
    // it back to the same file. An id of 0 would mean that nothing was added.
    ASSERT_NE(remarked.addElement(0, remarked.content().current, DrawingLine{{10, 10}, {90, 40}}), 0u);
    const GrbStatus written = writeGrbFile(remarked.content(), InWork("plan-check.grn"));
    ASSERT_TRUE(written.ok()) << written.message.toStdString();
    // The document is closed and its events run first, so that the annotation counted below comes
    // from the index and file on disk and not from the list still held in memory.
    document->OnCloseDocument();
    QApplication::processEvents();
    CVek32Doc* again = dynamic_cast<CVek32Doc*>(m_app.GetDocManager()->OpenDocumentFile(m_drawing));
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->GetAnnotationCount(), 1);
    const auto remarks = again->GetAnnotation(0)->Remarks(m_work.path());
    ASSERT_EQ(remarks.size(), 1u) << "the remark, not the fragment of the drawing itself";
    EXPECT_EQ(remarks[0].geometry, ElementGeometry(DrawingLine{{10, 10}, {90, 40}}));

    // Open starts the editor on the file, as one argument.
    Run(again, [](CAnnotationsDialog& dialog) {
        // OnOpen acts on the selected row, so the row is selected first.
        dialog.List()->topLevelItem(0)->setSelected(true);
        dialog.OnOpen();
    });
    QElapsedTimer wait;
    wait.start();
    // The editor is a process of its own and logs in its own time, so the test looks every 20 ms
    // and gives up after 10 seconds.
    while (!QFile::exists(m_editorLog) && wait.elapsed() < 10000)
        QThread::msleep(20);
    EXPECT_EQ(Read(m_editorLog), "1|" + InWork("plan-check.grn").toUtf8() + "\n");
    const auto launcher =
        platform::CurrentUserHive().Value("Software\\Quenmark\\Shared Settings", "Last Annotator Launcher");
    ASSERT_TRUE(launcher.has_value());
}

TEST_F(Annotations, TheCommandOpensNothingWithoutAnEditorOrAFile) {
    CVek32Doc* saved = Open(m_drawing);
    ASSERT_NE(saved, nullptr);
    struct Case {
        const char* name;
        bool editor;
        std::function<CVek32Doc*()> document;
        int answer;
        std::size_t messages;
        bool dialog;
    };
    // The order of the cases counts. They share one saved drawing, which gains an annotation in
    // the second case, and an installed editor stays installed, so the cases without one come
    // first.
    const Case cases[] = {
        {"no editor, no annotations", false, [&] { return saved; }, 0, 1, false},
        {"no editor, annotations to look through", false,
         [&] {
             saved->SetAnnotations({AnnotationItem{{}, "", "ann", "a.grn", 1, true}});
             return saved;
         },
         1, 1, true},
        {"a drawing never saved", true,
         [&] { return dynamic_cast<CVek32Doc*>(m_app.GetDocManager()->OpenDocumentFile(QString())); }, 0, 1,
         false},
    };
    for (const Case& c : cases) {
        if (c.editor)
            InstallEditor();
        CVek32Doc* document = c.document();
        ASSERT_NE(document, nullptr) << c.name;
        // Counted after the document is made, so messages raised while opening it are not charged
        // to the command.
        const std::size_t asked = User().Asked().size(), dialogs = User().Dialogs().size();
        EXPECT_EQ(Run(document,
                      [](CAnnotationsDialog& dialog) {
                          EXPECT_FALSE(dialog.Button(CAnnotationsDialog::NewId)->isEnabled());
                      }),
                  c.answer)
            << c.name;
        EXPECT_EQ(User().Asked().size(), asked + c.messages) << c.name;
        EXPECT_EQ(User().Dialogs().size(), dialogs + (c.dialog ? 1 : 0)) << c.name;
    }
}

TEST_F(Annotations, FilesGoOnlyWhenTheDialogIsConfirmedAndNeverOutsideTheFolder) {
    InstallEditor();
    for (const char* name : {"a.grn", "b.grn"}) {
        ASSERT_TRUE(QFile::copy(Sample("Bracket.grb"), InWork(name)));
    }
    // The index is written before the drawing is opened, because opening is what loads the list.
    // The second entry has version 7 and is hidden, two values followed through the edits below.
    ASSERT_TRUE(WriteAnnotationIndex(m_drawing, {AnnotationItem{{}, "", "ann", "a.grn", 1, true},
                                                 AnnotationItem{{}, "", "bob", "b.grn", 7, false}}));
    CVek32Doc* document = Open(m_drawing);
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->GetAnnotationCount(), 2);
    const auto select = [](CAnnotationsDialog& dialog, int row) {
        dialog.List()->clearSelection();
        dialog.List()->topLevelItem(row)->setSelected(true);
    };

    // Yes, then Cancel: nothing goes. A new one made and cancelled goes again.
    User().QueueAnswer(platform::DialogResult::Yes);
    User().QueueFile(InWork("new-one.grn"));
    EXPECT_EQ(Run(
                  document,
                  [&](CAnnotationsDialog& dialog) {
                      select(dialog, 0);
                      dialog.OnDelete();
                      dialog.OnNew();
                      // The file exists as soon as OnNew returns, so Cancel has to remove it,
                      // whereas the confirmed deletion of a.grn has to wait for OK.
                      EXPECT_TRUE(QFile::exists(InWork("new-one.grn")));
                  },
                  false),
              0);
    EXPECT_TRUE(QFile::exists(InWork("a.grn")));
    EXPECT_FALSE(QFile::exists(InWork("new-one.grn")));
    EXPECT_EQ(document->GetAnnotationCount(), 2);

    // Version edits: out of range or not a number put the old value back.
    Run(document, [&](CAnnotationsDialog& dialog) {
        select(dialog, 1);
        QLineEdit* version = dialog.Edit(CAnnotationsDialog::VersionId);
        // The accepted range ends at 2147483647, the largest 32-bit int, so 2147483648 is one too
        // many. Each refused entry must bring back 7, and editingFinished is emitted by hand
        // because setText does not send it.
        for (const char* bad : {"0", "2147483648", "-3", "seven", ""}) {
            version->setText(bad);
            emit version->editingFinished();
            EXPECT_EQ(version->text(), "7") << bad;
        }
        version->setText("2147483647");
        emit version->editingFinished();
        // The first row moves down; the last cannot.
        select(dialog, 0);
        EXPECT_FALSE(dialog.Button(CAnnotationsDialog::UpId)->isEnabled());
        // The selection moves along with the row: a.grn goes from row 0 to row 1, which is the
        // last, so Down is disabled. The list is then b.grn, a.grn.
        dialog.OnDown();
        EXPECT_FALSE(dialog.Button(CAnnotationsDialog::DownId)->isEnabled());
    });
    ASSERT_EQ(document->GetAnnotationCount(), 2);
    EXPECT_EQ(document->GetAnnotation(0)->GetItem().File, "b.grn");
    EXPECT_EQ(document->GetAnnotation(0)->GetItem().Version, 2147483647);
    EXPECT_FALSE(document->GetAnnotation(0)->GetItem().Visible);

    // Yes, then OK: the file goes once the index no longer names it; No only leaves the list.
    User().QueueAnswer(platform::DialogResult::Yes);
    User().QueueAnswer(platform::DialogResult::No);
    EXPECT_EQ(Run(document,
                  [&](CAnnotationsDialog& dialog) {
                      select(dialog, 0);
                      dialog.OnDelete();
                      select(dialog, 0);
                      dialog.OnDelete();
                  }),
              1);
    EXPECT_FALSE(QFile::exists(InWork("b.grn")));
    EXPECT_TRUE(QFile::exists(InWork("a.grn")));
    EXPECT_FALSE(QFile::exists(InWork("plan.gri"))) << "an empty list leaves no index";
    EXPECT_EQ(document->GetAnnotationCount(), 0);
}

TEST_F(Annotations, AnIndexNamingFilesElsewhereIsNeitherUsedNorWrittenOver) {
    InstallEditor();
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile::copy(Sample("Bracket.grb"), elsewhere.filePath("theirs.grn")));
    // One entry climbs out with "../" and the other gives an absolute path, so both ways of
    // leaving the drawing's folder are covered.
    const QByteArray index = "[ANNOTATION0]\nFile=../" + QFileInfo(elsewhere.path()).fileName().toUtf8() +
                             "/theirs.grn\n[ANNOTATION1]\nFile=" + elsewhere.filePath("theirs.grn").toUtf8() +
                             "\n";
    {
        // The inner block closes the file, and so flushes it, before the application reads it.
        QFile file(InWork("plan.gri"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(index);
    }
    CVek32Doc* document = Open(m_drawing);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetAnnotationCount(), 0);
    const auto said = std::count_if(User().Asked().begin(), User().Asked().end(),
                                    [](const auto& asked) { return asked.text.contains("annotation list"); });
    EXPECT_EQ(said, 1) << "said once, when the drawing opened";
    // Run ends with OK here, so the comparison below shows that even a confirmed dialog leaves the
    // index byte for byte as it was.
    Run(document, [](CAnnotationsDialog& dialog) {
        EXPECT_TRUE(dialog.IsReadOnly());
        EXPECT_FALSE(dialog.Button(CAnnotationsDialog::NewId)->isEnabled());
    });
    EXPECT_EQ(Read(InWork("plan.gri")), index);
    EXPECT_TRUE(QFile::exists(elsewhere.filePath("theirs.grn")));
}
