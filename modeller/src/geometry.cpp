/*
 * Makes points, lines, circles, ellipses, cylinders and planes as session entities from plain
 * structs of numbers, and reads them back by tag. A create call checks its input, builds the Open
 * CASCADE object and passes it to add_curve or add_surf, which pick the class and write the tag; a
 * point goes straight into the session's entities. An ask call looks the tag up as the one type it
 * wants and fills the caller's struct only once that has succeeded. The interval, box and
 * evaluation calls take curves or surfaces of whatever type. The helpers at the end check
 * parameter ranges, bring infinite bounds down to model size, find corners and make closed
 * B-surfaces periodic.
 */
#include "geometry.h"
#include "call.h"
#include "vectors.h"

#include <modeller/pk_geom.h>

#include <Geom_BSplineSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Precision.hxx>

#include <cmath>
#include <type_traits>

using pk::Session;

PK_ERROR_code_t PK_POINT_create(const PK_POINT_sf_t* point_sf, PK_POINT_t* point) {
    return pk::run("PK_POINT_create", [&](Session& s) {
        if (!point_sf || !point)
            return PK_ERROR_bad_value;
        const gp_Pnt position = pk::to_pnt(point_sf->position);
        // Checked before the entity is made, so a refused position adds nothing to the session and
        // leaves the caller's tag as it was.
        if (!pk::is_finite(position))
            return PK_ERROR_bad_value;
        pk::Entity entity;
        entity.cls = PK_CLASS_point;
        entity.data = pk::PointData{position};
        *point = s.entities.add(std::move(entity));
        return PK_ERROR_no_errors;
    });
}

PK_ERROR_code_t PK_POINT_ask(PK_POINT_t point, PK_POINT_sf_t* point_sf) {
    return pk::run("PK_POINT_ask", [&](Session& s) {
        if (!point_sf)
            return PK_ERROR_bad_value;
        // The pointer's type says which kind of data the tag must hold.
        pk::PointData* data = nullptr;
        if (PK_ERROR_code_t error = s.entities.get(point, data))
            return error;
        point_sf->position = pk::to_vector(data->position.XYZ());
        return PK_ERROR_no_errors;
    });
}

PK_ERROR_code_t PK_LINE_create(const PK_LINE_sf_t* line_sf, PK_LINE_t* line) {
    return pk::run("PK_LINE_create", [&](Session& s) {
        if (!line_sf || !line)
            return PK_ERROR_bad_value;
        gp_Dir direction;
        if (PK_ERROR_code_t error = pk::to_dir(line_sf->basis_set.axis, &direction))
            return error;
        // The direction was checked on its own above; the location needs its own test because
        // nothing else here looks at it.
        if (!pk::is_finite(pk::to_pnt(line_sf->basis_set.location)))
            return PK_ERROR_bad_value;
        // Only the curve is given, so the pcurve stays null and add_curve takes the class from the
        // curve itself.
        return pk::add_curve(s, {new Geom_Line(pk::to_pnt(line_sf->basis_set.location), direction)}, line);
    });
}

PK_ERROR_code_t PK_LINE_ask(PK_LINE_t line, PK_LINE_sf_t* line_sf) {
    return pk::run("PK_LINE_ask", [&](Session& s) {
        if (!line_sf)
            return PK_ERROR_bad_value;
        Handle(Geom_Line) curve;
        if (PK_ERROR_code_t error = pk::get_curve(s, line, curve))
            return error;
        const gp_Ax1& axis = curve->Position();
        // A gp_Dir has unit length, so the axis comes back normalised: one given as (0, 0, 5) is
        // answered as (0, 0, 1).
        line_sf->basis_set = {pk::to_vector(axis.Location().XYZ()), pk::to_vector(axis.Direction().XYZ())};
        return PK_ERROR_no_errors;
    });
}

PK_ERROR_code_t PK_CIRCLE_create(const PK_CIRCLE_sf_t* circle_sf, PK_CIRCLE_t* circle) {
    return pk::run("PK_CIRCLE_create", [&](Session& s) {
        if (!circle_sf || !circle)
            return PK_ERROR_bad_value;
        gp_Ax2 basis;
        if (PK_ERROR_code_t error = pk::to_ax2(circle_sf->basis_set, &basis))
            return error;
        // Written as a negated comparison so that NaN, which compares false with everything, is
        // refused along with zero and negative radii; infinity passes that test and needs the
        // second one.
        if (!(circle_sf->radius > 0.0) || !std::isfinite(circle_sf->radius))
            return PK_ERROR_bad_value;
        return pk::add_curve(s, {new Geom_Circle(basis, circle_sf->radius)}, circle);
    });
}

