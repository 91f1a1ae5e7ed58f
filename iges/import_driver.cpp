#include "import_driver.h"

#include "aggregate_store.h"
#include "entity.h"
#include "iges_reader.h"
#include "import/bounded_surface_retries.h"
#include "import/colour_and_parts.h"
#include "import/converter_seams.h"
#include "import/import_state.h"
#include "import/import_type_table.h"
#include "import/manifold_solids.h"
#include "import/sheet_bodies.h"
#include "import/subfigure_instances.h"
#include "import/wire_bodies.h"
#include "message_box.h"
#include "program_folder.h"
#include "progress.h"
#include "resource_ids.h"
#include "resource_module.h"
#include "text_convert.h"

#include <modeller/pk.h>

namespace iges {

namespace {

constexpr int32_t kSubordinateSwitches[] = {1, 2, 3};
constexpr int32_t kBlanked = 1;

// The modeller answers when it can make a minimum body; false only when it is not running.
bool ModellerRunning() {
    const PK_POINT_sf_t origin{{{0, 0, 0}}};
    PK_POINT_t point = PK_ENTITY_null;
    PK_ERROR_code_t error = PK_POINT_create(&origin, &point);
    if (error == PK_ERROR_no_errors) {
        PK_BODY_t body = PK_ENTITY_null;
        error = PK_POINT_make_minimum_body(point, &body);
    }
    return error != PK_ERROR_not_started;
}

void ShowText(int id) {
    const std::optional<ResourceModule> texts =
        ResourceModule::Load(ProgramFolder() + "/" + kResourceModuleName);
    MessageBox(texts ? texts->Text(id) : "text " + std::to_string(id));
}

struct LoopState {
    int failed = 0;
    bool partMade = false;
};

// An entity's body onto its list with its colour; counted as failed when there is none.
void Keep(cIGES000* entity, bool blanked, PK_BODY_t body, LoopState& state) {
    if (body == PK_ENTITY_null) {
        ++state.failed;
        return;
    }
    // Wires go with the curves whatever their blank status.
    BodyList& list = ImportHandlerOf(entity->GetType()) == ImportHandler::CurveToWire ? CurveBodyList
                     : blanked                                                        ? BlankedBodyList
                                                                                      : VisibleBodyList;
    AttachColourAttribute(*entity, body, list);
}

// Trimmed surfaces met one after another, converted together when something else comes.
struct TrimmedRun {
    std::vector<cIGES000*> entities;
    std::vector<bool> blanked;
};

void ConvertRun(const ImportConverters& converters, TrimmedRun& run, LoopState& state) {
    if (run.entities.empty())
        return;
    const std::vector<PK_BODY_t> bodies = converters.trimmedSurfaces(run.entities);
    for (size_t i = 0; i < run.entities.size(); ++i)
        Keep(run.entities[i], run.blanked[i], i < bodies.size() ? bodies[i] : PK_ENTITY_null, state);
    run = {};
}

// Converts one top-level entity other than a trimmed surface into the lists or parts.
void ImportEntity(const ImportConverters& converters, cIGES000* entity, bool blanked, IGES_OPTIONS* options,
                  IgesPartArray& first, LoopState& state) {
    const int32_t type = entity->GetType();
    if (type == kSubfigureInstanceType) {
        converters.subfigureInstance(entity, options, first, PK_ENTITY_null);
        state.partMade = true;
        return;
    }
    PK_BODY_t body = PK_ENTITY_null;
    switch (ImportHandlerOf(type)) {
    case ImportHandler::CurveToWire:
        body = converters.curveToWire(entity);
        break;
    case ImportHandler::SurfaceToSheet:
        body = converters.surfaceToSheet(entity);
        // A sheet left where its matrix would not put it is no result.
        if (!converters.applyTransform(entity->transformMatrix, body)) {
            PK_ENTITY_delete(1, &body);
            body = PK_ENTITY_null;
        }
        break;
    case ImportHandler::BoundedSurface:
        body = converters.boundedSurface(entity);
        break;
    case ImportHandler::TrimmedSurface: // converted in runs, by ConvertRun
    case ImportHandler::Ignored:
        return;
    case ImportHandler::ManifoldSolid:
        converters.manifoldSolid(entity, options);
        if (!SolidGroupList.empty()) {
            first.push_back({SolidGroupList, ""});
            state.partMade = true;
        }
        SolidGroupList.clear();
        return;
    }
    Keep(entity, blanked, body, state);
}

bool IsSubordinate(const cIGES000& entity) {
    for (int32_t s : kSubordinateSwitches)
        if (entity.subordinateSwitch == s)
            return true;
    return false;
}

void ClearBodyLists() {
    for (BodyList* list : {&VisibleBodyList, &BlankedBodyList, &CurveBodyList, &SolidGroupList})
        BodyList().swap(*list);
}

} // namespace

ImportConverters DefaultImportConverters() {
    return {ImportCurveAsWireBody,
            [](cIGES000* entity) { return MakeSheetFromSurface(entity, nullptr); },
            ApplyTransformMatrix,
            [](cIGES000* entity) { return ImportBoundedSurfaceWithRetries(entity); },
            [](const std::vector<cIGES000*>& entities) {
                return ImportTrimmedSurfaces(
                    entities, [](cIGES000* entity) { RunProgress().SetEntityPos(entity->deNumber); });
            },
            ImportManifoldSolid,
            ImportSubfigureInstance};
}

int ImportIges(const std::u16string& igesPath, IGES_OPTIONS* options, IgesPartArray& first,
               IgesPartArray& second) {
    return ImportIgesWith(DefaultImportConverters(), igesPath, options, first, second);
}

int ImportIgesWith(const ImportConverters& converters, const std::u16string& igesPath, IGES_OPTIONS* options,
                   IgesPartArray& first, IgesPartArray& second) {
    first.push_back({{}, ""});
    ClearBodyLists();
    InitAggrStore();
    EnsureEntityStore();
    const std::string path = Utf16ToUtf8(igesPath);
    // A file that cannot be opened or is no IGES file converts nothing, as an empty one does,
    // but is no success; damage further on only leaves the store empty.
    const bool readable = ReadGlobalSection(path) != 0;
    if (readable)
        ReadIgesFile(path);
    if (!GetReadError().empty())
        MessageBox(GetReadError());
    UnitScale = UnitScaleForCode(GetUnitsCode());
    ForceModelSpaceCurves = options->preferModelSpaceCurves;
    AllowSurfaceFitting = options->allowSurfaceFitting;
    GeometryTolerance = kDefaultGeometryTolerance;
    const int32_t count = GetEntityCount();

    if (!ModellerRunning()) {
        MessageBox("PK_ERROR: modeller not started (serious)");
        return 0;
    }
    PK_LOGICAL_t checkSelfInt = PK_LOGICAL_true;
    PK_SESSION_ask_check_self_int(&checkSelfInt);
    PK_SESSION_set_check_self_int(PK_LOGICAL_false);

    RunProgress().SetEntityRange(count);
    LoopState state;
    TrimmedRun run;
    for (int32_t de = 1; de < count; de += 2) {
        // The bar waits at a run of trimmed surfaces' start; their conversion moves it along the run.
        if (run.entities.empty())
            RunProgress().SetEntityPos(de);
        cIGES000* entity = GetEntity(de);
        if (!entity)
            continue;
        bool blanked = false;
        if (entity->GetType() != kSubfigureDefinitionType) {
            if (IsSubordinate(*entity))
                continue;
            blanked = entity->blankStatus == kBlanked;
        }
        const int32_t type = entity->GetType();
        if (type > kSubfigureInstanceType)
            continue;
        // Trimmed surfaces in a row are converted together, in their order, before anything after them.
        if (ImportHandlerOf(type) == ImportHandler::TrimmedSurface) {
            run.entities.push_back(entity);
            run.blanked.push_back(blanked);
            continue;
        }
        const bool converts =
            type == kSubfigureInstanceType || ImportHandlerOf(type) != ImportHandler::Ignored;
        if (converts && !run.entities.empty()) {
            ConvertRun(converters, run, state);
            RunProgress().SetEntityPos(de);
        }
        ImportEntity(converters, entity, blanked, options, first, state);
    }
    ConvertRun(converters, run, state);
    PK_SESSION_set_check_self_int(checkSelfInt);

    // A file that could not be read has been reported as such; it holds nothing only for that.
    if (readable && !state.partMade && VisibleBodyList.empty() && CurveBodyList.empty() && state.failed == 0)
        ShowText(IDS_NOTHING_CONVERTED);

    const bool sew = options->sewBodies != 0;
    if (!VisibleBodyList.empty())
        SewAndAddPart(sew && VisibleBodyList.size() > 1, options->sewTolerance, VisibleBodyList, nullptr,
                      first);
    if (!BlankedBodyList.empty())
        SewAndAddPart(sew && BlankedBodyList.size() > 1, options->sewTolerance, BlankedBodyList, nullptr,
                      second);
    first[0].bodies.insert(first[0].bodies.end(), CurveBodyList.begin(), CurveBodyList.end());

    ClearBodyLists();
    DeleteAllEntities(count);
    return readable ? 1 : 0;
}

} // namespace iges
