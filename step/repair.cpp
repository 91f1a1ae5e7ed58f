/*
 * Corrects bodies through the modeller's own operations and lists the faces and edges that stay
 * faulty. The functions share no state and can be called in any order. The two that reverse
 * orientation divide the work by body type, one taking sheets and the other solids, and return 0
 * for the rest. Arrays received from the modeller pass through one helper that copies and frees
 * them.
 */
#include <step/step.h>

#include <modeller/pk.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kRepairTolerance = 1e-6;
// Lower bound for the caller's tolerance: 0 or a negative value is raised to this.
constexpr double kSmallestHealingTolerance = 1e-7;
// Limits the faults one check returns, and with them the length of the list of hopeless cases.
constexpr int kAllFaults = 1000;

// Takes over an array the modeller allocated: its elements are copied and the array is freed, so
// it must not be used afterwards.
template <class T> std::vector<T> Take(int n, T* array) {
    std::vector<T> values(array, array + n);
    PK_MEMORY_free(array);
    return values;
}

} // namespace

STEP_EXPORT int DS_BODY_repair(PK_BODY_t body) {
    PK_LOGICAL_t changed = PK_LOGICAL_false;
    return PK_BODY_fix(body, kRepairTolerance, &changed);
}

STEP_EXPORT int CheckAndReverseFace(PK_BODY_t body) {
    PK_BODY_type_t type = PK_BODY_type_empty_c;
    if (const PK_ERROR_code_t error = PK_BODY_ask_type(body, &type))
        return error;
    if (type != PK_BODY_type_sheet_c)
        return 0;
    int n = 0;
    PK_FACE_t* array = nullptr;
    if (const PK_ERROR_code_t error = PK_BODY_ask_faces(body, &n, &array))
        return error;
    int against = 0;
    for (PK_FACE_t face : Take(n, array)) {
        PK_SURF_t surf = PK_ENTITY_null;
        PK_LOGICAL_t along = PK_LOGICAL_true;
        // A face whose surface cannot be asked is not counted as against, yet it still belongs to
        // the total `n`.
        if (PK_FACE_ask_oriented_surf(face, &surf, &along) == PK_ERROR_no_errors && !along)
            ++against;
    }
    // Needs a strict majority: of 4 faces, 2 against leave the sheet alone and 3 turn it. With no
    // faces, 0 > 0 is false.
    return 2 * against > n ? PK_BODY_reverse_orientation(body) : 0;
}

STEP_EXPORT int CheckAndReverseFacePas2(PK_BODY_t body) {
    PK_BODY_type_t type = PK_BODY_type_empty_c;
    if (const PK_ERROR_code_t error = PK_BODY_ask_type(body, &type))
        return error;
    if (type != PK_BODY_type_solid_c)
        return 0;
    int n = 0;
    PK_SHELL_t* array = nullptr;
    if (const PK_ERROR_code_t error = PK_BODY_ask_shells(body, &n, &array))
        return error;
    const std::vector<PK_SHELL_t> shells = Take(n, array);
    PK_SHELL_sign_t sign = PK_SHELL_sign_open_c;
    // Only a solid with one shell is judged, since the shells around inner voids are negative in a
    // sound solid too.
    if (shells.size() == 1 && PK_SHELL_find_sign(shells[0], &sign) == PK_ERROR_no_errors &&
        sign == PK_SHELL_sign_negative_c)
        return PK_BODY_reverse_orientation(body);
    return 0;
}

STEP_EXPORT int HealBody_HumHum(PK_BODY_t body, double tolerance, SHopelessCases* cases) {
    // NaN has to be refused here, because std::max below would return it unchanged.
    if (!cases || !std::isfinite(tolerance))
        return -1;
    PK_LOGICAL_t changed = PK_LOGICAL_false;
    if (PK_BODY_fix(body, std::max(tolerance, kSmallestHealingTolerance), &changed) != PK_ERROR_no_errors)
        return -1;
    PK_BODY_check_o_t options;
    options.max_faults = kAllFaults;
    int n = 0;
    PK_check_fault_t* array = nullptr;
    // On every return of -1 `cases` keeps its former content, although the body may already have
    // been altered by the fix.
    if (PK_BODY_check(body, &options, &n, &array) != PK_ERROR_no_errors)
        return -1;
    std::vector<PK_ENTITY_t> faces, edges;
    for (const PK_check_fault_t& fault : Take(n, array)) {
        if (fault.state == PK_check_state_bad_face_c)
            faces.push_back(fault.entity);
        else if (fault.state == PK_check_state_bad_edge_c)
            edges.push_back(fault.entity);
    }
    cases->nFaces = static_cast<int>(faces.size());
    cases->nEdges = static_cast<int>(edges.size());
    cases->entities = nullptr;
    if (!faces.empty() || !edges.empty()) {
        cases->entities = new PK_ENTITY_t[faces.size() + edges.size()];
        // The inner copy returns the place after the last face, where the edges go on: with 2
        // faces, the first edge has index 2.
        std::copy(edges.begin(), edges.end(), std::copy(faces.begin(), faces.end(), cases->entities));
    }
    return cases->nFaces + cases->nEdges;
}

STEP_EXPORT int Is_Equal(const PK_VECTOR_t* a, const PK_VECTOR_t* b, double tolerance) {
    if (!a || !b)
        return 0;
    const double dx = a->coord[0] - b->coord[0], dy = a->coord[1] - b->coord[1],
                 dz = a->coord[2] - b->coord[2];
    // The comparison is strict, so a distance equal to the tolerance gives 0, and with a tolerance
    // of 0 even identical positions do.
    return std::sqrt(dx * dx + dy * dy + dz * dz) < tolerance ? 1 : 0;
}