PK_ERROR_code_t PK_CIRCLE_ask(PK_CIRCLE_t circle, PK_CIRCLE_sf_t* circle_sf) {
    return pk::run("PK_CIRCLE_ask", [&](Session& s) {
        if (!circle_sf)
            return PK_ERROR_bad_value;
        Handle(Geom_Circle) curve;
        if (PK_ERROR_code_t error = pk::get_curve(s, circle, curve))
            return error;
        circle_sf->basis_set = pk::to_axis2_sf(curve->Position());
        circle_sf->radius = curve->Radius();
        return PK_ERROR_no_errors;
    });
}

PK_ERROR_code_t PK_ELLIPSE_create(const PK_ELLIPSE_sf_t* ellipse_sf, PK_ELLIPSE_t* ellipse) {
    return pk::run("PK_ELLIPSE_create", [&](Session& s) {
        if (!ellipse_sf || !ellipse)
            return PK_ERROR_bad_value;
        gp_Ax2 basis;
        if (PK_ERROR_code_t error = pk::to_ax2(ellipse_sf->basis_set, &basis))
            return error;
        const double major = ellipse_sf->R1, minor = ellipse_sf->R2;
        // The minor radius needs no finite test of its own, being held between zero and a finite
        // major one. Equal radii pass and still make an ellipse; R1 = 3 with R2 = 5 is refused,
        // not swapped.
        if (!std::isfinite(major) || !(minor > 0.0) || !(major >= minor))
            return PK_ERROR_bad_value;
        return pk::add_curve(s, {new Geom_Ellipse(basis, major, minor)}, ellipse);
    });
}

PK_ERROR_code_t PK_ELLIPSE_ask(PK_ELLIPSE_t ellipse, PK_ELLIPSE_sf_t* ellipse_sf) {
    return pk::run("PK_ELLIPSE_ask", [&](Session& s) {
        if (!ellipse_sf)
            return PK_ERROR_bad_value;
        Handle(Geom_Ellipse) curve;
        if (PK_ERROR_code_t error = pk::get_curve(s, ellipse, curve))
            return error;
        ellipse_sf->basis_set = pk::to_axis2_sf(curve->Position());
        ellipse_sf->R1 = curve->MajorRadius();
        ellipse_sf->R2 = curve->MinorRadius();
        return PK_ERROR_no_errors;
    });
}

PK_ERROR_code_t PK_CYL_create(const PK_CYL_sf_t* cyl_sf, PK_SURF_t* cyl) {
    return pk::run("PK_CYL_create", [&](Session& s) {
        if (!cyl_sf || !cyl)
            return PK_ERROR_bad_value;
        gp_Ax2 basis;
        if (PK_ERROR_code_t error = pk::to_ax2(cyl_sf->basis_set, &basis))
            return error;
        if (!(cyl_sf->radius > 0.0) || !std::isfinite(cyl_sf->radius))
            return PK_ERROR_bad_value;
        return pk::add_surf(s, new Geom_CylindricalSurface(gp_Ax3(basis), cyl_sf->radius), cyl);
    });
}

PK_ERROR_code_t PK_CYL_ask(PK_SURF_t cyl, PK_CYL_sf_t* cyl_sf) {
    return pk::run("PK_CYL_ask", [&](Session& s) {
        if (!cyl_sf)
            return PK_ERROR_bad_value;
        Handle(Geom_CylindricalSurface) surf;
        if (PK_ERROR_code_t error = pk::get_surf(s, cyl, surf))
            return error;
        // Ax2 keeps the X and Y directions and turns the main axis round if the surface's frame is
        // left-handed. A cylinder from PK_CYL_create has a right-handed frame, so its axis comes
        // back as it was.
        cyl_sf->basis_set = pk::to_axis2_sf(surf->Position().Ax2());
        cyl_sf->radius = surf->Radius();
        return PK_ERROR_no_errors;
    });
}

