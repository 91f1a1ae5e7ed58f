#include "platform/ui/list_ctrl.h"

#include <QAbstractItemModel>
#include <QBrush>
#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QListView>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class Plain : public ui::Window {
public:
    Plain() { attachWidget(new QWidget, "Plain"); }
};

QImage Filled(Qt::GlobalColor colour, int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// A control of two columns and two images on a window of its own.
struct ListCtrlTest : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(list.create(&owner, 5));
        list.insertColumn(0, "Name", 120);
        list.insertColumn(1, "Comment", 80);
        red = list.addImage(Filled(Qt::red, 16), Filled(Qt::red, 32));
        blue = list.addImage(Filled(Qt::blue, 16), Filled(Qt::blue, 32));
    }
    QAbstractItemModel& Model() { return *list.view()->model(); }
    QStringList Texts(int column = 0) {
        QStringList texts;
        for (int row = 0; row < list.count(); ++row)
            texts.push_back(list.itemText(row, column));
        return texts;
    }
    QColor IconColour(int row) {
        const QIcon icon = Model().index(row, 0).data(Qt::DecorationRole).value<QIcon>();
        return icon.pixmap(16, 16).toImage().pixelColor(8, 8);
    }

    Plain owner;
    ui::ListCtrl list;
    int red = -1, blue = -1;
    int first = 1, second = 2, third = 3; // data pointers
};

} // namespace

