#pragma once

#include "iges_options.h"

#include <string>

namespace iges {

// Reads the IGES file and converts its entities into bodies: the first array gets the curve part
// (element 0, always there) and the further parts, the second the parts of blanked entities.
// 1 when the file was read, 0 otherwise.
int ImportIges(const std::u16string& igesPath, IGES_OPTIONS* options, IgesPartArray& first,
               IgesPartArray& second);

} // namespace iges
