/*
 * Builds modeller surfaces and sheet bodies from 128 and 114 entities. A 128 is read into a
 * BSurfaceForm, which either becomes one B-surface after its coinciding poles are pulled apart,
 * or, when its knots are refused, is cut at knots of full multiplicity into patches. A 114 is
 * rescaled patch by patch from its power coefficients. Both patch routes turn each surface into a
 * sheet with SheetOver and join the sheets in SewPatchSheets, which consumes whatever it is given.
 */
#include "import/bsurface_import.h"

#include "entities/surfaces.h"
#include "import/geometry_helpers.h"
#include "import/import_state.h"

#include <modeller/pk.h>

#include <algorithm>
#include <cmath>

namespace iges {

namespace {

constexpr double kSingularMove = 0.01;
constexpr double kSingularDifference = 1e-14;
constexpr double kLastSewingGap = 0.1;
// Bounds the list of widths even for a start gap that does not grow when multiplied by ten, such
// as 0.
constexpr int kMaxSewingWidths = 10;
constexpr double kPatchStartGap = 1e-7;
constexpr double kPatchCopiesStartGap = 1e-5;
constexpr int kPatchCheckFaults = 10;
constexpr int kCoefficientsPerPatch = 48;

void Delete(PK_ENTITY_t entity) {
    if (entity != PK_ENTITY_null)
        PK_ENTITY_delete(1, &entity);
}

// A B-surface's standard form with the arrays it points into.
struct BSurfaceForm {
    std::vector<double> vertices;
    CompressedKnots u, v;
    PK_BSURF_sf_t sf{};

