/*
 * Checks the text format of drawings in both directions, in memory through serializeGrb and
 * parseGrb and on disk through writeGrbFile and readGrbFile. Round-trip tests compare the content
 * read back and, in several cases, the text written from it again. Damage tests change one line of
 * a valid text and expect an error kind, the number of the line at fault and no content. The tests
 * on disk work in a temporary folder and also check that a failed save leaves the earlier file as
 * it was.
 */
#include "kernel_api/drawing/grb_file.h"
#include "kernel_api/drawing/tests/ordinary_user.h"
#include "kernel_api/drawing/tests/views_and_groups.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every element kind, with numbers that only an exact writer keeps.
DrawingContent everyKind() {
    // One third has no finite binary or decimal form, so it reads back equal only if enough digits
    // are written.
    const double third = 1.0 / 3.0;
    DrawingPage first{"Sheet \"1\" \\ main", 297, 210, {}};
    // The values sit at the edges of a double: a negative zero, a radius at the smallest positive
    // value, and a coordinate at the largest finite one. The colour shifted by 8 bits is negative
    // as an int, and the jump from id 3 to 7 shows that ids may have gaps.
    first.elements = {
        {1, {0, 0, LineStyle::Solid}, DrawingLine{{0.1, -0.0}, {third, 1e-300}}},
        {2, {7, 15, LineStyle::Dashed}, DrawingCircle{{-12345.678901234567, 0.30000000000000004}, 4.9e-324}},
        {3, {2, int(0xFF8000u << 8), LineStyle::DashDot}, DrawingArc{{50, 50}, 20, -359.99999999999994, 360}},
        {7,
         {1, -1, LineStyle::Dotted},
         DrawingPolyline{{{0, 0}, {10, 0}, {10, 10}, {1.7976931348623157e308, -1}}, true}},
    };
    DrawingPage second{QString::fromUtf8("Лист 2"), 420, 297, {}};
    // Quotes, a line end, a tab, a backslash and a control character must all be escaped, as an
    // element takes a single line of the file. The letters beyond ASCII test the UTF-8 path.
    second.elements = {
        {9,
         {3, 2, LineStyle::Solid},
         DrawingText{{20, 20}, 3.5, 45, QString::fromUtf8("Ø20 \"H7\"\n\ttab\\ \x01 ✓")}},
        {10, {0, 0, LineStyle::Solid}, DrawingPolyline{{{1, 2}, {3, 4}}, false}},
    };
    // The next id, 11, lies one above the highest id used; the reader refuses any element whose id
    // is not below it.
    return DrawingContent{{first, second}, {{"width", 12.5}, {"_h2", -third}}, 11};
}

TEST(GrbFile, EveryFieldReadsBackExactly) {
    const DrawingContent content = everyKind();
    const QByteArray text = serializeGrb(content);
    const auto result = parseGrb(text);
    ASSERT_TRUE(result.status.ok()) << result.status.message.toStdString();
    EXPECT_EQ(*result.content, content);
    // The same text again shows that signs of zero and the last bits survive as well.
    EXPECT_EQ(serializeGrb(*result.content), text);
}

// Zero pages and zero variables are valid counts, so a default drawing can be saved and opened.
TEST(GrbFile, EmptyDrawingReadsBack) {
    const auto result = parseGrb(serializeGrb(DrawingContent{}));
    ASSERT_TRUE(result.status.ok());
    EXPECT_EQ(*result.content, DrawingContent{});
}

const std::string kValid = "OSTREL-GRB\n"
                           "version 1\n"
                           "next-id 6\n"
                           "variables 1\n"
                           "variable \"width\" 12.5\n"
                           "pages 2\n"
                           "page \"Sheet 1\" 297 210 4\n"
                           "line 1 0 0 0 0 0 10 10\n"
                           "circle 2 1 3 1 50 50 20\n"
                           "arc 3 0 0 2 50 50 20 0 90\n"
                           "polyline 4 0 0 3 1 3 0 0 10 0 10 10\n"
                           "page \"Sheet 2\" 420 297 1\n"
                           "text 5 2 -256 0 20 20 3.5 0 \"Hello\"\n"
                           "end\n";

// The text with one line (0-based) replaced.
std::string replaceLine(const std::string& whole, int index, const std::string& replacement) {
    // Copies the text line by line and swaps the one at index. Each line, the last included, must
    // end in a line feed, because that is how its end is found. The replacement gets its own line
    // feed and may contain more, which inserts lines and moves the later ones down. An index past
    // the end leaves the text unchanged.
    std::string text;
    std::size_t start = 0;
    for (int i = 0; start < whole.size(); ++i) {
        const auto end = whole.find('\n', start) + 1;
        text += i == index ? replacement + "\n" : whole.substr(start, end - start);
        start = end;
    }
    return text;
}

