// Where an edge runs on its curve, and the box and area of a body or a piece of its topology.
#include "bodies.h"
#include "call.h"
#include "mass_props.h"

#include <modeller/pk.h>

#include <BRepBndLib.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <TopoDS.hxx>

using pk::Session;

namespace pk {
namespace {

// The shape behind a body or one of its faces, edges or vertices.
PK_ERROR_code_t shape_of(Session& s, PK_ENTITY_t tag, TopoDS_Shape* shape) {
    Entity* entity = s.entities.find(tag);
    if (!entity)
        return PK_ERROR_not_an_entity;
    if (const auto* body = std::get_if<BodyData>(&entity->data)) {
        *shape = body->shape;
        return PK_ERROR_no_errors;
    }
    // Loops, shells and fins are held as TopolData too, so they are accepted here besides faces,
    // edges and vertices. Free points, curves and surfaces fall through to PK_ERROR_wrong_class.
    if (const auto* topol = std::get_if<TopolData>(&entity->data)) {
        *shape = topol->shape;
        return PK_ERROR_no_errors;
    }
    return PK_ERROR_wrong_class;
}

} // namespace
} // namespace pk

PK_ERROR_code_t PK_EDGE_find_interval(PK_EDGE_t edge, PK_INTERVAL_t* interval) {
    return pk::run("PK_EDGE_find_interval", [&](Session& s) {
        if (!interval)
            return PK_ERROR_bad_value;
        pk::Entity* entity = nullptr;
        pk::TopolData* topol = nullptr;
        if (PK_ERROR_code_t error = pk::get_topol(s, edge, PK_CLASS_edge, entity, topol))
            return error;
        // The bounds filled in below are parameters on the underlying curve and do not swap when
        // the edge is reversed, so first remains the lower one.
        double first = 0.0, last = 0.0;
        if (BRep_Tool::Curve(TopoDS::Edge(topol->shape), first, last).IsNull())
            return PK_ERROR_bad_topology; // a degenerate edge runs on no curve
        *interval = {{first, last}};
        return PK_ERROR_no_errors;
    });
}

PK_ERROR_code_t PK_EDGE_propagate_orientation(PK_EDGE_t edge) {
    return pk::run("PK_EDGE_propagate_orientation", [&](Session& s) {
        pk::Entity* entity = nullptr;
        pk::TopolData* topol = nullptr;
        return pk::get_topol(s, edge, PK_CLASS_edge, entity, topol);
    });
}

// Adds up the areas of the listed shapes. An empty list is valid, may come with a null array, and
// gives 0. Tags are not compared with each other, so a face of area 6 listed twice contributes 12.
PK_ERROR_code_t PK_TOPOL_eval_area(int n_topols, const PK_TOPOL_t* topols, double* area) {
    return pk::run("PK_TOPOL_eval_area", [&](Session& s) {
        if (n_topols < 0 || (n_topols > 0 && !topols) || !area)
            return PK_ERROR_bad_value;
        double total = 0.0;
        for (int i = 0; i < n_topols; ++i) {
            TopoDS_Shape shape;
            // One bad tag ends the whole call. The sum is kept in a local until the loop is done,
            // so area is not written with a partial total.
            if (PK_ERROR_code_t error = pk::shape_of(s, topols[i], &shape))
                return error;
            total += pk::area_of(shape);
        }
        *area = total;
        return PK_ERROR_no_errors;
    });
}

PK_ERROR_code_t PK_TOPOL_find_box(PK_TOPOL_t topol, PK_BOX_t* box) {
    return pk::run("PK_TOPOL_find_box", [&](Session& s) {
        if (!box)
            return PK_ERROR_bad_value;
        TopoDS_Shape shape;
        if (PK_ERROR_code_t error = pk::shape_of(s, topol, &shape))
            return error;
        Bnd_Box bounds;
        // The two false flags make the box come from the exact geometry, not from a stored
        // triangulation, and keep it from being widened by the tolerances of the shape's faces,
        // edges and vertices.
        BRepBndLib::AddOptimal(shape, bounds, Standard_False, Standard_False);
        // A shape without geometry leaves the box void, and Get throws on a void box, so this test
        // must come before it.
        if (bounds.IsVoid())
            return PK_ERROR_bad_topology;
        // Get fills the three minima first and then the three maxima: coord[0] to coord[2] are the
        // low corner and coord[3] to coord[5] the high one.
        bounds.Get(box->coord[0], box->coord[1], box->coord[2], box->coord[3], box->coord[4], box->coord[5]);
        return PK_ERROR_no_errors;
    });
}
