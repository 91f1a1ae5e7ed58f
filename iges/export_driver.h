#pragma once

#include "iges_options.h"
#include "program_folder.h"

#include <string>

namespace iges {

// What ExportIges answers besides 0 (every body written).
inline constexpr int kExportNoHealingLibrary = -1; // nothing converted, no file written
inline constexpr int kExportFileNotWritten = -2;   // nothing written: the path is empty or cannot be written
inline constexpr int kExportBodiesLeftOut = 1;     // the file holds the others; each left out is named

// The metre factor of an export in the units of the IGES code. A code outside the table, and 3 (a
// unit the file would have to name), are written as millimetres and so scaled as millimetres.
double ExportUnitScale(int unitsCode);

// Converts every body into IGES entities (deleting it afterwards) and writes the IGES file at
// igesPath in the units of the options, whole or not at all. The healing library is taken from the
// program folder.
int ExportIges(const std::u16string& igesPath, int bodyCount, const PK_BODY_t* bodies, IGES_OPTIONS* options);
// The same with the healing library taken from the given folder.
int ExportIgesWithLibraryIn(const std::string& libraryFolder, const std::u16string& igesPath, int bodyCount,
                            const PK_BODY_t* bodies, IGES_OPTIONS* options);

} // namespace iges
