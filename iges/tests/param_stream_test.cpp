/*
 * Checks ParamStream from both sides: values written into a record and cut into P lines, and P or
 * Global lines read back as numbers and strings. The write tests call Reset, write parameters,
 * then compare Record() or the lines that WriteLines makes. The read tests build 80-column lines
 * with Line and PRecord; Reading hands the first one to the stream, which fetches further ones
 * itself from the IgesLineReader they share. Each read test puts a line of another record or
 * section last, so that reading too far shows.
 */
#include "iges_lines.h"
#include "param_stream.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace iges;

// An 80-column record: data in columns 1-64 (or 1-72 for a Global line), then the letter and number.
// P data of 65 characters puts its last one in column 65, as some writers do.
std::string Line(std::string data, char letter, int de, int seq) {
    char tail[32];
    if (letter == 'P') {
        // Both forms come to 80 columns: 64 of data, a blank and 15 for DE, letter and number, or
        // 65 of data and the same 15. Data of more than 65 characters is cut to 64 by resize
        // without notice, so the cases must split longer records themselves.
        const bool column65 = data.size() == 65;
        data.resize(column65 ? 65 : 64, ' ');
        std::snprintf(tail, sizeof tail, column65 ? "%7dP%7d" : " %7dP%7d", de, seq);
    } else {
        data.resize(72, ' ');
        std::snprintf(tail, sizeof tail, "%c%7d", letter, seq);
    }
    // The line feed makes 81 bytes a line, which the offset check on damaged records relies on.
    return data + tail + "\n";
}

// Numbers the lines from 1 and gives them all the same DE, while the tests give the line that
// follows a different one.
std::string PRecord(int de, const std::vector<std::string>& data) {
    std::string text;
    int seq = 1;
    for (const auto& d : data)
        text += Line(d, 'P', de, seq++);
    return text;
}

// Loads the first record line of `file` into a stream attached to it.
struct Reading {
    // `lines` is built from the member `bytes`, so `bytes` must stay declared before it. The
    // stream holds the address of `lines`, so a Reading has to stay where it was made: the stream
    // of a copy would still read through the original.
    explicit Reading(const std::string& file) : bytes(file), lines(bytes) {
        stream.SetFile(&lines);
        // Copied before Take moves the reader on, so the text does not depend on what Peek
        // returned staying valid.
        std::string first(lines.Peek());
        lines.Take();
        if (SectionLetter(first) == 'G')
            stream.ReadGlobalLine(first);
        else
            stream.ReadParameterLine(first);
    }
    std::string bytes;
    IgesLineReader lines;
    ParamStream stream;
};

TEST(ParamStreamWrite, TokensFollowTheFileForm) {
    struct Case {
        const char* name;
        std::function<void(ParamStream&)> write;
        const char* record;
    };
    // Commas stand only between parameters, so two empty strings leave a single ",". A logical is
    // judged by its low 16 bits: 0x10000 has none of them set and gives 0, while 3 gives 1. In the
    // last case the first ';' is the fourth character of the string and only the second one ends
    // the record.
    const Case cases[] = {
        {"real, three-digit exponent", [](ParamStream& s) { s.WriteReal(1.5); }, "1.5000000000e+000"},
        {"negative real", [](ParamStream& s) { s.WriteReal(-0.00125); }, "-1.2500000000e-003"},
        {"large exponent", [](ParamStream& s) { s.WriteReal(2e100); }, "2.0000000000e+100"},
        {"zero", [](ParamStream& s) { s.WriteReal(0.0); }, "0.0000000000e+000"},
        {"not finite", [](ParamStream& s) { s.WriteReal(std::nan("")); }, "0.0000000000e+000"},
        {"string", [](ParamStream& s) { s.WriteString("HELLO"); }, "5HHELLO"},
        {"empty string",
         [](ParamStream& s) {
             s.WriteString("");
             s.WriteString("");
         },
         ","},
        {"logical uses the low 16 bits",
         [](ParamStream& s) {
             s.WriteLogical(0x10000);
             s.WriteLogical(3);
         },
         "0,1"},
        {"record",
         [](ParamStream& s) {
             s.WriteInt(116);
             s.WritePointer(-7);
             s.WriteString("a,b;");
             s.EndRecord();
         },
         "116,-7,4Ha,b;;"},
    };
    for (const auto& c : cases) {
        ParamStream s;
        s.Reset();
        c.write(s);
        EXPECT_EQ(s.Record(), c.record) << c.name;
    }
}

