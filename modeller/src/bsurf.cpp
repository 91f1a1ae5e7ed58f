/*
 * Builds B-spline surfaces from power-basis coefficients, from poles and knots, or from another
 * surface, and reads them back into arrays the caller owns. Input is checked for pointers,
 * degrees, counts and finite values before Open CASCADE sees it, and the result enters the session
 * through add_surf. Surfaces made from poles are built non-periodic, so the periodic flags live in
 * the entity's SurfData, and PK_BSURF_ask reports them from there. Whether a surface is closed is
 * measured on the geometry by seam, both when flags are checked and when they are reported.
 */
#include "call.h"
#include "geometry.h"
#include "knots.h"
#include "power_basis.h"

#include <modeller/pk_bsurf.h>

#include <GeomConvert.hxx>
#include <GeomConvert_ApproxSurface.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

using pk::Session;

namespace pk {
namespace {

// A distance between matching points of two opposite sides; the angular one below is in radians.
constexpr double closure_tolerance = 1e-6;
constexpr double angular_tolerance = 1e-6;
constexpr int seam_samples = 11;
constexpr int approximation_segments = 100;
constexpr int approximation_degree = 9;

// Copies zero-based caller arrays into Open CASCADE arrays, which must already run from 1 to n.
void fill_knots(const int* mult, const double* knot, int n, TColStd_Array1OfReal& knots,
                TColStd_Array1OfInteger& mults) {
    for (int i = 0; i < n; ++i) {
        knots(i + 1) = knot[i];
        mults(i + 1) = mult[i];
    }
}

// Whether the sides at the ends of one direction meet, and whether the surface is smooth across them.
struct Seam {
    // Both start true and a sample can only clear them, so one bad sample settles the answer.
    bool closed = true;
    bool smooth = true;
};

// Compares the two opposite sides at evenly spaced points. With in_u set the sides are u0 and u1
// and w runs along v: for v from 0 to 2, i = 0 gives 0, i = 5 gives 1 and i = 10 gives 2, so both
// corners are included.
Seam seam(const Handle(Geom_BSplineSurface) & surf, bool in_u) {
    double u0, u1, v0, v1;
    surf->Bounds(u0, u1, v0, v1);
    Seam found;
    for (int i = 0; i < seam_samples; ++i) {
        const double w = (in_u ? v0 : u0) + (in_u ? v1 - v0 : u1 - u0) * i / (seam_samples - 1);
        gp_Pnt a, b;
        gp_Vec au, av, bu, bv;
        surf->D1(in_u ? u0 : w, in_u ? w : v0, a, au, av);
        surf->D1(in_u ? u1 : w, in_u ? w : v1, b, bu, bv);
        if (a.Distance(b) > closure_tolerance)
            found.closed = false;
        const gp_Vec& across_a = in_u ? au : av;
        const gp_Vec& across_b = in_u ? bu : bv;
        // The lengths are tested first because Angle raises an exception on a null vector; a side
        // where the derivative vanishes therefore counts as not smooth. Only directions are
        // compared, so derivatives of different length still pass.
        if (across_a.Magnitude() <= gp::Resolution() || across_b.Magnitude() <= gp::Resolution() ||
            across_a.Angle(across_b) > angular_tolerance)
            found.smooth = false;
    }
    return found;
}

// Judges only flags that are set: a surface that happens to close but is flagged open passes.
// Periodic without closed is refused, closed needs the sides to meet, and periodic also needs a
// smooth crossing.
PK_ERROR_code_t check_flags(const Handle(Geom_BSplineSurface) & surf, bool in_u, bool closed, bool periodic) {
    if (!closed && !periodic)
        return PK_ERROR_no_errors;
    const Seam found = seam(surf, in_u);
    if (!closed || !found.closed || (periodic && !found.smooth))
        return PK_ERROR_bad_periodic_flag;
    return PK_ERROR_no_errors;
}

} // namespace
} // namespace pk

