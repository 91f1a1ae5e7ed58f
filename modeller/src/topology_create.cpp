/*
 * Builds bodies in two stages, topology first and geometry later, and trims surfaces into sheet
 * bodies. Creating checks a description, registers a body without a shape plus a tag for each
 * entry, and files a Draft under the body's tag in drafts(). The attach functions then fill the
 * draft by entry, and the surface one builds the body as soon as no face lacks a surface, so
 * points and curves have to be there before the last surface. The build tries an exact solid, then
 * the healer, and the draft is erased whatever the outcome.
 */
#include "bodies.h"
#include "call.h"
#include "geometry.h"
#include "sound_solid.h"
#include "wire_faces.h"

#include <modeller/pk_topol_create.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BoundedCurve.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <ShapeAnalysis_Curve.hxx>
#include <ShapeAnalysis_FreeBounds.hxx>
#include <ShapeExtend_WireData.hxx>
#include <ShapeFix_Face.hxx>
#include <ShapeFix_Shape.hxx>
#include <ShapeFix_Wire.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopTools_HSequenceOfShape.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

using pk::Session;

namespace pk {
namespace {

// Length tolerances: new vertices, edges and faces start at the first, and healing may loosen them
// up to the second.
constexpr double build_tolerance = 1e-7;
constexpr double heal_max_tolerance = 1e-3;
constexpr double g1_angle = 1e-6;

// index is a position in the Draft's arrays, not a tag. sense carries meaning for an edge in a
// loop; elsewhere may_hold insists on none.
struct Child {
    int index;
    PK_TOPOL_sense_t sense;
};

// A body whose topology is known and whose geometry comes in.
struct Draft {
    // The vectors run parallel, one slot per entry in the order the caller described them; a slot
    // that does not suit the entry's class, such as a curve for a vertex, stays at its default.
    std::vector<PK_CLASS_t> classes;
    std::vector<PK_ENTITY_t> tags;
    std::vector<std::vector<Child>> children;
    std::unordered_map<PK_ENTITY_t, int> index_of;
    std::vector<gp_Pnt> points;
    // A default gp_Pnt is the origin and looks like a real point, so its presence needs a flag;
    // curves and surfs can use a null handle.
    std::vector<bool> has_point;
    std::vector<Handle(Geom_Curve)> curves;
    std::vector<Handle(Geom_Surface)> surfs;
    std::vector<bool> face_senses;
};

std::map<PK_BODY_t, Draft>& drafts() {
    static std::map<PK_BODY_t, Draft> all;
    return all;
}

// An edge must enter a loop with a direction, while any other link must have none: a shell holding
// a face with a positive sense is refused.
bool may_hold(PK_CLASS_t parent, PK_CLASS_t child, PK_TOPOL_sense_t sense, bool general) {
    const bool plain = sense == PK_TOPOL_sense_none_c;
    if (parent == PK_CLASS_loop && child == PK_CLASS_edge)
        return sense == PK_TOPOL_sense_positive_c || sense == PK_TOPOL_sense_negative_c;
    if (!plain)
        return false;
    if ((parent == PK_CLASS_shell && child == PK_CLASS_face) ||
        (parent == PK_CLASS_face && child == PK_CLASS_loop) ||
        (parent == PK_CLASS_edge && child == PK_CLASS_vertex))
        return true;
    // A general body's region and body entries tie its shells together in either order.
    const auto outer = [](PK_CLASS_t c) {
        return c == PK_CLASS_region || c == PK_CLASS_body || c == PK_CLASS_shell;
    };
    return general && outer(parent) && outer(child) && parent != child;
}

// The description checked: the state it comes to, and the children of each entry.
PK_BODY_state_t check_description(int n_topols, const PK_CLASS_t* classes, int n_relations,
                                  const int* parents, const int* children, const PK_TOPOL_sense_t* senses,
                                  bool general, std::vector<std::vector<Child>>& held) {
    held.assign(n_topols, {});
    for (int i = 0; i < n_topols; ++i) {
        const PK_CLASS_t c = classes[i];
        const bool allowed = (c >= PK_CLASS_vertex && c <= PK_CLASS_shell) ||
                             (general && (c == PK_CLASS_region || c == PK_CLASS_body));
        if (!allowed)
            return PK_BODY_state_bad_topology_c;
    }
    std::vector<int> edge_fins(n_topols, 0), edge_sense_sum(n_topols, 0), parent_count(n_topols, 0);
    for (int j = 0; j < n_relations; ++j) {
        const int p = parents[j], c = children[j];
        if (p < 0 || p >= n_topols || c < 0 || c >= n_topols ||
            !may_hold(classes[p], classes[c], senses[j], general))
            return PK_BODY_state_bad_topology_c;
        held[p].push_back({c, senses[j]});
        ++parent_count[c];
        // An edge can be a child of nothing but a loop, so this counts its uses. Two uses in
        // opposite directions give a count of 2 and a sum of 0, a closed join; two in the same
        // direction sum to 2 or -2 and leave the body not closed.
        if (classes[c] == PK_CLASS_edge) {
            ++edge_fins[c];
            edge_sense_sum[c] += senses[j] == PK_TOPOL_sense_positive_c ? 1 : -1;
        }
    }
    int shells = 0;
    bool closed = true, manifold = true;
    for (int i = 0; i < n_topols; ++i) {
        const auto count = [&](PK_CLASS_t cls) {
            return std::count_if(held[i].begin(), held[i].end(),
                                 [&](const Child& child) { return classes[child.index] == cls; });
        };
        switch (classes[i]) {
        case PK_CLASS_edge:
            // A ring-shaped edge names its one vertex twice to reach the count of two. An edge
            // that no loop uses is refused.
            if (count(PK_CLASS_vertex) != 2 || edge_fins[i] == 0)
                return PK_BODY_state_bad_topology_c;
            if (edge_fins[i] > 2)
                manifold = false;
            else if (edge_fins[i] != 2 || edge_sense_sum[i] != 0)
                closed = false;
            break;
        case PK_CLASS_loop:
            if (held[i].empty() || parent_count[i] != 1)
                return PK_BODY_state_bad_topology_c;
            break;
        case PK_CLASS_face:
            // A face needs a boundary, so a whole sphere cannot be described as a face without
            // loops, and it belongs to exactly one shell.
            if (held[i].empty() || parent_count[i] != 1)
                return PK_BODY_state_bad_topology_c;
            break;
        case PK_CLASS_shell:
            ++shells;
            if (count(PK_CLASS_face) == 0)
                return PK_BODY_state_bad_topology_c;
            break;
        default:
            break;
        }
    }
    if (shells == 0)
        return PK_BODY_state_bad_topology_c;
    // Only solids have to be manifold and closed. An edge with three uses clears manifold alone,
    // and that state is reported ahead of an open edge elsewhere.
    if (!general && !manifold)
        return PK_BODY_state_not_manifold_c;
    if (!general && !closed)
        return PK_BODY_state_not_closed_c;
    return PK_BODY_state_ok_c;
}

PK_ERROR_code_t create(Session& s, int n_topols, const PK_CLASS_t* classes, int n_relations,
                       const int* parents, const int* children, const PK_TOPOL_sense_t* senses, bool general,
                       PK_BODY_create_topology_r_t* results) {
    if (!results || n_topols < 1 || n_relations < 0 || !classes ||
        (n_relations > 0 && (!parents || !children || !senses)))
        return PK_ERROR_bad_value;
    *results = {};
    Draft draft;
    results->state =
        check_description(n_topols, classes, n_relations, parents, children, senses, general, draft.children);
    // A bad description is not an error of the call: the code is no_errors, the reason sits in
    // results->state, and nothing has been registered yet.
    if (results->state != PK_BODY_state_ok_c)
        return PK_ERROR_no_errors;
    const PK_BODY_t body = add_body(s, TopoDS_Shape());
    draft.classes.assign(classes, classes + n_topols);
    for (int i = 0; i < n_topols; ++i) {
        Entity entity;
        entity.cls = classes[i];
        entity.body = body;
        entity.data = TopolData{};
        // Tags are made in entry order, so topols[i] handed back is the tag of classes[i], and
        // index_of leads from the tag to i again.
        const PK_ENTITY_t tag = s.entities.add(std::move(entity));
        std::get<BodyData>(s.entities.find(body)->data).members.push_back(tag);
        draft.tags.push_back(tag);
        draft.index_of[tag] = i;
    }
    draft.points.resize(n_topols);
    draft.has_point.assign(n_topols, false);
    draft.curves.resize(n_topols);
    draft.surfs.resize(n_topols);
    draft.face_senses.assign(n_topols, true);
    results->body = body;
    drafts()[body] = std::move(draft);
    return give_array(drafts()[body].tags, &results->n_topols, &results->topols);
}

// The draft an entity of the given class belongs to, and its entry.
PK_ERROR_code_t find_entry(Session& s, PK_ENTITY_t tag, PK_CLASS_t cls, Draft*& draft, int& index) {
    const Entity* entity = s.entities.find(tag);
    if (!entity)
        return PK_ERROR_not_an_entity;
    if (entity->cls != cls)
        return PK_ERROR_wrong_class;
    const auto found = drafts().find(entity->body);
    if (found == drafts().end())
        return PK_ERROR_not_free; // its body is built already
    // The pointer stays valid while other drafts are added or removed, as std::map does not move
    // its elements, and ends when this body's draft is erased.
    draft = &found->second;
    index = draft->index_of.at(tag);
    return PK_ERROR_no_errors;
}

// Surfaces other than B-splines pass untested. A B-spline is sampled only along the inner knot
// lines where its continuity may drop to C0.
bool surface_is_g1(const Handle(Geom_Surface) & surf) {
    const Handle(Geom_BSplineSurface) bsurf = Handle(Geom_BSplineSurface)::DownCast(surf);
    if (bsurf.IsNull())
        return true;
    // Where a knot line leaves the surface C0, the normals on either side must agree.
    constexpr int samples = 5;
    double u0, u1, v0, v1;
    bsurf->Bounds(u0, u1, v0, v1);
    const auto normals_agree = [&](bool along_u, int knot) {
        const double k = along_u ? bsurf->UKnot(knot) : bsurf->VKnot(knot);
        for (int i = 0; i <= samples; ++i) {
            const double w = along_u ? v0 + (v1 - v0) * i / samples : u0 + (u1 - u0) * i / samples;
            gp_Pnt p;
            gp_Vec du[2], dv[2];
            for (int side = 0; side < 2; ++side) {
                // Side 0 uses the span ending at the knot and side 1 the span starting there: for
                // knot 3, spans 2 to 3 and 3 to 4. LocalD1 evaluates with that span alone, which
                // gives the derivatives from one side even though the parameter is the same.
                const int from = knot - 1 + side, to = knot + side;
                if (along_u)
                    bsurf->LocalD1(k, w, from, to, 1, bsurf->NbVKnots(), p, du[side], dv[side]);
                else
                    bsurf->LocalD1(w, k, 1, bsurf->NbUKnots(), from, to, p, du[side], dv[side]);
            }
            const gp_Vec n0 = du[0].Crossed(dv[0]), n1 = du[1].Crossed(dv[1]);
            // Where a derivative vanishes, as at a pole, there is no normal to compare and Angle
            // would throw on a null vector, so the sample is skipped.
            if (n0.Magnitude() > gp::Resolution() && n1.Magnitude() > gp::Resolution() &&
                n0.Angle(n1) > g1_angle)
                return false;
        }
        return true;
    };
    // Continuity at a knot is degree minus multiplicity: a cubic with a triple knot is only C0
    // there and gets sampled, while with a double knot it is C1 and is passed over. The end knots
    // have no far side to compare.
    for (int i = 2; i < bsurf->NbUKnots(); ++i)
        if (bsurf->UMultiplicity(i) >= bsurf->UDegree() && !normals_agree(true, i))
            return false;
    for (int i = 2; i < bsurf->NbVKnots(); ++i)
        if (bsurf->VMultiplicity(i) >= bsurf->VDegree() && !normals_agree(false, i))
            return false;
    return true;
}

bool curve_is_g1(const Handle(Geom_Curve) & curve) {
    Handle(Geom_Curve) basis = curve;
    if (auto trimmed = Handle(Geom_TrimmedCurve)::DownCast(curve); !trimmed.IsNull())
        basis = trimmed->BasisCurve();
    const Handle(Geom_BSplineCurve) bcurve = Handle(Geom_BSplineCurve)::DownCast(basis);
    return bcurve.IsNull() || g1_breaks(bcurve, g1_angle).empty();
}

// The parameter of the point on the curve; a closed curve's end vertex goes past the start.
double parameter_on(const Handle(Geom_Curve) & curve, const gp_Pnt& point, double& distance) {
    gp_Pnt projected;
    double t = curve->FirstParameter();
    // distance is how far the point lies off the curve; build_edge uses it to widen the vertex
    // until the curve's end falls inside.
    distance = ShapeAnalysis_Curve().Project(curve, point, build_tolerance, projected, t);
    return t;
}

// Finds the edge's range by projecting its two points onto the curve, then makes an edge over that
// range on the shared vertices. It expects the curve to be set and the edge to have two vertex
// children, which build_edges and check_description see to.
TopoDS_Edge build_edge(const Draft& d, int edge, const std::vector<TopoDS_Vertex>& vertices) {
    const Handle(Geom_Curve)& curve = d.curves[edge];
    const int start = d.children[edge][0].index, end = d.children[edge][1].index;
    double start_gap = 0, end_gap = 0;
    double t0 = parameter_on(curve, d.points[start], start_gap);
    double t1 = parameter_on(curve, d.points[end], end_gap);
    const bool closed = curve->IsClosed() || curve->IsPeriodic();
    // On a closed curve the edge may cross the curve's start. On a circle from 3 pi / 2 to pi / 2
    // the end moves on by 2 pi to 5 pi / 2; when both ends are one vertex the projections agree,
    // and the added period makes a full turn.
    if (closed && t1 <= t0 + Precision::PConfusion()) {
        if (curve->IsPeriodic())
            t1 += curve->Period();
        else if (start == end) {
            // Parameters past the end of a non-periodic curve mean nothing, so a ring on such a
            // curve takes the whole range instead of adding a period.
            t0 = curve->FirstParameter();
            t1 = curve->LastParameter();
        }
    }
    if (t1 <= t0 + Precision::PConfusion())
        std::swap(t0, t1);
    // A projection may land a hair outside the curve; an edge never runs past its curve's ends.
    if (!curve->IsPeriodic()) {
        t0 = std::clamp(t0, curve->FirstParameter(), curve->LastParameter());
        t1 = std::clamp(t1, curve->FirstParameter(), curve->LastParameter());
    }
    BRep_Builder builder;
    TopoDS_Edge result;
    builder.MakeEdge(result, curve, build_tolerance);
    builder.Range(result, t0, t1);
    TopoDS_Vertex first = vertices[start], last = vertices[end];
    // A TopoDS_Vertex shares its data with its copies, so widening it here is seen by the other
    // edges at that vertex, and max keeps what an earlier edge needed. The extra 1% puts the
    // curve's end strictly inside: a gap of 0.0002 gives 0.000202.
    builder.UpdateVertex(first, std::max({BRep_Tool::Tolerance(first), start_gap * 1.01, build_tolerance}));
    builder.UpdateVertex(last, std::max({BRep_Tool::Tolerance(last), end_gap * 1.01, build_tolerance}));
    builder.Add(result, first.Oriented(TopAbs_FORWARD));
    builder.Add(result, last.Oriented(TopAbs_REVERSED));
    return result;
}

// The draft's edges with their vertices, by entry; none when a point or curve is missing.
std::optional<std::vector<TopoDS_Edge>> build_edges(const Draft& d) {
    const int n = static_cast<int>(d.classes.size());
    BRep_Builder builder;
    std::vector<TopoDS_Vertex> vertices(n);
    std::vector<TopoDS_Edge> edges(n);
    // Vertices come in a pass of their own because an edge may be listed ahead of the vertices it
    // names.
    for (int i = 0; i < n; ++i)
        if (d.classes[i] == PK_CLASS_vertex) {
            if (!d.has_point[i])
                return std::nullopt;
            builder.MakeVertex(vertices[i], d.points[i], build_tolerance);
        }
    for (int i = 0; i < n; ++i)
        if (d.classes[i] == PK_CLASS_edge) {
            if (d.curves[i].IsNull())
                return std::nullopt;
            edges[i] = build_edge(d, i, vertices);
        }
    return edges;
}

// The faces of the draft's only shell; none when it has more than one.
std::optional<std::vector<FaceDraft>> one_shell(const Draft& d) {
    const auto shells = std::count(d.classes.begin(), d.classes.end(), PK_CLASS_shell);
    if (shells != 1)
        return std::nullopt;
    const int shell =
        static_cast<int>(std::find(d.classes.begin(), d.classes.end(), PK_CLASS_shell) - d.classes.begin());
    std::vector<FaceDraft> faces;
    for (const Child& face : d.children[shell]) {
        if (d.classes[face.index] != PK_CLASS_face)
            continue;
        FaceDraft& draft = faces.emplace_back(FaceDraft{d.surfs[face.index], d.face_senses[face.index], {}});
        for (const Child& loop : d.children[face.index]) {
            std::vector<FinDraft>& fins = draft.loops.emplace_back();
            // fin.index is the draft entry of the edge, which is also its place in the vector from
            // build_edges, so the two go to sound_solid as a matching pair.
            for (const Child& fin : d.children[loop.index])
                fins.push_back({fin.index, fin.sense == PK_TOPOL_sense_positive_c});
        }
    }
    return faces;
}

// The shape of a draft whose geometry is all there; a null shape when it will not make one. A solid
// whose geometry agrees with its topology is built as it stands (`sound`); any other shape is
// healed into its curves on faces, tolerances and orientation.
TopoDS_Shape build(const Draft& d, bool& sound) {
    sound = false;
    if (const std::optional<std::vector<FaceDraft>> faces = one_shell(d)) {
        const std::optional<std::vector<TopoDS_Edge>> edges = build_edges(d);
        if (!edges)
            return {};
        try {
            if (TopoDS_Shape solid = sound_solid(*edges, *faces); !solid.IsNull()) {
                sound = true;
                return solid;
            }
        } catch (const Standard_Failure&) {
            // a projection or classification that gives up leaves the body to the healer
        }
    }
    // The healer starts from edges of their own, without what the attempt gave them.
    const std::optional<std::vector<TopoDS_Edge>> built = build_edges(d);
    if (!built)
        return {};
    const std::vector<TopoDS_Edge>& edges = *built;
    const int n = static_cast<int>(d.classes.size());
    BRep_Builder builder;
    std::vector<TopoDS_Face> faces(n);
    for (int i = 0; i < n; ++i) {
        if (d.classes[i] != PK_CLASS_face)
            continue;
        builder.MakeFace(faces[i], d.surfs[i], build_tolerance);
        for (const Child& loop : d.children[i]) {
            TopoDS_Wire wire;
            builder.MakeWire(wire);
            for (const Child& fin : d.children[loop.index]) {
                const TopoDS_Edge& edge = edges[fin.index];
                // Reversed() turns only this use of the edge; the faces on either side still share
                // the one edge underneath, which is what lets IsClosed pair them up below.
                builder.Add(wire,
                            fin.sense == PK_TOPOL_sense_positive_c ? edge : TopoDS::Edge(edge.Reversed()));
            }
            builder.Add(faces[i], wire);
        }
        // Loops are added while the face is still forward, so they are recorded as seen along the
        // surface's normal; the flip afterwards turns the face and its loops together.
        if (!d.face_senses[i])
            faces[i].Reverse();
    }
    TopoDS_Compound all;
    builder.MakeCompound(all);
    int shell_count = 0;
    for (int i = 0; i < n; ++i) {
        if (d.classes[i] != PK_CLASS_shell)
            continue;
        TopoDS_Shell shell;
        builder.MakeShell(shell);
        for (const Child& face : d.children[i])
            if (d.classes[face.index] == PK_CLASS_face)
                builder.Add(shell, faces[face.index]);
        TopoDS_Shape piece = shell;
        // A closed shell becomes a solid and an open one stays a sheet. The flag is set by hand
        // because testing for free edges does not store the result.
        if (BRep_Tool::IsClosed(shell)) {
            shell.Closed(true);
            TopoDS_Solid solid;
            builder.MakeSolid(solid);
            builder.Add(solid, shell);
            piece = solid;
        }
        builder.Add(all, piece);
        ++shell_count;
    }
    TopoDS_Shape shape = all;
    // A lone shell or solid is taken out of the compound, so the healer gets a compound only when
    // there are several pieces.
    if (shell_count == 1)
        shape = TopoDS_Iterator(all).Value();
    // Curves on faces, seams, vertex and edge tolerances and the orientation of closed shells.
    ShapeFix_Shape fixer(shape);
    fixer.SetPrecision(build_tolerance);
    fixer.SetMaxTolerance(heal_max_tolerance);
    fixer.Perform();
    return fixer.Shape();
}

// Builds the body of the draft once every face has its surface.
PK_ERROR_code_t build_when_complete(Session& s, PK_BODY_t body) {
    // d refers into the map, so it must not be touched after the erase below.
    const Draft& d = drafts().at(body);
    for (size_t i = 0; i < d.classes.size(); ++i)
        if (d.classes[i] == PK_CLASS_face && d.surfs[i].IsNull())
            return PK_ERROR_no_errors;
    bool sound = false;
    const TopoDS_Shape shape = build(d, sound);
    // The draft goes even when the build failed, so a failed build is not retried; the body is
    // then given a null shape and the caller gets PK_ERROR_bad_topology.
    drafts().erase(body);
    s.entities.replace_shape(body, shape);
    // PK_SHELL_find_sign reads this flag to report a positive shell without measuring its volume.
    std::get<BodyData>(s.entities.find(body)->data).sound = sound;
    return shape.IsNull() ? PK_ERROR_bad_topology : PK_ERROR_no_errors;
}

// attach receives both positions: i in the caller's arrays and index in the draft. The first error
// ends the loop, and entries handled before it keep what they were given.
template <class Attach>
PK_ERROR_code_t attach_each(Session& s, int n, const PK_ENTITY_t* topols, PK_CLASS_t cls, Attach&& attach) {
    if (n < 0 || (n > 0 && !topols))
        return PK_ERROR_bad_value;
    for (int i = 0; i < n; ++i) {
        Draft* draft = nullptr;
        int index = 0;
        if (PK_ERROR_code_t error = find_entry(s, topols[i], cls, draft, index))
            return error;
        if (PK_ERROR_code_t error = attach(i, *draft, index))
            return error;
    }
    return PK_ERROR_no_errors;
}

// The curves of a sheet's loops as wires, each closed and in order.
std::map<int, TopoDS_Wire> loop_wires(Session& s, int n_curves, const PK_CURVE_t* curves,
                                      const PK_INTERVAL_t* intervals, const int* loops,
                                      const PK_LOGICAL_t* senses, double tolerance, PK_ERROR_code_t& error) {
    // Loop numbers are only labels for grouping: curves marked 4, 9, 4 make two loops, one of them
    // with two edges.
    std::map<int, Handle(TopTools_HSequenceOfShape)> edges;
    for (int i = 0; i < n_curves; ++i) {
        Handle(Geom_Curve) curve;
        if ((error = get_curve(s, curves[i], curve)))
            return {};
        if (!interval_is_valid(curve, intervals[i])) {
            error = PK_ERROR_bad_interval;
            return {};
        }
        BRepBuilderAPI_MakeEdge maker(curve, intervals[i].value[0], intervals[i].value[1]);
        if (!maker.IsDone()) {
            error = PK_ERROR_cant_make_trimmed_sheet;
            return {};
        }
        auto& list = edges[loops[i]];
        if (list.IsNull())
            list = new TopTools_HSequenceOfShape;
        list->Append(senses[i] ? TopoDS_Shape(maker.Edge()) : maker.Edge().Reversed());
    }
    std::map<int, TopoDS_Wire> wires;
    for (auto& [loop, list] : edges) {
        Handle(TopTools_HSequenceOfShape) joined;
        // With sharing off, ends are joined when they lie within tolerance; the edges were made
        // one by one and share no vertices. A loop has to come out as one wire: two separate
        // circles under one number give two and are refused.
        ShapeAnalysis_FreeBounds::ConnectEdgesToWires(list, tolerance, Standard_False, joined);
        if (joined->Length() != 1) {
            error = PK_ERROR_cant_make_trimmed_sheet;
            return {};
        }
        wires[loop] = TopoDS::Wire(joined->Value(1));
    }
    return wires;
}

} // namespace
} // namespace pk

