/*
 * Gives imported bodies their entity's colour and gathers them into parts. AttachColourAttribute
 * puts a body in a list and colours it through EntityColour; SewAndAddPart later turns such a list
 * into one part, sewing with the widths from SewGapWidths when asked. Colouring is best effort: a
 * body stays in its list when no colour can be found or set.
 */
#include "import/colour_and_parts.h"

#include "entities/structure.h"
#include "entity.h"

#include <modeller/pk.h>

#include <algorithm>
#include <cmath>

namespace iges {

namespace {

constexpr double kFirstGapWidth = 1e-7;
constexpr double kWidestGap = 1.0;

// IGES colours 1 to 8: black, red, green, blue, yellow, magenta, cyan, white.
constexpr std::array<Rgb, 8> kStandardColours = {
    {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}}};

void Colour(PK_ENTITY_t owner, PK_ATTDEF_t attdef, const Rgb& rgb) {
    PK_ATTRIB_t attrib = PK_ENTITY_null;
    if (PK_ATTRIB_create_empty(owner, attdef, &attrib) == PK_ERROR_no_errors)
        PK_ATTRIB_set_doubles(attrib, 0, 3, rgb.data());
}

// Colours every face of the body, or every edge when it has no faces; false when it has neither.
template <class Ask> bool ColourAll(PK_BODY_t body, PK_ATTDEF_t attdef, const Rgb& rgb, Ask ask) {
    int n = 0;
    PK_ENTITY_t* owners = nullptr;
    if (ask(body, &n, &owners) != PK_ERROR_no_errors)
        return false;
    for (int i = 0; i < n; ++i)
        Colour(owners[i], attdef, rgb);
    PK_MEMORY_free(owners);
    return n > 0;
}

} // namespace

std::optional<Rgb> EntityColour(const cIGES000& entity) {
    const int32_t number = entity.color;
    if (number == 0)
        return std::nullopt;
    if (number > 0)
        return number <= 8 ? kStandardColours[number - 1] : Rgb{0, 0, 0};
    // A negative number points to the definition, so -57 looks up entity 57. INT32_MIN is kept out
    // because negating it would overflow.
    const cIGES000* definition = number > INT32_MIN ? GetEntity(-number) : nullptr;
    if (!definition || definition->GetType() != 314)
        return std::nullopt;
    const auto& c = *static_cast<const cIGES314*>(definition);
    return Rgb{c.CC1 / 100.0, c.CC2 / 100.0, c.CC3 / 100.0};
}

void AttachColourAttribute(const cIGES000& entity, PK_BODY_t body, BodyList& list) {
    // Appended before anything can return early, so an uncoloured body is still listed.
    list.push_back(body);
    const std::optional<Rgb> rgb = EntityColour(entity);
    if (!rgb)
        return;
    PK_ATTDEF_t attdef = PK_ENTITY_null;
    if (PK_ATTDEF_find(PK_ATTDEF_colour_name, &attdef) != PK_ERROR_no_errors || attdef == PK_ENTITY_null)
        return;
    if (!ColourAll(body, attdef, *rgb, PK_BODY_ask_faces))
        ColourAll(body, attdef, *rgb, PK_BODY_ask_edges);
}

std::vector<double> SewGapWidths(double tolerance) {
    // Infinity and NaN count as the widest gap, since clamp gives no useful answer for NaN.
    const double limit =
        std::clamp(std::isfinite(tolerance) ? tolerance : kWidestGap, kFirstGapWidth, kWidestGap);
    std::vector<double> widths;
    // Powers of ten taken whole, so that a limit of 1e-3 does not let 1e-3 in by rounding.
    for (int exponent = -7; exponent <= 0; ++exponent) {
        const double width = std::pow(10.0, exponent);
        // A tolerance of 1e-3 gives 1e-7, 1e-6, 1e-5 and 1e-4. At 1e-7 or below the list is empty.
        if (width >= limit * (1.0 - 1e-9))
            break;
        widths.push_back(width);
    }
    return widths;
}

void SewAndAddPart(bool sew, double tolerance, const BodyList& list, const std::string* name,
                   IgesPartArray& parts) {
    // The reference holds only while the array does not grow, so nothing may be added to parts
    // before this function is done.
    IGES_PART& part = parts.emplace_back();
    part.name = name ? *name : std::string();
    if (!sew) {
        part.bodies = list;
        return;
    }
    const std::vector<double> widths = SewGapWidths(tolerance);
    PK_BODY_sew_bodies_o_t options;
    options.o_t_version = 6;
    options.n_incremental_widths = static_cast<int>(widths.size());
    options.incremental_widths = widths.data();
    int nSewn = 0, nUnsewn = 0;
    PK_BODY_t *sewn = nullptr, *unsewn = nullptr;
    const PK_ERROR_code_t error =
        PK_BODY_sew_bodies(static_cast<int>(list.size()), list.data(), kFirstGapWidth, &options, &nSewn,
                           &sewn, &nUnsewn, &unsewn);
    if (error == PK_ERROR_no_errors && nSewn > 0) {
        PK_BODY_simplify_geom(sewn[0], PK_LOGICAL_false);
        PK_TOPOL_delete_redundant(sewn[0]);
    }
    // Sewn bodies come first, then those that joined nothing. If the call fails or reports no
    // bodies, the part takes the original list.
    if (error == PK_ERROR_no_errors && nSewn + nUnsewn > 0) {
        part.bodies.assign(sewn, sewn + nSewn);
        part.bodies.insert(part.bodies.end(), unsewn, unsewn + nUnsewn);
    } else {
        part.bodies = list;
    }
    PK_MEMORY_free(sewn);
    PK_MEMORY_free(unsewn);
}

} // namespace iges
