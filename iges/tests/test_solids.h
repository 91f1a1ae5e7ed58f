#pragma once

// Bodies made in the modeller for the export's tests: a plate with round holes, and a block drilled
// through, sewn from its faces.

#include <modeller/pk.h>
#include <modeller/pk_imprint.h>

#include <numbers>
#include <vector>

namespace iges::testing {

struct Hole {
    double x, y, radius;
};

// The plane through `location` with normal `axis` and u along `ref`, as a sheet over the box, with
// the holes (in (u, v)) cut out: one face of 1 + holes loops. Null when it cannot be made.
inline PK_BODY_t PlateWithHoles(const PK_AXIS2_sf_t& basis, PK_UVBOX_t box, const std::vector<Hole>& holes) {
    const PK_PLANE_sf_t plane_sf{basis};
    PK_PLANE_t plane = PK_ENTITY_null;
    PK_BODY_t sheet = PK_ENTITY_null;
    if (PK_PLANE_create(&plane_sf, &plane) != PK_ERROR_no_errors ||
        PK_SURF_make_sheet_body(plane, box, &sheet) != PK_ERROR_no_errors)
        return PK_ENTITY_null;
    if (holes.empty())
        return sheet;
    const auto& o = basis.location.coord;
    const auto& n = basis.axis.coord;
    const auto& u = basis.ref_direction.coord;
    const double v[3] = {n[1] * u[2] - n[2] * u[1], n[2] * u[0] - n[0] * u[2], n[0] * u[1] - n[1] * u[0]};
    std::vector<PK_CURVE_t> circles;
    for (const Hole& h : holes) {
        PK_CIRCLE_sf_t sf{basis, h.radius};
        for (int k = 0; k < 3; ++k)
            sf.basis_set.location.coord[k] = o[k] + h.x * u[k] + h.y * v[k];
        PK_CIRCLE_t c = PK_ENTITY_null;
        if (PK_CIRCLE_create(&sf, &c) != PK_ERROR_no_errors)
            return PK_ENTITY_null;
        circles.push_back(c);
    }
    const std::vector<PK_INTERVAL_t> whole(holes.size(), {{0, 2 * std::numbers::pi}});
    PK_BODY_imprint_cus_normal_o_t options;
    PK_TOPOL_track_r_t tracking{};
    if (PK_BODY_imprint_cus_normal(sheet, static_cast<int>(circles.size()), circles.data(), whole.data(),
                                   1e-7, &options, &tracking) != PK_ERROR_no_errors)
        return PK_ENTITY_null;
    PK_TOPOL_track_r_f(&tracking);
    int n_faces = 0;
    PK_FACE_t* faces = nullptr;
    PK_BODY_ask_faces(sheet, &n_faces, &faces);
    PK_BODY_t plate = PK_ENTITY_null;
    for (int i = 0; i < n_faces && !plate; ++i) {
        int loops = 0;
        PK_LOOP_t* array = nullptr;
        PK_FACE_ask_loops(faces[i], &loops, &array);
        PK_MEMORY_free(array);
        if (loops == static_cast<int>(holes.size()) + 1)
            PK_FACE_make_sheet_body(1, &faces[i], &plate);
    }
    PK_MEMORY_free(faces);
    return plate;
}

// A block of a x b x c at the origin with a hole of the radius through it along z at its centre:
// seven faces sewn into one solid. Null when it does not close.
inline PK_BODY_t DrilledBlock(double a, double b, double c, double radius) {
    const Hole hole{a / 2, b / 2, radius};
    std::vector<PK_BODY_t> sheets = {
        PlateWithHoles({{{0, 0, 0}}, {{0, 0, 1}}, {{1, 0, 0}}}, {{0, 0, a, b}}, {hole}),
        PlateWithHoles({{{0, 0, c}}, {{0, 0, 1}}, {{1, 0, 0}}}, {{0, 0, a, b}}, {hole}),
        PlateWithHoles({{{0, 0, 0}}, {{0, -1, 0}}, {{1, 0, 0}}}, {{0, 0, a, c}}, {}),
        PlateWithHoles({{{0, b, 0}}, {{0, -1, 0}}, {{1, 0, 0}}}, {{0, 0, a, c}}, {}),
        PlateWithHoles({{{0, 0, 0}}, {{1, 0, 0}}, {{0, 1, 0}}}, {{0, 0, b, c}}, {}),
        PlateWithHoles({{{a, 0, 0}}, {{1, 0, 0}}, {{0, 1, 0}}}, {{0, 0, b, c}}, {}),
    };
    const PK_CYL_sf_t cyl_sf{{{{a / 2, b / 2, 0}}, {{0, 0, 1}}, {{1, 0, 0}}}, radius};
    PK_SURF_t cyl = PK_ENTITY_null;
    PK_BODY_t side = PK_ENTITY_null;
    if (PK_CYL_create(&cyl_sf, &cyl) != PK_ERROR_no_errors ||
        PK_SURF_make_sheet_body(cyl, {{0, 0, 2 * std::numbers::pi, c}}, &side) != PK_ERROR_no_errors)
        return PK_ENTITY_null;
    sheets.push_back(side);
    for (PK_BODY_t sheet : sheets)
        if (sheet == PK_ENTITY_null)
            return PK_ENTITY_null;
    PK_BODY_sew_bodies_o_t options;
    int n = 0, n_unsewn = 0;
    PK_BODY_t *sewn = nullptr, *unsewn = nullptr;
    const PK_ERROR_code_t error = PK_BODY_sew_bodies(static_cast<int>(sheets.size()), sheets.data(), 1e-6,
                                                     &options, &n, &sewn, &n_unsewn, &unsewn);
    const PK_BODY_t solid = error == PK_ERROR_no_errors && n == 1 && n_unsewn == 0 ? sewn[0] : PK_ENTITY_null;
    PK_MEMORY_free(sewn);
    PK_MEMORY_free(unsewn);
    PK_BODY_type_t type = 0;
    PK_BODY_ask_type(solid, &type);
    return type == PK_BODY_type_solid_c ? solid : PK_ENTITY_null;
}

} // namespace iges::testing