// A real takes 17 characters and its delimiter one, so "110," and three reals make 4 + 3 * 18 = 58
// characters. A fourth real would make 76, past the limit of 63, so the cut falls after the third.
TEST(ParamStreamWrite, CutsRecordsAtDelimitersWithinSixtyThreeCharacters) {
    ParamStream s;
    s.Reset();
    s.WriteInt(110);
    for (int i = 0; i < 6; ++i)
        s.WriteReal(1.25 + i);
    s.EndRecord();
    std::string out;
    // The counter holds the last number used, not the next one: from 4, the two lines get 5 and 6.
    s.SetPLineCounter(4);
    EXPECT_EQ(s.WriteLines(7, &out), 2);
    EXPECT_EQ(s.PLineCounter(), 6);
    const std::string first = "110,1.2500000000e+000,2.2500000000e+000,3.2500000000e+000,";
    const std::string second = "4.2500000000e+000,5.2500000000e+000,6.2500000000e+000;";
    EXPECT_EQ(out, first + std::string(64 - first.size(), ' ') + "       7P      5\r\n" + second +
                       std::string(64 - second.size(), ' ') + "       7P      6\r\n");

    // Sizing without a file counts the same lines.
    EXPECT_EQ(s.WriteLines(7, nullptr), 2);
    // The counter advances even when nothing is written, so a caller that sizes first must set it
    // back if the written lines are to carry the same numbers.
    EXPECT_EQ(s.PLineCounter(), 8);
}

// The data columns of each P line written for the record, trailing blanks removed.
std::vector<std::string> DataColumns(ParamStream& s) {
    // Expects a stream whose line counter is still at its start, so that numbering begins at 1,
    // and a record of at most nine lines, because the expected number is padded for a single
    // digit.
    std::string out;
    s.WriteLines(1, &out);
    std::vector<std::string> data;
    // A written line takes 82 bytes: 64 of data, 16 for DE, letter and number, then CR and LF.
    for (std::size_t at = 0; at < out.size(); at += 82) {
        EXPECT_EQ(out.substr(at + 64, 18),
                  "       1P" + std::string(6, ' ') + std::to_string(data.size() + 1) + "\r\n");
        std::string d = out.substr(at, 64);
        // If the columns were all blank, npos + 1 would wrap to 0 and the whole string would be
        // erased.
        d.erase(d.find_last_not_of(' ') + 1);
        data.push_back(d);
    }
    return data;
}

