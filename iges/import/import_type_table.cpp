/*
 * Maps an entity type number to its import handler through an array built at compile time. The
 * lookup is one index operation after a range test, and types without a handler of their own come
 * out as Ignored.
 */
#include "import/import_type_table.h"

#include <array>
#include <utility>

namespace iges {

namespace {

using TypeTable = std::array<ImportHandler, kLastTableType - kFirstTableType + 1>;

constexpr TypeTable MakeImportTypeTable() {
    TypeTable table{};
    // Needed because a value-initialised entry is 0, which is CurveToWire: without the fill, type
    // 104 would be taken for a curve.
    table.fill(ImportHandler::Ignored);
    constexpr std::pair<int32_t, ImportHandler> kHandled[] = {
        {100, ImportHandler::CurveToWire},    {102, ImportHandler::CurveToWire},
        {106, ImportHandler::CurveToWire},    {110, ImportHandler::CurveToWire},
        {112, ImportHandler::CurveToWire},    {126, ImportHandler::CurveToWire},
        {114, ImportHandler::SurfaceToSheet}, {118, ImportHandler::SurfaceToSheet},
        {120, ImportHandler::SurfaceToSheet}, {122, ImportHandler::SurfaceToSheet},
        {128, ImportHandler::SurfaceToSheet}, {190, ImportHandler::SurfaceToSheet},
        {192, ImportHandler::SurfaceToSheet}, {196, ImportHandler::SurfaceToSheet},
        {143, ImportHandler::BoundedSurface}, {144, ImportHandler::TrimmedSurface},
        {186, ImportHandler::ManifoldSolid},
    };
    // Type 186 lands at index 86. A listed type outside 100 to 196 would stop the compile-time
    // evaluation.
    for (const auto& [type, handler] : kHandled)
        table[type - kFirstTableType] = handler;
    return table;
}

// 97 entries, by type minus 100.
constexpr TypeTable ImportTypeTable = MakeImportTypeTable();

} // namespace

ImportHandler ImportHandlerOf(int32_t type) {
    return type >= kFirstTableType && type <= kLastTableType ? ImportTypeTable[type - kFirstTableType]
                                                             : ImportHandler::Ignored;
}

} // namespace iges
