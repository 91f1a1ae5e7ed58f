#pragma once

// An import hands its bodies back as one transmit file per part in the temporary folder: the curve
// part first, then the further parts of the first array, then the parts of blanked entities.

#include "iges_options.h"

#include <string>
#include <vector>

namespace iges {

// The keys for the parts, in the order of first then second.
std::vector<std::string> ImportResultKeys(const std::string& tempFolder, std::size_t firstCount,
                                          std::size_t secondCount);

// Whether a file name in the temporary folder is one of an import's results ("iges_import_*.xmt_txt").
bool IsImportResultName(const std::string& name);
// Removes the results an earlier import left in the folder: the names themselves, never what a link
// at one of them points to.
void RemoveImportResults(const std::string& tempFolder);

// Transmits every part under its key, also a part with no bodies; true when every one was written.
bool TransmitImportResults(const std::string& tempFolder, const IgesPartArray& first,
                           const IgesPartArray& second);

} // namespace iges
