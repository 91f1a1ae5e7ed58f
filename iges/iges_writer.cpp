/*
 * Builds a whole IGES file as text in memory and then moves it into place on disk in one rename.
 * WriteIgesFile runs the section writers in the order Start, Global, Directory, Parameter,
 * Terminate, and the last depends on the others: its totals come from the counts the Start and
 * Global writers leave in Counts() and from the P-line counter in the parameter stream. That state
 * is shared by the whole process, so two files must not be written at the same time.
 */
#include "iges_writer.h"

#include "entity.h"
#include "param_stream.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace iges {

namespace {

constexpr int kDataColumns = 72;
constexpr const char* kDefaultStartText =
    "-==*** IGES character data file generated with Vintrell utility ***==-";
// No part of the system sets a finer resolution; zero would be no valid resolution at all.
constexpr double kMinimumResolution = 1e-6;

struct WriterCounts {
    int s = 0;
    int g = 0;
};

WriterCounts& Counts() {
    static WriterCounts counts;
    return counts;
}

struct UnitsEntry {
    int code;
    const char* text; // parameters 13-15
    const char* name; // parameter 15
};

// The digit before H must equal the length of the name after it: 3HMIL announces three letters.
// The order matters too, as UnitsText falls back to the second entry.
constexpr UnitsEntry kUnits[] = {
    {1, "1.0,1,2HIN,", "IN"},     {2, "1.0,2,2HMM,", "MM"}, {4, "1.0,4,2HFT,", "FT"},
    {5, "1.0,5,2HMI,", "MI"},     {6, "1.0,6,1HM,", "M"},   {7, "1.0,7,2HKM,", "KM"},
    {8, "1.0,8,3HMIL,", "MIL"},   {9, "1.0,9,2HUM,", "UM"}, {10, "1.0,10,2HCM,", "CM"},
    {11, "1.0,11,3HUIN,", "UIN"},
};

std::string_view LastComponent(std::string_view path) {
    const std::size_t cut = path.find_last_of("\\/");
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

// At most n bytes of UTF-8 text, never ending inside a character.
std::string_view CutUtf8(std::string_view text, std::size_t n) {
    if (text.size() <= n)
        return text;
    // text[n] is the first byte left out; while it continues a character, the cut moves back. A
    // two-byte character in bytes 71 and 72 with n = 72 moves the cut to 71, so the character is
    // dropped whole.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    return text.substr(0, n);
}

// Lays out Global parameters in columns 1-72, numbering the lines.
class GlobalLines {
public:
    explicit GlobalLines(std::string& out) : out_(out) {}

    int Column() const { return column_; }
    void Text(std::string_view text) {
        out_.append(text);
        column_ += static_cast<int>(text.size());
    }
    void EndLine() {
        out_.append(std::max(0, kDataColumns - column_), ' ');
        char tail[16];
        std::snprintf(tail, sizeof tail, "G%7d\r\n", number_);
        out_ += tail;
        ++number_;
        column_ = 0;
    }
    // A Hollerith string that may run on over lines, then its comma; the line ends after it when
    // the column passed the threshold.
    void Hollerith(std::string_view text, int threshold, const char* countFormat = "%3dH") {
        char count[16];
        std::snprintf(count, sizeof count, countFormat, static_cast<int>(text.size()));
        Text(count);
        for (char c : text) {
            // A count and its H stay on one line, as Text does not wrap; only the characters of
            // the string run on to the next line.
            if (column_ >= kDataColumns)
                EndLine();
            out_ += c;
            ++column_;
        }
        if (column_ >= kDataColumns)
            EndLine();
        Text(",");
        if (column_ > threshold)
            EndLine();
    }
    int Lines() const { return number_ - 1; }

private:
    std::string& out_;
    int column_ = 0;
    int number_ = 1;
};

std::string OrUnknown(const std::string& text) {
    return text.empty() ? "Unknown" : text;
}

} // namespace

const char* UnitsText(int unitsCode) {
    for (const UnitsEntry& u : kUnits)
        if (u.code == unitsCode)
            return u.text;
    // A code missing from the table, such as 3, is written as millimetres.
    return kUnits[1].text;
}

int UnitsCodeOfName(std::string_view name) {
    std::string upper(name);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper == "INCH")
        return 1;
    for (const UnitsEntry& u : kUnits)
        if (upper == u.name)
            return u.code;
    return 0;
}

int WriteStartSection(std::string& out, const std::optional<std::string>& text) {
    std::string line =
        text ? std::string(CutUtf8(*text, kDataColumns)) : std::string(kDefaultStartText) + "  ";
    line.resize(kDataColumns, ' ');
    out += line + "S      1\r\n";
    return Counts().s = 1;
}