TEST(ParamStreamWrite, LineEdgeCases) {
    struct Case {
        const char* name;
        std::function<void(ParamStream&)> write;
        std::vector<std::string> data;
    };
    // The lengths sit right at the limits. Five numbers of 11 characters with their commas and one
    // of 8 make exactly 63, so that line is not cut earlier. The comma string takes 3 + 58 + 1 =
    // 62 characters, so it fits neither behind "1," nor before "2;" and gets a line to itself.
    // With no delimiter to cut at, the 70-character string uses all 64 columns: "70H" and 61
    // characters, then the other 9.
    const Case cases[] = {
        {"63 characters up to a comma fill the line",
         [](ParamStream& s) {
             for (int i = 0; i < 5; ++i)
                 s.WriteInt(1000000000);
             s.WriteInt(1234567);
             s.WriteInt(2);
             s.EndRecord();
         },
         {"1000000000,1000000000,1000000000,1000000000,1000000000,1234567,", "2;"}},
        {"delimiters in a string are no break points",
         [](ParamStream& s) {
             s.WriteInt(1);
             s.WriteString(std::string(58, ','));
             s.WriteInt(2);
             s.EndRecord();
         },
         {"1,", "58H" + std::string(58, ',') + ",", "2;"}},
        {"what follows the record delimiter is dropped",
         [](ParamStream& s) {
             s.WriteInt(1);
             s.WriteInt(2);
             s.EndRecord();
             s.WriteInt(3);
         },
         {"1,2;"}},
        {"a string longer than a line is cut where the line is full",
         [](ParamStream& s) {
             s.WriteString(std::string(70, 'x'));
             s.EndRecord();
         },
         {"70H" + std::string(61, 'x'), std::string(9, 'x') + ";"}},
    };
    for (const auto& c : cases) {
        ParamStream s;
        s.Reset();
        c.write(s);
        EXPECT_EQ(DataColumns(s), c.data) << c.name;
    }
}

