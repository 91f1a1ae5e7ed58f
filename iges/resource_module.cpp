/*
 * Loads the text module line by line into a map from number to text, which Text then searches.
 */
#include "resource_module.h"

#include <charconv>
#include <fstream>

namespace iges {

std::optional<ResourceModule> ResourceModule::Load(const std::string& path) {
    std::ifstream in(path);
    if (!in)
        return std::nullopt;
    ResourceModule module;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        int id = 0;
        const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), id);
        // The number must start the line and be followed by a space: "12 Some text" gives 12 and
        // "Some text", while "12" alone or " 12 x" makes the whole load fail.
        if (error != std::errc() || end == line.data() + line.size() || *end != ' ')
            return std::nullopt;
        module.texts_[id] = line.substr(end - line.data() + 1);
    }
    return in.bad() ? std::nullopt : std::optional(std::move(module));
}

std::string ResourceModule::Text(int id) const {
    const auto found = texts_.find(id);
    return found != texts_.end() ? found->second : std::string();
}

} // namespace iges
