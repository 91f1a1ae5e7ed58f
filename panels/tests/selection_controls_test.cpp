// The panel's selection lists: what they list, what they select and what their pictures show.
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/drafting_tables.h"
#include "kernel_api/drawing/colour_table.h"
#include "kernel_api/drawing/line_types.h"
#include "panel_fixture.h"
#include "panels/panel_runtime_classes.h"
#include "panels/sys_panel_controls.h"
#include "platform/ui/bar_customize.h"
#include "platform/ui/control_tree_exchange.h"
#include "platform/ui/owner_draw_combo.h"
#include "platform/ui/prop_exchange.h"
#include "platform/ui/resource_icons.h"
#include "platform/ui/runtime_classes.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

using namespace syspanel;

namespace {

class SelectionControlsTest : public PanelFixture {
protected:
    // Neither the lookup nor the cast is checked: the id has to be registered and T has to be the
    // control's real class.
    template <class T> T& Control(int id) { return *static_cast<T*>(panel->FindRegisteredControl(id)); }
    QStringList Texts(QComboBox* combo) {
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        return texts;
    }
    // One list entry as the list paints it, on white.
    static QImage PaintItem(const ui::ComboBoxList* list, int item, QSize size = {240, 18}) {
        // A new QImage has undefined pixels, so the fill is what makes blank areas reliably white
        // and two paintings comparable.
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(Qt::black);
        list->drawItem(painter, QRect(QPoint(0, 0), size), item);
        return image;
    }
    // Only an exact match counts, so pixels blended with the background at a shape's edge are not
    // found.
    static bool HasColour(const QImage& image, QColor colour) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == colour)
                    return true;
        return false;
    }
    CVek32Doc doc;
};

// The numbers run 0, 3, 2, so that position and layer number differ: position 1 holds layer 3. A
// control that mixed the two up would select "Axes" when asked for 3.
DrawingContent LayeredContent() {
    DrawingContent content;
    content.layers = {{0, "Main", 0, 0, 0},
                      {3, "Dimensions", 1, DrawingLayer::OwnColour, 0},
                      {2, "Axes", 0, DrawingLayer::NoSnap, 0}};
    content.pages.push_back({"Sheet 1", 297, 210, {}});
    return content;
}

TEST_F(SelectionControlsTest, TheLayerListShowsTheDocumentsLayersInOrderAndKeepsItsValueForAMissingOne) {
    doc.GetDrawing() = Drawing(LayeredContent());
    auto& layers = Control<CLayersComboBox>(CtlLayers);
    // The value is a layer number. Number 3 selects position 1, whose text is "Dimensions".
    ASSERT_TRUE(layers.SetData(&doc, 3));
    EXPECT_EQ(Texts(layers.comboBox()), (QStringList{"Main", "Dimensions", "Axes"}));
    EXPECT_EQ(layers.comboBox()->itemData(2).toInt(), 2);
    EXPECT_EQ(layers.comboBox()->currentText(), "Dimensions");
    EXPECT_EQ(std::get<int>(layers.GetData()), 3);
    // The list is as wide as its widest name plus a fixed 130 pixels, the room beside the names
    // where the layer pictures are drawn.
    EXPECT_EQ(layers.List()->minimumWidth(), layers.List()->MaxItemLength() + 130);
    EXPECT_EQ(layers.List()->MaxItemLength(), layers.List()->fontMetrics().horizontalAdvance("Dimensions"));

    // A missing layer still counts as accepted data. The selection is cleared, yet GetData goes on
    // giving the last layer that was found, 3. Only data of the wrong type, such as the string
    // below, returns false.
    ASSERT_TRUE(layers.SetData(&doc, 9)); // no such layer
    EXPECT_EQ(layers.comboBox()->currentIndex(), -1);
    EXPECT_EQ(std::get<int>(layers.GetData()), 3);
    EXPECT_FALSE(layers.SetData(&doc, QStringLiteral("3")));
}

