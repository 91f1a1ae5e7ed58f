/*
 * Builds a moved copy of a single plain face from the bottom up, leaving the old shape as it is.
 * Vertices are moved first, then each wire's edges, then the wires and the face, and after that
 * the curves on the face and the continuity across seams. One map, keyed by old vertex or edge,
 * links these steps: a later step looks up what an earlier one bound, so the order can't be
 * changed freely. A face that isn't plain, or a transformation that scales, gives no result before
 * anything is built.
 */
#include "moved_face.h"

#include <BRepTools.hxx>
#include <BRepTools_TrsfModification.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_Line.hxx>
#include <NCollection_DataMap.hxx>
#include <TopAbs.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp.hxx>

#include <cmath>
#include <vector>

namespace pk {

namespace {

using ShapeMap = NCollection_DataMap<TopoDS_Shape, TopoDS_Shape, TopTools_ShapeMapHasher>;

// A face of wires of edges of vertices, none of them placed, with no mesh.
bool plain_face(const TopoDS_Shape& shape) {
    // The type is tested first because the cast to a face below is only valid for one.
    if (shape.ShapeType() != TopAbs_FACE || !shape.Location().IsIdentity())
        return false;
    TopLoc_Location placed;
    if (!BRep_Tool::Triangulation(TopoDS::Face(shape), placed).IsNull())
        return false;
    // Checks each child's kind and placement, then hands the child to `inner` for the level below;
    // a parent without children passes.
    const auto all_plain = [](const TopoDS_Shape& parent, TopAbs_ShapeEnum kind, const auto& inner) {
        for (TopoDS_Iterator it(parent, Standard_False); it.More(); it.Next())
            if (it.Value().ShapeType() != kind || !it.Value().Location().IsIdentity() || !inner(it.Value()))
                return false;
        return true;
    };
    const auto vertex = [](const TopoDS_Shape&) { return true; };
    const auto edge = [&](const TopoDS_Shape& e) { return all_plain(e, TopAbs_VERTEX, vertex); };
    return all_plain(shape, TopAbs_WIRE,
                     [&](const TopoDS_Shape& w) { return all_plain(w, TopAbs_EDGE, edge); });
}

void copy_flags(const TopoDS_Shape& from, TopoDS_Shape& to) {
    // Modified has to come first: setting it to true clears the checked flag, which the next line
    // then restores.
    to.Modified(from.Modified());
    to.Checked(from.Checked());
    to.Orientable(from.Orientable());
    to.Closed(from.Closed());
    to.Infinite(from.Infinite());
    to.Convex(from.Convex());
}

// The sub-shape's new counterpart added to `parent` the way the old one sits in its parent.
void add_moved(TopoDS_Shape& parent, const TopoDS_Shape& old_child, const TopoDS_Shape& new_child) {
    // A counterpart that is itself REVERSED flips the result, so an old FORWARD child goes in as
    // REVERSED and an old REVERSED one as FORWARD.
    TopAbs_Orientation orientation = old_child.Orientation();
    if (new_child.Orientation() == TopAbs_REVERSED)
        orientation = TopAbs::Reverse(orientation);
    BRep_Builder().Add(parent, new_child.Oriented(orientation));
}

// Moves one face; the map fills as the work goes on and is never emptied, so a mover is made for
// each face.
class FaceMover {
public:
    explicit FaceMover(const gp_Trsf& trsf) : modification_(new BRepTools_TrsfModification(trsf)) {}

