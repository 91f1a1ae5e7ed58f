#pragma once

// Small geometry operations the import converters share. Lengths read from entities are scaled
// by UnitScale here.

#include "aggregate_store.h"

#include <modeller/pk_types.h>

#include <cstdint>
#include <vector>

namespace iges {

class cIGES000;

double DegToRad(double degrees);
// True when |a - b| is strictly below the tolerance.
bool IsWithinTolerance(double a, double b, double tolerance);

// Distinct knots and their multiplicities. Knots closer than 1e-7 to the next one join its group;
// a group carries the value of its last member, and the multiplicities add up to the knot count.
struct CompressedKnots {
    std::vector<double> knots;
    std::vector<int> multiplicities;
};
CompressedKnots CompressKnots(const std::vector<double>& knots);

// The transform of a 124 matrix entity (its translation in metres); 0 when the DE names no 124
// or the modeller refuses the matrix. The 124's own matrix pointer is not followed.
PK_TRANSF_t BuildTransformMatrix(int32_t matrixDe);
// The inverse of that matrix, for a rotation or reflection with its translation (a matrix that also
// scales or shears gives none, as does a pointer that names no matrix).
PK_TRANSF_t BuildInverseTransformMatrix(int32_t matrixDe);
// A copy of the geometry moved by the entity's matrix, or a plain copy when it has none; 0 when
// either fails.
PK_GEOM_t CopyTransformedGeometry(const cIGES000& entity, PK_GEOM_t geometry);
// A point of the three reals at index, index + 1 and index + 2 of the aggregate, in metres; 0 when
// they cannot be read.
PK_POINT_t CreateScaledPoint(AggrHandle aggr, int index);

} // namespace iges
