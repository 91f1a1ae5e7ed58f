/*
 * Creates surfaces from sizes, placements and profile curves, and evaluates them or finds a
 * point's parameters on them. Each public call runs inside pk::run, checks its arguments, and
 * returns an error code. The cone, sphere and torus share make_on_basis, which builds the geometry
 * only once the placement and sizes have passed; the swept and spun surfaces start from a curve
 * looked up in the session. New surfaces enter the session through add_surf, and the two queries
 * fetch theirs with get_surf.
 */
#include "call.h"
#include "geometry.h"
#include "vectors.h"

#include <modeller/pk_geom.h>

#include <GeomLProp_SLProps.hxx>
#include <GeomLib_Tool.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_ToroidalSurface.hxx>

#include <cmath>
#include <numbers>

using pk::Session;

namespace pk {
namespace {

// The furthest a point may lie from a surface, in model units, and still be given parameters on
// it.
constexpr double on_surf_tolerance = 1e-6;

// NaN fails the comparison and infinity fails isfinite, so a size that passes is a positive finite
// number.
bool is_length(double value) {
    return value > 0.0 && std::isfinite(value);
}

// Makes a surface on a checked basis set, when the sizes are sound.
template <class Make>
PK_ERROR_code_t make_on_basis(Session& s, const PK_AXIS2_sf_t& basis_set, bool sizes_ok, PK_SURF_t* surf,
                              Make make) {
    if (!surf)
        return PK_ERROR_bad_value;
    gp_Ax2 basis;
    if (PK_ERROR_code_t error = to_ax2(basis_set, &basis))
        return error;
    // The sizes are judged by the caller but reported here, so a bad basis set gives its own error
    // first. Make must not run before this point, as Open CASCADE's constructors throw on sizes
    // such as a negative radius.
    if (!sizes_ok)
        return PK_ERROR_bad_value;
    return add_surf(s, make(gp_Ax3(basis)), surf);
}

} // namespace
} // namespace pk

PK_ERROR_code_t PK_CONE_create(const PK_CONE_sf_t* sf, PK_SURF_t* cone) {
    return pk::run("PK_CONE_create", [&](Session& s) {
        if (!sf)
            return PK_ERROR_bad_value;
        // The radius is measured in the basis plane, so 0 is allowed and puts the apex at the
        // basis location. The half angle lies strictly between 0 and a right angle, since either
        // end would give no cone; NaN fails these comparisons too.
        const bool sizes_ok = sf->radius >= 0.0 && std::isfinite(sf->radius) && sf->semi_angle > 0.0 &&
                              sf->semi_angle < std::numbers::pi / 2;
        return pk::make_on_basis(s, sf->basis_set, sizes_ok, cone, [&](const gp_Ax3& basis) {
            return Handle(Geom_Surface)(new Geom_ConicalSurface(basis, sf->semi_angle, sf->radius));
        });
    });
}

PK_ERROR_code_t PK_SPHERE_create(const PK_SPHERE_sf_t* sf, PK_SURF_t* sphere) {
    return pk::run("PK_SPHERE_create", [&](Session& s) {
        if (!sf)
            return PK_ERROR_bad_value;
        return pk::make_on_basis(
            s, sf->basis_set, pk::is_length(sf->radius), sphere, [&](const gp_Ax3& basis) {
                return Handle(Geom_Surface)(new Geom_SphericalSurface(basis, sf->radius));
            });
    });
}

PK_ERROR_code_t PK_TORUS_create(const PK_TORUS_sf_t* sf, PK_SURF_t* torus) {
    return pk::run("PK_TORUS_create", [&](Session& s) {
        if (!sf)
            return PK_ERROR_bad_value;
        // The radii are checked one by one, not against each other: major 1 with minor 2 passes,
        // giving a torus that crosses itself.
        const bool sizes_ok = pk::is_length(sf->major_radius) && pk::is_length(sf->minor_radius);
        return pk::make_on_basis(s, sf->basis_set, sizes_ok, torus, [&](const gp_Ax3& basis) {
            return Handle(Geom_Surface)(new Geom_ToroidalSurface(basis, sf->major_radius, sf->minor_radius));
        });
    });
}

PK_ERROR_code_t PK_SWEPT_create(PK_CURVE_t curve, PK_VECTOR_t direction, PK_SURF_t* swept) {
    return pk::run("PK_SWEPT_create", [&](Session& s) {
        if (!swept)
            return PK_ERROR_bad_value;
        Handle(Geom_Curve) profile;
        pk::CurveData* data = nullptr;
        if (PK_ERROR_code_t error = pk::get_curve(s, curve, profile, &data))
            return error;
        // The profile must be a curve in space; the dimension is tested before the geometry is
        // used.
        if (data->dimension != 3)
            return PK_ERROR_bad_value;
        gp_Dir along;
        if (PK_ERROR_code_t error = pk::to_dir(direction, &along))
            return error;
        // The surface is unbounded along the direction: u is the profile's parameter and v the
        // distance travelled.
        return pk::add_surf(s, new Geom_SurfaceOfLinearExtrusion(profile, along), swept);
    });
}