    // Vertices of the whole face are bound before any edge is made, because move_edge looks its
    // ends up and the lookup throws on a missing key.
    TopoDS_Shape move(const TopoDS_Face& face) {
        for (TopoDS_Iterator wires(face); wires.More(); wires.Next())
            for (TopoDS_Iterator edges(wires.Value()); edges.More(); edges.Next())
                for (TopoDS_Iterator vertices(edges.Value()); vertices.More(); vertices.Next())
                    move_vertex(TopoDS::Vertex(vertices.Value()));
        TopoDS_Shape moved = move_face(face);
        if (face.Orientation() == TopAbs_REVERSED)
            moved.Reverse();
        else
            moved.Orientation(face.Orientation());
        // Comes last because it needs the new edges as well as the finished face.
        keep_seam_continuity(face, TopoDS::Face(moved));
        return moved;
    }

private:
    void move_vertex(const TopoDS_Vertex& vertex) {
        // A vertex shared by several edges is made once, so the new edges meet in the same vertex
        // just as the old ones did.
        if (moved_.IsBound(vertex))
            return;
        gp_Pnt point;
        double tolerance = 0;
        modification_->NewPoint(vertex, point, tolerance);
        TopoDS_Vertex moved;
        builder_.MakeVertex(moved, point, tolerance);
        copy_flags(vertex, moved);
        moved_.Bind(vertex, moved);
    }

    // Throws when the edge has not been moved yet. The edge comes back FORWARD, as move_edge
    // stored it, whatever the orientation of the use that was asked for.
    const TopoDS_Edge& moved_edge(const TopoDS_Shape& edge) const { return TopoDS::Edge(moved_(edge)); }

    void move_edge(const TopoDS_Edge& edge) {
        // A seam occurs twice in its wire; the map ignores orientation, so the second use finds
        // the edge already made.
        if (moved_.IsBound(edge))
            return;
        Handle(Geom_Curve) curve;
        TopLoc_Location location;
        double tolerance = 0;
        modification_->NewCurve(edge, curve, location, tolerance);
        TopoDS_Edge moved;
        // An edge without a 3D curve, such as a degenerated one at a sphere's pole, keeps its
        // degenerated flag and gets its curve on the surface later.
        if (curve.IsNull()) {
            builder_.MakeEdge(moved);
            builder_.Degenerated(moved, BRep_Tool::Degenerated(edge));
            builder_.UpdateEdge(moved, tolerance);
        } else {
            // The edge is given the old edge's location below, so the curve's location is made
            // relative to that one; otherwise the placement would count twice.
            builder_.MakeEdge(moved, curve, location.Predivided(edge.Location()), tolerance);
        }
        moved.Location(edge.Location(), Standard_False);
        builder_.SameParameter(moved, BRep_Tool::SameParameter(edge));
        builder_.SameRange(moved, BRep_Tool::SameRange(edge));
        for (TopoDS_Iterator it(edge, Standard_False); it.More(); it.Next())
            add_moved(moved, it.Value(), moved_(it.Value()));
        // Ends can be placed now only if there is a 3D curve; for the others give_curves_on_face
        // does it once the curve on the face is there.
        if (!curve.IsNull()) {
            // INTERNAL and EXTERNAL edges are walked as FORWARD ones, so `along` is one of two
            // values and place_vertex can undo it.
            const TopAbs_Orientation along =
                edge.Orientation() == TopAbs_REVERSED ? TopAbs_REVERSED : TopAbs_FORWARD;
            for (TopoDS_Iterator it(edge.Oriented(along)); it.More(); it.Next())
                place_vertex(TopoDS::Vertex(it.Value()), edge, along, moved);
        }
        moved.Orientation(TopAbs_FORWARD);
        copy_flags(edge, moved);
        moved_.Bind(edge, moved);
    }

    // The moved vertex's parameter on the moved edge.
    void place_vertex(const TopoDS_Vertex& vertex, const TopoDS_Edge& edge, TopAbs_Orientation along,
                      const TopoDS_Edge& moved) {
        double parameter = 0, tolerance = 0;
        // With no new parameter offered, the old edge's parameter and the old vertex's tolerance
        // are used.
        if (!modification_->NewParameter(vertex, edge, parameter, tolerance)) {
            tolerance = BRep_Tool::Tolerance(vertex);
            parameter = BRep_Tool::Parameter(vertex, edge);
        }
        TopoDS_Vertex on = TopoDS::Vertex(moved_(vertex));
        // Walking a REVERSED edge flips its vertices, and this flips them back: a start vertex
        // stored FORWARD arrives REVERSED and leaves FORWARD. On a closed edge both ends are the
        // same vertex, so only the orientation tells the start of the range from its end.
        on.Orientation(along == TopAbs_REVERSED ? TopAbs::Reverse(vertex.Orientation())
                                                : vertex.Orientation());
        builder_.UpdateVertex(on, parameter, moved, tolerance);
    }

