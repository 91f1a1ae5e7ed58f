#pragma once

// Parasolid curves into IGES curve entities in the entity store, lengths times UnitScale (metres to
// the file's unit). Lines become 110, circles 100 and ellipses 104 (each with its 124 plane), B-curves
// 126; the other classes go through a B-curve first. Every entity made here is physically dependent.

#include "entity.h"

#include <modeller/pk_error.h>
#include <modeller/pk_types.h>

#include <array>
#include <cstdint>
#include <vector>

namespace iges {

// DE number of the entity made for the curve over the interval; 0 for none.
int32_t ExportCurve(PK_CURVE_t curve, PK_INTERVAL_t interval);

// A 126 of the B-curve over the interval, its poles times `scale` (1 for parameter-space curves,
// which are written as they are); 0 when the B-curve cannot be read.
int32_t ExportBCurve(PK_BCURVE_t bcurve, PK_INTERVAL_t interval, double scale);

// A B-curve of the curve over the interval, within the tolerance, widened tenfold while the modeller
// cannot get within it and the maximum allows. The modeller's last error; 39 when the tolerance
// already exceeds the maximum.
inline constexpr int kToleranceAboveMaximum = 39;
// The road of that widening for any approximation: make(tolerance) gives the modeller's error.
template <typename Make> int MakeWithinTolerance(double tolerance, double maximumTolerance, Make make) {
    if (tolerance > maximumTolerance)
        return kToleranceAboveMaximum;
    PK_ERROR_code_t error = make(tolerance);
    while (error == PK_ERROR_cant_get_within_tolerance && tolerance * 10 <= maximumTolerance) {
        tolerance *= 10;
        error = make(tolerance);
    }
    return error;
}
int MakeExportBCurve(PK_CURVE_t curve, PK_INTERVAL_t interval, double tolerance, double maximumTolerance,
                     PK_BCURVE_t* bcurve);

// One composite curve (102) per wire of the body, its members running head to tail along the wire.
// Returns 1.
int ExportWireBody(PK_BODY_t body);
// One composite curve per edge of the body, holding that edge's curve. Returns 1.
int ExportEdgeCurves(PK_BODY_t body);
// The edge's curve as it runs along the edge; 0 for none.
int32_t ExportFinCurve(PK_EDGE_t edge);

// A circle or ellipse in its own plane: the 124 matrix from that plane to model space (columns X,
// Z x X, Z; translation the centre), and the end points of the arc in the plane.
struct ConicPoints {
    double R[3][3];
    double T[3];
    IgesPoint start, end;
};
ConicPoints ComputeArcPoints(const PK_VECTOR_t& centre, const PK_VECTOR_t& x, const PK_VECTOR_t& z,
                             double radius, PK_INTERVAL_t interval);
ConicPoints ComputeEllipsePoints(const PK_VECTOR_t& centre, const PK_VECTOR_t& x, const PK_VECTOR_t& z,
                                 double a, double b, PK_INTERVAL_t interval);

// The unit normal of the plane the points lie in, or none when they lie in no single plane. Points
// on one line lie in a plane through it, whose normal is then given.
bool FindPlaneNormal(const std::vector<std::array<double, 3>>& points, std::array<double, 3>& normal);

// The edges of a wire as the export writes them: each chain runs head to tail, an edge reversed
// when it runs against the chain. An edge's ends are vertex tags (0 for none, as on a ring).
struct EdgeEnds {
    PK_VERTEX_t start = 0, end = 0;
};
struct ChainLink {
    std::size_t edge;
    bool reversed;
    bool operator==(const ChainLink&) const = default;
};
std::vector<std::vector<ChainLink>> OrderWire(const std::vector<EdgeEnds>& edges);

} // namespace iges