TEST_F(SelectionControlsTest, ALayerShowsItsColourSquareOnlyWithItsColourFlagAndThePicturesAfterItMoveLeft) {
    DrawingContent content = LayeredContent();
    // Both layers have colour 1 and the no-snap flag. They differ only in the own-colour flag, so
    // any difference to the right of the names comes from that flag.
    content.layers = {{1, "Red", 1, DrawingLayer::OwnColour | DrawingLayer::NoSnap, 0},
                      {2, "Plain", 1, DrawingLayer::NoSnap, 0}};
    doc.GetDrawing() = Drawing(content);
    auto& layers = Control<CLayersComboBox>(CtlLayers);
    layers.SetData(&doc, 1);
    const QImage coloured = PaintItem(layers.List(), 0), plain = PaintItem(layers.List(), 1);
    EXPECT_TRUE(HasColour(coloured, ColourOfValue(1)));
    EXPECT_FALSE(HasColour(plain, ColourOfValue(1)));
    // The no-snap picture: its first column of ink, left of which the plain row is blank.
    const auto firstInkAfterName = [&](const QImage& image) {
        // Scans column by column from 3 pixels past the widest name, the same start for each row
        // however short its own name is. A row with no ink there gives -1.
        for (int x = layers.List()->MaxItemLength() + 3; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (image.pixelColor(x, y) != Qt::white)
                    return x;
        return -1;
    };
    // Each picture takes its own width plus a gap of 3. If the bitmap is 16 wide, a slot is 19.
    const int slot = LoadResourceBitmap(4080).width() + 3;
    // Three slots stay empty in both rows. The fourth holds the no-snap picture in the plain row
    // and the colour square in the coloured one, so the first ink is in the same column.
    EXPECT_EQ(firstInkAfterName(plain), layers.List()->MaxItemLength() + 3 + 3 * slot);
    EXPECT_EQ(firstInkAfterName(coloured), layers.List()->MaxItemLength() + 3 + 3 * slot);
    // The picture after the colour square stands one slot further right.
    const auto lastInk = [](const QImage& image) {
        // Scans from the right edge inwards, so the first column with ink is where the last
        // picture ends.
        for (int x = image.width() - 1; x >= 0; --x)
            for (int y = 0; y < image.height(); ++y)
                if (image.pixelColor(x, y) != Qt::white)
                    return x;
        return -1;
    };
    // Both rows end with the same no-snap picture. The colour square pushes it one slot to the
    // right, so its last column moves by exactly one slot.
    EXPECT_EQ(lastInk(coloured) - lastInk(plain), slot);
}

TEST_F(SelectionControlsTest, TheLayerListOpenIsSavedAsAPicture) {
    doc.GetDrawing() = Drawing(DrawingContent{.layers = DefaultLayers()});
    auto& layers = Control<CLayersComboBox>(CtlLayers);
    layers.SetData(&doc, 3);
    // The popup opens from the combo box, which has to be on a visible window first.
    ShowFrame();
    layers.comboBox()->showPopup();
    // Lets the popup be laid out and painted before it is grabbed.
    QApplication::processEvents();
    // The view sits inside a top-level container of its own, and that container is the popup as
    // the user sees it.
    QWidget* popup = layers.comboBox()->view()->window();
    ASSERT_TRUE(popup->isVisible());
    const QImage shot = popup->grab().toImage();
    // The output folder comes from the build as a string literal. It has to exist, because saving
    // an image does not create folders.
    const QString path = QDir(QStringLiteral(PANELS_TEST_OUTPUT)).filePath(QStringLiteral("layer_list.png"));
    ASSERT_TRUE(shot.save(path));
    EXPECT_GE(shot.width(), layers.List()->MaxItemLength() + 130);
    EXPECT_TRUE(HasColour(shot, ColourOfValue(3))); // the dimensions layer's own colour
    layers.comboBox()->hidePopup();
}

TEST_F(SelectionControlsTest, LineTypesAreChosenByNameAndAnUnknownNameSelectsNothing) {
    auto& types = Control<CLineTypeComboBox>(CtlLineType);
    ASSERT_EQ(types.comboBox()->count(), get_linetype_count());
    // The value is the position in the list. Names match exactly: "Dashed" gives 1, while "dashed"
    // and the empty name give -1.
    const struct {
        QString name;
        int value;
    } cases[] = {{"Dashed", 1}, {"Long dash", 5}, {"dashed", -1}, {"", -1}};
    for (const auto& c : cases) {
        // No document is passed, since the line types come from the kernel's table. SetData
        // returns true even for an unknown name, so only the selection shows that nothing matched.
        ASSERT_TRUE(types.SetData(nullptr, c.name));
        EXPECT_EQ(std::get<int>(types.GetData()), c.value) << c.name.toStdString();
        EXPECT_EQ(types.comboBox()->currentIndex(), c.value);
    }
}

TEST_F(SelectionControlsTest, ASolidLineTypeDrawsOneUnbrokenLineAndADashedOneLeavesGaps) {
    auto& types = Control<CLineTypeComboBox>(CtlLineType);
    // Blank pixels along the sample's middle, from clear of the name to the end.
    const auto blanksOnMidLine = [&](int item) {
        const QImage image = PaintItem(types.List(), item);
        // The row is 18 high, so the middle is y = 8. The scan starts 20 pixels past the widest
        // name, so no letter is counted, and stops 3 short of the right edge: at 237 for a width
        // of 240.
        const int y = image.rect().center().y(), from = types.List()->MaxItemLength() + 20,
                  to = image.width() - 3;
        int blanks = 0;
        for (int x = from; x < to; ++x)
            blanks += image.pixelColor(x, y) == Qt::white ? 1 : 0;
        return blanks;
    };
    EXPECT_EQ(blanksOnMidLine(0), 0);
    EXPECT_GT(blanksOnMidLine(1), 20);
}

TEST_F(SelectionControlsTest, TheArrowsOfLineEndZeroAreTheArrowsOfLineEndOneMirrored) {
    auto& end1 = Control<CArrowComboBox>(CtlArrowEnd1);
    auto& end0 = Control<CArrowComboBox>(CtlArrowEnd0);
    ASSERT_EQ(end1.comboBox()->count(), kArrowTypeCount);
    for (int type : {1, 3, 14}) {
        const QImage stored = PaintItem(end1.List(), type, {50, 18}),
                     mirrored = PaintItem(end0.List(), type, {50, 18});
        // If a picture equalled its own mirror image, the next check would pass without any
        // mirroring, so the two are first shown to differ.
        EXPECT_NE(stored, mirrored) << type;
        EXPECT_EQ(stored.mirrored(true, false), mirrored) << type;
    }
    EXPECT_EQ(end1.List()->LineEnd(), 1);
    EXPECT_EQ(end0.List()->LineEnd(), 0);
    // An arrow type is its position in the list, so 7 selects entry 7, again without a document.
    ASSERT_TRUE(end0.SetData(nullptr, 7));
    EXPECT_EQ(end0.comboBox()->currentIndex(), 7);
}

TEST_F(SelectionControlsTest, HatchPatternsAndIntersectionsListTheKernelsEntries) {
    EXPECT_EQ(Texts(Control<CHatchPatternComboBox>(CtlHatchPattern).comboBox()), get_patterns());
    auto& intersections = Control<CIntersectionComboBox>(CtlIntersection);
    ASSERT_EQ(intersections.comboBox()->count(), 9);
    // Every type shows a picture of its own.
    QSet<QByteArray> pictures;
    for (int i = 0; i < 9; ++i) {
        const QImage image = PaintItem(intersections.List(), i, {60, 18});
        // The byte array copies the pixels, so the entry outlives the image. A set keeps equal
        // pictures once, and a size of 9 therefore means that no two types look alike.
        pictures.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
    }
    EXPECT_EQ(pictures.size(), 9);
}

class FontListTest : public SelectionControlsTest {
protected:
    void SetUp() override {
        SelectionControlsTest::SetUp();
        // Two names belong in the list. The third is too long for it, and the fourth has another
        // extension.
        for (const char* name :
             {"simplex.shx", "Gothic.shx", "a_name_that_is_far_too_long_for_it.shx", "readme.txt"}) {
            // The files stay empty, since only their names matter to the list, and each is closed
            // when it goes out of scope.
            QFile file(folder.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        // A folder with the font extension must not be taken for a font file.
        ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("folder.shx")));
        // The path is set before the combo is made, so that its list is filled from this folder.
        SHXFONT::SetFontPath(folder.path());
        fonts = std::make_unique<CFontComboBox>(panel);
    }
    void TearDown() override {
        // The combo was made with the panel as its parent object, so it goes before the base
        // TearDown destroys the frame and the panel.
        fonts.reset();
        // The font path is shared by the whole program. It is cleared so that later tests do not
        // look in this temporary folder.
        SHXFONT::SetFontPath({});
        SelectionControlsTest::TearDown();
    }
    QTemporaryDir folder;
    std::unique_ptr<CFontComboBox> fonts;
};

TEST_F(FontListTest, TheListHoldsTheDefaultEntryThenTheShxFontsThenTheSystemFontsWithoutRegardToCase) {
    const QStringList texts = Texts(fonts->comboBox());
    ASSERT_GE(texts.size(), 3);
    EXPECT_EQ(texts[0], "Default ()");
    // Ordering by case would also put "Gothic" first here, as capitals sort before small letters;
    // the comparison further down is what checks that case is ignored among the system fonts.
    EXPECT_EQ(texts.mid(1, 2), (QStringList{"Gothic.shx", "simplex.shx"})); // the long name is left out
    EXPECT_EQ(fonts->Record(1).kind, FontRecord::kShx);
    const QStringList system = texts.mid(3);
    EXPECT_EQ(system, SystemFontNames());
    EXPECT_TRUE(std::is_sorted(system.begin(), system.end(),
                               [](auto& a, auto& b) { return a.compare(b, Qt::CaseInsensitive) < 0; }));
    for (int i = 3; i < texts.size(); ++i)
        EXPECT_EQ(fonts->Record(i).kind, FontRecord::kSystem);
}

TEST_F(FontListTest, ANameSelectsItsEntryTheEmptyNameTheDefaultAndTheKindFollows) {
    // "simplex.shx" is at 2, after the default entry at 0 and "Gothic.shx" at 1. An unknown name
    // selects nothing, and its kind falls back to the default kind.
    const struct {
        QString name;
        int index;
        int kind;
    } cases[] = {{"", 0, CFontComboBox::kKindDefault},
                 {"simplex.shx", 2, CFontComboBox::kKindShx},
                 {"no such font", -1, CFontComboBox::kKindDefault}};
    for (const auto& c : cases) {
        ASSERT_TRUE(fonts->SetData(&doc, c.name));
        EXPECT_EQ(fonts->comboBox()->currentIndex(), c.index) << c.name.toStdString();
        EXPECT_EQ(fonts->SelectedFontKind(), c.kind) << c.name.toStdString();
    }
    // A program-wide switch that changes how the default entry is worded. SetData makes that entry
    // again, so the switch is set before the call, and it is put back below for the tests that
    // follow.
    g_fDefaultCtrlValue = true;
    fonts->SetData(&doc, QString());
    EXPECT_EQ(fonts->comboBox()->itemText(0), "By default (" + g_csDefaultFontName + ")");
    g_fDefaultCtrlValue = false;
}

TEST_F(FontListTest, ANameTypedWithTheDollarSignBecomesATextVariableAndChangesNoSelection) {
    doc.GetDrawing() = Drawing(LayeredContent());
    fonts->SetData(&doc, QStringLiteral("simplex.shx"));
    QLineEdit* edit = fonts->comboBox()->lineEdit();
    // The focus events are sent straight to the line edit, so the window need not be shown or hold
    // the real focus.
    QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
    QApplication::sendEvent(edit, &in);
    fonts->comboBox()->setEditText(QStringLiteral("$Материал2"));
    // Leaving the field is what evaluates the text. The dollar sign at its start decides between
    // adding a variable and restoring the stored name.
    QApplication::sendEvent(edit, &out);
    const int index = doc.GetDrawing().variableIndex(QStringLiteral("$Материал2"));
    ASSERT_GE(index, 0);
    const DrawingVariable& variable = doc.GetDrawing().content().variables[index];
    EXPECT_EQ(variable.kind, DrawingVariable::Text);
    // The new variable's text is two quotation marks, a quoted empty string, not a text of no
    // length.
    EXPECT_EQ(variable.text, QStringLiteral("\"\""));
    EXPECT_EQ(fonts->Name(), QStringLiteral("simplex.shx"));
    EXPECT_EQ(fonts->comboBox()->currentIndex(), 2);

    // Any other text puts the stored name back.
    QApplication::sendEvent(edit, &in);
    fonts->comboBox()->setEditText(QStringLiteral("typed"));
    QApplication::sendEvent(edit, &out);
    EXPECT_EQ(fonts->comboBox()->currentText(), QStringLiteral("simplex.shx"));
    EXPECT_EQ(doc.GetDrawing().variableIndex(QStringLiteral("typed")), -1);
}

TEST_F(SelectionControlsTest, TheLayerListsWidestNameTravelsWithTheLayout) {
    doc.GetDrawing() = Drawing(LayeredContent());
    auto& layers = Control<CLayersComboBox>(CtlLayers);
    layers.SetData(&doc, 0);
    auto stored = ui::PropExchange::forStoring(QStringLiteral("Bar"));
    // Which way the exchange goes depends on the object passed: this one takes the values out of
    // the control, and the one read from XML puts them in.
    layers.doPropExchange(*stored);
    auto loaded = ui::PropExchange::fromXml(stored->toXml(), QStringLiteral("Bar"));
    ASSERT_NE(loaded, nullptr);
    // This combo was given no drawing and has nothing to measure, so its width can only come from
    // the loaded section.
    CLayersComboBox other(panel);
    other.doPropExchange(*loaded);
    EXPECT_EQ(other.List()->MaxItemLength(), layers.List()->MaxItemLength());
}

} // namespace

