/*
 * Answers questions about the topology of stored bodies, from an edge's ends to a shell's sign,
 * and copies chosen faces out into a new sheet body. A query usually checks its output pointers,
 * resolves the tag with pk::get_topol to an entity and its shape, asks OpenCASCADE about that
 * shape, and turns the shapes it finds back into tags with topol_tag under the owning body. Where
 * the side a face or shell looks to matters, pk::as_held supplies the shape as the body holds it.
 */
#include "attributes.h"
#include "bodies.h"
#include "call.h"

#include <modeller/pk_topol.h>

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Vertex.hxx>

#include <set>

using pk::Session;

// An end without a vertex comes back as PK_ENTITY_null and is no error. On a closed edge both
// slots refer to the one vertex where it starts and ends.
PK_ERROR_code_t PK_EDGE_ask_vertices(PK_EDGE_t edge, PK_VERTEX_t vertices[2]) {
    return pk::run("PK_EDGE_ask_vertices", [&](Session& s) {
        if (!vertices)
            return PK_ERROR_bad_value;
        pk::Entity* entity = nullptr;
        pk::TopolData* topol = nullptr;
        if (PK_ERROR_code_t error = pk::get_topol(s, edge, PK_CLASS_edge, entity, topol))
            return error;
        // The edge's own direction is that of its curve.
        TopoDS_Vertex first, last;
        TopExp::Vertices(TopoDS::Edge(topol->shape.Oriented(TopAbs_FORWARD)), first, last);
        const PK_BODY_t body = entity->body;
        vertices[0] = first.IsNull() ? PK_ENTITY_null : s.entities.topol_tag(body, first);
        vertices[1] = last.IsNull() ? PK_ENTITY_null : s.entities.topol_tag(body, last);
        return PK_ERROR_no_errors;
    });
}

// Shapes link only downwards, from edge to vertex, so this goes through the edges of the whole
// body and tests both ends of each.
PK_ERROR_code_t PK_VERTEX_ask_oriented_edges(PK_VERTEX_t vertex, int* n_edges, PK_EDGE_t** edges,
                                             PK_LOGICAL_t** starts) {
    return pk::run("PK_VERTEX_ask_oriented_edges", [&](Session& s) {
        if (!starts)
            return PK_ERROR_bad_value;
        pk::Entity* entity = nullptr;
        pk::TopolData* topol = nullptr;
        if (PK_ERROR_code_t error = pk::get_topol(s, vertex, PK_CLASS_vertex, entity, topol))
            return error;
        const PK_BODY_t body = entity->body;
        const TopoDS_Shape at = topol->shape;
        const TopTools_IndexedMapOfShape& all =
            std::get<pk::BodyData>(s.entities.find(body)->data).shapes_of(TopAbs_EDGE);
        std::vector<PK_EDGE_t> found;
        std::vector<PK_LOGICAL_t> senses;
        for (int i = 1; i <= all.Extent(); ++i) {
            TopoDS_Vertex first, last;
            TopExp::Vertices(TopoDS::Edge(all(i).Oriented(TopAbs_FORWARD)), first, last);
            // A closed edge based at this vertex matches on both passes and is reported twice,
            // once as starting here and once as ending here. The two vectors grow together, so
            // entry k of one belongs to entry k of the other.
            for (const auto& [end, starts_here] :
                 {std::pair{first, PK_LOGICAL_true}, {last, PK_LOGICAL_false}}) {
                // IsSame ignores orientation, which it must: the last vertex of an edge comes back
                // REVERSED and would not be IsEqual to a forward one.
                if (!end.IsNull() && end.IsSame(at)) {
                    found.push_back(s.entities.topol_tag(body, all(i)));
                    senses.push_back(starts_here);
                }
            }
        }
        if (PK_ERROR_code_t error = pk::give_array(senses, n_edges, starts))
            return error;
        return pk::give_array(found, n_edges, edges);
    });
}

PK_ERROR_code_t PK_EDGE_ask_oriented_curve(PK_EDGE_t edge, PK_CURVE_t* curve, PK_LOGICAL_t* orientation) {
    if (!orientation)
        return PK_ERROR_bad_value;
    const PK_ERROR_code_t error = PK_EDGE_ask_curve(edge, curve);
    if (error == PK_ERROR_no_errors)
        *orientation = PK_LOGICAL_true; // edges run the way their curves do
    return error;
}

PK_ERROR_code_t PK_SHELL_find_sign(PK_SHELL_t shell, PK_SHELL_sign_t* sign) {
    return pk::run("PK_SHELL_find_sign", [&](Session& s) {
        if (!sign)
            return PK_ERROR_bad_value;
        pk::Entity* entity = nullptr;
        pk::TopolData* topol = nullptr;
        if (PK_ERROR_code_t error = pk::get_topol(s, shell, PK_CLASS_shell, entity, topol))
            return error;
        const pk::BodyData& body = std::get<pk::BodyData>(s.entities.find(entity->body)->data);
        if (body.sound) {
            *sign = PK_SHELL_sign_positive_c; // its only shell, oriented outwards when it was built
            return PK_ERROR_no_errors;
        }
        // The shell as its body holds it, and the volume its faces enclose, signed by the way they look.
        const TopoDS_Shape held = pk::as_held(body, topol->shape);
        if (!BRep_Tool::IsClosed(held)) {
            *sign = PK_SHELL_sign_open_c;
            return PK_ERROR_no_errors;
        }
        GProp_GProps volume;
        // Outward-looking faces add up to a positive volume: a cube of side 2 gives 8, and the
        // same cube with its faces turned inwards gives -8. A volume of exactly zero counts as
        // positive.
        BRepGProp::VolumeProperties(held, volume);
        *sign = volume.Mass() < 0.0 ? PK_SHELL_sign_negative_c : PK_SHELL_sign_positive_c;
        return PK_ERROR_no_errors;
    });
}