    // The bound form points into this object's vectors, so it must be used before they change or
    // the object goes.
    PK_BSURF_sf_t Bind() {
        PK_BSURF_sf_t bound = sf;
        bound.vertex = vertices.data();
        bound.n_u_knots = static_cast<int>(u.knots.size());
        bound.n_v_knots = static_cast<int>(v.knots.size());
        bound.u_knot = u.knots.data();
        bound.v_knot = v.knots.data();
        bound.u_knot_mult = u.multiplicities.data();
        bound.v_knot_mult = v.multiplicities.data();
        return bound;
    }
    PK_ERROR_code_t Create(PK_SURF_t& surface) {
        const PK_BSURF_sf_t bound = Bind();
        // Reset first, so that a caller may pass the result to Delete whether or not the creation
        // worked.
        surface = PK_ENTITY_null;
        return PK_BSURF_create(&bound, &surface);
    }
};

// The 128 as the file gives it; false when its lists do not hold what its counts say.
bool ReadForm(const cIGES128& surface, BSurfaceForm& form) {
    const int rows = surface.K1 + 1, columns = surface.K2 + 1;
    if (surface.K1 < 1 || surface.K2 < 1 || surface.M1 < 1 || surface.M2 < 1)
        return false;
    const std::vector<double> knotsS = AggrReals(surface.knotsS), knotsT = AggrReals(surface.knotsT);
    const std::vector<double> weights = AggrReals(surface.weights), points = AggrReals(surface.controlPoints);
    const std::size_t poles = static_cast<std::size_t>(rows) * columns;
    // A direction with upper index K and degree M has K + M + 2 knots: K1 = 3 and M1 = 3 means 4
    // poles and 8 knots. The exact sizes checked here are what make the unchecked indexing below
    // valid.
    if (knotsS.size() != static_cast<std::size_t>(surface.K1 + surface.M1 + 2) ||
        knotsT.size() != static_cast<std::size_t>(surface.K2 + surface.M2 + 2) || weights.size() != poles ||
        points.size() != 3 * poles)
        return false;
    const bool rational = surface.PROP3 == 0;
    const int dim = rational ? 4 : 3;
    form.vertices.resize(poles * dim);
    // u-major: for each u index i, each v index k, the file's pole i + k (K1 + 1).
    for (int i = 0; i < rows; ++i) {
        for (int k = 0; k < columns; ++k) {
            // The file runs through u fastest, the vertex array through v fastest. With 2 rows and
            // 3 columns, the pole at i = 1, k = 0 is number 1 in the file and number 3 in the
            // array.
            const std::size_t pole = static_cast<std::size_t>(i) + static_cast<std::size_t>(k) * rows;
            // A polynomial surface's weights are all equal and shape nothing.
            const double w = rational ? weights[pole] : 1.0;
            double* vertex = form.vertices.data() + (static_cast<std::size_t>(i) * columns + k) * dim;
            // Coordinates carry weight and unit scale; the weight stored after them is not scaled,
            // as it is no length.
            for (int c = 0; c < 3; ++c)
                vertex[c] = points[3 * pole + c] * w * UnitScale;
            if (rational)
                vertex[3] = w;
        }
    }
    form.u = CompressKnots(knotsS);
    form.v = CompressKnots(knotsT);
    form.sf.u_degree = surface.M1;
    form.sf.v_degree = surface.M2;
    form.sf.n_u_vertices = rows;
    form.sf.n_v_vertices = columns;
    form.sf.vertex_dim = dim;
    form.sf.is_rational = rational ? PK_LOGICAL_true : PK_LOGICAL_false;
    form.sf.form = PK_BSURF_form_unset_c;
    form.sf.u_knot_type = form.sf.v_knot_type = PK_knot_unset_c;
    form.sf.is_u_periodic = surface.PROP4 != 0 ? PK_LOGICAL_true : PK_LOGICAL_false;
    form.sf.is_v_periodic = surface.PROP5 != 0 ? PK_LOGICAL_true : PK_LOGICAL_false;
    form.sf.is_u_closed = surface.PROP1 != 0 ? PK_LOGICAL_true : PK_LOGICAL_false;
    form.sf.is_v_closed = surface.PROP2 != 0 ? PK_LOGICAL_true : PK_LOGICAL_false;
    form.sf.self_intersecting = PK_self_intersect_unset_c;
    form.sf.convexity = PK_convexity_unset_c;
    return true;
}

bool Differs(const double* a, const double* b, double by) {
    for (int c = 0; c < 3; ++c)
        if (std::fabs(a[c] - b[c]) > by)
            return true;
    return false;
}

// Exact comparison of the three stored coordinates. For a rational surface these are already
// multiplied by the weight, and the weight itself is not compared.
bool Equal(const double* a, const double* b) {
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

// A coordinate of 10 with its neighbour at 0 becomes 9.9. A fourth value, the weight, is left as
// it is.
void MoveToward(double* point, const double* toward) {
    for (int c = 0; c < 3; ++c)
        point[c] += (toward[c] - point[c]) * kSingularMove;
}

// A sheet over the whole of a surface; the surface is deleted.
PK_BODY_t SheetOver(PK_SURF_t surface) {
    PK_UVBOX_t box;
    PK_BODY_t sheet = PK_ENTITY_null;
    if (PK_SURF_ask_uvbox(surface, &box) != PK_ERROR_no_errors ||
        PK_SURF_make_sheet_body(surface, box, &sheet) != PK_ERROR_no_errors)
        sheet = PK_ENTITY_null;
    // The surface goes whether or not a sheet came of it, so callers must not use it afterwards.
    Delete(surface);
    return sheet;
}

// Indices of the distinct knots whose multiplicity is degree + 1.
std::vector<int> FullKnots(const CompressedKnots& knots, int degree) {
    std::vector<int> full;
    for (std::size_t k = 0; k < knots.knots.size(); ++k)
        if (knots.multiplicities[k] == degree + 1)
            full.push_back(static_cast<int>(k));
    return full;
}

// The knots of the span between distinct knots a and b, and the index of its first pole.
struct Span {
    CompressedKnots knots;
    int firstPole = 0;
    int poles = 0;
};

// Expects a < b, both taken from FullKnots. For degree 3 and multiplicities 4, 1, 4, 4, the span
// from knot 0 to 2 has 5 poles from pole 0, and the span from 2 to 3 has 4 from pole 5. The
// closing knot adds no poles, since its own belong to the next span.
Span SpanOf(const CompressedKnots& knots, int a, int b, int degree) {
    Span span;
    for (int k = 0; k < a; ++k)
        span.firstPole += knots.multiplicities[k];
    for (int k = a; k <= b; ++k) {
        span.knots.knots.push_back(knots.knots[k]);
        span.knots.multiplicities.push_back(k == a || k == b ? degree + 1 : knots.multiplicities[k]);
        if (k < b)
            span.poles += k == a ? degree + 1 : knots.multiplicities[k];
    }
    return span;
}

// The B-surface of one patch of a refused 128, as a sheet over its box.
PK_BODY_t PatchSheet(const BSurfaceForm& whole, const Span& u, const Span& v) {
    BSurfaceForm patch;
    patch.sf = whole.sf;
    patch.u = u.knots;
    patch.v = v.knots;
    patch.sf.n_u_vertices = u.poles;
    patch.sf.n_v_vertices = v.poles;
    // The whole surface's closure says nothing about a single patch, so the copied flags are
    // cleared.
    patch.sf.is_u_periodic = patch.sf.is_v_periodic = PK_LOGICAL_false;
    patch.sf.is_u_closed = patch.sf.is_v_closed = PK_LOGICAL_false;
    const int dim = whole.sf.vertex_dim, columns = whole.sf.n_v_vertices;
    for (int i = 0; i < u.poles; ++i) {
        // The patch's poles are not contiguous in the whole array: each u row contributes a run of
        // v.poles vertices starting at v.firstPole.
        const double* row =
            whole.vertices.data() + (static_cast<std::size_t>(u.firstPole + i) * columns + v.firstPole) * dim;
        patch.vertices.insert(patch.vertices.end(), row, row + static_cast<std::size_t>(v.poles) * dim);
    }
    PK_SURF_t surface = PK_ENTITY_null;
    if (patch.Create(surface) != PK_ERROR_no_errors)
        return PK_ENTITY_null;
    return SheetOver(surface);
}

bool HasFaults(PK_BODY_t body) {
    PK_BODY_check_o_t options;
    options.max_faults = kPatchCheckFaults;
    int n = 0;
    PK_check_fault_t* faults = nullptr;
    const PK_ERROR_code_t error = PK_BODY_check(body, &options, &n, &faults);
    PK_MEMORY_free(faults);
    // A check that could not be carried out counts as a fault, so the caller then tries its other
    // set of sheets.
    return error != PK_ERROR_no_errors || n > 0;
}

} // namespace

void DeleteSingularPoints(std::vector<double>& vertices, int rows, int columns, int dim, int pass) {
    if (rows < 1 || columns < 1 || vertices.size() < static_cast<std::size_t>(rows) * columns * dim)
        return;
    auto at = [&](int i, int k) {
        return vertices.data() + (static_cast<std::size_t>(i) * columns + k) * dim;
    };
    bool moved = false;
    // Along each row (the v index j).
    for (int i = 0; i < rows; ++i) {
        // Points move in place, so later pairs see earlier moves: in a run of three equal points
        // the second is drawn toward the already moved first. The index limits keep the first and
        // last pole of the row where they are.
        for (int j = 0; j + 1 < columns; ++j) {
            if (!Equal(at(i, j), at(i, j + 1)))
                continue;
            if (j >= 2 && Differs(at(i, j - 1), at(i, j), kSingularDifference)) {
                MoveToward(at(i, j), at(i, j - 1));
                moved = true;
            }
            // The right-hand point of the pair goes toward its own far neighbour, so the two part
            // in opposite directions. In a row whose points all coincide no neighbour differs, and
            // nothing moves.
            if (j + 3 < columns && Differs(at(i, j + 2), at(i, j + 1), kSingularDifference)) {
                MoveToward(at(i, j + 1), at(i, j + 2));
                moved = true;
            }
        }
    }
    // Along each column (the u index k).
    for (int j = 0; j < columns; ++j) {
        // The same for neighbours in u, but here any difference at all is enough, and the limits
        // spare just the end poles of the column.
        for (int k = 0; k + 1 < rows; ++k) {
            if (!Equal(at(k, j), at(k + 1, j)))
                continue;
            if (k >= 1 && Differs(at(k - 1, j), at(k, j), 0.0)) {
                MoveToward(at(k, j), at(k - 1, j));
                moved = true;
            }
            if (k + 2 < rows && Differs(at(k + 2, j), at(k + 1, j), 0.0)) {
                MoveToward(at(k + 1, j), at(k + 2, j));
                moved = true;
            }
        }
    }
    // The second call has pass 2 and so cannot start a third.
    if (moved && pass == 1)
        DeleteSingularPoints(vertices, rows, columns, dim, 2);
}

PK_SURF_t MakeBSurface(cIGES128& surface) {
    BSurfaceForm form;
    if (!ReadForm(surface, form))
        return PK_ENTITY_null;
    // Must come before Create, which copies nothing back: the modeller is to see the separated
    // poles from its first try on.
    DeleteSingularPoints(form.vertices, form.sf.n_u_vertices, form.sf.n_v_vertices, form.sf.vertex_dim);
    PK_SURF_t made = PK_ENTITY_null;
    PK_ERROR_code_t error = form.Create(made);
    if (error == PK_ERROR_bad_periodic_flag) {
        form.sf.is_u_periodic = form.sf.is_v_periodic = PK_LOGICAL_false;
        error = form.Create(made);
    }
    if (error == PK_ERROR_bad_periodic_flag) {
        form.sf.is_u_closed = form.sf.is_v_closed = PK_LOGICAL_false;
        error = form.Create(made);
    }
    if (error != PK_ERROR_no_errors)
        return PK_ENTITY_null;
    // Recorded only on success; a refused surface leaves the entity's tag untouched.
    surface.convertedTag = made;
    return made;
}

PK_BODY_t MakeBSurfaceSheetBody(cIGES128& surface) {
    BSurfaceForm form;
    if (!ReadForm(surface, form))
        return PK_ENTITY_null;
    PK_SURF_t whole = PK_ENTITY_null;
    const PK_ERROR_code_t error = form.Create(whole);
    Delete(whole); // made after all: the patches are not needed, nor is it
    // Knots are the one reason for refusal that cutting into patches can cure.
    if (error != PK_ERROR_bad_knots)
        return PK_ENTITY_null;
    const std::vector<int> fullU = FullKnots(form.u, form.sf.u_degree),
                           fullV = FullKnots(form.v, form.sf.v_degree);
    // Three full knots in u and two in v give 2 x 1 = 2 patches. A single patch would be the
    // refused surface over again.
    if (fullU.size() < 2 || fullV.size() < 2 || (fullU.size() - 1) * (fullV.size() - 1) < 2)
        return PK_ENTITY_null;
    std::vector<PK_BODY_t> sheets, copies;
    for (std::size_t a = 0; a + 1 < fullU.size(); ++a) {
        const Span u = SpanOf(form.u, fullU[a], fullU[a + 1], form.sf.u_degree);
        for (std::size_t b = 0; b + 1 < fullV.size(); ++b) {
            const PK_BODY_t sheet =
                PatchSheet(form, u, SpanOf(form.v, fullV[b], fullV[b + 1], form.sf.v_degree));
            if (sheet == PK_ENTITY_null)
                continue;
            // SewPatchSheets uses up its sheets, so a second attempt at sewing needs copies taken
            // beforehand.
            PK_BODY_t copy = PK_ENTITY_null;
            if (PK_ENTITY_copy(sheet, &copy) == PK_ERROR_no_errors)
                copies.push_back(copy);
            sheets.push_back(sheet);
        }
    }
    PK_BODY_t sewn = SewPatchSheets(sheets, kPatchStartGap);
    // A faulty result is replaced by sewing the copies from a wider first gap. In the other cases,
    // a good body or none, the copies are surplus and must be deleted here.
    if (sewn != PK_ENTITY_null && HasFaults(sewn)) {
        Delete(sewn);
        sewn = SewPatchSheets(copies, kPatchCopiesStartGap);
    } else {
        for (PK_BODY_t copy : copies)
            Delete(copy);
    }
    return sewn;
}

PK_BODY_t MakeSplineSurfaceSheet(cIGES114& surface) {
    const std::vector<double> tu = AggrReals(surface.TU), tv = AggrReals(surface.TV);
    const std::vector<double> coefficients = AggrReals(surface.coefficients);
    const int m = surface.M, n = surface.N;
    // The coefficient list has to hold (m + 1)(n + 1) patches although only m x n are read,
    // because the stride below counts the extra one in each row.
    if (m < 1 || n < 1 || tu.size() < static_cast<std::size_t>(m) + 1 ||
        tv.size() < static_cast<std::size_t>(n) + 1 ||
        coefficients.size() < static_cast<std::size_t>(m + 1) * (n + 1) * kCoefficientsPerPatch)
        return PK_ENTITY_null;
    std::vector<PK_BODY_t> sheets;
    for (int i = 0; i < m; ++i) {
        for (int j = 0; j < n; ++j) {
            // A patch runs over its breakpoint interval: s in [0, du], t in [0, dv]. Scaling the
            // coefficient of s^p t^q by du^p dv^q gives the same patch over [0, 1] x [0, 1].
            const double du = tu[i + 1] - tu[i], dv = tv[j + 1] - tv[j];
            // Empty, reversed and NaN intervals are passed over; the remaining patches are still
            // used.
            if (!(du > 0.0) || !(dv > 0.0))
                continue;
            // With n = 2 the stride is 3 patches, so patch i = 1, j = 0 starts at value 3 x 48 =
            // 144.
            const double* c =
                coefficients.data() + (static_cast<std::size_t>(n + 1) * i + j) * kCoefficientsPerPatch;
            double power[kCoefficientsPerPatch];
            for (int k = 0; k < 16; ++k) {
                // For k = 6 the powers are s^2 t^1, so du = 2 and dv = 3 give a factor of 4 x 3 =
                // 12 before the unit scale.
                const double scale = std::pow(du, k % 4) * std::pow(dv, k / 4) * UnitScale;
                for (int axis = 0; axis < 3; ++axis)
                    power[3 * k + axis] = c[16 * axis + k] * scale;
            }
            const PK_BSURF_piecewise_sf_t sf{
                3, 3, 4, 4, 3, PK_LOGICAL_false, power, PK_BSURF_piecewise_power_c};
            PK_SURF_t patch = PK_ENTITY_null;
            if (PK_BSURF_create_piecewise(&sf, &patch) != PK_ERROR_no_errors)
                continue;
            if (const PK_BODY_t sheet = SheetOver(patch); sheet != PK_ENTITY_null)
                sheets.push_back(sheet);
        }
    }
    // A lone sheet needs no sewing, and an empty list comes back from SewPatchSheets as the null
    // entity, which is then also the tag stored on the entity.
    const PK_BODY_t result = sheets.size() == 1 ? sheets[0] : SewPatchSheets(sheets, kPatchStartGap);
    surface.convertedTag = result;
    return result;
}

PK_BODY_t SewPatchSheets(const std::vector<PK_BODY_t>& sheets, double startGap) {
    if (sheets.empty())
        return PK_ENTITY_null;
    std::vector<double> widths;
    for (double w = startGap; w < kLastSewingGap && widths.size() < kMaxSewingWidths; w *= 10)
        widths.push_back(w);
    PK_BODY_sew_bodies_o_t options;
    options.n_incremental_widths = static_cast<int>(widths.size());
    // The options refer to the vector's storage, so widths must stay unchanged until the sewing
    // call returns.
    options.incremental_widths = widths.data();
    int nSewn = 0, nUnsewn = 0;
    PK_BODY_t *sewn = nullptr, *unsewn = nullptr;
    const PK_ERROR_code_t error =
        PK_BODY_sew_bodies(static_cast<int>(sheets.size()), sheets.data(), kLastSewingGap, &options, &nSewn,
                           &sewn, &nUnsewn, &unsewn);
    PK_BODY_t result = PK_ENTITY_null;
    if (error == PK_ERROR_no_errors && nSewn > 0) {
        result = sewn[0];
        // One sheet of the surface: what did not join the first is left out, not left behind.
        for (int k = 1; k < nSewn; ++k)
            Delete(sewn[k]);
        for (int k = 0; k < nUnsewn; ++k)
            Delete(unsewn[k]);
    } else {
        // Nothing was sewn, but the caller has given its sheets away, so they are deleted here.
        for (PK_BODY_t sheet : sheets)
            Delete(sheet);
    }
    // Frees the arrays of tags, not the bodies they name.
    PK_MEMORY_free(sewn);
    PK_MEMORY_free(unsewn);
    return result;
}

} // namespace iges
