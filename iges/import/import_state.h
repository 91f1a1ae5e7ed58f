#pragma once

// What one import shares among its converters: the file's length unit, two option flags, the
// imprint tolerance and the lists the bodies are collected in. One import runs per process.

#include <modeller/pk_types.h>

#include <cstdint>
#include <vector>

namespace iges {

using BodyList = std::vector<PK_BODY_t>;

// Factor from the file's length unit to metres; lengths are scaled by it, never directions,
// angles, parameters or weights.
extern double UnitScale;
extern int ForceModelSpaceCurves;
extern int AllowSurfaceFitting;
inline constexpr double kDefaultGeometryTolerance = 1e-5;
extern double GeometryTolerance;

// The sweep length of the last tabulated cylinder made, for curves in the parameters of swept
// surfaces.
extern double LastSweepLength;

extern BodyList VisibleBodyList;
extern BodyList BlankedBodyList;
extern BodyList CurveBodyList;
extern BodyList SolidGroupList; // bodies of the manifold solid being converted

// The metre factor of an IGES units code (Global parameter 14); 1 for codes it does not know.
double UnitScaleForCode(int32_t unitsCode);

} // namespace iges
