/*
 * Answers questions about curves, surfaces and points (parameter range, arc length, nearest point)
 * and derives new geometry from them by reversing, converting to a B-spline or transforming. The
 * entry points hand pk::run a lambda that checks its arguments, turns tags into geometry through
 * the Session and returns at the first failure. Derived geometry is stored as a new entity whose
 * tag goes back to the caller, so the source entity keeps its own geometry. The helpers in the
 * unnamed namespace do the projection, approximation and parameter wrapping for those entry
 * points.
 */
#include "call.h"
#include "geometry.h"
#include "transf.h"
#include "vectors.h"

#include <modeller/pk_geom.h>

#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomConvert.hxx>
#include <GeomConvert_ApproxCurve.hxx>
#include <GeomLib_Tool.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_TrimmedCurve.hxx>

#include <cmath>

using pk::Session;

namespace pk {
namespace {

// Farthest a point may lie from a curve, in model units, and still be given a parameter on it by
// PK_CURVE_parameterise_vector.
constexpr double on_curve_tolerance = 1e-6;
// Without a tolerance the length is a fixed Gauss sum, a few parts in a million off on rational arcs.
constexpr double length_tolerance = 1e-12;
constexpr int approximation_segments = 1000;
constexpr int approximation_degree = 9;

// The periodic parameter brought into [first, first + period).
double within_period(const Handle(Geom_Curve) & curve, double t) {
    // A parameter on an open curve has no equivalent elsewhere, so it is passed through even when
    // it lies outside the curve's range.
    if (!curve->IsPeriodic())
        return t;
    const double first = curve->FirstParameter(), period = curve->Period();
    // fmod keeps the sign of its first argument, so a parameter below the start gives a negative
    // remainder and needs one more period. With first = 1, period = 4 and t = -2 the remainder is
    // -3, wrapped is -2, and the result is 2.
    const double wrapped = first + std::fmod(t - first, period);
    return wrapped < first ? wrapped + period : wrapped;
}

// Returns a non-rational B-spline within tolerance of the curve, or a null handle when none was
// reached; the caller must test for null before using it.
Handle(Geom_BSplineCurve) approximate(const Handle(Geom_Curve) & curve, double tolerance, bool cubic) {
    // A cubic can only be asked to be C1: smoother pieces need a higher degree.
    GeomConvert_ApproxCurve approx(curve, tolerance, cubic ? GeomAbs_C1 : GeomAbs_C2, approximation_segments,
                                   cubic ? 3 : approximation_degree);
    // HasResult can be true for a curve that misses the requested tolerance, so the error reached
    // is compared as well.
    if (!approx.HasResult() || approx.MaxError() > tolerance)
        return nullptr;
    return approx.Curve();
}

// Takes the nearer end of the curve as a first answer, then lets a projection replace it if that
// is strictly closer. The projection finds only feet of perpendiculars, and the nearest point of
// an open curve may be an end without one. For a segment from x = 0 to x = 10 and a point at x =
// 12 on the same line, the ends give 12 and 2, no foot lies in range, and the answer is the end at
// distance 2.
PK_ERROR_code_t range_to_curve(const Handle(Geom_Curve) & curve, const gp_Pnt& p, PK_range_result_t* result) {
    const double first = within_model(curve->FirstParameter()), last = within_model(curve->LastParameter());
    double best_t = first;
    double best = p.Distance(curve->Value(first));
    if (p.Distance(curve->Value(last)) < best) {
        best_t = last;
        best = p.Distance(curve->Value(last));
    }
    // The search covers the same first and last as the end tests, so the two kinds of candidate
    // describe one stretch of curve.
    GeomAPI_ProjectPointOnCurve projection(p, curve, first, last);
    // LowerDistance may be asked only when there is at least one projection, so the count is
    // tested first.
    if (projection.NbPoints() > 0 && projection.LowerDistance() < best) {
        best_t = projection.LowerDistanceParameter();
        best = projection.LowerDistance();
    }
    *result = {best, to_vector(curve->Value(best_t).XYZ()), {best_t, 0.0}};
    return PK_ERROR_no_errors;
}

// Takes the closest of the projections found inside the surface's bounds and reports its (u, v).
// If there is none the call fails and result is left unwritten.
PK_ERROR_code_t range_to_surf(const Handle(Geom_Surface) & surf, const gp_Pnt& p, PK_range_result_t* result) {
    double u0, u1, v0, v1;
    surf->Bounds(u0, u1, v0, v1);
    GeomAPI_ProjectPointOnSurf projection(p, surf, within_model(u0), within_model(u1), within_model(v0),
                                          within_model(v1));
    if (projection.NbPoints() == 0)
        return PK_ERROR_modeller_failure;
    double u, v;
    projection.LowerDistanceParameters(u, v);
    *result = {projection.LowerDistance(), to_vector(projection.NearestPoint().XYZ()), {u, v}};
    return PK_ERROR_no_errors;
}

} // namespace
} // namespace pk

