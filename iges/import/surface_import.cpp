/*
 * Builds a modeller surface from an IGES surface entity, choosing the maker by type number, or a
 * sheet body for types 114 and 128. Analytic shapes gather their location and directions, scale
 * lengths by UnitScale and fill a standard form for the modeller. Ruled, revolved and tabulated
 * surfaces convert their curves first, build on them and delete them before returning. Several
 * makers record their result in the entity's convertedTag, while the cone, revolved and tabulated
 * ones leave it alone. The tabulated maker also writes the shared LastSweepLength.
 */
#include "import/surface_import.h"

#include "entities/curves.h"
#include "entities/surfaces.h"
#include "import/bsurface_import.h"
#include "import/curve_import.h"
#include "import/curve_math.h"
#include "import/geometry_helpers.h"
#include "import/import_state.h"

#include <modeller/pk.h>

#include <cmath>
#include <numbers>

namespace iges {

using namespace curve_math;

namespace {

// The tolerance given to the modeller when a rail that is not yet a B-curve is turned into one.
constexpr double kRailTolerance = 1e-5;
constexpr double kStraightCone = 180.0; // a semi-angle that the file means as a cylinder

// The cast is unchecked, so the type number passed must be the one that belongs to T. A pointer of
// zero or less, an entity that is not found and one of another type all give null.
template <class T> const T* EntityOfType(int32_t de, int32_t type) {
    cIGES000* entity = de > 0 ? GetEntity(de) : nullptr;
    return entity && entity->GetType() == type ? static_cast<const T*>(entity) : nullptr;
}

// The 116 point in metres; false when the pointer names no point.
bool PointAt(int32_t de, PK_VECTOR_t& point) {
    const auto* p = EntityOfType<cIGES116>(de, 116);
    if (!p)
        return false;
    point = {{p->X * UnitScale, p->Y * UnitScale, p->Z * UnitScale}};
    // The point is written even when this fails, so callers must go by the result and not by the
    // value.
    return IsFinite(point);
}

// The 123 direction made a unit vector; false when the pointer names no direction or a zero one.
bool DirectionAt(int32_t de, PK_VECTOR_t& direction) {
    const auto* d = EntityOfType<cIGES123>(de, 123);
    if (!d)
        return false;
    direction = {{d->X, d->Y, d->Z}};
    return Normalise(direction);
}

// The reference direction: the 123 the pointer names, or a perpendicular to the axis when there is
// no pointer; false when the pointer names no direction.
bool ReferenceAt(int32_t de, const PK_VECTOR_t& axis, PK_VECTOR_t& reference) {
    // Only a zero pointer gets the substitute. A pointer that is set but names no usable direction
    // fails, so a broken reference is not quietly replaced by a default.
    if (de == 0) {
        reference = SubstituteReference(axis);
        return true;
    }
    return DirectionAt(de, reference);
}

// Records a null too, so a failed creation overwrites the tag an earlier conversion left. A maker
// that returns before reaching this leaves the old tag in place.
PK_SURF_t Stored(cIGES000& entity, PK_SURF_t surface) {
    entity.convertedTag = surface;
    return surface;
}

// Works with the PK creation functions that take a standard form and hand back a tag; on an error
// the tag is ignored and null returned.
template <class Sf, class Maker> PK_SURF_t Create(const Sf& sf, Maker create) {
    PK_SURF_t surface = PK_ENTITY_null;
    return create(&sf, &surface) == PK_ERROR_no_errors ? surface : PK_ENTITY_null;
}

PK_SURF_t MakePlane(cIGES108& plane) {
    PK_VECTOR_t normal{{plane.A, plane.B, plane.C}};
    if (!Normalise(normal))
        return PK_ENTITY_null;
    const double nx = normal.coord[0], ny = normal.coord[1], nz = normal.coord[2];
    // Turning the normal's x and y a quarter round gives a vector at right angles to it: (0.6, 0,
    // 0.8) gives (0, -0.6, 0), normalised to (0, -1, 0). A normal along z would give zero that
    // way, so it takes the y axis instead: (0, 0, 1) gives (0, -1, 0).
    PK_VECTOR_t x = nx != 0.0 || ny != 0.0 ? PK_VECTOR_t{{ny, -nx, 0}} : PK_VECTOR_t{{0, -nz, 0}};
    Normalise(x);
    const PK_PLANE_sf_t sf{{{{plane.X * UnitScale, plane.Y * UnitScale, plane.Z * UnitScale}}, normal, x}};
    return Stored(plane, Create(sf, PK_PLANE_create));
}

PK_SURF_t MakePlaneSurface(cIGES190& plane) {
    PK_VECTOR_t location, normal, x;
    if (!PointAt(plane.LOC, location) || !DirectionAt(plane.NORMAL, normal))
        return PK_ENTITY_null;
    // A reference pointer that is set must resolve, or no plane is made; the default is for a
    // pointer of zero.
    if (plane.REFDIR != 0) {
        if (!DirectionAt(plane.REFDIR, x))
            return PK_ENTITY_null;
    } else {
        // Crossing y with the normal puts the x direction along global x for a normal along z. A
        // normal along y makes the product zero, Normalise fails and a substitute perpendicular is
        // taken.
        x = Cross({{0, 1, 0}}, normal);
        if (!Normalise(x)) // a normal along y
            x = SubstituteReference(normal);
    }
    return Stored(plane, Create(PK_PLANE_sf_t{{location, normal, x}}, PK_PLANE_create));
}

// The location, axis and reference direction of the analytic surfaces 192 to 198.
bool Basis(int32_t loc, int32_t axisDe, int32_t refDe, PK_AXIS2_sf_t& basis) {
    // The axis must be read before the reference, because the substitute reference is worked out
    // from it. The first failure stops the rest, leaving the basis partly filled.
    return PointAt(loc, basis.location) && DirectionAt(axisDe, basis.axis) &&
           ReferenceAt(refDe, basis.axis, basis.ref_direction);
}

// The radius is not checked here: one that PK_CYL_create refuses ends as a null surface.
PK_SURF_t MakeCylinderSurface(cIGES192& cylinder) {
    PK_CYL_sf_t sf{};
    if (!Basis(cylinder.LOC, cylinder.AXIS, cylinder.REFDIR, sf.basis_set))
        return PK_ENTITY_null;
    sf.radius = cylinder.RADIUS * UnitScale;
    return Stored(cylinder, Create(sf, PK_CYL_create));
}

PK_SURF_t MakeConeSurface(const cIGES194& cone) {
    PK_AXIS2_sf_t basis{};
    if (!Basis(cone.LOC, cone.AXIS, cone.REFDIR, basis))
        return PK_ENTITY_null;
    const double radius = cone.RADIUS * UnitScale;
    // The comparison is exact, so 180 makes a cylinder of the same radius, while 179.999 goes on
    // to the cone. The modeller takes the semi-angle in radians, hence the conversion below.
    if (cone.SANG == kStraightCone)
        return Create(PK_CYL_sf_t{basis, radius}, PK_CYL_create);
    return Create(PK_CONE_sf_t{basis, radius, DegToRad(cone.SANG)}, PK_CONE_create);
}

PK_SURF_t MakeSphereSurface(cIGES196& sphere) {
    PK_SPHERE_sf_t sf{};
    if (!PointAt(sphere.LOC, sf.basis_set.location))
        return PK_ENTITY_null;
    // Form 0 gives neither direction: the sphere stands on the z axis.
    if (sphere.AXIS == 0)
        sf.basis_set.axis = {{0, 0, 1}};
    else if (!DirectionAt(sphere.AXIS, sf.basis_set.axis))
        return PK_ENTITY_null;
    // The reference may be left out whether or not an axis was given; the substitute then follows
    // the axis chosen above.
    if (!ReferenceAt(sphere.REFDIR, sf.basis_set.axis, sf.basis_set.ref_direction))
        return PK_ENTITY_null;
    sf.radius = sphere.RADIUS * UnitScale;
    return Stored(sphere, Create(sf, PK_SPHERE_create));
}

PK_SURF_t MakeTorusSurface(cIGES198& torus) {
    PK_TORUS_sf_t sf{};
    if (!Basis(torus.LOC, torus.AXIS, torus.REFDIR, sf.basis_set))
        return PK_ENTITY_null;
    sf.major_radius = torus.MAJRAD * UnitScale;
    sf.minor_radius = torus.MINRAD * UnitScale;
    return Stored(torus, Create(sf, PK_TORUS_create));
}

// Deletes what a converter made and will not return.
void Delete(std::initializer_list<PK_ENTITY_t> entities) {
    // Null tags are skipped, so a caller can pass every handle it may have made without testing
    // each one.
    for (PK_ENTITY_t e : entities)
        if (e != PK_ENTITY_null)
            PK_ENTITY_delete(1, &e);
}

// A rail of a ruled surface as a B-curve over its interval, running the other way when asked.
PK_BCURVE_t Rail(int32_t de, bool reversed) {
    // The conversion leaves the curve's parameter interval here as t0 and t1, which the B-curve
    // step below needs.
    CurveConversionContext context;
    const PK_CURVE_t curve = ConvertCurve(de > 0 ? GetEntity(de) : nullptr, context, false);
    if (curve == PK_ENTITY_null)
        return PK_ENTITY_null;
    PK_BCURVE_t rail = curve;
    PK_CLASS_t cls = PK_CLASS_null;
    PK_ENTITY_ask_class(curve, &cls);
    // A B-curve is used as it is. A curve of another class is converted over t0 to t1 into a new
    // entity, so the source is deleted whether or not that worked.
    if (cls != PK_CLASS_bcurve) {
        PK_LOGICAL_t exact = PK_LOGICAL_false;
        if (PK_CURVE_make_bcurve(curve, {{context.t0, context.t1}}, PK_LOGICAL_false, PK_LOGICAL_true,
                                 kRailTolerance, &rail, &exact) != PK_ERROR_no_errors)
            rail = PK_ENTITY_null;
        Delete({curve});
    }
    if (rail == PK_ENTITY_null || !reversed)
        return rail;
    // Reversing makes a second curve, so the first is deleted; if reversing fails, the null tag
    // tells the caller that there is no rail.
    PK_CURVE_t turned = PK_ENTITY_null;
    PK_CURVE_make_curve_reversed(rail, &turned);
    Delete({rail});
    return turned;
}

PK_SURF_t MakeRuledSurface(cIGES118& ruled) {
    const PK_BCURVE_t first = Rail(ruled.DE1, false);
    // DIRFLG 1 joins the first rail's start to the second's end: turned round, they match.
    const PK_BCURVE_t second = first ? Rail(ruled.DE2, ruled.DIRFLG == 1) : PK_ENTITY_null;
    PK_SURF_t surface = PK_ENTITY_null;
    // The second rail is not attempted without the first, so a non-null second means that both
    // exist.
    if (second != PK_ENTITY_null) {
        const PK_BCURVE_t rails[] = {first, second};
        PK_BCURVE_t* matched = nullptr;
        // The loft needs B-curves that agree in their structure, so it is made from a matched pair
        // and not from the rails themselves.
        const PK_BCURVE_make_matched_o_t matching;
        if (PK_BCURVE_make_matched(2, rails, &matching, &matched) == PK_ERROR_no_errors) {
            const PK_BCURVE_make_bsurf_lofted_o_t lofting;
            if (PK_BCURVE_make_bsurf_lofted(2, matched, &lofting, &surface) != PK_ERROR_no_errors)
                surface = PK_ENTITY_null;
            // The matched curves are entities of their own in an array the modeller allocated: the
            // curves are deleted and the array freed, whether or not the loft succeeded.
            Delete({matched[0], matched[1]});
            PK_MEMORY_free(matched);
        }
    }
    Delete({first, second});
    return Stored(ruled, surface);
}

// The direction must be a unit vector, or the part along the line is taken out wrongly. For the
// point (3, 4, 5) and the z axis through the origin, 5 along the axis is removed, (3, 4, 0) is
// left and the result is 25.
double SquaredDistanceFromLine(const PK_VECTOR_t& p, const PK_VECTOR_t& origin,
                               const PK_VECTOR_t& direction) {
    const PK_VECTOR_t d = Minus(p, origin);
    const PK_VECTOR_t across = Minus(d, Scaled(direction, Dot(d, direction)));
    return Dot(across, across);
}

// Radians: files write a whole turn to six digits or so.
constexpr double kWholeTurnGap = 1e-5;

// Spins the generatrix about the axis line. The start and end angles are not passed to the spin:
// they reach the caller through the box, which is what limits the sheet.
PK_SURF_t MakeRevolvedSurface(const cIGES120& revolved, int* reverse, PK_UVBOX_t* uvbox) {
    const auto* axisLine = EntityOfType<cIGES110>(revolved.L, 110);
    // No turn at all: the surface would be a curve.
    if (!axisLine || !(revolved.TA > revolved.SA))
        return PK_ENTITY_null;
    const PK_VECTOR_t origin = Vec(axisLine->GetStart(), UnitScale);
    PK_VECTOR_t direction = Minus(Vec(axisLine->GetEnd(), UnitScale), origin);
    if (!Normalise(direction))
        return PK_ENTITY_null;
    cIGES000* generatrix = revolved.C > 0 ? GetEntity(revolved.C) : nullptr;
    CurveConversionContext context;
    // An exact conversion is preferred, and the general one is tried only when that gives nothing.
    // Both use the same context, whose t0 and t1 set the range to spin and the v range of the box.
    PK_CURVE_t curve = ConvertExactCurve(generatrix, context);
    if (curve == PK_ENTITY_null)
        curve = ConvertCurve(generatrix, context, false);
    if (curve == PK_ENTITY_null)
        return PK_ENTITY_null;
    PK_SURF_t spun = PK_ENTITY_null;
    const PK_CURVE_spin_2_o_t options;
    const PK_ERROR_code_t error =
        PK_CURVE_spin_2(curve, {origin, direction}, {{context.t0, context.t1}}, &options, &spun);
    // Deleted before the error is looked at, so that the failing path does not leave the curve
    // behind.
    Delete({curve});
    if (error != PK_ERROR_no_errors)
        return PK_ENTITY_null;
    // The modeller's spun surface runs by angle (u) and by the generatrix (v): its start at angle 0.
    PK_VECTOR_t point, normal;
    // When the evaluation fails, the caller's value is left untouched, so it must be set before
    // the call.
    if (PK_SURF_eval_with_normal(spun, {{0, context.t0}}, 0, 0, &point, &normal) == PK_ERROR_no_errors &&
        reverse)
        *reverse = SquaredDistanceFromLine(
                       PK_VECTOR_t{{point.coord[0] + normal.coord[0], point.coord[1] + normal.coord[1],
                                    point.coord[2] + normal.coord[2]}},
                       origin, direction) > SquaredDistanceFromLine(point, origin, direction)
                       ? 1
                       : 0;
    // A turn written short of a whole one by less than its last digit is a whole turn: the sheet over
    // it closes, rather than leaving a sliver open at its seam.
    const double turn = 2 * std::numbers::pi;
    // From 0 to 6.28318 is about 0.000005 short of a whole turn, within the gap, so the end
    // becomes 2 pi. From 0 to 6.2831 is about 0.000085 short and stays open. A turn of more than 2
    // pi fails the first test and keeps its end angle.
    const double end = revolved.TA - revolved.SA < turn && revolved.TA - revolved.SA > turn - kWholeTurnGap
                           ? revolved.SA + turn
                           : revolved.TA;
    // Ordered low u, low v, high u, high v: angles in radians, then the generatrix interval in the
    // modeller's own parameter. RevolvedGeneratrixScale gives the factor for values counted in the
    // file's parameter.
    if (uvbox)
        *uvbox = {{revolved.SA, context.t0, end, context.t1}};
    return spun;
}

// Sweeps the directrix along a straight line towards the end point LX, LY, LZ. That point is a
// position, not a direction, so the sweep is its difference from the directrix's start.
PK_SURF_t MakeTabulatedCylinder(const cIGES122& tabulated, PK_UVBOX_t* uvbox) {
    CurveConversionContext context;
    const PK_CURVE_t directrix =
        ConvertCurve(tabulated.DE > 0 ? GetEntity(tabulated.DE) : nullptr, context, false);
    if (directrix == PK_ENTITY_null)
        return PK_ENTITY_null;
    // Over the conversion's interval: a line's own runs to the edge of model space.
    PK_VECTOR_t start;
    if (PK_CURVE_eval(directrix, context.t0, 0, &start) != PK_ERROR_no_errors) {
        Delete({directrix});
        return PK_ENTITY_null;
    }
    const PK_VECTOR_t end{{tabulated.LX * UnitScale, tabulated.LY * UnitScale, tabulated.LZ * UnitScale}};
    // From the directrix's start as evaluated: a whole circle leaves the context's points unwritten.
    PK_VECTOR_t sweep = Minus(end, start);
    const double length = Length(sweep);
    // Written before the sweep is tried, so it changes even when the length is zero or the
    // creation fails; a directrix that could not be converted or evaluated leaves the earlier
    // value.
    LastSweepLength = length;
    PK_SURF_t swept = PK_ENTITY_null;
    // A zero length skips the creation and leaves the surface null. From (1, 0, 0) to (1, 0, 5)
    // the length is 5 and the sweep direction (0, 0, 1).
    if (length > 0.0 && Normalise(sweep) && PK_SWEPT_create(directrix, sweep, &swept) != PK_ERROR_no_errors)
        swept = PK_ENTITY_null;
    Delete({directrix});
    if (swept == PK_ENTITY_null)
        return PK_ENTITY_null;
    // The swept surface runs on past both ends, so the start and end points are turned into
    // parameters to find the v range; in the example above, v runs from 0 to 5. Their u values are
    // not used, since the directrix's interval gives u.
    PK_UV_t from, to;
    if (PK_SURF_parameterise_vector(swept, start, &from) != PK_ERROR_no_errors ||
        PK_SURF_parameterise_vector(swept, end, &to) != PK_ERROR_no_errors) {
        // Without the two v values there is no box to give, so the surface is dropped as well.
        Delete({swept});
        return PK_ENTITY_null;
    }
    if (uvbox)
        *uvbox = {{context.t0, from.param[1], context.t1, to.param[1]}};
    return swept;
}

} // namespace

double RevolvedGeneratrixScale(const cIGES000* entity) {
    if (!entity || entity->GetType() != 120)
        return 1.0;
    const auto* line = EntityOfType<cIGES110>(static_cast<const cIGES120*>(entity)->C, 110);
    if (!line)
        return 1.0;
    // Measured after unit scaling, to match the converted curve: with a UnitScale of 0.001, a line
    // from (0, 0, 0) to (3, 4, 0) gives 0.005, and 0.5 in the file becomes 0.0025. A line of no
    // length gives 1, so that the factor is never zero.
    const double length = Length(Minus(Vec(line->GetEnd(), UnitScale), Vec(line->GetStart(), UnitScale)));
    return length > 0.0 ? length : 1.0;
}

// The two outputs are written only for types 120 and 122, so callers must preset them, the box
// with kNoUvBox. Either pointer may be null. No maker in these cases that is defined above reads
// convertedTag, so converting such an entity again builds another surface.
PK_SURF_t ConvertSurface(cIGES000* entity, int* reverse, PK_UVBOX_t* uvbox) {
    if (!entity)
        return PK_ENTITY_null;
    switch (entity->GetType()) {
    case 108:
        return MakePlane(*static_cast<cIGES108*>(entity));
    case 118:
        return MakeRuledSurface(*static_cast<cIGES118*>(entity));
    case 120:
        return MakeRevolvedSurface(*static_cast<cIGES120*>(entity), reverse, uvbox);
    case 122:
        return MakeTabulatedCylinder(*static_cast<cIGES122*>(entity), uvbox);
    case 128:
        return MakeBSurface(*static_cast<cIGES128*>(entity));
    case 190:
        return MakePlaneSurface(*static_cast<cIGES190*>(entity));
    case 192:
        return MakeCylinderSurface(*static_cast<cIGES192*>(entity));
    case 194:
        return MakeConeSurface(*static_cast<cIGES194*>(entity));
    case 196:
        return MakeSphereSurface(*static_cast<cIGES196*>(entity));
    case 198:
        return MakeTorusSurface(*static_cast<cIGES198*>(entity));
    default:
        return PK_ENTITY_null;
    }
}

PK_BODY_t ConvertSurfaceToSheet(cIGES000* entity) {
    if (!entity)
        return PK_ENTITY_null;
    switch (entity->GetType()) {
    case 114:
        return MakeSplineSurfaceSheet(*static_cast<cIGES114*>(entity));
    case 128:
        // A 128 is also accepted by ConvertSurface, which returns a surface, whereas this returns
        // a body; the caller decides which form it gets by the function it calls.
        return MakeBSurfaceSheetBody(*static_cast<cIGES128*>(entity));
    default:
        return PK_ENTITY_null;
    }
}

} // namespace iges
