// The variables pane: the editor window fills it, shows the active drawing's variables and edits
// them one undo step at a time.
#include "kernel_api/documents/undo_commands.h"
#include "kernel_api/documents/variable_editor.h"
#include "kernel_api/documents/vek32_doc.h"
#include "panel_fixture.h"
#include "panels/variables_window.h"

#include <QTableWidget>

namespace {

// Holds two open documents with different variables and a shown pane. Table rows follow the order
// in which the variables were set: length is row 0 and hole is row 1.
class VariablesPaneTest : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        doc.GetDrawing().setVariable(QStringLiteral("length"), 120);
        doc.GetDrawing().setVariable(QStringLiteral("hole"), 12);
        other.GetDrawing().setVariable(QStringLiteral("width"), 40);
        ASSERT_TRUE(pane.createChild(frame.get(), 1017, QStringLiteral("STATIC"), false));
        pane.widget()->resize(200, 150);
        ShowFrame();
        // Showing the pane is what creates the editor, so Table() is usable from here on.
        pane.widget()->show();
    }
    // Tests compare this with a count taken beforehand, so steps left over from preparing the
    // drawing do not matter.
    qsizetype Steps() const { return doc.GetDrawing().undoNames().size(); }
    CVariableEditorWnd* Editor() const { return dynamic_cast<CVariableEditorWnd*>(pane.EditorWindow()); }
    // Gives null while the pane has no editor, which lets a test check for one before using the
    // table.
    QTableWidget* Table() const { return Editor() ? Editor()->Table() : nullptr; }
    QStringList Column(int column) const {
        QStringList texts;
        for (int row = 0; row < Table()->rowCount(); ++row)
            texts << Table()->item(row, column)->text();
        return texts;
    }
    // Column 1 holds the values. Changing the item's text raises the table's change signal, just
    // as a finished edit in the cell does.
    void Type(int row, const QString& text) { Table()->item(row, 1)->setText(text); }

    CVek32Doc doc;
    CVek32Doc other;
    // Declared last and so destroyed first, while the documents its editor may still show exist.
    CVariablesWnd pane;
};

TEST_F(VariablesPaneTest, EditorComesWithTheFirstShowingAndFillsThePane) {
    ASSERT_NE(Table(), nullptr);
    EXPECT_EQ(Table()->parentWidget(), pane.widget());
    EXPECT_EQ(Table()->geometry(), pane.widget()->rect());
    // Resizing sends the pane a size message, and the editor must follow to the same 320 by 90.
    pane.widget()->resize(320, 90);
    EXPECT_EQ(Table()->geometry(), QRect(0, 0, 320, 90));
}

TEST_F(VariablesPaneTest, FollowsTheActiveDocumentAndLetsGoOfAClosedOne) {
    pane.SetDocument(&doc);
    EXPECT_EQ(Column(0), QStringList({"length", "hole"}));
    EXPECT_EQ(Column(1), QStringList({"120", "12"}));
    pane.OnActiveDocumentChanged(&doc, &other);
    EXPECT_EQ(Column(0), QStringList({"width"}));
    pane.OnActiveDocumentChanged(&other, nullptr);
    EXPECT_EQ(Table()->rowCount(), 0);
    {
        // The document dies at the end of this block without any call to the pane, so the editor
        // has to let go of it by itself.
        CVek32Doc closing;
        closing.GetDrawing().setVariable(QStringLiteral("gone"), 1);
        pane.SetDocument(&closing);
        EXPECT_EQ(Table()->rowCount(), 1);
    }
    EXPECT_EQ(Editor()->Document(), nullptr);
    EXPECT_EQ(Table()->rowCount(), 0);
}

// Typing 130 over 120 adds one step. Undo and redo run on the document, not through the pane, yet
// the table must show 120 and then 130 again.
TEST_F(VariablesPaneTest, AnEditIsOneUndoStepAndTheTableFollowsUndoAndRedo) {
    pane.SetDocument(&doc);
    const qsizetype steps = Steps();
    Type(0, QStringLiteral("130"));
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(doc.GetDrawing().content().variables[0].value, 130);
    EXPECT_TRUE(doc.GetDrawing().isModified());
    EXPECT_EQ(undo_group(&doc, 1), 1);
    EXPECT_EQ(Column(1), QStringList({"120", "12"}));
    EXPECT_EQ(Steps(), steps);
    EXPECT_EQ(redo_group(&doc, 1), 1);
    EXPECT_EQ(Column(1), QStringList({"130", "12"}));
}

TEST_F(VariablesPaneTest, TextThatIsNoNumberKeepsTheValueWithAMessage) {
    pane.SetDocument(&doc);
    const qsizetype steps = Steps();
    for (const QString& typed : {QStringLiteral("abc"), QStringLiteral(""), QStringLiteral("1.2.3")}) {
        // Counted anew for each text, so every refused entry must bring exactly one message.
        const std::size_t asked = answers->Asked().size();
        Type(1, typed);
        EXPECT_EQ(answers->Asked().size(), asked + 1) << typed.toStdString();
        EXPECT_EQ(Column(1), QStringList({"120", "12"})) << typed.toStdString();
    }
    Type(1, QStringLiteral("12")); // the same value: no step
    // Covers the three refused texts as well: neither they nor the unchanged 12 may add a step.
    EXPECT_EQ(Steps(), steps);
}

TEST_F(VariablesPaneTest, TextVariablesFollowTheNumbersAndTakeAnyText) {
    DrawingVariable material;
    material.name = QStringLiteral("$material");
    material.kind = DrawingVariable::Text;
    material.text = QStringLiteral("Steel");
    // setVariable returns the variable's index; a negative one would mean it was not taken.
    ASSERT_GE(doc.GetDrawing().setVariable(material), 0);
    pane.SetDocument(&doc);
    EXPECT_EQ(Column(0), QStringList({"length", "hole", "$material"}));
    EXPECT_EQ(Column(1), QStringList({"120", "12", "Steel"}));
    const qsizetype steps = Steps();
    const std::size_t asked = answers->Asked().size();
    // On a number row this text would be refused; here the variable's kind decides that it is
    // stored as typed.
    Type(2, QStringLiteral("abc 12"));
    EXPECT_EQ(answers->Asked().size(), asked) << "no message: a text is a text";
    EXPECT_EQ(doc.GetDrawing().content().variables[2].text, "abc 12");
    EXPECT_EQ(Steps(), steps + 1);
    Type(2, QStringLiteral("abc 12")); // the same text: no step
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(undo_group(&doc, 1), 1);
    EXPECT_EQ(Column(1), QStringList({"120", "12", "Steel"}));
}

} // namespace
