/*
 * Reports the class of an entity, copies it or deletes it, whatever its kind, by looking the tag
 * up in the session's table and branching on the data held there. A body is copied by duplicating
 * its shape and putting its attributes on the duplicate; points, curves, surfaces and
 * transformations are copied as single entities. Deletion goes over its list twice, first to check
 * and then to erase.
 */
#include "attributes.h"
#include "bodies.h"
#include "call.h"

#include <modeller/pk_entity.h>

#include <BRepBuilderAPI_Copy.hxx>

using pk::Session;

PK_ERROR_code_t PK_ENTITY_ask_class(PK_ENTITY_t entity, PK_CLASS_t* entity_class) {
    return pk::run("PK_ENTITY_ask_class", [&](Session& s) {
        if (!entity_class)
            return PK_ERROR_bad_value;
        const pk::Entity* found = s.entities.find(entity);
        if (!found)
            return PK_ERROR_not_an_entity;
        *entity_class = found->cls;
        return PK_ERROR_no_errors;
    });
}

PK_ERROR_code_t PK_ENTITY_copy(PK_ENTITY_t entity, PK_ENTITY_t* copy) {
    return pk::run("PK_ENTITY_copy", [&](Session& s) {
        if (!copy)
            return PK_ERROR_bad_value;
        const pk::Entity* found = s.entities.find(entity);
        if (!found)
            return PK_ERROR_not_an_entity;
        if (const auto* body = std::get_if<pk::BodyData>(&found->data)) {
            // A copy has the same structure, so the attributes find their owners by place.
            const auto attribs = pk::collect_body_attribs(s, entity);
            *copy = pk::add_body(s, BRepBuilderAPI_Copy(body->shape).Shape());
            // The attributes can be applied only now, because they need the tag that add_body gave
            // the new body.
            pk::apply_body_attribs(s, *copy, attribs);
            return PK_ERROR_no_errors;
        }
        pk::Entity made;
        // Only the class and the data go across. The source's owning body and attributes are not
        // taken over, even when the geometry is attached to a body.
        made.cls = found->cls;
        if (const auto* point = std::get_if<pk::PointData>(&found->data)) {
            made.data = *point;
        } else if (const auto* curve = std::get_if<pk::CurveData>(&found->data)) {
            // Copying the struct alone would share the curve object, so the curve is duplicated
            // next. The surface handle stays shared, which keeps the identity test in
            // PK_SPCURVE_ask working for the copy.
            pk::CurveData copied = *curve;
            copied.curve = Handle(Geom_Curve)::DownCast(curve->curve->Copy());
            made.data = std::move(copied);
        } else if (const auto* surf = std::get_if<pk::SurfData>(&found->data)) {
            made.data = pk::SurfData{Handle(Geom_Surface)::DownCast(surf->surf->Copy())};
        } else if (const auto* transf = std::get_if<pk::TransfData>(&found->data)) {
            made.data = *transf;
        } else {
            // Faces, edges, fins and other pieces of a body end here: they can be copied only as
            // part of their whole body.
            return PK_ERROR_wrong_class;
        }
        *copy = s.entities.add(std::move(made));
        return PK_ERROR_no_errors;
    });
}

PK_ERROR_code_t PK_ENTITY_delete(int n_entities, const PK_ENTITY_t* entities) {
    return pk::run("PK_ENTITY_delete", [&](Session& s) {
        if (n_entities < 0 || (n_entities > 0 && !entities))
            return PK_ERROR_bad_value;
        // All or nothing: every tag is checked before any is deleted.
        for (int i = 0; i < n_entities; ++i) {
            const pk::Entity* found = s.entities.find(entities[i]);
            if (!found)
                return PK_ERROR_not_an_entity;
            // Anything that belongs to a body goes only with that body, and attribute definitions
            // are not deleted through this call.
            if (found->body != PK_ENTITY_null || found->cls == PK_CLASS_attdef)
                return PK_ERROR_not_free;
        }
        // erase ignores a tag that is already gone, so a tag listed twice, or an attribute that
        // went with its owner earlier in the list, does no harm.
        for (int i = 0; i < n_entities; ++i)
            s.entities.erase(entities[i]);
        return PK_ERROR_no_errors;
    });
}
