/*
 * Runs Open CASCADE's BRepCheck_Analyzer once over a shape and turns its verdict into modeller
 * faults, each pairing a state with a topology tag. A shape the analyzer accepts leaves early with
 * an empty list. Otherwise is_valid picks out the refused sub-shapes, kind by kind, and state_of
 * derives the state from the kind alone, not from the analyzer's detailed status.
 */
#include "shape_check.h"
#include "session.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepCheck_ListOfStatus.hxx>
#include <BRepCheck_Result.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

namespace pk {
namespace {

// The fault a failed sub-shape of this kind stands for.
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

// Whether the checker found nothing wrong with the sub-shape itself.
bool is_valid(const BRepCheck_Analyzer& analyzer, const TopoDS_Shape& sub_shape) {
    const Handle(BRepCheck_Result)& result = analyzer.Result(sub_shape);
    if (result.IsNull())
        return true;
    for (const BRepCheck_Status status : result->Status())
        if (status != BRepCheck_NoError)
            return false;
    return true;
}

} // namespace

std::vector<PK_check_fault_t> check_faults(Session& s, PK_BODY_t body, const TopoDS_Shape& shape,
                                           std::initializer_list<TopAbs_ShapeEnum> kinds,
                                           PK_check_fault_t whole, int max_faults) {
    const BRepCheck_Analyzer analyzer(shape);
    std::vector<PK_check_fault_t> found;
    if (analyzer.IsValid())
        return found;
    for (TopAbs_ShapeEnum kind : kinds) {
        TopTools_IndexedMapOfShape shapes;
        TopExp::MapShapes(shape, kind, shapes);
        // The map counts from 1 and holds a shared sub-shape once, so an edge between two faces
        // gives at most one fault.
        for (int i = 1; i <= shapes.Extent(); ++i)
            if (!is_valid(analyzer, shapes(i)))
                found.push_back({state_of(kind), s.entities.topol_tag(body, shapes(i))});
    }
    if (found.empty())
        found.push_back(whole);
    // The cut comes after the search: with five faults and max_faults 3, the first three stay, in
    // the order of kinds.
    if (found.size() > static_cast<size_t>(max_faults))
        found.resize(max_faults);
    return found;
}

} // namespace pk
