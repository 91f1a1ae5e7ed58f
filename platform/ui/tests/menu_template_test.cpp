/*
 * Checks two readers of resource data: the parser that turns menu template text into a tree of
 * items, and the splitter that cuts a bitmap strip into icons. The parser tests cover a template
 * with nested popups and escapes, then a table of malformed texts whose error must begin with the
 * line at fault. The strip test compares image counts for several widths and then looks at pixels
 * to prove the order.
 */
#include "platform/ui/menu_template.h"
#include "platform/ui/resource_icons.h"

#include <QPainter>

#include <gtest/gtest.h>

using ui::MenuItem;

TEST(MenuTemplate, ReadsNestedPopupsItemsAndSeparators) {
    // Two blanks of indent per level place a line under the popup above it. The comment line and
    // the empty line leave no item behind, so three popups come out at the top level.
    const auto menu = ui::parseMenuTemplate(QStringLiteral("# main menu\n"
                                                           "popup \"&File\"\n"
                                                           "  item 57601 \"&New\\tCtrl+N\"\n"
                                                           "  separator\n"
                                                           "  popup \"Recent\"\n"
                                                           "    item 57616 \"(none)\"\n"
                                                           "  item 57665 \"E&xit\"\n"
                                                           "\n"
                                                           "popup 1075 \"&Say \\\"hi\\\"\"\n"
                                                           "popup\t7\t\"Tabs \\\\ and\\x\"  \n"));
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->items.size(), 3u);
    const MenuItem& file = menu->items[0];
    EXPECT_EQ(file.text, "&File");
    ASSERT_EQ(file.items.size(), 4u);
    EXPECT_EQ(file.items[0].id, 57601u);
    EXPECT_EQ(file.items[0].text, "&New\tCtrl+N");
    EXPECT_EQ(file.items[1].kind, MenuItem::Kind::Separator);
    ASSERT_EQ(file.items[2].items.size(), 1u);
    EXPECT_EQ(file.items[2].items[0].id, 57616u);
    EXPECT_EQ(file.items[3].id, 57665u);
    EXPECT_EQ(menu->items[1].id, 1075u);
    EXPECT_EQ(menu->items[1].text, "&Say \"hi\"");
    EXPECT_EQ(menu->items[2].id, 7u);
    // A doubled backslash gives one backslash, while one before a letter with no meaning as an
    // escape, here x, is dropped and the letter stays. This line also parts its words with tabs
    // and ends in blanks.
    EXPECT_EQ(menu->items[2].text, "Tabs \\ andx");
}

TEST(MenuTemplate, RejectsBadLinesWithTheirNumber) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"popup \"A\"\n   item 1 \"odd indent\"", "line 2"},
        {"item 1 \"a\"\n  item 2 \"under a command\"", "line 2"},
        {"popup \"A\"\n  item x \"no id\"", "line 2"},
        {"menu \"A\"", "line 1"},
        {"item 1\"no blank before the text\"", "line 1"},
        {"popup\"A\"", "line 1"},
        {"popupA \"A\"", "line 1"},
        {"item \"no id\"", "line 1"},
        {"item 1 \"unterminated", "line 1"},
        {"item 1 \"ends in a backslash\\\"", "line 1"},
        {"item 1 \"a\" \"two texts\"", "line 1"},
        {"item 1 \"a\" trailing", "line 1"},
    };
    for (const Case& c : cases) {
        // Made anew per case, so a message left by an earlier case can't pass for this one.
        QString error;
        EXPECT_FALSE(ui::parseMenuTemplate(QString::fromUtf8(c.text), &error)) << c.text;
        EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.message))) << error.toStdString();
    }
}

TEST(SplitBitmap, AStripGivesOneImagePerWidthLeftToRight) {
    QPixmap strip(48, 16);
    strip.fill(Qt::white);
    {
        // The block ends the painter before the strip is copied into the cases below.
        QPainter painter(&strip);
        painter.fillRect(16, 0, 16, 16, Qt::red);
    }
    // The count is the strip's width divided by the image width, rounded down: 48 / 20 gives 2 and
    // drops the last 8 pixels. A width of 0 must give no images instead of a division.
    const struct Case {
        const char* name;
        QPixmap strip;
        int width;
        std::size_t count;
    } cases[] = {
        {"three of 16", strip, 16, 3}, {"a rest is dropped", strip, 20, 2},
        {"one as wide", strip, 48, 1}, {"wider than the strip", strip, 49, 0},
        {"no width", strip, 0, 0},     {"no strip", QPixmap(), 16, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SplitBitmap(c.strip, c.width).size(), c.count);
    }
    const std::vector<QIcon> images = SplitBitmap(strip, 16);
    // Image 1 covers x 16 to 31, the red part, and image 2 the white part after it.
    EXPECT_EQ(images[1].pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
    EXPECT_EQ(images[2].pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::white));
}
