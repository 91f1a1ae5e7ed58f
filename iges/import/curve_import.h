#pragma once

// IGES curve entities as modeller curves, with the parameter interval and end points that the
// callers build wires on, embed in surfaces and match loop ends with. Every failure is silent: 0,
// false or nothing, and the context stays as it was.

#include <modeller/pk_types.h>

#include <cstdint>
#include <vector>

namespace iges {

class cIGES000;

inline constexpr PK_SURF_t kModelSpace = -1;

struct CurveConversionContext {
    double t0 = 0.0; // parameter of the curve made at its start
    double t1 = 0.0; // at its end; above t0
    // kModelSpace, or the surface in whose parameter space the curve lies.
    PK_SURF_t surface = kModelSpace;
    PK_VECTOR_t start = {{0, 0, 0}};
    PK_VECTOR_t end = {{0, 0, 0}};
    // 1: the curve lies in the surface's parameter space, so arcs, lines and flat B-splines keep
    // their values unscaled (a flat B-spline becomes two-dimensional).
    int32_t inParameterSpace = 0;
};

// 100 arc, 110 line (a B-curve with linesAsBCurves), 112 parametric spline, 126 B-spline; 0 for
// any other type. Fills the whole context, except for an arc that is a whole circle, which comes
// back as the circle itself with only t0 and t1 written.
PK_CURVE_t ConvertCurve(cIGES000* entity, CurveConversionContext& context, bool linesAsBCurves);

// Exact curves for model space: 100 circle, 104 ellipse, 110 line as a B-curve, 126 over its own
// V0..V1. Fills t0 and t1 (the whole context for 110).
PK_CURVE_t ConvertExactCurve(cIGES000* entity, CurveConversionContext& context);

// A 126 that the modeller refuses as one curve (bad knots), cut at its inner knots of full
// multiplicity; false, and no curves, when that does not give any.
bool CreateBCurveFromEntity(cIGES000* entity, std::vector<PK_CURVE_t>& curves,
                            const CurveConversionContext& context);

struct CopiousDataCurve {
    PK_CURVE_t curve = PK_ENTITY_null;
    double t0 = 0.0;
    double t1 = 0.0;
    PK_VECTOR_t start = {{0, 0, 0}};
    PK_VECTOR_t end = {{0, 0, 0}};
};

// A 106 polyline as one curve per segment: SP-curves on the given surface for (x, y) pairs in a
// surface context, lines in model space. Empty when it cannot be converted whole.
std::vector<CopiousDataCurve> MakeCopiousDataCurves(cIGES000* entity, PK_SURF_t surface,
                                                    const CurveConversionContext& context);

} // namespace iges