namespace {

TEST_F(SelectionControlsTest, EachComboDropsAListOfItsOwnClassAndAListMadeByNameBringsItsItems) {
    const struct {
        int control;
        const char* list;
        int items; // what the list brings to a combo that takes it
    } cases[] = {{CtlLayers, "CLayersComboBoxList", 0},
                 {CtlLineType, "CLineTypeComboBoxList", get_linetype_count()},
                 {CtlArrowEnd1, "CArrowComboBoxList", kArrowTypeCount},
                 {CtlIntersection, "CIntersectionComboBoxList", 9}};
    std::vector<ui::RuntimeClass> classes = PanelRuntimeClasses();
    // Looks a class up as a saved layout would, by name. The result is null for an unknown name
    // and also for a class that makes no list.
    const auto makeByName = [&](const QString& name) -> std::unique_ptr<ui::ComboBoxList> {
        for (const ui::RuntimeClass& c : classes)
            if (c.name == name && c.makeList)
                return c.makeList();
        return nullptr;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        auto* combo = static_cast<ui::OwnerDrawComboBox*>(Control<CIndexComboBox>(c.control).comboBox());
        ASSERT_NE(combo->list(), nullptr);
        // The text typeid gives differs between compilers and may have a prefix, such as the
        // length in "19CLayersComboBoxList", so only the end is compared.
        EXPECT_TRUE(QString::fromLatin1(typeid(*combo->list()).name()).endsWith(c.list));
        EXPECT_EQ(combo->list()->combo(), combo);

        std::unique_ptr<ui::ComboBoxList> made = makeByName(QLatin1String(c.list));
        ASSERT_NE(made, nullptr);
        ui::OwnerDrawComboBox other;
        // An entry put in beforehand shows that the new list replaces the items: a layer list,
        // which brings none, leaves a count of 0.
        other.addItems({"from the list before"});
        // A QPointer turns null when its object is destroyed, which makes the end of the old view
        // visible.
        QPointer<QAbstractItemView> before = other.view();
        // Ownership passes to the combo box with setList; the plain pointer is kept only to
        // compare with.
        ui::ComboBoxList* list = made.release();
        other.setList(list);
        EXPECT_TRUE(before.isNull()); // the combo's own list is gone
        EXPECT_EQ(other.list(), list);
        EXPECT_EQ(other.count(), c.items);
        EXPECT_EQ(other.currentIndex(), -1);
    }
    // The font list carries records only for the items it was given.
    std::unique_ptr<ui::ComboBoxList> fonts = makeByName(QStringLiteral("CFontComboBoxList"));
    ASSERT_NE(dynamic_cast<CFontComboBoxList*>(fonts.get()), nullptr);
    ui::OwnerDrawComboBox box;
    auto* list = static_cast<CFontComboBoxList*>(fonts.release());
    box.setList(list);
    // AddFont adds the item and its record together, while the plain addItem below adds only an
    // item. That is why entry 1 exists but its record is null.
    list->AddFont(QStringLiteral("simplex.shx"), {FontRecord::kShx, QStringLiteral("simplex.shx")});
    box.addItem(QStringLiteral("no record"));
    EXPECT_EQ(list->Record(0)->kind, FontRecord::kShx);
    EXPECT_EQ(list->Record(1), nullptr);
}

TEST_F(SelectionControlsTest, TheLayerListsWidthTravelsWithTheLayoutAndACopyShowsTheSameDrawing) {
    // Loading a layout makes controls from their class names, so the classes have to be registered
    // before loadControls runs.
    for (ui::RuntimeClass& c : PanelRuntimeClasses())
        ui::AddRuntimeClass(std::move(c));
    doc.GetDrawing() = Drawing(LayeredContent());
    ui::CommandBar* bar = bars->addToolBar(QStringLiteral("Layers"), 5300);
    ui::CommandBar* other = bars->addToolBar(QStringLiteral("Other"), 5301);
    auto& layers = *static_cast<CLayersComboBox*>(bar->insertControl(std::make_shared<CLayersComboBox>(bar)));
    layers.SetData(&doc, 3);
    const int width = layers.List()->MaxItemLength();
    ASSERT_GT(width, 0);

    // A layout made again by class name gives a layer combo with the width it was saved with.
    auto stored = ui::PropExchange::forStoring(QStringLiteral("Bar"));
    ui::storeControls(*bar, *stored);
    // The other bar starts empty, so the control made from the layout is its control 0.
    ASSERT_TRUE(ui::loadControls(*other, *ui::PropExchange::fromXml(stored->toXml(), QStringLiteral("Bar"))));
    auto* loaded = dynamic_cast<CLayersComboBox*>(other->control(0));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->List()->MaxItemLength(), width);

