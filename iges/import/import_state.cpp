#include "import/import_state.h"

#include <array>

namespace iges {

double UnitScale = 1.0;
int ForceModelSpaceCurves = 0;
int AllowSurfaceFitting = 1;
double GeometryTolerance = kDefaultGeometryTolerance;
double LastSweepLength = 0.0;

BodyList VisibleBodyList;
BodyList BlankedBodyList;
BodyList CurveBodyList;
BodyList SolidGroupList;

double UnitScaleForCode(int32_t unitsCode) {
    // By code 1 to 11: inch, millimetre, the unit the Global section names (taken as it stands),
    // foot, mile, metre, kilometre, mil, micron, centimetre, microinch.
    static constexpr std::array<double, 11> kScales = {0.0254, 0.001,     1.0,  0.3048, 1609.344,    1.0,
                                                       1000.0, 0.0000254, 1e-6, 0.01,   0.0000000254};
    return unitsCode >= 1 && unitsCode <= 11 ? kScales[unitsCode - 1] : 1.0;
}

} // namespace iges
