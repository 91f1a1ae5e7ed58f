#include "face_builder.h"
#include "surface_points.h"

#include <BRepLib.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Extrema_GenLocateExtPS.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Line.hxx>
#include <GeomProjLib.hxx>
#include <Geom_ElementarySurface.hxx>
#include <Geom_SweptSurface.hxx>
#include <ShapeConstruct_ProjectCurveOnSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Trsf2d.hxx>

#include <algorithm>
#include <cmath>
#include <functional>

namespace pk {

namespace {

constexpr double base_tolerance = 1e-7;
constexpr double max_tolerance = kMaxSoundTolerance;
// As many points as the shape checker compares along an edge.
constexpr int control_points = 23;
constexpr int area_points = 8;

TopoDS_Vertex start_vertex(const TopoDS_Edge& edge, bool positive) {
    return positive ? TopExp::FirstVertex(edge) : TopExp::LastVertex(edge);
}

// The fins in an order that runs head to tail, as given or the other way round; none when neither.
std::optional<std::vector<FinDraft>> chained(std::vector<FinDraft> fins,
                                             const std::vector<TopoDS_Edge>& edges) {
    const auto runs_on = [&](const std::vector<FinDraft>& order) {
        for (size_t i = 0; i < order.size(); ++i) {
            const FinDraft& a = order[i];
            const FinDraft& b = order[(i + 1) % order.size()];
            if (!start_vertex(edges[a.edge], !a.positive).IsSame(start_vertex(edges[b.edge], b.positive)))
                return false;
        }
        return true;
    };
    if (runs_on(fins))
        return fins;
    std::reverse(fins.begin(), fins.end());
    if (runs_on(fins))
        return fins;
    return std::nullopt;
}

double distance_to_surface(const Handle(Geom_Curve) & curve, const Handle(Geom2d_Curve) & pcurve,
                           SurfacePoints& surface, double t) {
    const gp_Pnt2d uv = pcurve->Value(t);
    return curve->Value(t).Distance(surface.value(uv.X(), uv.Y()));
}

// How far the curve runs from its curve on the surface over [first, last], at the checker's points
// and halfway between them (a curve on the surface interpolated at evenly spaced points meets its
// edge there and strays most halfway); the first distance past `limit` where one is.
double deviation_over(const Handle(Geom_Curve) & curve, const Handle(Geom2d_Curve) & pcurve,
                      const Handle(Geom_Surface) & surface, double first, double last,
                      double limit = Precision::Infinite()) {
    const int points = 2 * control_points - 1;
    SurfacePoints on_surface(surface);
    double deviation = 0;
    for (int i = 0; i < points && deviation <= limit; ++i)
        deviation = std::max(deviation, distance_to_surface(curve, pcurve, on_surface,
                                                            first + (last - first) * i / (points - 1)));
    return deviation;
}

} // namespace

// A curve on a face: a fin's edge over the edge's range, or a degenerated edge where the surface
// shrinks to the point `pole`.
struct FaceBuilder::Piece {
    int edge = -1; // -1: degenerated
    bool positive = true;
    Handle(Geom2d_Curve) pcurve;
    double first = 0, last = 0;
    TopoDS_Vertex pole;
    TopoDS_Edge border; // an edge of the sheet's border the loop is closed by
    // How far the edge runs from `pcurve`, where measured; moving it whole periods along keeps that.
    double deviation = -1;