TEST(ParamStreamRead, TokenRules) {
    enum Kind { Int, Pointer, Real, String, Skip };
    struct Read {
        Kind kind;
        double number = 0;     // Int, Pointer, Real, Skip
        std::string text = {}; // String
    };
    struct Case {
        const char* name;
        std::vector<std::string> lines; // data of the P lines of one record, DE 5
        std::vector<Read> reads;
        // Whether the record delimiter has been consumed after the reads. In "1.5D2,;" the one
        // read stops behind the comma, and the empty parameter before ';' is still to come, so
        // this is false.
        bool ended;
    };
    // The blanks in front push tokens against the edge of the data columns. 62 blanks and "12"
    // fill column 64, so "34" on the next line continues the number to 1234; 56 blanks and
    // "10Habcde" leave five characters of the string for the next line. With 63 blanks, "3" stands
    // in column 64 and its comma in column 65, which Line keeps. A malformed parameter such as "1
    // 2" gives 0 but is consumed up to its delimiter, so the 9 after it is still read as 9.
    const Case cases[] = {
        {"integer between blanks", {"  12 ,7;"}, {{Int, 12}, {Int, 7}}, true},
        {"signed integers and an empty one", {"-3,+4,,5;"}, {{Int, -3}, {Int, 4}, {Int, 0}, {Int, 5}}, true},
        {"an empty last parameter ends the record", {"1,;"}, {{Int, 1}, {Int, 0}, {Int, 0}}, true},
        {"real with a D exponent",
         {"1.5D2,"
          ";"},
         {{Real, 150}},
         false},
        {"leading point", {".5,-.25e-1;"}, {{Real, 0.5}, {Real, -0.025}}, true},
        {"integer as a real", {"3,4E2;"}, {{Real, 3}, {Real, 400}}, true},
        {"blank after the integer digits", {"1 ,2.0;"}, {{Real, 1}, {Real, 2}}, true},
        {"blanks after the fraction", {"1.5   ,2.0;"}, {{Real, 1.5}, {Real, 2}}, true},
        {"malformed parameters read as zero and keep the next in place",
         {"abc,1.5X,7,1 2,9;"},
         {{Real, 0}, {Real, 0}, {Int, 7}, {Int, 0}, {Int, 9}},
         true},
        {"real where an integer is wanted", {"12.0,4;"}, {{Int, 12}, {Int, 4}}, true},
        {"pointer", {"  1043,0;"}, {{Pointer, 1043}, {Pointer, 0}}, true},
        {"Hollerith string", {"5HHELLO,2;"}, {{String, 0, "HELLO"}, {Int, 2}}, true},
        {"string with delimiters", {"7Ha,b;c;d,3;"}, {{String, 0, "a,b;c;d"}, {Int, 3}}, true},
        {"empty strings", {"0H,H,,4;"}, {{String, 0, ""}, {String, 0, ""}, {String, 0, ""}, {Int, 4}}, true},
        {"unhollerithed text", {"MM,4;"}, {{String, 0, "MM"}, {Int, 4}}, true},
        {"a number continues on the next line",
         {std::string(62, ' ') + "12", "34,5;"},
         {{Int, 1234}, {Int, 5}},
         true},
        {"a string continues on the next line",
         {std::string(56, ' ') + "10Habcde", "fghij,1.0;"},
         {{String, 0, "abcdefghij"}, {Real, 1}},
         true},
        {"a parameter starts on the next line", {"1,", "2,3;"}, {{Int, 1}, {Int, 2}, {Int, 3}}, true},
        {"a delimiter in column 65 of the first line",
         {std::string(63, ' ') + "3,", "4;"},
         {{Int, 3}, {Int, 4}},
         true},
        {"a delimiter in column 65 of a further line",
         {"1,", std::string(63, ' ') + "3,", "4;"},
         {{Int, 1}, {Int, 3}, {Int, 4}},
         true},
        {"the delimiter after a string on the next line",
         {std::string(60, ' ') + "2Hab", ",7;"},
         {{String, 0, "ab"}, {Int, 7}},
         true},
        {"reads after the record's end are empty", {"1;"}, {{Int, 1}, {Int, 0}, {Real, 0}, {Skip, 0}}, true},
        {"skip ignores delimiters in strings", {"3H;;;,1,", "2;"}, {{Skip, 1}}, true},
    };
    for (const auto& c : cases) {
        // The line of DE 7 serves as a sentinel: it must still be the next one in the reader when
        // the case is done.
        std::string file = PRecord(5, c.lines) + Line("9;", 'P', 7, 99);
        Reading r(file);
        EXPECT_EQ(r.stream.LineDe(), 5);
        for (std::size_t i = 0; i < c.reads.size(); ++i) {
            const Read& read = c.reads[i];
            const std::string where = std::string(c.name) + ", read " + std::to_string(i);
            switch (read.kind) {
            case Int:
                EXPECT_EQ(r.stream.ReadInt(), read.number) << where;
                break;
            case Pointer:
                EXPECT_EQ(r.stream.ReadPointer(), read.number) << where;
                break;
            case Real:
                EXPECT_DOUBLE_EQ(r.stream.ReadReal(), read.number) << where;
                break;
            case String: {
                auto text = r.stream.ReadString();
                // ASSERT leaves the test function at once, so a missing string is not
                // dereferenced, but the remaining cases are not run either.
                ASSERT_TRUE(text) << where;
                EXPECT_EQ(*text, read.text) << where;
                break;
            }
            case Skip:
                // The result is 1 when the skip reaches the record's end, and 0 when the record
                // had already ended or has no end.
                EXPECT_EQ(r.stream.SkipToRecordEnd(), read.number) << where;
                break;
            }
        }
        EXPECT_EQ(r.stream.RecordEnded(), c.ended) << c.name;
        EXPECT_FALSE(r.stream.Failed()) << c.name << ": " << r.stream.Failure();
        // The next record's line is never taken as part of this one.
        EXPECT_EQ(SectionLetter(r.lines.Peek()), 'P') << c.name;
        EXPECT_NE(r.lines.Peek().find("9;"), std::string::npos) << c.name;
    }
}

