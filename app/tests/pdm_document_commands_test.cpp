// Saving drawings into the folder-backed PDM repository (1765, 1093, 1657) and the material from
// its catalogue (9131).
#include "app/app_command_ids.h"
#include "app/pdm_document_commands.h"
#include "app/tests/folder_pdm_program.h"
#include "platform/core/texts.h"

#include <QFileInfo>

namespace {

// The chooser also records whether the kernel's PDM save-as flag was on while it was asked.
class FlagWatchingUser : public platform::ScriptedUserInteraction {
public:
    // The flag is sampled before the base class answers, so the entry shows its state while the
    // dialog is up, not after the command has put it back.
    QString ChooseFile(const platform::FileChooserRequest& request) override {
        flagWhileAsked.push_back(g_fSaveAsCartulaDocument);
        return platform::ScriptedUserInteraction::ChooseFile(request);
    }
    // Holds one entry per chooser shown, in order, so its size also serves as the number of
    // save-as dialogs.
    std::vector<bool> flagWhileAsked;
};

// Adds a second interaction scope on top of the base fixture. As a member of the derived class it
// is built after the base's members and destroyed before them.
class PdmDocuments : public FolderPdmProgram {
protected:
    PdmDocuments() : m_watching(std::make_unique<FlagWatchingUser>()) {}
    // The cast is unchecked. It holds because the constructor puts a FlagWatchingUser into
    // m_watching; a test that needs another user type must not go through here.
    FlagWatchingUser& Watching() { return static_cast<FlagWatchingUser&>(m_watching.Service()); }
    // A drawing placing the given files as fragments, with the given text variables
    // (name, flags).
    QString Write(const QString& name, const QStringList& placed,
                  const std::vector<std::pair<QString, int>>& variables = {}) {
        // The ids have to agree across the text: the line takes 1 and the fragments take 2
        // onwards. With two placed files the fragments are 2 and 3, so next-id is 4.
        QString text = QStringLiteral("OSTREL-GRB\nversion 3\nnext-id %1\nsummary 0\nlayers 1\n"
                                      "layer 0 \"Main\" 0 0 0\ncurrent 0 0 0 \"\"\nvariables %2\n")
                           .arg(placed.size() + 2)
                           .arg(variables.size());
        for (const auto& [variable, flags] : variables)
            text += QStringLiteral("variable \"%1\" 1 %2 0 \"\"\n").arg(variable).arg(flags);
        // The page's element count is the line plus the fragments, 3 for two placed files, and
        // must match the element rows written below.
        text += QStringLiteral("pages 1\npage \"Sheet 1\" 297 210 %1\n").arg(placed.size() + 1);
        text += QStringLiteral("line 1 0 0 0 0 0 10 10\n");
        for (int i = 0; i < placed.size(); ++i)
            text += QStringLiteral("fragment %1 0 0 0 5 5 \"%2\"\n").arg(i + 2).arg(placed[i]);
        text += QStringLiteral("end\n");
        const QString path = m_tmp.filePath(name);
        // Names such as "work/A.grb" carry a folder that a fresh temporary directory does not have
        // yet.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // Nothing closes the file explicitly; the QFile flushes and closes when it leaves scope,
        // so the caller can open the returned path at once.
        file.write(text.toUtf8());
        return path;
    }
    QString Local(const QString& relative) const { return m_tmp.filePath("local/" + relative); }

    platform::ScopedUserInteraction m_watching;
};

} // namespace

TEST_F(PdmDocuments, ADrawingThePdmHoldsAlreadyIsNotAddedAgain) {
    PdmModeOn();
    CVek32Doc* plan = Open(Write("Plan.grb", {}));
    ASSERT_TRUE(plan);
    // The handle alone ties the drawing to the PDM document here. Without it the two commands
    // below would treat the drawing as new and ask for a name.
    plan->SetCartulaHandle(m_pdm->HandleOf("Plan.grb"));
    for (int (*command)(CVek32Doc*) : {SaveIntoRepository, SaveAsWithPdm}) {
        EXPECT_EQ(command(plan), 1);
        EXPECT_TRUE(Watching().AskedFiles().empty()) << "no add dialog";
    }
    // Its save is its own, never a silent "saved".
    plan->SetModifiedFlag(true);
    // The modified flag was set just before, so its being cleared shows that a real save ran, as a
    // mere return value of 1 would not.
    EXPECT_EQ(SaveWithPdm(plan), 1);
    EXPECT_FALSE(plan->IsModified());
    EXPECT_TRUE(Watching().AskedFiles().empty());
    EXPECT_FALSE(plan->IsFlagSet(0x200));
}