PK_ERROR_code_t PK_CURVE_spin_2(PK_CURVE_t curve, PK_AXIS1_sf_t axis, PK_INTERVAL_t interval,
                                const PK_CURVE_spin_2_o_t* options, PK_SURF_t* spun) {
    return pk::run("PK_CURVE_spin_2", [&](Session& s) {
        if (!spun || !options)
            return PK_ERROR_bad_value;
        if (options->o_t_version < 1)
            return PK_ERROR_bad_option_version;
        Handle(Geom_Curve) profile;
        pk::CurveData* data = nullptr;
        if (PK_ERROR_code_t error = pk::get_curve(s, curve, profile, &data))
            return error;
        if (data->dimension != 3 || (options->have_interval && !pk::interval_is_valid(profile, interval)))
            return PK_ERROR_bad_value;
        gp_Dir direction;
        if (PK_ERROR_code_t error = pk::to_dir(axis.axis, &direction))
            return error;
        // to_pnt returns no error code, unlike to_dir, so the location has to be tested for finite
        // coordinates here.
        const gp_Pnt location = pk::to_pnt(axis.location);
        if (!pk::is_finite(location))
            return PK_ERROR_bad_value;
        return pk::add_surf(s, new Geom_SurfaceOfRevolution(profile, gp_Ax1(location, direction)), spun);
    });
}

PK_ERROR_code_t PK_SURF_eval_with_normal(PK_SURF_t surf, PK_UV_t uv, int n_u_derivs, int n_v_derivs,
                                         PK_VECTOR_t* derivs, PK_VECTOR_t* normal) {
    return pk::run("PK_SURF_eval_with_normal", [&](Session& s) {
        const double u = uv.param[0], v = uv.param[1];
        if (!derivs || !normal || n_u_derivs < 0 || n_u_derivs > 2 || n_v_derivs < 0 || n_v_derivs > 2 ||
            !std::isfinite(u) || !std::isfinite(v))
            return PK_ERROR_bad_value;
        Handle(Geom_Surface) geometry;
        if (PK_ERROR_code_t error = pk::get_surf(s, surf, geometry))
            return error;
        // The results form a full rectangle with the v order running fastest, so derivs needs room
        // for (n_u_derivs + 1) * (n_v_derivs + 1) vectors. With n_u_derivs 1 and n_v_derivs 2 that
        // is six, and the derivative once in u and twice in v lands at 1 * 3 + 2 = 5. Order 0, 0
        // is the point itself and goes through Value, because DN refuses a total order of zero.
        for (int i = 0; i <= n_u_derivs; ++i) {
            for (int j = 0; j <= n_v_derivs; ++j) {
                const gp_XYZ value =
                    i + j == 0 ? geometry->Value(u, v).XYZ() : geometry->DN(u, v, i, j).XYZ();
                derivs[i * (n_v_derivs + 1) + j] = pk::to_vector(value);
            }
        }
        // First derivatives are enough for a normal. By now derivs is filled, so a point without a
        // normal returns an error with derivs written and normal untouched.
        GeomLProp_SLProps props(geometry, u, v, 1, Precision::Confusion());
        if (!props.IsNormalDefined())
            return PK_ERROR_modeller_failure; // a degenerate point, such as a sphere's pole
        *normal = pk::to_vector(props.Normal().XYZ());
        return PK_ERROR_no_errors;
    });
}

PK_ERROR_code_t PK_SURF_parameterise_vector(PK_SURF_t surf, PK_VECTOR_t vector, PK_UV_t* uv) {
    return pk::run("PK_SURF_parameterise_vector", [&](Session& s) {
        const gp_Pnt p = pk::to_pnt(vector);
        if (!uv || !pk::is_finite(p))
            return PK_ERROR_bad_value;
        Handle(Geom_Surface) geometry;
        if (PK_ERROR_code_t error = pk::get_surf(s, surf, geometry))
            return error;
        double u = 0.0, v = 0.0;
        // Parameters fails when the point is further from the surface than the tolerance; uv is
        // then left as it was.
        if (!GeomLib_Tool::Parameters(geometry, p, pk::on_surf_tolerance, u, v))
            return PK_ERROR_not_on_surf;
        *uv = {{u, v}};
        return PK_ERROR_no_errors;
    });
}