// Accepts a single polynomial patch, which is why each vertex count must equal degree + 1. Its
// coefficients become Bezier poles, and these serve as the poles of a B-spline with one span from
// 0 to 1.
PK_ERROR_code_t PK_BSURF_create_piecewise(const PK_BSURF_piecewise_sf_t* sf, PK_SURF_t* bsurf) {
    return pk::run("PK_BSURF_create_piecewise", [&](Session& s) {
        if (!sf || !bsurf || !sf->coeffs || sf->is_rational ||
            sf->representation != PK_BSURF_piecewise_power_c || sf->vertex_dim != 3)
            return PK_ERROR_bad_value;
        const int max_degree = Geom_BSplineSurface::MaxDegree();
        const int nu = sf->u_degree + 1, nv = sf->v_degree + 1;
        if (sf->u_degree < 1 || sf->v_degree < 1 || sf->u_degree > max_degree || sf->v_degree > max_degree ||
            sf->n_u_vertices != nu || sf->n_v_vertices != nv)
            return PK_ERROR_bad_value;
        // This must follow the degree and count checks, since they bound how many values are read
        // from the caller's array.
        if (!pk::all_finite(sf->coeffs, static_cast<size_t>(nu) * nv * 3))
            return PK_ERROR_bad_value;
        // Convert in u row by row, then in v column by column: the basis change is a tensor product.
        std::vector<std::vector<gp_XYZ>> grid(nv);
        for (int j = 0; j < nv; ++j) {
            std::vector<gp_XYZ> row(nu);
            for (int i = 0; i < nu; ++i) {
                // Here u runs fastest: with nu = 4, the coefficient at j = 1, i = 2 starts at (1 *
                // 4 + 2) * 3 = 18. PK_BSURF_create reads its vertices the other way, with v
                // fastest.
                const double* c = sf->coeffs + (static_cast<size_t>(j) * nu + i) * 3;
                row[i] = gp_XYZ(c[0], c[1], c[2]);
            }
            grid[j] = pk::power_to_bezier(row);
        }
        TColgp_Array2OfPnt poles(1, nu, 1, nv);
        for (int i = 0; i < nu; ++i) {
            std::vector<gp_XYZ> column(nv);
            for (int j = 0; j < nv; ++j)
                column[j] = grid[j][i];
            // The column holds values already converted in u, so this second pass completes the
            // poles for one u index.
            const std::vector<gp_XYZ> converted = pk::power_to_bezier(column);
            for (int j = 0; j < nv; ++j)
                poles(i + 1, j + 1) = gp_Pnt(converted[j]);
        }
        TColStd_Array1OfReal knots(1, 2);
        knots(1) = 0.0, knots(2) = 1.0;
        TColStd_Array1OfInteger u_mults(1, 2), v_mults(1, 2);
        // Multiplicity degree + 1 at both knots clamps the span: a cubic has 4 + 4 = 8 knots,
        // matching its 4 poles + degree 3 + 1.
        u_mults.Init(nu);
        v_mults.Init(nv);
        return pk::add_surf(
            s, new Geom_BSplineSurface(poles, knots, knots, u_mults, v_mults, sf->u_degree, sf->v_degree),
            bsurf);
    });
}

PK_ERROR_code_t PK_BSURF_create(const PK_BSURF_sf_t* sf, PK_SURF_t* bsurf) {
    return pk::run("PK_BSURF_create", [&](Session& s) {
        if (!sf || !bsurf || !sf->vertex || !sf->u_knot || !sf->v_knot || !sf->u_knot_mult ||
            !sf->v_knot_mult)
            return PK_ERROR_bad_value;
        const int max_degree = Geom_BSplineSurface::MaxDegree();
        // A direction needs at least degree + 1 poles, and a rational vertex carries its weight as
        // a fourth value.
        if (sf->u_degree < 1 || sf->v_degree < 1 || sf->u_degree > max_degree || sf->v_degree > max_degree ||
            sf->n_u_vertices < sf->u_degree + 1 || sf->n_v_vertices < sf->v_degree + 1 ||
            sf->vertex_dim != (sf->is_rational ? 4 : 3))
            return PK_ERROR_bad_value;
        const size_t n = static_cast<size_t>(sf->n_u_vertices) * sf->n_v_vertices;
        if (!pk::all_finite(sf->vertex, n * sf->vertex_dim))
            return PK_ERROR_bad_value;
        // Knots are checked before the surface is built, so bad ones return their own error; the
        // constructor would raise an exception, which the caller would see as a modeller failure.
        if (PK_ERROR_code_t error =
                pk::check_knots(sf->u_degree, sf->n_u_vertices, sf->n_u_knots, sf->u_knot_mult, sf->u_knot))
            return error;
        if (PK_ERROR_code_t error =
                pk::check_knots(sf->v_degree, sf->n_v_vertices, sf->n_v_knots, sf->v_knot_mult, sf->v_knot))
            return error;
        TColgp_Array2OfPnt poles(1, sf->n_u_vertices, 1, sf->n_v_vertices);
        TColStd_Array2OfReal weights(1, sf->n_u_vertices, 1, sf->n_v_vertices);
        for (int i = 0; i < sf->n_u_vertices; ++i) {
            for (int k = 0; k < sf->n_v_vertices; ++k) {
                // Here v runs fastest: with 5 vertices in v and dimension 4, i = 2, k = 3 starts
                // at (2 * 5 + 3) * 4 = 52.
                const double* v =
                    sf->vertex + (static_cast<size_t>(i) * sf->n_v_vertices + k) * sf->vertex_dim;
                const double w = sf->is_rational ? v[3] : 1.0;
                // A weight of zero or less is refused before it is used as a divisor.
                if (!(w > 0.0))
                    return PK_ERROR_bad_value;
                // Rational vertices arrive multiplied by their weight, while Open CASCADE wants
                // plain points: (2, 4, 6, 2) becomes the pole (1, 2, 3) with weight 2.
                poles(i + 1, k + 1) = gp_Pnt(v[0] / w, v[1] / w, v[2] / w);
                weights(i + 1, k + 1) = w;
            }
        }
        TColStd_Array1OfReal u_knots(1, sf->n_u_knots), v_knots(1, sf->n_v_knots);
        TColStd_Array1OfInteger u_mults(1, sf->n_u_knots), v_mults(1, sf->n_v_knots);
        pk::fill_knots(sf->u_knot_mult, sf->u_knot, sf->n_u_knots, u_knots, u_mults);
        pk::fill_knots(sf->v_knot_mult, sf->v_knot, sf->n_v_knots, v_knots, v_mults);
        const Handle(Geom_BSplineSurface) surf =
            sf->is_rational ? new Geom_BSplineSurface(poles, weights, u_knots, v_knots, u_mults, v_mults,
                                                      sf->u_degree, sf->v_degree)
                            : new Geom_BSplineSurface(poles, u_knots, v_knots, u_mults, v_mults, sf->u_degree,
                                                      sf->v_degree);
        // The flags can be tested only on a built surface, but this comes before add_surf, so a
        // refused surface leaves no entity behind.
        if (PK_ERROR_code_t error = pk::check_flags(surf, true, sf->is_u_closed, sf->is_u_periodic))
            return error;
        if (PK_ERROR_code_t error = pk::check_flags(surf, false, sf->is_v_closed, sf->is_v_periodic))
            return error;
        pk::add_surf(s, surf, bsurf);
        auto& made = std::get<pk::SurfData>(s.entities.find(*bsurf)->data);
        // The geometry itself is not periodic, so the caller's flags are remembered here for
        // PK_BSURF_ask.
        made.u_periodic = sf->is_u_periodic != PK_LOGICAL_false;
        made.v_periodic = sf->is_v_periodic != PK_LOGICAL_false;
        return PK_ERROR_no_errors;
    });
}