std::string withLine(int index, const std::string& replacement) {
    return replaceLine(kValid, index, replacement);
}

TEST(GrbFile, HandWrittenTextReads) {
    const auto result = parseGrb(QByteArray::fromStdString(kValid));
    ASSERT_TRUE(result.status.ok()) << result.status.message.toStdString();
    // Colours are signed, so a negative one must come back as written.
    EXPECT_EQ(result.content->pages.at(1).elements.at(0).style.colour, -256);
    // Windows line ends are read the same.
    std::string crlf;
    for (char c : kValid)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // The expected content was already checked above, so equality also proves that this second
    // reading gave content.
    EXPECT_EQ(parseGrb(QByteArray::fromStdString(crlf)).content, result.content);
}

// One broken text and what the reader must say about it. The text is a std::string so that it can
// hold zero bytes, as the binary case does by giving its length of 10. The line counts from 1, and
// the name only serves failure messages.
struct DamagedCase {
    const char* name;
    std::string text;
    GrbError error;
    int line;
};

TEST(GrbFile, DamagedFilesGiveAnErrorAndNoContent) {
    const DamagedCase cases[] = {
        {"empty", "", GrbError::NotADrawing, 1},
        {"other text", "hello world\n", GrbError::NotADrawing, 1},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0", 10), GrbError::NotADrawing, 1},
        {"wrong magic", withLine(0, "OSTREL-GRX"), GrbError::NotADrawing, 1},
        {"magic with more", withLine(0, "OSTREL-GRB 1"), GrbError::NotADrawing, 1},
        {"newer version", withLine(1, "version 6"), GrbError::NewerVersion, 2},
        {"summary missing", withLine(1, "version 2"), GrbError::Damaged, 4},
        {"newer version saying more", withLine(1, "version 6 \"compressed\""), GrbError::NewerVersion, 2},
        {"our version saying more", withLine(1, "version 1 x"), GrbError::Damaged, 2},
        {"version zero", withLine(1, "version 0"), GrbError::Damaged, 2},
        {"version word", withLine(1, "version one"), GrbError::Damaged, 2},
        {"no version", withLine(1, "next-id 6"), GrbError::Damaged, 2},
        {"absurd variable count", withLine(3, "variables 9223372036854775807"), GrbError::Damaged, 4},
        {"count beyond the file", withLine(5, "pages 12"), GrbError::Damaged, 6},
        {"overflowing count", withLine(5, "pages 99999999999999999999999"), GrbError::Damaged, 6},
        {"negative count", withLine(5, "pages -1"), GrbError::Damaged, 6},
        {"absurd element count", withLine(6, "page \"Sheet 1\" 297 210 4000000000"), GrbError::Damaged, 7},
        {"too few elements", withLine(6, "page \"Sheet 1\" 297 210 3"), GrbError::Damaged, 11},
        {"too many elements", withLine(11, "page \"Sheet 2\" 420 297 2"), GrbError::Damaged, 14},
        {"absurd point count", withLine(10, "polyline 4 0 0 3 1 4611686018427387904 0 0 10 0 10 10"),
         GrbError::Damaged, 11},
        {"point count off", withLine(10, "polyline 4 0 0 3 1 4 0 0 10 0 10 10"), GrbError::Damaged, 11},
        {"one point", withLine(10, "polyline 4 0 0 3 1 1 0 0"), GrbError::Damaged, 11},
        {"not a number", withLine(7, "line 1 0 0 0 0 0 10 ten"), GrbError::Damaged, 8},
        {"nan", withLine(7, "line 1 0 0 0 nan 0 10 10"), GrbError::Damaged, 8},
        {"infinity", withLine(7, "line 1 0 0 0 inf 0 10 10"), GrbError::Damaged, 8},
        {"overflow", withLine(7, "line 1 0 0 0 1e999 0 10 10"), GrbError::Damaged, 8},
        {"decimal comma", withLine(7, "line 1 0 0 0 1,5 0 10 10"), GrbError::Damaged, 8},
        {"plus sign", withLine(7, "line 1 0 0 0 +1 0 10 10"), GrbError::Damaged, 8},
        {"quoted number", withLine(7, "line 1 0 0 0 \"1\" 0 10 10"), GrbError::Damaged, 8},
        {"missing value", withLine(7, "line 1 0 0 0 0 0 10"), GrbError::Damaged, 8},
        {"extra value", withLine(7, "line 1 0 0 0 0 0 10 10 10"), GrbError::Damaged, 8},
        {"zero radius", withLine(8, "circle 2 1 3 1 50 50 0"), GrbError::Damaged, 9},
        {"negative radius", withLine(8, "circle 2 1 3 1 50 50 -20"), GrbError::Damaged, 9},
        {"zero sweep", withLine(9, "arc 3 0 0 2 50 50 20 0 0"), GrbError::Damaged, 10},
        {"unknown kind", withLine(8, "spline 2 1 3 1 50 50 20"), GrbError::Damaged, 9},
        {"line style out of range", withLine(8, "circle 2 1 3 4 50 50 20"), GrbError::Damaged, 9},
        {"negative layer", withLine(8, "circle 2 -1 3 1 50 50 20"), GrbError::Damaged, 9},
        {"colour beyond 32 bits", withLine(8, "circle 2 1 4294967296 1 50 50 20"), GrbError::Damaged, 9},
        {"id twice", withLine(8, "circle 1 1 3 1 50 50 20"), GrbError::Damaged, 9},
        {"id zero", withLine(8, "circle 0 1 3 1 50 50 20"), GrbError::Damaged, 9},
        {"id not below next id", withLine(8, "circle 6 1 3 1 50 50 20"), GrbError::Damaged, 9},
        {"page of no size", withLine(6, "page \"Sheet 1\" 0 210 4"), GrbError::Damaged, 7},
        {"page name unquoted", withLine(6, "page Sheet 297 210 4"), GrbError::Damaged, 7},
        {"bad variable name", withLine(4, "variable \"2nd\" 1"), GrbError::Damaged, 5},
        {"variable twice", withLine(3, "variables 2\nvariable \"width\" 1"), GrbError::Damaged, 6},
        {"unclosed text", withLine(12, "text 5 2 -256 0 20 20 3.5 0 \"Hello"), GrbError::Damaged, 13},
        {"unknown escape", withLine(12, "text 5 2 -256 0 20 20 3.5 0 \"He\\qllo\""), GrbError::Damaged, 13},
        {"short hex escape", withLine(12, "text 5 2 -256 0 20 20 3.5 0 \"\\x4\""), GrbError::Damaged, 13},
        {"text not UTF-8", withLine(12, "text 5 2 -256 0 20 20 3.5 0 \"\xC3\x28\""), GrbError::Damaged, 13},
        {"text glued to a word", withLine(12, "text 5 2 -256 0 20 20 3.5 0 \"Hello\"x"), GrbError::Damaged,
         13},
        {"empty line", withLine(2, ""), GrbError::Damaged, 3},
        {"more after end", kValid + "line 9 0 0 0 0 0 1 1\n", GrbError::Damaged, 15},
        {"no end", withLine(13, "fin"), GrbError::Damaged, 14},
    };
    for (const auto& c : cases) {
        const auto result = parseGrb(QByteArray::fromStdString(c.text));
        // Nothing read before the error is handed out: a caller gets either the whole drawing or
        // no content. EXPECT rather than ASSERT lets the remaining cases run after one fails.
        EXPECT_FALSE(result.content) << c.name;
        EXPECT_EQ(result.status.error, c.error) << c.name << ": " << result.status.message.toStdString();
        EXPECT_EQ(result.status.line, c.line) << c.name << ": " << result.status.message.toStdString();
        EXPECT_FALSE(result.status.message.isEmpty()) << c.name;
    }
}

