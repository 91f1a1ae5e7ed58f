#pragma once

// What the frustrum's files are called on disk and the text header each written file begins with.

#include <string>
#include <string_view>

namespace iges {

struct HeaderDate {
    int day;   // 1..31
    int month; // 1..12
    int year;
};

// The file a key opens: the name part (after the last separator) lower-cased, then the guise's
// extension and the format suffix; schema files live in the "SCHEMA" folder of programFolder.
std::string FrustrumFileName(int guise, int format, std::string_view key, std::string_view programFolder);

struct HeaderFields {
    int guise;
    int format;
    std::string_view key;
    std::string_view fileName; // what FILE= names
    std::string_view part2;    // the modeller's own header text, pieces ending in ';'
    HeaderDate date;
};

// The 21-line header, each line ending in a line feed.
std::string FrustrumHeader(const HeaderFields& fields);

// The first and the last header line; reading skips from the first to the last.
std::string_view FrustrumHeaderFirstLine();
inline constexpr std::string_view kHeaderEndMark = "**END_OF_HEADER";
inline constexpr std::string_view kHeaderFileField = "FILE=";

} // namespace iges