TEST_F(PdmDocuments, WithoutThePdmLayerTheProductTakesTheDrawingThroughItsSaveAs) {
    ASSERT_FALSE(Tessel().IsIntegrationOn());
    CVek32Doc* plain = Open(Write("Plain.grb", {}));
    ASSERT_TRUE(plain);
    // One file is queued for two calls. The first call uses it up, and the second finds no answer,
    // which counts as a cancelled chooser.
    Watching().QueueFile(m_tmp.filePath("Saved.grb"));
    EXPECT_EQ(SaveIntoRepository(plain), 1);
    // A single true entry means one chooser with the flag on. The check after it, and the one
    // after the cancelled call, show that both ways out turn the flag off again.
    ASSERT_EQ(Watching().flagWhileAsked, std::vector<bool>{true});
    EXPECT_FALSE(g_fSaveAsCartulaDocument);
    EXPECT_TRUE(QFileInfo::exists(m_tmp.filePath("Saved.grb")));
    EXPECT_EQ(SaveIntoRepository(plain), 1) << "cancelled";
    EXPECT_FALSE(g_fSaveAsCartulaDocument);

    // A drawing that places files is offered the converter first.
    CVek32Doc* placing = Open(Write("Placing.grb", {Sample("Flange.grb")}));
    ASSERT_TRUE(placing);
    // Only No goes on to the ordinary save-as. No file is queued for it, so that chooser is
    // cancelled, and the command still returns 1.
    const struct {
        platform::DialogResult answer;
        std::size_t choosers; // save-as dialogs shown
    } cases[] = {
        {platform::DialogResult::Yes, 0},
        {platform::DialogResult::Cancel, 0},
        {platform::DialogResult::No, 1},
    };
    for (const auto& c : cases) {
        // The flag list is emptied for each case, while the message boxes keep adding up and are
        // compared with the count taken here.
        Watching().flagWhileAsked.clear();
        const std::size_t asked = Watching().Asked().size();
        Watching().QueueAnswer(c.answer);
        EXPECT_EQ(SaveIntoRepository(placing), 1);
        ASSERT_EQ(Watching().Asked().size(), asked + 1);
        EXPECT_TRUE(
            Watching().Asked().back().text.startsWith(QString::fromUtf16(u"Документ содержит ссылки")));
        EXPECT_EQ(Watching().flagWhileAsked.size(), c.choosers)
            << platform::AnswerName(c.answer).toStdString();
    }
}

TEST_F(PdmDocuments, TheRepositoryTakesANewDrawingUnderTheChosenName) {
    PdmModeOn();
    CVek32Doc* plan = Open(Write("work/Drawing.grb", {}));
    ASSERT_TRUE(plan);
    QDir().mkpath(Local("Parts"));
    // The folder has to exist first, and the name is given without an extension on purpose, to see
    // it completed to "Parts/Bracket.grb".
    Watching().QueueFile(Local("Parts/Bracket"));
    EXPECT_EQ(SaveIntoRepository(plan), 1);
    ASSERT_FALSE(Watching().AskedFiles().empty());
    // Only the file name is carried over: "work/Drawing.grb" is proposed directly under the local
    // folder, without "work".
    EXPECT_EQ(Watching().AskedFiles().back().proposed, Local("Drawing.grb"))
        << "the add dialog names the drawing";
    EXPECT_EQ(plan->GetPathName(), Local("Parts/Bracket.grb")) << "a name without extension gets \".grb\"";
    EXPECT_TRUE(QFileInfo(Local("Parts/Bracket.grb")).isFile());
    EXPECT_EQ(plan->GetTesselReference(), 1);
    const auto copy = Tessel().FindFile(Local("Parts/Bracket.grb"));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetState(), 2) << "taken for editing";
}

