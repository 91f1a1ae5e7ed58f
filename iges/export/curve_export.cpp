/*
 * Turns modeller curves into IGES curve entities, with lengths times UnitScale. ExportCurve
 * chooses the way by curve class: lines, circles, ellipses and B-curves are written directly, two
 * further classes through a temporary B-curve. The exporters return a DE number, or 0 when the
 * curve cannot be written, and pass that 0 up to their callers. On top of them, wire bodies become
 * one composite per chain found by OrderWire, ExportEdgeCurves makes one composite per edge, and
 * ExportFinCurve gives a B-rep edge its curve in the edge's own direction.
 */
#include "curve_export.h"

#include "entities/curves.h"
#include "import/import_state.h"
#include "message_box.h"

#include <modeller/pk.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <string>

namespace iges {

namespace {

constexpr double kWholeTurn = 2 * std::numbers::pi;
// Applies in the modeller's lengths, since the scaling comes only when the B-curve is exported.
constexpr double kBCurveTolerance = 1e-6;

struct Vec {
    double x, y, z;
};

Vec ToVec(const PK_VECTOR_t& v) {
    return {v.coord[0], v.coord[1], v.coord[2]};
}
Vec Cross(const Vec& a, const Vec& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vec Minus(const Vec& a, const Vec& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
double Dot(const Vec& a, const Vec& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
double Norm(const Vec& a) {
    return std::sqrt(Dot(a, a));
}

// For entities that another entity refers to, which IGES marks as dependent. The cast is
// unchecked, so `type` must belong to Entity.
template <class Entity> Entity* NewDependent(int32_t type) {
    auto* entity = static_cast<Entity*>(NewEntityByType(type));
    if (entity)
        entity->subordinateSwitch = 1;
    return entity;
}

// The tolerance is relative, about 6.3e-12 radians. The difference is signed, so the interval has
// to run upwards to count as a whole turn.
bool IsWholeTurn(PK_INTERVAL_t interval) {
    return std::abs(interval.value[1] - interval.value[0] - kWholeTurn) <= 1e-12 * kWholeTurn;
}

// The columns of R are the X, Y and Z axes and T is the centre, so the matrix takes points of the
// curve's plane into the model. Y is Z cross X, which makes the frame right-handed: X = (1,0,0)
// and Z = (0,0,1) give Y = (0,1,0). X and Z must be perpendicular unit vectors for R to be a
// rotation.
ConicPoints PlaneFrame(const PK_VECTOR_t& centre, const PK_VECTOR_t& x, const PK_VECTOR_t& z) {
    const Vec X = ToVec(x), Z = ToVec(z), Y = Cross(Z, X);
    ConicPoints p{};
    const double columns[3][3] = {{X.x, X.y, X.z}, {Y.x, Y.y, Y.z}, {Z.x, Z.y, Z.z}};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            p.R[row][column] = columns[column][row];
        p.T[row] = centre.coord[row];
    }
    return p;
}

// Ends in the curve's own plane, with the centre at the origin: half axes of 2 over 0 to pi/2 run
// from (2,0) to (0,2). Over 0 to 2 pi the computed sine at the end is about -2.4e-16 and not 0,
// which is why a whole turn copies the start.
ConicPoints ConicEnds(ConicPoints p, double a, double b, PK_INTERVAL_t interval) {
    const double t0 = interval.value[0], t1 = interval.value[1];
    p.start = {a * std::cos(t0), b * std::sin(t0), 0};
    // A whole turn must close exactly: IGES reads equal ends as the full curve.
    p.end = IsWholeTurn(interval) ? p.start : IgesPoint{a * std::cos(t1), b * std::sin(t1), 0};
    return p;
}

// Three rows of rotation with the translation as fourth column. The translation is copied as it
// stands, so the centre has to be scaled before it gets here. 0 means that no matrix was made.
int32_t NewMatrix(const ConicPoints& p) {
    auto* m = NewDependent<cIGES124>(124);
    if (!m)
        return 0;
    double* fields[3][4] = {{&m->R11, &m->R12, &m->R13, &m->T1},
                            {&m->R21, &m->R22, &m->R23, &m->T2},
                            {&m->R31, &m->R32, &m->R33, &m->T3}};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            *fields[row][column] = p.R[row][column];
        *fields[row][3] = p.T[row];
    }
    return m->deNumber;
}

// For positions only; direction vectors must stay unit length and are passed on unscaled.
PK_VECTOR_t Scaled(const PK_VECTOR_t& v) {
    return {{v.coord[0] * UnitScale, v.coord[1] * UnitScale, v.coord[2] * UnitScale}};
}

int32_t ExportLine(PK_LINE_t line, PK_INTERVAL_t interval) {
    PK_LINE_sf_t sf;
    if (PK_LINE_ask(line, &sf) != PK_ERROR_no_errors)
        return 0;
    auto* l = NewDependent<cIGES110>(110);
    if (!l)
        return 0;
    const PK_VECTOR_t& L = sf.basis_set.location;
    const PK_VECTOR_t& D = sf.basis_set.axis;
    double* ends[2][3] = {{&l->X1, &l->Y1, &l->Z1}, {&l->X2, &l->Y2, &l->Z2}};
    // The line's parameter is the distance along its unit axis, so an end is location plus
    // parameter times axis, scaled as a whole. Location (1,0,0), axis (0,1,0), interval 0 to 2 and
    // a scale of 10 give (10,0,0) to (10,20,0).
    for (int end = 0; end < 2; ++end)
        for (int i = 0; i < 3; ++i)
            *ends[end][i] = (L.coord[i] + interval.value[end] * D.coord[i]) * UnitScale;
    return l->deNumber;
}

int32_t ExportCircle(PK_CIRCLE_t circle, PK_INTERVAL_t interval) {
    PK_CIRCLE_sf_t sf;
    if (PK_CIRCLE_ask(circle, &sf) != PK_ERROR_no_errors)
        return 0;
    const ConicPoints p = ComputeArcPoints(Scaled(sf.basis_set.location), sf.basis_set.ref_direction,
                                           sf.basis_set.axis, sf.radius * UnitScale, interval);
    const int32_t matrix = NewMatrix(p);
    auto* arc = NewDependent<cIGES100>(100);
    if (!arc)
        return 0;
    // The arc lies in its own plane about the origin; the matrix alone places and turns it in the
    // model.
    arc->ZT = 0;
    arc->X1 = 0;
    arc->Y1 = 0;
    arc->X2 = p.start.x;
    arc->Y2 = p.start.y;
    arc->X3 = p.end.x;
    arc->Y3 = p.end.y;
    arc->transformMatrix = matrix;
    return arc->deNumber;
}

int32_t ExportEllipse(PK_ELLIPSE_t ellipse, PK_INTERVAL_t interval) {
    PK_ELLIPSE_sf_t sf;
    if (PK_ELLIPSE_ask(ellipse, &sf) != PK_ERROR_no_errors)
        return 0;
    const double a = sf.R1 * UnitScale, b = sf.R2 * UnitScale;
    const ConicPoints p = ComputeEllipsePoints(Scaled(sf.basis_set.location), sf.basis_set.ref_direction,
                                               sf.basis_set.axis, a, b, interval);
    const int32_t matrix = NewMatrix(p);
    auto* conic = NewDependent<cIGES104>(104);
    if (!conic)
        return 0;
    // Form 1 is the ellipse. The coefficients are x²/a² + y²/b² = 1 multiplied by a²b²: half axes
    // 3 and 2 give 4x² + 9y² - 36 = 0, which the point (3,0) satisfies. As with the arc, position
    // and direction are left to the matrix.
    conic->form = 1;
    conic->A = b * b;
    conic->B = 0;
    conic->C = a * a;
    conic->D = 0;
    conic->E = 0;
    conic->F = -a * a * b * b;
    conic->ZT = 0;
    conic->X1 = p.start.x;
    conic->Y1 = p.start.y;
    conic->X2 = p.end.x;
    conic->Y2 = p.end.y;
    conic->transformMatrix = matrix;
    return conic->deNumber;
}

// Frees the arrays PK_BCURVE_ask allocates on every way out of ExportBCurve. sf starts zeroed, so
// the pointers are null until the query fills them.
struct BCurveForm {
    PK_BCURVE_sf_t sf{};
    ~BCurveForm() {
        PK_MEMORY_free(sf.vertex);
        PK_MEMORY_free(sf.knot_mult);
        PK_MEMORY_free(sf.knot);
    }
};

// Through a B-curve of the given interval only: a curve that cannot be made one is not written.
int32_t ExportThroughBCurve(PK_CURVE_t curve, PK_INTERVAL_t interval) {
    PK_BCURVE_t bcurve = PK_ENTITY_null;
    if (MakeExportBCurve(curve, interval, kBCurveTolerance, kBCurveTolerance, &bcurve) != PK_ERROR_no_errors)
        return 0;
    // The new B-curve may be parametrised differently from the curve it came from, so its own
    // interval is the one written; the requested interval is only the starting value.
    PK_INTERVAL_t own = interval;
    PK_CURVE_ask_interval(bcurve, &own);
    const int32_t de = ExportBCurve(bcurve, own, UnitScale);
    PK_ENTITY_delete(1, &bcurve);
    return de;
}

// The curve run the other way over the same piece: a reversed copy over the mirrored interval,
// deleted afterwards.
int32_t ExportReversed(PK_CURVE_t curve, PK_INTERVAL_t interval) {
    PK_INTERVAL_t own;
    PK_CURVE_t reversed = PK_ENTITY_null;
    if (PK_CURVE_ask_interval(curve, &own) != PK_ERROR_no_errors ||
        PK_CURVE_make_curve_reversed(curve, &reversed) != PK_ERROR_no_errors)
        return 0;
    // The reversed copy has at parameter t the point the original has at sum - t. On a curve over
    // 0 to 10, the piece from 2 to 5 becomes 5 to 8, and so starts at the old end.
    const double sum = own.value[0] + own.value[1];
    const int32_t de = ExportCurve(reversed, {{sum - interval.value[1], sum - interval.value[0]}});
    PK_ENTITY_delete(1, &reversed);
    return de;
}

struct BodyEdge {
    PK_EDGE_t edge;
    PK_CURVE_t curve = PK_ENTITY_null;
    PK_INTERVAL_t interval{};
};

// Copies the edges and frees the modeller's array. A query that sets neither the count nor the
// pointer gives an empty list.
std::vector<PK_EDGE_t> EdgesOf(PK_BODY_t body) {
    int n = 0;
    PK_EDGE_t* edges = nullptr;
    PK_BODY_ask_edges(body, &n, &edges);
    std::vector<PK_EDGE_t> list(edges, edges + n);
    PK_MEMORY_free(edges);
    return list;
}

// Uses only the curve of the edge itself and, unlike ExportFinCurve, does not turn to a fin. On 0
// the callers report the edge and carry on.
int32_t ExportEdge(PK_EDGE_t edge, bool reversed) {
    PK_CURVE_t curve = PK_ENTITY_null;
    PK_INTERVAL_t interval;
    if (PK_EDGE_ask_curve(edge, &curve) != PK_ERROR_no_errors ||
        PK_EDGE_find_interval(edge, &interval) != PK_ERROR_no_errors)
        return 0;
    return reversed ? ExportReversed(curve, interval) : ExportCurve(curve, interval);
}

void ReportLeftOut(PK_BODY_t body, PK_EDGE_t edge) {
    MessageBox("edge " + std::to_string(edge) + " of body " + std::to_string(body) +
               " is left out: its curve gives no IGES curve over the edge");
}

// Members are added in the order given, which is the order along the chain. The composite is made
// without NewDependent, since it stands on its own while its members depend on it.
int32_t NewComposite(const std::vector<int32_t>& members) {
    auto* composite = static_cast<cIGES102*>(NewEntityByType(102));
    if (!composite)
        return 0;
    for (int32_t de : members)
        composite->AddMember(de);
    return composite->deNumber;
}

} // namespace

int32_t ExportBCurve(PK_BCURVE_t bcurve, PK_INTERVAL_t interval, double scale) {
    BCurveForm form;
    const PK_BCURVE_sf_t& sf = form.sf;
    if (PK_BCURVE_ask(bcurve, &form.sf) != PK_ERROR_no_errors)
        return 0;
    auto* c = NewDependent<cIGES126>(126);
    if (!c)
        return 0;
    // PROP3 is the reverse of rational: 1 marks a polynomial curve. K is the highest pole index,
    // not the number of poles, so 4 poles give K = 3.
    c->PROP2 = sf.is_closed ? 1 : 0;
    c->PROP3 = sf.is_rational ? 0 : 1;
    c->PROP4 = sf.is_periodic ? 1 : 0;
    c->K = sf.n_vertices - 1;
    c->M = sf.degree;
    c->V0 = interval.value[0];
    c->V1 = interval.value[1];
    // The modeller lists each knot once with its multiplicity. A cubic with 4 poles and the knots
    // 0 and 1, each four times, comes to 8 knots, which is K + M + 2.
    for (int i = 0; i < sf.n_knots; ++i)
        c->AddKnot(sf.knot[i], sf.knot_mult[i]);
    // Rational vertices are homogeneous, the weight last; a plane curve has no z.
    const int d = sf.vertex_dim;
    const int coordinates = sf.is_rational ? d - 1 : d;
    std::vector<std::array<double, 3>> poles;
    for (int v = 0; v < sf.n_vertices; ++v) {
        const double* vertex = sf.vertex + static_cast<std::ptrdiff_t>(v) * d;
        // The stored coordinates are already multiplied by the weight and IGES wants them plain:
        // (2,4,6) with weight 2 becomes (1,2,3), scaled afterwards. The weight itself is never
        // scaled.
        const double w = sf.is_rational ? vertex[d - 1] : 1.0;
        std::array<double, 3> pole{};
        for (int i = 0; i < std::min(coordinates, 3); ++i)
            pole[i] = vertex[i] / w * scale;
        c->AddPole(pole[0], pole[1], pole[2], w);
        poles.push_back(pole);
    }
    // Poles in one plane keep the whole curve in it, so testing the poles is enough. If they are
    // not, the normal is written as zeros.
    std::array<double, 3> normal{};
    c->PROP1 = FindPlaneNormal(poles, normal) ? 1 : 0;
    c->XNORM = normal[0];
    c->YNORM = normal[1];
    c->ZNORM = normal[2];
    return c->deNumber;
}

ConicPoints ComputeArcPoints(const PK_VECTOR_t& centre, const PK_VECTOR_t& x, const PK_VECTOR_t& z,
                             double radius, PK_INTERVAL_t interval) {
    return ConicEnds(PlaneFrame(centre, x, z), radius, radius, interval);
}

ConicPoints ComputeEllipsePoints(const PK_VECTOR_t& centre, const PK_VECTOR_t& x, const PK_VECTOR_t& z,
                                 double a, double b, PK_INTERVAL_t interval) {
    return ConicEnds(PlaneFrame(centre, x, z), a, b, interval);
}

// Tells whether the points lie in one plane and gives its unit normal. The normal is zero whenever
// the result is false, including for an empty list.
bool FindPlaneNormal(const std::vector<std::array<double, 3>>& points, std::array<double, 3>& normal) {
    normal = {0, 0, 0};
    if (points.empty())
        return false;
    const auto at = [&](std::size_t i) { return Vec{points[i][0], points[i][1], points[i][2]}; };
    const Vec origin = at(0);
    // The farthest point from the first, then the one farthest off the line through both.
    std::size_t far = 0;
    // A long base line keeps the direction from being taken between two nearly equal points, where
    // rounding would dominate.
    for (std::size_t i = 1; i < points.size(); ++i)
        if (Norm(Minus(at(i), origin)) > Norm(Minus(at(far), origin)))
            far = i;
    const Vec along = Minus(at(far), origin);
    const double size = Norm(along);
    // All points coincide, so every plane through them fits and z is taken as the normal. This
    // also keeps a zero length out of the divisions below.
    if (size == 0) {
        normal = {0, 0, 1};
        return true;
    }
    Vec best{0, 0, 0};
    for (std::size_t i = 1; i < points.size(); ++i) {
        // The length of this product is `size` times the distance of the point from the line: with
        // size 10, a point 3 off the line gives 30.
        const Vec n = Cross(along, Minus(at(i), origin));
        if (Norm(n) > Norm(best))
            best = n;
    }
    // Relative to the extent of the points. The cross product carries one more factor of `size`,
    // hence the second multiplication in the test for a single line.
    const double tolerance = 1e-9 * size;
    if (Norm(best) <= tolerance * size) {
        // On one line: any plane through it; take one holding the axis least along the line.
        const double ax = std::abs(along.x), ay = std::abs(along.y), az = std::abs(along.z);
        // An axis parallel to the line would give a zero product and a division by zero. For a
        // line along (5,0,0) the y axis is chosen, and the normal becomes (0,0,1).
        const Vec axis = ax <= ay && ax <= az ? Vec{1, 0, 0} : ay <= az ? Vec{0, 1, 0} : Vec{0, 0, 1};
        best = Cross(along, axis);
    }
    const double length = Norm(best);
    const Vec unit{best.x / length, best.y / length, best.z / length};
    // The normal comes from only three of the points, so each one is measured against that plane
    // before the normal is handed out.
    for (std::size_t i = 1; i < points.size(); ++i)
        if (std::abs(Dot(Minus(at(i), origin), unit)) > tolerance)
            return false;
    normal = {unit.x, unit.y, unit.z};
    return true;
}

int MakeExportBCurve(PK_CURVE_t curve, PK_INTERVAL_t interval, double tolerance, double maximumTolerance,
                     PK_BCURVE_t* bcurve) {
    // The lambda is one attempt at the tolerance it is handed. The call needs somewhere to put
    // `exact`, but the value is not used.
    return MakeWithinTolerance(tolerance, maximumTolerance, [&](double within) {
        PK_LOGICAL_t exact = PK_LOGICAL_false;
        return PK_CURVE_make_bcurve(curve, interval, PK_LOGICAL_false, PK_LOGICAL_false, within, bcurve,
                                    &exact);
    });
}

int32_t ExportCurve(PK_CURVE_t curve, PK_INTERVAL_t interval) {
    PK_CLASS_t curveClass = PK_CLASS_null;
    if (PK_ENTITY_ask_class(curve, &curveClass) != PK_ERROR_no_errors)
        return 0;
    switch (curveClass) {
    case PK_CLASS_line:
        return ExportLine(curve, interval);
    case PK_CLASS_circle:
        return ExportCircle(curve, interval);
    case PK_CLASS_ellipse:
        return ExportEllipse(curve, interval);
    case PK_CLASS_bcurve:
        return ExportBCurve(curve, interval, UnitScale);
    case PK_CLASS_spcurve:
    case PK_CLASS_trcurve:
        return ExportThroughBCurve(curve, interval);
    default:
        return 0;
    }
}

int ExportWireBody(PK_BODY_t body) {
    const std::vector<PK_EDGE_t> edges = EdgesOf(body);
    // Parallel to `edges`, so the edge index in a chain link serves for both.
    std::vector<EdgeEnds> ends(edges.size());
    for (std::size_t i = 0; i < edges.size(); ++i) {
        // A ring edge has no vertices and keeps both nulls, which OrderWire takes as an edge that
        // joins nothing.
        PK_VERTEX_t vertices[2] = {PK_ENTITY_null, PK_ENTITY_null};
        PK_EDGE_ask_vertices(edges[i], vertices);
        ends[i] = {vertices[0], vertices[1]};
    }
    for (const std::vector<ChainLink>& chain : OrderWire(ends)) {
        std::vector<int32_t> members;
        for (const ChainLink& link : chain) {
            // An edge that cannot be written does not end the chain: it is reported, and the
            // others still go into the composite in order.
            if (const int32_t de = ExportEdge(edges[link.edge], link.reversed))
                members.push_back(de);
            else
                ReportLeftOut(body, edges[link.edge]);
        }
        // A composite of no curves would be no curve at all.
        if (!members.empty())
            NewComposite(members);
    }
    return 1;
}

// Edges are not joined here: each runs in its own direction and gets a composite with a single
// member.
int ExportEdgeCurves(PK_BODY_t body) {
    for (PK_EDGE_t edge : EdgesOf(body)) {
        if (const int32_t de = ExportEdge(edge, false))
            NewComposite({de});
        else
            ReportLeftOut(body, edge);
    }
    return 1;
}

int32_t ExportFinCurve(PK_EDGE_t edge) {
    PK_CURVE_t curve = PK_ENTITY_null;
    PK_LOGICAL_t along = PK_LOGICAL_true;
    PK_CURVE_t finCurve = PK_ENTITY_null;
    if (PK_EDGE_ask_oriented_curve(edge, &curve, &along) != PK_ERROR_no_errors || curve == PK_ENTITY_null) {
        // An edge without a curve of its own runs on its first fin's curve, a new one of ours.
        PK_FIN_t fin = PK_ENTITY_null;
        // Set again because the query before may have changed it; the fin's curve is taken as
        // running along the edge.
        along = PK_LOGICAL_true;
        if (PK_EDGE_ask_first_fin(edge, &fin) != PK_ERROR_no_errors ||
            PK_FIN_ask_curve(fin, &finCurve) != PK_ERROR_no_errors)
            return 0;
        curve = finCurve;
    }
    PK_INTERVAL_t interval;
    int32_t de = 0;
    if (PK_EDGE_find_interval(edge, &interval) == PK_ERROR_no_errors)
        de = along ? ExportCurve(curve, interval) : ExportReversed(curve, interval);
    // Only the fin's curve is deleted, also when no interval was found. The edge's own curve
    // belongs to the body and must stay.
    if (finCurve != PK_ENTITY_null)
        PK_ENTITY_delete(1, &finCurve);
    return de;
}

// Puts each edge into exactly one chain, turned where needed so that it starts where the one
// before ends. Edges A to B and C to B give one chain: the first as it is, then the second
// reversed, ending at C.
std::vector<std::vector<ChainLink>> OrderWire(const std::vector<EdgeEnds>& edges) {
    std::map<PK_VERTEX_t, std::vector<std::size_t>> at; // the edges at each vertex
    for (std::size_t i = 0; i < edges.size(); ++i)
        for (PK_VERTEX_t v : {edges[i].start, edges[i].end})
            if (v != PK_ENTITY_null)
                at[v].push_back(i);
    // Counts all edges at the vertex, used or not. A closed edge is listed twice at its one
    // vertex, so that vertex is not a loose end.
    const auto isLoose = [&](PK_VERTEX_t v) { return v != PK_ENTITY_null && at[v].size() == 1; };
    std::vector<bool> used(edges.size(), false);
    std::vector<std::vector<ChainLink>> chains;
    for (;;) {
        // An open wire starts at a loose end, running the way its edges do where it can; a closed
        // one at its first edge.
        std::optional<ChainLink> first;
        for (std::size_t i = 0; i < edges.size() && !first; ++i)
            if (!used[i] && isLoose(edges[i].start))
                first = ChainLink{i, false};
        for (std::size_t i = 0; i < edges.size() && !first; ++i)
            if (!used[i] && isLoose(edges[i].end))
                first = ChainLink{i, true};
        for (std::size_t i = 0; i < edges.size() && !first; ++i)
            if (!used[i])
                first = ChainLink{i, false};
        if (!first)
            break;
        std::vector<ChainLink> chain{*first};
        used[first->edge] = true;
        for (;;) {
            const ChainLink& last = chain.back();
            // Copied by value, because push_back below may move the links and leave `last`
            // dangling.
            const PK_VERTEX_t head = last.reversed ? edges[last.edge].start : edges[last.edge].end;
            if (head == PK_ENTITY_null)
                break;
            std::optional<ChainLink> next;
            // Where several unused edges meet, the one with the lowest index goes on; the others
            // are picked up later in this chain or start chains of their own. A closed wire ends
            // here once no unused edge is left at the head.
            for (std::size_t i : at[head])
                if (!used[i]) {
                    next = ChainLink{i, edges[i].start != head};
                    break;
                }
            if (!next)
                break;
            used[next->edge] = true;
            chain.push_back(*next);
        }
        chains.push_back(std::move(chain));
    }
    return chains;
}

} // namespace iges
