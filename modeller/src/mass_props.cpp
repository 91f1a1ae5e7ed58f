/*
 * Measures shapes: volume and area for solids, area and edge length for sheets, length for the
 * rest. The call adds up over the shapes it is given, choosing the measure for each by its body
 * type.
 */
#include "mass_props.h"

#include "bodies.h"
#include "call.h"

#include <modeller/pk_mass.h>

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>

using pk::Session;

namespace pk {

// Relative error at which the adaptive integration stops.
constexpr double kSettled = 1e-9;

double area_of(const TopoDS_Shape& shape) {
    GProp_GProps props;
    // With unit density the mass of a surface is its area; volume_of relies on the same for
    // solids.
    BRepGProp::SurfaceProperties(shape, props, kSettled);
    return props.Mass();
}

double volume_of(const TopoDS_Shape& shape) {
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props, kSettled);
    return props.Mass();
}

} // namespace pk

PK_ERROR_code_t PK_TOPOL_eval_mass_props(int n_topols, const PK_TOPOL_t* topols, double accuracy,
                                         const PK_TOPOL_eval_mass_props_o_t* options, double* amount,
                                         double* periphery) {
    return pk::run("PK_TOPOL_eval_mass_props", [&](Session& s) {
        if (n_topols < 1 || !topols || !options || !amount || !periphery || !(accuracy > 0.0))
            return PK_ERROR_bad_value;
        *amount = 0.0;
        *periphery = 0.0;
        // Sums go straight into the caller's variables, so after an error they hold what the
        // earlier shapes gave.
        for (int i = 0; i < n_topols; ++i) {
            pk::Entity* entity = s.entities.find(topols[i]);
            if (!entity)
                return PK_ERROR_not_an_entity;
            TopoDS_Shape shape;
            // Bodies and faces are measured; the class test keeps out other entities that hold the
            // same kind of data.
            if (const auto* body = std::get_if<pk::BodyData>(&entity->data))
                shape = body->shape;
            else if (const auto* topol = std::get_if<pk::TopolData>(&entity->data);
                     topol && entity->cls == PK_CLASS_face)
                shape = topol->shape;
            else
                return PK_ERROR_wrong_class;
            GProp_GProps lengths;
            // A solid cube of side 2 adds 8 to the amount and 24 to the periphery; a square sheet
            // of side 2 adds 4 and 8.
            switch (pk::body_type(shape)) {
            case PK_BODY_type_solid_c:
            case PK_BODY_type_general_c:
                *amount += pk::volume_of(shape);
                *periphery += pk::area_of(shape);
                break;
            case PK_BODY_type_sheet_c:
                *amount += pk::area_of(shape);
                BRepGProp::LinearProperties(shape, lengths);
                *periphery += lengths.Mass();
                break;
            default:
                // Length is all that is added here; the periphery gains nothing.
                BRepGProp::LinearProperties(shape, lengths);
                *amount += lengths.Mass();
                break;
            }
        }
        return PK_ERROR_no_errors;
    });
}