TEST_F(PdmDocuments, ANameThatLeavesTheRepositoryOrASaveThatFailsChangesNothing) {
    PdmModeOn();
    CVek32Doc* plan = Open(Write("work/Drawing.grb", {}));
    ASSERT_TRUE(plan);
    const QString own = plan->GetPathName();
    // "../x.grb": the add dialog's answer outside the local folder.
    Watching().QueueFile(m_tmp.filePath("x.grb"));
    // The message gives the answer relative to the local folder. "x.grb" lies one level above
    // "local", hence "../x.grb".
    EXPECT_EQ(SaveIntoRepository(plan), 1);
    ASSERT_FALSE(Watching().Asked().empty());
    EXPECT_TRUE(Watching().Asked().back().text.contains("../x.grb"));
    EXPECT_FALSE(QFileInfo::exists(m_tmp.filePath("x.grb")));
    EXPECT_EQ(plan->GetPathName(), own);

    // A folder where the file should go: the save fails, the copy goes back, the drawing stays.
    QDir().mkpath(Local("Taken.grb"));
    Watching().QueueFile(Local("Taken.grb"));
    EXPECT_EQ(SaveIntoRepository(plan), 1);
    EXPECT_EQ(plan->GetPathName(), own);
    EXPECT_EQ(plan->GetTesselReference(), 0);
    // Either outcome counts as released: the product no longer knows the file, or it knows it in a
    // state other than 2, the one a copy taken for editing has.
    const auto copy = Tessel().FindFile(Local("Taken.grb"));
    EXPECT_TRUE(!copy || copy->GetState() != 2) << "released";

    // A product fault is reported and ends the command.
    m_pdm->FailAt("AddFileAs");
    // Taken after the earlier failures have added their own messages, so the check below sees
    // exactly one new report.
    const std::size_t asked = Watching().Asked().size();
    Watching().QueueFile(Local("Other.grb"));
    EXPECT_EQ(SaveIntoRepository(plan), 1);
    EXPECT_EQ(Watching().Asked().size(), asked + 1);
    EXPECT_EQ(plan->GetPathName(), own);
}

TEST_F(PdmDocuments, LinkedDrawingsWithAbsoluteLinksAreListedThenAskedOnce) {
    PdmModeOn();
    const QString x = Write("elsewhere/X.grb", {});
    const QString y = Write("elsewhere/Y.grb", {});
    // A itself has relative links only. The absolute ones sit one level down, in B and C, so they
    // are found only if the check follows the links of the linked drawings.
    Write("work/B.grb", {x});
    Write("work/C.grb", {y, "B.grb"}); // a relative link is no problem
    CVek32Doc* a = Open(Write("work/A.grb", {"B.grb", "C.grb"}));
    ASSERT_TRUE(a);
    Watching().QueueAnswer(platform::DialogResult::No);
    EXPECT_EQ(SaveIntoRepository(a), 1);
    ASSERT_EQ(Watching().Asked().size(), 1u);
    EXPECT_EQ(Watching().Asked()[0].text, platform::LoadText(42428));
    EXPECT_EQ(Watching().Asked()[0].defaultButton, 1) << "No is the default";
    EXPECT_TRUE(Watching().AskedFiles().empty()) << "No: no add dialog";
    std::vector<QString> listed;
    for (const auto& [key, error] : a->GetErrorCont()->Errors())
        listed.push_back(error.message);
    // B is reached twice, from A and again through C, yet its link is expected once. The
    // comparison also fixes the order, B before C.
    const std::vector<QString> expected = {platform::LoadText(42429).arg("B.grb", x),
                                           platform::LoadText(42429).arg("C.grb", y)};
    EXPECT_EQ(listed, expected);
}

