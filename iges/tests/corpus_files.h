#pragma once

// The IGES files of a corpus folder, and which of them are wireframe: every top-level entity of their
// Directory Entry section is a curve, or no surface or solid (points, matrices, colours, groups, drawings,
// notes, properties, views), and at least one is a curve. Read from the file's own text, so that types the
// reader keeps as bare entities count by their number.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace iges::testing {

struct DirectoryEntry {
    int type = 0;
    int subordinate = 0;
};

// The entries of the file's Directory Entry section by DE number.
inline std::map<int, DirectoryEntry> DirectoryEntries(const std::filesystem::path& file) {
    std::map<int, DirectoryEntry> entries;
    std::FILE* in = std::fopen(file.string().c_str(), "rb");
    if (!in)
        return entries;
    char line[512];
    int n = 0;
    while (std::fgets(line, sizeof line, in)) {
        if (std::strlen(line) <= 72 || line[72] != 'D' || n++ % 2 != 0)
            continue;
        // Status, columns 65-72: blank, subordinate, use and hierarchy, two digits each.
        const std::string status(line + 64, 8);
        entries[n] = {std::atoi(std::string(line, 8).c_str()), std::atoi(status.substr(2, 2).c_str())};
    }
    std::fclose(in);
    return entries;
}

inline bool IsTopLevel(const DirectoryEntry& e) {
    return e.type != 308 && (e.subordinate < 1 || e.subordinate > 3);
}

// Whether every top-level entity of the file is of a wanted type or of the others, and at least one
// is wanted.
inline bool AllTopLevelAmong(const std::filesystem::path& file, const std::set<int>& wanted,
                             const std::set<int>& others) {
    bool any = false;
    for (const auto& [de, e] : DirectoryEntries(file)) {
        if (!IsTopLevel(e))
            continue;
        if (wanted.count(e.type))
            any = true;
        else if (!others.count(e.type))
            return false;
    }
    return any;
}

inline const std::set<int> kCurveTypes = {100, 102, 104, 106, 110, 112, 126};
inline const std::set<int> kNotShapeTypes = {116, 124, 212, 314, 402, 404, 406, 410};

inline bool IsWireframeFile(const std::filesystem::path& file) {
    return AllTopLevelAmong(file, kCurveTypes, kNotShapeTypes);
}

// Files whose shapes are untrimmed surfaces that become sheets by themselves (and curves), at least
// one surface.
inline bool IsUntrimmedSurfaceFile(const std::filesystem::path& file) {
    static const std::set<int> surfaces = {114, 118, 120, 122, 128, 190, 192, 196};
    static const std::set<int> others = [] {
        std::set<int> types = kCurveTypes;
        types.insert(kNotShapeTypes.begin(), kNotShapeTypes.end());
        return types;
    }();
    return AllTopLevelAmong(file, surfaces, others);
}

// The IGES files of the folder, by name.
inline std::vector<std::filesystem::path> IgesFiles(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        std::string ext = entry.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (entry.is_regular_file() && (ext == ".igs" || ext == ".iges"))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace iges::testing