// Entries must form a closed manifold from vertices up to shells; region and body entries are
// refused.
PK_ERROR_code_t PK_BODY_create_solid_topology(int n_topols, const PK_CLASS_t* classes, int n_relations,
                                              const int* parents, const int* children,
                                              const PK_TOPOL_sense_t* senses,
                                              PK_BODY_create_topology_r_t* results) {
    return pk::run("PK_BODY_create_solid_topology", [&](Session& s) {
        return pk::create(s, n_topols, classes, n_relations, parents, children, senses, false, results);
    });
}

// The general form: regions and bodies may appear as entries, and open or non-manifold shells are
// accepted.
PK_ERROR_code_t PK_BODY_create_topology(int n_topols, const PK_CLASS_t* classes, int n_relations,
                                        const int* parents, const int* children,
                                        const PK_TOPOL_sense_t* senses,
                                        const PK_BODY_create_topology_o_t* options,
                                        PK_BODY_create_topology_r_t* results) {
    return pk::run("PK_BODY_create_topology", [&](Session& s) {
        if (!options)
            return PK_ERROR_bad_value;
        if (options->o_t_version < 1)
            return PK_ERROR_bad_option_version;
        return pk::create(s, n_topols, classes, n_relations, parents, children, senses, true, results);
    });
}

