/*
 * Turns a guise, a format and a key into a path on disk, and builds the text header that goes in
 * front of written data. Both jobs look the guise up in the same table, one for its extension and
 * the other for its name. The opening line, the end mark and the FILE= field are shared with the
 * code that skips headers, so a change to them also changes which existing files are recognised.
 */
#include "frustrum_files.h"

#include <modeller/pk_frustrum.h>

#include <algorithm>
#include <array>
#include <cctype>

namespace iges {

namespace {

struct Guise {
    int code;
    std::string_view name;
    std::string_view extension;
};

// Two entries share ".xmt", so keys of the unknown guise are treated like transmit keys when the
// file name is built.
constexpr std::array kGuises{
    Guise{PK_FRU_guise_rollback, "rollback", ""},
    Guise{PK_FRU_guise_snapshot, "snapshot", ".snp"},
    Guise{PK_FRU_guise_journal, "journal", ".jnl"},
    Guise{PK_FRU_guise_transmit, "transmit", ".xmt"},
    Guise{PK_FRU_guise_unknown, "unknown", ".xmt"},
    Guise{PK_FRU_guise_schema, "schema", ".sch"},
    Guise{PK_FRU_guise_licence, "licence", ".lnc"},
    Guise{PK_FRU_guise_transmit_partition, "transmit_partition", ".xmp"},
    Guise{PK_FRU_guise_transmit_deltas, "transmit_deltas", ".xmd"},
};

Guise guiseOf(int code) {
    const auto found =
        std::find_if(kGuises.begin(), kGuises.end(), [code](const Guise& g) { return g.code == code; });
    // A code outside the table is kept, with the name "unknown" and no extension; its file name
    // still gets the format suffix.
    return found != kGuises.end() ? *found : Guise{code, "unknown", ""};
}

// Transmit keys already carry their whole file name.
constexpr std::string_view kKeyCarriesName = ".xmt";
constexpr std::string_view kSchemaFolder = "SCHEMA";

// Follows the extension directly, as in ".snp_bin"; any other format adds nothing.
std::string_view formatSuffix(int format) {
    switch (format) {
    case PK_FRU_format_binary:
        return "_bin";
    case PK_FRU_format_text:
        return "_txt";
    default:
        return "";
    }
}

std::string_view formatName(int format) {
    switch (format) {
    case PK_FRU_format_binary:
        return "binary";
    case PK_FRU_format_text:
        return "text";
    default:
        return "unknown";
    }
}

// The machine model the header names, by the processor the program was built for.
constexpr std::string_view kMachineModel =
#if defined(__x86_64__)
    "AMD_X64";
#elif defined(__ia64__)
    "INTEL_IA64";
#elif defined(__i386__)
    "INTEL_PENTIUM";
#else
    "Unknown";
#endif

constexpr std::array<std::string_view, 12> kMonths{"jan", "feb", "mar", "apr", "may", "jun",
                                                   "jul", "aug", "sep", "oct", "nov", "dec"};

constexpr std::string_view kSite = "unknown";

// Two stars, both alphabets and 26 stars make 80 characters. Readers compare the whole line to
// tell whether a file has a header.
std::string line1() {
    std::string line = "**";
    for (char c = 'A'; c <= 'Z'; ++c)
        line += c;
    for (char c = 'a'; c <= 'z'; ++c)
        line += c;
    return line + std::string(26, '*');
}

std::string line2() {
    std::string line = "**PARASOLID ";
    // In the C locale this range holds 32 punctuation characters, so the line is 12 + 32 + 10 + 26
    // = 80 characters long.
    for (int c = 0x21; c <= 0x7E; ++c)
        if (std::ispunct(c))
            line += static_cast<char>(c);
    for (char c = '0'; c <= '9'; ++c)
        line += c;
    return line + std::string(26, '*');
}

} // namespace

std::string FrustrumFileName(int guise, int format, std::string_view key, std::string_view programFolder) {
    std::string name(key);
    if (guise == PK_FRU_guise_schema)
        name = std::string(programFolder) + "/" + std::string(kSchemaFolder) + "/" + name;
    // The search runs after the schema folder has been put in front, so the folders keep their
    // case and only the last part is lowered. Either slash counts as a separator: a snapshot key
    // "Parts/Bracket" in binary format becomes "Parts/bracket.snp_bin".
    const std::size_t separator = name.find_last_of("/\\");
    const std::size_t first = separator == std::string::npos ? 0 : separator + 1;
    std::transform(name.begin() + first, name.end(), name.begin() + first,
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::string_view extension = guiseOf(guise).extension;
    // A transmit key "Parts/Box.XMT_TXT" becomes "Parts/box.xmt_txt" and gets nothing appended.
    if (extension != kKeyCarriesName)
        name += std::string(extension) + std::string(formatSuffix(format));
    return name;
}

std::string_view FrustrumHeaderFirstLine() {
    // Static, so that the returned view stays valid after the call.
    static const std::string line = line1();
    return line;
}

std::string FrustrumHeader(const HeaderFields& fields) {
    std::string header;
    const auto add = [&header](std::string_view text) {
        header += text;
        header += '\n';
    };
    add(FrustrumHeaderFirstLine());
    add(line2());
    add("**PART1;");
    add("MC=x86;");
    add("MC_MODEL=" + std::string(kMachineModel) + ";");
    add("MC_ID=unknown;");
    add("OS=MS_WINDOWS;");
    add("OS_RELEASE=unknown;");
    add("FRU=Quenmark, Ltd.;");
    add("APPL=Ostrel Parametric CAD v.12.0;");
    add("SITE=" + std::string(kSite) + ";");
    add("USER=unknown;");
    add("FORMAT=" + std::string(formatName(fields.format)) + ";");
    add("GUISE=" + std::string(guiseOf(fields.guise).name) + ";");
    add("KEY=" + std::string(fields.key) + ";");
    add(std::string(kHeaderFileField) + std::string(fields.fileName) + ";");
    // Keeps the index inside the month table: 0 is written as "jan" and 13 as "dec". The day and
    // year are written as given, without padding.
    const int month = std::clamp(fields.date.month, 1, 12);
    add("DATE=" + std::to_string(fields.date.day) + "-" + std::string(kMonths[month - 1]) + "-" +
        std::to_string(fields.date.year) + ";");
    add("**PART2;");
    // Each piece gets a line of its own with its semicolon: "A=1;B=2;" gives two lines. Text after
    // the last semicolon is left out, and an empty part2 adds no line.
    for (std::size_t begin = 0, end; (end = fields.part2.find(';', begin)) != std::string_view::npos;
         begin = end + 1)
        add(fields.part2.substr(begin, end - begin + 1));
    add("**PART3;");
    // The 15 characters of the mark and 65 stars again make 80 columns; the reader tests only the
    // mark. The data follows straight after this line's line feed.
    add(std::string(kHeaderEndMark) + std::string(65, '*'));
    return header;
}

} // namespace iges
