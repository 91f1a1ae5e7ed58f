/*
 * Keeps attributes as entities of their own, linked both ways: the owner lists the attribute's
 * tag, and the attribute holds the tags of its owner and its definition. An attribute starts with
 * empty fields from attach_attrib and is filled field by field through set_field, which holds each
 * value list to the size in the definition. To move attributes to another body of the same shape,
 * they are collected by definition name and sub-shape index, checked with body_attribs_fit and
 * then applied. Within a session, topology_attribs and attach_to_shape carry them by sub-shape
 * instead. The PK functions at the end do their work inside pk::run.
 */
#include "attributes.h"
#include "call.h"

#include <modeller/pk_attrib.h>

#include <algorithm>

namespace pk {

// Enters the colour definition in the entity table, for its tag, and in the name map, for
// find_attdef.
void add_system_attdefs(Session& session) {
    Entity colour;
    colour.cls = PK_CLASS_attdef;
    // One field of three doubles. The classes listed are the only owners attach_attrib accepts, so
    // a colour on a vertex or a loop answers PK_ERROR_wrong_class.
    colour.data = AttdefData{PK_ATTDEF_colour_name,
                             {3},
                             {PK_CLASS_body, PK_CLASS_region, PK_CLASS_shell, PK_CLASS_face, PK_CLASS_edge}};
    session.attdefs[PK_ATTDEF_colour_name] = session.entities.add(std::move(colour));
}

// An unknown name is no error: PK_ATTDEF_find passes the null tag on with PK_ERROR_no_errors, so
// its caller has to test the tag.
PK_ATTDEF_t find_attdef(const Session& session, std::string_view name) {
    auto it = session.attdefs.find(name);
    return it == session.attdefs.end() ? PK_ENTITY_null : it->second;
}

// Definition, owner and owner class are checked before anything changes, so a refused call leaves
// the attribute the owner already had.
PK_ERROR_code_t attach_attrib(EntityTable& entities, PK_ENTITY_t owner_tag, PK_ATTDEF_t attdef_tag,
                              PK_ATTRIB_t* attrib) {
    AttdefData* attdef = nullptr;
    if (PK_ERROR_code_t error = entities.get(attdef_tag, attdef))
        return error;
    Entity* owner = entities.find(owner_tag);
    if (!owner)
        return PK_ERROR_not_an_entity;
    if (std::find(attdef->owner_classes.begin(), attdef->owner_classes.end(), owner->cls) ==
        attdef->owner_classes.end())
        return PK_ERROR_wrong_class;
    // An owner has at most one attribute per definition. Each tag in the list must name a live
    // attribute, as the lookup is used without a test.
    const auto old = std::find_if(owner->attribs.begin(), owner->attribs.end(), [&](PK_ATTRIB_t tag) {
        return std::get<AttribData>(entities.find(tag)->data).attdef == attdef_tag;
    });
    if (old != owner->attribs.end())
        entities.erase(*old);
    // The pointers to the owner and the definition were taken before the erase and are used again
    // below, so the table must keep the other entities in place when one is added or erased.
    Entity made;
    made.cls = PK_CLASS_attrib;
    made.owner = owner_tag;
    // One empty vector per field, not zeros: a new colour has one field holding no values until
    // set_field gives it three.
    made.data = AttribData{attdef_tag, std::vector<std::vector<double>>(attdef->field_sizes.size())};
    *attrib = entities.add(std::move(made));
    owner->attribs.push_back(*attrib);
    return PK_ERROR_no_errors;
}

// Replaces the whole field or nothing. For a colour, field 0 with three values is accepted; field
// 1, or two or four values, answers PK_ERROR_bad_field and the old values stay.
PK_ERROR_code_t set_field(EntityTable& entities, PK_ATTRIB_t attrib_tag, int field,
                          std::vector<double> values) {
    AttribData* attrib = nullptr;
    if (PK_ERROR_code_t error = entities.get(attrib_tag, attrib))
        return error;
    const auto& sizes = std::get<AttdefData>(entities.find(attrib->attdef)->data).field_sizes;
    // The range is tested first, so sizes[field] is read only for a field that exists.
    if (field < 0 || field >= static_cast<int>(sizes.size()) ||
        values.size() != static_cast<size_t>(sizes[field]))
        return PK_ERROR_bad_field;
    attrib->fields[field] = std::move(values);
    return PK_ERROR_no_errors;
}

// Definitions are recorded by name rather than tag, so the list still makes sense in a session
// that numbers its entities otherwise. The body's own attributes come first, with index 0.
std::vector<BodyAttrib> collect_body_attribs(Session& s, PK_BODY_t body_tag) {
    std::vector<BodyAttrib> attribs;
    auto add_of = [&](PK_ENTITY_t owner, PK_CLASS_t owner_class, int owner_index) {
        for (PK_ATTRIB_t tag : s.entities.find(owner)->attribs) {
            const auto& attrib = std::get<AttribData>(s.entities.find(tag)->data);
            const auto& attdef = std::get<AttdefData>(s.entities.find(attrib.attdef)->data);
            attribs.push_back({owner_class, owner_index, attdef.name, attrib.fields});
        }
    };
    add_of(body_tag, PK_CLASS_body, 0);
    BodyData& body = std::get<BodyData>(s.entities.find(body_tag)->data);
    for (const PK_ENTITY_t member : body.members) {
        const Entity& entity = *s.entities.find(member);
        const auto* topol = std::get_if<TopolData>(&entity.data);
        // Members without topology data are passed over, and those without attributes cost no
        // index search.
        if (!topol || entity.attribs.empty())
            continue;
        // The index is the place in the body's map of that kind of shape, counted from 1. A colour
        // on the third face in the map is stored with 3, and apply_body_attribs asks the new
        // body's map for entry 3.
        add_of(member, entity.cls, body.shapes_of(*owner_kind(entity.cls)).FindIndex(topol->shape));
    }
    return attribs;
}

// To be asked before apply_body_attribs, which does not look at what set_field answers: values of
// a wrong size would leave the field empty without notice.
bool body_attribs_fit(const Session& s, const std::vector<BodyAttrib>& attribs) {
    for (const auto& attrib : attribs) {
        auto found = s.attdefs.find(attrib.attdef);
        if (found == s.attdefs.end())
            return false;
        const auto& sizes = std::get<AttdefData>(s.entities.find(found->second)->data).field_sizes;
        // The counts must agree before the loop below, which indexes attrib.fields by the
        // definition's fields. An attribute whose colour was never set fails there, as 0 values
        // are not 3.
        if (attrib.fields.size() != sizes.size())
            return false;
        for (size_t f = 0; f < sizes.size(); ++f) {
            if (attrib.fields[f].size() != static_cast<size_t>(sizes[f]))
                return false;
        }
    }
    return true;
}

void apply_body_attribs(Session& s, PK_BODY_t body_tag, const std::vector<BodyAttrib>& attribs) {
    for (const auto& attrib : attribs) {
        PK_ENTITY_t owner = body_tag;
        if (attrib.owner_class != PK_CLASS_body) {
            BodyData& body = std::get<BodyData>(s.entities.find(body_tag)->data);
            // Turns the stored index back into a sub-shape of this body, and that into the tag of
            // its entity.
            owner = s.entities.topol_tag(body_tag,
                                         body.shapes_of(*owner_kind(attrib.owner_class))(attrib.owner_index));
        }
        PK_ATTRIB_t made = PK_ENTITY_null;
        // One refused attribute, such as one of a class its definition does not allow, is skipped
        // and the rest are still attached.
        if (attach_attrib(s.entities, owner, find_attdef(s, attrib.attdef), &made) != PK_ERROR_no_errors)
            continue;
        for (size_t f = 0; f < attrib.fields.size(); ++f)
            set_field(s.entities, made, static_cast<int>(f), attrib.fields[f]);
    }
}

// Shapes and fields are copied out, so the list can outlive the entities it was read from. Only
// members are walked: attributes on the body itself are not included. Definitions are kept by tag,
// which ties the list to this session.
std::vector<ShapeAttrib> topology_attribs(Session& s, PK_BODY_t body_tag) {
    std::vector<ShapeAttrib> found;
    for (PK_ENTITY_t member : std::get<BodyData>(s.entities.find(body_tag)->data).members) {
        const Entity& entity = *s.entities.find(member);
        const auto* topol = std::get_if<TopolData>(&entity.data);
        if (!topol)
            continue;
        for (PK_ATTRIB_t tag : entity.attribs) {
            const auto& attrib = std::get<AttribData>(s.entities.find(tag)->data);
            found.push_back({topol->shape, attrib.attdef, attrib.fields});
        }
    }
    return found;
}

void attach_to_shape(Session& s, PK_BODY_t body, const TopoDS_Shape& sub_shape, const ShapeAttrib& attrib) {
    // sub_shape must not be null, since its type is asked for to choose the map to search.
    if (!std::get<BodyData>(s.entities.find(body)->data).shapes_of(sub_shape.ShapeType()).Contains(sub_shape))
        return;
    PK_ATTRIB_t made = PK_ENTITY_null;
    if (attach_attrib(s.entities, s.entities.topol_tag(body, sub_shape), attrib.attdef, &made) !=
        PK_ERROR_no_errors)
        return;
    for (size_t f = 0; f < attrib.fields.size(); ++f)
        set_field(s.entities, made, static_cast<int>(f), attrib.fields[f]);
}

} // namespace pk

