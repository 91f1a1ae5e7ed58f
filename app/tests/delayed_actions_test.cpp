// Element actions the kernel posts to the main window, carried out after its call returns.
#include "app/delayed_actions.h"
#include "app/ostrel_app.h"
#include "frame/frame_host.h"
#include "frame/main_frame.h"
#include "kernel_api/documents/delayed_action_param.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_tab_view.h"
#include "kernel_api/drawing/shipped_drawings.h"
#include "platform/core/program_folder.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/doc_manager.h"
#include "platform/ui/message_loop.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString Sample(const char* name) {
    return platform::AppendProgramPath(QStringLiteral("%1/%2").arg(kSamplesFolder, name));
}

// Runs the whole program for each test. The folders are redirected before InitInstance, so that
// starting up already works with the temporary ones.
class DelayedActions : public ::testing::Test {
protected:
    DelayedActions() : m_scope(std::make_unique<platform::ScriptedUserInteraction>()) {
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        qputenv("TMPDIR", m_tmp.path().toUtf8());
        EXPECT_TRUE(m_app.InitInstance());
    }
    // The program is ended in the body, while the scripted answers and the temporary folders,
    // destroyed after it, are still there.
    ~DelayedActions() override {
        m_app.ExitInstance();
        QApplication::processEvents();
    }
    platform::ScriptedUserInteraction& User() {
        return static_cast<platform::ScriptedUserInteraction&>(m_scope.Service());
    }
    // Null when the file does not open or is no drawing; otherwise the drawing also becomes the
    // active one.
    CVek32Doc* Open(const char* sample) {
        auto* doc = dynamic_cast<CVek32Doc*>(m_app.OpenDocumentFile(Sample(sample)));
        if (doc)
            m_app.SetActiveDocument(doc);
        return doc;
    }
    // Posts the request as the kernel does; the number the main window received.
    ui::WParam Post(int kind, CVek32Doc* document, ElementId element) {
        // The hook normally called on arrival is replaced by one that only notes the number. The
        // test thus decides when, how often and in what state of the document the action runs.
        // Zero means that no message came.
        ui::WParam received = 0;
        GetFrameHost().ProcessDelayedAction = [&received](ui::WParam number) {
            received = number;
            return ui::LResult{0};
        };
        DelayedActionParam::Post(*m_app.MainFrame(), {kind, document, element});
        // The request is only posted, so nothing reaches the hook until the queue is drained.
        ui::drainPostedMessages();
        return received;
    }
    int Run(int kind, CVek32Doc* document, ElementId element) {
        return ProcessDelayedAction(Post(kind, document, element));
    }
    // Adding changes the drawing, so tests that count undo steps take their first count after this
    // call.
    static ElementId AddCircle(CVek32Doc& doc, int page) {
        return doc.GetDrawing().addElement(page, {}, DrawingCircle{{50, 50}, 10});
    }

    QTemporaryDir m_config;
    QTemporaryDir m_tmp;
    platform::ScopedUserInteraction m_scope;
    OstrelApp m_app;
};

TEST_F(DelayedActions, OnlyARequestThisProcessPostedRunsAndOnlyOnce) {
    CVek32Doc* doc = Open("Bracket.grb");
    ASSERT_TRUE(doc);
    const ElementId element = AddCircle(*doc, 0);
    const ui::WParam number = Post(DelayedActionParam::Select, doc, element);
    ASSERT_NE(number, 0u);
    // Numbers are only keys to requests kept by the process: one that was never handed out finds
    // nothing and gives 0, and a genuine one is used up by its first run.
    EXPECT_EQ(ProcessDelayedAction(number + 1000), 0); // forged
    EXPECT_EQ(ProcessDelayedAction(number), 1);
    EXPECT_EQ(ProcessDelayedAction(number), 0); // taken already
    EXPECT_EQ(doc->GetStoreSelection(), std::vector<ZRObjectID>{element});
    EXPECT_EQ(Run(DelayedActionParam::None, doc, element), 0);
}