// A drawing with the tables of version 3: layers, the current style and variables of every kind.
const std::string kTables = "OSTREL-GRB\n"
                            "version 3\n"
                            "next-id 3\n"
                            "summary 0\n"
                            "layers 3\n"
                            "layer 0 \"Main\" 0 0 0\n"
                            "layer 3 \"Dimensions\" 1 8 0.35\n"
                            "layer 2 \"Оси\" -256 63 0\n"
                            "current 3 1 4 \"GOST type A\"\n"
                            "variables 2\n"
                            "variable \"width\" 0 0 12.5 \"\"\n"
                            "variable \"$Материал2\" 1 2 0 \"Steel 45\"\n"
                            "pages 1\n"
                            "page \"Sheet 1\" 297 210 2\n"
                            "line 1 3 1 5 0 0 10 10\n"
                            "circle 2 2 0 0 50 50 20\n"
                            "end\n";

std::string tablesWithLine(int index, const std::string& replacement) {
    return replaceLine(kTables, index, replacement);
}

TEST(GrbFile, LayersCurrentStyleAndTextVariablesReadBackByteForByte) {
    const auto result = parseGrb(QByteArray::fromStdString(kTables));
    ASSERT_TRUE(result.status.ok()) << result.status.message.toStdString();
    const DrawingContent& content = *result.content;
    ASSERT_EQ(content.layers.size(), 3u);
    // Layers keep the order of the file instead of being sorted by number: layer 3 comes before
    // layer 2. The fields after the name are colour, flags and line width.
    EXPECT_EQ(content.layers[1], (DrawingLayer{3, "Dimensions", 1, DrawingLayer::OwnColour, 0.35}));
    EXPECT_EQ(content.layers[2].name, QStringLiteral("Оси"));
    // From "current 3 1 4": layer 3, colour 1 and line style 4; the quoted word after them is the
    // text font.
    EXPECT_EQ(content.current, (ElementStyle{3, 1, LineStyle::DashDotDot}));
    EXPECT_EQ(content.textFont, "GOST type A");
    // The file puts kind and flags before the value, while the struct starts with the value: "1 2
    // 0" becomes value 0, kind Text, flags 2.
    EXPECT_EQ(content.variables[1],
              (DrawingVariable{QStringLiteral("$Материал2"), 0, DrawingVariable::Text, 2, "Steel 45"}));
    EXPECT_EQ(content.pages[0].elements[0].style.lineStyle, LineStyle::LongDash);
    // Equal bytes also mean that the writer chose version 3 by itself and kept the order of layers
    // and variables.
    EXPECT_EQ(serializeGrb(content).toStdString(), kTables);
}