PK_ERROR_code_t PK_CURVE_ask_param(PK_CURVE_t curve, PK_PARAM_sf_t* param) {
    return pk::run("PK_CURVE_ask_param", [&](Session& s) {
        if (!param)
            return PK_ERROR_bad_value;
        Handle(Geom_Curve) geometry;
        pk::CurveData* data = nullptr;
        if (PK_ERROR_code_t error = pk::get_curve(s, curve, geometry, &data))
            return error;
        // The bounds pass through within_model, as they do in range_to_curve, so the range
        // reported here and the range searched there agree.
        param->range = {
            {pk::within_model(geometry->FirstParameter()), pk::within_model(geometry->LastParameter())}};
        // Either source is enough: the flag kept with the entity can mark a curve periodic even
        // when its geometry does not report itself so.
        param->is_periodic = data->periodic || geometry->IsPeriodic() ? PK_LOGICAL_true : PK_LOGICAL_false;
        return PK_ERROR_no_errors;
    });
}

PK_ERROR_code_t PK_CURVE_parameterise_vector(PK_CURVE_t curve, PK_VECTOR_t vector, double* t) {
    return pk::run("PK_CURVE_parameterise_vector", [&](Session& s) {
        const gp_Pnt p = pk::to_pnt(vector);
        if (!t || !pk::is_finite(p))
            return PK_ERROR_bad_value;
        Handle(Geom_Curve) geometry;
        if (PK_ERROR_code_t error = pk::get_curve(s, curve, geometry))
            return error;
        double u = 0.0;
        // Parameter fails when the point is farther from the curve than the tolerance, and then t
        // is left untouched.
        if (!GeomLib_Tool::Parameter(geometry, p, pk::on_curve_tolerance, u))
            return PK_ERROR_not_on_curve;
        *t = pk::within_period(geometry, u);
        return PK_ERROR_no_errors;
    });
}

PK_ERROR_code_t PK_CURVE_make_curve_reversed(PK_CURVE_t curve, PK_CURVE_t* reversed) {
    return pk::run("PK_CURVE_make_curve_reversed", [&](Session& s) {
        if (!reversed)
            return PK_ERROR_bad_value;
        pk::CurveData* data = nullptr;
        if (PK_ERROR_code_t error = s.entities.get(curve, data))
            return error;
        // Working on a copy carries over the dimension, surface and flags, and leaves the original
        // entity as it was, since Reversed returns new geometry.
        pk::CurveData turned = *data;
        turned.curve = data->curve->Reversed();
        // The (u, v) curve of an SP-curve has to turn together with its model-space image, or the
        // two would run in opposite directions.
        if (!data->pcurve.IsNull())
            turned.pcurve = data->pcurve->Reversed();
        return pk::add_curve(s, std::move(turned), reversed);
    });
}

PK_ERROR_code_t PK_CURVE_find_length(PK_CURVE_t curve, PK_INTERVAL_t interval, double* length) {
    return pk::run("PK_CURVE_find_length", [&](Session& s) {
        if (!length)
            return PK_ERROR_bad_value;
        Handle(Geom_Curve) geometry;
        if (PK_ERROR_code_t error = pk::get_curve(s, curve, geometry))
            return error;
        // The interval is checked against the curve's own range before anything is measured. The
        // result is arc length, not a difference of parameters: a circle of radius 2 over [0, pi]
        // gives about 6.283.
        if (!pk::interval_is_valid(geometry, interval))
            return PK_ERROR_bad_interval;
        *length = GCPnts_AbscissaPoint::Length(GeomAdaptor_Curve(geometry), interval.value[0],
                                               interval.value[1], pk::length_tolerance);
        return PK_ERROR_no_errors;
    });
}

