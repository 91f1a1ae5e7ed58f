#include "import/subfigure_instances.h"

#include "entities/all.h"
#include "entity.h"
#include "entity_lists.h"
#include "import/colour_and_parts.h"
#include "import/converter_seams.h"
#include "import/geometry_helpers.h"
#include "import/import_type_table.h"
#include "import/manifold_solids.h"
#include "import/sheet_bodies.h"
#include "message_box.h"
#include "progress.h"

#include <modeller/pk.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace iges {

namespace {

// Where the entity progress stands, so that an instance can put it back when it is done.
struct ProgressPlace {
    int range = 0;
    int position = 0;
};
ProgressPlace CurrentPlace;

// The definitions being converted, outermost first: an instance of one of them would never end.
std::vector<int32_t> DefinitionChain;
std::set<int32_t> ReportedCycles;

// The transform that applies first, then second; deletes both.
PK_TRANSF_t Then(PK_TRANSF_t first, PK_TRANSF_t second) {
    PK_TRANSF_t result = PK_ENTITY_null;
    if (first && second && PK_TRANSF_transform(first, second, &result) != PK_ERROR_no_errors)
        result = PK_ENTITY_null;
    for (PK_TRANSF_t t : {first, second})
        if (t)
            PK_ENTITY_delete(1, &t);
    return result;
}

PK_TRANSF_t Copy(PK_TRANSF_t transf) {
    PK_TRANSF_t copy = PK_ENTITY_null;
    return PK_ENTITY_copy(transf, &copy) == PK_ERROR_no_errors ? copy : PK_ENTITY_null;
}

// Scale about the origin, then the instance's matrix, then the translation, then the parent's
// placement; 0 when any of them cannot be made.
PK_TRANSF_t InstanceTransform(const cIGES408& instance, PK_TRANSF_t parent) {
    // An omitted scale is 1.
    const double scale = instance.S == 0.0 ? 1.0 : instance.S;
    PK_TRANSF_t transf = PK_ENTITY_null;
    if (PK_TRANSF_create_equal_scale({{0, 0, 0}}, scale, &transf) != PK_ERROR_no_errors)
        return PK_ENTITY_null;
    if (instance.transformMatrix != 0)
        transf = Then(transf, BuildTransformMatrix(instance.transformMatrix));
    PK_TRANSF_t move = PK_ENTITY_null;
    PK_TRANSF_create_translation({{instance.X * UnitScale, instance.Y * UnitScale, instance.Z * UnitScale}},
                                 &move);
    transf = Then(transf, move);
    if (parent)
        transf = Then(transf, Copy(parent));
    return transf;
}

bool Holds(const BodyList& list, PK_BODY_t body) {
    return std::find(list.begin(), list.end(), body) != list.end();
}

// A converter may hand back a body it keeps for its entity (the bounded surface's fallbacks cache
// theirs), or one that is placed already: it is copied, so that no body is moved twice, lives in two
// parts or moves under its entity's cache.
PK_BODY_t OwnBody(const cIGES000& entity, PK_BODY_t body, const BodyList& list, const IgesPartArray& parts) {
    bool placed = body == entity.convertedTag || Holds(list, body) || Holds(VisibleBodyList, body) ||
                  Holds(BlankedBodyList, body);
    for (const IGES_PART& part : parts)
        placed = placed || Holds(part.bodies, body);
    if (!placed)
        return body;
    PK_BODY_t copy = PK_ENTITY_null;
    return PK_ENTITY_copy(body, &copy) == PK_ERROR_no_errors ? copy : PK_ENTITY_null;
}

void Place(const cIGES000& entity, PK_BODY_t body, PK_TRANSF_t transform, BodyList& list,
           const IgesPartArray& parts) {
    body = OwnBody(entity, body, list, parts);
    if (!body)
        return;
    if (PK_BODY_transform(body, transform, 1e-5) != PK_ERROR_no_errors) {
        PK_ENTITY_delete(1, &body);
        return;
    }
    AttachColourAttribute(entity, body, list);
}

// The body of one entity of a definition; 0 for none, or when it was placed already.
PK_BODY_t ConvertMember(cIGES000* entity, PK_TRANSF_t transform, BodyList& list, IGES_OPTIONS* options,
                        IgesPartArray& parts) {
    const int32_t type = entity->GetType();
    if (type == kSubfigureInstanceType) {
        ImportSubfigureInstance(entity, options, parts, transform);
        return PK_ENTITY_null;
    }
    switch (ImportHandlerOf(type)) {
    case ImportHandler::SurfaceToSheet: {
        PK_BODY_t body = MakeSheetFromSurface(entity, nullptr);
        if (body && !ApplyTransformMatrix(entity->transformMatrix, body)) {
            PK_ENTITY_delete(1, &body);
            body = PK_ENTITY_null;
        }
        return body;
    }
    case ImportHandler::BoundedSurface:
        if (PK_BODY_t body = ImportBoundedSurfaceByImprint(entity))
            return body;
        return ImportBoundedSurfaceByAttach(entity);
    case ImportHandler::TrimmedSurface:
        return ImportTrimmedSurface(entity);
    case ImportHandler::ManifoldSolid: {
        const PK_BODY_t body = ImportManifoldSolid(entity, options);
        // The sheets of a solid that did not build go with the instance's bodies, placed alike.
        if (!body)
            for (PK_BODY_t sheet : SolidGroupList)
                Place(*entity, sheet, transform, list, parts);
        SolidGroupList.clear();
        return body;
    }
    default:
        return PK_ENTITY_null;
    }
}

void SetPlace(ProgressPlace place) {
    CurrentPlace = place;
    RunProgress().SetEntityRange(place.range);
    RunProgress().SetEntityPos(place.position);
}

} // namespace

