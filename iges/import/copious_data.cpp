// 106 copious data: a polyline as one curve per segment.
#include "entities/curves.h"
#include "import/curve_import.h"
#include "import/curve_math.h"

#include <modeller/pk.h>

#include <cmath>

namespace iges {

using namespace curve_math;

namespace {

constexpr int32_t kPairs = 1;   // (x, y) with a common z
constexpr int32_t kTriples = 2; // (x, y, z)

void DiscardAll(std::vector<CopiousDataCurve>& curves) {
    for (const CopiousDataCurve& c : curves)
        Discard(c.curve);
    curves.clear();
}

bool AllPointsFinite(const cIGES106& data) {
    for (int i = 0; i < data.GetPointCount(); ++i) {
        IgesPoint p;
        if (!data.GetSegment(i, p) || !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return false;
    }
    return true;
}

// The line of segment i, through a temporary line entity that belongs to no store.
PK_CURVE_t SegmentLine(const cIGES106& data, int i, bool asBCurve, CurveConversionContext& context,
                       bool& read) {
    IgesPoint from, to;
    read = data.GetSegment(i, from, &to);
    if (!read)
        return PK_ENTITY_null;
    cIGES110 line(0);
    line.X1 = from.x;
    line.Y1 = from.y;
    line.Z1 = from.z;
    line.X2 = to.x;
    line.Y2 = to.y;
    line.Z2 = to.z;
    // Points in model space are placed by the polyline's matrix; (u, v) pairs are not.
    line.transformMatrix = context.inParameterSpace ? 0 : data.transformMatrix;
    return ConvertCurve(&line, context, asBCurve);
}

// Model-space polylines: plain lines; zero-length segments are left out.
std::vector<CopiousDataCurve> ModelSpaceLines(const cIGES106& data, const CurveConversionContext& given) {
    std::vector<CopiousDataCurve> curves;
    for (int i = 0; i + 1 < data.GetPointCount(); ++i) {
        CurveConversionContext context = given;
        context.surface = kModelSpace;
        bool read = false;
        const PK_CURVE_t line = SegmentLine(data, i, false, context, read);
        if (!read) {
            DiscardAll(curves);
            return curves;
        }
        if (line != PK_ENTITY_null)
            curves.push_back({line, context.t0, context.t1, context.start, context.end});
    }
    return curves;
}

// (u, v) polylines on a surface: each segment a two-dimensional line embedded in it.
std::vector<CopiousDataCurve> SurfaceLines(const cIGES106& data, PK_SURF_t surface,
                                           const CurveConversionContext& given) {
    std::vector<CopiousDataCurve> curves;
    for (int i = 0; i + 1 < data.GetPointCount(); ++i) {
        CurveConversionContext context = given;
        context.surface = surface;
        bool read = false;
        const PK_CURVE_t line = SegmentLine(data, i, true, context, read);
        PK_CURVE_t spcurve = PK_ENTITY_null;
        const bool embedded =
            line != PK_ENTITY_null && PK_CURVE_embed_in_surf(line, surface, &spcurve) == PK_ERROR_no_errors;
        Discard(line);
        if (!embedded || !FinishFromInterval(spcurve, context)) {
            Discard(spcurve);
            DiscardAll(curves);
            return curves;
        }
        curves.push_back({spcurve, context.t0, context.t1, context.start, context.end});
    }
    return curves;
}

} // namespace

std::vector<CopiousDataCurve> MakeCopiousDataCurves(cIGES000* entity, PK_SURF_t surface,
                                                    const CurveConversionContext& context) {
    if (!entity || entity->GetType() != 106)
        return {};
    const auto& data = *static_cast<const cIGES106*>(entity);
    if (data.GetPointCount() < 2 || !AllPointsFinite(data))
        return {};
    const bool onSurface = surface != kModelSpace && surface != PK_ENTITY_null;
    if (data.IP == kPairs && onSurface)
        return SurfaceLines(data, surface, context);
    // Pairs with no surface to lie in are points of the plane z = ZT, as triples are.
    if ((data.IP == kPairs || data.IP == kTriples) && !context.inParameterSpace)
        return ModelSpaceLines(data, context);
    return {};
}

} // namespace iges