    TopoDS_Shape move_wire(const TopoDS_Shape& wire) {
        // All edges must be in the map before the second loop looks them up.
        for (TopoDS_Iterator it(wire, Standard_False); it.More(); it.Next())
            move_edge(TopoDS::Edge(it.Value()));
        TopoDS_Shape moved = wire.EmptyCopied();
        // The builder flips what is added to a REVERSED parent, so the wire stays FORWARD while it
        // is filled; move_face reads the orientation from the old wire.
        moved.Orientation(TopAbs_FORWARD);
        for (TopoDS_Iterator it(wire, Standard_False); it.More(); it.Next())
            add_moved(moved, it.Value(), moved_(it.Value()));
        // Flags are copied after the edges are in, since adding a child marks the parent as
        // modified.
        copy_flags(wire, moved);
        return moved;
    }

    TopoDS_Shape move_face(const TopoDS_Face& face) {
        Handle(Geom_Surface) surface;
        TopLoc_Location location;
        double tolerance = 0;
        Standard_Boolean reverse_wires = Standard_False, reverse_face = Standard_False;
        // Also tells whether the wires have to run the other way on the new surface.
        modification_->NewSurface(face, surface, location, tolerance, reverse_wires, reverse_face);
        TopoDS_Face moved;
        builder_.MakeFace(moved, surface, location.Predivided(face.Location()), tolerance);
        moved.Location(face.Location(), Standard_False);
        builder_.NaturalRestriction(moved, BRep_Tool::NaturalRestriction(face));
        std::vector<TopoDS_Shape> wires;
        for (TopoDS_Iterator it(face, Standard_False); it.More(); it.Next())
            wires.push_back(move_wire(it.Value()));
        // The new wires are matched to the old ones by position, so both loops must walk the face
        // in the same order.
        size_t i = 0;
        for (TopoDS_Iterator it(face, Standard_False); it.More(); it.Next(), ++i) {
            TopAbs_Orientation orientation = it.Value().Orientation();
            // With `reverse_wires` set, an old FORWARD wire is added REVERSED, and the other way
            // round.
            if (reverse_wires || wires[i].Orientation() == TopAbs_REVERSED)
                orientation = TopAbs::Reverse(orientation);
            builder_.Add(moved, wires[i].Oriented(orientation));
        }
        // Runs while the new face is still FORWARD and after its wires have bound every edge.
        give_curves_on_face(face, moved, reverse_wires);
        moved.Orientation(reverse_face ? TopAbs_REVERSED : TopAbs_FORWARD);
        copy_flags(face, moved);
        return moved;
    }

