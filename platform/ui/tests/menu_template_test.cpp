#include "platform/ui/menu_template.h"

#include <gtest/gtest.h>

using ui::MenuItem;

TEST(MenuTemplate, ReadsNestedPopupsItemsAndSeparators) {
    const auto menu = ui::parseMenuTemplate(QStringLiteral("# main menu\n"
                                                           "popup \"&File\"\n"
                                                           "  item 57601 \"&New\\tCtrl+N\"\n"
                                                           "  separator\n"
                                                           "  popup \"Recent\"\n"
                                                           "    item 57616 \"(none)\"\n"
                                                           "  item 57665 \"E&xit\"\n"
                                                           "\n"
                                                           "popup 1075 \"&Say \\\"hi\\\"\"\n"));
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->items.size(), 2u);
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
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(ui::parseMenuTemplate(QString::fromUtf8(c.text), &error)) << c.text;
        EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.message))) << error.toStdString();
    }
}
