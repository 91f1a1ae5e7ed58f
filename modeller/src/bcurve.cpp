/*
 * Makes B-curves from vertices and knots, from polynomial pieces or by joining existing curves,
 * and reads them back. Each maker checks its input first, builds a Geom_BSplineCurve and hands it
 * to pk::add_curve, which comes last so that a failed check adds nothing to the session. The
 * caller's arrays are flat and count from 0 while the library's count from 1, hence the i + 1
 * throughout. Two-dimensional curves are held in space with z = 0, and the dimension stored beside
 * the curve tells PK_BCURVE_ask to leave z out again.
 */
#include "call.h"
#include "geometry.h"
#include "knots.h"
#include "power_basis.h"

#include <modeller/pk_bcurve.h>

#include <GeomConvert_CompCurveToBSplineCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

using pk::Session;

namespace pk {
namespace {

// Ends closer than this meet; pieces closer than this join.
constexpr double closure_tolerance = 1e-6;
// In radians; it bounds the angle between tangents both across the ends of a periodic curve and in
// the search for breaks.
constexpr double angular_tolerance = 1e-6;

// Poles and weights from homogeneous vertices; dimension 2 puts (u, v) in (x, y).
PK_ERROR_code_t read_vertices(const PK_BCURVE_sf_t& sf, TColgp_Array1OfPnt& poles,
                              TColStd_Array1OfReal& weights, int* dimension) {
    // The weight takes the last place of a rational vertex: vertex_dim 4 is a weighted point in
    // space, while 3 is a weighted (u, v) if rational and a plain point in space if not.
    const int space_dim = sf.is_rational ? sf.vertex_dim - 1 : sf.vertex_dim;
    if (space_dim != 2 && space_dim != 3)
        return PK_ERROR_bad_value;
    if (!all_finite(sf.vertex, static_cast<size_t>(sf.n_vertices) * sf.vertex_dim))
        return PK_ERROR_bad_value;
    for (int i = 0; i < sf.n_vertices; ++i) {
        const double* v = sf.vertex + static_cast<size_t>(i) * sf.vertex_dim;
        const double w = sf.is_rational ? v[sf.vertex_dim - 1] : 1.0;
        // Refused before the divisions below, which need a weight other than zero.
        if (!(w > 0.0))
            return PK_ERROR_bad_value;
        // Vertices hold coordinates already multiplied by the weight, poles hold them without: (2,
        // 4, 6, 2) becomes the pole (1, 2, 3) with weight 2.
        poles(i + 1) = gp_Pnt(v[0] / w, v[1] / w, space_dim == 3 ? v[2] / w : 0.0);
        weights(i + 1) = w;
    }
    *dimension = space_dim;
    return PK_ERROR_no_errors;
}

bool ends_meet(const Handle(Geom_BSplineCurve) & curve) {
    return curve->StartPoint().Distance(curve->EndPoint()) <= closure_tolerance;
}

// Compares directions only, so the curve may leave its start faster than it reaches its end.
// Whether the ends meet is left to check_flags.
bool smooth_across_ends(const Handle(Geom_BSplineCurve) & curve) {
    gp_Pnt p;
    gp_Vec start, end;
    curve->D1(curve->FirstParameter(), p, start);
    curve->D1(curve->LastParameter(), p, end);
    // A vanishing derivative has no direction, and gp_Vec::Angle raises an exception on a null
    // vector.
    if (start.Magnitude() < closure_tolerance || end.Magnitude() < closure_tolerance)
        return false;
    return start.Angle(end) <= angular_tolerance;
}

// A periodic curve must also be flagged closed. The reverse slip passes: ends that meet without
// the closed flag are accepted, and PK_BCURVE_ask then reports the curve closed, as it measures
// the ends.
PK_ERROR_code_t check_flags(const PK_BCURVE_sf_t& sf, const Handle(Geom_BSplineCurve) & curve) {
    if ((sf.is_closed && !ends_meet(curve)) || (sf.is_periodic && !sf.is_closed))
        return PK_ERROR_bad_closed_flag;
    if (sf.is_periodic && !smooth_across_ends(curve))
        return PK_ERROR_bad_periodic_flag;
    return PK_ERROR_no_errors;
}

// The Bezier poles of one polynomial piece over [0, 1], coefficients lowest power first.
std::vector<gp_Pnt> bezier_poles(const double* coeffs, int degree, int dim) {
    // Coefficient k takes dim numbers starting at k * dim; in two dimensions z is filled with 0 so
    // that the conversion works on points in space.
    std::vector<gp_XYZ> power(degree + 1);
    for (int k = 0; k <= degree; ++k) {
        const double* c = coeffs + static_cast<size_t>(k) * dim;
        power[k] = gp_XYZ(c[0], c[1], dim == 3 ? c[2] : 0.0);
    }
    std::vector<gp_Pnt> poles;
    for (const gp_XYZ& pole : power_to_bezier(power))
        poles.emplace_back(pole);
    return poles;
}

} // namespace
} // namespace pk

