#pragma once

#include "iges_options.h"

#include <modeller/pk_types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace iges {

class cIGES000;

// The converter of each kind of top-level entity; tests route files through stand-ins.
struct ImportConverters {
    std::function<PK_BODY_t(cIGES000*)> curveToWire;
    std::function<PK_BODY_t(cIGES000*)> surfaceToSheet;
    // False when the body could not be placed.
    std::function<bool(int32_t matrixDe, PK_BODY_t)> applyTransform;
    std::function<PK_BODY_t(cIGES000*)> boundedSurface; // with its retries
    // A run of trimmed surfaces in file order: a body or 0 for each, in the same order.
    std::function<std::vector<PK_BODY_t>(const std::vector<cIGES000*>&)> trimmedSurfaces;
    // Leaves the bodies it makes in SolidGroupList.
    std::function<void(cIGES000*, IGES_OPTIONS*)> manifoldSolid;
    std::function<void(cIGES000*, IGES_OPTIONS*, IgesPartArray&, PK_TRANSF_t)> subfigureInstance;
};

// The import's own converters.
ImportConverters DefaultImportConverters();

// Reads the IGES file and converts its entities into bodies: the first array gets the curve part
// (element 0, always there) and the further parts, the second the parts of blanked entities.
// 1 when the file was read (also when nothing in it could be converted), 0 when it cannot be
// opened, is no IGES file, or the modeller is not running.
int ImportIges(const std::u16string& igesPath, IGES_OPTIONS* options, IgesPartArray& first,
               IgesPartArray& second);
int ImportIgesWith(const ImportConverters& converters, const std::u16string& igesPath, IGES_OPTIONS* options,
                   IgesPartArray& first, IgesPartArray& second);

} // namespace iges