PK_ERROR_code_t PK_FACE_ask_oriented_surf(PK_FACE_t face, PK_SURF_t* surf, PK_LOGICAL_t* orientation) {
    if (!orientation)
        return PK_ERROR_bad_value;
    // This call also proves that the tag names a face, which the lookups below depend on: they
    // dereference the entity and take its TopolData without a test.
    const PK_ERROR_code_t error = PK_FACE_ask_surf(face, surf);
    if (error != PK_ERROR_no_errors)
        return error;
    return pk::run("PK_FACE_ask_oriented_surf", [&](Session& s) {
        // The face as its body holds it: a reversed face looks against its surface's normal.
        const pk::Entity& entity = *s.entities.find(face);
        const TopoDS_Shape held = pk::as_held(std::get<pk::BodyData>(s.entities.find(entity.body)->data),
                                              std::get<pk::TopolData>(entity.data).shape);
        *orientation = held.Orientation() == TopAbs_REVERSED ? PK_LOGICAL_false : PK_LOGICAL_true;
        return PK_ERROR_no_errors;
    });
}

PK_ERROR_code_t PK_FACE_find_uvbox(PK_FACE_t face, PK_UVBOX_t* uvbox) {
    return pk::run("PK_FACE_find_uvbox", [&](Session& s) {
        if (!uvbox)
            return PK_ERROR_bad_value;
        pk::Entity* entity = nullptr;
        pk::TopolData* topol = nullptr;
        if (PK_ERROR_code_t error = pk::get_topol(s, face, PK_CLASS_face, entity, topol))
            return error;
        double u0, u1, v0, v1;
        // The bounds are those of the face's trimmed region, not of its whole surface. They are
        // stored low corner first: u from 0 to 2 and v from 1 to 3 give 0, 1, 2, 3.
        BRepTools::UVBounds(TopoDS::Face(topol->shape), u0, u1, v0, v1);
        *uvbox = {{u0, v0, u1, v1}};
        return PK_ERROR_no_errors;
    });
}

PK_ERROR_code_t PK_FACE_ask_edges(PK_FACE_t face, int* n_edges, PK_EDGE_t** edges) {
    return pk::run("PK_FACE_ask_edges", [&](Session& s) {
        pk::Entity* entity = nullptr;
        pk::TopolData* topol = nullptr;
        if (PK_ERROR_code_t error = pk::get_topol(s, face, PK_CLASS_face, entity, topol))
            return error;
        TopTools_IndexedMapOfShape shapes;
        // The map takes a shape once whatever its orientation, so the seam of a cylinder, which
        // its loop runs along twice, gives a single tag.
        TopExp::MapShapes(topol->shape, TopAbs_EDGE, shapes);
        std::vector<PK_EDGE_t> tags;
        const PK_BODY_t body = entity->body;
        for (int i = 1; i <= shapes.Extent(); ++i)
            tags.push_back(s.entities.topol_tag(body, shapes(i)));
        return pk::give_array(tags, n_edges, edges);
    });
}

PK_ERROR_code_t PK_FACE_make_sheet_body(int n_faces, const PK_FACE_t* faces, PK_BODY_t* body) {
    return pk::run("PK_FACE_make_sheet_body", [&](Session& s) {
        if (n_faces < 1 || !faces || !body)
            return PK_ERROR_bad_value;
        PK_BODY_t from = PK_ENTITY_null;
        std::set<PK_FACE_t> distinct;
        BRep_Builder builder;
        TopoDS_Shell shell;
        builder.MakeShell(shell);
        for (int i = 0; i < n_faces; ++i) {
            pk::Entity* entity = nullptr;
            pk::TopolData* topol = nullptr;
            if (PK_ERROR_code_t error = pk::get_topol(s, faces[i], PK_CLASS_face, entity, topol))
                return error;
            // Faces must come from one body and not repeat; the first face sets from, and insert
            // reports a tag seen before. The tags 5, 7, 5 are refused at the third entry.
            if ((from != PK_ENTITY_null && entity->body != from) || !distinct.insert(faces[i]).second)
                return PK_ERROR_bad_value;
            from = entity->body;
            builder.Add(shell, topol->shape);
        }
        // One face is a sheet of its own; several share the edges they shared in their body.
        const TopoDS_Shape picked = n_faces == 1 ? TopoDS_Iterator(shell).Value() : TopoDS_Shape(shell);
        // The copy gives the new body topology and geometry of its own, so that changing one body
        // leaves the other alone.
        BRepBuilderAPI_Copy copier(picked);
        *body = pk::add_body(s, copier.Shape());
        // The faces keep their attributes, as do their edges and vertices.
        TopTools_IndexedMapOfShape kept;
        TopExp::MapShapes(picked, kept);
        // Attributes hang on the shapes of the source body, so they are matched against picked and
        // then carried over through the copier, which knows the copy of each original shape.
        for (const auto& attrib : pk::topology_attribs(s, from)) {
            if (kept.Contains(attrib.shape))
                pk::attach_to_shape(s, *body, copier.ModifiedShape(attrib.shape), attrib);
        }
        return PK_ERROR_no_errors;
    });
}