TEST(GrbFile, ADrawingIsWrittenInTheLowestVersionThatHoldsIt) {
    // Takes the single character after "version ", which is 8 characters long, so it works for
    // one-digit versions.
    const auto versionOf = [](const DrawingContent& content) {
        const std::string text = serializeGrb(content).toStdString();
        return text.substr(text.find("version ") + 8, 1);
    };
    // Each further drawing adds one feature to a simpler one, so that the expected version can be
    // traced to that feature. The named, viewed and grouped drawings build on the one with the
    // newer line type, which already needs 3; what lifts them to 4 or 5 is the name, the view or
    // the groups.
    DrawingContent plain;
    plain.variables = {{"width", 1}};
    DrawingContent summary = plain;
    summary.summary = {{"title", "Bracket"}};
    DrawingContent layered = plain;
    layered.layers = DefaultLayers();
    DrawingContent textVariable = plain;
    textVariable.variables.push_back({"$Title", 0, DrawingVariable::Text, 0, "Bracket"});
    DrawingContent newLineType = plain;
    // The element below has id 1, and ids must stay below the next id.
    newLineType.nextId = 2;
    newLineType.pages = {
        {"Sheet 1", 297, 210, {{1, {0, 0, LineStyle::LongDash}, DrawingLine{{0, 0}, {1, 1}}}}}};
    DrawingContent current = plain;
    // The drawing has no layer table, so a current layer of 2 is accepted; once a table exists,
    // the number must be in it.
    current.current.layer = 2;
    DrawingContent named = newLineType;
    named.pages[0].elements[0].name = QString::fromUtf8("Bore \"A\" ø");
    DrawingContent viewed = newLineType;
    viewed.views = {{QString::fromUtf8("Вид A"), 0, {10, 20}, {30.5, 40}}};
    DrawingContent grouped = newLineType;
    // A group without members is valid and must survive the round trip too.
    grouped.groups = {{"Bolts", {1}}, {"Empty", {}}};
    const struct {
        const char* name;
        DrawingContent content;
        std::string version;
    } cases[] = {{"plain", plain, "1"},
                 {"summary", summary, "2"},
                 {"layers", layered, "3"},
                 {"text variable", textVariable, "3"},
                 {"line type 5", newLineType, "3"},
                 {"current layer", current, "3"},
                 {"named element", named, "4"},
                 {"named view", viewed, "5"},
                 {"group", grouped, "5"}};
    for (const auto& c : cases) {
        EXPECT_EQ(versionOf(c.content), c.version) << c.name;
        const auto back = parseGrb(serializeGrb(c.content));
        ASSERT_TRUE(back.status.ok()) << c.name << ": " << back.status.message.toStdString();
        // The lowest version must not cost anything: the content has to come back complete from
        // whichever version was chosen.
        EXPECT_EQ(*back.content, c.content) << c.name;
    }
}