void ImportSubfigureEntities(cIGES308& definition, PK_TRANSF_t transform, BodyList& list,
                             IGES_OPTIONS* options, IgesPartArray& parts) {
    const std::vector<int32_t> members = AggrInts(definition.entities);
    const int count = static_cast<int>(members.size());
    for (int i = 0; i < count; ++i) {
        SetPlace({count, i});
        cIGES000* entity = GetEntity(members[i]);
        if (!entity)
            continue;
        if (PK_BODY_t body = ConvertMember(entity, transform, list, options, parts))
            Place(*entity, body, transform, list, parts);
    }
}

void ImportSubfigureInstance(cIGES000* entity, IGES_OPTIONS* options, IgesPartArray& parts,
                             PK_TRANSF_t parent) {
    if (!entity || entity->GetType() != kSubfigureInstanceType)
        return;
    const auto& instance = static_cast<const cIGES408&>(*entity);
    cIGES000* target = GetEntity(instance.DE);
    if (!target || target->GetType() != kSubfigureDefinitionType)
        return;
    auto& definition = static_cast<cIGES308&>(*target);
    if (!parent) {
        CurrentPlace = {GetEntityCount(), entity->deNumber};
        ReportedCycles.clear();
    }
    if (std::find(DefinitionChain.begin(), DefinitionChain.end(), instance.DE) != DefinitionChain.end()) {
        if (ReportedCycles.insert(instance.DE).second)
            MessageBox("Subfigure definition " + std::to_string(instance.DE) +
                       " is instanced within itself; the nested instance is skipped.");
        return;
    }
    const PK_TRANSF_t transform = InstanceTransform(instance, parent);
    if (!transform)
        return;
    const ProgressPlace caller = CurrentPlace;
    DefinitionChain.push_back(instance.DE);
    BodyList list;
    ImportSubfigureEntities(definition, transform, list, options, parts);
    DefinitionChain.pop_back();
    SetPlace(caller);
    PK_ENTITY_delete(1, &transform);
    if (!list.empty())
        SewAndAddPart(options->sewBodies != 0 && list.size() > 1, options->sewTolerance, list,
                      &definition.NAME, parts);
}

} // namespace iges
