// A face moved rigidly (turned, reflected): a new face on moved geometry, the original untouched.
#pragma once

#include <TopoDS_Shape.hxx>
#include <gp_Trsf.hxx>

#include <optional>

namespace pk {

// The shape moved by `trsf`, made as Open CASCADE's transformation of a shape with copied geometry
// makes it (the same steps on the same geometry, in the same order, so the same face), without its
// bookkeeping for shapes of any make-up. None unless the shape is one face without placements or
// meshes and `trsf` keeps lengths.
std::optional<TopoDS_Shape> moved_face(const TopoDS_Shape& shape, const gp_Trsf& trsf);

} // namespace pk