TEST(GrbFile, DamagedTablesGiveAnErrorThatNamesTheLine) {
    const DamagedCase cases[] = {
        {"layer number twice", tablesWithLine(7, "layer 0 \"Again\" 0 0 0"), GrbError::Damaged, 8},
        {"element on a missing layer", tablesWithLine(15, "circle 2 9 0 0 50 50 20"), GrbError::Damaged, 16},
        {"current layer missing", tablesWithLine(8, "current 5 1 4 \"GOST type A\""), GrbError::Damaged, 9},
        {"line type past the table", tablesWithLine(14, "line 1 3 1 6 0 0 10 10"), GrbError::Damaged, 15},
        {"unknown layer flag", tablesWithLine(6, "layer 3 \"Dimensions\" 1 64 0.35"), GrbError::Damaged, 7},
        {"negative line width", tablesWithLine(6, "layer 3 \"Dimensions\" 1 8 -1"), GrbError::Damaged, 7},
        {"negative layer number", tablesWithLine(5, "layer -1 \"Main\" 0 0 0"), GrbError::Damaged, 6},
        {"bad variable name", tablesWithLine(11, "variable \"$\" 1 2 0 \"Steel\""), GrbError::Damaged, 12},
        {"dollar inside a name", tablesWithLine(11, "variable \"a$b\" 1 2 0 \"Steel\""), GrbError::Damaged,
         12},
        {"unknown variable kind", tablesWithLine(11, "variable \"$M\" 3 2 0 \"Steel\""), GrbError::Damaged,
         12},
        {"variable flags too big", tablesWithLine(11, "variable \"$M\" 1 256 0 \"Steel\""), GrbError::Damaged,
         12},
        {"first version's variable", tablesWithLine(10, "variable \"width\" 12.5"), GrbError::Damaged, 11},
        {"no layer table", tablesWithLine(4, "variables 0"), GrbError::Damaged, 5},
        {"a name before version 4", tablesWithLine(14, "line 1 3 1 5 0 0 10 10 name \"A\""),
         GrbError::Damaged, 15},
        {"an empty name", replaceLine(tablesWithLine(14, "line 1 3 1 5 0 0 10 10 name \"\""), 1, "version 4"),
         GrbError::Damaged, 15},
        {"a name without its text",
         replaceLine(tablesWithLine(14, "line 1 3 1 5 0 0 10 10 name"), 1, "version 4"), GrbError::Damaged,
         15},
    };
    for (const auto& c : cases) {
        const auto result = parseGrb(QByteArray::fromStdString(c.text));
        EXPECT_FALSE(result.content) << c.name;
        EXPECT_EQ(result.status.error, c.error) << c.name << ": " << result.status.message.toStdString();
        EXPECT_EQ(result.status.line, c.line) << c.name << ": " << result.status.message.toStdString();
    }
}

TEST(GrbFile, ContentTheReaderWouldRefuseIsNotWritten) {
    QTemporaryDir dir;
    const QString path = dir.filePath("refused.grb");
    // Two ways to break the layer rules: a number used twice, and an element on layer 4 when the
    // table has only layer 0. Everything else about the second drawing is valid, including its
    // next id.
    DrawingContent twins;
    twins.layers = {{1, "A", 0, 0, 0}, {1, "B", 0, 0, 0}};
    DrawingContent missing;
    missing.layers = {{0, "Main", 0, 0, 0}};
    missing.nextId = 2;
    missing.pages = {{"Sheet 1", 297, 210, {{1, {4, 0, LineStyle::Solid}, DrawingLine{{0, 0}, {1, 1}}}}}};
    for (const DrawingContent& content : {twins, missing}) {
        // The check comes before anything appears at the path, which is why both drawings can
        // share it.
        EXPECT_EQ(writeGrbFile(content, path).error, GrbError::InvalidContent);
        EXPECT_FALSE(QFile::exists(path));
    }
}

TEST(GrbFile, DrawingsOfTheFirstVersionsGetLayersForEveryNumberTheyUse) {
    auto read = parseGrb(QByteArray::fromStdString(kValid));
    ASSERT_TRUE(read.status.ok());
    DrawingContent content = *read.content;
    // The text uses layers 0, 1 and 2; moving the circle to 12 adds a number that the default
    // layers lack. One layer more than the defaults is expected, so the other numbers must already
    // be among them.
    content.pages[0].elements[1].style.layer = 12;
    EnsureLayers(content);
    EXPECT_EQ(content.layers.size(), DefaultLayers().size() + 1);
    ASSERT_NE(content.layer(12), nullptr);
    EXPECT_EQ(content.layer(12)->name, "Layer 12");
    // With a layer table present, the reader checks the elements' layers against it, so this round
    // trip also shows that the table is complete.
    const auto back = parseGrb(serializeGrb(content));
    ASSERT_TRUE(back.status.ok()) << back.status.message.toStdString();
    EXPECT_EQ(*back.content, content);
}