TEST_F(DelayedActions, DeleteIsOneUndoStepAndAGoneElementOrDrawingDoesNothing) {
    CVek32Doc* doc = Open("Bracket.grb");
    ASSERT_TRUE(doc);
    const ElementId element = AddCircle(*doc, 0);
    const QStringList before = doc->GetDrawing().undoNames();
    EXPECT_EQ(Run(DelayedActionParam::Delete, doc, element), 1);
    EXPECT_EQ(doc->GetObjectByID(element), nullptr);
    EXPECT_EQ(doc->GetDrawing().undoNames().size(), before.size() + 1);
    // This is a new request with a number of its own; it gives 0 because the element is gone, not
    // because the request was used.
    EXPECT_EQ(Run(DelayedActionParam::Delete, doc, element), 0);

    const ElementId other = AddCircle(*doc, 0);
    // The request is left waiting while its drawing closes. Running it afterwards must notice that
    // the document is no longer open before using the pointer it holds.
    const ui::WParam number = Post(DelayedActionParam::Delete, doc, other);
    doc->OnCloseDocument();
    EXPECT_EQ(ProcessDelayedAction(number), 0);
}

TEST_F(DelayedActions, ShowSwitchesToTheElementsPageAndSelectOnlySelects) {
    CVek32Doc* doc = Open("Bracket.grb");
    ASSERT_TRUE(doc);
    const int second = doc->GetDrawing().addPage("Second", 210, 297);
    const ElementId onSecond = AddCircle(*doc, second);
    const ElementId onFirst = AddCircle(*doc, 0);
    auto* view = dynamic_cast<CZRTabView*>(doc->GetViews().front());
    ASSERT_TRUE(view);
    ASSERT_EQ(view->GetActivePage(), 0);

    // Selecting an element on another page changes the selection but leaves the view on page 0;
    // only SelectAndShow turns the page, and it is tried in both directions.
    EXPECT_EQ(Run(DelayedActionParam::Select, doc, onSecond), 1);
    EXPECT_EQ(view->GetActivePage(), 0);
    EXPECT_EQ(doc->GetStoreSelection(), std::vector<ZRObjectID>{onSecond});
    EXPECT_EQ(Run(DelayedActionParam::SelectAndShow, doc, onSecond), 1);
    EXPECT_EQ(view->GetActivePage(), second);
    EXPECT_EQ(Run(DelayedActionParam::SelectAndShow, doc, onFirst), 1);
    EXPECT_EQ(view->GetActivePage(), 0);
    EXPECT_EQ(doc->GetStoreSelection(), std::vector<ZRObjectID>{onFirst});
    // Fragment actions on an element that is no fragment change nothing.
    for (int kind : {4, 5, 6})
        EXPECT_EQ(Run(kind, doc, onFirst), 1) << kind;
    // A result of 1 does not mean that anything was opened, so the number of open drawings is
    // checked separately.
    EXPECT_EQ(m_app.GetDocManager()->GetDocuments().size(), 1u);
}

TEST_F(DelayedActions, PropertiesChangeTheElementInOneUndoStep) {
    CVek32Doc* doc = Open("Bracket.grb");
    ASSERT_TRUE(doc);
    const ElementId element = AddCircle(*doc, 0);
    // Answers the dialog without a user. The spin box is found by its object name, which ties this
    // test to the dialog: renaming it there makes the lookup return null.
    User().SetDialogHandler([](const platform::DialogRequest& request) {
        auto* dialog = qobject_cast<QDialog*>(request.dialog);
        dialog->findChild<QSpinBox*>("colour")->setValue(5);
        return platform::DialogResult::Ok;
    });
    // Counted after the circle was added, so that the one further step is the change of
    // properties.
    const qsizetype steps = doc->GetDrawing().undoNames().size();
    EXPECT_EQ(Run(DelayedActionParam::EditProperties, doc, element), 1);
    EXPECT_EQ(doc->GetObjectByID(element)->style.colour, 5);
    EXPECT_EQ(doc->GetDrawing().undoNames().size(), steps + 1);
}

