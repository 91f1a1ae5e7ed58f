#pragma once

#include "iges_options.h"

#include <string>

namespace iges {

// Converts the bodies into IGES entities and writes the IGES file at igesPath in the units of the
// options; 1 when the file was written, 0 otherwise.
int ExportIges(const std::u16string& igesPath, int bodyCount, const PK_BODY_t* bodies, IGES_OPTIONS* options);

} // namespace iges
