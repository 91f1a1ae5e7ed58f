/*
 * Checks how lines of text files are parsed and what a lookup gives for a number that no text has.
 */
#include "platform/core/texts.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(ParseTextFile, ReadsNumbersTextsAndEscapes) {
    const auto lines = ParseTextFile("# comment\n57344  Ostrel\n\n42471 %s - starting\\n\\tplease wait\n"
                                     "12x not a number\n7\n8 back\\\\slash\n");
    // Four of the lines count: the comment, the blank line and "12x", whose digits run into a
    // letter, are dropped, while "7" alone gives an empty text.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0].id, 57344u);
    EXPECT_EQ(lines[0].text, "Ostrel");
    EXPECT_EQ(lines[1].text, "%s - starting\n\tplease wait");
    EXPECT_EQ(lines[2].id, 7u);
    EXPECT_EQ(lines[2].text, "");
    EXPECT_EQ(lines[3].text, "back\\slash");
}

TEST(LoadText, UnknownNumberGivesEmptyText) {
    EXPECT_FALSE(HasText(4000000000u));
    EXPECT_EQ(LoadText(4000000000u), "");
}

} // namespace
} // namespace platform
