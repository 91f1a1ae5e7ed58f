// The session's entities by tag: geometry, bodies with their topology, attribute definitions and
// attributes.
#pragma once

#include <modeller/pk_error.h>
#include <modeller/pk_types.h>

#include <Geom2d_Curve.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <NCollection_DataMap.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>

#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <variant>
#include <vector>

namespace pk {

struct PointData {
    gp_Pnt position;
};

struct CurveData {
    Handle(Geom_Curve) curve; // of an SP-curve: its model-space image, parameterised as the (u, v) curve
    int dimension = 3;        // 2: a curve in a surface's parameter space, (u, v) as (x, y) with z 0
    bool rational = false;    // given with weights, even when they are all equal
    bool periodic = false;
    // An SP-curve: the (u, v) curve and the surface it lies in, with the tag it was embedded in.
    Handle(Geom2d_Curve) pcurve;
    Handle(Geom_Surface) surface;
    PK_SURF_t surface_tag = PK_ENTITY_null;
};

struct SurfData {
    Handle(Geom_Surface) surf;
    bool u_periodic = false; // B-surfaces: as they were made
    bool v_periodic = false;
};

struct TransfData {
    gp_Trsf trsf;
};

struct BodyData {
    TopoDS_Shape shape;
    // Tags of the sub-shapes that have been asked for, and of geometry taken from them.
    NCollection_DataMap<TopoDS_Shape, PK_ENTITY_t, TopTools_ShapeMapHasher> topol_tags;
    std::vector<PK_ENTITY_t> members;
    // Fins by loop, edge and the edge's orientation in the loop.
    std::map<std::tuple<PK_LOOP_t, PK_EDGE_t, int>, PK_FIN_t> fin_tags;
    // Sub-shapes of each kind in their fixed order; built when first asked.
    std::map<TopAbs_ShapeEnum, TopTools_IndexedMapOfShape> sub_shapes;
    // Built as a valid solid, oriented outwards, and not changed since: nothing to fix or find.
    bool sound = false;

    const TopTools_IndexedMapOfShape& shapes_of(TopAbs_ShapeEnum kind);
};

struct TopolData {
    TopoDS_Shape shape;              // a fin's: its edge, oriented as the loop uses it
    PK_GEOM_t geom = PK_ENTITY_null; // its surface, curve or point once asked
    PK_LOOP_t loop = PK_ENTITY_null; // a fin's loop
};

struct AttdefData {
    std::string name;
    std::vector<int> field_sizes; // number of doubles each field holds
    std::vector<PK_CLASS_t> owner_classes;
};

struct AttribData {
    PK_ATTDEF_t attdef = PK_ENTITY_null;
    std::vector<std::vector<double>> fields;
};

struct Entity {
    PK_CLASS_t cls = PK_CLASS_null;
    PK_BODY_t body = PK_ENTITY_null;    // topology and attached geometry: the body they belong to
    PK_ENTITY_t owner = PK_ENTITY_null; // attributes: what they are attached to
    std::vector<PK_ATTRIB_t> attribs;
    std::variant<PointData, CurveData, SurfData, TransfData, BodyData, TopolData, AttdefData, AttribData>
        data;
};

class EntityTable {
public:
    PK_ENTITY_t add(Entity entity);
    Entity* find(PK_ENTITY_t tag);
    const Entity* find(PK_ENTITY_t tag) const;

    // The entity's data of type T, or not_an_entity / wrong_class.
    template <class T> PK_ERROR_code_t get(PK_ENTITY_t tag, T*& data) {
        Entity* entity = find(tag);
        if (!entity)
            return PK_ERROR_not_an_entity;
        data = std::get_if<T>(&entity->data);
        return data ? PK_ERROR_no_errors : PK_ERROR_wrong_class;
    }

    // Removes the entity with its attributes, and a body with everything that belongs to it.
    void erase(PK_ENTITY_t tag);
    // Gives a body a new shape: its topology and their geometry and attributes are gone, the body's own
    // attributes stay.
    void replace_shape(PK_BODY_t body, const TopoDS_Shape& shape);
    void clear();

    // The tag of a body's sub-shape, made when first asked.
    PK_ENTITY_t topol_tag(PK_BODY_t body, const TopoDS_Shape& sub_shape);
    // The tag of the fin of a loop that uses the (oriented) edge, made when first asked.
    PK_FIN_t fin_tag(PK_BODY_t body, PK_LOOP_t loop, const TopoDS_Shape& oriented_edge);
    // Forgets a body's fins, which a new shape of the body no longer has.
    void drop_fins(PK_BODY_t body);
    // Adds the geometry of a body's face, edge or vertex, which it keeps from then on.
    PK_ENTITY_t attached_geom_tag(PK_ENTITY_t topol, Entity geometry);

private:
    void erase_one(PK_ENTITY_t tag);

    std::unordered_map<PK_ENTITY_t, Entity> entities_;
    PK_ENTITY_t next_tag_ = 1;
};

PK_CLASS_t topol_class(TopAbs_ShapeEnum kind);
PK_CLASS_t curve_class(const Handle(Geom_Curve) & curve);
PK_CLASS_t surf_class(const Handle(Geom_Surface) & surf);

} // namespace pk