// Converts the part of a curve inside the interval to a B-spline, exactly where the caller's
// restrictions allow and by approximation otherwise. The exact flag tells the caller which of the
// two was delivered.
PK_ERROR_code_t PK_CURVE_make_bcurve(PK_CURVE_t curve, PK_INTERVAL_t interval, PK_LOGICAL_t force_cubic,
                                     PK_LOGICAL_t force_non_rational, double tolerance, PK_BCURVE_t* bcurve,
                                     PK_LOGICAL_t* exact) {
    return pk::run("PK_CURVE_make_bcurve", [&](Session& s) {
        // Written as a negated comparison so that NaN is refused along with zero and negative
        // tolerances.
        if (!bcurve || !exact || !(tolerance > 0.0) || !std::isfinite(tolerance))
            return PK_ERROR_bad_value;
        Handle(Geom_Curve) geometry;
        pk::CurveData* data = nullptr;
        if (PK_ERROR_code_t error = pk::get_curve(s, curve, geometry, &data))
            return error;
        if (!pk::interval_is_valid(geometry, interval))
            return PK_ERROR_bad_interval;
        // Trimming first means that both the exact conversion and the approximation work on the
        // requested stretch only.
        const Handle(Geom_Curve) piece =
            new Geom_TrimmedCurve(geometry, interval.value[0], interval.value[1]);
        Handle(Geom_BSplineCurve) result = GeomConvert::CurveToBSplineCurve(piece);
        const bool cubic = force_cubic != PK_LOGICAL_false;
        *exact = PK_LOGICAL_true;
        // Approximation is used only when the exact form breaks a restriction. A circular arc
        // converts to a rational curve, so it is approximated if force_non_rational is set; a
        // straight line is neither rational nor above degree 3 and stays exact.
        if ((force_non_rational && result->IsRational()) || (cubic && result->Degree() > 3)) {
            // The approximation starts again from the trimmed curve, not from the converted
            // B-spline.
            result = pk::approximate(piece, tolerance, cubic);
            if (result.IsNull())
                return PK_ERROR_cant_get_within_tolerance;
            *exact = PK_LOGICAL_false;
        } else if (cubic && result->Degree() < 3) {
            // Raising the degree changes the poles but not the shape, so exact stays true. A line
            // of degree 1 becomes a cubic this way.
            result->IncreaseDegree(3);
        }
        // The dimension is carried over, so a parameter-space curve stays one after conversion.
        return pk::add_curve(s, {result, data->dimension}, bcurve);
    });
}

PK_ERROR_code_t PK_GEOM_range_vector(PK_GEOM_t geom, PK_VECTOR_t vector,
                                     const PK_GEOM_range_vector_o_t* options, PK_range_result_t* result) {
    return pk::run("PK_GEOM_range_vector", [&](Session& s) {
        const gp_Pnt p = pk::to_pnt(vector);
        // Options may be null, but if given they must carry a version of at least 1.
        if (!result || !pk::is_finite(p) || (options && options->o_t_version < 1))
            return PK_ERROR_bad_value;
        pk::Entity* entity = s.entities.find(geom);
        if (!entity)
            return PK_ERROR_not_an_entity;
        // A point has no parameters, so zeros are returned for them beside the plain distance.
        if (const auto* point = std::get_if<pk::PointData>(&entity->data)) {
            *result = {p.Distance(point->position), pk::to_vector(point->position.XYZ()), {0.0, 0.0}};
            return PK_ERROR_no_errors;
        }
        if (const auto* curve = std::get_if<pk::CurveData>(&entity->data))
            return pk::range_to_curve(curve->curve, p, result);
        if (const auto* surf = std::get_if<pk::SurfData>(&entity->data))
            return pk::range_to_surf(surf->surf, p, result);
        return PK_ERROR_wrong_class;
    });
}

PK_ERROR_code_t PK_GEOM_transform(PK_GEOM_t geom, PK_TRANSF_t transf, double tolerance,
                                  PK_GEOM_t* transformed) {
    return pk::run("PK_GEOM_transform", [&](Session& s) {
        if (!transformed || !(tolerance >= 0.0) || !std::isfinite(tolerance))
            return PK_ERROR_bad_value;
        gp_Trsf trsf;
        if (PK_ERROR_code_t error = pk::get_transf(s, transf, &trsf))
            return error;
        pk::Entity* entity = s.entities.find(geom);
        if (!entity)
            return PK_ERROR_not_an_entity;
        pk::Entity made;
        // Point, curve and surface keep their class under the transformation, so it is copied
        // instead of being worked out again.
        made.cls = entity->cls;
        if (const auto* point = std::get_if<pk::PointData>(&entity->data)) {
            made.data = pk::PointData{point->position.Transformed(trsf)};
        } else if (const auto* curve = std::get_if<pk::CurveData>(&entity->data)) {
            if (curve->dimension != 3)
                return PK_ERROR_bad_value; // parameter-space curves are not moved in model space
            pk::CurveData moved = *curve;
            // Transformed builds new geometry and returns it as the general geometry type, hence
            // the cast back to a curve.
            moved.curve = Handle(Geom_Curve)::DownCast(curve->curve->Transformed(trsf));
            made.data = std::move(moved);
        } else if (const auto* surf = std::get_if<pk::SurfData>(&entity->data)) {
            made.data = pk::SurfData{Handle(Geom_Surface)::DownCast(surf->surf->Transformed(trsf))};
        } else {
            return PK_ERROR_wrong_class;
        }
        *transformed = s.entities.add(std::move(made));
        return PK_ERROR_no_errors;
    });
}
