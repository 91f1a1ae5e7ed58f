/*
 * Turns 126 entities into modeller B-curves by three routes that share one intermediate form:
 * ReadForm scales and weights the poles and compresses the knots, and Create hands the result to
 * the modeller. ConvertBSpline and ExactBSpline answer a single curve and retry with changed
 * closure flags when the modeller refuses the ones they sent. CreateBCurveFromEntity takes up the
 * curves that are refused for their knots, and answers a trimmed curve or several pieces instead.
 */
#include "import/bspline_import.h"

#include "entities/curves.h"
#include "import/curve_math.h"
#include "import/geometry_helpers.h"
#include "import/import_state.h"

#include <modeller/pk.h>

#include <cmath>
#include <vector>

namespace iges {

using namespace curve_math;

namespace {

constexpr double kFlatTolerance = 1e-9;
constexpr double kClosureTolerance = 1e-6;
// The first try and at most two more, since there are two flags that may have to go.
constexpr int kCreateAttempts = 3;

// The standard form of a 126 as the file gives it, with the arrays it points into.
struct BSplineForm {
    std::vector<double> vertices;
    CompressedKnots knots;
    PK_BCURVE_sf_t sf{};
    std::vector<double> poles; // x, y, z per pole, in the vertices' units, for the closure test

    // The pointers are filled in here, just before use, so that a form can be copied and its
    // arrays edited freely. The result holds only while this form lives and its vectors are not
    // resized.
    PK_BCURVE_sf_t Bind() {
        PK_BCURVE_sf_t bound = sf;
        bound.vertex = vertices.data();
        bound.n_knots = static_cast<int>(knots.knots.size());
        bound.knot = knots.knots.data();
        bound.knot_mult = knots.multiplicities.data();
        return bound;
    }
};

// Reads the entity into its standard form; the flatness test applies in parameter space only.
bool ReadForm(const cIGES126& spline, bool inParameterSpace, BSplineForm& form) {
    const bool rational = spline.PROP3 != 1;
    const std::vector<double> points = AggrReals(spline.controlPoints);
    const std::vector<double> weights = AggrReals(spline.weights);
    const int n = static_cast<int>(points.size() / 3);
    // Weights must be there even for a polynomial curve, which does not use them.
    if (n < 2 || static_cast<int>(weights.size()) < n || spline.M < 1)
        return false;
    bool flat = false;
    if (inParameterSpace) {
        // In parameter space a rational curve counts as flat without a look at z; a polynomial one
        // needs each z within the tolerance.
        flat = rational;
        if (!flat) {
            flat = true;
            for (int i = 0; i < n; ++i)
                flat = flat && std::fabs(points[3 * i + 2]) <= kFlatTolerance;
        }
    }
    // Flat curves keep their (u, v) values; others are lengths.
    const double s = flat ? 1.0 : UnitScale;
    const int space = flat ? 2 : 3;
    for (int i = 0; i < n; ++i) {
        const double w = rational ? weights[i] : 1.0;
        for (int c = 0; c < space; ++c) {
            // Rational vertices are stored multiplied by their weight. With a scale of 1, pole (1,
            // 2, 3) of weight 2 becomes 2, 4, 6, 2 here, while poles keeps 1, 2, 3, so unequal end
            // weights do not spoil the closure test.
            form.vertices.push_back(points[3 * i + c] * s * w);
            form.poles.push_back(points[3 * i + c] * s);
        }
        if (rational)
            form.vertices.push_back(w);
    }
    form.knots = CompressKnots(AggrReals(spline.knots));
    form.sf.degree = spline.M;
    form.sf.n_vertices = n;
    form.sf.vertex_dim = space + (rational ? 1 : 0);
    form.sf.is_rational = rational ? PK_LOGICAL_true : PK_LOGICAL_false;
    form.sf.form = PK_BCURVE_form_unset_c;
    form.sf.knot_type = PK_knot_unset_c;
    form.sf.is_periodic = spline.PROP4 == 1 ? PK_LOGICAL_true : PK_LOGICAL_false;
    form.sf.is_closed = spline.PROP2 == 1 ? PK_LOGICAL_true : PK_LOGICAL_false;
    form.sf.self_intersecting = PK_self_intersect_unset_c;
    return true;
}

// Needs a form filled by ReadForm, which guarantees at least two poles; the pieces made further
// down have no poles array. Two coinciding poles alone do not count as closed.
bool EndPolesMeet(const BSplineForm& form) {
    const int n = form.sf.n_vertices;
    const int space = static_cast<int>(form.poles.size()) / n;
    for (int c = 0; c < space; ++c) {
        // Written as a negated <= so that a NaN coordinate counts as apart.
        if (!(std::fabs(form.poles[c] - form.poles[(n - 1) * space + c]) <= kClosureTolerance))
            return false;
    }
    return n > 2;
}

PK_ERROR_code_t Create(BSplineForm& form, PK_BCURVE_t& curve) {
    const PK_BCURVE_sf_t sf = form.Bind();
    return PK_BCURVE_create(&sf, &curve);
}

// Creates one piece of the form: knots [firstKnot, lastKnot], poles from firstPole.
PK_BCURVE_t CreatePiece(const BSplineForm& form, int firstKnot, int lastKnot, int firstPole, int poleCount) {
    BSplineForm piece;
    const int dim = form.sf.vertex_dim;
    piece.vertices.assign(form.vertices.begin() + firstPole * dim,
                          form.vertices.begin() + (firstPole + poleCount) * dim);
    // lastKnot belongs to the piece, and the end iterator is exclusive, hence the + 1.
    piece.knots.knots.assign(form.knots.knots.begin() + firstKnot, form.knots.knots.begin() + lastKnot + 1);
    piece.knots.multiplicities.assign(form.knots.multiplicities.begin() + firstKnot,
                                      form.knots.multiplicities.begin() + lastKnot + 1);
    piece.sf = form.sf;
    piece.sf.n_vertices = poleCount;
    // The flags describe the whole curve and need not hold for a part of it.
    piece.sf.is_periodic = PK_LOGICAL_false;
    piece.sf.is_closed = PK_LOGICAL_false;
    PK_BCURVE_t curve = PK_ENTITY_null;
    return Create(piece, curve) == PK_ERROR_no_errors ? curve : PK_ENTITY_null;
}

} // namespace

PK_CURVE_t ConvertBSpline(cIGES126& spline, CurveConversionContext& context) {
    BSplineForm form;
    if (!ReadForm(spline, context.inParameterSpace != 0, form))
        return PK_ENTITY_null;
    // This only raises the flag: when the ends are apart, the file's own flag stands and the
    // modeller judges it.
    if (EndPolesMeet(form))
        form.sf.is_closed = PK_LOGICAL_true;
    PK_BCURVE_t curve = PK_ENTITY_null;
    PK_ERROR_code_t error = Create(form, curve);
    // Flags the curve does not bear out are dropped: periodicity first, then closure.
    for (int attempt = 1; attempt < kCreateAttempts && error != PK_ERROR_no_errors; ++attempt) {
        // A refused periodic flag leaves closure alone, but a refused closed flag takes
        // periodicity with it, as a periodic curve is closed. Any other error cannot be cured by
        // flags and ends the loop.
        if (error == PK_ERROR_bad_periodic_flag)
            form.sf.is_periodic = PK_LOGICAL_false;
        else if (error == PK_ERROR_bad_closed_flag)
            form.sf.is_closed = form.sf.is_periodic = PK_LOGICAL_false;
        else
            break;
        error = Create(form, curve);
    }
    if (error != PK_ERROR_no_errors)
        return PK_ENTITY_null;
    // Work on a copy, so that a failure leaves the caller's context as it was.
    CurveConversionContext made = context;
    if (!FinishFromInterval(curve, made))
        return Discard(curve);
    context = made;
    return curve;
}

PK_CURVE_t ExactBSpline(cIGES126& spline, CurveConversionContext& context) {
    BSplineForm form;
    // Passing false keeps all three coordinates and applies the unit scale, whatever space the
    // context names.
    if (!ReadForm(spline, false, form))
        return PK_ENTITY_null;
    PK_BCURVE_t curve = PK_ENTITY_null;
    PK_ERROR_code_t error = Create(form, curve);
    // The first answer to a refused closed flag is to claim closure; if that or the periodic flag
    // is refused, both are dropped for a last try.
    if (error == PK_ERROR_bad_closed_flag) {
        form.sf.is_closed = PK_LOGICAL_true;
        error = Create(form, curve);
    }
    if (error == PK_ERROR_bad_periodic_flag || error == PK_ERROR_bad_closed_flag) {
        form.sf.is_periodic = form.sf.is_closed = PK_LOGICAL_false;
        error = Create(form, curve);
    }
    if (error != PK_ERROR_no_errors)
        return PK_ENTITY_null;
    // The file's own range, where it is one; else the curve's.
    PK_INTERVAL_t interval;
    if (PK_CURVE_ask_interval(curve, &interval) != PK_ERROR_no_errors)
        return Discard(curve);
    // With a curve interval of 0..1, a file range of 0.25..0.75 is used as it stands, while 0..2
    // or a reversed range falls back to 0..1.
    const bool ownRange =
        spline.V0 < spline.V1 && spline.V0 >= interval.value[0] && spline.V1 <= interval.value[1];
    context.t0 = ownRange ? spline.V0 : interval.value[0];
    context.t1 = ownRange ? spline.V1 : interval.value[1];
    return curve;
}

bool CreateBCurveFromEntity(cIGES000* entity, std::vector<PK_CURVE_t>& curves,
                            const CurveConversionContext& context) {
    curves.clear();
    if (!entity || entity->GetType() != 126)
        return false;
    BSplineForm form;
    if (!ReadForm(*static_cast<cIGES126*>(entity), context.inParameterSpace != 0, form))
        return false;
    PK_BCURVE_t whole = PK_ENTITY_null;
    const PK_ERROR_code_t error = Create(form, whole);
    if (error != PK_ERROR_bad_knots) {
        Discard(whole); // made after all, or refused for another reason: not this road
        return false;
    }
    const int degree = form.sf.degree;
    const std::vector<int>& mult = form.knots.multiplicities;
    const int nKnots = static_cast<int>(mult.size());
    int full = 0;
    // Counts the distinct knots of exactly full multiplicity, degree + 1; these are where the
    // curve can be cut without computing new poles.
    for (int m : mult)
        full += m == degree + 1 ? 1 : 0;
    if (full == 0) {
        // Ends of more than full multiplicity: their extra knots carry poles that shape nothing.
        const int extra = mult.front() - (degree + 1);
        // For degree 3 with knot multiplicities 6 and 6 there are 8 poles and extra is 2. Dropping
        // two poles at each end leaves 4, which is more than the degree, and multiplicities 4 and
        // 4 match them.
        if (nKnots < 2 || extra <= 0 || mult.back() != mult.front() ||
            form.sf.n_vertices - 2 * extra <= degree)
            return false;
        BSplineForm trimmed = form;
        const int dim = form.sf.vertex_dim;
        trimmed.vertices.assign(form.vertices.begin() + extra * dim, form.vertices.end() - extra * dim);
        trimmed.knots.multiplicities.front() = trimmed.knots.multiplicities.back() = degree + 1;
        trimmed.sf.n_vertices -= 2 * extra;
        PK_BCURVE_t curve = PK_ENTITY_null;
        if (Create(trimmed, curve) != PK_ERROR_no_errors)
            return false;
        curves.push_back(curve);
        return true;
    }
    // Two full knots are just the ends of an ordinary curve, so there is nothing to split.
    if (full < 3)
        return false;
    // Pieces between the knots of full multiplicity.
    int firstKnot = 0, firstPole = 0;
    // Each piece owns as many poles as the multiplicities from its first knot up to, but not
    // including, its last. Degree 3 with multiplicities 4, 4, 4 has 8 poles: the first piece takes
    // poles 0 to 3, the second 4 to 7.
    while (firstKnot < nKnots - 1) {
        int lastKnot = firstKnot + 1;
        while (lastKnot < nKnots - 1 && mult[lastKnot] != degree + 1)
            ++lastKnot;
        int poleCount = 0;
        for (int k = firstKnot; k < lastKnot; ++k)
            poleCount += mult[k];
        // Guards the copy in CreatePiece against reading past the pole array when knots and poles
        // disagree.
        if (firstPole + poleCount > form.sf.n_vertices)
            break;
        const PK_BCURVE_t piece = CreatePiece(form, firstKnot, lastKnot, firstPole, poleCount);
        if (piece == PK_ENTITY_null)
            break;
        curves.push_back(piece);
        firstPole += poleCount;
        firstKnot = lastKnot;
    }
    return !curves.empty();
}

} // namespace iges