PK_ERROR_code_t PK_VERTEX_attach_points(int n_vertices, const PK_VERTEX_t* vertices,
                                        const PK_POINT_t* points) {
    return pk::run("PK_VERTEX_attach_points", [&](Session& s) {
        if (n_vertices > 0 && !points)
            return PK_ERROR_bad_value;
        return pk::attach_each(s, n_vertices, vertices, PK_CLASS_vertex, [&](int i, pk::Draft& d, int index) {
            pk::PointData* point = nullptr;
            if (PK_ERROR_code_t error = s.entities.get(points[i], point))
                return error;
            d.points[index] = point->position;
            d.has_point[index] = true;
            return PK_ERROR_no_errors;
        });
    });
}

PK_ERROR_code_t PK_EDGE_attach_curves(int n_edges, const PK_EDGE_t* edges, const PK_CURVE_t* curves) {
    return pk::run("PK_EDGE_attach_curves", [&](Session& s) {
        if (n_edges > 0 && !curves)
            return PK_ERROR_bad_value;
        return pk::attach_each(s, n_edges, edges, PK_CLASS_edge, [&](int i, pk::Draft& d, int index) {
            Handle(Geom_Curve) curve;
            pk::CurveData* data = nullptr;
            if (PK_ERROR_code_t error = pk::get_curve(s, curves[i], curve, &data))
                return error;
            if (data->dimension != 3)
                return PK_ERROR_wrong_class;
            if (s.check_continuity && !pk::curve_is_g1(curve))
                return PK_ERROR_check_failed;
            // The draft gets its own copy, so later changes to the caller's curve do not reach the
            // body.
            d.curves[index] = Handle(Geom_Curve)::DownCast(curve->Copy());
            return PK_ERROR_no_errors;
        });
    });
}

