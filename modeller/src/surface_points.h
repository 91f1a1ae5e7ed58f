// A surface's points taken one after another along a curve on it. A surface of revolution's point
// is its meridian's point turned about the axis, and points along a parallel share the meridian's
// point while points along a meridian share the turn: each is worked out once for a run of such
// points, by the same steps as the surface's own evaluation, so the figures are the same.
#pragma once

#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <gp_Ax1.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>

#include <cmath>

namespace pk {

class SurfacePoints {
public:
    explicit SurfacePoints(const Handle(Geom_Surface) & surface) : surface_(surface) {
        if (surface->DynamicType() == STANDARD_TYPE(Geom_SurfaceOfRevolution)) {
            const auto revolution = Handle(Geom_SurfaceOfRevolution)::DownCast(surface);
            meridian_ = revolution->BasisCurve();
            axis_ = revolution->Axis();
        }
    }

    gp_Pnt value(double u, double v) {
        if (meridian_.IsNull())
            return surface_->Value(u, v);
        if (!(v == v_)) {
            meridian_->D0(v, on_meridian_);
            v_ = v;
        }
        if (!(u == u_)) {
            turn_.SetRotation(axis_, u);
            u_ = u;
        }
        return on_meridian_.Transformed(turn_);
    }

private:
    Handle(Geom_Surface) surface_;
    Handle(Geom_Curve) meridian_; // null unless the surface is one of revolution
    gp_Ax1 axis_;
    double u_ = NAN, v_ = NAN;
    gp_Pnt on_meridian_;
    gp_Trsf turn_;
};

} // namespace pk