TEST(ParamStreamRead, DamagedRecordsFailWithoutReadingPastThem) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::function<void(ParamStream&)> read;
    };
    // The Hollerith count is checked against what the record holds: after "70H" a line has 61
    // columns left, and the next line belongs to another record. The long real is 74 digits over
    // two lines, so the token limit has to hold across a line change. In the cases without an end,
    // only blanks follow the last parameter before DE 7 begins.
    const Case cases[] = {
        {"integer token too long", {"123456789012345,1;"}, [](ParamStream& s) { s.ReadInt(); }},
        {"integer out of range", {"99999999999,1;"}, [](ParamStream& s) { s.ReadInt(); }},
        {"real token too long",
         {std::string(64, '1'), std::string(10, '1') + ",1;"},
         [](ParamStream& s) { s.ReadReal(); }},
        {"real out of range", {"1.0D999,1;"}, [](ParamStream& s) { s.ReadReal(); }},
        {"Hollerith count past the record",
         {"70Habc;"},
         [](ParamStream& s) { EXPECT_FALSE(s.ReadString()); }},
        {"a billion-character string",
         {"1000000000Habc;"},
         [](ParamStream& s) { EXPECT_FALSE(s.ReadString()); }},
        {"negative string length", {"-3Habc;"}, [](ParamStream& s) { EXPECT_FALSE(s.ReadString()); }},
        {"record without its end",
         {"1,2,"},
         [](ParamStream& s) {
             s.ReadInt();
             s.ReadInt();
             s.ReadInt();
         }},
        {"skip of a record without its end",
         {"1,2HAB"},
         [](ParamStream& s) { EXPECT_EQ(s.SkipToRecordEnd(), 0); }},
    };
    for (const auto& c : cases) {
        Reading r(PRecord(5, c.lines) + Line("9;", 'P', 7, 99));
        c.read(r.stream);
        EXPECT_TRUE(r.stream.Failed()) << c.name;
        // A failed stream also counts as ended, and further reads give 0, so a loop that runs
        // until the record ends stops on damaged input too.
        EXPECT_TRUE(r.stream.RecordEnded()) << c.name;
        EXPECT_EQ(r.stream.ReadInt(), 0) << c.name;
        // The last 81 bytes are the line of DE 7, so the reader may stand at its start but not
        // beyond.
        EXPECT_LE(r.lines.Offset(), r.bytes.size() - 81) << c.name;
    }
}

// A blank after a real sends it down the full road of reading (the token rules and from_chars), so a
// real read with and without one must give the same bits: plain ones, long ones, large and tiny
// powers, subnormals, signs and every exponent letter.
TEST(ParamStreamRead, RealsReadTheSameByEitherRoad) {
    // Picked at the limits of number conversion: 1E22 is the largest power of ten a double holds
    // exactly and 1E23 is not exact; 9007199254740993 is 2^53 + 1 and has to be rounded;
    // 12345678901234567890 overflows a signed 64-bit integer but not an unsigned one. The three
    // long ones with large exponents are the smallest subnormal, the smallest normal and the
    // largest finite double.
    std::vector<std::string> texts = {"0",
                                      "-0.0",
                                      "+7",
                                      "12.",
                                      ".5",
                                      "-.25e-1",
                                      "1.5D2",
                                      "3.25d-3",
                                      "1E22",
                                      "1E23",
                                      "9007199254740993",
                                      "123456789012345678",
                                      "1234567890123456789",
                                      "12345678901234567890",
                                      "4.9406564584124654E-324",
                                      "2.2250738585072014D-308",
                                      "1.7976931348623157E308",
                                      "0.30000000000000004",
                                      "1.5E",
                                      "1.5E+",
                                      "-1.E-5",
                                      "1E0022",
                                      "1E-0000000000005"};
    // A fixed seed makes the engine give the same sequence on every run, so a failing token can be
    // met again.
    std::mt19937_64 random(13);
    const char* formats[] = {"%.10E", "%.16E", "%.3f", "%.17g", "%.1E", "%.9g"};
    for (int i = 0; i < 3000; ++i) {
        const double magnitude = std::pow(10.0, std::uniform_real_distribution<double>(-30, 30)(random));
        const double value = (random() % 2 ? -1 : 1) * magnitude;
        char text[64];
        std::snprintf(text, sizeof text, formats[i % std::size(formats)], value);
        std::string token = text;
        // With six formats, i % 3 == 0 meets "%.10E" and "%.17g", and the latter writes a small
        // 'e'. So the D lands in the "%.10E" tokens, while "%.16E" and "%.1E" keep their E.
        if (i % 3 == 0 && token.find('E') != std::string::npos)
            token[token.find('E')] = 'D';
        texts.push_back(token);
    }
    for (const std::string& text : texts) {
        // The same token twice in one record, each on its own line: first directly before its
        // delimiter, then with the blank that forces the full road.
        Reading r(PRecord(5, {text + ",", text + " ;"}) + Line("9;", 'P', 7, 99));
        const double plain = r.stream.ReadReal();
        const double full = r.stream.ReadReal();
        // Comparing bits also tells -0.0 from 0.0, which == takes as equal.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(plain), std::bit_cast<std::uint64_t>(full)) << text;
        EXPECT_FALSE(r.stream.Failed()) << text;
        EXPECT_TRUE(r.stream.RecordEnded()) << text;
    }
}

