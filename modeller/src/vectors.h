// Between the interface's vectors and axes and Open CASCADE's, with the checks the interface promises.
#pragma once

#include <modeller/pk_error.h>
#include <modeller/pk_geom.h>

#include <gp_Ax2.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

#include <cmath>

namespace pk {

inline gp_Pnt to_pnt(const PK_VECTOR_t& v) {
    return gp_Pnt(v.coord[0], v.coord[1], v.coord[2]);
}

inline bool is_finite(const gp_Pnt& p) {
    return std::isfinite(p.X()) && std::isfinite(p.Y()) && std::isfinite(p.Z());
}

inline PK_VECTOR_t to_vector(const gp_XYZ& xyz) {
    return PK_VECTOR_t{{xyz.X(), xyz.Y(), xyz.Z()}};
}

// A direction must be a unit vector.
PK_ERROR_code_t to_dir(const PK_VECTOR_t& v, gp_Dir* dir);
// Axis and reference direction must be perpendicular unit vectors.
PK_ERROR_code_t to_ax2(const PK_AXIS2_sf_t& basis_set, gp_Ax2* ax2);
PK_AXIS2_sf_t to_axis2_sf(const gp_Ax2& ax2);

} // namespace pk
