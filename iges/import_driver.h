#pragma once

#include "iges_options.h"

#include <string>

namespace iges {

// Reads the IGES file and converts its entities into bodies: the first array gets the curve part
// (element 0, always there) and the further parts, the second the parts of blanked entities.
// 1 when the file was read (also when nothing in it could be converted), 0 when it cannot be
// opened, is no IGES file, or the modeller is not running.
int ImportIges(const std::u16string& igesPath, IGES_OPTIONS* options, IgesPartArray& first,
               IgesPartArray& second);

} // namespace iges
