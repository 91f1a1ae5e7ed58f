/*
 * Answers questions about the loops of faces and about fins, a fin being an edge as one loop runs
 * it. The calls turn their tag into an entity of the expected class through with_topol and work on
 * the shape held there: a wire for a loop, an oriented edge for a fin. A fin also keeps the tag of
 * its loop, while the face of a loop is found by searching the body whenever it is needed.
 */
#include "bodies.h"
#include "call.h"
#include "geometry.h"

#include <modeller/pk_topol.h>

#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Surface.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Wire.hxx>

using pk::Session;

namespace pk {
namespace {

// The topology entity behind a tag, of the given class.
template <class Body>
PK_ERROR_code_t with_topol(const char* call, PK_ENTITY_t tag, PK_CLASS_t cls, Body body) {
    // The lookup and class check happen here once, so a body starts with an entity of the right
    // class; an error it returns becomes the call's own.
    return run(call, [&](Session& s) {
        Entity* entity = nullptr;
        TopolData* topol = nullptr;
        if (PK_ERROR_code_t error = get_topol(s, tag, cls, entity, topol))
            return error;
        return body(s, *entity, *topol);
    });
}

// The face a loop bounds.
TopoDS_Face face_of(Session& s, PK_BODY_t body_tag, const TopoDS_Shape& wire) {
    BodyData& body = std::get<BodyData>(s.entities.find(body_tag)->data);
    const TopTools_IndexedMapOfShape& faces = body.shapes_of(TopAbs_FACE);
    for (int i = 1; i <= faces.Extent(); ++i) {
        // The iterator goes one level down, from the face to its own wires, and IsSame ignores
        // orientation. The first face that matches wins.
        for (TopoDS_Iterator it(faces(i)); it.More(); it.Next()) {
            if (it.Value().IsSame(wire))
                return TopoDS::Face(faces(i));
        }
    }
    // No face holds the wire; callers must test for null before using the result.
    return TopoDS_Face();
}

// Asks the surface, not the face: a small patch of a cylinder counts as well, since the cylinder
// closes in u.
bool closes_on_itself(const TopoDS_Face& face) {
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    return !surface.IsNull() && (surface->IsUClosed() || surface->IsVClosed());
}

PK_LOOP_type_t loop_type(const TopoDS_Face& face, const TopoDS_Shape& wire) {
    // On a cylinder the two end circles both run round it and neither encloses the other, so which
    // one is outer is a matter of choice there and the answer is worded as likely.
    const bool outer = BRepTools::OuterWire(face).IsSame(wire);
    if (closes_on_itself(face))
        return outer ? PK_LOOP_type_likely_outer_c : PK_LOOP_type_likely_inner_c;
    return outer ? PK_LOOP_type_outer_c : PK_LOOP_type_inner_c;
}

} // namespace
} // namespace pk

PK_ERROR_code_t PK_FACE_ask_loops(PK_FACE_t face, int* n_loops, PK_LOOP_t** loops) {
    return pk::with_topol("PK_FACE_ask_loops", face, PK_CLASS_face,
                          [&](Session& s, pk::Entity& entity, pk::TopolData& topol) {
                              const TopoDS_Face& shape = TopoDS::Face(topol.shape);
                              const TopoDS_Wire outer = BRepTools::OuterWire(shape);
                              std::vector<PK_LOOP_t> tags;
                              // The outer loop goes first and the rest follow in the face's own
                              // order. A face without wires has no outer one and gives an empty
                              // list.
                              if (!outer.IsNull())
                                  tags.push_back(s.entities.topol_tag(entity.body, outer));
                              for (TopoDS_Iterator it(shape); it.More(); it.Next()) {
                                  // A face may also hold vertices directly, so the children are
                                  // filtered by type.
                                  if (it.Value().ShapeType() == TopAbs_WIRE && !it.Value().IsSame(outer))
                                      tags.push_back(s.entities.topol_tag(entity.body, it.Value()));
                              }
                              return pk::give_array(tags, n_loops, loops);
                          });
}

PK_ERROR_code_t PK_LOOP_ask_type(PK_LOOP_t loop, PK_LOOP_type_t* type) {
    return pk::with_topol("PK_LOOP_ask_type", loop, PK_CLASS_loop,
                          [&](Session& s, pk::Entity& entity, pk::TopolData& topol) {
                              if (!type)
                                  return PK_ERROR_bad_value;
                              const TopoDS_Face face = pk::face_of(s, entity.body, topol.shape);
                              // A loop without a face has no type, so this is an error, whereas
                              // PK_LOOP_ask_face answers the same case with a null tag and
                              // success.
                              if (face.IsNull())
                                  return PK_ERROR_bad_topology;
                              *type = pk::loop_type(face, topol.shape);
                              return PK_ERROR_no_errors;
                          });
}

PK_ERROR_code_t PK_LOOP_ask_face(PK_LOOP_t loop, PK_FACE_t* face) {
    return pk::with_topol(
        "PK_LOOP_ask_face", loop, PK_CLASS_loop, [&](Session& s, pk::Entity& entity, pk::TopolData& topol) {
            if (!face)
                return PK_ERROR_bad_value;
            const TopoDS_Face found = pk::face_of(s, entity.body, topol.shape);
            *face = found.IsNull() ? PK_ENTITY_null : s.entities.topol_tag(entity.body, found);
            return PK_ERROR_no_errors;
        });
}

