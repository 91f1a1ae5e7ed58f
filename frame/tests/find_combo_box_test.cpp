// The find box looks a typed element name up in the active drawing and selects the element.
#include "frame/default_toolbars.h"
#include "frame/find_combo_box.h"
#include "frame/frame_host.h"
#include "frame/frame_runtime_classes.h"
#include "frame/main_frame.h"
#include "kernel_api/documents/kernel_windows.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_doc_template.h"
#include "kernel_api/documents/zr_view.h"
#include "kernel_api/global_container.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/bar_customize.h"
#include "platform/ui/control_tree_exchange.h"
#include "platform/ui/prop_exchange.h"
#include "platform/ui/runtime_classes.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The ids 1 and 2 in this drawing are the ones the tests expect in the selection. The line and the
// circle carry a name, while \"Slot\" is only the content of text 3, so a search for it has to
// miss.
const char kNamed[] = "OSTREL-GRB\n"
                      "version 4\n"
                      "next-id 4\n"
                      "summary 0\n"
                      "layers 0\n"
                      "current 0 0 0 \"\"\n"
                      "variables 0\n"
                      "pages 1\n"
                      "page \"Sheet 1\" 297 210 3\n"
                      "line 1 0 0 0 10 10 130 10 name \"Bore A\"\n"
                      "circle 2 0 3 0 70 40 12.5 name \"Hole 2\"\n"
                      "text 3 0 0 0 10 60 3.5 0 \"Slot\"\n"
                      "end\n";

// Registered with the GlobalContainer in SetUp, so code that asks the application for its active
// document gets the one OpenNamed() stored last, and null until then.
struct ActiveDocument : OstrelServerAppProxy {
    CVek32Doc* GetActiveDocument() override { return document; }
    CVek32Doc* document = nullptr;
};

// Builds a shown frame with a find box, a document manager and a scripted user whose beeps can be
// counted. The edition hook has to stand before the default toolbars are reset and the frame is
// created, since it decides whether there is a find box at all. Tests open the drawing themselves,
// so that the state without a view can be tested too.
struct FindBoxFixture : ::testing::Test {
    void SetUp() override {
        GetFrameHost() = FrameHost{};
        // An edition whose main bar has the Edit tab, and with it the find box.
        GetFrameHost().EditionCode = [] { return 4u; };
        ResetDefaultToolBars();
        auto scripted = std::make_unique<platform::ScriptedUserInteraction>();
        // The raw pointer is kept because ownership moves into scope, which lives as long as the
        // fixture.
        user = scripted.get();
        scope = std::make_unique<platform::ScopedUserInteraction>(std::move(scripted));
        frame = std::make_unique<CMainFrame>();
        ASSERT_TRUE(frame->Create());
        ui::setMainWindow(frame.get());
        frame->mainWidget()->resize(1280, 900);
        frame->mainWidget()->show();
        documents.AddDocTemplate(std::make_unique<CZRDocTemplate>(1));
        // The container is handed a pointer to a fixture member, so TearDown has to take it back
        // before the fixture is destroyed.
        GlobalContainer::Instance().RegisterAppProxy(&application);
        // The box is looked for on all bars and inside their popups. It stays null if no bar has
        // one, so each test asserts it first.
        for (ui::CommandBar* bar : frame->commandBars()->bars())
            if (auto* found = dynamic_cast<CFindComboBox*>(bar->findControl(CFindComboBox::kId, true)))
                box = found;
    }
    void TearDown() override {
        GlobalContainer::Instance().RegisterAppProxy(nullptr);
        // Documents are closed and pending events handled while the frame still exists, because
        // their views live in it.
        documents.CloseAllDocuments();
        QApplication::processEvents();
        frame.reset();
        ui::setMainWindow(nullptr);
        GetFrameHost() = FrameHost{};
        // Runs after the host has been replaced, so toolbars chosen for edition 4 do not stay
        // behind for the next test.
        ResetDefaultToolBars();
    }
    // Writes the drawing to the temporary directory and opens it through the document manager, as
    // an ordinary file would be. The result is null if the document is not a CVek32Doc, so callers
    // assert it.
    CVek32Doc* OpenNamed() {
        QFile file(dir.filePath("named.grb"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kNamed);
        // Closing flushes the text to disk; otherwise the document manager could read an
        // incomplete file.
        file.close();
        auto* document = dynamic_cast<CVek32Doc*>(documents.OpenDocumentFile(file.fileName()));
        // Handling the pending events lets the new view become the active one, without which a
        // search does nothing.
        QApplication::processEvents();
        application.document = document;
        return document;
    }
    void Type(const QString& text) {
        box->comboBox()->setEditText(text);
        // Search() is called directly, so no key press or focus is needed.
        box->Search();
    }

    QTemporaryDir dir;
    ActiveDocument application;
    platform::ScriptedUserInteraction* user = nullptr;
    std::unique_ptr<platform::ScopedUserInteraction> scope;
    std::unique_ptr<CMainFrame> frame;
    CWSDocManager documents;
    CFindComboBox* box = nullptr;
};

} // namespace

