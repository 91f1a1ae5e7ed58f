#pragma once

// The options of one translation, filled from the caller's parameter file and handed to the import
// and export drivers, and the parts an import hands back.

#include <modeller/pk_types.h>

#include <cstdint>
#include <string>
#include <vector>

struct IGES_OPTIONS {
    // Import.
    std::int32_t sewBodies = 0;
    double sewTolerance = 0.001; // metres
    std::int32_t preferModelSpaceCurves = 0;
    std::int32_t allowSurfaceFitting = 1;
    // Export.
    std::int32_t reservedA = 0;
    std::int32_t unitsCode = 0; // IGES units code 1-11; 0 until the parameter file sets it
    std::string nativeSystemId;
    std::string authorName;
    std::string organizationName;
    std::string receiverId;
    std::string preprocessorVersion;
    std::int32_t reservedB = 0;
    std::int32_t reservedC = 0;
    std::int32_t useFileNameOverride = 0;
    std::u16string fileNameOverride;
    std::int32_t useStartText = 0;
    std::u16string startText;
    std::int32_t trimmedOutputSwitchA = 1;
    std::int32_t trimmedOutputSwitchB = 0;
    std::uint8_t edgesOnly = 0;
    std::int32_t facesAsTrimmedSurfaces = 1;
};

// One transmit file of an import's result: the bodies of one part.
struct IGES_PART {
    std::vector<PK_BODY_t> bodies;
    std::string name; // never set
};

using IgesPartArray = std::vector<IGES_PART>;