PK_ERROR_code_t PK_PLANE_create(const PK_PLANE_sf_t* plane_sf, PK_PLANE_t* plane) {
    return pk::run("PK_PLANE_create", [&](Session& s) {
        if (!plane_sf || !plane)
            return PK_ERROR_bad_value;
        gp_Ax2 basis;
        if (PK_ERROR_code_t error = pk::to_ax2(plane_sf->basis_set, &basis))
            return error;
        return pk::add_surf(s, new Geom_Plane(gp_Ax3(basis)), plane);
    });
}

PK_ERROR_code_t PK_PLANE_ask(PK_PLANE_t plane, PK_PLANE_sf_t* plane_sf) {
    return pk::run("PK_PLANE_ask", [&](Session& s) {
        if (!plane_sf)
            return PK_ERROR_bad_value;
        Handle(Geom_Plane) surf;
        if (PK_ERROR_code_t error = pk::get_surf(s, plane, surf))
            return error;
        plane_sf->basis_set = pk::to_axis2_sf(surf->Position().Ax2());
        return PK_ERROR_no_errors;
    });
}

PK_ERROR_code_t PK_CURVE_ask_interval(PK_CURVE_t curve, PK_INTERVAL_t* interval) {
    return pk::run("PK_CURVE_ask_interval", [&](Session& s) {
        if (!interval)
            return PK_ERROR_bad_value;
        // Asking for the base type skips the downcast in get_curve, so each kind of curve is
        // accepted.
        Handle(Geom_Curve) geometry;
        if (PK_ERROR_code_t error = pk::get_curve(s, curve, geometry))
            return error;
        *interval = {
            {pk::within_model(geometry->FirstParameter()), pk::within_model(geometry->LastParameter())}};
        return PK_ERROR_no_errors;
    });
}

PK_ERROR_code_t PK_CURVE_eval(PK_CURVE_t curve, double t, int n_derivs, PK_VECTOR_t* result) {
    return pk::run("PK_CURVE_eval", [&](Session& s) {
        // The caller's array must hold n_derivs + 1 vectors: the position, then the derivatives in
        // order. The parameter need only be finite; it is not compared with the curve's range.
        if (!result || n_derivs < 0 || n_derivs > 3 || !std::isfinite(t))
            return PK_ERROR_bad_value;
        Handle(Geom_Curve) geometry;
        if (PK_ERROR_code_t error = pk::get_curve(s, curve, geometry))
            return error;
        result[0] = pk::to_vector(geometry->Value(t).XYZ());
        // DN accepts orders from 1 up, which is why the position is evaluated separately; with
        // n_derivs = 0 the loop does nothing.
        for (int n = 1; n <= n_derivs; ++n)
            result[n] = pk::to_vector(geometry->DN(t, n).XYZ());
        return PK_ERROR_no_errors;
    });
}

PK_ERROR_code_t PK_SURF_ask_uvbox(PK_SURF_t surf, PK_UVBOX_t* uvbox) {
    return pk::run("PK_SURF_ask_uvbox", [&](Session& s) {
        if (!uvbox)
            return PK_ERROR_bad_value;
        Handle(Geom_Surface) geometry;
        if (PK_ERROR_code_t error = pk::get_surf(s, surf, geometry))
            return error;
        // Bounds gives both u ends and then both v ends, while the box wants the low corner and
        // then the high one. A cylinder, endless in v, is answered as u 0, v -500, u 2π, v 500.
        double u0, u1, v0, v1;
        geometry->Bounds(u0, u1, v0, v1);
        *uvbox = {{pk::within_model(u0), pk::within_model(v0), pk::within_model(u1), pk::within_model(v1)}};
        return PK_ERROR_no_errors;
    });
}