TEST_F(DelayedActions, MarkedDrawingsCloseWhenTheirSaveQuestionAgrees) {
    CVek32Doc* refused = Open("Bracket.grb");
    CVek32Doc* agreed = Open("Plan.grb");
    CVek32Doc* unmarked = Open("Flange.grb");
    ASSERT_TRUE(refused && agreed && unmarked);
    AddCircle(*refused, 0); // modified: its save question is cancelled
    refused->SetDocFlag(kFlagCloseRequested, true);
    agreed->SetDocFlag(kFlagCloseRequested, true);
    // One answer is enough: only the modified drawing asks before closing, and the marked but
    // unchanged one closes without a question.
    User().QueueAnswer(platform::DialogResult::Cancel);
    // Closing concerns every marked drawing, so the request names no document and no element.
    EXPECT_EQ(Run(DelayedActionParam::CloseMarked, nullptr, 0), 1);
    const auto open = m_app.GetDocManager()->GetDocuments();
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(open[0], refused);
    EXPECT_EQ(open[1], unmarked);
    // A refusal also removes the mark, so a later request does not ask about this drawing again.
    EXPECT_FALSE(refused->IsFlagSet(kFlagCloseRequested));
}

} // namespace

TEST_F(DelayedActions, FragmentsOpenTheirDrawingOrMakeADetailOfItAndOtherElementsStayAlone) {
    CVek32Doc* host = Open("Plan.grb");
    ASSERT_TRUE(host);
    // A fragment holds the path of another drawing. The second one points to a file that was never
    // created in the temporary folder.
    const ElementId fragment =
        host->GetDrawing().addElement(0, {}, DrawingFragment{{20, 30}, Sample("Flange.grb")});
    const ElementId gone =
        host->GetDrawing().addElement(0, {}, DrawingFragment{{0, 0}, m_tmp.filePath("gone.grb")});
    const ElementId circle = AddCircle(*host, 0);
    ASSERT_NE(fragment, 0u);
    // File names of the open drawings in the order of opening; a drawing not yet saved appears as
    // an empty name.
    const auto documents = [&] {
        QStringList paths;
        for (ui::Document* d : m_app.GetDocManager()->GetDocuments())
            paths << QFileInfo(d->GetPathName()).fileName();
        return paths;
    };
    // Not a fragment, or nothing to open: nothing happens.
    for (int kind :
         {DelayedActionParam::MakeDetail, DelayedActionParam::OpenFragment, DelayedActionParam::EditInPlace})
        EXPECT_EQ(Run(kind, host, circle), 1) << kind;
    EXPECT_EQ(documents(), QStringList{"Plan.grb"});
    EXPECT_EQ(Run(DelayedActionParam::OpenFragment, host, gone), 1);
    EXPECT_EQ(documents(), QStringList{"Plan.grb"});

    EXPECT_EQ(Run(DelayedActionParam::OpenFragment, host, fragment), 1);
    EXPECT_EQ(documents(), QStringList({"Plan.grb", "Flange.grb"}));
    EXPECT_EQ(Run(DelayedActionParam::EditInPlace, host, fragment), 1); // already open: no second one
    EXPECT_EQ(documents(), QStringList({"Plan.grb", "Flange.grb"}));

    // A detail drawing is a new, unnamed drawing holding a copy of the fragment's.
    EXPECT_EQ(Run(DelayedActionParam::MakeDetail, host, fragment), 1);
    ASSERT_EQ(documents().size(), 3);
    auto* detail = dynamic_cast<CVek32Doc*>(m_app.GetDocManager()->GetDocuments().back());
    ASSERT_TRUE(detail);
    EXPECT_TRUE(detail->GetPathName().isEmpty());
    // Flange.grb was opened second, hence index 1. Equal elements show that the detail holds the
    // contents themselves and not a fragment referring to them.
    auto* flange = dynamic_cast<CVek32Doc*>(m_app.GetDocManager()->GetDocuments()[1]);
    EXPECT_EQ(detail->GetDrawing().page(0).elements, flange->GetDrawing().page(0).elements);
}
