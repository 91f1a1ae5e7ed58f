// The save question before closing, the close-all command and the exit sequence.
#include "app/app_command_handlers.h"
#include "app/ostrel_app.h"
#include "app/server_app_proxy.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_doc_template.h"
#include "kernel_api/drawing/shipped_drawings.h"
#include "kernel_api/global_container.h"
#include "kernel_api/macro_manager.h"
#include "kernel_api/workspace/ws_model.h"
#include "platform/core/program_folder.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/doc_manager.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using platform::DialogResult;

class Macros : public IMacroManager {
public:
    explicit Macros(bool agree) : m_agree(agree) {}
    bool CanSave() override { return m_agree; }

private:
    bool m_agree;
};

// Starts out modified, so there is something to save, and counts the calls in place of showing a
// question. The fixed verdict stands for the user's choice.
class Workspace : public CWorkSpace {
public:
    explicit Workspace(bool agree) : m_agree(agree) { SetModified(true); }
    bool SaveModified() override {
        ++asked;
        return m_agree;
    }
    int asked = 0;

private:
    bool m_agree;
};

// None registers no manager at all, which the cases keep apart from a manager that refuses.
enum class Macro { None, Agrees, Refuses };

struct SaveAllCase {
    const char* label;
    bool skipBit;
    Macro macro;
    DialogResult answer; // to the drawing's save question; None: the drawing is not modified
    int workspace;       // 0 none, 1 agrees, 2 refuses
    bool result;
    int questions; // drawing questions asked
    bool workspaceAsked;
};

class ShutdownTest : public ::testing::Test {
protected:
    ShutdownTest() : m_scope(std::make_unique<platform::ScriptedUserInteraction>()) {
        m_app.GetDocManager()->AddDocTemplate(std::make_unique<CZRDocTemplate>(1));
    }
    // Runs while m_app and the scripted user still exist, so documents left open by a test close
    // before any member is destroyed.
    ~ShutdownTest() override {
        SetMacroManagerInstance(nullptr);
        // Exit lets go of the document manager.
        if (ui::DocManager* manager = m_app.GetDocManager())
            manager->CloseAllDocuments();
        QApplication::processEvents();
    }
    platform::ScriptedUserInteraction& User() {
        return static_cast<platform::ScriptedUserInteraction&>(m_scope.Service());
    }
    // Opens a copy in the temporary directory, so a test that saves never writes to the shipped
    // sample. The added page is what makes the drawing modified. Returns null when the file does
    // not open as a CVek32Doc, so callers assert on it first. QFile::copy does not overwrite: a
    // second call in one test would open the first copy again.
    CVek32Doc* OpenModified() {
        const QString path = m_dir.filePath("Bracket.grb");
        QFile::copy(platform::AppendProgramPath(QStringLiteral("%1/Bracket.grb").arg(kSamplesFolder)), path);
        auto* doc = dynamic_cast<CVek32Doc*>(m_app.GetDocManager()->OpenDocumentFile(path));
        if (doc)
            doc->GetDrawing().addPage(QStringLiteral("Added"), 100, 100);
        return doc;
    }
    std::size_t OpenDocuments() const { return m_app.GetDocManager()->GetDocuments().size(); }

    // Declared before m_app and so destroyed after it: the application has its scripted user for
    // its whole life.
    platform::ScopedUserInteraction m_scope;
    OstrelApp m_app;
    QTemporaryDir m_dir;
};

} // namespace

// Each row fixes who agrees and how far the questions get. A refusal ends the round: when the
// macro manager refuses, the drawing is not asked (0 questions), and when the drawing's question
// is cancelled, the workspace is not asked. The skip bit goes before all of them: its row has a
// refusing manager, a Cancel and a refusing workspace, yet the result is true.
TEST(SaveAllModified, AsksMacrosDocumentsAndWorkspacesInTurn) {
    const SaveAllCase cases[] = {
        {"skip bit: nothing asked", true, Macro::Refuses, DialogResult::Cancel, 2, true, 0, false},
        {"no macro manager is no refusal", false, Macro::None, DialogResult::No, 1, true, 1, true},
        {"macro manager refuses", false, Macro::Refuses, DialogResult::No, 1, false, 0, false},
        {"macro manager agrees", false, Macro::Agrees, DialogResult::No, 1, true, 1, true},
        {"drawing's question cancelled", false, Macro::None, DialogResult::Cancel, 1, false, 1, false},
        {"workspace refuses", false, Macro::None, DialogResult::No, 2, false, 1, true},
        {"nothing modified", false, Macro::None, DialogResult::None, 0, true, 0, false},
    };
    QTemporaryDir dir;
    for (const SaveAllCase& c : cases) {
        SCOPED_TRACE(c.label);
        platform::ScopedUserInteraction scope(std::make_unique<platform::ScriptedUserInteraction>());
        auto& user = static_cast<platform::ScriptedUserInteraction&>(scope.Service());
        OstrelApp app;
        app.GetDocManager()->AddDocTemplate(std::make_unique<CZRDocTemplate>(1));
        if (c.skipBit)
            app.SetCrashFlag(CVek32App::kCrashSkipSave);
        Macros macros(c.macro == Macro::Agrees);
        SetMacroManagerInstance(c.macro == Macro::None ? nullptr : &macros);
        Workspace workspace(c.workspace == 1);
        // In rows with 0 the workspace exists but is not added, so its count has to stay 0.
        if (c.workspace)
            WSGroup().AddWorkSpace(&workspace, false);
        if (c.answer != DialogResult::None) {
            // The directory is shared by all rows, so the row's index goes into the name
            // (case0.grb for the first). The subtraction works because c refers to the array's own
            // element, not a copy.
            const QString path = dir.filePath(QStringLiteral("case%1.grb").arg(&c - cases));
            QFile::copy(platform::AppendProgramPath(QStringLiteral("%1/Bracket.grb").arg(kSamplesFolder)),
                        path);
            auto* doc = dynamic_cast<CVek32Doc*>(app.GetDocManager()->OpenDocumentFile(path));
            ASSERT_NE(doc, nullptr);
            doc->GetDrawing().addPage(QStringLiteral("Added"), 100, 100);
            // Queued before the call, since the answer has to be ready when the question comes up.
            // In the skip bit and refusing macro rows it stays unused.
            user.QueueAnswer(c.answer);
        }

        EXPECT_EQ(app.SaveAllModified(), c.result);
        EXPECT_EQ(static_cast<int>(user.Asked().size()), c.questions);
        EXPECT_EQ(workspace.asked > 0, c.workspaceAsked);

        // The workspace and the macro manager are locals of this pass, so their global
        // registrations must go before the pass ends.
        WSGroup().RemoveWorkSpace(&workspace);
        SetMacroManagerInstance(nullptr);
        for (ui::Document* d : app.GetDocManager()->GetDocuments())
            d->SetModifiedFlag(false);
        app.GetDocManager()->CloseAllDocuments();
        QApplication::processEvents();
    }
}