TEST_F(FindBoxFixture, AFoundNameSelectsItsElementAndLeadsTheListOnce) {
    ASSERT_TRUE(box) << "the Edit toolbar's control 1251 is the find box";
    CVek32Doc* document = OpenNamed();
    ASSERT_TRUE(document);
    ASSERT_TRUE(ZRGetActiveView());
    // The steps build on each other: beeps are a running total and the found list carries over. A
    // text of blanks is dropped silently. A miss adds one beep and leaves both the selection and
    // the list alone, as \"bore a\" does with element 1. A name found again moves to the front and
    // is not added twice, so the last step turns Hole 2, Bore A into Bore A, Hole 2.
    const struct {
        QString typed;
        std::vector<ZRObjectID> selected;
        size_t beeps;
        QStringList found;
    } steps[] = {
        {"   ", {}, 0, {}},
        {"  Bore A ", {1}, 0, {"Bore A"}},
        {"bore a", {1}, 1, {"Bore A"}}, // names compare case and all
        {"Slot", {1}, 2, {"Bore A"}},   // a text is not a name
        {"Hole 2", {2}, 2, {"Hole 2", "Bore A"}},
        {"Bore A", {1}, 2, {"Bore A", "Hole 2"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.typed.toStdString());
        Type(step.typed);
        EXPECT_EQ(document->GetStoreSelection(), step.selected);
        EXPECT_EQ(user->Beeps().size(), step.beeps);
        EXPECT_EQ(document->GetLastFoundList(), step.found);
        // The box empties itself after a hit, a miss and a blank text alike, and its drop-down
        // list stays empty until the box gets the focus.
        EXPECT_TRUE(box->comboBox()->currentText().isEmpty());
        EXPECT_EQ(box->comboBox()->count(), 0);
    }
    box->comboBox()->lineEdit()->setFocus();
    // Getting the focus fills the drop-down from the document's list of found names, newest first.
    box->OnSetFocus();
    ASSERT_EQ(box->comboBox()->count(), 2);
    EXPECT_EQ(box->comboBox()->itemText(0), "Bore A");
    // Choosing an earlier name from the list searches for it.
    box->comboBox()->setCurrentIndex(1);
    // Qt emits activated only when the user picks an entry, so changing the index in code has to
    // be followed by the signal. Index 1 is Hole 2, which is then searched for and moves to the
    // front of the list.
    emit box->comboBox()->activated(1);
    EXPECT_EQ(document->GetStoreSelection(), std::vector<ZRObjectID>{2});
    EXPECT_EQ(document->GetLastFoundList(), (QStringList{"Hole 2", "Bore A"}));
}

TEST_F(FindBoxFixture, WithoutAnActiveViewNothingIsSearchedAndNothingBeeps) {
    ASSERT_TRUE(box);
    // No drawing has been opened, so there is no view to search in. Unlike a name that is not
    // found, this gives no beep, yet the typed text is still cleared.
    ASSERT_EQ(ZRGetActiveView(), nullptr);
    Type("Bore A");
    EXPECT_TRUE(user->Beeps().empty());
    EXPECT_TRUE(box->comboBox()->currentText().isEmpty());
    box->OnSetFocus();
    EXPECT_EQ(box->comboBox()->count(), 0);
}

// A find box copied to another bar (dragged with Ctrl, a bar duplicated) is a new find box that
// takes the box's members and searches; a layout that names its class gets a find box back,
// whatever the id it was saved under.
TEST_F(FindBoxFixture, ACopyIsAWorkingFindBoxAndALayoutMakesOneByItsClassName) {
    ASSERT_TRUE(box);
    // Registers the frame's classes by name, so that the layout further down can ask for a
    // CFindComboBox.
    for (ui::RuntimeClass& c : FrameRuntimeClasses())
        ui::AddRuntimeClass(std::move(c));
    ui::CommandBar* other = nullptr;
    for (ui::CommandBar* bar : frame->commandBars()->bars())
        if (bar->kind() == ui::CommandBar::Kind::ToolBar && bar != box->parent() && !other)
            other = bar;
    ASSERT_TRUE(other);
    box->setCaption("Find");
    box->comboBox()->addItems({"Bore A", "Hole 2"});
    // \"Bo\" is none of the list's entries, so the copy can only show it if the edit text was
    // copied apart from the items.
    box->comboBox()->setEditText("Bo");

    auto* copy = dynamic_cast<CFindComboBox*>(ui::copyControl(*box, *other, 0));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->id(), CFindComboBox::kId);
    EXPECT_EQ(copy->caption(), "Find");
    EXPECT_EQ(copy->comboBox()->maximumWidth(), CFindComboBox::kWidth);
    EXPECT_TRUE(copy->comboBox()->isEditable());
    ASSERT_EQ(copy->comboBox()->count(), 2);
    EXPECT_EQ(copy->comboBox()->itemText(1), "Hole 2");
    EXPECT_EQ(copy->comboBox()->currentText(), "Bo");
    CVek32Doc* document = OpenNamed();
    ASSERT_TRUE(document);
    // Searching through the copy shows that it is wired up itself and does not merely look like
    // the original.
    copy->comboBox()->setEditText("Hole 2");
    copy->Search();
    EXPECT_EQ(document->GetStoreSelection(), std::vector<ZRObjectID>{2});

    auto stored = ui::PropExchange::forStoring("Bar");
    ui::storeControls(*other, *stored);
    EXPECT_TRUE(stored->toXml().contains("CFindComboBox")) << stored->toXml().toStdString();
    // One control of the combo kind under an id no factory knows, with and without the class.
    for (const bool named : {true, false}) {
        SCOPED_TRACE(named);
        auto layout = ui::PropExchange::forStoring("Bar");
        ui::PropExchange& list = *layout->section("Controls");
        // These are variables and not literals because exchange takes its value by reference, for
        // storing as well as for loading.
        int count = 1, type = 4, id = 7777;
        QString name = CFindComboBox::kClassName;
        list.exchange("Count", count, 0);
        list.section("Control0")->exchange("Type", type, 0);
        list.section("Control0")->exchange("Id", id, 0);
        if (named)
            list.section("Control0")->exchange("Class", name, QString());
        ASSERT_TRUE(ui::loadControls(*other, *ui::PropExchange::fromXml(layout->toXml(), "Bar")));
        // The bar held other controls before, the copy among them, and now holds just the loaded
        // one. Loading replaces what was there, so copy must not be used from here on.
        ASSERT_EQ(other->controlCount(), 1);
        EXPECT_EQ(other->control(0)->id(), 7777u);
        // Without the class name a control is still made under id 7777, but it is not a find box.
        EXPECT_EQ(dynamic_cast<CFindComboBox*>(other->control(0)) != nullptr, named);
    }
}
