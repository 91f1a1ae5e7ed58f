/*
 * Checks how the caller's binary parameter file becomes a ParameterFile with its IGES_OPTIONS.
 * ParamFileBuilder lays the fields down in order with nothing between them, so each value's width
 * and place decide how the rest is read. Fields 1 to 8 must be there; the file may end after any
 * later one tested here, and what is missing keeps its default. A file cut inside a field, or with
 * an impossible string length, raises ParameterFileError. The last test goes through
 * ReadParameterFile and real files instead of bytes in memory.
 */
#include "param_file_builder.h"
#include "parameter_file.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

namespace iges {
namespace {

using testing::ParamFileBuilder;

// Fields 9 to 26 with values other than the defaults.
ParamFileBuilder& tail(ParamFileBuilder& file) {
    // The types are spelled out because they fix the number of bytes: a bare 1 would be written as
    // an int, four bytes where field 9 has one. The values 16, 17, 18 and 20 equal their field
    // numbers, so reading from a neighbouring field shows.
    return file.number<std::uint8_t>(1)
        .number<std::int32_t>(4)
        .number<std::int32_t>(1)
        .number<std::int32_t>(1)
        .number<double>(0.25)
        .number<std::int32_t>(1)
        .number<std::int32_t>(0)
        .number<std::int32_t>(16)
        .number<std::int32_t>(17)
        .number<std::int32_t>(18)
        .number<std::int32_t>(0)
        .number<std::int32_t>(20)
        .number<std::uint8_t>(1)
        .number<std::int32_t>(0)
        .number<std::int32_t>(1)
        .number<std::int32_t>(1)
        .text(u"name.igs")
        .text(u"Start text");
}

TEST(ParameterFile, ReadsEveryField) {
    ParamFileBuilder file;
    file.number<std::int32_t>(0x1234)
        .text(u"/home/d/Part \u00e9.igs")
        .text(u"Native")
        .text(u"Author \u0416")
        .text(u"Org")
        .text(u"Pre 1.0")
        .text(u"Receiver")
        .number<std::int16_t>(0);
    // tail appends to the builder it is given and returns it, so these bytes hold all 26 fields.
    const ParameterFile p = ParseParameterFile(tail(file).bytes());
    EXPECT_EQ(p.callerWindow, 0x1234);
    EXPECT_EQ(p.igesPath, u"/home/d/Part \u00e9.igs");
    EXPECT_EQ(p.direction, kDirectionExport);
    EXPECT_EQ(p.showProgress, 1);
    EXPECT_EQ(p.hasBodies, 1);
    const IGES_OPTIONS& o = p.options;
    EXPECT_EQ(o.nativeSystemId, "Native");
    // The option strings taken from the head are converted to UTF-8, where U+0416 becomes the
    // bytes D0 96. The path, the file name override and the start text stay UTF-16.
    EXPECT_EQ(o.authorName, "Author \xd0\x96");
    EXPECT_EQ(o.organizationName, "Org");
    EXPECT_EQ(o.preprocessorVersion, "Pre 1.0");
    EXPECT_EQ(o.receiverId, "Receiver");
    EXPECT_EQ(o.unitsCode, 4);
    EXPECT_EQ(o.sewBodies, 1);
    EXPECT_EQ(o.sewTolerance, 0.25);
    EXPECT_EQ(o.preferModelSpaceCurves, 1);
    EXPECT_EQ(o.allowSurfaceFitting, 0);
    EXPECT_EQ(o.reservedA, 16);
    EXPECT_EQ(o.reservedB, 17);
    EXPECT_EQ(o.reservedC, 18);
    EXPECT_EQ(o.trimmedOutputSwitchA, 0);
    EXPECT_EQ(o.trimmedOutputSwitchB, 20);
    EXPECT_EQ(o.edgesOnly, 1);
    EXPECT_EQ(o.facesAsTrimmedSurfaces, 0);
    EXPECT_EQ(o.useFileNameOverride, 1);
    EXPECT_EQ(o.useStartText, 1);
    EXPECT_EQ(o.fileNameOverride, u"name.igs");
    EXPECT_EQ(o.startText, u"Start text");
}

TEST(ParameterFile, AShortFileLeavesTheLaterFieldsAtTheirDefaults) {
    ParamFileBuilder full;
    tail(full.head(u"p.igs", kDirectionImport));
    struct Case {
        int fields; // how many fields the file holds
        std::size_t bytes;
    };
    // Sizes of the file after fields 8, 9, 13 and 25: the head with "p.igs" and five empty strings is
    // 40 bytes, fields 10-12 are int32, 13 a double, 26 the 20 bytes of "Start text".
    const Case cases[] = {{8, 40}, {9, 41}, {13, 41 + 3 * 4 + 8}, {25, full.bytes().size() - 4 - 20}};
    // Most expectations compare with a default-constructed object and so follow a change of
    // defaults; the 1 for trimmedOutputSwitchA and facesAsTrimmedSurfaces is spelled out below and
    // would have to be changed by hand.
    const IGES_OPTIONS defaults;
    for (const Case& c : cases) {
        // The view points into `full`, whose bytes() returns a reference to its own string, so
        // nothing dangles during the call.
        const ParameterFile p = ParseParameterFile(std::string_view(full.bytes()).substr(0, c.bytes));
        EXPECT_EQ(p.igesPath, u"p.igs");
        EXPECT_EQ(p.direction, kDirectionImport);
        EXPECT_EQ(p.showProgress, c.fields >= 9 ? 1 : 0) << c.fields;
        EXPECT_EQ(p.hasBodies, c.fields >= 11 ? 1 : 0) << c.fields;
        EXPECT_EQ(p.options.sewTolerance, c.fields >= 13 ? 0.25 : defaults.sewTolerance) << c.fields;
        EXPECT_EQ(p.options.allowSurfaceFitting, c.fields >= 15 ? 0 : defaults.allowSurfaceFitting)
            << c.fields;
        EXPECT_EQ(p.options.trimmedOutputSwitchA, c.fields >= 19 ? 0 : 1) << c.fields;
        EXPECT_EQ(p.options.facesAsTrimmedSurfaces, c.fields >= 22 ? 0 : 1) << c.fields;
        EXPECT_EQ(p.options.fileNameOverride, c.fields >= 25 ? u"name.igs" : u"") << c.fields;
        // Even the longest case stops before field 26, so this is empty each time.
        EXPECT_EQ(p.options.startText, u"");
    }
}

TEST(ParameterFile, LongStringsAreReadWhole) {
    for (std::size_t bytes : {0u, 2u, 510u, 512u, 4000u}) {
        // The sizes count bytes, two to a character: 510 gives 255 characters. The different last
        // character shows that the end of the text was read and not just the right number of
        // characters.
        std::u16string path(bytes / 2, u'a');
        if (!path.empty())
            path.back() = u'Z';
        ParamFileBuilder file;
        const ParameterFile p = ParseParameterFile(file.head(path, kDirectionImport).bytes());
        EXPECT_EQ(p.igesPath, path) << bytes;
    }
}

TEST(ParameterFile, TextEndsAtItsFirstNul) {
    ParamFileBuilder file;
    // The explicit count of 10 is needed: built from the pointer alone, the string would stop at
    // the NUL and "junk" would not get into the file.
    const ParameterFile p =
        ParseParameterFile(file.head(std::u16string(u"a.igs\0junk", 10), kDirectionImport).bytes());
    EXPECT_EQ(p.igesPath, u"a.igs");
}

TEST(ParameterFile, BadFilesAreRefused) {
    ParamFileBuilder full;
    full.head(u"p.igs", kDirectionImport);
    const std::string good = full.bytes();
    // Writes field 1 and then a bare length for field 2, with `rest` in place of the text, so the
    // length need not match what follows.
    const auto withLength = [](std::int32_t length, std::string rest) {
        return ParamFileBuilder().number<std::int32_t>(0).number(length).bytes() + rest;
    };
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The 64 filler bytes are more than lengths 3 and -2 call for, so those files fail by the
    // length itself and not by being short. 0x7ffffffe is even and just under the int32 limit, so
    // a 32-bit sum of position and length would overflow. The cut at 10 bytes leaves 4 + 4 bytes
    // and one of the path's five characters.
    const Case cases[] = {
        {"empty", ""},
        {"cut inside the first field", good.substr(0, 3)},
        {"cut inside a string", good.substr(0, 10)},
        {"ends before the direction", good.substr(0, good.size() - 2)},
        {"cut inside the direction", good.substr(0, good.size() - 1)},
        {"cut inside a later field", good + "\x01\x04\x00"},
        {"negative string length", withLength(-2, std::string(64, 'x'))},
        {"string longer than the file", withLength(1000, std::string(64, 'x'))},
        {"huge string length", withLength(0x7ffffffe, std::string(64, 'x'))},
        {"odd string length", withLength(3, std::string(64, 'x'))},
    };
    for (const Case& c : cases)
        EXPECT_THROW(ParseParameterFile(c.bytes), ParameterFileError) << c.what;
}

TEST(ParameterFile, IsNeverReadThroughASymbolicLink) {
    testing::TempDir dir;
    ParamFileBuilder file;
    testing::WriteFile(dir.file("real"), file.head(u"p.igs", kDirectionImport).bytes());
    // Reading the file directly first shows that its content is good, so the exception for the
    // link comes from the link.
    EXPECT_EQ(ReadParameterFile(dir.file("real")).igesPath, u"p.igs");
    std::filesystem::create_symlink(dir.file("real"), dir.file(kParameterFileName));
    EXPECT_THROW(ReadParameterFile(dir.file(kParameterFileName)), ParameterFileError);
    EXPECT_THROW(ReadParameterFile(dir.file("missing")), ParameterFileError);
}

} // namespace
} // namespace iges
