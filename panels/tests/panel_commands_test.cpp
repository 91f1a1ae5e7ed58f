// The kernel's drawing commands working the panel as the kernel does.
#include "kernel_api/commands/circle_command.h"
#include "kernel_api/commands/drawing_command_ids.h"
#include "kernel_api/commands/line_command.h"
#include "kernel_api/commands/properties_command.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_tab_view.h"
#include "kernel_api/global_container.h"
#include "kernel_api/kernel_ui_calls.h"
#include "panel_fixture.h"
#include "panels/sys_panel_controls.h"
#include "panels/sys_panel_proxy.h"
#include "panels/syspanel_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

// Each coordinate may be off by 1e-9, because computed end points carry rounding, as when a
// direction is scaled to a fixed length.
void ExpectPoint(DrawingPoint actual, DrawingPoint expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

// Adds to the frame and panel a drawing, a view on it and the panel proxy through which commands
// reach the panel. Tests start a command in the view, then feed it field texts and pointer
// messages.
class PanelCommandTest : public PanelFixture {
protected:
    // The base part runs first because the panel has to exist before a command uses it through the
    // proxy.
    void SetUp() override {
        PanelFixture::SetUp();
        GlobalContainer::Instance().RegisterAppProxy(&GetSysPanelProxy());
        // Elements() reads page 0, so the drawing needs a page before a command runs. A test that
        // replaces the whole drawing has to bring its own page if it draws.
        doc.GetDrawing().addPage(QStringLiteral("Sheet 1"), 297, 210);
    }
    void TearDown() override {
        // The command leaves the view while the proxy, the panel and the frame still exist. Ending
        // one takes its own controls off the panel, so this has to come before the two steps
        // below.
        view.SetCommand(nullptr);
        GlobalContainer::Instance().ResetAppProxy();
        PanelFixture::TearDown();
    }
    // The cast is unchecked and the result is dereferenced, so the id has to be that of a
    // registered edit control.
    CSyspanelEdit& Edit(int id) { return *static_cast<CSyspanelEdit*>(panel->FindRegisteredControl(id)); }
    // What the user does: types into a field and leaves it; the frame routes the command to the
    // view's running command.
    void Commit(int id, const QString& text) {
        // The text goes in before the message, since the command reads the field when the message
        // arrives.
        Edit(id).setEditText(text);
        view.send(ui::msg::Command, static_cast<ui::WParam>(id));
    }
    // The point travels with the message in drawing units, with no conversion from pixels:
    // Click(10, 10) starts a line at exactly {10, 10}.
    void Click(double x, double y, ui::MsgId button = ui::msg::LButtonDown) {
        view.send(button, 0, 0, ViewPoint{0, {x, y}});
    }
    const std::vector<DrawingElement>& Elements() { return doc.GetDrawing().page(0).elements; }

    // Declared before the view, which keeps its address, so the document is also destroyed after
    // the view.
    CVek32Doc doc;
    CZRView view{&doc};
};

TEST_F(PanelCommandTest, ALineTakesItsLengthFromThePanelAndItsDirectionFromThePointer) {
    CLineCommand line(drawcmd::Line);
    ASSERT_EQ(line.RunInView(&view, &doc, 0), 1);
    // The line's own label and check box follow the list.
    EXPECT_EQ(BarIds(), (std::vector<unsigned>{911, 904, 903, 1118, 907, 1119, 909, 0, 0}));
    EXPECT_EQ(panel->CurrentSet(), -1);

    Commit(drawcmd::PanelLength, QStringLiteral("50"));
    Click(10, 10);
    // With the length fixed, the second point only gives the direction. The pointer is 90 above
    // the start, but the line stops at 10 + 50 = 60.
    Click(10, 100);
    ASSERT_EQ(Elements().size(), 1u);
    ExpectPoint(std::get<DrawingLine>(Elements()[0].geometry).start, {10, 10});
    ExpectPoint(std::get<DrawingLine>(Elements()[0].geometry).end, {10, 60});
    EXPECT_EQ(Edit(drawcmd::PanelLength).editText(), QStringLiteral("50"));
    EXPECT_EQ(Edit(drawcmd::PanelAngle).editText(), QStringLiteral("90"));
    EXPECT_EQ(doc.GetDrawing().undoNames().front(), QStringLiteral("Line"));

    // A fixed angle as well: the first point completes the line.
    Commit(drawcmd::PanelAngle, QStringLiteral("180"));
    // The length of 50 is still in force, so at 180 degrees the end lies at 100 - 50 = 50 on x,
    // with y unchanged.
    Click(100, 100);
    ASSERT_EQ(Elements().size(), 2u);
    ExpectPoint(std::get<DrawingLine>(Elements()[1].geometry).end, {50, 100});

    // Each line is an undo step of its own, so undoing two steps removes both; the return value is
    // the number undone.
    EXPECT_EQ(doc.GetDrawing().undo(2), 2);
    EXPECT_TRUE(Elements().empty());
}

TEST_F(PanelCommandTest, AWrongNumberGivesItsMessageAndTheLineKeepsTheOldValue) {
    CLineCommand line(drawcmd::Line);
    line.RunInView(&view, &doc, 0);
    Commit(drawcmd::PanelLength, QStringLiteral("20"));
    // A blank between the digits makes the text no number. The command puts 20 back in the field
    // instead of reading 2 or 20 from it.
    Commit(drawcmd::PanelLength, QStringLiteral("2 0"));
    // A count of one also shows that the valid 20 before it raised no message.
    ASSERT_EQ(answers->Asked().size(), 1u);
    EXPECT_EQ(answers->Asked()[0].icon, platform::MessageIcon::Warning);
    EXPECT_EQ(Edit(drawcmd::PanelLength).editText(), QStringLiteral("20"));
    Click(0, 0);
    // The pointer is only 1 away, so an end at x = 20 can only come from the length that was kept.
    Click(1, 0);
    ASSERT_EQ(Elements().size(), 1u);
    ExpectPoint(std::get<DrawingLine>(Elements()[0].geometry).end, {20, 0});
}

TEST_F(PanelCommandTest, AVariableNameOnThePanelGivesTheLineItsValue) {
    doc.GetDrawing().setVariable(QStringLiteral("width"), 30);
    CLineCommand line(drawcmd::Line);
    line.RunInView(&view, &doc, 0);
    Commit(drawcmd::PanelLength, QStringLiteral("width"));
    // The field goes on showing the name, not the 30 it stands for.
    EXPECT_EQ(Edit(drawcmd::PanelLength).editText(), QStringLiteral("width"));
    Click(0, 0);
    // One unit straight down gives the direction, and the variable gives the length: 0 - 30 = -30.
    Click(0, -1);
    ASSERT_EQ(Elements().size(), 1u);
    ExpectPoint(std::get<DrawingLine>(Elements()[0].geometry).end, {0, -30});
}

TEST_F(PanelCommandTest, ACircleShowsItsControlsAndTakesItsRadiusFromASecondPointOrThePanel) {
    CCircleCommand circle(drawcmd::Circle);
    ASSERT_EQ(circle.RunInView(&view, &doc, 0), 1);
    for (int id : {drawcmd::PanelLayer, drawcmd::PanelColour, drawcmd::PanelLineType, drawcmd::PanelLength})
        EXPECT_NE(panel->findControl(static_cast<unsigned>(id)), nullptr) << id;
    Click(50, 50);
    // The offsets 3 and 4 give a distance of exactly 5, so the circle can be compared without a
    // tolerance.
    Click(53, 54);
    ASSERT_EQ(Elements().size(), 1u);
    EXPECT_EQ(std::get<DrawingCircle>(Elements()[0].geometry), (DrawingCircle{{50, 50}, 5}));
    EXPECT_EQ(Edit(drawcmd::PanelLength).editText(), QStringLiteral("5"));

    // A decimal comma is accepted, giving 12.5. Now that the radius is fixed, the single click
    // below completes a circle.
    Commit(drawcmd::PanelLength, QStringLiteral("12,5"));
    Click(100, 100);
    ASSERT_EQ(Elements().size(), 2u);
    EXPECT_EQ(std::get<DrawingCircle>(Elements()[1].geometry).radius, 12.5);
    EXPECT_EQ(doc.GetDrawing().undoNames().front(), QStringLiteral("Circle"));

    Click(0, 0, ui::msg::RButtonDown); // ends the command
    EXPECT_EQ(view.GetCommand(), nullptr);
    // With no command in the view the click has no receiver, so the count stays at 2.
    Click(10, 10);
    EXPECT_EQ(Elements().size(), 2u);
}

// What the user does on a list: picks the entry.
void Pick(QComboBox* combo, int index) {
    // Setting the index from code does not emit activated, which Qt keeps for choices made by the
    // user, so the signal is emitted by hand afterwards.
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

TEST_F(PanelCommandTest, LayerColourAndLineTypeChosenOnThePanelReachTheElementsAndTheFile) {
    // Assigning a new drawing drops the page made in SetUp, hence the page pushed here. The
    // current layer is 1, so the first check can tell it from the default 0.
    DrawingContent content;
    content.layers = DefaultLayers();
    content.current.layer = 1;
    content.pages.push_back({"Sheet 1", 297, 210, {}});
    doc.GetDrawing() = Drawing(content);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chosen.grb"));

    CLineCommand line(drawcmd::Line);
    ASSERT_EQ(line.RunInView(&view, &doc, 0), 1);
    auto* layers = static_cast<CLayersComboBox*>(panel->FindRegisteredControl(drawcmd::PanelLayer));
    auto* types = static_cast<CLineTypeComboBox*>(panel->FindRegisteredControl(drawcmd::PanelLineType));
    auto* colour = static_cast<CColorPopupControl*>(panel->FindRegisteredControl(drawcmd::PanelColour));
    // The command starts with the drawing's layers and its current layer.
    ASSERT_EQ(layers->comboBox()->count(), int(DefaultLayers().size()));
    EXPECT_EQ(layers->comboBox()->currentText(), "Thin lines");
    EXPECT_EQ(types->comboBox()->currentIndex(), 0);

    // Entries are found by the layer number they carry as item data, because a layer's position in
    // the list need not equal its number.
    Pick(layers->comboBox(), layers->comboBox()->findData(3));
    Pick(types->comboBox(), 1);
    colour->onExecute();
    ASSERT_NE(colour->Dialog(), nullptr);
    colour->Dialog()->StandardList()->setCurrentRow(1); // red
    Click(0, 0);
    Click(50, 0);
    // Ends the line, so that the circle starts from the style the line left behind.
    Click(0, 0, ui::msg::RButtonDown);

    CCircleCommand circle(drawcmd::Circle);
    ASSERT_EQ(circle.RunInView(&view, &doc, 0), 1);
    EXPECT_EQ(layers->comboBox()->currentText(), "Dimensions"); // as the line was made
    // Only the layer changes here. Colour 1 and the dashed type carry over from the line, which
    // gives the circle {2, 1, Dashed} beside the line's {3, 1, Dashed}.
    Pick(layers->comboBox(), layers->comboBox()->findData(2));
    Click(100, 100);
    Click(105, 100);
    ASSERT_EQ(Elements().size(), 2u);
    EXPECT_EQ(Elements()[0].style, (ElementStyle{3, 1, LineStyle::Dashed}));
    EXPECT_EQ(Elements()[1].style, (ElementStyle{2, 1, LineStyle::Dashed}));

    ASSERT_TRUE(doc.OnSaveDocument(path));
    // A second document reads the file, so the comparison rests on what was written and not on
    // what the first one holds in memory.
    CVek32Doc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(path));
    const DrawingContent& back = reopened.GetDrawing().content();
    EXPECT_EQ(back.pages[0].elements, Elements());
    EXPECT_EQ(back.layers, DefaultLayers());
    // The current style is saved too, and it is the last one chosen, not the layer 1 the drawing
    // began with.
    EXPECT_EQ(back.current, (ElementStyle{2, 1, LineStyle::Dashed}));
}

TEST_F(PanelCommandTest, AStartingCommandEndsTheRunningOneAndReadsOnlyNumbersAsNumbers) {
    CLineCommand line(drawcmd::Line);
    CCircleCommand circle(drawcmd::Circle);
    line.RunInView(&view, &doc, 0);
    // Kept for comparison only: starting the circle ends this run, so the pointer must not be
    // followed afterwards.
    ZRCmdMsg* first = view.GetCommand();
    circle.RunInView(&view, &doc, 0);
    ASSERT_NE(view.GetCommand(), nullptr);
    EXPECT_NE(view.GetCommand(), first);
    EXPECT_EQ(view.GetCommand()->GetCommandID(), drawcmd::Circle);
    // The layer control holds a layer number: the circle's radius does not come from it.
    EXPECT_EQ(view.send(ui::msg::Command, drawcmd::PanelLayer), 0);
}

// The idle pass puts integers into the layer and colour lists as the kernel does: the lists take
// them, so a drawing with no command running shows its layers.
TEST_F(PanelCommandTest, TheKernelsIntegersReachTheLayerAndColourLists) {
    DrawingContent content;
    content.layers = DefaultLayers();
    doc.GetDrawing() = Drawing(content);
    auto* layers = static_cast<CLayersComboBox*>(panel->FindRegisteredControl(drawcmd::PanelLayer));
    auto* colour = static_cast<CColorPopupControl*>(panel->FindRegisteredControl(drawcmd::PanelColour));
    const struct {
        int layer, colour;
        const char* layerName;
    } cases[] = {{0, 0, "Main"}, {3, 42, "Dimensions"}};
    // Both cases use the same two controls, so the second also shows that new integers replace the
    // ones already there.
    for (const auto& c : cases) {
        set_syspanel_int(&doc, drawcmd::PanelLayer, c.layer);
        set_syspanel_int(&doc, drawcmd::PanelColour, c.colour);
        ASSERT_EQ(layers->comboBox()->count(), int(DefaultLayers().size())) << c.layerName;
        EXPECT_EQ(layers->comboBox()->currentText(), c.layerName);
        EXPECT_EQ(layers->Value(), c.layer);
        EXPECT_EQ(std::get<int>(colour->GetData()), c.colour) << c.layerName;
    }
}

// The commands' own controls on the first manipulator panel.
class OwnControlsTest : public PanelCommandTest {
protected:
    // A starting command appends its own controls, so this is the newest one. Call it after
    // RunInView and before anything else is added to the panel.
    ui::Control* Last() const { return panel->control(panel->controlCount() - 1); }
};

TEST_F(OwnControlsTest, TheCirclesDiameterFieldSetsTheRadiusOnEnterAndGoesWithTheCommand) {
    // The typing below goes through the keyboard focus, which needs a visible window.
    ShowFrame();
    CCircleCommand circle(drawcmd::Circle);
    circle.RunInView(&view, &doc, 0);
    auto* diameter = dynamic_cast<CManipPanelEdit*>(Last());
    ASSERT_NE(diameter, nullptr);
    const int at = panel->indexOf(diameter);
    EXPECT_TRUE(panel->control(at - 1)->beginGroup()); // its label opens the group
    EXPECT_EQ(panel->control(at - 1)->caption(), QStringLiteral("Diameter"));

    QLineEdit* line = diameter->editWindow()->lineEdit();
    line->setFocus();
    // Selects the old text so that the typed digits replace it instead of joining it.
    line->selectAll();
    QTest::keyClicks(line, QStringLiteral("40"));
    EXPECT_TRUE(Elements().empty()); // typing alone draws nothing
    // Return commits the field: a diameter of 40 becomes a radius of 20 in the panel's length
    // field, and the next click needs no second point.
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(Edit(drawcmd::PanelLength).editText(), QStringLiteral("20"));
    Click(30, 30);
    ASSERT_EQ(Elements().size(), 1u);
    EXPECT_EQ(std::get<DrawingCircle>(Elements()[0].geometry), (DrawingCircle{{30, 30}, 20}));

    // A radius from the panel shows as its diameter.
    Commit(drawcmd::PanelLength, QStringLiteral("7"));
    EXPECT_EQ(diameter->editText(), QStringLiteral("14"));

    const int count = panel->controlCount();
    Click(0, 0, ui::msg::RButtonDown);
    // Two controls go, the field and its label. The pointer to the field is only looked up after
    // this, not followed.
    EXPECT_EQ(panel->controlCount(), count - 2);
    EXPECT_EQ(panel->indexOf(diameter), -1);
}

TEST_F(OwnControlsTest, TheLinesCheckBoxKeepsItToTheNearestAxis) {
    CLineCommand line(drawcmd::Line);
    line.RunInView(&view, &doc, 0);
    auto* axis = dynamic_cast<CManipPanelCheckBox*>(Last());
    ASSERT_NE(axis, nullptr);
    axis->checkBox()->click();
    Click(10, 10);
    // The offsets are 30 and 4, so the x axis is nearer. The line keeps the full distance to the
    // pointer, the root of 916 or about 30.27, and ends near x = 40.27 instead of 40.
    Click(40, 14);
    Click(10, 10);
    // Offsets 2 and -40 favour the y axis. The length is the root of 1604, about 40.05, so the
    // line ends near y = -30.05.
    Click(12, -30);
    ASSERT_EQ(Elements().size(), 2u);
    ExpectPoint(std::get<DrawingLine>(Elements()[0].geometry).end, {10 + std::hypot(30.0, 4.0), 10});
    ExpectPoint(std::get<DrawingLine>(Elements()[1].geometry).end, {10, 10 - std::hypot(2.0, 40.0)});
}

} // namespace

