#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace iges {

// The sender's texts of the Global section; an empty one is written as "Unknown".
struct GlobalTexts {
    std::string nativeSystemId;      // parameter 5
    std::string preprocessorVersion; // 6
    std::string receiverId;          // 12
    std::string author;              // 21
    std::string organization;        // 22
};

// Each section appends its lines (CRLF ended) to `out` and keeps its line count for the Terminate
// line. The P-line counter lives in the parameter stream.
int WriteStartSection(std::string& out, const std::optional<std::string>& text);
// `fileName` is the IGES path (or its override); parameter 4 is its last path component.
int WriteGlobalSection(std::string& out, const std::string& fileName, const GlobalTexts& texts, int unitsCode,
                       const std::tm& when);
// The Directory Entry and Parameter Data sections of every entity in the store.
void WriteEntitySections(std::string& out);
void WriteTerminateSection(std::string& out);

struct IgesFileContents {
    std::optional<std::string> startText;
    std::string fileName; // for parameter 4; the path when empty
    GlobalTexts texts;
    int unitsCode = 2;
};

// Writes the whole store as an IGES file: into a temporary file beside `path`, renamed over it
// when complete, so the file is written whole or not at all. False with `error` set on failure.
bool WriteIgesFile(const std::string& path, const IgesFileContents& contents, std::string& error);
bool WriteIgesFile(const std::string& path, const IgesFileContents& contents, const std::tm& when,
                   std::string& error);

// The units text (parameters 13-15) of a units code.
const char* UnitsText(int unitsCode);
// The units code of a unit's name (parameter 15, "INCH" too, in any case); 0 for a name not in the
// table.
int UnitsCodeOfName(std::string_view name);

} // namespace iges
