/*
 * Implements calls that act on a whole body, each resolving the body's tag before anything else is
 * done to it. Moving and reversing keep the structure, so they go through reshape_body and the
 * topology keeps its tags. Merging redundant topology changes the structure, so it goes through
 * replace_shape, and attributes are carried over by the merge's history.
 */
#include "attributes.h"
#include "bodies.h"
#include "call.h"
#include "moved_face.h"
#include "transf.h"

#include <modeller/pk_topol.h>

#include <BRepBuilderAPI_Transform.hxx>
#include <BRepTools_History.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>

#include <cmath>
#include <optional>

using pk::Session;

PK_ERROR_code_t PK_BODY_transform(PK_BODY_t body, PK_TRANSF_t transf, double tolerance) {
    return pk::run("PK_BODY_transform", [&](Session& s) {
        // Zero is accepted; NaN fails the negated comparison and infinity the second test.
        if (!(tolerance >= 0.0) || !std::isfinite(tolerance))
            return PK_ERROR_bad_value;
        pk::BodyData* data = nullptr;
        if (PK_ERROR_code_t error = s.entities.get(body, data))
            return error;
        gp_Trsf trsf;
        if (PK_ERROR_code_t error = pk::get_transf(s, transf, &trsf))
            return error;
        // A lone face (a trimmed sheet) is copied without the general transformation's bookkeeping.
        const std::optional<TopoDS_Shape> moved = pk::moved_face(data->shape, trsf);
        // The last argument asks for copied geometry, so the curves and surfaces of the old shape
        // are not altered by the move.
        pk::reshape_body(s, body,
                         moved ? *moved : BRepBuilderAPI_Transform(data->shape, trsf, Standard_True).Shape());
        return PK_ERROR_no_errors;
    });
}

PK_ERROR_code_t PK_BODY_reverse_orientation(PK_BODY_t body) {
    return pk::run("PK_BODY_reverse_orientation", [&](Session& s) {
        pk::BodyData* data = nullptr;
        if (PK_ERROR_code_t error = s.entities.get(body, data))
            return error;
        pk::reshape_body(s, body, data->shape.Reversed());
        return PK_ERROR_no_errors;
    });
}

PK_ERROR_code_t PK_BODY_simplify_geom(PK_BODY_t body, PK_LOGICAL_t /*update*/) {
    return pk::run("PK_BODY_simplify_geom", [&](Session& s) {
        pk::BodyData* data = nullptr;
        return s.entities.get(body, data);
    });
}

PK_ERROR_code_t PK_TOPOL_delete_redundant(PK_TOPOL_t body) {
    return pk::run("PK_TOPOL_delete_redundant", [&](Session& s) {
        pk::BodyData* data = nullptr;
        if (PK_ERROR_code_t error = s.entities.get(body, data))
            return error;
        // The three flags merge edges, merge faces and join B-spline pieces.
        ShapeUpgrade_UnifySameDomain unify(data->shape, Standard_True, Standard_True, Standard_True);
        unify.Build();
        const Handle(BRepTools_History) history = unify.History();
        // Attributes are collected before the shape is replaced, because the history is asked
        // about the old sub-shapes they sit on.
        const auto attribs = pk::topology_attribs(s, body);
        s.entities.replace_shape(body, unify.Shape());
        // Attributes follow their topology into what it became; a merge keeps the last one.
        for (const auto& attrib : attribs) {
            if (history->IsRemoved(attrib.shape))
                continue;
            const TopTools_ListOfShape& modified = history->Modified(attrib.shape);
            // An empty list here means the sub-shape was neither removed nor changed, so it is
            // still found under its old shape.
            if (modified.IsEmpty())
                pk::attach_to_shape(s, body, attrib.shape, attrib);
            for (const TopoDS_Shape& into : modified)
                pk::attach_to_shape(s, body, into, attrib);
        }
        return PK_ERROR_no_errors;
    });
}