PK_ERROR_code_t PK_FACE_attach_surfs(int n_faces, const PK_FACE_t* faces, const PK_SURF_t* surfs,
                                     const PK_LOGICAL_t* senses) {
    return pk::run("PK_FACE_attach_surfs", [&](Session& s) {
        if (n_faces > 0 && (!surfs || !senses))
            return PK_ERROR_bad_value;
        // The first face decides the route for the whole array; on this route faces are handled
        // one by one and the draft build is not reached.
        if (n_faces > 0 && pk::is_wire_face(s, faces[0])) {
            for (int i = 0; i < n_faces; ++i)
                if (PK_ERROR_code_t error =
                        pk::attach_surf_to_wire_face(s, faces[i], surfs[i], senses[i] != PK_LOGICAL_false))
                    return error;
            return PK_ERROR_no_errors;
        }
        PK_BODY_t body = PK_ENTITY_null;
        const PK_ERROR_code_t error =
            pk::attach_each(s, n_faces, faces, PK_CLASS_face, [&](int i, pk::Draft& d, int index) {
                Handle(Geom_Surface) surf;
                if (PK_ERROR_code_t error = pk::get_surf(s, surfs[i], surf))
                    return error;
                if (s.check_continuity && !pk::surface_is_g1(surf))
                    return PK_ERROR_check_failed;
                d.surfs[index] = Handle(Geom_Surface)::DownCast(surf->Copy());
                d.face_senses[index] = senses[i] != PK_LOGICAL_false;
                body = s.entities.find(faces[i])->body;
                return PK_ERROR_no_errors;
            });
        // With no faces given, body stays null and there is nothing to build. After an error the
        // build is not tried, though surfaces already stored remain in the draft.
        if (error || body == PK_ENTITY_null)
            return error;
        return pk::build_when_complete(s, body);
    });
}

