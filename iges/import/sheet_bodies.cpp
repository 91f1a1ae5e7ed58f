/*
 * Makes sheet bodies from surface entities, and picks the wanted faces out of a larger body.
 * MakeSheet converts the entity and leaves the bounding to SheetOf, which falls back to other
 * boxes and then to a B-surface. A sheet made unchecked can go to CheckSheet later, which makes it
 * again with the check on and keeps one of the two. HealSheetBody and HealFaceSets choose faces by
 * edge or bound count, put them in a new sheet and repair that; the body they are given is not
 * deleted.
 */
#include "import/sheet_bodies.h"

#include "entity.h"
#include "import/geometry_helpers.h"
#include "import/healing.h"
#include "import/surface_import.h"

#include <modeller/pk.h>

#include <algorithm>

namespace iges {

namespace {

constexpr double kBodyTransformTolerance = 1e-8;
constexpr double kFallbackBSurfaceTolerance = 1e-5;
// Bounds a faceset may lack and still be the one enclosed: none, one, or three (an imprint that
// split a bound into pieces it did not count).
constexpr int kMissingBounds[] = {0, 1, 3};

void Delete(PK_ENTITY_t entity) {
    if (entity != PK_ENTITY_null)
        PK_ENTITY_delete(1, &entity);
}

// The error goes back beside the sheet because SheetOf chooses its next step by it.
PK_BODY_t SheetOverBox(PK_SURF_t surface, const PK_UVBOX_t& box, PK_ERROR_code_t& error,
                       SheetCheck check = SheetCheck::Now) {
    PK_SURF_make_sheet_body_o_t options;
    options.check = check == SheetCheck::Now ? PK_LOGICAL_true : PK_LOGICAL_false;
    PK_BODY_t sheet = PK_ENTITY_null;
    error = PK_SURF_make_sheet_body_2(surface, box, &options, &sheet);
    return error == PK_ERROR_no_errors ? sheet : PK_ENTITY_null;
}

// The sheet over the box; over the surface's own box when the modeller refuses the given one; over
// a B-surface of it when even that fails. Left unchecked, the sheet over the box when it can be
// made at all; `overBox` tells whether the sheet is the one over the given box.
PK_BODY_t SheetOf(PK_SURF_t surface, PK_UVBOX_t box, SheetCheck check, bool& overBox) {
    PK_ERROR_code_t error = PK_ERROR_no_errors;
    PK_BODY_t sheet = SheetOverBox(surface, box, error, check);
    overBox = sheet != PK_ENTITY_null;
    // Only these two errors lead to a second try over the surface's own box. That box replaces the
    // given one, so the B-surface below is made over it too. Both fallbacks run with the check on,
    // whatever was asked for.
    if (sheet == PK_ENTITY_null && (error == PK_ERROR_uvbox_outside_surf || error == PK_ERROR_bad_sheet) &&
        PK_SURF_ask_uvbox(surface, &box) == PK_ERROR_no_errors)
        sheet = SheetOverBox(surface, box, error);
    if (sheet != PK_ENTITY_null)
        return sheet;
    PK_SURF_t bsurf = PK_ENTITY_null;
    PK_LOGICAL_t exact = PK_LOGICAL_false;
    if (PK_SURF_make_bsurf(surface, box, PK_LOGICAL_true, PK_LOGICAL_false, kFallbackBSurfaceTolerance,
                           &bsurf, &exact) != PK_ERROR_no_errors)
        return PK_ENTITY_null;
    sheet = SheetOverBox(bsurf, box, error);
    Delete(bsurf);
    return sheet;
}

PK_BODY_t SheetOfFaces(const PK_FACE_t* faces, int n) {
    PK_BODY_t sheet = PK_ENTITY_null;
    return n > 0 && PK_FACE_make_sheet_body(n, faces, &sheet) == PK_ERROR_no_errors ? sheet : PK_ENTITY_null;
}

} // namespace

namespace {

PK_BODY_t MakeSheet(cIGES000* entity, PK_SURF_t* surfaceCopy, SheetCheck check, bool& overBox) {
    overBox = true;
    if (surfaceCopy)
        *surfaceCopy = PK_ENTITY_null;
    if (!entity)
        return PK_ENTITY_null;
    PK_UVBOX_t box = kNoUvBox;
    int reverse = 0;
    const PK_SURF_t surface = ConvertSurface(entity, &reverse, &box);
    if (surface == PK_ENTITY_null) {
        // An entity without a convertible surface may still convert straight to a sheet. On this
        // way no surface copy is handed out.
        const PK_BODY_t sheet = ConvertSurfaceToSheet(entity);
        if (sheet != PK_ENTITY_null) {
            DS_BODY_repair(sheet);
            PK_BODY_share_geom(sheet, PK_LOGICAL_false);
        }
        return sheet;
    }
    PK_BODY_t sheet = PK_ENTITY_null;
    // When a copy is wanted it is made first, and without it no sheet is tried.
    if (!surfaceCopy || PK_ENTITY_copy(surface, surfaceCopy) == PK_ERROR_no_errors) {
        // A box whose u range does not ascend counts as unset and is replaced by the surface's
        // own. Written with the negation, the test also catches NaN.
        if (!(box.param[2] > box.param[0]) && PK_SURF_ask_uvbox(surface, &box) != PK_ERROR_no_errors)
            box = kNoUvBox;
        sheet = SheetOf(surface, box, check, overBox);
        if (sheet != PK_ENTITY_null && reverse && PK_BODY_reverse_orientation(sheet) != PK_ERROR_no_errors) {
            Delete(sheet);
            sheet = PK_ENTITY_null;
        }
    }
    // The sheet holds its own geometry: the surface is not needed any more.
    if (entity->convertedTag == surface)
        entity->convertedTag = PK_ENTITY_null;
    // The entity's tag has to be cleared before this, or it would go on naming a deleted surface.
    Delete(surface);
    // A copy is handed out only together with a sheet, so after a failure the caller has nothing
    // to delete.
    if (sheet == PK_ENTITY_null && surfaceCopy) {
        Delete(*surfaceCopy);
        *surfaceCopy = PK_ENTITY_null;
    }
    return sheet;
}

} // namespace

PK_BODY_t MakeSheetFromSurface(cIGES000* entity, PK_SURF_t* surfaceCopy, SheetCheck check) {
    bool overBox = true;
    return MakeSheet(entity, surfaceCopy, check, overBox);
}

// Takes over the unchecked sheet: afterwards just the returned body is left, and it may be 0. When
// `same` comes back false, the old sheet is gone, and tags taken from it must not be used.
PK_BODY_t CheckSheet(cIGES000* entity, PK_BODY_t unchecked, bool& same) {
    const PK_BODY_t checked = MakeSheet(entity, nullptr, SheetCheck::Now, same);
    // Passing the check, the sheet over the box is the one already made.
    same = same && checked != PK_ENTITY_null;
    if (same) {
        Delete(checked);
        return unchecked;
    }
    Delete(unchecked);
    return checked;
}

// No matrix or no body counts as success, as there is nothing to move. False means that the matrix
// could not be built or the modeller refused the move.
bool ApplyTransformMatrix(int32_t matrixDe, PK_BODY_t body) {
    if (matrixDe == 0 || body == PK_ENTITY_null)
        return true;
    const PK_TRANSF_t transf = BuildTransformMatrix(matrixDe);
    if (transf == PK_ENTITY_null)
        return false;
    const PK_ERROR_code_t error = PK_BODY_transform(body, transf, kBodyTransformTolerance);
    PK_ENTITY_delete(1, &transf);
    return error == PK_ERROR_no_errors;
}

PK_BODY_t HealSheetBody(PK_BODY_t body, int edgeCount) {
    int n = 0;
    PK_FACE_t* faces = nullptr;
    PK_BODY_t sheet = PK_ENTITY_null;
    if (PK_BODY_ask_faces(body, &n, &faces) == PK_ERROR_no_errors) {
        for (int i = 0; i < n && sheet == PK_ENTITY_null; ++i) {
            int edges = 0;
            PK_EDGE_t* array = nullptr;
            // The first face with exactly this many edges is taken, and later ones are not looked
            // at.
            if (PK_FACE_ask_edges(faces[i], &edges, &array) == PK_ERROR_no_errors && edges == edgeCount)
                sheet = SheetOfFaces(&faces[i], 1);
            PK_MEMORY_free(array);
        }
    }
    PK_MEMORY_free(faces);
    if (sheet != PK_ENTITY_null)
        RunRepairChain(sheet);
    return sheet;
}

// An exact count beats a near one, wherever it stands: for 5 bounds, sets with 4, 2 and 5 give
// index 2, while sets with 2 and 4 give index 1. Among equal counts the first wins, and -1 means
// that none fits.
int PickFaceSet(const std::vector<int>& boundsOfEachSet, int boundCount) {
    for (int missing : kMissingBounds) {
        const auto found = std::find(boundsOfEachSet.begin(), boundsOfEachSet.end(), boundCount - missing);
        if (found != boundsOfEachSet.end())
            return static_cast<int>(found - boundsOfEachSet.begin());
    }
    return -1;
}

PK_BODY_t HealFaceSets(PK_BODY_t body, int boundCount, const PK_EDGE_t* bounds,
                       const PK_BODY_find_facesets_o_t& options) {
    PK_BODY_find_facesets_r_t results{};
    // When the search fails there are no facesets to pick from: nothing is kept.
    if (PK_BODY_find_facesets(body, boundCount, bounds, &options, &results) != PK_ERROR_no_errors)
        return PK_ENTITY_null;
    const std::vector<int> sizes(results.n_faces, results.n_faces + results.n_facesets);
    // A single faceset is taken without comparing its bounds.
    const int picked =
        results.n_facesets == 1
            ? 0
            : PickFaceSet(std::vector<int>(results.n_bounds, results.n_bounds + results.n_facesets),
                          boundCount);
    PK_BODY_t sheet = PK_ENTITY_null;
    if (picked >= 0) {
        // The faces of all sets lie one after another in one array: with sizes 3, 2 and 4, the
        // third set starts at 5.
        int first = 0;
        for (int k = 0; k < picked; ++k)
            first += sizes[k];
        sheet = SheetOfFaces(results.faces + first, sizes[picked]);
    }
    // This frees the face array, so the sheet has to be made before it.
    PK_BODY_find_facesets_r_f(&results);
    if (sheet != PK_ENTITY_null)
        RunRepairChain(sheet);
    return sheet;
}

} // namespace iges