TEST(GrbFile, EveryCutOfTheFileIsRefusedAtTheLineWhereItStops) {
    const std::string whole = serializeGrb(everyKind()).toStdString();
    // Tries every length from the empty text up to two characters short. The cut that would drop
    // only the final line feed is left out, since "end" is still whole there.
    for (std::size_t size = 0; size + 1 < whole.size(); ++size) {
        const std::string cut = whole.substr(0, size);
        const auto result = parseGrb(QByteArray::fromStdString(cut));
        ASSERT_FALSE(result.content) << "cut at " << size;
        ASSERT_NE(result.status.error, GrbError::None) << "cut at " << size;
        // The last line there is, whole or not.
        const auto lines =
            std::count(cut.begin(), cut.end(), '\n') + (cut.empty() || cut.back() == '\n' ? 0 : 1);
        ASSERT_EQ(result.status.line, std::max<long>(lines, 1))
            << "cut at " << size << ": " << result.status.message.toStdString();
    }
    // Cut at a line end, the file reports itself incomplete.
    const auto lastLine = whole.rfind('\n', whole.size() - 2);
    // The search starts left of the final line feed and so finds the one before "end"; only the
    // closing line is removed and all the drawing's data is still there.
    EXPECT_EQ(parseGrb(QByteArray::fromStdString(whole.substr(0, lastLine + 1))).status.error,
              GrbError::Truncated);
}

// Every test gets its own fixture object and thus a fresh folder, which QTemporaryDir removes when
// the fixture is destroyed.
class GrbFileOnDisk : public ::testing::Test {
protected:
    QTemporaryDir folder;
    QString path(const QString& name) const { return folder.filePath(name); }

    // A file that cannot be opened gives an empty array, so a comparison with earlier, non-empty
    // bytes fails if the file has gone or become unreadable.
    static QByteArray contents(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // ASSERT needs a function returning void, and a failure leaves only this helper, not the
    // calling test. The data reaches the disk when the QFile is destroyed and closes.
    static void put(const QString& path, const QByteArray& data) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }
    // Hidden files are listed so that a leftover temporary file with a leading dot would show up.
    // Folders are not listed.
    QStringList entries() const { return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden); }
};

TEST_F(GrbFileOnDisk, WrittenFileReadsBack) {
    const QString file = path("part.grb");
    ASSERT_TRUE(writeGrbFile(everyKind(), file).ok());
    const auto result = readGrbFile(file);
    ASSERT_TRUE(result.status.ok()) << result.status.message.toStdString();
    EXPECT_EQ(*result.content, everyKind());
    EXPECT_EQ(entries(), QStringList{"part.grb"}); // no temporary file left behind
}

TEST_F(GrbFileOnDisk, ReadFailuresNameTheFile) {
    // Used twice below: as a file that does not begin like a drawing, and as a path component that
    // is not a folder.
    put(path("foreign.grb"), "PK\x03\x04 zip");
    QDir(folder.path()).mkdir("folder.grb");
    QFile huge(path("huge.grb"));
    // One byte above the limit, so the file is refused for its size; being filled with zero bytes,
    // it would otherwise be reported as no drawing.
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(kMaxGrbFileSize + 1)); // sparse: quick
    huge.close();
    const struct {
        QString file;
        GrbError error;
    } cases[] = {
        {path("missing.grb"), GrbError::CannotOpen},           {path("folder.grb"), GrbError::CannotOpen},
        {path("foreign.grb/inner.grb"), GrbError::CannotOpen}, // under a regular file
        {path("foreign.grb"), GrbError::NotADrawing},          {path("huge.grb"), GrbError::TooLarge},
    };
    for (const auto& c : cases) {
        const auto result = readGrbFile(c.file);
        EXPECT_FALSE(result.content);
        EXPECT_EQ(result.status.error, c.error) << c.file.toStdString();
        // The message must hold the full path as it was passed in, so that a user can tell which
        // file failed.
        EXPECT_TRUE(result.status.message.contains(c.file)) << result.status.message.toStdString();
    }
}

TEST_F(GrbFileOnDisk, FailedSaveLeavesThePreviousFile) {
    const QString file = path("part.grb");
    DrawingContent old = everyKind();
    ASSERT_TRUE(writeGrbFile(old, file).ok());
    const QByteArray before = contents(file);
    // Differs from the saved drawing in one page name, so its text differs too and a save that
    // slipped through would change the bytes compared below.
    DrawingContent changed = old;
    changed.pages.at(0).name = "changed";

    // Stopped between writing the new text and putting it in place.
    const auto interrupted = writeGrbFile(changed, file, [] { return false; });
    EXPECT_EQ(interrupted.error, GrbError::CannotWrite);
    EXPECT_EQ(contents(file), before);
    // The interrupted save must also clean up the text it had already written beside the target.
    EXPECT_EQ(entries(), QStringList{"part.grb"});

    // Content that could not be read back is not written at all.
    changed.pages.at(0).elements.at(0).geometry = DrawingCircle{{0, 0}, -1};
    // A negative radius is refused by the reader, so the writer reports invalid content rather
    // than a write error.
    EXPECT_EQ(writeGrbFile(changed, file).error, GrbError::InvalidContent);
    EXPECT_EQ(contents(file), before);

    // The target is a folder: nothing replaces it.
    QDir(folder.path()).mkdir("taken.grb");
    const auto ontoFolder = writeGrbFile(old, path("taken.grb"));
    EXPECT_EQ(ontoFolder.error, GrbError::CannotWrite);
    EXPECT_TRUE(ontoFolder.message.contains("taken.grb"));
    EXPECT_TRUE(QFileInfo(path("taken.grb")).isDir());
    // The folder taken.grb is missing from this list because only files are listed; any other name
    // would be a leftover of the failed save.
    EXPECT_EQ(entries(), QStringList{"part.grb"});
}

