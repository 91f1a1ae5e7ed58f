/*
 * Collects the lines of an IGES file in lists and joins them into text on request. Entity appends
 * two directory lines and the record's parameter lines; Bytes then writes the sections in S, G, D,
 * P order and counts them in the Terminate line. Sequence numbers are added only in Bytes, so a
 * test may edit the public lists, as SetStatus does, at any time before that call.
 */
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace iges::testing {

// Builds small IGES files line by line for the reader's tests.
class IgesText {
public:
    std::vector<std::string> start{"a test file"};
    std::vector<std::string> global{"1H,,1H;,,5Ha.igs,3Hsys,3H1.0,32,38,6,308,15,,1.0,2,2HMM,1,1.0,",
                                    "13H261221.120000,1.0E-6,100.0,,,10,0;"};
    std::vector<std::string> directory;
    std::vector<std::string> parameters;
    std::vector<std::string> extra; // lines put in as they are, before the Terminate line

    // Adds an entity with its record (cut into P lines of 64 columns at commas); returns its DE.
    int Entity(int type, const std::string& record, int form = 0, int matrix = 0, int pointer = 0) {
        // Each entity takes two directory lines, so DEs are odd: 1 for the first, 3 for the
        // second.
        const int de = static_cast<int>(directory.size()) + 1;
        std::vector<std::string> lines = Cut(record);
        char buf[100];
        // Nine fields of eight columns fill columns 1 to 72. A pointer of 0 means the next free P
        // line, counted from 1.
        std::snprintf(buf, sizeof buf, "%8d%8d%8d%8d%8d%8d%8d%8d%8s", type,
                      pointer ? pointer : static_cast<int>(parameters.size()) + 1, 0, 0, 0, 0, matrix, 0,
                      "00000000");
        directory.push_back(buf);
        std::snprintf(buf, sizeof buf, "%8d%8d%8d%8d%8d%8s%8s%8s%8d", type, 0, 0,
                      static_cast<int>(lines.size()), form, "", "", "", 0);
        directory.push_back(buf);
        for (const std::string& l : lines) {
            std::snprintf(buf, sizeof buf, "%-64s %7d", l.c_str(), de);
            parameters.push_back(buf);
        }
        return de;
    }

    std::string Bytes(const std::string& eol = "\n") const {
        std::string out;
        Section(out, start, 'S', eol);
        Section(out, global, 'G', eol);
        Section(out, directory, 'D', eol);
        Section(out, parameters, 'P', eol);
        for (const std::string& l : extra)
            out += l + eol;
        char t[100];
        std::snprintf(t, sizeof t, "S%7dG%7dD%7dP%7d%40sT      1", static_cast<int>(start.size()),
                      static_cast<int>(global.size()), static_cast<int>(directory.size()),
                      static_cast<int>(parameters.size()), "");
        return out + t + eol;
    }

    static std::vector<std::string> Cut(const std::string& record) {
        std::vector<std::string> lines;
        std::size_t at = 0;
        while (at < record.size()) {
            std::size_t end = std::min(record.size(), at + 64);
            if (end < record.size()) {
                const std::size_t comma = record.rfind(',', end - 1);
                // Without the check against at, a comma from an earlier line could put end at or
                // before at, and the loop would not advance. A piece with no comma is cut at 64
                // columns.
                if (comma != std::string::npos && comma >= at)
                    end = comma + 1;
            }
            lines.push_back(record.substr(at, end - at));
            at = end;
        }
        return lines;
    }

private:
    static void Section(std::string& out, const std::vector<std::string>& lines, char letter,
                        const std::string& eol) {
        int n = 0;
        for (std::string l : lines) {
            // Pads or cuts to 72 columns so that the letter and number land in columns 73 to 80.
            l.resize(72, ' ');
            char tail[16];
            std::snprintf(tail, sizeof tail, "%c%7d", letter, ++n);
            out += l + tail + eol;
        }
    }
};

// Sets an entity's blank and subordinate status (columns 65 to 68 of its first D line).
inline void SetStatus(IgesText& t, int de, int blank, int subordinate) {
    char status[9];
    std::snprintf(status, sizeof status, "%02d%02d0000", blank, subordinate);
    // Column 65 is index 64; the last four digits, use and hierarchy, become zero.
    t.directory[de - 1].replace(64, 8, status);
}

} // namespace iges::testing