    gp_Pnt2d start() const { return pcurve->Value(positive ? first : last); }
    gp_Pnt2d end() const { return pcurve->Value(positive ? last : first); }
};

FaceBuilder::FaceBuilder(const FaceDraft& draft, const std::vector<TopoDS_Edge>& edges)
    : draft_(draft), edges_(edges), adaptor_(draft.surface) {
    BRep_Builder().MakeFace(face_, draft.surface, base_tolerance);
    u_period_ = draft.surface->IsUPeriodic() ? draft.surface->UPeriod() : 0;
    v_period_ = draft.surface->IsVPeriodic() ? draft.surface->VPeriod() : 0;
}

// The face with its wires, its edges given their curves on it; false when a check fails.
bool FaceBuilder::build() {
    // A closed surface that is not periodic has its seam at both ends of its range, and its
    // curves on faces there are the healer's to place.
    if ((draft_.surface->IsUClosed() && !u_period_) || (draft_.surface->IsVClosed() && !v_period_))
        return false;
    std::vector<std::vector<Piece>> loops;
    for (const std::vector<FinDraft>& fins : draft_.loops) {
        std::optional<std::vector<Piece>> loop = lay_out(fins);
        if (!loop)
            return false;
        loops.push_back(std::move(*loop));
    }
    // The outer loop runs anticlockwise on the surface and the others clockwise; loops that all
    // run the other way describe the face from its other side, and turn round.
    std::vector<double> areas;
    for (const std::vector<Piece>& loop : loops)
        areas.push_back(area(loop));
    const size_t outer = std::max_element(areas.begin(), areas.end(),
                                          [](double a, double b) { return std::abs(a) < std::abs(b); }) -
                         areas.begin();
    flipped_ = areas[outer] < 0;
    for (size_t i = 0; i < loops.size(); ++i)
        if (areas[i] == 0 || ((areas[i] > 0) != flipped_) != (i == outer))
            return false;
    if (!record_curves(loops))
        return false;
    BRep_Builder builder;
    for (std::vector<Piece>& loop : loops) {
        if (flipped_)
            std::reverse(loop.begin(), loop.end());
        TopoDS_Wire wire;
        builder.MakeWire(wire);
        for (const Piece& piece : loop) {
            const TopoDS_Edge edge = !piece.border.IsNull() ? piece.border
                                     : piece.edge < 0       ? degenerated(piece)
                                                            : edges_[piece.edge];
            builder.Add(wire, piece.positive != flipped_ ? edge : TopoDS::Edge(edge.Reversed()));
        }
        builder.Add(face_, wire);
    }
    return true;
}

TopoDS_Face FaceBuilder::face() const {
    return TopoDS::Face(face_.Oriented(draft_.sense ? TopAbs_FORWARD : TopAbs_REVERSED));
}

// The fins of a loop as curves on the surface, each starting where the one before ends (a whole
// number of periods along, on a periodic surface).
std::optional<std::vector<FaceBuilder::Piece>> FaceBuilder::lay_out(const std::vector<FinDraft>& given) {
    const std::optional<std::vector<FinDraft>> fins = chained(given, edges_);
    if (!fins)
        return std::nullopt;
    std::vector<Piece> loop;
    for (const FinDraft& fin : *fins) {
        Piece piece{fin.edge, fin.positive, {}, 0, 0, {}};
        const Handle(Geom_Curve) curve = BRep_Tool::Curve(edges_[fin.edge], piece.first, piece.last);
        piece.pcurve = project(curve, piece.first, piece.last, piece.deviation);
        if (piece.pcurve.IsNull())
            return std::nullopt;
        if (!loop.empty()) {
            const gp_Pnt2d from = loop.back().end(), to = piece.start();
            const double du = u_period_ ? u_period_ * std::round((from.X() - to.X()) / u_period_) : 0;
            const double dv = v_period_ ? v_period_ * std::round((from.Y() - to.Y()) / v_period_) : 0;
            if (du != 0 || dv != 0)
                piece.pcurve = Handle(Geom2d_Curve)::DownCast(piece.pcurve->Translated(gp_Vec2d(du, dv)));
            if (!join(loop, piece.start(), start_vertex(edges_[fin.edge], fin.positive)))
                return std::nullopt;
        }
        loop.push_back(piece);
    }
    // The first fin lies where its projection put it; the loop must come back to it.
    const FinDraft& first = fins->front();
    const TopoDS_Vertex start = start_vertex(edges_[first.edge], first.positive);
    if (!join(loop, loop.front().start(), start) && !close_round(loop) && !fold_past_pole(loop, start))
        return std::nullopt;
    return loop;
}

// The curve on the surface: the exact projection on a plane, cylinder, cone, sphere or torus; on a
// swept surface a line of constant parameter where the curve is one; else the shape healer's, which
// finds such lines too (at far greater cost) and approximates only the rest.
Handle(Geom2d_Curve) FaceBuilder::project(const Handle(Geom_Curve) & curve, double first, double last,
                                          double& deviation) {
    Handle(Geom2d_Curve) pcurve;
    if (draft_.surface->IsKind(STANDARD_TYPE(Geom_ElementarySurface))) {
        double reached = 0;
        pcurve = GeomProjLib::Curve2d(curve, first, last, draft_.surface, reached);
        if (!pcurve.IsNull())
            return pcurve;
    }
    if (draft_.surface->IsKind(STANDARD_TYPE(Geom_SweptSurface))) {
        pcurve = line_on_surface(curve, first, last, deviation);
        if (!pcurve.IsNull())
            return pcurve;
    }
    if (projector_.IsNull()) {
        projector_ = new ShapeConstruct_ProjectCurveOnSurface;
        projector_->Init(analysis(), base_tolerance);
    }
    Handle(Geom_Curve) copy = curve;
    if (!projector_->Perform(copy, first, last, pcurve) || pcurve.IsNull())
        return {};
    return pcurve;
}

// A face's only loop that comes back a whole turn round a surface closed that way bounds the part
// of the sheet between it and the border on its left (a writer may leave out a border the face
// runs along: a cone cut through its narrow end). Passing through a point of that border, the loop
// is closed there by an edge running the border's whole turn back.
bool FaceBuilder::close_round(std::vector<Piece>& loop) {
    if (draft_.loops.size() != 1)
        return false;
    const gp_Vec2d gap(loop.front().start(), loop.back().end());
    const double u_resolution = adaptor_.UResolution(max_tolerance),
                 v_resolution = adaptor_.VResolution(max_tolerance);
    const auto turns = [](double across, double period, double resolution) {
        return period > 0 && std::abs(std::abs(across) - period) <= resolution ? (across > 0 ? 1 : -1) : 0;
    };
    const int round_u = std::abs(gap.Y()) <= v_resolution ? turns(gap.X(), u_period_, u_resolution) : 0;
    const int round_v = std::abs(gap.X()) <= u_resolution ? turns(gap.Y(), v_period_, v_resolution) : 0;
    if (round_u == 0 && round_v == 0)
        return false;
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    draft_.surface->Bounds(u0, u1, v0, v1);
    // Left of a loop running towards +u lies +v; left of one towards +v lies -u.
    const double border = round_u ? (round_u > 0 ? v1 : v0) : (round_v > 0 ? u0 : u1);
    if (Precision::IsInfinite(border))
        return false;
    const double across_resolution = round_u ? v_resolution : u_resolution;
    for (size_t i = 0; i < loop.size(); ++i) {
        if (loop[i].edge < 0)
            continue;
        const gp_Pnt2d at = loop[i].start();
        if (std::abs((round_u ? at.Y() : at.X()) - border) > across_resolution)
            continue;
        const TopoDS_Vertex vertex = start_vertex(edges_[loop[i].edge], loop[i].positive);
        const gp_Pnt on_border = draft_.surface->Value(round_u ? at.X() : border, round_u ? border : at.Y());
        if (on_border.Distance(BRep_Tool::Pnt(vertex)) >
            std::max(BRep_Tool::Tolerance(vertex), max_tolerance))
            continue;
        const double period = round_u ? u_period_ : v_period_;
        const int turn = round_u ? round_u : round_v;
        const double along = round_u ? at.X() : at.Y();
        // The border edge runs the way its parameter grows; the loop uses it backwards when it
        // winds forwards.
        Piece piece{-1, turn < 0, {}, turn < 0 ? along : along - period, turn < 0 ? along + period : along,
                    {}};
        piece.pcurve = round_u ? new Geom2d_Line(gp_Pnt2d(0, border), gp_Dir2d(1, 0))
                               : new Geom2d_Line(gp_Pnt2d(border, 0), gp_Dir2d(0, 1));
        const Handle(Geom_Curve) curve =
            round_u ? draft_.surface->VIso(border) : draft_.surface->UIso(border);
        BRep_Builder builder;
        builder.MakeEdge(piece.border, curve, base_tolerance);
        builder.Range(piece.border, piece.first, piece.last);
        builder.Add(piece.border, vertex.Oriented(TopAbs_FORWARD));
        builder.Add(piece.border, vertex.Oriented(TopAbs_REVERSED));
        builder.UpdateEdge(piece.border, piece.pcurve, face_, base_tolerance);
        builder.Range(piece.border, face_, piece.first, piece.last);
        const gp_Vec2d back = round_u ? gp_Vec2d(-turn * period, 0) : gp_Vec2d(0, -turn * period);
        for (size_t k = i; k < loop.size(); ++k)
            loop[k].pcurve = Handle(Geom2d_Curve)::DownCast(loop[k].pcurve->Translated(back));
        loop.insert(loop.begin() + static_cast<std::ptrdiff_t>(i), piece);
        return true;
    }
    return false;
}

// A surface spun from a curve that runs on past the axis covers itself twice: (u + half a turn,
// 2 vp - v) is the point (u, v), vp the pole's v. Pieces laid past a pole onto that second cover
// are carried back onto the first, where only that closes the loop and the surface's points agree.
bool FaceBuilder::fold_past_pole(std::vector<Piece>& loop, const TopoDS_Vertex& start) {
    if (!u_period_)
        return false;
    const double u_resolution = adaptor_.UResolution(max_tolerance),
                 v_resolution = adaptor_.VResolution(max_tolerance);
    for (size_t i = 0; i + 1 < loop.size(); ++i) {
        if (loop[i].edge >= 0 || !loop[i].border.IsNull())
            continue;
        const gp_Pnt2d from = loop[i].start();
        if (std::abs(loop[i].end().Y() - from.Y()) > v_resolution)
            continue; // not a pole at constant v
        gp_Trsf2d map;
        map.SetMirror(gp_Ax2d(gp_Pnt2d(0, from.Y()), gp_Dir2d(1, 0)));
        const gp_Pnt2d end = loop.back().end().Transformed(map);
        const double half = u_period_ / 2, to_start = loop.front().start().X() - (end.X() + half);
        gp_Trsf2d along;
        along.SetTranslation(gp_Vec2d(half + u_period_ * std::round(to_start / u_period_), 0));
        map = along * map;
        std::vector<Piece> folded = loop;
        for (size_t k = i + 1; k < folded.size(); ++k) {
            Piece& piece = folded[k];
            piece.pcurve = Handle(Geom2d_Curve)::DownCast(piece.pcurve->Transformed(map));
            piece.deviation = -1;
            for (int n = 0; n <= area_points; ++n) {
                const double t = piece.first + (piece.last - piece.first) * n / area_points;
                const gp_Pnt2d was = loop[k].pcurve->Value(t), now = piece.pcurve->Value(t);
                if (draft_.surface->Value(was.X(), was.Y())
                        .Distance(draft_.surface->Value(now.X(), now.Y())) > max_tolerance)
                    return false;
            }
        }
        const gp_Pnt2d to = folded[i + 1].start();
        const gp_Vec2d across(from, to);
        if (std::abs(across.Y()) > v_resolution || std::abs(across.X()) <= u_resolution)
            return false;
        folded[i].pcurve = new Geom2d_Line(from, gp_Dir2d(across));
        folded[i].first = 0;
        folded[i].last = across.Magnitude();
        if (!join(folded, folded.front().start(), start))
            return false;
        loop = std::move(folded);
        return true;
    }
    return false;
}

const Handle(ShapeAnalysis_Surface) & FaceBuilder::analysis() {
    if (analysis_.IsNull())
        analysis_ = new ShapeAnalysis_Surface(draft_.surface);
    return analysis_;
}

// The point on the surface nearest `point`, sought by a local search from the last one placed on this
// face (the curves of a loop run on from one another), then from the places where the face roughly
// lies; a full search, which on a swept surface costs as much as the rest of the face, where none
// finds it. From a quarter of a circle away the local search takes no step: `halfway`, a point
// between the last one placed and this one, leads it there.
gp_Pnt2d FaceBuilder::place(const gp_Pnt& point, const std::function<gp_Pnt()>& halfway) {
    if (last_placed_) {
        if (const std::optional<gp_Pnt2d> uv = locate(point, *last_placed_))
            return *uv;
        if (halfway)
            if (const std::optional<gp_Pnt2d> between = locate(halfway(), *last_placed_))
                if (const std::optional<gp_Pnt2d> uv = locate(point, *between))
                    return *uv;
    }
    for (const gp_Pnt2d& from : draft_.near)
        if (const std::optional<gp_Pnt2d> uv = locate(point, from))
            return *uv;
    return analysis()->ValueOfUV(point, base_tolerance);
}

// The point on the surface within tolerance of `point` that a local search from `from` finds, if any.
std::optional<gp_Pnt2d> FaceBuilder::locate(const gp_Pnt& point, const gp_Pnt2d& from) {
    Extrema_GenLocateExtPS local(search_around(from));
    local.Perform(point, from.X(), from.Y());
    if (!local.IsDone() || local.SquareDistance() > base_tolerance * base_tolerance)
        return std::nullopt;
    double u = 0, v = 0;
    local.Point().Parameter(u, v);
    return gp_Pnt2d(u, v);
}

// The surface as the local search sees it: the search keeps within its surface's bounds, so on a
// periodic surface they are moved to keep the start a quarter of a period or more inside them, and
// a point just across the seam from the start is found there rather than on the far side.
const GeomAdaptor_Surface& FaceBuilder::search_around(const gp_Pnt2d& start) {
    if (!u_period_ && !v_period_)
        return adaptor_;
    const auto inside = [](double at, double first, double last, double period) {
        return !period || (at >= first + period / 4 && at <= last - period / 4);
    };
    if (search_.Surface().IsNull() ||
        !inside(start.X(), search_.FirstUParameter(), search_.LastUParameter(), u_period_) ||
        !inside(start.Y(), search_.FirstVParameter(), search_.LastVParameter(), v_period_)) {
        const auto around = [](double at, double period, double first, double last) {
            return period ? std::pair{at - period / 2, at + period / 2} : std::pair{first, last};
        };
        const auto [u0, u1] =
            around(start.X(), u_period_, adaptor_.FirstUParameter(), adaptor_.LastUParameter());
        const auto [v0, v1] =
            around(start.Y(), v_period_, adaptor_.FirstVParameter(), adaptor_.LastVParameter());
        search_.Load(draft_.surface, u0, u1, v0, v1);
    }
    return search_;
}

// A straight line on the surface that follows the curve at its pace (a meridian or parallel of a
// surface of revolution), placed through a few of its points and checked where the edge is measured;
// none when the curve is no such line. A point where the surface shrinks to a pole tells no angle:
// the line takes it from the curve's other points.
Handle(Geom2d_Curve) FaceBuilder::line_on_surface(const Handle(Geom_Curve) & curve, double first, double last,
                                                  double& deviation) {
    // Steps of a quarter of the curve place a whole circle's points each within half a period of the last.
    constexpr int samples = 5;
    constexpr double pole_speed = 1e-9;
    std::vector<std::pair<double, gp_Pnt2d>> placed;
    for (int i = 0; i < samples; ++i) {
        const double t = first + (last - first) * i / (samples - 1);
        const gp_Pnt point = curve->Value(t);
        const double halfway_t = first + (last - first) * (i - 0.5) / (samples - 1);
        gp_Pnt2d uv =
            place(point, i > 0 ? [&] { return curve->Value(halfway_t); } : std::function<gp_Pnt()>());
        if (draft_.surface->Value(uv.X(), uv.Y()).Distance(point) > base_tolerance)
            return {};
        gp_Pnt at;
        gp_Vec along_u, along_v;
        draft_.surface->D1(uv.X(), uv.Y(), at, along_u, along_v);
        if (along_u.Magnitude() < pole_speed || along_v.Magnitude() < pole_speed)
            continue;
        if (!placed.empty()) {
            const gp_Pnt2d& before = placed.back().second;
            if (u_period_)
                uv.SetX(uv.X() + u_period_ * std::round((before.X() - uv.X()) / u_period_));
            if (v_period_)
                uv.SetY(uv.Y() + v_period_ * std::round((before.Y() - uv.Y()) / v_period_));
        }
        placed.emplace_back(t, uv);
        last_placed_ = uv;
    }
    if (placed.size() < 2)
        return {};
    const auto& [from_t, from] = placed.front();
    const auto& [to_t, to] = placed.back();
    const gp_Vec2d pace(from, to);
    if (pace.Magnitude() == 0)
        return {};
    const gp_Vec2d per_unit = pace / (to_t - from_t);
    // At unit pace a line's own parameter is the curve's; else a straight B-spline keeps the pace.
    Handle(Geom2d_Curve) line;
    if (std::abs(per_unit.Magnitude() - 1) <= Precision::PConfusion()) {
        line = new Geom2d_Line(from.Translated(-from_t * per_unit), gp_Dir2d(per_unit));
    } else {
        TColgp_Array1OfPnt2d poles(1, 2);
        poles(1) = from.Translated((first - from_t) * per_unit);
        poles(2) = from.Translated((last - from_t) * per_unit);
        TColStd_Array1OfReal knots(1, 2);
        knots(1) = first;
        knots(2) = last;
        TColStd_Array1OfInteger multiplicities(1, 2);
        multiplicities.Init(2);
        line = new Geom2d_BSplineCurve(poles, knots, multiplicities, 1);
    }
    const double off = deviation_over(curve, line, draft_.surface, first, last, base_tolerance);
    if (off > base_tolerance)
        return {};
    deviation = off;
    return line;
}

// Whether the loop's end meets `to` on the surface at vertex `at`, the vertex growing to cover
// a gap of a hair, or through a degenerated edge where the surface shrinks to the vertex.
bool FaceBuilder::join(std::vector<Piece>& loop, const gp_Pnt2d& to, const TopoDS_Vertex& at) {
    const gp_Pnt2d from = loop.back().end();
    const double du = std::abs(from.X() - to.X()), dv = std::abs(from.Y() - to.Y());
    // Resolutions grow with the tolerance they are asked for.
    const double u_resolution = adaptor_.UResolution(max_tolerance),
                 v_resolution = adaptor_.VResolution(max_tolerance);
    if (du <= u_resolution && dv <= v_resolution) {
        const double needed = max_tolerance * std::max(du / u_resolution, dv / v_resolution);
        BRep_Builder().UpdateVertex(at, std::max(BRep_Tool::Tolerance(at), needed));
        return true;
    }
    if (du > u_resolution && dv > v_resolution)
        return false; // a degenerated edge runs along one parameter
    const double tolerance = std::max(BRep_Tool::Tolerance(at), base_tolerance);
    const gp_Pnt pole = BRep_Tool::Pnt(at);
    for (double w : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        const gp_Pnt2d uv = from.XY() + w * (to.XY() - from.XY());
        if (draft_.surface->Value(uv.X(), uv.Y()).Distance(pole) > tolerance)
            return false;
    }
    const gp_Vec2d along(from, to);
    loop.push_back(Piece{-1, true, new Geom2d_Line(from, gp_Dir2d(along)), 0, along.Magnitude(), at});
    return true;
}

double FaceBuilder::area(const std::vector<Piece>& loop) {
    std::vector<gp_Pnt2d> points;
    for (const Piece& piece : loop) {
        const int n = piece.edge < 0 ? 1 : area_points;
        for (int i = 0; i < n; ++i) {
            const double w = static_cast<double>(i) / n, span = piece.last - piece.first;
            points.push_back(
                piece.pcurve->Value(piece.positive ? piece.first + w * span : piece.last - w * span));
        }
    }
    double twice = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const gp_Pnt2d& a = points[i];
        const gp_Pnt2d& b = points[(i + 1) % points.size()];
        twice += a.X() * b.Y() - b.X() * a.Y();
    }
    return twice / 2;
}

