/*
 * Turns an IGES curve entity into a Parasolid wire body. An entity that converts to a single
 * bounded curve becomes a wire directly. Otherwise composites, copious data and splines are
 * flattened, recursively for composites, into one ordered list of curves with parameter intervals,
 * and a single body is built from that list. PK_ENTITY_null is returned when there is no entity,
 * nothing converts or the modeller refuses the curves.
 */
#include "import/wire_bodies.h"

#include "entities/curves.h"
#include "import/curve_import.h"

#include <modeller/pk.h>

#include <set>
#include <vector>

namespace iges {

namespace {

constexpr double kWireTolerance = 1e-5;

// The interval is the part of the curve that the wire uses, in the curve's own parameter.
struct BoundedCurve {
    PK_CURVE_t curve;
    PK_INTERVAL_t interval;
};

// A free curve's context: no surface, lengths in metres.
CurveConversionContext FreeCurveContext() {
    CurveConversionContext context;
    context.surface = PK_ENTITY_null;
    context.inParameterSpace = 0;
    return context;
}

void AppendCurvesOf(cIGES000* entity, std::set<int32_t>& open, std::vector<BoundedCurve>& out);

// The members of a composite curve in order; a member that names a composite being read (the
// composite itself, at any depth) is left out.
void AppendMembers(cIGES102& composite, std::set<int32_t>& open, std::vector<BoundedCurve>& out) {
    // The set holds only the composites on the current path down from the root, so a failed insert
    // means a cycle, and stopping here ends the recursion.
    if (!open.insert(composite.deNumber).second)
        return;
    for (int32_t de : AggrInts(composite.members))
        AppendCurvesOf(GetEntity(de), open, out);
    // Leaving the path again lets a composite be used twice side by side: if A lists B, B, the
    // curves of B are added twice, whereas an A named inside B adds nothing.
    open.erase(composite.deNumber);
}

// Tries a single curve first and goes by type only when that is refused. An entity that yields
// nothing adds nothing and reports no error, so a composite can still give a wire from its other
// members.
void AppendCurvesOf(cIGES000* entity, std::set<int32_t>& open, std::vector<BoundedCurve>& out) {
    if (!entity)
        return;
    // Each call has its own context because the conversion leaves the curve's bounds in t0 and t1,
    // which must not carry over between members.
    CurveConversionContext context = FreeCurveContext();
    if (const PK_CURVE_t curve = ConvertCurve(entity, context, false)) {
        out.push_back({curve, {{context.t0, context.t1}}});
        return;
    }
    switch (entity->GetType()) {
    case 102:
        AppendMembers(*static_cast<cIGES102*>(entity), open, out);
        return;
    case 104: { // a conic arc, exact
        CurveConversionContext exact;
        if (const PK_CURVE_t curve = ConvertExactCurve(entity, exact))
            out.push_back({curve, {{exact.t0, exact.t1}}});
        return;
    }
    case 106:
        for (const CopiousDataCurve& c : MakeCopiousDataCurves(entity, context.surface, context))
            out.push_back({c.curve, {{c.t0, c.t1}}});
        return;
    case 126: { // refused whole: its pieces between knots of full multiplicity
        std::vector<PK_CURVE_t> pieces;
        if (CreateBCurveFromEntity(entity, pieces, context)) {
            for (PK_CURVE_t piece : pieces) {
                // The pieces come back as bare curves, so each one's full interval is asked of the
                // modeller; a piece without one is left out.
                PK_INTERVAL_t interval;
                if (PK_CURVE_ask_interval(piece, &interval) == PK_ERROR_no_errors)
                    out.push_back({piece, interval});
            }
        }
        return;
    }
    default:
        return;
    }
}

PK_BODY_t WireOf(const std::vector<BoundedCurve>& curves) {
    if (curves.empty())
        return PK_ENTITY_null;
    // Parallel arrays: intervals[i] bounds tags[i], so both must be filled in the same order.
    std::vector<PK_CURVE_t> tags;
    std::vector<PK_INTERVAL_t> intervals;
    for (const BoundedCurve& c : curves) {
        tags.push_back(c.curve);
        intervals.push_back(c.interval);
    }
    PK_CURVE_make_wire_body_o_t options;
    options.o_t_version = 2;
    options.tolerance = kWireTolerance;
    // Members may have been left out or may not touch, so gaps between the curves must not make
    // the whole call fail.
    options.allow_disjoint = PK_LOGICAL_true;
    options.allow_general = PK_LOGICAL_true;
    options.update = PK_update_default_c;
    PK_BODY_t body = PK_ENTITY_null;
    if (PK_CURVE_make_wire_body_2(static_cast<int>(tags.size()), tags.data(), intervals.data(), &options,
                                  &body) != PK_ERROR_no_errors)
        return PK_ENTITY_null;
    int n = 0;
    PK_EDGE_t* edges = nullptr;
    // Curves may arrive running in opposing directions, so orientation is propagated from each
    // edge in turn. The body is returned even if the edges can't be listed.
    if (PK_BODY_ask_edges(body, &n, &edges) == PK_ERROR_no_errors) {
        for (int i = 0; i < n; ++i)
            PK_EDGE_propagate_orientation(edges[i]);
        // The modeller allocated the edge array, and the caller has to free it.
        PK_MEMORY_free(edges);
    }
    return body;
}

} // namespace

PK_BODY_t ImportCurveAsWireBody(cIGES000* entity) {
    if (!entity)
        return PK_ENTITY_null;
    CurveConversionContext context = FreeCurveContext();
    if (const PK_CURVE_t curve = ConvertCurve(entity, context, false)) {
        PK_BODY_t body = PK_ENTITY_null;
        return PK_CURVE_make_wire_body(curve, {{context.t0, context.t1}}, &body) == PK_ERROR_no_errors
                   ? body
                   : PK_ENTITY_null;
    }
    // Composites, polylines and splines the modeller takes only in pieces.
    const int32_t type = entity->GetType();
    if (type != 102 && type != 106 && type != 126)
        return PK_ENTITY_null;
    std::set<int32_t> open;
    std::vector<BoundedCurve> curves;
    AppendCurvesOf(entity, open, curves);
    return WireOf(curves);
}

} // namespace iges
