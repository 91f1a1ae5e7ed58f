// Geometry entities: adding them to the session and finding them by tag.
#pragma once

#include "session.h"

#include <Geom2d_BSplineCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Precision.hxx>

#include <type_traits>
#include <vector>

namespace pk {

PK_ERROR_code_t add_curve(Session& s, CurveData curve, PK_CURVE_t* tag);
PK_ERROR_code_t add_surf(Session& s, const Handle(Geom_Surface) & surf, PK_SURF_t* tag);

// The curve's data when it is of the given Open CASCADE type, else wrong_class.
template <class Type>
PK_ERROR_code_t get_curve(Session& s, PK_CURVE_t tag, Handle(Type) & curve, CurveData** data = nullptr) {
    CurveData* found = nullptr;
    if (PK_ERROR_code_t error = s.entities.get(tag, found))
        return error;
    if (data)
        *data = found;
    if constexpr (std::is_same_v<Type, Geom_Curve>)
        curve = found->curve;
    else
        curve = Handle(Type)::DownCast(found->curve);
    return curve.IsNull() ? PK_ERROR_wrong_class : PK_ERROR_no_errors;
}

template <class Type> PK_ERROR_code_t get_surf(Session& s, PK_SURF_t tag, Handle(Type) & surf) {
    SurfData* found = nullptr;
    if (PK_ERROR_code_t error = s.entities.get(tag, found))
        return error;
    if constexpr (std::is_same_v<Type, Geom_Surface>)
        surf = found->surf;
    else
        surf = Handle(Type)::DownCast(found->surf);
    return surf.IsNull() ? PK_ERROR_wrong_class : PK_ERROR_no_errors;
}

// Half the edge of the cube that model space is; unbounded curves and surfaces are asked back within it.
inline constexpr double model_half_size = 500.0;

// Unbounded ranges are answered within model space.
double within_model(double parameter);

// A parameter range [low, high] must be finite, increasing, and within the geometry's own range where that
// is bounded (periodic directions have no bound).
bool range_is_valid(double low, double high, double first, double last, bool periodic);
bool interval_is_valid(const Handle(Geom_Curve) & curve, const PK_INTERVAL_t& interval);
bool uvbox_is_valid(const Handle(Geom_Surface) & surf, const PK_UVBOX_t& uvbox);

// The (u, v) curve keeps within the surface's box where that is bounded, or leaves it by less than
// an SP-curve's image tolerance in model space: the rule SP-curves are embedded by.
bool within_surface(const Handle(Geom2d_BSplineCurve) & uv, const Handle(Geom_Surface) & surf);

// A B-surface closed in a direction but not periodic there, made periodic (the same surface, its
// seam at both ends of its range, so curves on it may cross the seam); any other surface as it is.
Handle(Geom_Surface) periodic_where_closed(const Handle(Geom_Surface) & surface);

// The inner knots where the curve's direction turns by more than the angle.
std::vector<double> g1_breaks(const Handle(Geom_BSplineCurve) & curve, double angle);

} // namespace pk
