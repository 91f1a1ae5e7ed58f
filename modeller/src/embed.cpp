/*
 * Lays a curve drawn in a surface's (u, v) plane onto that surface, and takes such a curve apart
 * again. embed turns the flat B-curve into a 2D B-spline, trims it if an interval is given, checks
 * that it keeps within the surface and builds its model-space image. The image, the (u, v) curve,
 * the surface and the surface's tag are stored together in one CurveData. PK_SPCURVE_ask reads
 * those fields back and returns the surface's tag with a flat curve that embed accepts again.
 */
#include "call.h"
#include "geometry.h"

#include <modeller/pk_geom.h>

#include <Adaptor3d_CurveOnSurface.hxx>
#include <BndLib_Add2dCurve.hxx>
#include <Bnd_Box2d.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <Geom2dConvert.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <GeomLib.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColgp_Array1OfPnt2d.hxx>

#include <algorithm>
#include <optional>
#include <utility>

using pk::Session;

namespace pk {
namespace {

constexpr double image_tolerance = 1e-7; // of the model-space image of an SP-curve
// The image is built aiming at image_tolerance, but a result up to ten times coarser is still
// accepted; beyond this value embed fails.
constexpr double image_deviation = 1e-6;

// The (u, v) curve of a two-dimensional B-curve.
Handle(Geom2d_BSplineCurve) uv_curve(const Handle(Geom_BSplineCurve) & curve) {
    // The z of each pole is dropped. Knots, multiplicities, weights and degree are kept, so a
    // parameter means the same place on the 2D curve as on the original.
    TColgp_Array1OfPnt2d poles(1, curve->NbPoles());
    for (int i = 1; i <= curve->NbPoles(); ++i)
        poles(i) = gp_Pnt2d(curve->Pole(i).X(), curve->Pole(i).Y());
    // Weights() is null for a non-rational curve, so it may be dereferenced only on the rational
    // branch.
    return curve->IsRational()
               ? new Geom2d_BSplineCurve(poles, *curve->Weights(), curve->Knots(), curve->Multiplicities(),
                                         curve->Degree())
               : new Geom2d_BSplineCurve(poles, curve->Knots(), curve->Multiplicities(), curve->Degree());
}

// The surface's greatest speed in u and in v at the curve's points, brought into the surface's box.
std::pair<double, double> speeds_along(const Handle(Geom2d_BSplineCurve) & uv,
                                       const Handle(Geom_Surface) & surf, double u0, double u1, double v0,
                                       double v1) {
    constexpr int samples = 64;
    double su = 0.0, sv = 0.0;
    // The bound is inclusive: 65 points are taken, and both ends of the curve are among them.
    for (int i = 0; i <= samples; ++i) {
        const gp_Pnt2d p =
            uv->Value(uv->FirstParameter() + (uv->LastParameter() - uv->FirstParameter()) * i / samples);
        gp_Pnt at;
        gp_Vec du, dv;
        // A curve point can lie just outside the surface, so it is moved to the nearest border
        // value before the derivatives are taken there.
        surf->D1(std::clamp(p.X(), u0, u1), std::clamp(p.Y(), v0, v1), at, du, dv);
        // The two maxima are kept apart and may come from different points of the curve.
        su = std::max(su, du.Magnitude());
        sv = std::max(sv, dv.Magnitude());
    }
    return {su, sv};
}

PK_ERROR_code_t embed(Session& s, PK_CURVE_t curve, PK_SURF_t surf, std::optional<PK_INTERVAL_t> interval,
                      PK_CURVE_t* spcurve) {
    if (!spcurve)
        return PK_ERROR_bad_value;
    Handle(Geom_BSplineCurve) bcurve;
    CurveData* data = nullptr;
    if (PK_ERROR_code_t error = get_curve(s, curve, bcurve, &data))
        return error;
    // Only a curve marked as two-dimensional is taken, because its x and y are about to be read as
    // u and v.
    if (data->dimension != 2)
        return PK_ERROR_curve_not_2d;
    Handle(Geom_Surface) surface;
    if (PK_ERROR_code_t error = get_surf(s, surf, surface))
        return error;
    Handle(Geom2d_BSplineCurve) uv = uv_curve(bcurve);
    if (interval) {
        // The interval can be checked on the original curve because uv has the same knots and
        // therefore the same parameters.
        if (!interval_is_valid(bcurve, *interval))
            return PK_ERROR_bad_interval;
        uv = Geom2dConvert::SplitBSplineCurve(uv, interval->value[0], interval->value[1],
                                              Precision::PConfusion());
    }
    // A surface closed round comes back to itself there: a curve on it may cross its seam.
    const Handle(Geom_Surface) round = periodic_where_closed(surface);
    // The test uses the periodic form of the surface, so a curve that crosses the seam is not
    // refused for leaving the bounds in that direction.
    if (!within_surface(uv, round))
        return PK_ERROR_uvbox_outside_surf;
    Adaptor3d_CurveOnSurface on_surface(new Geom2dAdaptor_Curve(uv), new GeomAdaptor_Surface(round));
    Handle(Geom_Curve) image;
    double max_deviation = 0.0, average_deviation = 0.0;
    // The image is built over uv's own parameter range, which lets one parameter serve both the
    // model-space curve and the (u, v) curve.
    GeomLib::BuildCurve3d(image_tolerance, on_surface, uv->FirstParameter(), uv->LastParameter(), image,
                          max_deviation, average_deviation);
    if (image.IsNull() || max_deviation > image_deviation)
        return PK_ERROR_cant_get_within_tolerance;
    // The caller's surface is stored, not its periodic form: PK_SPCURVE_ask compares this handle
    // with the one behind the tag. The dimension is 3 because the stored curve is the model-space
    // image.
    return add_curve(s, {image, 3, false, false, uv, surface, surf}, spcurve);
}

} // namespace

// The curve itself, not its poles: a pole may stand outside while the curve keeps within. A curve
// that leaves the box by less than the image's tolerance in model space keeps within (a pcurve that
// touches the surface's border, converted to a B-spline, overshoots it by a hair).
bool within_surface(const Handle(Geom2d_BSplineCurve) & uv, const Handle(Geom_Surface) & surf) {
    double u0, u1, v0, v1;
    surf->Bounds(u0, u1, v0, v1);
    Bnd_Box2d box;
    BndLib_Add2dCurve::AddOptimal(uv, uv->FirstParameter(), uv->LastParameter(), 0.0, box);
    double x0, y0, x1, y1;
    box.Get(x0, y0, x1, y1);
    // The overshoot is the larger of the two sides, or 0 when the curve is inside. With bounds [0,
    // 1] and a curve from -0.02 to 0.9 the candidates are 0, 0.02 and -0.1, giving 0.02. A
    // periodic direction has no border to cross.
    const double outside_u = surf->IsUPeriodic() ? 0.0 : std::max({0.0, u0 - x0, x1 - u1});
    const double outside_v = surf->IsVPeriodic() ? 0.0 : std::max({0.0, v0 - y0, y1 - v1});
    const double slack = Precision::PConfusion();
    if (outside_u <= slack && outside_v <= slack)
        return true;
    // An endless overshoot cannot be turned into a model-space length, so it is refused before the
    // surface is sampled.
    if (!std::isfinite(outside_u) || !std::isfinite(outside_v))
        return false;
    const auto [su, sv] = speeds_along(uv, surf, u0, u1, v0, v1);
    // Speed turns a parameter overshoot into a length. An overshoot of 2e-9 in u alone at speed 10
    // is 2e-8 and passes; at speed 100 it is 2e-7 and fails.
    return outside_u * su + outside_v * sv <= image_tolerance;
}

} // namespace pk

