/*
 * Checks the text commands that carry a verb and a file path, in reading, judging and making them.
 * ParseDdeCommand is lenient: it takes the first quoted path and passes over further arguments.
 * IsWellFormedDdeCommand is strict and accepts only a complete command with a single path, so text
 * that parses may still be refused. Commands from MakeDdeCommand have to satisfy both.
 */
#include "app/dde_command.h"

#include <gtest/gtest.h>

namespace {

struct ParseCase {
    const char* command;
    DdeVerb verb;
    const char* path;
};

TEST(DdeCommand, ParsesThePrefixAndTheQuotedPath) {
    // An unknown prefix gives None with an empty path, while a known prefix keeps its verb even
    // when no path can be read.
    const ParseCase cases[] = {
        {R"([open("/home/a/b.grb")])", DdeVerb::Open, "/home/a/b.grb"},
        {R"([print("/p.grb")])", DdeVerb::Print, "/p.grb"},
        {R"([printto("/p.grb","printer","driver","port")])", DdeVerb::PrintTo, "/p.grb"},
        // No closing quote: the verb is known, the path stays empty.
        {R"([open("/no/closing)", DdeVerb::Open, ""},
        {R"([open("")])", DdeVerb::Open, ""},
        // Prefixes are compared case-sensitively and need the opening quote.
        {R"([OPEN("/a.grb")])", DdeVerb::None, ""},
        {R"([open(/a.grb)])", DdeVerb::None, ""},
        {"", DdeVerb::None, ""},
        {"[new()]", DdeVerb::None, ""},
    };
    for (const ParseCase& c : cases) {
        const DdeCommand parsed = ParseDdeCommand(c.command);
        EXPECT_EQ(parsed.verb, c.verb) << c.command;
        EXPECT_EQ(parsed.path, QString(c.path)) << c.command;
    }
}

TEST(DdeCommand, TakesOnlyWholeCommandsFromOutside) {
    // The length limit counts the path alone, without verb, quotes and brackets: exactly
    // kMaxDdePathLength characters pass and one more is refused.
    const struct {
        QString command;
        bool accepted;
    } cases[] = {
        {R"([open("/home/a/b c.grb")])", true},
        {R"([print("/p.grb")])", true},
        {R"([printto("/p.grb")])", true},
        {QString::fromUtf8(R"([open("/чертёж.grb")])"), true},
        {R"([open("")])", false},
        {R"([open("/a.grb")] trailing)", false},
        {R"([open("/a.grb"))", false},
        {R"([open("/a.grb","x")])", false},
        {"[open(\"/a\nb.grb\")]", false},
        {"[open(\"" + QString(kMaxDdePathLength, 'a') + "\")]", true},
        {"[open(\"" + QString(kMaxDdePathLength + 1, 'a') + "\")]", false},
        {"[delete(\"/a.grb\")]", false},
    };
    // The message is cut to 80 characters because the commands testing the limit are very long.
    for (const auto& c : cases)
        EXPECT_EQ(IsWellFormedDdeCommand(c.command), c.accepted) << c.command.left(80).toStdString();
}

TEST(DdeCommand, MadeCommandsParseBack) {
    for (DdeVerb verb : {DdeVerb::Open, DdeVerb::Print, DdeVerb::PrintTo}) {
        const QString command = MakeDdeCommand(verb, "/x/y.grb");
        EXPECT_TRUE(IsWellFormedDdeCommand(command));
        EXPECT_EQ(ParseDdeCommand(command).verb, verb);
        EXPECT_EQ(ParseDdeCommand(command).path, "/x/y.grb");
    }
}

} // namespace