    // The drawing gained a layer since: a list that has its drawing measures and lists again.
    DrawingContent grown = LayeredContent();
    // The new name is wider than "Dimensions", so the width stored above is now too small for the
    // list.
    grown.layers.push_back({7, "Construction lines and hidden edges", 0, 0, 0});
    doc.GetDrawing() = Drawing(grown);
    auto section = ui::PropExchange::fromXml(stored->toXml(), QStringLiteral("Bar"));
    // Goes down to the part of the layout that belongs to this one control. Since the list has its
    // drawing, the old width from the layout gives way to a new measurement, and the fourth layer
    // appears.
    layers.doPropExchange(*section->section(QStringLiteral("Controls"))->section(QStringLiteral("Control0")));
    EXPECT_EQ(layers.comboBox()->count(), 4);
    const int widest = layers.List()->fontMetrics().horizontalAdvance("Construction lines and hidden edges");
    EXPECT_EQ(layers.List()->MaxItemLength(), widest);
    EXPECT_EQ(layers.List()->minimumWidth(), widest + 130);

    // A copy shows the same drawing's layers, measured alike, with the same layer chosen.
    layers.SetData(&doc, 3);
    auto* copy = dynamic_cast<CLayersComboBox*>(ui::copyControl(layers, *other));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->List()->Document(), &doc);
    EXPECT_EQ(Texts(copy->comboBox()), Texts(layers.comboBox()));
    // The added layer is fourth in the list, at position 3, but carries number 7. The copy keeps
    // the numbers and not just the names.
    EXPECT_EQ(copy->comboBox()->itemData(3).toInt(), 7);
    EXPECT_EQ(copy->List()->MaxItemLength(), widest);
    EXPECT_EQ(copy->comboBox()->currentText(), "Dimensions");
    EXPECT_EQ(std::get<int>(copy->GetData()), 3);
}

