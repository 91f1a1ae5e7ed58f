/*
 * Turns the faces of a body into trimmed surfaces. For each face ExportFacesAsTrimmedSurfaces gets
 * a B-surface and its SP-curves from the modeller through OutputFace, test-reads them with
 * Readable, writes the surface with ExportBSurface and hands the trimming to WriteTrimmedSurfaces,
 * which builds curves, loops and boundaries on it. A face that fails is recorded as a loss and the
 * run goes on with the next one. Colours are shared between faces and bodies through
 * ColourDefinitions, which lasts for one export. UnitScale must be set before the surface and
 * plane writers run, because they scale as they copy.
 */
#include "export/face_export.h"

#include "entities/curves.h"
#include "entities/structure.h"
#include "entities/surfaces.h"
#include "export/curve_export.h"
#include "import/import_state.h"

#include <modeller/pk.h>

#include <algorithm>
#include <utility>

namespace iges {

// Plain pointers to entities that the store holds. The list has to be emptied whenever the store
// is, or FindColourDefinition would read entities that are gone.
std::vector<cIGES314*> ColourDefinitions;

namespace {

constexpr const char* kColourAttribute = "SDL/TYSA_COLOUR";
constexpr double kPercent = 100.0;

struct TolerancePair {
    double curve, surface;
};
// Tried from fine to coarse, so a face gets the tightest fit the modeller can manage. The values
// are modeller lengths in metres: the last curve tolerance, 5e-5, is 0.05 mm.
constexpr TolerancePair kLadder[] = {{1e-7, 3e-7}, {1e-6, 3e-6}, {1e-5, 1e-4}, {5e-5, 1.5e-4}};
constexpr TolerancePair kLastChance = {1e-9, 3e-9};

// The subordinate switch is 1 for an entity that exists just as a part of another (physically
// dependent) and 0 for one that stands by itself. Null when no entity could be made, which callers
// must test.
template <class Entity> Entity* NewOfType(int32_t type, int32_t subordinate) {
    auto* entity = static_cast<Entity*>(NewEntityByType(type));
    if (entity)
        entity->subordinateSwitch = subordinate;
    return entity;
}

// Owns what the modeller returns for one face. The entities are deleted before the arrays are
// freed, because their tags are read out of those arrays. Anything that uses the SP-curves or the
// surface must finish while this object lives.
struct Output {
    PK_FACE_output_surf_trimmed_r_t r{};
    ~Output() {
        for (int i = 0; i < r.trim_data.n_spcurves; ++i)
            PK_ENTITY_delete(1, &r.trim_data.spcurves[i]);
        if (r.n_geoms > 0)
            PK_ENTITY_delete(r.n_geoms, r.geoms);
        for (void* array :
             {static_cast<void*>(r.trim_data.spcurves), static_cast<void*>(r.trim_data.intervals),
              static_cast<void*>(r.trim_data.trim_loop), static_cast<void*>(r.trim_data.trim_set),
              static_cast<void*>(r.geoms), static_cast<void*>(r.topols)})
            PK_MEMORY_free(array);
    }
};

PK_FACE_output_surf_trimmed_o_t OptionsFor(const TolerancePair& tolerances, int32_t switchA,
                                           int32_t switchB) {
    PK_FACE_output_surf_trimmed_o_t options;
    options.o_t_version = 1;
    options.surface_form = PK_FACE_trim_bsurf_c;
    // The two switches work in opposite senses: a non-zero switchB asks for the geometry, while a
    // zero switchA asks for the topology.
    options.want_geoms = switchB != 0 ? PK_LOGICAL_true : PK_LOGICAL_false;
    options.want_topols = switchA == 0 ? PK_LOGICAL_true : PK_LOGICAL_false;
    options.curve_tolerance = tolerances.curve;
    options.curve_tolerance_given = PK_LOGICAL_true;
    options.curve_form = PK_FACE_trim_spcurves_c;
    options.surface_tolerance = tolerances.surface;
    options.numbering = PK_FACE_trim_loops_set_c;
    // WriteTrimmedSurfaces takes the first loop of a set as the outer boundary, so this option
    // must stay on.
    options.outer_loop_first = PK_LOGICAL_true;
    options.split_periodic = PK_LOGICAL_false;
    return options;
}

// The face output at the first tolerance that works; after a 1083 only the finest is tried.
PK_ERROR_code_t OutputFace(PK_FACE_t face, int32_t switchA, int32_t switchB, Output& out) {
    PK_ERROR_code_t error = PK_ERROR_no_errors;
    for (const TolerancePair& tolerances : kLadder) {
        const auto options = OptionsFor(tolerances, switchA, switchB);
        error = PK_FACE_output_surf_trimmed(face, &options, &out.r);
        if (error == PK_ERROR_no_errors)
            return error;
        // This error ends the climb up the ladder: the result of the one finer attempt is
        // returned, good or bad. Other errors move on to the next coarser pair.
        if (error == PK_ERROR_cant_output_trimmed) {
            const auto last = OptionsFor(kLastChance, switchA, switchB);
            return PK_FACE_output_surf_trimmed(face, &last, &out.r);
        }
    }
    return error;
}

// The 126 of a two-dimensional SP-curve: (u, v, 0) poles, weights when rational, never scaled; it
// lies in the plane z = 0.
int32_t ExportParameterCurve(PK_CURVE_t spcurve, PK_INTERVAL_t interval) {
    PK_SPCURVE_sf_t sf{};
    if (PK_SPCURVE_ask(spcurve, &sf) != PK_ERROR_no_errors)
        return 0;
    const int32_t de = ExportBCurve(sf.curve, interval, 1.0);
    // The ask hands over a B-curve that belongs to this function, so it is deleted once its data
    // is in the 126.
    PK_ENTITY_delete(1, &sf.curve);
    if (auto* curve = static_cast<cIGES126*>(GetEntity(de))) {
        // Marks the curve as planar, which is what gives the unit normal below its meaning in a
        // 126.
        curve->PROP1 = 1;
        curve->XNORM = 0.0;
        curve->YNORM = 0.0;
        curve->ZNORM = 1.0;
    }
    return de;
}

// Reads the first colour attribute on the face, which must hold exactly three doubles. When the
// definition, the attribute or the three values are missing it returns false and leaves rgb alone,
// and the face is written without a colour.
bool FaceColour(PK_FACE_t face, std::array<double, 3>& rgb) {
    PK_ATTDEF_t attdef = PK_ENTITY_null;
    if (PK_ATTDEF_find(kColourAttribute, &attdef) != PK_ERROR_no_errors || attdef == PK_ENTITY_null)
        return false;
    int n = 0;
    PK_ATTRIB_t* attribs = nullptr;
    if (PK_ENTITY_ask_attribs(face, attdef, &n, &attribs) != PK_ERROR_no_errors || n < 1) {
        PK_MEMORY_free(attribs);
        return false;
    }
    int count = 0;
    double* doubles = nullptr;
    const bool read =
        PK_ATTRIB_ask_doubles(attribs[0], 0, &count, &doubles) == PK_ERROR_no_errors && count == 3;
    if (read)
        std::copy(doubles, doubles + 3, rgb.begin());
    PK_MEMORY_free(doubles);
    PK_MEMORY_free(attribs);
    return read;
}

// Reuses an equal 314 or makes a new one; 0 when none can be made. The fractions become
// percentages, so 0.25 is stored as 25. The lookup does the same multiplication before its exact
// comparison, so an equal colour is found again in spite of rounding.
int32_t ColourDefinitionFor(const std::array<double, 3>& rgb) {
    if (cIGES314* found = FindColourDefinition(rgb))
        return found->deNumber;
    auto* colour = NewOfType<cIGES314>(314, 0);
    if (!colour)
        return 0;
    colour->CC1 = rgb[0] * kPercent;
    colour->CC2 = rgb[1] * kPercent;
    colour->CC3 = rgb[2] * kPercent;
    ColourDefinitions.push_back(colour);
    return colour->deNumber;
}

// The number of loops of a set, counted as the SP-curves run: one, and one more where the loop
// number changes within the set.
int LoopsOfSet(const PK_TRIM_data_t& trim, int set, int& at) {
    // On return `at` is the first curve of the next set. With sets 0,0,0,1 and loops 0,0,1,2, the
    // call for set 0 sees the loop change between curves 1 and 2, counts 2 and stops at the joint
    // set and loop change, leaving `at` at 3. The call for set 1 then returns 1 and leaves `at` at
    // 4.
    int loops = 1;
    while (at + 1 < trim.n_spcurves && trim.trim_set[at] >= set) {
        const bool sameSet = trim.trim_set[at] == trim.trim_set[at + 1];
        const bool sameLoop = trim.trim_loop[at] == trim.trim_loop[at + 1];
        if (!sameSet && !sameLoop)
            break;
        if (!sameLoop && sameSet)
            ++loops;
        ++at;
    }
    ++at;
    return loops;
}

// The 144s of one face output on the 128 `surface`; false when nothing could be made.
bool WriteTrimmedSurfaces(PK_FACE_t face, const PK_TRIM_data_t& trim, int32_t surface) {
    // Runs parallel to trim.spcurves: entry i is the 126 of SP-curve i, which the member search
    // below depends on.
    std::vector<int32_t> curves;
    for (int i = 0; i < trim.n_spcurves; ++i) {
        const int32_t de = ExportParameterCurve(trim.spcurves[i], trim.intervals[i]);
        if (de == 0)
            return false;
        curves.push_back(de);
    }
    std::array<double, 3> rgb{};
    const int32_t colour = FaceColour(face, rgb) ? ColourDefinitionFor(rgb) : 0;
    // nextLoop is not reset between sets, so the loop numbers must run on from one set to the
    // next. The sets must be numbered from 0 in ascending order, since the last curve's set number
    // ends the loop.
    int nextLoop = 0, at = 0;
    for (int set = 0; trim.n_spcurves > 0 && trim.trim_set[trim.n_spcurves - 1] >= set; ++set) {
        const int loops = LoopsOfSet(trim, set, at);
        auto* trimmed = NewOfType<cIGES144>(144, 0);
        if (!trimmed)
            return false;
        trimmed->PTS = surface;
        for (int k = 0; k < loops; ++k, ++nextLoop) {
            auto* composite = NewOfType<cIGES102>(102, 1);
            auto* onSurface = NewOfType<cIGES142>(142, 1);
            if (!composite || !onSurface)
                return false;
            // The members are added in the order the modeller gave the curves, which becomes the
            // order of the composite.
            for (int i = 0; i < trim.n_spcurves; ++i)
                if (trim.trim_loop[i] == nextLoop)
                    composite->AddMember(curves[i]);
            // CRTN 0 leaves open how the curve was created. CPTR 0 says there is no model-space
            // curve, and PREF 1 accordingly names the parameter-space curve as the preferred one.
            onSurface->CRTN = 0;
            onSurface->SPTR = surface;
            onSurface->BPTR = composite->deNumber;
            onSurface->CPTR = 0;
            onSurface->PREF = 1;
            if (k == 0)
                trimmed->SetOuterBoundary(onSurface->deNumber);
            else
                trimmed->AddInnerBoundary(onSurface->deNumber);
        }
        // In the colour field a positive number is one of the standard colours; a negative one
        // points to the 314 with that DE number.
        if (colour)
            trimmed->color = -colour;
    }
    return true;
}

// A dry run of the reads that the writers do later. It makes no entities and releases what it
// gets, so a face can still be dropped here without a trace in the store.
bool Readable(const PK_FACE_output_surf_trimmed_r_t& out) {
    PK_BSURF_sf_t sf{};
    if (PK_BSURF_ask(out.surf, &sf) != PK_ERROR_no_errors)
        return false;
    for (void* array :
         {static_cast<void*>(sf.vertex), static_cast<void*>(sf.u_knot_mult),
          static_cast<void*>(sf.v_knot_mult), static_cast<void*>(sf.u_knot), static_cast<void*>(sf.v_knot)})
        PK_MEMORY_free(array);
    for (int i = 0; i < out.trim_data.n_spcurves; ++i) {
        PK_SPCURVE_sf_t spcurve{};
        if (PK_SPCURVE_ask(out.trim_data.spcurves[i], &spcurve) != PK_ERROR_no_errors)
            return false;
        PK_BCURVE_sf_t bcurve{};
        const bool read = PK_BCURVE_ask(spcurve.curve, &bcurve) == PK_ERROR_no_errors;
        PK_ENTITY_delete(1, &spcurve.curve);
        if (!read)
            return false;
        PK_MEMORY_free(bcurve.vertex);
        PK_MEMORY_free(bcurve.knot_mult);
        PK_MEMORY_free(bcurve.knot);
    }
    return true;
}

} // namespace

cIGES314* FindColourDefinition(const std::array<double, 3>& rgb) {
    for (cIGES314* colour : ColourDefinitions)
        if (colour->CC1 == rgb[0] * kPercent && colour->CC2 == rgb[1] * kPercent &&
            colour->CC3 == rgb[2] * kPercent)
            return colour;
    return nullptr;
}

int32_t ExportBSurface(PK_SURF_t bsurf) {
    PK_BSURF_sf_t sf{};
    if (PK_BSURF_ask(bsurf, &sf) != PK_ERROR_no_errors)
        return 0;
    PK_UVBOX_t box{{0, 0, 1, 1}};
    PK_SURF_ask_uvbox(bsurf, &box);
    auto* s = NewOfType<cIGES128>(128, 1);
    if (s) {
        s->M1 = sf.u_degree;
        s->M2 = sf.v_degree;
        s->PROP1 = sf.is_u_closed ? 1 : 0;
        s->PROP2 = sf.is_v_closed ? 1 : 0;
        s->PROP3 = sf.is_rational ? 0 : 1;
        s->PROP4 = sf.is_u_periodic ? 1 : 0;
        s->PROP5 = sf.is_v_periodic ? 1 : 0;
        // The box holds low u, low v, high u, high v, hence the crossed indices.
        s->U0 = box.param[0];
        s->U1 = box.param[2];
        s->V0 = box.param[1];
        s->V1 = box.param[3];
        // The modeller gives distinct knots with multiplicities, while a 128 lists each repeat:
        // knots 0 and 1 with multiplicities 4 and 4 become 0,0,0,0,1,1,1,1.
        for (int i = 0; i < sf.n_u_knots; ++i)
            s->exportKnotsS.insert(s->exportKnotsS.end(), sf.u_knot_mult[i], sf.u_knot[i]);
        for (int i = 0; i < sf.n_v_knots; ++i)
            s->exportKnotsT.insert(s->exportKnotsT.end(), sf.v_knot_mult[i], sf.v_knot[i]);
        const int d = sf.vertex_dim;
        // The modeller's poles run fastest in v, those of a 128 fastest in u. So u is the inner
        // loop here, and the source index steps by n_v_vertices.
        for (int j = 0; j < sf.n_v_vertices; ++j) {
            for (int i = 0; i < sf.n_u_vertices; ++i) {
                const double* v = sf.vertex + static_cast<std::ptrdiff_t>(i * sf.n_v_vertices + j) * d;
                // Rational poles come multiplied by their weight. (2, 4, 6, 2) has weight 2 and
                // gives the pole (1, 2, 3), which at a UnitScale of 1000 is written as 1000, 2000,
                // 3000.
                const double w = d == 4 ? v[3] : 1.0;
                s->exportWeights.push_back(w);
                for (int k = 0; k < 3; ++k)
                    s->exportPoles.push_back(k < std::min(d, 3) ? v[k] / w * UnitScale : 0.0);
            }
        }
    }
    for (void* array :
         {static_cast<void*>(sf.vertex), static_cast<void*>(sf.u_knot_mult),
          static_cast<void*>(sf.v_knot_mult), static_cast<void*>(sf.u_knot), static_cast<void*>(sf.v_knot)})
        PK_MEMORY_free(array);
    return s ? s->deNumber : 0;
}

int MakeExportBSurface(PK_SURF_t surface, PK_UVBOX_t box, double tolerance, double maximumTolerance,
                       PK_SURF_t* bsurf) {
    // Starting at 1e-6 with a maximum of 5e-4, the tolerances tried are 1e-6, 1e-5 and 1e-4; 1e-3
    // would pass the maximum. Whether the result is exact is not passed on.
    return MakeWithinTolerance(tolerance, maximumTolerance, [&](double within) {
        PK_LOGICAL_t exact = PK_LOGICAL_false;
        return PK_SURF_make_bsurf(surface, box, PK_LOGICAL_false, PK_LOGICAL_false, within, bsurf, &exact);
    });
}

int32_t ExportPlane(PK_PLANE_t plane) {
    PK_PLANE_sf_t sf{};
    if (PK_PLANE_ask(plane, &sf) != PK_ERROR_no_errors)
        return 0;
    auto* surface = NewOfType<cIGES190>(190, 1);
    auto* location = NewOfType<cIGES116>(116, 1);
    auto* normal = NewOfType<cIGES123>(123, 1);
    auto* reference = NewOfType<cIGES123>(123, 1);
    if (!surface || !location || !normal || !reference)
        return 0;
    const PK_AXIS2_sf_t& basis = sf.basis_set;
    // The location is a length and is scaled; the two directions below are not, so they keep their
    // length.
    location->X = basis.location.coord[0] * UnitScale;
    location->Y = basis.location.coord[1] * UnitScale;
    location->Z = basis.location.coord[2] * UnitScale;
    normal->X = basis.axis.coord[0];
    normal->Y = basis.axis.coord[1];
    normal->Z = basis.axis.coord[2];
    reference->X = basis.ref_direction.coord[0];
    reference->Y = basis.ref_direction.coord[1];
    reference->Z = basis.ref_direction.coord[2];
    // Form 1 is the parametrised plane, the form that carries a reference direction.
    surface->form = 1;
    surface->LOC = location->deNumber;
    surface->NORMAL = normal->deNumber;
    surface->REFDIR = reference->deNumber;
    return surface->deNumber;
}

std::vector<FaceLoss> ExportFacesAsTrimmedSurfaces(PK_BODY_t body, int32_t /*reservedA*/,
                                                   int32_t trimmedOutputSwitchA,
                                                   int32_t trimmedOutputSwitchB) {
    int n = 0;
    PK_FACE_t* faces = nullptr;
    // Real faces count from 1, so face 0 here stands for the body as a whole.
    if (PK_BODY_ask_faces(body, &n, &faces) != PK_ERROR_no_errors)
        return {{0, "its faces cannot be asked"}};
    std::vector<FaceLoss> lost;
    for (int i = 0; i < n; ++i) {
        // Declared inside the loop so that the modeller data of one face is released before the
        // next, also on the `continue` paths.
        Output out;
        if (OutputFace(faces[i], trimmedOutputSwitchA, trimmedOutputSwitchB, out) != PK_ERROR_no_errors) {
            lost.push_back({i + 1, "no trimmed surface can be made of it"});
            continue;
        }
        // Checked first, so that no 144 or 142 is left pointing at nothing.
        if (!Readable(out.r)) {
            lost.push_back({i + 1, "its surface or an SP-curve cannot be read"});
            continue;
        }
        const int32_t surface = ExportBSurface(out.r.surf);
        if (surface == 0 || !WriteTrimmedSurfaces(faces[i], out.r.trim_data, surface))
            lost.push_back({i + 1, "the entity store is full"});
    }
    PK_MEMORY_free(faces);
    return lost;
}

} // namespace iges