namespace {

TEST_F(OwnControlsTest, PropertiesShowThePickedElementsPageAndEachChangeIsOneUndoStep) {
    const ElementId id = doc.GetDrawing().addElement(0, {}, DrawingCircle{{50, 50}, 10});
    CPropertiesCommand properties(drawcmd::Properties);
    ASSERT_EQ(properties.RunInView(&view, &doc, 0), 1);
    // What the view runs is a separate run object, not the command declared above, and the page
    // belongs to that run.
    auto* run = dynamic_cast<CPropertiesRun*>(view.GetCommand());
    ASSERT_NE(run, nullptr);
    Click(200, 200); // nothing there
    EXPECT_TRUE(doc.GetStoreSelection().empty());
    // The circle's right edge is at 50 + 10 = 60, so this point is 1 outside it and is picked only
    // because the pick allows some distance.
    Click(61, 50); // on the circle's box
    EXPECT_EQ(doc.GetStoreSelection(), std::vector<ZRObjectID>{id});
    ASSERT_NE(run->Page(), nullptr);
    EXPECT_EQ(run->Page()->Caption(), doc.GetDisplayName(id));
    // Counted after the circle was added, so that only changes made through the page are measured.
    const int steps = doc.GetDrawing().undoNames().size();
    run->Page()->Field(2)->setValue(15); // the radius
    EXPECT_EQ(std::get<DrawingCircle>(doc.GetObjectByID(id)->geometry).radius, 15);
    EXPECT_EQ(doc.GetDrawing().undoNames().size(), steps + 1);
    run->Page()->Field(2)->setValue(0); // no circle of no radius: refused
    EXPECT_EQ(std::get<DrawingCircle>(doc.GetObjectByID(id)->geometry).radius, 15);
    // One undo leads from 15 straight back to 10, which shows that the refused 0 left no step
    // behind.
    doc.GetDrawing().undo();
    EXPECT_EQ(std::get<DrawingCircle>(doc.GetObjectByID(id)->geometry).radius, 10);
}

} // namespace