// The handler returns 1 even when the user cancels, so the open document and its modified flag are
// what show that nothing was closed. The second round answers No to the same question, and the
// document goes.
TEST_F(ShutdownTest, CloseAllWithACancelledQuestionLeavesEveryDocumentOpen) {
    CVek32Doc* doc = OpenModified();
    ASSERT_NE(doc, nullptr);
    User().QueueAnswer(DialogResult::Cancel);
    EXPECT_EQ(app_cmd::OnCloseAll(0), 1);
    EXPECT_EQ(OpenDocuments(), 1u);
    EXPECT_TRUE(doc->IsModified());

    User().QueueAnswer(DialogResult::No);
    app_cmd::OnCloseAll(0);
    // Lets pending events run before the documents are counted.
    QApplication::processEvents();
    EXPECT_EQ(OpenDocuments(), 0u);
}

// No answer is queued: the cleared flag together with an empty list of questions shows the drawing
// was saved directly.
TEST_F(ShutdownTest, SaveAllSavesEveryDrawingWithoutAsking) {
    CVek32Doc* doc = OpenModified();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(app_cmd::OnSaveAll(0), 1);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(User().Asked().empty());
}

namespace {
// The application as the kernel reaches it; counts what reaches it.
class CountingProxy : public OstrelServerAppProxy {
public:
    void OnDocumentClosed(CVek32Doc*) override { ++calls; }
    CVek32Doc* GetActiveDocument() override {
        ++calls;
        return nullptr;
    }
    int calls = 0;
};
} // namespace

// The session container is a singleton, so any session left from earlier is destroyed first. The
// counter covers the whole test, from opening the drawing to the exit, and must still be 0 at the
// end.
TEST_F(ShutdownTest, ExitWithdrawsTheProxyBeforeTheSessionAndTheDocumentsGo) {
    GlobalContainer& session = GlobalContainer::Instance();
    session.DestroySession(false);
    CountingProxy proxy;
    session.RegisterAppProxy(&proxy);
    ASSERT_TRUE(session.PreInitSession(true));
    ASSERT_NE(OpenModified(), nullptr);
    // With the flag cleared, the exit meets no modified drawing.
    m_app.GetDocManager()->GetDocuments().front()->SetModifiedFlag(false);
    // Gives the application an idle event to hold, so that the last check can tell that the exit
    // let go of it.
    m_app.SetIdleEvent(std::make_shared<std::atomic<bool>>(false), {});
    m_app.ExitInstance();
    // The drawing closed after the proxy was withdrawn: nothing of it reached the kernel's side.
    EXPECT_EQ(proxy.calls, 0);
    EXPECT_EQ(m_app.GetDocManager(), nullptr);
    EXPECT_EQ(session.Application(), nullptr);
    EXPECT_EQ(session.SessionPhase(), GlobalContainer::Phase::None);
    EXPECT_TRUE(m_app.IsIdleEventFree());
}

// Takes the active workspace through three states: none, active but without a file, and saved to a
// file. Only the last one is returned.
TEST(AttachedWorkspace, OnlyAnActiveWorkspaceWithAFile) {
    CWorkSpace workspace;
    WSGroup().SetActiveWorkSpace(nullptr);
    EXPECT_EQ(GetAttachedActiveWorkSpace(), nullptr);
    WSGroup().SetActiveWorkSpace(&workspace);
    EXPECT_EQ(GetAttachedActiveWorkSpace(), nullptr);
    QTemporaryDir dir;
    workspace.Create(QStringLiteral("W"));
    ASSERT_TRUE(workspace.SaveAs(dir.filePath(QStringLiteral("w.kws"))));
    EXPECT_EQ(GetAttachedActiveWorkSpace(), &workspace);
    // The group is global and the workspace is a local, so the pointer is withdrawn before the
    // test returns.
    WSGroup().SetActiveWorkSpace(nullptr);
}