PK_ERROR_code_t PK_BSURF_ask(PK_SURF_t bsurf, PK_BSURF_sf_t* sf) {
    return pk::run("PK_BSURF_ask", [&](Session& s) {
        if (!sf)
            return PK_ERROR_bad_value;
        Handle(Geom_BSplineSurface) surf;
        if (PK_ERROR_code_t error = pk::get_surf(s, bsurf, surf))
            return error;
        const auto& data = std::get<pk::SurfData>(s.entities.find(bsurf)->data);
        // Open CASCADE keeps a periodic surface's poles once round; the caller gets them all, with
        // knots clamped at both ends.
        if (surf->IsUPeriodic() || surf->IsVPeriodic()) {
            // SetUNotPeriodic and SetVNotPeriodic change the surface in place, so they work on a
            // copy and the session's own geometry stays as it was. The pole and knot counts below
            // must be taken after this step.
            surf = Handle(Geom_BSplineSurface)::DownCast(surf->Copy());
            if (surf->IsUPeriodic())
                surf->SetUNotPeriodic();
            if (surf->IsVPeriodic())
                surf->SetVNotPeriodic();
        }
        // Being rational in one direction is enough to give every vertex a weight.
        const bool rational = surf->IsURational() || surf->IsVRational();
        const int dim = rational ? 4 : 3, n_u = surf->NbUPoles(), n_v = surf->NbVPoles();
        auto vertex = pk::caller_array<double>(static_cast<size_t>(n_u) * n_v * dim);
        for (int i = 0; i < n_u; ++i) {
            for (int k = 0; k < n_v; ++k) {
                const gp_Pnt& p = surf->Pole(i + 1, k + 1);
                const double w = surf->Weight(i + 1, k + 1);
                double* v = vertex.get() + (static_cast<size_t>(i) * n_v + k) * dim;
                const double scale = rational ? w : 1.0;
                // The reverse of the division in PK_BSURF_create: pole (1, 2, 3) with weight 2
                // goes out as (2, 4, 6, 2).
                v[0] = p.X() * scale, v[1] = p.Y() * scale, v[2] = p.Z() * scale;
                if (rational)
                    v[3] = w;
            }
        }
        auto u_mult = pk::caller_array<int>(surf->NbUKnots()),
             v_mult = pk::caller_array<int>(surf->NbVKnots());
        auto u_knot = pk::caller_array<double>(surf->NbUKnots()),
             v_knot = pk::caller_array<double>(surf->NbVKnots());
        for (int i = 0; i < surf->NbUKnots(); ++i)
            u_knot[i] = surf->UKnot(i + 1), u_mult[i] = surf->UMultiplicity(i + 1);
        for (int i = 0; i < surf->NbVKnots(); ++i)
            v_knot[i] = surf->VKnot(i + 1), v_mult[i] = surf->VMultiplicity(i + 1);
        // Evaluated while the arrays still have their owners, so an exception here frees them;
        // they are released only as the result is filled in.
        const pk::Seam u_seam = pk::seam(surf, true), v_seam = pk::seam(surf, false);
        *sf = {surf->UDegree(),
               surf->VDegree(),
               n_u,
               n_v,
               dim,
               rational ? PK_LOGICAL_true : PK_LOGICAL_false,
               vertex.release(),
               PK_BSURF_form_unset_c,
               surf->NbUKnots(),
               surf->NbVKnots(),
               u_mult.release(),
               v_mult.release(),
               u_knot.release(),
               v_knot.release(),
               PK_knot_unset_c,
               PK_knot_unset_c,
               data.u_periodic ? PK_LOGICAL_true : PK_LOGICAL_false,
               data.v_periodic ? PK_LOGICAL_true : PK_LOGICAL_false,
               u_seam.closed ? PK_LOGICAL_true : PK_LOGICAL_false,
               v_seam.closed ? PK_LOGICAL_true : PK_LOGICAL_false,
               PK_self_intersect_unset_c,
               PK_convexity_unset_c};
        return PK_ERROR_no_errors;
    });
}