PK_ERROR_code_t PK_SURF_make_sheet_trimmed(PK_SURF_t surf, int n_curves, const PK_CURVE_t* curves,
                                           const PK_INTERVAL_t* intervals, const int* loops,
                                           const PK_LOGICAL_t* senses, double tolerance,
                                           const PK_SURF_make_sheet_trimmed_o_t* options, PK_BODY_t* body) {
    return pk::run("PK_SURF_make_sheet_trimmed", [&](Session& s) {
        // The negated comparison also refuses a NaN tolerance.
        if (!body || !options || n_curves < 1 || !curves || !intervals || !loops || !senses ||
            !(tolerance > 0))
            return PK_ERROR_bad_value;
        if (options->o_t_version < 1)
            return PK_ERROR_bad_option_version;
        Handle(Geom_Surface) surface;
        if (PK_ERROR_code_t error = pk::get_surf(s, surf, surface))
            return error;
        PK_ERROR_code_t error = PK_ERROR_no_errors;
        const std::map<int, TopoDS_Wire> wires =
            pk::loop_wires(s, n_curves, curves, intervals, loops, senses, tolerance, error);
        if (error)
            return error;
        BRep_Builder builder;
        TopoDS_Face face;
        builder.MakeFace(face, surface, tolerance);
        for (const auto& [loop, wire] : wires)
            builder.Add(face, wire);
        ShapeFix_Face fixer(face);
        fixer.SetPrecision(tolerance);
        // The ceiling is never below the caller's tolerance: 0.01 stays 0.01, while 0.00001 allows
        // up to 0.001.
        fixer.SetMaxTolerance(std::max(tolerance, pk::heal_max_tolerance));
        // 0 switches the step off, so without fix_loops the outer and hole loops keep the
        // directions the caller gave.
        fixer.FixOrientationMode() = options->fix_loops ? 1 : 0;
        fixer.Perform();
        const TopoDS_Shape fixed = fixer.Result();
        if (fixed.IsNull() || (options->check_face && !BRepCheck_Analyzer(fixed).IsValid()))
            return PK_ERROR_cant_make_trimmed_sheet;
        *body = pk::add_body(s, fixed);
        return PK_ERROR_no_errors;
    });
}