namespace pk {

PK_ERROR_code_t add_curve(Session& s, CurveData curve, PK_CURVE_t* tag) {
    Entity entity;
    // The class must be read before the curve is moved into the entity on the next line. A curve
    // that carries a pcurve is an SP-curve whatever its 3D shape.
    entity.cls = curve.pcurve.IsNull() ? curve_class(curve.curve) : PK_CLASS_spcurve;
    entity.data = std::move(curve);
    *tag = s.entities.add(std::move(entity));
    return PK_ERROR_no_errors;
}

// Nothing is validated here and no error is raised: callers check the geometry first.
PK_ERROR_code_t add_surf(Session& s, const Handle(Geom_Surface) & surf, PK_SURF_t* tag) {
    Entity entity;
    entity.cls = surf_class(surf);
    entity.data = SurfData{surf};
    *tag = s.entities.add(std::move(entity));
    return PK_ERROR_no_errors;
}

bool range_is_valid(double low, double high, double first, double last, bool periodic) {
    if (!std::isfinite(low) || !std::isfinite(high) || !(low < high))
        return false;
    // On a circle 6 to 7 is valid though it runs past 2π, since a periodic direction comes round
    // again.
    if (periodic)
        return true;
    // The slack forgives rounding at the ends: with PConfusion at 1e-9, a range starting at -5e-10
    // passes on a curve that starts at 0, and one starting at -1e-8 does not.
    const double slack = Precision::PConfusion();
    return low >= first - slack && high <= last + slack;
}

bool interval_is_valid(const Handle(Geom_Curve) & curve, const PK_INTERVAL_t& interval) {
    return range_is_valid(interval.value[0], interval.value[1], curve->FirstParameter(),
                          curve->LastParameter(), curve->IsPeriodic());
}

bool uvbox_is_valid(const Handle(Geom_Surface) & surf, const PK_UVBOX_t& uvbox) {
    double first_u, last_u, first_v, last_v;
    surf->Bounds(first_u, last_u, first_v, last_v);
    // The box holds low u, low v, high u, high v, so u is the pair 0 and 2, and v the pair 1 and
    // 3.
    return range_is_valid(uvbox.param[0], uvbox.param[2], first_u, last_u, surf->IsUPeriodic()) &&
           range_is_valid(uvbox.param[1], uvbox.param[3], first_v, last_v, surf->IsVPeriodic());
}

// Open CASCADE marks an unbounded end with a huge finite number, so its own tests are used and not
// std::isinf. Each end is treated alone, and a finite parameter is never clamped: 800 stays 800.
double within_model(double parameter) {
    if (Precision::IsNegativeInfinite(parameter))
        return -model_half_size;
    if (Precision::IsPositiveInfinite(parameter))
        return model_half_size;
    return parameter;
}

std::vector<double> g1_breaks(const Handle(Geom_BSplineCurve) & curve, double angle) {
    // Only where a knot leaves the curve no smoother than C0 can its direction jump.
    std::vector<double> found;
    // Knots count from 1 and the two end ones are left out, so a corner where a closed curve meets
    // itself is not reported. Breaks come out in increasing order.
    for (int i = 2; i < curve->NbKnots(); ++i) {
        // A knot of multiplicity m in a curve of degree p leaves it p - m times differentiable: in
        // a cubic, multiplicity 2 is still C1 and is skipped, while 3 is examined.
        if (curve->Multiplicity(i) < curve->Degree())
            continue;
        const double u = curve->Knot(i);
        gp_Pnt p;
        gp_Vec before, after;
        // LocalD1 evaluates on the span between the two knots named, giving the tangent arriving
        // at the knot and then the one leaving it. A plain D1 would give a single tangent and hide
        // the corner.
        curve->LocalD1(u, i - 1, i, p, before);
        curve->LocalD1(u, i, i + 1, p, after);
        // A tangent of no length has no direction, and Angle throws on it, so the magnitudes must
        // be tested first; such a knot counts as a break.
        if (before.Magnitude() <= gp::Resolution() || after.Magnitude() <= gp::Resolution() ||
            before.Angle(after) > angle)
            found.push_back(u);
    }
    return found;
}

Handle(Geom_Surface) periodic_where_closed(const Handle(Geom_Surface) & surface) {
    const Handle(Geom_BSplineSurface) bsurface = Handle(Geom_BSplineSurface)::DownCast(surface);
    if (bsurface.IsNull())
        return surface;
    // SetUPeriodic and SetVPeriodic throw on a surface that is not closed in their direction, so
    // each is called only where this finds it closed.
    const bool in_u = bsurface->IsUClosed() && !bsurface->IsUPeriodic();
    const bool in_v = bsurface->IsVClosed() && !bsurface->IsVPeriodic();
    if (!in_u && !in_v)
        return surface;
    // The change is made on a copy, because other holders of the handle would otherwise see their
    // surface's knots and poles change. When there is nothing to change, the caller gets the same
    // handle back.
    const Handle(Geom_BSplineSurface) periodic = Handle(Geom_BSplineSurface)::DownCast(bsurface->Copy());
    if (in_u)
        periodic->SetUPeriodic();
    if (in_v)
        periodic->SetVPeriodic();
    return Handle(Geom_Surface)(periodic);
}

} // namespace pk
