#pragma once

// Faces as trimmed surfaces (144) over B-spline surfaces (128), their loops as 142 curves on the
// surface built of 102 composites of parameter-space 126s, their colours as shared 314s. Model-space
// lengths are times UnitScale; parameter-space values are written as they are.

#include "entity.h"

#include <modeller/pk_types.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace iges {

class cIGES314;

// The colour definitions made in this export, in order; the driver empties it when an export starts.
extern std::vector<cIGES314*> ColourDefinitions;

// The 314 whose percentages are exactly these fractions times 100, or none.
cIGES314* FindColourDefinition(const std::array<double, 3>& rgb);

// DE number of the 128 of a B-surface; 0 when it cannot be read.
int32_t ExportBSurface(PK_SURF_t bsurf);
// A B-surface of the surface over the box, within the tolerance, widened tenfold while the modeller
// cannot get within it and the maximum allows; the modeller's last error, 39 when the tolerance
// already exceeds the maximum.
int MakeExportBSurface(PK_SURF_t surface, PK_UVBOX_t box, double tolerance, double maximumTolerance,
                       PK_SURF_t* bsurf);
// DE number of the 190 of a plane (with its 116 point and two 123 directions); 0 when it cannot be read.
int32_t ExportPlane(PK_PLANE_t plane);

// Every face of the body as one 144 per trim set. The faces that could not be written, by their
// index in the body (from 1), with the reason.
struct FaceLoss {
    int face;
    std::string reason;
};
std::vector<FaceLoss> ExportFacesAsTrimmedSurfaces(PK_BODY_t body, int32_t reservedA,
                                                   int32_t trimmedOutputSwitchA,
                                                   int32_t trimmedOutputSwitchB);

} // namespace iges
