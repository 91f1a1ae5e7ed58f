/*
 * Keeps the session's entities under integer tags and ties each body to the tags given out for its
 * parts. Topology and fin tags are made on first request and remembered in BodyData, so asking
 * again gives the same tag until replace_shape, or drop_fins for fins, forgets it. Tags for
 * sub-shapes, fins and attached geometry are also listed in the body's members, and erase and
 * replace_shape use that list to remove them. The functions at the end translate shape kinds and
 * geometry types into classes.
 */
#include "entity_table.h"

#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TopExp.hxx>

#include <algorithm>

namespace pk {

// The map for a kind is built on first use and kept, even if it is empty. It describes the current
// shape only, so replace_shape has to clear the cache.
const TopTools_IndexedMapOfShape& BodyData::shapes_of(TopAbs_ShapeEnum kind) {
    auto [it, made] = sub_shapes.try_emplace(kind);
    if (made)
        TopExp::MapShapes(shape, kind, it->second);
    return it->second;
}

PK_ENTITY_t EntityTable::add(Entity entity) {
    // Tags only count upwards and are not reused after an erase, so an old tag finds nothing
    // instead of a different entity. Only clear starts the count again.
    const PK_ENTITY_t tag = next_tag_++;
    entities_.emplace(tag, std::move(entity));
    return tag;
}

Entity* EntityTable::find(PK_ENTITY_t tag) {
    auto it = entities_.find(tag);
    return it == entities_.end() ? nullptr : &it->second;
}

const Entity* EntityTable::find(PK_ENTITY_t tag) const {
    auto it = entities_.find(tag);
    return it == entities_.end() ? nullptr : &it->second;
}

void EntityTable::erase(PK_ENTITY_t tag) {
    Entity* entity = find(tag);
    if (!entity)
        return;
    // An attribute is also listed by its owner, so it is taken off that list first; otherwise the
    // owner would keep a tag that no longer exists.
    if (entity->cls == PK_CLASS_attrib) {
        if (Entity* owner = find(entity->owner))
            std::erase(owner->attribs, tag);
    }
    if (auto* body = std::get_if<BodyData>(&entity->data)) {
        // The members go before the body because the list lives inside the body's own entry.
        // erase_one does not change the list, so looping over it here is sound.
        for (PK_ENTITY_t member : body->members)
            erase_one(member);
    }
    erase_one(tag);
}

// Gives a body new geometry under its old tag. The body's entry and its own attributes survive,
// while the tags of its former parts stop working. The tag must name a body: the lookup is
// dereferenced without a test.
void EntityTable::replace_shape(PK_BODY_t body_tag, const TopoDS_Shape& shape) {
    BodyData& body = std::get<BodyData>(find(body_tag)->data);
    for (PK_ENTITY_t member : body.members)
        erase_one(member);
    // All of these describe the old shape and are emptied together; a leftover entry in topol_tags
    // or fin_tags would hand out a tag that has just been erased.
    body.members.clear();
    body.topol_tags.Clear();
    body.fin_tags.clear();
    body.sub_shapes.clear();
    body.sound = false;
    body.shape = shape;
}

void EntityTable::erase_one(PK_ENTITY_t tag) {
    Entity* entity = find(tag);
    if (!entity)
        return;
    // Attributes go with the entity that carries them. They are not unlinked one by one, since the
    // list itself disappears on the next step.
    for (PK_ATTRIB_t attrib : entity->attribs)
        entities_.erase(attrib);
    entities_.erase(tag);
}

void EntityTable::clear() {
    entities_.clear();
    // Numbering restarts, so a tag kept from before the clear may later name an unrelated entity.
    next_tag_ = 1;
}

PK_ENTITY_t EntityTable::topol_tag(PK_BODY_t body_tag, const TopoDS_Shape& sub_shape) {
    BodyData& body = std::get<BodyData>(find(body_tag)->data);
    // A known sub-shape returns its earlier tag; without this lookup every query would add another
    // entity for the same face or edge.
    if (const PK_ENTITY_t* known = body.topol_tags.Seek(sub_shape))
        return *known;
    Entity topol;
    topol.cls = topol_class(sub_shape.ShapeType());
    topol.body = body_tag;
    topol.data = TopolData{sub_shape};
    const PK_ENTITY_t tag = add(std::move(topol)); // references into the table stay valid
    body.topol_tags.Bind(sub_shape, tag);
    body.members.push_back(tag);
    return tag;
}

PK_FIN_t EntityTable::fin_tag(PK_BODY_t body_tag, PK_LOOP_t loop, const TopoDS_Shape& oriented_edge) {
    const PK_EDGE_t edge = topol_tag(body_tag, oriented_edge);
    BodyData& body = std::get<BodyData>(find(body_tag)->data);
    // Orientation is part of the key because one loop can use an edge twice, as at the seam of a
    // cylinder: once forward and once reversed, giving two fins.
    const auto key = std::make_tuple(loop, edge, static_cast<int>(oriented_edge.Orientation()));
    if (auto known = body.fin_tags.find(key); known != body.fin_tags.end())
        return known->second;
    Entity fin;
    fin.cls = PK_CLASS_fin;
    fin.body = body_tag;
    fin.data = TopolData{oriented_edge, PK_ENTITY_null, loop};
    const PK_FIN_t tag = add(std::move(fin));
    body.fin_tags.emplace(key, tag);
    body.members.push_back(tag);
    return tag;
}

void EntityTable::drop_fins(PK_BODY_t body_tag) {
    BodyData& body = std::get<BodyData>(find(body_tag)->data);
    // Only the entities and the member list change inside the loop; fin_tags is emptied
    // afterwards, since removing its entries here would upset the iteration. Edge and loop tags
    // stay valid.
    for (const auto& [key, fin] : body.fin_tags) {
        erase_one(fin);
        std::erase(body.members, fin);
    }
    body.fin_tags.clear();
}

PK_ENTITY_t EntityTable::attached_geom_tag(PK_ENTITY_t topol_tag, Entity geometry) {
    Entity& topol = *find(topol_tag);
    auto& data = std::get<TopolData>(topol.data);
    // Taking the owner's body marks the geometry as not free, so PK_ENTITY_delete refuses it, and
    // the members entry below makes it go when the body does. The topology entity must itself
    // belong to a body.
    geometry.body = topol.body;
    const PK_ENTITY_t tag = add(std::move(geometry));
    data.geom = tag;
    std::get<BodyData>(find(topol.body)->data).members.push_back(tag);
    return tag;
}

PK_CLASS_t topol_class(TopAbs_ShapeEnum kind) {
    switch (kind) {
    case TopAbs_VERTEX:
        return PK_CLASS_vertex;
    case TopAbs_EDGE:
        return PK_CLASS_edge;
    case TopAbs_WIRE:
        return PK_CLASS_loop;
    case TopAbs_FACE:
        return PK_CLASS_face;
    case TopAbs_SHELL:
        return PK_CLASS_shell;
    case TopAbs_SOLID:
        return PK_CLASS_region;
    default:
        // Compounds and other kinds not named above count as bodies, while a single solid counts
        // as a region.
        return PK_CLASS_body;
    }
}

namespace {

struct ClassOf {
    Handle(Standard_Type) type;
    PK_CLASS_t cls;
};

// Returns the class of the first entry whose type the geometry is or derives from, so order would
// matter if one listed type derived from another. The handle must not be null. A type outside the
// table gives PK_CLASS_null.
template <class Geometry, class Table>
PK_CLASS_t class_by_type(const Geometry& geometry, const Table& table) {
    for (const auto& entry : table) {
        if (geometry->IsKind(entry.type))
            return entry.cls;
    }
    return PK_CLASS_null;
}

} // namespace

PK_CLASS_t curve_class(const Handle(Geom_Curve) & curve) {
    // The table is built once, on the first call. A parabola, for example, matches no entry and
    // gets PK_CLASS_null.
    static const ClassOf table[] = {
        {STANDARD_TYPE(Geom_Line), PK_CLASS_line},
        {STANDARD_TYPE(Geom_Circle), PK_CLASS_circle},
        {STANDARD_TYPE(Geom_Ellipse), PK_CLASS_ellipse},
        {STANDARD_TYPE(Geom_BSplineCurve), PK_CLASS_bcurve},
        {STANDARD_TYPE(Geom_TrimmedCurve), PK_CLASS_trcurve},
    };
    return class_by_type(curve, table);
}

PK_CLASS_t surf_class(const Handle(Geom_Surface) & surf) {
    static const ClassOf table[] = {
        {STANDARD_TYPE(Geom_Plane), PK_CLASS_plane},
        {STANDARD_TYPE(Geom_CylindricalSurface), PK_CLASS_cyl},
        {STANDARD_TYPE(Geom_ConicalSurface), PK_CLASS_cone},
        {STANDARD_TYPE(Geom_SphericalSurface), PK_CLASS_sphere},
        {STANDARD_TYPE(Geom_ToroidalSurface), PK_CLASS_torus},
        {STANDARD_TYPE(Geom_BSplineSurface), PK_CLASS_bsurf},
        {STANDARD_TYPE(Geom_OffsetSurface), PK_CLASS_offset},
        {STANDARD_TYPE(Geom_SurfaceOfRevolution), PK_CLASS_spun},
        {STANDARD_TYPE(Geom_SurfaceOfLinearExtrusion), PK_CLASS_swept},
    };
    // A rectangular trimmed surface has no entry of its own, so it yields PK_CLASS_null whatever
    // surface it trims.
    return class_by_type(surf, table);
}

} // namespace pk