TEST_F(SelectionControlsTest, ALayerListWhoseDrawingClosedKeepsWhatItShowsWhenItsLayoutLoads) {
    auto& layers = Control<CLayersComboBox>(CtlLayers);
    {
        // Lives only inside this block, so the drawing is gone when the layout loads and the list
        // has nothing to measure again.
        CVek32Doc closing;
        closing.GetDrawing() = Drawing(LayeredContent());
        layers.SetData(&closing, 3);
    }
    auto stored = ui::PropExchange::forStoring(QStringLiteral("Bar"));
    // A width chosen by hand, which no measurement has to produce, so finding 77 afterwards shows
    // that it came from the layout.
    int width = 77;
    stored->exchange(QStringLiteral("MaxItemLength"), width, 0);
    auto loaded = ui::PropExchange::fromXml(stored->toXml(), QStringLiteral("Bar"));
    layers.doPropExchange(*loaded);
    EXPECT_EQ(Texts(layers.comboBox()), (QStringList{"Main", "Dimensions", "Axes"}));
    EXPECT_EQ(layers.List()->MaxItemLength(), 77);
    QImage blank(240, 18, QImage::Format_RGB32);
    blank.fill(Qt::white);
    // Comparing with a blank row shows that the entry is still painted from what the list kept,
    // without the document.
    EXPECT_NE(PaintItem(layers.List(), 1), blank);
    // A copy of it shows the same layers, drawn alike.
    CLayersComboBox copy(panel);
    // The copy has no drawing to read either, so its entries and their pictures have to come from
    // the source list.
    copy.copyFrom(layers);
    EXPECT_EQ(Texts(copy.comboBox()), Texts(layers.comboBox()));
    EXPECT_EQ(PaintItem(copy.List(), 1), PaintItem(layers.List(), 1));
    EXPECT_NE(PaintItem(copy.List(), 1), blank);
}

TEST_F(FontListTest, AFontRecordIsFreedWithItsItem) {
    // Weak pointers watch the records without keeping them alive, so each one expires as soon as
    // the list lets go of its record.
    std::weak_ptr<const FontRecord> defaultEntry = fonts->List()->Record(0), shx = fonts->List()->Record(1);
    ASSERT_FALSE(defaultEntry.expired());
    // Only entry 0 is made anew. Its old record is freed, while the record of the font at 1 stays.
    fonts->SetData(&doc, QString()); // the default entry is made again
    EXPECT_TRUE(defaultEntry.expired());
    EXPECT_FALSE(shx.expired());
    EXPECT_EQ(fonts->List()->Record(0)->kind, FontRecord::kDefault);
    fonts->comboBox()->removeItem(1);
    EXPECT_TRUE(shx.expired());
    std::weak_ptr<const FontRecord> last = fonts->List()->Record(fonts->comboBox()->count() - 1);
    // Destroying the combo frees the records still in its list. The reset in TearDown then finds
    // an empty pointer and does nothing.
    fonts.reset();
    EXPECT_TRUE(last.expired());
}

} // namespace
