#pragma once

// The translator's texts by number, from the text module beside the program: one "number text"
// entry a line; blank lines and lines starting with '#' are skipped.

#include <map>
#include <optional>
#include <string>

namespace iges {

inline constexpr const char* kResourceModuleName = "zriges_language.txt";

class ResourceModule {
public:
    // Nothing when the file cannot be read or holds a line that is not an entry.
    static std::optional<ResourceModule> Load(const std::string& path);
    // The text of the number; empty when the module has none.
    std::string Text(int id) const;

private:
    std::map<int, std::string> texts_;
};

} // namespace iges
