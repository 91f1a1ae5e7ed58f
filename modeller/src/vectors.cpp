/*
 * Checks vectors and axis sets handed in by a caller before Open CASCADE types are built from
 * them; a failed check returns an error code and leaves the output untouched.
 */
#include "vectors.h"

#include <cmath>

namespace pk {
namespace {

constexpr double unit_tolerance = 1e-8;
constexpr double perpendicular_tolerance = 1e-7; // on the cosine of the angle

} // namespace

PK_ERROR_code_t to_dir(const PK_VECTOR_t& v, gp_Dir* dir) {
    const gp_XYZ xyz(v.coord[0], v.coord[1], v.coord[2]);
    const double length = xyz.Modulus();
    // A NaN length makes both comparisons below false, so without this test it would pass as a
    // unit vector.
    if (!std::isfinite(length))
        return PK_ERROR_bad_value;
    if (length < unit_tolerance)
        return PK_ERROR_zero_vector;
    if (std::abs(length - 1.0) > unit_tolerance)
        return PK_ERROR_not_unit;
    *dir = gp_Dir(xyz);
    return PK_ERROR_no_errors;
}

PK_ERROR_code_t to_ax2(const PK_AXIS2_sf_t& basis_set, gp_Ax2* ax2) {
    gp_Dir axis, ref;
    if (PK_ERROR_code_t error = to_dir(basis_set.axis, &axis))
        return error;
    if (PK_ERROR_code_t error = to_dir(basis_set.ref_direction, &ref))
        return error;
    // Both are unit vectors here, so the dot product is the cosine; gp_Ax2 then removes the small
    // remainder from the reference direction.
    if (std::abs(axis.Dot(ref)) > perpendicular_tolerance)
        return PK_ERROR_not_perpendicular;
    const gp_Pnt location = to_pnt(basis_set.location);
    if (!is_finite(location))
        return PK_ERROR_bad_value;
    *ax2 = gp_Ax2(location, axis, ref);
    return PK_ERROR_no_errors;
}

PK_AXIS2_sf_t to_axis2_sf(const gp_Ax2& ax2) {
    return PK_AXIS2_sf_t{to_vector(ax2.Location().XYZ()), to_vector(ax2.Direction().XYZ()),
                         to_vector(ax2.XDirection().XYZ())};
}

} // namespace pk
