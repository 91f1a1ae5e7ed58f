/*
 * Prepares B-curves for lofting and builds a surface through them. The loft takes the curves'
 * poles as columns of one net, so all curves must share degree, knots and multiplicities. The
 * first call brings this about on copies, by rescaling to [0, 1], raising degrees and merging
 * knots in that order, and returns new curves; the second demands it of its input and refuses
 * curves that differ.
 */
#include "call.h"
#include "geometry.h"

#include <modeller/pk_bcurve.h>
#include <modeller/pk_bsurf.h>

#include <BSplCLib.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>

#include <algorithm>
#include <vector>

using pk::Session;

namespace pk {
namespace {

// Parameters no further apart than this count as the same knot, in merging as in comparing.
constexpr double knot_tolerance = 1e-9;

// A copy over [0, 1].
Handle(Geom_BSplineCurve) over_unit_range(const Handle(Geom_BSplineCurve) & curve) {
    Handle(Geom_BSplineCurve) copy = Handle(Geom_BSplineCurve)::DownCast(curve->Copy());
    TColStd_Array1OfReal knots(1, copy->NbKnots());
    copy->Knots(knots);
    // A linear map that leaves the shape alone: knots 2, 3, 6 become 0, 0.25, 1. Knots of
    // different curves can be merged later because all ranges now agree.
    BSplCLib::Reparametrize(0.0, 1.0, knots);
    copy->SetKnots(knots);
    return copy;
}

// Poles and weights may differ; it is the layout they hang on that must agree.
bool matched(const Handle(Geom_BSplineCurve) & a, const Handle(Geom_BSplineCurve) & b) {
    if (a->Degree() != b->Degree() || a->NbKnots() != b->NbKnots() || a->NbPoles() != b->NbPoles())
        return false;
    for (int i = 1; i <= a->NbKnots(); ++i)
        if (std::abs(a->Knot(i) - b->Knot(i)) > knot_tolerance || a->Multiplicity(i) != b->Multiplicity(i))
            return false;
    return true;
}

} // namespace
} // namespace pk

PK_ERROR_code_t PK_BCURVE_make_matched(int n_bcurves, const PK_BCURVE_t* bcurves,
                                       const PK_BCURVE_make_matched_o_t* options, PK_BCURVE_t** matched) {
    return pk::run("PK_BCURVE_make_matched", [&](Session& s) {
        if (n_bcurves < 1 || !bcurves || !options || !matched)
            return PK_ERROR_bad_value;
        if (options->o_t_version < 1)
            return PK_ERROR_bad_option_version;
        std::vector<Handle(Geom_BSplineCurve)> curves;
        for (int i = 0; i < n_bcurves; ++i) {
            Handle(Geom_BSplineCurve) curve;
            pk::CurveData* data = nullptr;
            if (PK_ERROR_code_t error = pk::get_curve(s, bcurves[i], curve, &data))
                return error;
            if (data->dimension != 3)
                return PK_ERROR_bad_value;
            curves.push_back(pk::over_unit_range(curve));
        }
        int degree = 1;
        for (const auto& curve : curves)
            degree = std::max(degree, curve->Degree());
        // Must come before the merge, because raising the degree raises the knots' multiplicities
        // too. A degree 1 curve with a simple knot at 0.5 has it threefold at degree 3; merged
        // earlier, a degree 3 partner would have got it once. The merge skips the end knots, being
        // 0 and 1 in every curve, and raises a knot to the given multiplicity, not by it.
        for (auto& curve : curves)
            curve->IncreaseDegree(degree);
        // Every curve gets every knot of the others at the highest multiplicity any has.
        for (const auto& from : curves)
            for (int k = 2; k < from->NbKnots(); ++k)
                for (auto& to : curves)
                    to->InsertKnot(from->Knot(k), from->Multiplicity(k), pk::knot_tolerance, Standard_False);
        auto tags = pk::caller_array<PK_BCURVE_t>(curves.size());
        for (size_t i = 0; i < curves.size(); ++i) {
            pk::CurveData data;
            data.curve = curves[i];
            data.rational = curves[i]->IsRational();
            if (PK_ERROR_code_t error = pk::add_curve(s, data, &tags[i]))
                return error;
        }
        *matched = tags.release();
        return PK_ERROR_no_errors;
    });
}

PK_ERROR_code_t PK_BCURVE_make_bsurf_lofted(int n_bcurves, const PK_BCURVE_t* bcurves,
                                            const PK_BCURVE_make_bsurf_lofted_o_t* options,
                                            PK_SURF_t* bsurf) {
    return pk::run("PK_BCURVE_make_bsurf_lofted", [&](Session& s) {
        if (n_bcurves < 2 || !bcurves || !options || !bsurf)
            return PK_ERROR_bad_value;
        if (options->o_t_version < 1)
            return PK_ERROR_bad_option_version;
        std::vector<Handle(Geom_BSplineCurve)> curves;
        for (int i = 0; i < n_bcurves; ++i) {
            Handle(Geom_BSplineCurve) curve;
            if (PK_ERROR_code_t error = pk::get_curve(s, bcurves[i], curve))
                return error;
            if (!curves.empty() && !pk::matched(curves.front(), curve))
                return PK_ERROR_bad_value;
            curves.push_back(curve);
        }
        const Handle(Geom_BSplineCurve)& first = curves.front();
        const int n_u = first->NbPoles(), n_v = n_bcurves;
        TColgp_Array2OfPnt poles(1, n_u, 1, n_v);
        TColStd_Array2OfReal weights(1, n_u, 1, n_v);
        for (int k = 0; k < n_v; ++k)
            for (int i = 1; i <= n_u; ++i) {
                poles(i, k + 1) = curves[k]->Pole(i);
                // A curve without weights reads as 1 here, so plain and rational curves can be
                // lofted together.
                weights(i, k + 1) = curves[k]->Weight(i);
            }
        TColStd_Array1OfReal u_knots(1, first->NbKnots()), v_knots(1, n_v);
        TColStd_Array1OfInteger u_mults(1, first->NbKnots()), v_mults(1, n_v);
        first->Knots(u_knots);
        first->Multiplicities(u_mults);
        for (int k = 0; k < n_v; ++k) {
            // Curve k lies at v = k, joined to the next by straight lines as the degree in v is 1.
            // Three curves give knots 0, 1, 2 with multiplicities 2, 1, 2, whose sum 5 is 3 poles
            // + 1 + 1.
            v_knots(k + 1) = k;
            v_mults(k + 1) = k == 0 || k == n_v - 1 ? 2 : 1;
        }
        return pk::add_surf(
            s,
            new Geom_BSplineSurface(poles, weights, u_knots, v_knots, u_mults, v_mults, first->Degree(), 1),
            bsurf);
    });
}