PK_ERROR_code_t PK_SURF_make_bsurf(PK_SURF_t surf, PK_UVBOX_t uvbox, PK_LOGICAL_t force_cubic,
                                   PK_LOGICAL_t force_non_rational, double tolerance, PK_SURF_t* bsurf,
                                   PK_LOGICAL_t* exact) {
    return pk::run("PK_SURF_make_bsurf", [&](Session& s) {
        // Unlike a check for zero or more, this needs a tolerance above zero, since it may have to
        // bound an approximation.
        if (!bsurf || !exact || !(tolerance > 0.0) || !std::isfinite(tolerance))
            return PK_ERROR_bad_value;
        Handle(Geom_Surface) geometry;
        if (PK_ERROR_code_t error = pk::get_surf(s, surf, geometry))
            return error;
        if (!pk::uvbox_is_valid(geometry, uvbox))
            return PK_ERROR_uvbox_outside_surf;
        // The box is ordered u0, v0, u1, v1, whereas the trimmed surface takes both u limits first
        // and then both v limits.
        const double u0 = uvbox.param[0], v0 = uvbox.param[1], u1 = uvbox.param[2], v1 = uvbox.param[3];
        const Handle(Geom_Surface) piece = new Geom_RectangularTrimmedSurface(geometry, u0, u1, v0, v1);
        Handle(Geom_BSplineSurface) result = GeomConvert::SurfaceToBSplineSurface(piece);
        const bool cubic = force_cubic != PK_LOGICAL_false;
        const bool rational = result->IsURational() || result->IsVRational();
        *exact = PK_LOGICAL_true;
        // Approximation is used only when the converted surface breaks a demand. A cylinder piece
        // converts to a rational surface, so force_non_rational brings it here; a polynomial
        // surface of degree 5 comes here only when cubic is asked for.
        if ((force_non_rational && rational) || (cubic && (result->UDegree() > 3 || result->VDegree() > 3))) {
            const int degree = cubic ? 3 : pk::approximation_degree;
            const GeomAbs_Shape continuity = cubic ? GeomAbs_C1 : GeomAbs_C2;
            // It works from the trimmed piece, not from the converted surface. Cubic results ask
            // for C1 and at most degree 3, others for C2 and a higher degree limit.
            GeomConvert_ApproxSurface approx(piece, tolerance, continuity, continuity, degree, degree,
                                             pk::approximation_segments, 0);
            // Having a result is not enough: the fit may stop at the segment limit with an error
            // still above the tolerance.
            if (!approx.HasResult() || approx.MaxError() > tolerance)
                return PK_ERROR_cant_get_within_tolerance;
            result = approx.Surface();
            *exact = PK_LOGICAL_false;
        } else if (cubic) {
            // Neither degree exceeds 3 here, so both are raised to exactly 3. Raising the degree
            // keeps the shape, so a flat piece of degree 1 by 1 becomes 3 by 3 and still counts as
            // exact.
            result->IncreaseDegree(std::max(3, result->UDegree()), std::max(3, result->VDegree()));
        }
        return pk::add_surf(s, result, bsurf);
    });
}