    // Each moved edge's curve on the moved face (a seam's two), and the ends of edges without a
    // curve of their own placed on them.
    void give_curves_on_face(const TopoDS_Face& face, const TopoDS_Face& moved, bool reverse_wires) {
        const TopAbs_Orientation face_orientation =
            face.Orientation() == TopAbs_REVERSED ? TopAbs_REVERSED : TopAbs_FORWARD;
        // The explorer combines the face's orientation with the edge's and visits a seam once for
        // each of its two uses.
        for (TopExp_Explorer it(face.Oriented(face_orientation), TopAbs_EDGE); it.More(); it.Next()) {
            const TopoDS_Edge& edge = TopoDS::Edge(it.Current());
            Handle(Geom2d_Curve) pcurve;
            double tolerance = 0;
            // An edge that gets no new curve here stays as move_edge made it.
            if (!modification_->NewCurve2d(edge, face, moved_edge(edge), moved, pcurve, tolerance))
                continue;
            // Two curves on the surface are not enough: the edge must also occur twice in this
            // face, or it is handled as an ordinary edge.
            if (BRep_Tool::IsClosed(edge, face) && BRepTools::IsReallyClosed(edge, face)) {
                TopoDS_Edge on_seam = moved_edge(edge);
                const TopoDS_Face forward_face = TopoDS::Face(moved.Oriented(TopAbs_FORWARD));
                // `pcurve` belongs to this use of the seam and `other` to the opposite one. On an
                // unmirrored FORWARD face, a REVERSED use makes `other` the forward curve.
                const bool other_is_forward = (!reverse_wires && face_orientation != edge.Orientation()) ||
                                              (reverse_wires && face_orientation == edge.Orientation());
                on_seam.Orientation(other_is_forward ? TopAbs_FORWARD : TopAbs_REVERSED);
                double first = 0, last = 0;
                Handle(Geom2d_Curve) other = BRep_Tool::CurveOnSurface(on_seam, forward_face, first, last);
                // On the first visit the opposite curve isn't there yet, so a line holds its
                // place. The second visit finds the first visit's curve as `other` and replaces
                // the line with the real one.
                if (other.IsNull())
                    other = new Geom2d_Line(gp::OX2d());
                if (other_is_forward)
                    builder_.UpdateEdge(on_seam, other, pcurve, forward_face, 0.);
                else
                    builder_.UpdateEdge(on_seam, pcurve, other, forward_face, 0.);
                BRep_Tool::CurveOnSurface(on_seam, forward_face, first, last);
                builder_.Range(on_seam, first, last);
            } else {
                // A tolerance of 0 leaves the edge's own in force, since the builder only ever
                // raises it.
                builder_.UpdateEdge(moved_edge(edge), pcurve, moved, 0.);
            }
            TopLoc_Location location;
            double first = 0, last = 0;
            if (BRep_Tool::Curve(moved_edge(edge), location, first, last).IsNull())
                for (TopoDS_Iterator vertices(edge); vertices.More(); vertices.Next())
                    place_vertex(TopoDS::Vertex(vertices.Value()), edge, edge.Orientation(),
                                 moved_edge(edge));
        }
    }

    // A seam's regularity between the face and itself, where it has one.
    void keep_seam_continuity(const TopoDS_Face& face, const TopoDS_Face& moved) {
        NCollection_DataMap<TopoDS_Shape, int, TopTools_ShapeMapHasher> uses;
        for (TopExp_Explorer it(face, TopAbs_EDGE); it.More(); it.Next()) {
            if (!uses.IsBound(it.Current()))
                uses.Bind(it.Current(), 0);
            // Both uses of a seam count under one key whatever their orientation. The first brings
            // the count to 1 and is skipped, the second to 2 and carries the continuity over.
            if (++uses(it.Current()) != 2)
                continue;
            const TopoDS_Edge& edge = TopoDS::Edge(it.Current());
            const GeomAbs_Shape continuity =
                modification_->Continuity(edge, face, face, moved_edge(edge), moved, moved);
            if (continuity > GeomAbs_C0)
                builder_.Continuity(moved_edge(edge), moved, moved, continuity);
        }
    }

    Handle(BRepTools_TrsfModification) modification_;
    BRep_Builder builder_;
    // Old vertices and edges to their new counterparts; wires and the face are not entered.
    ShapeMap moved_;
};

} // namespace

std::optional<TopoDS_Shape> moved_face(const TopoDS_Shape& shape, const gp_Trsf& trsf) {
    // The comparison is exact, so a factor even slightly off 1 gives none; the absolute value lets
    // reflections with a factor of -1 through.
    if (std::abs(trsf.ScaleFactor()) != 1.0 || !plain_face(shape))
        return std::nullopt;
    return FaceMover(trsf).move(TopoDS::Face(shape));
}

} // namespace pk