using pk::Session;

PK_ERROR_code_t PK_ATTDEF_find(const char* name, PK_ATTDEF_t* attdef) {
    return pk::run("PK_ATTDEF_find", [&](Session& s) {
        if (!name || !attdef)
            return PK_ERROR_bad_value;
        *attdef = pk::find_attdef(s, name);
        return PK_ERROR_no_errors;
    });
}

PK_ERROR_code_t PK_ATTRIB_create_empty(PK_ENTITY_t owner, PK_ATTDEF_t attdef, PK_ATTRIB_t* attrib) {
    return pk::run("PK_ATTRIB_create_empty", [&](Session& s) {
        // The result is set to null before the attempt, so a refused call leaves no stale tag with
        // the caller.
        if (!attrib)
            return PK_ERROR_bad_value;
        *attrib = PK_ENTITY_null;
        return pk::attach_attrib(s.entities, owner, attdef, attrib);
    });
}

PK_ERROR_code_t PK_ATTRIB_set_doubles(PK_ATTRIB_t attrib, int field, int n_doubles, const double* doubles) {
    return pk::run("PK_ATTRIB_set_doubles", [&](Session& s) {
        if (n_doubles < 0 || (n_doubles > 0 && !doubles))
            return PK_ERROR_bad_value;
        // No doubles with a null pointer gives an empty vector, which set_field accepts only for a
        // field of size 0.
        return pk::set_field(s.entities, attrib, field, std::vector<double>(doubles, doubles + n_doubles));
    });
}