PK_ERROR_code_t PK_BCURVE_create(const PK_BCURVE_sf_t* sf, PK_BCURVE_t* bcurve) {
    return pk::run("PK_BCURVE_create", [&](Session& s) {
        if (!sf || !bcurve || !sf->vertex || !sf->knot || !sf->knot_mult)
            return PK_ERROR_bad_value;
        // A curve needs at least degree + 1 vertices, four for a cubic.
        if (sf->degree < 1 || sf->degree > Geom_BSplineCurve::MaxDegree() || sf->n_vertices < sf->degree + 1)
            return PK_ERROR_bad_value;
        TColgp_Array1OfPnt poles(1, sf->n_vertices);
        TColStd_Array1OfReal weights(1, sf->n_vertices);
        int dimension = 3;
        if (PK_ERROR_code_t error = pk::read_vertices(*sf, poles, weights, &dimension))
            return error;
        // Knots are checked before the arrays are sized from n_knots and before the constructor,
        // which raises an exception on knots and multiplicities that do not suit the degree and
        // the poles.
        if (PK_ERROR_code_t error =
                pk::check_knots(sf->degree, sf->n_vertices, sf->n_knots, sf->knot_mult, sf->knot))
            return error;
        TColStd_Array1OfReal knots(1, sf->n_knots);
        TColStd_Array1OfInteger mults(1, sf->n_knots);
        for (int i = 0; i < sf->n_knots; ++i) {
            knots(i + 1) = sf->knot[i];
            mults(i + 1) = sf->knot_mult[i];
        }
        // Without is_rational the weights are all 1 and are left out. The curve is built
        // non-periodic either way; is_periodic is only kept beside it.
        Handle(Geom_BSplineCurve) curve =
            sf->is_rational ? new Geom_BSplineCurve(poles, weights, knots, mults, sf->degree)
                            : new Geom_BSplineCurve(poles, knots, mults, sf->degree);
        if (PK_ERROR_code_t error = pk::check_flags(*sf, curve))
            return error;
        return pk::add_curve(s, {curve, dimension, sf->is_rational != 0, sf->is_periodic != 0}, bcurve);
    });
}

PK_ERROR_code_t PK_BCURVE_ask(PK_BCURVE_t bcurve, PK_BCURVE_sf_t* sf) {
    return pk::run("PK_BCURVE_ask", [&](Session& s) {
        if (!sf)
            return PK_ERROR_bad_value;
        Handle(Geom_BSplineCurve) curve;
        pk::CurveData* data = nullptr;
        if (PK_ERROR_code_t error = pk::get_curve(s, bcurve, curve, &data))
            return error;
        // Geom_BSplineCurve treats equal weights as no weights, so the stored flag is needed to
        // give such a curve its weight column back.
        const bool rational = data->rational || curve->IsRational();
        const int dim = data->dimension + (rational ? 1 : 0);
        const int n = curve->NbPoles(), n_knots = curve->NbKnots();
        // The three arrays stay owned here until release hands them over in the final assignment,
        // so an exception before that leaks nothing and leaves *sf untouched.
        auto vertex = pk::caller_array<double>(static_cast<size_t>(n) * dim);
        auto mult = pk::caller_array<int>(n_knots);
        auto knot = pk::caller_array<double>(n_knots);
        for (int i = 0; i < n; ++i) {
            const gp_Pnt& p = curve->Pole(i + 1);
            const double w = curve->Weight(i + 1);
            double* v = vertex.get() + static_cast<size_t>(i) * dim;
            const double xyz[] = {p.X(), p.Y(), p.Z()};
            // Reverses read_vertices: the pole (1, 2, 3) with weight 2 goes out as 2, 4, 6 and
            // then the weight 2. In two dimensions only x and y are written, with any weight right
            // after them.
            for (int c = 0; c < data->dimension; ++c)
                v[c] = xyz[c] * (rational ? w : 1.0);
            if (rational)
                v[dim - 1] = w;
        }
        for (int i = 0; i < n_knots; ++i) {
            knot[i] = curve->Knot(i + 1);
            mult[i] = curve->Multiplicity(i + 1);
        }
        *sf = {curve->Degree(),
               n,
               dim,
               rational ? PK_LOGICAL_true : PK_LOGICAL_false,
               vertex.release(),
               PK_BCURVE_form_unset_c,
               n_knots,
               mult.release(),
               knot.release(),
               PK_knot_unset_c,
               data->periodic ? PK_LOGICAL_true : PK_LOGICAL_false,
               pk::ends_meet(curve) ? PK_LOGICAL_true : PK_LOGICAL_false,
               PK_self_intersect_unset_c};
        return PK_ERROR_no_errors;
    });
}

