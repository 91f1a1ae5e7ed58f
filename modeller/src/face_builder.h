// A face laid out on its surface from loops of edges: each edge gains its curve on the surface by
// projection, each loop runs head to tail on the surface, the outer one anticlockwise. Solids and
// trimmed sheets whose geometry agrees with their topology are built this way instead of healed.
#pragma once

#include <Geom2d_Curve.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <ShapeAnalysis_Surface.hxx>
#include <ShapeConstruct_ProjectCurveOnSurface.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <TColgp_HArray1OfPnt2d.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace pk {

struct FinDraft {
    int edge; // index into the edges
    bool positive;
};

struct FaceDraft {
    Handle(Geom_Surface) surface;
    bool sense; // the face looks the way its surface does
    std::vector<std::vector<FinDraft>> loops;
    std::vector<gp_Pnt2d> near = {}; // where on the surface the face roughly lies, the likeliest first
};

// The curves on a face of an edge used forwards and backwards (a seam has both).
struct EdgeOnFace {
    Handle(Geom2d_Curve) forward, reversed;
    double deviation = -1; // how far the edge runs from its one curve on the face, where measured
};

// An edge further than this from its faces is left to the healer.
inline constexpr double kMaxSoundTolerance = 1e-5;

class FaceBuilder {
public:
    FaceBuilder(const FaceDraft& draft, const std::vector<TopoDS_Edge>& edges);

    // The face with its wires, its edges given their curves on it; false when a check fails.
    bool build();

    TopoDS_Face face() const;
    bool sense() const { return draft_.sense; }
    const std::map<int, EdgeOnFace>& curves() const { return on_face_; }
    const Handle(Geom_Surface) & surface() const { return draft_.surface; }

private:
    struct Piece;
    std::optional<std::vector<Piece>> lay_out(const std::vector<FinDraft>& given);
    Handle(Geom2d_Curve)
        project(const Handle(Geom_Curve) & curve, double first, double last, double& deviation);
    Handle(Geom2d_Curve)
        line_on_surface(const Handle(Geom_Curve) & curve, double first, double last, double& deviation);
    const Handle(ShapeAnalysis_Surface) & analysis();
    gp_Pnt2d place(const gp_Pnt& point, const std::function<gp_Pnt()>& halfway);
    std::optional<gp_Pnt2d> locate(const gp_Pnt& point, const gp_Pnt2d& from);
    const GeomAdaptor_Surface& search_around(const gp_Pnt2d& start);
    bool join(std::vector<Piece>& loop, const gp_Pnt2d& to, const TopoDS_Vertex& at);
    bool close_round(std::vector<Piece>& loop);
    bool fold_past_pole(std::vector<Piece>& loop, const TopoDS_Vertex& start);
    static double area(const std::vector<Piece>& loop);
    bool record_curves(const std::vector<std::vector<Piece>>& loops);
    TopoDS_Edge degenerated(const Piece& piece) const;

    const FaceDraft& draft_;
    const std::vector<TopoDS_Edge>& edges_;
    GeomAdaptor_Surface adaptor_, search_;
    TopoDS_Face face_;
    double u_period_ = 0, v_period_ = 0;
    bool flipped_ = false;
    std::map<int, EdgeOnFace> on_face_;
    Handle(ShapeAnalysis_Surface) analysis_;
    std::optional<gp_Pnt2d> last_placed_;
    Handle(ShapeConstruct_ProjectCurveOnSurface) projector_;
};

// An edge's tolerance and its vertices' set from how far it runs from its curves on faces; false when
// that is more than `max_tolerance` even after the edge is measured again. `measured`, where not
// negative, is how far it was already found to run from its one curve on a face.
bool settle_edge(const TopoDS_Edge& edge,
                 const std::vector<std::pair<Handle(Geom2d_Curve), Handle(Geom_Surface)>>& on_faces,
                 double max_tolerance = kMaxSoundTolerance, double measured = -1);

} // namespace pk