PK_ERROR_code_t PK_ATTRIB_ask_doubles(PK_ATTRIB_t attrib_tag, int field, int* n_doubles, double** doubles) {
    return pk::run("PK_ATTRIB_ask_doubles", [&](Session& s) {
        pk::AttribData* attrib = nullptr;
        if (PK_ERROR_code_t error = s.entities.get(attrib_tag, attrib))
            return error;
        // Checked against the attribute's own fields, which attach_attrib made as many as the
        // definition has. A field not yet set is in range and holds no values.
        if (field < 0 || field >= static_cast<int>(attrib->fields.size()))
            return PK_ERROR_bad_field;
        return pk::give_array(attrib->fields[field], n_doubles, doubles);
    });
}

PK_ERROR_code_t PK_ENTITY_ask_attribs(PK_ENTITY_t entity, PK_ATTDEF_t attdef, int* n_attribs,
                                      PK_ATTRIB_t** attribs) {
    return pk::run("PK_ENTITY_ask_attribs", [&](Session& s) {
        pk::Entity* owner = s.entities.find(entity);
        if (!owner)
            return PK_ERROR_not_an_entity;
        std::vector<PK_ATTRIB_t> found;
        for (PK_ATTRIB_t tag : owner->attribs) {
            // With a definition given, at most one tag is found, because attach_attrib replaces.
            // The tag is only compared, so one that names no definition finds nothing rather than
            // failing.
            if (attdef == PK_ENTITY_null ||
                std::get<pk::AttribData>(s.entities.find(tag)->data).attdef == attdef)
                found.push_back(tag);
        }
        return pk::give_array(found, n_attribs, attribs);
    });
}
