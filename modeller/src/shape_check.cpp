#include "shape_check.h"

#include <BRepCheck_ListOfStatus.hxx>
#include <BRepCheck_Result.hxx>

namespace pk {

PK_check_state_t state_of(TopAbs_ShapeEnum kind) {
    switch (kind) {
    case TopAbs_VERTEX:
        return PK_check_state_bad_geometry_c;
    case TopAbs_EDGE:
        return PK_check_state_bad_edge_c;
    case TopAbs_WIRE:
        return PK_check_state_bad_loop_c;
    case TopAbs_FACE:
        return PK_check_state_bad_face_c;
    default:
        return PK_check_state_bad_shell_c;
    }
}

bool is_valid(const BRepCheck_Analyzer& analyzer, const TopoDS_Shape& sub_shape) {
    const Handle(BRepCheck_Result)& result = analyzer.Result(sub_shape);
    if (result.IsNull())
        return true;
    for (const BRepCheck_Status status : result->Status())
        if (status != BRepCheck_NoError)
            return false;
    return true;
}

} // namespace pk