TEST_F(PdmDocuments, TheCatalogueMaterialFillsTheDrawingsMaterialVariables) {
    PdmModeOn();
    // The third case shows the flag's effect: a variable written with flag 1 keeps its empty text,
    // though the identifier variable is still added. With "Brass L63" there is no identifier, so
    // no such variable appears.
    const struct {
        unsigned choice; // menu entry: 1 "Steel 45", 3 "Brass L63" (no identifier), 0 none
        std::vector<std::pair<QString, int>> variables;
        std::map<QString, QString> expected;
    } cases[] = {
        {1,
         {{QString::fromUtf16(u"$Материал2"), 0}, {QString::fromUtf16(u"$Материал4"), 0}},
         {{QString::fromUtf16(u"$Материал2"), "Steel 45"},
          {QString::fromUtf16(u"$Материал4"), "7.85"},
          {"$MaterialCartulaId", "M-045"}}},
        {3, {{QString::fromUtf16(u"$Материал2"), 0}}, {{QString::fromUtf16(u"$Материал2"), "Brass L63"}}},
        {1,
         {{QString::fromUtf16(u"$Материал3"), 1}},
         {{QString::fromUtf16(u"$Материал3"), ""}, {"$MaterialCartulaId", "M-045"}}},
        {0, {{QString::fromUtf16(u"$Материал2"), 0}}, {{QString::fromUtf16(u"$Материал2"), ""}}},
    };
    // Gives each case its own file, M1.grb to M4.grb, and names the case when a check fails.
    int n = 0;
    for (const auto& c : cases) {
        CVek32Doc* doc = Open(Write(QStringLiteral("M%1.grb").arg(++n), {}, c.variables));
        ASSERT_TRUE(doc);
        // However many variables change, the command may add one undo step. The first case fills
        // two and creates a third, all in that one step; choice 0 adds none.
        const std::size_t steps = doc->GetDrawing().undoNames().size();
        Watching().QueuePopupChoice(c.choice);
        EXPECT_EQ(TakeMaterialFromCatalogue(doc), 1);
        std::map<QString, QString> got;
        for (int i = 0; i < doc->GetVarCount(); ++i)
            got[doc->GetVar(i)->name] = doc->GetVar(i)->text;
        EXPECT_EQ(got, c.expected) << n;
        EXPECT_EQ(doc->GetDrawing().undoNames().size(), steps + (c.choice ? 1 : 0)) << n;
    }
    // Without full access the drawing keeps its material; the command shows disabled.
    CVek32Doc* locked = Open(Write("Locked.grb", {}, {{QString::fromUtf16(u"$Материал2"), 0}}));
    locked->SetAccessPermission(1);
    EXPECT_FALSE(CanTakeMaterial(locked));
    // This choice stays in the queue. It is there so that a menu shown by mistake would get an
    // answer and change the drawing.
    Watching().QueuePopupChoice(1);
    EXPECT_EQ(TakeMaterialFromCatalogue(locked), 1);
    // The four popups are those of the cases above, including the one answered with 0; a fifth
    // would mean the locked drawing had been offered the menu.
    EXPECT_EQ(Watching().Popups().size(), 4u) << "not asked";
}

TEST_F(PdmDocuments, TheCommandsAreEnabledByThePdmAndTheDocument) {
    CVek32Doc* doc = Open(Write("Plan.grb", {}));
    ASSERT_TRUE(doc);
    EXPECT_TRUE(CanSaveIntoRepository(doc)) << "the product is there";
    EXPECT_FALSE(CanTakeMaterial(doc)) << "the catalogue needs the PDM layer";
    EXPECT_FALSE(CanSaveIntoRepository(nullptr));
    // From here one condition changes at a time on the same document, so the order of the steps
    // matters: the handle disables the save, and turning the layer on enables it again.
    doc->SetCartulaHandle(m_pdm->HandleOf("Plan.grb"));
    EXPECT_FALSE(CanSaveIntoRepository(doc)) << "a PDM document without the layer";
    PdmModeOn();
    EXPECT_TRUE(CanSaveIntoRepository(doc));
    EXPECT_TRUE(CanTakeMaterial(doc));
    // The link id outweighs the rest: the layer is on and the handle is set, yet both commands
    // become unavailable.
    doc->SetEmbeddedLinkID(5);
    EXPECT_FALSE(CanSaveIntoRepository(doc)) << "embedded in another";
    EXPECT_FALSE(CanTakeMaterial(doc));
}
