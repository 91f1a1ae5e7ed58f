/*
 * Runs one export from Parasolid bodies to an IGES file. ExportIgesWithLibraryIn loads the healing
 * library, empties the entity store, sets UnitScale and passes the bodies one by one to
 * ExportBody, which picks a converter that adds entities to the store. What cannot be converted is
 * reported by message and counted, and the export carries on. At the end the store is written out
 * with the header texts from FileContents. Store, scale and colour list are global, so two exports
 * must not overlap.
 */
#include "export_driver.h"

#include "aggregate_store.h"
#include "entity.h"
#include "export/brep_export.h"
#include "export/curve_export.h"
#include "export/face_export.h"
#include "healing_library.h"
#include "iges_writer.h"
#include "import/import_state.h"
#include "message_box.h"
#include "text_convert.h"

#include <modeller/pk.h>

#include <array>

namespace iges {

namespace {

// Which converter a body that is no wire goes to.
enum class BodyExport { Edges, Faces, Brep };

// edgesOnly wins over facesAsTrimmedSurfaces when both are set.
BodyExport ChooseExport(const IGES_OPTIONS& options) {
    if (options.edgesOnly)
        return BodyExport::Edges;
    return options.facesAsTrimmedSurfaces ? BodyExport::Faces : BodyExport::Brep;
}

// The library function gets the address of the tag and so can change it, which is why the body is
// passed by reference. Without that function two modeller calls do the simplifying.
void Simplify(PK_BODY_t& body, SimplifyParasolidBodyToExport_t simplify) {
    if (simplify) {
        simplify(&body, 1, 1, 1);
        return;
    }
    PK_BODY_simplify_geom(body, PK_LOGICAL_false);
    PK_TOPOL_delete_redundant(body);
}

// Converts one body; the reason it gave no entity, or empty when it gave some. Faces left out of a
// body that gave some are added to `faceLosses`.
std::string ExportBody(PK_BODY_t body, const IGES_OPTIONS& options, SimplifyParasolidBodyToExport_t simplify,
                       std::vector<FaceLoss>& faceLosses) {
    // Success is judged by whether the store has grown, since the results of the wire and edge
    // converters say nothing about it.
    const int32_t before = GetEntityCount();
    PK_BODY_type_t type = 0;
    PK_BODY_ask_type(body, &type);
    std::string reason = "none of its edges gives an IGES curve";
    if (type == PK_BODY_type_wire_c) {
        ExportWireBody(body);
    } else {
        Simplify(body, simplify);
        const BodyExport kind = ChooseExport(options);
        if (kind == BodyExport::Edges) {
            ExportEdgeCurves(body);
        } else if (kind == BodyExport::Faces) {
            faceLosses = ExportFacesAsTrimmedSurfaces(body, options.reservedA, options.trimmedOutputSwitchA,
                                                      options.trimmedOutputSwitchB);
            reason = "none of its faces gives a trimmed surface";
        } else {
            reason = ExportSolidBrep(body, options.reservedA, options.trimmedOutputSwitchA,
                                     options.trimmedOutputSwitchB);
        }
    }
    // The caller's body is used up by the export, whatever the outcome; its tag must not be used
    // with the modeller afterwards.
    PK_ENTITY_delete(1, &body);
    return GetEntityCount() > before ? std::string() : reason;
}

IgesFileContents FileContents(const std::string& path, const IGES_OPTIONS& options) {
    IgesFileContents contents;
    if (options.useStartText)
        contents.startText = Utf16ToUtf8(options.startText);
    // The override changes just the name recorded inside the file. Where the file is written is
    // decided by igesPath.
    contents.fileName = options.useFileNameOverride ? Utf16ToUtf8(options.fileNameOverride) : path;
    contents.texts = {options.nativeSystemId, options.preprocessorVersion, options.receiverId,
                      options.authorName, options.organizationName};
    contents.unitsCode = options.unitsCode;
    return contents;
}

} // namespace

double ExportUnitScale(int unitsCode) {
    // By code 1 to 11: inch, millimetre, (named unit), foot, mile, metre, kilometre, mil, micron,
    // centimetre, microinch.
    static constexpr std::array<double, 11> kScales = {
        39.37007874015748, 1000.0,    1000.0, 3.2808398950131235, 0.0006213711922373339, 1.0, 0.001,
        39370.07874015748, 1000000.0, 100.0,  39370078.740157485};
    // Factors are units per metre: code 1 turns 0.0254 m into 1 inch. Codes outside the table
    // scale as millimetres, as does code 3.
    return unitsCode >= 1 && unitsCode <= 11 ? kScales[unitsCode - 1] : 1000.0;
}

int ExportIges(const std::u16string& igesPath, int bodyCount, const PK_BODY_t* bodies,
               IGES_OPTIONS* options) {
    return ExportIgesWithLibraryIn(ProgramFolder(), igesPath, bodyCount, bodies, options);
}

int ExportIgesWithLibraryIn(const std::string& libraryFolder, const std::u16string& igesPath, int bodyCount,
                            const PK_BODY_t* bodies, IGES_OPTIONS* options) {
    // Comes before the store is touched, so a failure here leaves the earlier entities and the
    // bodies as they were.
    void* library = OpenHealingLibrary(libraryFolder);
    if (!library) {
        MessageBox("cannot load the healing library " + libraryFolder + "/" + kHealingLibraryFile +
                   ": nothing is exported");
        return kExportNoHealingLibrary;
    }
    const auto simplify =
        FindHealingFunction<SimplifyParasolidBodyToExport_t>(library, "SimplifyParasolidBodyToExport");

    InitAggrStore();
    // A fresh store: its first entity is the default view.
    DeleteAllEntities(GetEntityCount());
    EnsureEntityStore();
    // Must be set before the first body, because the converters multiply lengths while they create
    // entities.
    UnitScale = ExportUnitScale(options->unitsCode);

    int leftOut = 0;
    // The old entries point into the store that was emptied above.
    ColourDefinitions.clear();
    for (int i = 0; i < bodyCount; ++i) {
        std::vector<FaceLoss> faceLosses;
        const std::string reason = ExportBody(bodies[i], *options, simplify, faceLosses);
        // The body has been deleted by now; its tag serves merely as a number in the message.
        const std::string name = "body " + std::to_string(i + 1) + " of " + std::to_string(bodyCount) +
                                 " (tag " + std::to_string(bodies[i]) + ")";
        // A body without entities counts once, and its face losses are not listed. Otherwise each
        // lost face counts.
        if (!reason.empty()) {
            ++leftOut;
            MessageBox(name + " gives no IGES entity: " + reason);
            continue;
        }
        for (const FaceLoss& loss : faceLosses) {
            ++leftOut;
            MessageBox(name + ": face " + std::to_string(loss.face) + " is left out: " + loss.reason);
        }
    }

    const std::string path = Utf16ToUtf8(igesPath);
    if (path.empty()) {
        MessageBox("the parameter file names no IGES file to write");
        return kExportFileNotWritten;
    }
    std::string error;
    if (!WriteIgesFile(path, FileContents(path, *options), error)) {
        MessageBox(error);
        return kExportFileNotWritten;
    }
    // The file exists in both cases. One lost face is enough for the left-out code, while a failed
    // write has already returned its own code above.
    return leftOut > 0 ? kExportBodiesLeftOut : 0;
}

} // namespace iges