PK_ERROR_code_t PK_CURVE_embed_in_surf(PK_CURVE_t curve, PK_SURF_t surf, PK_CURVE_t* spcurve) {
    return pk::run("PK_CURVE_embed_in_surf",
                   [&](Session& s) { return pk::embed(s, curve, surf, std::nullopt, spcurve); });
}

PK_ERROR_code_t PK_CURVE_embed_in_surf_2(PK_CURVE_t curve, PK_SURF_t surf,
                                         const PK_CURVE_embed_in_surf_o_t* options, PK_CURVE_t* spcurve) {
    return pk::run("PK_CURVE_embed_in_surf_2", [&](Session& s) {
        // Options are required here, and only the interval inside them is optional; without it the
        // whole curve is embedded.
        if (!options)
            return PK_ERROR_bad_value;
        if (options->o_t_version < 1)
            return PK_ERROR_bad_option_version;
        std::optional<PK_INTERVAL_t> interval;
        if (options->have_interval)
            interval = options->interval;
        return pk::embed(s, curve, surf, interval, spcurve);
    });
}

PK_ERROR_code_t PK_SPCURVE_ask(PK_CURVE_t spcurve, PK_SPCURVE_sf_t* sf) {
    return pk::run("PK_SPCURVE_ask", [&](Session& s) {
        if (!sf)
            return PK_ERROR_bad_value;
        pk::CurveData* data = nullptr;
        if (PK_ERROR_code_t error = s.entities.get(spcurve, data))
            return error;
        if (data->pcurve.IsNull())
            return PK_ERROR_wrong_class;
        // The surface it was embedded in, while that still is; else a surface of its own.
        pk::SurfData* surf = nullptr;
        // The tag must still name a surface, and that surface must hold the very same geometry
        // object: handles compare by identity, not by shape.
        if (s.entities.get(data->surface_tag, surf) == PK_ERROR_no_errors && surf->surf == data->surface)
            sf->surf = data->surface_tag;
        else
            pk::add_surf(s, data->surface, &sf->surf);
        // data is still usable even if a surface was just added, because adding to the entity
        // table does not move existing entries.
        const Handle(Geom2d_BSplineCurve) uv = Geom2dConvert::CurveToBSplineCurve(data->pcurve);
        TColgp_Array1OfPnt poles(1, uv->NbPoles());
        for (int i = 1; i <= uv->NbPoles(); ++i)
            poles(i) = gp_Pnt(uv->Pole(i).X(), uv->Pole(i).Y(), 0.0);
        const Handle(Geom_BSplineCurve) flat =
            uv->IsRational() ? new Geom_BSplineCurve(poles, *uv->Weights(), uv->Knots(), uv->Multiplicities(),
                                                     uv->Degree())
                             : new Geom_BSplineCurve(poles, uv->Knots(), uv->Multiplicities(), uv->Degree());
        pk::CurveData copy;
        copy.curve = flat;
        // Marking the curve as two-dimensional is what lets it be embedded again, since embed
        // refuses other dimensions.
        copy.dimension = 2;
        copy.rational = uv->IsRational();
        return pk::add_curve(s, std::move(copy), &sf->curve);
    });
}