TEST(ParamStreamRead, GlobalLinesUseSeventyTwoColumns) {
    const std::string name =
        "a file name that is long enough to run on past the end of the first Global line";
    // Three commas, the two digits of the length 79 and the 'H' take 6 columns, so 66 characters
    // of the name fit on the first line and 13 go to the second. The 6 holds only while the name's
    // length has two digits.
    std::string first = ",,," + std::to_string(name.size()) + "H" + name.substr(0, 72 - 6);
    std::string file = Line(first, 'G', 0, 1) + Line(name.substr(72 - 6) + ",2.5;", 'G', 0, 2) +
                       Line("     110       1", 'D', 0, 1);
    Reading r(file);
    EXPECT_EQ(r.stream.ReadString(), "");
    EXPECT_EQ(r.stream.ReadString(), "");
    EXPECT_EQ(r.stream.ReadString(), "");
    EXPECT_EQ(r.stream.ReadString(), name);
    EXPECT_DOUBLE_EQ(r.stream.ReadReal(), 2.5);
    EXPECT_TRUE(r.stream.RecordEnded());
    EXPECT_EQ(SectionLetter(r.lines.Peek()), 'D');
}

TEST(ParamStreamRoundTrip, WrittenLinesReadBack) {
    ParamStream w;
    w.Reset();
    w.WriteInt(126);
    std::vector<double> reals;
    // Signs alternate and magnitudes run from 1e-3 to nearly 1e6, so both signs of number and
    // exponent occur.
    for (int i = 0; i < 40; ++i)
        reals.push_back(std::pow(-1.7, i) * 1e-3);
    // The last string is longer than two lines of data, so it has to be cut and joined again.
    const std::vector<std::string> strings = {"", "HELLO", "with, commas; and H", std::string(150, 'q')};
    for (double v : reals)
        w.WriteReal(v);
    for (const auto& t : strings)
        w.WriteString(t);
    w.WritePointer(12345);
    w.WriteLogical(1);
    w.EndRecord();
    std::string file;
    w.WriteLines(3, &file);

    // The written lines end in CR LF and the added one in a bare LF, so the reader meets both
    // endings in one file.
    Reading r(file + Line("9;", 'P', 5, 99));
    EXPECT_EQ(r.stream.ReadInt(), 126);
    // Ten decimals after a leading digit of at least 1 keep the rounding error within 0.5e-10 of
    // the value, half of what is allowed here.
    for (double v : reals)
        EXPECT_NEAR(r.stream.ReadReal(), v, std::abs(v) * 1e-10);
    for (const auto& t : strings)
        EXPECT_EQ(r.stream.ReadString(), t);
    EXPECT_EQ(r.stream.ReadPointer(), 12345);
    EXPECT_EQ(r.stream.ReadLogical(), 1);
    EXPECT_TRUE(r.stream.RecordEnded());
    EXPECT_FALSE(r.stream.Failed()) << r.stream.Failure();
}

} // namespace
