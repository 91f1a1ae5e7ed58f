#pragma once
// The shape checker's answers as the modeller's faults, for the body and face checks.

#include <modeller/pk_topol.h>

#include <TopAbs_ShapeEnum.hxx>
#include <TopoDS_Shape.hxx>

#include <initializer_list>
#include <vector>

namespace pk {

struct Session;

// The sub-shapes of these kinds that the checker refuses, as faults of the body's topology, at most
// max_faults of them; a shape refused for none of them gives the one fault `whole` instead.
std::vector<PK_check_fault_t> check_faults(Session& s, PK_BODY_t body, const TopoDS_Shape& shape,
                                           std::initializer_list<TopAbs_ShapeEnum> kinds,
                                           PK_check_fault_t whole, int max_faults);

} // namespace pk