TEST_F(GrbFileOnDisk, PermissionsAreHonoured) {
    const QString file = path("part.grb");
    put(file, serializeGrb({}));
    EXPECT_FALSE(isGrbFileReadOnly(file));
    // A file that does not exist yet is not read-only, as it can be created in a writable folder.
    EXPECT_FALSE(isGrbFileReadOnly(path("new.grb")));

    const OrdinaryUser user({folder.path(), file});
    if (!user.active())
        GTEST_SKIP() << "cannot become an ordinary user, and permissions do not bind the superuser";
    EXPECT_FALSE(isGrbFileReadOnly(file));
    // Readable but not writable: the file counts as read-only even though its folder could still
    // take a new one.
    ASSERT_EQ(chmod(file.toLocal8Bit().constData(), 0444), 0);
    EXPECT_TRUE(isGrbFileReadOnly(file));
    // With no permission at all, reading fails on opening, before any of the text is looked at.
    ASSERT_EQ(chmod(file.toLocal8Bit().constData(), 0), 0);
    const auto unreadable = readGrbFile(file);
    EXPECT_EQ(unreadable.status.error, GrbError::CannotOpen);
    EXPECT_FALSE(unreadable.content);
    // Given back so that the bytes can be read for the comparison, and so that the folder alone is
    // what stops the save below.
    ASSERT_EQ(chmod(file.toLocal8Bit().constData(), 0644), 0);

    const QByteArray before = contents(file);
    // The file is writable again, but its folder takes no new entries. That is enough for it to
    // count as read-only and for the save to fail with the old bytes in place.
    ASSERT_EQ(chmod(folder.path().toLocal8Bit().constData(), 0555), 0);
    EXPECT_TRUE(isGrbFileReadOnly(file));
    const auto saved = writeGrbFile(everyKind(), file);
    // Write permission returns before the checks, because files cannot be deleted from a folder
    // without it.
    chmod(folder.path().toLocal8Bit().constData(), 0755);
    EXPECT_EQ(saved.error, GrbError::CannotWrite);
    EXPECT_EQ(contents(file), before);
}

} // namespace

TEST(GrbFile, SummaryInformationRoundTripsAndADrawingWithoutItStaysVersionOne) {
    DrawingContent content;
    content.pages.push_back({"Sheet 1", 297, 210, {}});
    const QByteArray plain = serializeGrb(content);
    // Without summary entries the file stays in version 1, which has no summary line at all.
    EXPECT_TRUE(plain.startsWith("OSTREL-GRB\nversion 1\n"));
    // The entry with an empty value must be kept, not dropped as if it were unset.
    content.summary = {{"title", "Bracket \"A\""}, {"author", "Ann"}, {"custom", ""}};
    const QByteArray withSummary = serializeGrb(content);
    // The summary raises the version to 2 and puts its count between the next id and the
    // variables. The next id is 1 because no element was ever added.
    EXPECT_TRUE(withSummary.startsWith("OSTREL-GRB\nversion 2\nnext-id 1\nsummary 3\n"));
    const GrbReadResult read = parseGrb(withSummary);
    ASSERT_TRUE(read.content) << read.status.message.toStdString();
    EXPECT_EQ(*read.content, content);
    EXPECT_EQ(serializeGrb(*read.content), withSummary);
    // A key given twice is a damaged file.
    QByteArray twice = withSummary;
    // Renaming the third key to the first keeps the count of 3 right, so the repeated key is the
    // only thing wrong.
    twice.replace("\"custom\"", "\"title\"");
    EXPECT_EQ(parseGrb(twice).status.error, GrbError::Damaged);
}

