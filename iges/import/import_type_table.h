#pragma once

// How the import handles each top-level entity type of 100 to 196.

#include <cstdint>

namespace iges {

enum class ImportHandler : std::uint8_t {
    CurveToWire = 0,    // 100, 102, 106, 110, 112, 126
    SurfaceToSheet = 1, // 114, 118, 120, 122, 128, 190, 192, 196
    BoundedSurface = 2, // 143
    TrimmedSurface = 3, // 144
    ManifoldSolid = 4,  // 186, a part of its own
    Ignored = 5,
};

inline constexpr int32_t kFirstTableType = 100;
inline constexpr int32_t kLastTableType = 196;
inline constexpr int32_t kSubfigureInstanceType = 408;
inline constexpr int32_t kSubfigureDefinitionType = 308;

// The handler of a type within the table's range; Ignored outside it.
ImportHandler ImportHandlerOf(int32_t type);

} // namespace iges
