#pragma once

// The boundaries of trimmed (144) and bounded (143) surfaces as modeller curves, and their imprint on
// a sheet over the whole surface, tolerance and gap strategies included.

#include <modeller/pk_imprint.h>
#include <modeller/pk_types.h>

#include <array>
#include <vector>

namespace iges {

class cIGES000;

// Curves with their intervals and end points (start x, y, z, end x, y, z), index by index.
struct BoundaryCurves {
    std::vector<PK_CURVE_t> curves;
    std::vector<PK_INTERVAL_t> intervals;
    std::vector<std::array<double, 6>> ends;

    int Count() const { return static_cast<int>(curves.size()); }
    void Append(PK_CURVE_t curve, PK_INTERVAL_t interval);
    void Erase(int i);
};

// The curves of a 142 on the surface (0: model space only), appended in order: in the
// representation its PREF prefers, else the other one. Writes the PREF it settles. The count it
// appended; 0 when the 142 gave none, and then nothing is appended.
int MakeBoundaryCurves(cIGES000* curveOnSurface, PK_SURF_t surface, BoundaryCurves& out);
// The same, false when no curve came.
bool CollectBoundaryCurves(cIGES000* curveOnSurface, PK_SURF_t surface, BoundaryCurves& out);
// The model-space curves of a 141's elements, appended in order; 0, and nothing appended, when any
// of them does not convert.
int AssembleBoundaryLoops(cIGES000* boundary, PK_SURF_t surface, BoundaryCurves& out);

// The new edges of an imprint.
std::vector<PK_EDGE_t> NewEdges(const PK_TOPOL_track_r_t& tracking);

// Each strategy imprints on a copy of the sheet; true when that copy replaced the sheet, fully cut.
// The tracking holds the last imprint's edges (free it with PK_TOPOL_track_r_f).
bool ImprintAndKeepInside(PK_BODY_t& sheet, BoundaryCurves& boundary, PK_TOPOL_track_r_t& tracking);
bool ImprintBoundaryCurves(PK_BODY_t& sheet, BoundaryCurves& boundary, PK_TOPOL_track_r_t& tracking,
                           int gapLimit, float divisor);
bool ImprintBoundaryCurvesAlt(PK_BODY_t& sheet, BoundaryCurves& boundary, PK_TOPOL_track_r_t& tracking);

// Turns the boundary round (its curves in the other order, each reversed) when it runs clockwise
// about the normal of the sheet's face, so the face it bounds lies on the left of the edges it makes,
// as the seed choice takes it. A boundary whose turning cannot be told (it crosses a seam, or does not
// close in the surface's parameters) is left as it is.
void RunCounterClockwise(BoundaryCurves& boundary, PK_BODY_t sheet, PK_SURF_t surface);

// A sheet over a whole turn of a surface that closes in one parameter has its seam moved into the
// widest stretch the boundary leaves free, when the boundary runs along or across the seam: cut along
// its seam, a closed sheet would be cut once less than the boundary asks and keep too much.
void MoveSeamClearOfBoundary(PK_BODY_t& sheet, PK_SURF_t surface, const BoundaryCurves& boundary);

// 0 when the new edges leave no gap vertex; 2, with the two points, for exactly two; else 10.
int AnalyseTrimGaps(PK_BODY_t sheet, const PK_TOPOL_track_r_t& tracking, PK_VECTOR_t gap[2]);
// Drops the curves no longer than the imprint tolerance; the shortest length left (1e10 for none).
double RemoveShortCurves(BoundaryCurves& boundary);
// The new edges that bound the kept region: all of them, except, when the imprint made more edges
// than there were curves and they form one open chain, the edges at its two loose ends.
bool SelectBoundEdges(const PK_TOPOL_track_r_t& tracking, int curveCount, std::vector<PK_EDGE_t>& bounds);

} // namespace iges
