#pragma once

// Vector arithmetic and the finishing steps the curve converters share.

#include "entity.h"
#include "import/curve_import.h"

#include <modeller/pk.h>

#include <cmath>

namespace iges {
class cIGES124;
}

namespace iges::curve_math {

inline PK_VECTOR_t Vec(const IgesPoint& p, double scale = 1.0) {
    return {{p.x * scale, p.y * scale, p.z * scale}};
}
inline PK_VECTOR_t Minus(const PK_VECTOR_t& a, const PK_VECTOR_t& b) {
    return {{a.coord[0] - b.coord[0], a.coord[1] - b.coord[1], a.coord[2] - b.coord[2]}};
}
inline PK_VECTOR_t Scaled(const PK_VECTOR_t& a, double s) {
    return {{a.coord[0] * s, a.coord[1] * s, a.coord[2] * s}};
}
inline double Dot(const PK_VECTOR_t& a, const PK_VECTOR_t& b) {
    return a.coord[0] * b.coord[0] + a.coord[1] * b.coord[1] + a.coord[2] * b.coord[2];
}
inline PK_VECTOR_t Cross(const PK_VECTOR_t& a, const PK_VECTOR_t& b) {
    return {{a.coord[1] * b.coord[2] - a.coord[2] * b.coord[1],
             a.coord[2] * b.coord[0] - a.coord[0] * b.coord[2],
             a.coord[0] * b.coord[1] - a.coord[1] * b.coord[0]}};
}
inline double Length(const PK_VECTOR_t& a) {
    return std::sqrt(Dot(a, a));
}
inline bool IsFinite(const PK_VECTOR_t& a) {
    return std::isfinite(a.coord[0]) && std::isfinite(a.coord[1]) && std::isfinite(a.coord[2]);
}
// The unit vector, or false for a zero or non-finite one.
inline bool Normalise(PK_VECTOR_t& a) {
    const double length = Length(a);
    if (!(length > 0.0) || !std::isfinite(length))
        return false;
    a = Scaled(a, 1.0 / length);
    return true;
}

// A unit direction perpendicular to the unit vector n, chosen by which of its components are not
// zero: for a basis whose own reference direction is missing or not accepted.
PK_VECTOR_t SubstituteReference(const PK_VECTOR_t& n);

// The entity's 124 matrix, when its pointer names one.
const cIGES124* MatrixOf(const cIGES000& entity);

// The axis of an arc or conic under its matrix: the matrix's Z column, turned round when the
// matrix mirrors, so that the curve keeps running counter-clockwise from its start to its end.
PK_VECTOR_t DefinitionPlaneAxis(const cIGES000& entity);

// The parameter of a position on the curve: on it, or nearest to it.
bool ParameterOf(PK_CURVE_t curve, const PK_VECTOR_t& position, double& t);

// Writes the curve's interval and its points there into the context; false when they cannot be
// asked.
bool FinishFromInterval(PK_CURVE_t curve, CurveConversionContext& context);

// Deletes a curve the converter made and will not return; 0 for the caller.
PK_CURVE_t Discard(PK_CURVE_t curve);

} // namespace iges::curve_math
