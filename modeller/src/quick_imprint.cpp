#include "quick_imprint.h"

#include <BRepBndLib.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepTopAdaptor_FClass2d.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Geom_Plane.hxx>
#include <Geom_Surface.hxx>
#include <ShapeAnalysis_Curve.hxx>
#include <ShapeAnalysis_Surface.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>

#include <algorithm>

namespace pk {
namespace {

// Points taken along each curve when telling where it runs: enough that a curve leaving an edge
// between two of them would have to do so over less than a sixteenth of its range.
constexpr int kSamples = 17;

struct Piece {
    Handle(Geom_Curve) curve;
    double first = 0.0, last = 0.0;
};

Piece piece_of(const TopoDS_Edge& edge) {
    Piece p;
    if (!BRep_Tool::Degenerated(edge))
        p.curve = BRep_Tool::Curve(edge, p.first, p.last);
    return p;
}

std::vector<gp_Pnt> samples(const Piece& p) {
    std::vector<gp_Pnt> points;
    for (int i = 0; i < kSamples; ++i)
        points.push_back(p.curve->Value(p.first + (p.last - p.first) * i / (kSamples - 1)));
    return points;
}

Bnd_Box box_of(const TopoDS_Shape& shape, double gap) {
    Bnd_Box box;
    BRepBndLib::Add(shape, box);
    box.Enlarge(gap);
    return box;
}

// An edge of the sheet: its curve and a box round it, the tolerance and its own wide.
struct Border {
    Piece piece;
    Bnd_Box box;
    double within = 0.0;
};

std::vector<Border> borders_of(const TopoDS_Shape& sheet, double tolerance) {
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(sheet, TopAbs_EDGE, edges);
    std::vector<Border> borders;
    for (int i = 1; i <= edges.Extent(); ++i) {
        const TopoDS_Edge& edge = TopoDS::Edge(edges(i));
        const double within = tolerance + BRep_Tool::Tolerance(edge);
        Border b{piece_of(edge), box_of(edge, within), within};
        if (!b.piece.curve.IsNull())
            borders.push_back(b);
    }
    return borders;
}

bool near_a_border(const gp_Pnt& point, const std::vector<Border>& borders) {
    const ShapeAnalysis_Curve projector;
    return std::any_of(borders.begin(), borders.end(), [&](const Border& b) {
        if (b.box.IsOut(point))
            return false;
        gp_Pnt on;
        double parameter = 0.0;
        return projector.Project(b.piece.curve, point, b.within, on, parameter, b.piece.first, b.piece.last,
                                 Standard_False) <= b.within;
    });
}

// The tools in order as closed chains, each end meeting the next start; none when they are not.
std::vector<std::vector<int>> closed_chains(const std::vector<Piece>& pieces, double tolerance) {
    std::vector<std::vector<int>> chains;
    std::vector<int> chain;
    gp_Pnt start, end;
    for (int i = 0; i < static_cast<int>(pieces.size()); ++i) {
        const gp_Pnt from = pieces[i].curve->Value(pieces[i].first);
        if (chain.empty())
            start = from;
        else if (end.Distance(from) > tolerance)
            return {};
        chain.push_back(i);
        end = pieces[i].curve->Value(pieces[i].last);
        if (end.Distance(start) <= tolerance) {
            chains.push_back(chain);
            chain.clear();
        }
    }
    return chain.empty() ? chains : std::vector<std::vector<int>>{};
}

// The chain's edges sharing a vertex at each joint, placed between the two ends it joins.
TopoDS_Wire wire_of(const std::vector<Piece>& pieces, const std::vector<int>& chain,
                    std::vector<TopoDS_Shape>& made) {
    BRep_Builder builder;
    const size_t n = chain.size();
    std::vector<TopoDS_Vertex> joints(n);
    for (size_t k = 0; k < n; ++k) {
        const Piece& before = pieces[chain[(k + n - 1) % n]];
        const Piece& after = pieces[chain[k]];
        const gp_Pnt end = before.curve->Value(before.last), start = after.curve->Value(after.first);
        const double half = 0.5 * end.Distance(start);
        builder.MakeVertex(joints[k], gp_Pnt((end.XYZ() + start.XYZ()) / 2),
                           std::max(1.01 * half, Precision::Confusion()));
    }
    TopoDS_Wire wire;
    builder.MakeWire(wire);
    for (size_t k = 0; k < n; ++k) {
        const Piece& p = pieces[chain[k]];
        TopoDS_Edge edge;
        builder.MakeEdge(edge, p.curve, Precision::Confusion());
        builder.Range(edge, p.first, p.last);
        builder.Add(edge, joints[k].Oriented(TopAbs_FORWARD));
        builder.Add(edge, joints[(k + 1) % n].Oriented(TopAbs_REVERSED));
        builder.Add(wire, edge);
        made[chain[k]] = edge;
    }
    wire.Closed(Standard_True);
    return wire;
}

// Whether the chain lies on the face's surface and inside the face.
bool inside_face(const TopoDS_Face& face, ShapeAnalysis_Surface& surface, const std::vector<Piece>& pieces,
                 const std::vector<int>& chain, double tolerance) {
    gp_Pnt2d first;
    bool have_first = false;
    for (int i : chain)
        for (const gp_Pnt& point : samples(pieces[i])) {
            const gp_Pnt2d uv = surface.ValueOfUV(point, tolerance);
            if (surface.Gap() > tolerance)
                return false;
            if (!have_first)
                first = uv;
            have_first = true;
        }
    return have_first && BRepClass_FaceClassifier(face, first, tolerance).State() == TopAbs_IN;
}

} // namespace

bool runs_along_edges(const TopoDS_Shape& sheet, const std::vector<TopoDS_Edge>& tools, double tolerance) {
    const std::vector<Border> borders = borders_of(sheet, tolerance);
    return std::all_of(tools.begin(), tools.end(), [&](const TopoDS_Edge& tool) {
        const Piece p = piece_of(tool);
        if (p.curve.IsNull())
            return false;
        const std::vector<gp_Pnt> points = samples(p);
        return std::all_of(points.begin(), points.end(),
                           [&](const gp_Pnt& point) { return near_a_border(point, borders); });
    });
}

std::optional<LoopCut> cut_inner_loops(const TopoDS_Shape& sheet, const std::vector<TopoDS_Edge>& tools,
                                       double tolerance) {
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(sheet, TopAbs_FACE, faces);
    if (faces.Extent() != 1)
        return std::nullopt;
    const TopoDS_Face& face = TopoDS::Face(faces(1));
    // On a plane a curve's parameter curve is its exact projection, found when asked; elsewhere the
    // general split makes them.
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    if (Handle(Geom_Plane)::DownCast(surface).IsNull() || !face.Location().IsIdentity())
        return std::nullopt;
    std::vector<Piece> pieces;
    for (const TopoDS_Edge& tool : tools) {
        pieces.push_back(piece_of(tool));
        if (pieces.back().curve.IsNull())
            return std::nullopt;
    }
    const std::vector<std::vector<int>> chains = closed_chains(pieces, tolerance);
    if (chains.empty())
        return std::nullopt;
    // Each loop clear of the face's edges and of the other loops, on the surface and inside the face.
    const std::vector<Border> borders = borders_of(face, tolerance);
    ShapeAnalysis_Surface analysis(surface);
    std::vector<Bnd_Box> boxes;
    for (const std::vector<int>& chain : chains) {
        Bnd_Box box;
        for (int i : chain)
            box.Add(box_of(tools[i], tolerance));
        const auto meets = [&](const Bnd_Box& other) { return !box.IsOut(other); };
        if (std::any_of(borders.begin(), borders.end(), [&](const Border& b) { return meets(b.box); }) ||
            std::any_of(boxes.begin(), boxes.end(), meets) ||
            !inside_face(face, analysis, pieces, chain, tolerance))
            return std::nullopt;
        boxes.push_back(box);
    }
    // The face keeps its loops and gains each chain as a hole; each chain bounds a disc of its own.
    BRep_Builder builder;
    const TopoDS_Face forward = TopoDS::Face(face.Oriented(TopAbs_FORWARD));
    TopoDS_Face rest = TopoDS::Face(forward.EmptyCopied());
    for (TopoDS_Iterator loops(forward); loops.More(); loops.Next())
        builder.Add(rest, loops.Value());
    LoopCut cut;
    cut.made.resize(tools.size());
    std::vector<TopoDS_Face> discs;
    for (const std::vector<int>& chain : chains) {
        TopoDS_Wire wire = wire_of(pieces, chain, cut.made);
        TopoDS_Face disc = TopoDS::Face(forward.EmptyCopied());
        builder.Add(disc, wire);
        // The disc's loop runs with its inside on the left of the surface's parameters.
        if (BRepTopAdaptor_FClass2d(disc, tolerance).PerformInfinitePoint() != TopAbs_OUT) {
            wire.Reverse();
            disc = TopoDS::Face(forward.EmptyCopied());
            builder.Add(disc, wire);
        }
        // The hole is a loop of its own on the same edges, the other way.
        TopoDS_Wire hole;
        builder.MakeWire(hole);
        for (TopoDS_Iterator edges(wire); edges.More(); edges.Next())
            builder.Add(hole, edges.Value().Reversed());
        hole.Closed(Standard_True);
        builder.Add(rest, hole);
        discs.push_back(disc);
    }
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    discs.insert(discs.begin(), rest);
    for (const TopoDS_Face& made : discs) {
        builder.NaturalRestriction(made, Standard_False);
        builder.Add(shell, made.Oriented(face.Orientation()));
    }
    cut.sheet = shell;
    return cut;
}

} // namespace pk
