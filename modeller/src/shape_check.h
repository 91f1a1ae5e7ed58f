#pragma once
// The shape checker's answers as the modeller's faults, for the body and face checks.

#include <modeller/pk_topol.h>

#include <BRepCheck_Analyzer.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <TopoDS_Shape.hxx>

namespace pk {

// The fault a failed sub-shape of this kind stands for.
PK_check_state_t state_of(TopAbs_ShapeEnum kind);
// Whether the checker found nothing wrong with the sub-shape itself.
bool is_valid(const BRepCheck_Analyzer& analyzer, const TopoDS_Shape& sub_shape);

} // namespace pk
