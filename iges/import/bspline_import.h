#pragma once

// 126 B-splines as modeller B-curves.

#include "import/curve_import.h"

namespace iges {

class cIGES126;

// As one B-curve, closed when its end poles meet; the whole context is filled.
PK_CURVE_t ConvertBSpline(cIGES126& spline, CurveConversionContext& context);
// In model space over the entity's V0..V1, with the file's closure flags.
PK_CURVE_t ExactBSpline(cIGES126& spline, CurveConversionContext& context);

} // namespace iges