PK_ERROR_code_t PK_BCURVE_create_piecewise(const PK_BCURVE_piecewise_sf_t* sf, PK_BCURVE_t* bcurve) {
    return pk::run("PK_BCURVE_create_piecewise", [&](Session& s) {
        // Only non-rational pieces in power form are taken.
        if (!sf || !bcurve || !sf->coeffs || sf->is_rational ||
            sf->representation != PK_BCURVE_piecewise_power_c)
            return PK_ERROR_bad_value;
        const int degree = sf->degree, dim = sf->vertex_dim;
        // Each piece uses degree + 1 coefficients, so the total must divide evenly. The degree is
        // tested first, which keeps the divisor above zero.
        if (degree < 1 || degree > Geom_BSplineCurve::MaxDegree() || (dim != 2 && dim != 3) ||
            sf->n_vertices < degree + 1 || sf->n_vertices % (degree + 1) != 0)
            return PK_ERROR_bad_value;
        if (!pk::all_finite(sf->coeffs, static_cast<size_t>(sf->n_vertices) * dim))
            return PK_ERROR_bad_value;
        const int pieces = sf->n_vertices / (degree + 1);
        // Neighbouring pieces share a pole. Two cubic pieces have 8 coefficients but 7 poles, with
        // knots 0, 1, 2 of multiplicities 4, 3, 4: their sum, 11, is the 7 poles plus degree plus
        // 1, as a B-spline needs.
        TColgp_Array1OfPnt poles(1, pieces * degree + 1);
        TColStd_Array1OfReal knots(1, pieces + 1);
        TColStd_Array1OfInteger mults(1, pieces + 1);
        for (int i = 0; i < pieces; ++i) {
            const auto piece =
                pk::bezier_poles(sf->coeffs + static_cast<size_t>(i) * (degree + 1) * dim, degree, dim);
            // At this point poles(i * degree + 1) holds the last pole of the piece before; for the
            // second cubic piece that is pole 4.
            if (i > 0 && piece.front().Distance(poles(i * degree + 1)) > pk::closure_tolerance)
                return PK_ERROR_discontinuous;
            // Later pieces skip their first pole, so at a joint with a tiny gap the end of the
            // earlier piece is kept.
            for (int j = i > 0 ? 1 : 0; j <= degree; ++j)
                poles(i * degree + j + 1) = piece[j];
        }
        for (int i = 0; i <= pieces; ++i) {
            // Each piece covers one unit of parameter, matching its polynomial over [0, 1]:
            // parameter 1.5 is the middle of the second piece.
            knots(i + 1) = i;
            // Multiplicity degree at the inner knots lets the curve kink there, since the pieces
            // are only checked to meet; degree + 1 makes the curve start and end on its outer
            // poles.
            mults(i + 1) = i == 0 || i == pieces ? degree + 1 : degree;
        }
        return pk::add_curve(s, {new Geom_BSplineCurve(poles, knots, mults, degree), dim}, bcurve);
    });
}

PK_ERROR_code_t PK_BCURVE_find_g1_discontinuity(PK_BCURVE_t bcurve, int* n_params, double** params) {
    return pk::run("PK_BCURVE_find_g1_discontinuity", [&](Session& s) {
        Handle(Geom_BSplineCurve) curve;
        if (PK_ERROR_code_t error = pk::get_curve(s, bcurve, curve))
            return error;
        // Joints made by PK_BCURVE_create_piecewise and PK_BCURVE_combine are checked for position
        // only, so they are where a break in direction can turn up.
        const std::vector<double> found = pk::g1_breaks(curve, pk::angular_tolerance);
        return pk::give_array(found, n_params, params);
    });
}

// Curves are joined in the order given, each end to the next start, and none is turned round to
// fit. All tags, dimensions and gaps are checked before the joining starts.
PK_ERROR_code_t PK_BCURVE_combine(int n_bcurves, const PK_BCURVE_t* bcurves, PK_BCURVE_t* bcurve) {
    return pk::run("PK_BCURVE_combine", [&](Session& s) {
        if (n_bcurves < 1 || !bcurves || !bcurve)
            return PK_ERROR_bad_value;
        std::vector<Handle(Geom_BSplineCurve)> curves(n_bcurves);
        int dimension = 0;
        for (int i = 0; i < n_bcurves; ++i) {
            pk::CurveData* data = nullptr;
            if (PK_ERROR_code_t error = pk::get_curve(s, bcurves[i], curves[i], &data))
                return error;
            // The first curve sets the dimension; a later one that differs is refused, because the
            // result can carry only one.
            if (i > 0 && data->dimension != dimension)
                return PK_ERROR_bad_value;
            dimension = data->dimension;
            if (i > 0 && curves[i - 1]->EndPoint().Distance(curves[i]->StartPoint()) > pk::closure_tolerance)
                return PK_ERROR_discontinuous;
        }
        GeomConvert_CompCurveToBSplineCurve joined(curves[0]);
        for (int i = 1; i < n_bcurves; ++i) {
            // The last argument asks for the curve to go after what is joined so far. It matters
            // when a curve touches both ends, as the second of two half circles does.
            if (!joined.Add(curves[i], pk::closure_tolerance, Standard_True))
                return PK_ERROR_discontinuous;
        }
        return pk::add_curve(s, {joined.BSplineCurve(), dimension}, bcurve);
    });
}