int WriteGlobalSection(std::string& out, const std::string& fileName, const GlobalTexts& texts, int unitsCode,
                       const std::tm& when) {
    GlobalLines g(out);
    const std::string_view name = LastComponent(fileName);
    // Parameters 1-4: empty delimiters (the defaults), no sender id, the file name.
    g.Text(",,,");
    // 65 is the longest name that fits: three commas, a two-digit count with its H, the name and
    // its comma make 3 + 3 + 65 + 1 = 72 columns.
    if (name.size() <= 65) {
        char count[8];
        std::snprintf(count, sizeof count, "%2dH", static_cast<int>(name.size()));
        g.Text(count);
        g.Text(name);
        g.Text(",");
        g.EndLine();
    } else {
        // A longer name runs on over lines like every other string.
        g.Hollerith(name, 0, "%dH");
    }
    // Each threshold leaves room for what follows without wrapping: after column 65 a four-column
    // count still fits, and after column 55 the fifteen characters of parameters 7-11 end at
    // column 70.
    g.Hollerith(OrUnknown(texts.nativeSystemId), 65);
    g.Hollerith(OrUnknown(texts.preprocessorVersion), 55);
    g.Text("32,38,09,38,15,");
    if (g.Column() > 65)
        g.EndLine();
    g.Hollerith(OrUnknown(texts.receiverId), 57);
    g.Text(UnitsText(unitsCode));
    if (g.Column() > 50)
        g.EndLine();
    char date[40];
    // The date has 6 + 1 + 6 = 13 characters, as 13H says. tm_year counts from 1900, so 2005 gives
    // 105 % 100, written 05.
    std::snprintf(date, sizeof date, "1,,13H%02d%02d%02d.%02d%02d%02d,", when.tm_year % 100, when.tm_mon + 1,
                  when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec);
    g.Text(date);
    char limits[64];
    std::snprintf(limits, sizeof limits, "%lf,%lf,", kMinimumResolution, 10.0);
    if (g.Column() + static_cast<int>(std::string_view(limits).size()) > 70)
        g.EndLine();
    g.Text(limits);
    if (g.Column() > 65)
        g.EndLine();
    g.Hollerith(OrUnknown(texts.author), 65);
    g.Hollerith(OrUnknown(texts.organization), 65);
    g.Text("10,0;");
    g.EndLine();
    return Counts().g = g.Lines();
}

void WriteEntitySections(std::string& out) {
    ParamStream& stream = EnsureParamStream();
    const int32_t count = GetEntityCount();
    // First pass: sizing gives every entity its P pointer and line count for its directory entry.
    stream.SetPLineCounter(0);
    for (int32_t de = 1; de < count; de += 2) {
        if (cIGES000* e = GetEntity(de)) {
            e->SizeParameterLines(stream);
            e->WriteDirectoryEntry(out);
        }
    }
    // Counting starts again from 0 over the same entities in the same order, so that the P lines
    // get the numbers the directory entries already point to. What is left in the counter is the
    // total that the Terminate line shows.
    stream.SetPLineCounter(0);
    for (int32_t de = 1; de < count; de += 2)
        if (cIGES000* e = GetEntity(de))
            e->WriteParameterLines(stream, out);
}

void WriteTerminateSection(std::string& out) {
    char line[100];
    const int p = GetParamStream() ? GetParamStream()->PLineCounter() : 0;
    // Four fields of 8 columns and 40 blanks fill the 72 data columns.
    std::snprintf(line, sizeof line, "S%7dG%7dD%7dP%7d%40sT      1\r\n", Counts().s, Counts().g,
                  GetEntityCount(), p, "");
    out += line;
}

bool WriteIgesFile(const std::string& path, const IgesFileContents& contents, std::string& error) {
    const std::time_t now = std::time(nullptr);
    std::tm when{};
    localtime_r(&now, &when);
    return WriteIgesFile(path, contents, when, error);
}

bool WriteIgesFile(const std::string& path, const IgesFileContents& contents, const std::tm& when,
                   std::string& error) {
    std::string text;
    WriteStartSection(text, contents.startText);
    WriteGlobalSection(text, contents.fileName.empty() ? path : contents.fileName, contents.texts,
                       contents.unitsCode, when);
    WriteEntitySections(text);
    WriteTerminateSection(text);

    // A fresh temporary file (never one planted there), renamed over the target when complete.
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = "cannot write " + path;
        return false;
    }
    // The mask can be read only by setting it, so it is set and put back at once. mkstemp makes a
    // file for its owner alone; with mask 022 it now gets mode 0644, as an ordinary new file
    // would.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // an incomplete file.
    const bool written = done == text.size() && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    // The rename is tried only after a full write, sync and close; on a failure the target stays
    // as it was.
    if (!written || !closed || std::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace iges