// Gives each edge its curves on the face: one, or two for a seam used once each way, at
// different places of the surface.
bool FaceBuilder::record_curves(const std::vector<std::vector<Piece>>& loops) {
    for (const std::vector<Piece>& loop : loops)
        for (const Piece& piece : loop) {
            if (piece.edge < 0)
                continue;
            EdgeOnFace& on = on_face_[piece.edge];
            Handle(Geom2d_Curve)& slot = (piece.positive != flipped_) ? on.forward : on.reversed;
            if (!slot.IsNull())
                return false;
            slot = piece.pcurve;
            on.deviation = on.forward.IsNull() || on.reversed.IsNull() ? piece.deviation : -1;
        }
    BRep_Builder builder;
    for (const auto& [index, on] : on_face_) {
        const TopoDS_Edge& edge = edges_[index];
        double first = 0, last = 0;
        BRep_Tool::Range(edge, first, last);
        if (!on.forward.IsNull() && !on.reversed.IsNull()) {
            const double middle = (first + last) / 2;
            if (on.forward->Value(middle).Distance(on.reversed->Value(middle)) <= Precision::PConfusion())
                return false;
            builder.UpdateEdge(edge, on.forward, on.reversed, face_, base_tolerance);
        } else {
            builder.UpdateEdge(edge, on.forward.IsNull() ? on.reversed : on.forward, face_, base_tolerance);
        }
        builder.Range(edge, face_, first, last);
    }
    return true;
}