TEST(GrbFile, AFragmentKeepsItsPlaceAndFileAndNeedsAFile) {
    const std::string head =
        "OSTREL-GRB\nversion 1\nnext-id 3\nvariables 0\npages 1\npage \"Sheet 1\" 297 210 1\n";
    const auto read = parseGrb(QByteArray::fromStdString(
        head + "fragment 2 1 0 0 -5 7.25 \"/d/parts/Flange \\\"A\\\".grb\"\nend\n"));
    ASSERT_TRUE(read.status.ok()) << read.status.message.toStdString();
    const DrawingElement& element = read.content->pages.at(0).elements.at(0);
    // The numbers after the line style are the position, and the quoted path is unescaped on
    // reading: the file name holds plain quotes, without backslashes.
    EXPECT_EQ(element.geometry, ElementGeometry(DrawingFragment{{-5, 7.25}, "/d/parts/Flange \"A\".grb"}));
    EXPECT_EQ(parseGrb(serializeGrb(*read.content)).content, read.content);

    // An empty path, a position with one coordinate short, and a path without quotes.
    for (const char* bad : {"fragment 2 1 0 0 -5 7.25 \"\"\n", "fragment 2 1 0 0 -5 \"/d/a.grb\"\n",
                            "fragment 2 1 0 0 -5 7.25 /d/a.grb\n"}) {
        const auto refused = parseGrb(QByteArray::fromStdString(head + bad + "end\n"));
        EXPECT_EQ(refused.status.error, GrbError::Damaged) << bad;
        EXPECT_EQ(refused.status.line, 7) << bad;
    }
}

const std::string kViewsAndGroups = kViewsAndGroupsDrawing;

TEST(GrbFile, NamedViewsAndGroupsReadBackAndBadOnesNameTheirLine) {
    const auto result = parseGrb(QByteArray::fromStdString(kViewsAndGroups));
    ASSERT_TRUE(result.status.ok()) << result.status.message.toStdString();
    // A view holds its name, its page and two opposite corners of its window. Pages count from 0,
    // so the next check expects the second page.
    EXPECT_EQ(result.content->views.at(0), (DrawingView{"Detail", 0, {40, 40}, {60, 60}}));
    EXPECT_EQ(result.content->views.at(1).page, 1);
    EXPECT_EQ(result.content->groups.at(0), (DrawingGroup{"Bolts", {2, 3}}));
    EXPECT_EQ(serializeGrb(*result.content).toStdString(), kViewsAndGroups);
    const DamagedCase cases[] = {
        {"a view of a missing page", replaceLine(kViewsAndGroups, 15, "view \"X\" 2 0 0 1 1"),
         GrbError::Damaged, 16},
        {"an empty window", replaceLine(kViewsAndGroups, 14, "view \"X\" 0 5 5 5 9"), GrbError::Damaged, 15},
        {"a view without a name", replaceLine(kViewsAndGroups, 14, "view \"\" 0 0 0 1 1"), GrbError::Damaged,
         15},
        {"a member that is no element", replaceLine(kViewsAndGroups, 18, "group \"Frame\" 1 7"),
         GrbError::Damaged, 19},
        {"a member twice", replaceLine(kViewsAndGroups, 17, "group \"Bolts\" 2 2 2"), GrbError::Damaged, 18},
        {"a member count that does not match", replaceLine(kViewsAndGroups, 17, "group \"Bolts\" 3 2 3"),
         GrbError::Damaged, 18},
        {"views before version 5", replaceLine(kViewsAndGroups, 1, "version 4"), GrbError::Damaged, 14},
    };
    for (const auto& c : cases) {
        const auto bad = parseGrb(QByteArray::fromStdString(c.text));
        EXPECT_FALSE(bad.content) << c.name;
        EXPECT_EQ(bad.status.error, c.error) << c.name << ": " << bad.status.message.toStdString();
        EXPECT_EQ(bad.status.line, c.line) << c.name << ": " << bad.status.message.toStdString();
    }
}

TEST(GrbFile, ADeletedMemberAndAViewOfARemovedPageAreNotWritten) {
    DrawingContent content = *parseGrb(QByteArray::fromStdString(kViewsAndGroups)).content;
    // Only the page is removed: the second view still points to it, and the group still lists
    // elements 2 and 3.
    content.pages.pop_back(); // element 3 goes with its page
    // The writer leaves out what points to nothing, as the reader would refuse the file otherwise.
    // The result is therefore checked field by field, not against the content that was passed in.
    const auto back = parseGrb(serializeGrb(content));
    ASSERT_TRUE(back.status.ok()) << back.status.message.toStdString();
    EXPECT_EQ(back.content->views.size(), 1u);
    EXPECT_EQ(back.content->groups.at(0), (DrawingGroup{"Bolts", {2}}));
    DrawingContent unnamed = content;
    // Dropping covers only references that lead nowhere. A group without a name is invalid in
    // itself, so the save is refused and no file appears.
    unnamed.groups.push_back({"", {1}});
    QTemporaryDir dir;
    EXPECT_EQ(writeGrbFile(unnamed, dir.filePath("unnamed.grb")).error, GrbError::InvalidContent);
    EXPECT_FALSE(QFile::exists(dir.filePath("unnamed.grb")));
}
