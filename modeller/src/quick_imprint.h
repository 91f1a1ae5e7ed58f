// Imprints that need no general split of the sheet: most boundaries either run along the sheet's own
// edges or are closed loops lying inside a planar face, clear of its edges.
#pragma once

#include <TopoDS_Edge.hxx>
#include <TopoDS_Shape.hxx>

#include <optional>
#include <vector>

namespace pk {

// Whether every tool edge runs along some edge of the sheet within the tolerance (an imprint that
// changes nothing).
bool runs_along_edges(const TopoDS_Shape& sheet, const std::vector<TopoDS_Edge>& tools, double tolerance);

// The sheet cut by tool edges that form closed loops, in order, inside its only face (a plane's) and
// clear of the face's edges and of each other, with the edges made (one per tool, in the tools' order); none
// when the tools are not such loops, so the general split must decide.
struct LoopCut {
    TopoDS_Shape sheet;
    std::vector<TopoDS_Shape> made;
};
std::optional<LoopCut> cut_inner_loops(const TopoDS_Shape& sheet, const std::vector<TopoDS_Edge>& tools,
                                       double tolerance);

} // namespace pk