TEST_F(ListCtrlTest, RowsAddedAtOnceOrOneByOneKeepTheirTextsImagesAndData) {
    list.appendItems({{{"a", "first"}, red, &first}, {{"c"}, blue, &third, true}});
    EXPECT_EQ(list.insertItemAt(1, "b", blue, &second), 1);
    EXPECT_EQ(list.insertItemAt(99, "d", -1, nullptr), 3) << "past the end appends";

    EXPECT_EQ(Texts(), QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(Texts(1), QStringList({"first", "", "", ""}));
    const struct {
        int row;
        int image;
        void* data;
        bool cut;
    } rows[] = {
        {0, red, &first, false}, {1, blue, &second, false}, {2, blue, &third, true}, {3, -1, nullptr, false}};
    for (const auto& r : rows) {
        EXPECT_EQ(list.itemImage(r.row), r.image) << r.row;
        EXPECT_EQ(list.itemData(r.row), r.data) << r.row;
        EXPECT_EQ(list.isItemCut(r.row), r.cut) << r.row;
    }
    // What the views draw: the pictures, the titles, a cut row in the disabled text colour.
    EXPECT_EQ(IconColour(0), QColor(Qt::red));
    EXPECT_EQ(IconColour(1), QColor(Qt::blue));
    EXPECT_TRUE(Model().index(3, 0).data(Qt::DecorationRole).isNull());
    EXPECT_EQ(Model().headerData(1, Qt::Horizontal).toString(), "Comment");
    EXPECT_EQ(Model().index(2, 0).data(Qt::ForegroundRole).value<QBrush>(),
              list.widget()->palette().brush(QPalette::Disabled, QPalette::Text));
    EXPECT_FALSE(Model().index(0, 0).data(Qt::ForegroundRole).isValid());
    EXPECT_TRUE(Model().flags(Model().index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(Model().flags(Model().index(0, 1)) & Qt::ItemIsEditable) << "only the label is edited";
}

TEST_F(ListCtrlTest, ChangesReachTheRowAndTheViewsAndDeletionsCloseTheGap) {
    list.appendItems({{{"a"}, red, &first}, {{"b"}, red, &second}, {{"c"}, red, &third}});
    list.setItemText(1, 1, "note");
    list.setItemText(1, 5, "no such column");
    list.setItemImages({{0, blue}, {2, blue}, {7, blue}});
    list.setItemCut(0, true);
    EXPECT_EQ(list.itemText(1, 1), "note");
    EXPECT_EQ(Model().columnCount(), 2);
    EXPECT_EQ(IconColour(0), QColor(Qt::blue));
    EXPECT_EQ(IconColour(1), QColor(Qt::red));
    EXPECT_EQ(IconColour(2), QColor(Qt::blue));

    list.select(2, true);
    list.setFocusedRow(2);
    list.deleteItem(0);
    EXPECT_EQ(Texts(), QStringList({"b", "c"}));
    EXPECT_EQ(list.itemText(0, 1), "note");
    EXPECT_EQ(list.selectedRows(), std::vector<int>{1}) << "the selection moves with its row";
    EXPECT_EQ(list.focusedRow(), 1);
    EXPECT_FALSE(list.isItemCut(0));

    // Both styles show the same rows and selection.
    list.setStyle(ui::ListCtrl::Style::LargeIcons);
    EXPECT_TRUE(list.view()->selectionModel()->isSelected(Model().index(1, 0)));
    list.deleteAllItems();
    EXPECT_EQ(list.count(), 0);
    EXPECT_TRUE(list.selectedRows().empty());
    EXPECT_EQ(list.itemData(0), nullptr);
}

// The icon views take one item size for all rows; rows laid out before their pictures came must
// still get the room of a picture and a label once the pictures are set.
TEST_F(ListCtrlTest, IconRowsLaidOutBeforeTheirPicturesGrowToHoldPictureAndLabel) {
    const struct {
        ui::ListCtrl::Style style;
        int side;
    } cases[] = {{ui::ListCtrl::Style::LargeIcons, 32}, {ui::ListCtrl::Style::SmallIcons, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.style));
        list.deleteAllItems();
        list.setStyle(c.style);
        list.appendItems({{{"Sheet A4"}}, {{"Sheet A3"}}});
        owner.widget()->resize(600, 400);
        list.widget()->resize(600, 400);
        owner.widget()->show();
        QCoreApplication::processEvents();
        ASSERT_GT(list.itemRect(0).height(), 0);

        list.setItemImages({{0, red}, {1, blue}});
        QCoreApplication::processEvents();
        const int textLine = list.view()->fontMetrics().height();
        const int needed = c.style == ui::ListCtrl::Style::LargeIcons ? c.side + textLine : c.side;
        for (int row : {0, 1})
            EXPECT_GE(list.itemRect(row).height(), needed) << "row " << row;
        list.setItemImage(0, -1);
        QCoreApplication::processEvents();
        EXPECT_GE(list.itemRect(1).height(), needed) << "a row losing its picture shrinks no other";
    }
}

// Every row gets the room its label needs, whichever row comes last: under a large icon the
// picture and two wrapped lines, beside a small icon (and in the list) the longest label whole.
TEST_F(ListCtrlTest, LabelsGetTheRoomOfTwoWrappedLinesOrOfTheLongestLabel) {
    const QString longest = "Bolt pattern M12 with a long name";
    const int smallOnly = list.addImage(Filled(Qt::green, 16), QImage());
    for (const auto style :
         {ui::ListCtrl::Style::LargeIcons, ui::ListCtrl::Style::SmallIcons, ui::ListCtrl::Style::List}) {
        SCOPED_TRACE(int(style));
        list.deleteAllItems();
        list.setStyle(style);
        // The short label with a picture smaller than the style's last: the rows must not all
        // take its size.
        list.appendItems({{{"Washer plate 10"}, red}, {{longest}, -1}, {{"A4"}, smallOnly}});
        owner.widget()->resize(600, 400);
        list.widget()->resize(600, 400);
        owner.widget()->show();
        QCoreApplication::processEvents();

        const auto* view = static_cast<QListView*>(list.view());
        const QFontMetrics metrics = view->fontMetrics();
        for (int row = 0; row < list.count(); ++row) {
            const QRect rect = list.itemRect(row);
            if (style == ui::ListCtrl::Style::LargeIcons) {
                EXPECT_GE(rect.height(), 32 + 2 * metrics.height()) << "row " << row;
                EXPECT_LE(rect.width(), view->gridSize().width()) << "row " << row;
                EXPECT_LE(rect.height(), view->gridSize().height()) << "row " << row;
            } else {
                EXPECT_GE(rect.width(), 16 + metrics.horizontalAdvance(longest)) << "row " << row;
            }
        }
        if (style == ui::ListCtrl::Style::LargeIcons)
            EXPECT_GT(metrics.horizontalAdvance("Washer plate 10"), view->gridSize().width() - 8)
                << "the label must need two lines for the case to show anything";
    }
}

// A renamed row that becomes the longest widens every row of the list; a shorter one leaves
// the rows as wide as the longest label left.
TEST_F(ListCtrlTest, ARenamedLabelResizesTheListsRows) {
    list.setStyle(ui::ListCtrl::Style::List);
    list.appendItems({{{"A3"}}, {{"A4"}}});
    owner.widget()->resize(600, 400);
    list.widget()->resize(600, 400);
    owner.widget()->show();
    QCoreApplication::processEvents();
    const QString renamed = "A4 portrait with a title block";
    list.setItemText(0, 0, renamed);
    QCoreApplication::processEvents();
    const int needed = list.view()->fontMetrics().horizontalAdvance(renamed);
    EXPECT_GE(list.itemRect(1).width(), needed);
    list.setItemText(0, 0, "A3");
    QCoreApplication::processEvents();
    EXPECT_LT(list.itemRect(1).width(), needed);
}

// The rows stay as wide as the longest label that is left, wherever rows come and go around it,
// in the view's present font.
TEST_F(ListCtrlTest, TheRowsFollowTheLongestLabelAsRowsComeAndGo) {
    const QString longest = "Flange DN100 with a long name", second = "Washer plate 10";
    list.setStyle(ui::ListCtrl::Style::List);
    list.appendItems({{{"A3"}}, {{longest}}, {{second}}});
    owner.widget()->resize(600, 400);
    list.widget()->resize(600, 400);
    owner.widget()->show();
    const auto rowWidth = [&] {
        QCoreApplication::processEvents();
        return list.itemRect(list.count() - 1).width();
    };
    const auto widthOf = [&](const QString& label) {
        return list.view()->fontMetrics().horizontalAdvance(label);
    };
    EXPECT_GE(rowWidth(), widthOf(longest));
    list.insertItemAt(0, "A0", -1, nullptr);
    list.deleteItem(1);
    EXPECT_GE(rowWidth(), widthOf(longest)) << "rows before the longest came and went";
    list.deleteItem(1); // the longest
    EXPECT_GE(rowWidth(), widthOf(second));
    EXPECT_LT(rowWidth(), widthOf(longest)) << "the longest label went";
    list.insertItem(longest, -1, nullptr);
    EXPECT_GE(rowWidth(), widthOf(longest)) << "a longer label appended later";

    // Which label is the longest depends on the font.
    const QString narrowLetters(16, u'i'), wideLetters(8, u'W');
    QFont proportional("DejaVu Sans"), fixed("DejaVu Sans Mono");
    fixed.setStyleHint(QFont::Monospace);
    list.view()->setFont(proportional);
    list.deleteAllItems();
    list.appendItems({{{narrowLetters}}, {{wideLetters}}});
    ASSERT_GT(widthOf(wideLetters), widthOf(narrowLetters));
    EXPECT_GE(rowWidth(), widthOf(wideLetters));
    list.view()->setFont(fixed);
    ASSERT_GT(widthOf(narrowLetters), widthOf(wideLetters));
    EXPECT_GE(rowWidth(), widthOf(narrowLetters)) << "in the fixed-width font";
}

namespace {

// Notes the columns the user resized.
class ResizeNoting : public ui::ListCtrl {
public:
    std::vector<std::pair<int, int>> resized;

protected:
    void OnColumnResized(int column, int width) override { resized.emplace_back(column, width); }
};

} // namespace

// A style's view is made when the style first shows: what the control was told before holds in
// it as in the first one (setups, column widths, the pointer tracking, the selection and focus),
// and input on either reaches the control.
TEST(ListCtrlViews, AViewMadeWhenItsStyleFirstShowsHoldsWhatTheControlWasToldBefore) {
    using Style = ui::ListCtrl::Style;
    const struct {
        Style first, later;
    } cases[] = {
        {Style::LargeIcons, Style::Details}, {Style::Details, Style::List}, {Style::List, Style::Details}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.first));
        Plain owner;
        ResizeNoting list;
        list.setStyle(c.first);
        ASSERT_TRUE(list.create(&owner, 5));
        QAbstractItemView* first = list.view();
        ASSERT_NE(first, nullptr);
        std::vector<QAbstractItemView*> setUp;
        list.forEachView([&setUp](QAbstractItemView& view) {
            QPalette colours = view.palette();
            colours.setColor(QPalette::Base, Qt::yellow);
            view.setPalette(colours);
            setUp.push_back(&view);
        });
        list.insertColumn(0, "Name", 140);
        list.insertColumn(1, "Comment", 70);
        const std::vector<std::pair<int, int>> resizedBefore = list.resized;
        list.setHotTracking(true);
        list.appendItems({{{"a"}}, {{"b"}}, {{"c"}}});
        list.select(1, true);
        list.setFocusedRow(2);

        list.setStyle(c.later);
        QAbstractItemView* later = list.view();
        ASSERT_NE(later, nullptr);
        EXPECT_NE(later, first);
        EXPECT_EQ(setUp, (std::vector<QAbstractItemView*>{first, later})) << "each view set up once";
        EXPECT_EQ(later->palette().color(QPalette::Base), QColor(Qt::yellow));
        EXPECT_TRUE(later->viewport()->hasMouseTracking());
        EXPECT_EQ(list.columnWidth(0), 140);
        EXPECT_EQ(list.columnWidth(1), 70);
        EXPECT_EQ(list.resized, resizedBefore) << "widths given before are no one's resizing";
        EXPECT_EQ(later->model(), first->model());
        EXPECT_TRUE(later->selectionModel()->isSelected(later->model()->index(1, 0)));
        EXPECT_EQ(later->selectionModel()->currentIndex().row(), 2);
        // A selection made in the later view is the control's, in every style.
        later->selectionModel()->select(later->model()->index(0, 0),
                                        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        EXPECT_EQ(list.selectedRows(), std::vector<int>{0});
        list.setStyle(c.first);
        EXPECT_EQ(list.view(), first);
        EXPECT_TRUE(first->selectionModel()->isSelected(first->model()->index(0, 0)));
        EXPECT_EQ(setUp.size(), 2u);
    }
}
