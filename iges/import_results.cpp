/*
 * Writes the parts of an import to transmit files and deletes files whose names match the result
 * pattern. TransmitImportResults gets one key per part from ImportResultKeys and relies on their
 * order to pair keys with parts. Nothing is kept between calls, so each one is given the folder.
 */
#include "import_results.h"

#include <modeller/pk_part.h>

#include <filesystem>
#include <system_error>

namespace iges {

namespace fs = std::filesystem;

bool IsImportResultName(const std::string& name) {
    constexpr std::string_view kPrefix = "iges_import_", kExtension = ".xmt_txt";
    return name.size() >= kPrefix.size() + kExtension.size() && name.starts_with(kPrefix) &&
           name.ends_with(kExtension);
}

void RemoveImportResults(const std::string& tempFolder) {
    std::error_code error;
    // With the error argument, a folder that cannot be opened gives an empty loop and no
    // exception.
    for (const fs::directory_entry& entry : fs::directory_iterator(tempFolder, error)) {
        std::error_code ignored;
        // is_directory follows links, so a link to a directory stays.
        if (IsImportResultName(entry.path().filename().string()) && !entry.is_directory(ignored))
            fs::remove(entry.path(), ignored);
    }
}

std::vector<std::string> ImportResultKeys(const std::string& tempFolder, std::size_t firstCount,
                                          std::size_t secondCount) {
    // The folder must end with its separator. Counts 2 and 1 give IGES_import_curve, IGES_import_1
    // and IGES_import_inv_0.
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < firstCount; ++i)
        keys.push_back(tempFolder +
                       (i == 0 ? std::string("IGES_import_curve") : "IGES_import_" + std::to_string(i)) +
                       ".xmt_txt");
    for (std::size_t j = 0; j < secondCount; ++j)
        keys.push_back(tempFolder + "IGES_import_inv_" + std::to_string(j) + ".xmt_txt");
    return keys;
}

bool TransmitImportResults(const std::string& tempFolder, const IgesPartArray& first,
                           const IgesPartArray& second) {
    const std::vector<std::string> keys = ImportResultKeys(tempFolder, first.size(), second.size());
    bool allWritten = true;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // With two parts in first, key 2 belongs to second[0].
        const IGES_PART& part = i < first.size() ? first[i] : second[i - first.size()];
        PK_PART_transmit_o_t options;
        options.o_t_version = 3;
        options.transmit_format = PK_transmit_format_text_c;
        const PK_ERROR_code_t error = PK_PART_transmit(static_cast<int>(part.bodies.size()),
                                                       part.bodies.data(), keys[i].c_str(), &options);
        // After a failure the remaining parts are still transmitted.
        allWritten = allWritten && error == PK_ERROR_no_errors;
    }
    return allWritten;
}

} // namespace iges