TopoDS_Edge FaceBuilder::degenerated(const Piece& piece) const {
    BRep_Builder builder;
    TopoDS_Edge edge;
    builder.MakeEdge(edge);
    builder.UpdateEdge(edge, piece.pcurve, face_, base_tolerance);
    builder.Range(edge, piece.first, piece.last);
    builder.Degenerated(edge, Standard_True);
    builder.Add(edge, piece.pole.Oriented(TopAbs_FORWARD));
    builder.Add(edge, piece.pole.Oriented(TopAbs_REVERSED));
    return edge;
}

bool settle_edge(const TopoDS_Edge& edge,
                 const std::vector<std::pair<Handle(Geom2d_Curve), Handle(Geom_Surface)>>& on_faces,
                 double max_tolerance, double measured) {
    BRep_Builder builder;
    double first = 0, last = 0;
    const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
    const bool known = measured >= 0 && on_faces.size() == 1;
    double deviation = known ? measured : 0;
    if (!known)
        for (const auto& [pcurve, surface] : on_faces)
            deviation = std::max(deviation, deviation_over(curve, pcurve, surface, first, last));
    if (deviation > max_tolerance) {
        // Curves on faces made by approximation may run at another pace; the edge is measured again.
        builder.SameParameter(edge, Standard_False);
        BRepLib::SameParameter(edge, base_tolerance);
        if (!BRep_Tool::SameParameter(edge) || BRep_Tool::Tolerance(edge) > max_tolerance)
            return false;
    } else {
        builder.UpdateEdge(edge, std::max(base_tolerance, 1.01 * deviation));
    }
    // A vertex covers the ends of the edge's curve and of its curves on faces.
    const double tolerance = BRep_Tool::Tolerance(edge);
    TopoDS_Vertex start, end;
    TopExp::Vertices(edge, start, end);
    for (const auto& [vertex, t] : {std::pair{start, first}, {end, last}}) {
        const gp_Pnt at = BRep_Tool::Pnt(vertex);
        double gap = at.Distance(curve->Value(t));
        for (const auto& [pcurve, surface] : on_faces) {
            const gp_Pnt2d uv = pcurve->Value(t);
            gap = std::max(gap, at.Distance(surface->Value(uv.X(), uv.Y())));
        }
        builder.UpdateVertex(vertex, std::max({BRep_Tool::Tolerance(vertex), tolerance, 1.01 * gap}));
    }
    return true;
}

} // namespace pk