PK_ERROR_code_t PK_LOOP_ask_fins(PK_LOOP_t loop, int* n_fins, PK_FIN_t** fins) {
    return pk::with_topol(
        "PK_LOOP_ask_fins", loop, PK_CLASS_loop, [&](Session& s, pk::Entity& entity, pk::TopolData& topol) {
            const TopoDS_Face face = pk::face_of(s, entity.body, topol.shape);
            if (face.IsNull())
                return PK_ERROR_bad_topology;
            std::vector<PK_FIN_t> tags;
            const PK_BODY_t body = entity.body;
            // This explorer follows the edges from end to end round the loop, where a plain
            // iterator gives them as stored, and uses the face to choose the way at a vertex that
            // several edges share. A seam comes up twice, once in each direction.
            for (BRepTools_WireExplorer edges(TopoDS::Wire(topol.shape), face); edges.More(); edges.Next())
                tags.push_back(s.entities.fin_tag(body, loop, edges.Current()));
            return pk::give_array(tags, n_fins, fins);
        });
}

PK_ERROR_code_t PK_FIN_ask_edge(PK_FIN_t fin, PK_EDGE_t* edge) {
    return pk::with_topol("PK_FIN_ask_edge", fin, PK_CLASS_fin,
                          [&](Session& s, pk::Entity& entity, pk::TopolData& topol) {
                              if (!edge)
                                  return PK_ERROR_bad_value;
                              *edge = s.entities.topol_tag(entity.body, topol.shape);
                              return PK_ERROR_no_errors;
                          });
}

PK_ERROR_code_t PK_FIN_ask_loop(PK_FIN_t fin, PK_LOOP_t* loop) {
    return pk::with_topol("PK_FIN_ask_loop", fin, PK_CLASS_fin,
                          [&](Session&, pk::Entity&, pk::TopolData& topol) {
                              if (!loop)
                                  return PK_ERROR_bad_value;
                              *loop = topol.loop;
                              return PK_ERROR_no_errors;
                          });
}

// The fin's shape keeps the orientation with which the loop runs the edge, so no search is needed.
PK_ERROR_code_t PK_FIN_is_positive(PK_FIN_t fin, PK_LOGICAL_t* is_positive) {
    return pk::with_topol(
        "PK_FIN_is_positive", fin, PK_CLASS_fin, [&](Session&, pk::Entity&, pk::TopolData& topol) {
            if (!is_positive)
                return PK_ERROR_bad_value;
            *is_positive = topol.shape.Orientation() == TopAbs_FORWARD ? PK_LOGICAL_true : PK_LOGICAL_false;
            return PK_ERROR_no_errors;
        });
}

PK_ERROR_code_t PK_FIN_ask_curve(PK_FIN_t fin, PK_CURVE_t* curve) {
    return pk::with_topol(
        "PK_FIN_ask_curve", fin, PK_CLASS_fin, [&](Session& s, pk::Entity& entity, pk::TopolData& topol) {
            if (!curve)
                return PK_ERROR_bad_value;
            // The way leads from the fin to its loop, from the loop to its wire, and from the wire
            // to the face that holds it.
            const TopoDS_Face face =
                pk::face_of(s, entity.body, std::get<pk::TopolData>(s.entities.find(topol.loop)->data).shape);
            const TopoDS_Edge edge = TopoDS::Edge(topol.shape);
            double first = 0.0, last = 0.0;
            const Handle(Geom_Curve) image = BRep_Tool::Curve(edge, first, last);
            // On a seam the edge has two images in uv, and its orientation picks between them; the
            // shape must therefore be used as the fin holds it.
            const Handle(Geom2d_Curve) uv = BRep_Tool::CurveOnSurface(edge, face, first, last);
            // A degenerate edge, such as the one at a cone's apex, has no curve in space and is
            // refused here.
            if (face.IsNull() || image.IsNull() || uv.IsNull())
                return PK_ERROR_bad_topology;
            pk::CurveData made;
            made.curve = image;
            made.pcurve = uv;
            made.surface = BRep_Tool::Surface(face);
            return pk::add_curve(s, std::move(made), curve);
        });
}

PK_ERROR_code_t PK_EDGE_ask_first_fin(PK_EDGE_t edge, PK_FIN_t* fin) {
    return pk::with_topol("PK_EDGE_ask_first_fin", edge, PK_CLASS_edge,
                          [&](Session& s, pk::Entity& entity, pk::TopolData& topol) {
                              if (!fin)
                                  return PK_ERROR_bad_value;
                              *fin = PK_ENTITY_null;
                              const PK_BODY_t body = entity.body;
                              const TopoDS_Shape edge_shape = topol.shape;
                              const TopTools_IndexedMapOfShape& faces =
                                  std::get<pk::BodyData>(s.entities.find(body)->data).shapes_of(TopAbs_FACE);
                              // First means the order of the body's face map, then of the wires in
                              // the face, then along the wire. An edge that no face uses leaves
                              // the null tag set above, with success.
                              for (int i = 1; i <= faces.Extent(); ++i) {
                                  const TopoDS_Face& face = TopoDS::Face(faces(i));
                                  for (TopoDS_Iterator wires(face); wires.More(); wires.Next()) {
                                      for (BRepTools_WireExplorer edges(TopoDS::Wire(wires.Value()), face);
                                           edges.More(); edges.Next()) {
                                          // The edge is matched without regard to direction, but
                                          // the fin is made from the one met in the wire, whose
                                          // orientation PK_FIN_is_positive later reads.
                                          if (edges.Current().IsSame(edge_shape)) {
                                              *fin = s.entities.fin_tag(
                                                  body, s.entities.topol_tag(body, wires.Value()),
                                                  edges.Current());
                                              return PK_ERROR_no_errors;
                                          }
                                      }
                                  }
                              }
                              return PK_ERROR_no_errors;
                          });
}
