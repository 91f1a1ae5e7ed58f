#include "attributes.h"
#include "bodies.h"
#include "call.h"

#include <modeller/pk_topol.h>

#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepGProp.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_DataMapOfShapeInteger.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>

#include <algorithm>
#include <cmath>
#include <set>

using pk::Session;

namespace pk {
namespace {

// A face of an input body, followed through the sewing passes.
struct SewnFace {
    int body; // index among the inputs
    TopoDS_Shape original;
    TopoDS_Shape now; // what it has become
};

std::vector<double> sewing_widths(double gap_width, const PK_BODY_sew_bodies_o_t& options) {
    std::vector<double> widths(options.incremental_widths,
                               options.incremental_widths + options.n_incremental_widths);
    widths.push_back(gap_width);
    std::sort(widths.begin(), widths.end());
    widths.erase(std::unique(widths.begin(), widths.end()), widths.end());
    return widths;
}

// A sewn shell that closes becomes a solid.
TopoDS_Shape as_body(const TopoDS_Shape& piece) {
    if (piece.ShapeType() != TopAbs_SHELL || !BRep_Tool::IsClosed(piece))
        return piece;
    BRepBuilderAPI_MakeSolid maker(TopoDS::Shell(piece));
    if (!maker.IsDone())
        return piece;
    // Sewing makes the faces of a shell agree: the solid is turned round when they enclose a negative
    // volume. (Classifying a far point instead intersects a ray with every face, slow on surfaces
    // that are not planes or quadrics.)
    const TopoDS_Solid solid = maker.Solid();
    GProp_GProps volume;
    BRepGProp::VolumeProperties(solid, volume, Standard_True);
    if (volume.Mass() >= 0)
        return solid;
    TopoDS_Solid outwards;
    BRep_Builder builder;
    builder.MakeSolid(outwards);
    builder.Add(outwards, piece.Reversed());
    return outwards;
}

// The connected pieces of the sewing result: its shells, and faces in none.
std::vector<TopoDS_Shape> pieces_of(const TopoDS_Shape& result) {
    std::vector<TopoDS_Shape> pieces;
    for (TopExp_Explorer shells(result, TopAbs_SHELL); shells.More(); shells.Next())
        pieces.push_back(shells.Current());
    for (TopExp_Explorer faces(result, TopAbs_FACE, TopAbs_SHELL); faces.More(); faces.Next())
        pieces.push_back(faces.Current());
    return pieces;
}

} // namespace
} // namespace pk

PK_ERROR_code_t PK_BODY_sew_bodies(int n_bodies, const PK_BODY_t* bodies, double gap_width,
                                   const PK_BODY_sew_bodies_o_t* options, int* n_sewn_bodies,
                                   PK_BODY_t** sewn_bodies, int* n_unsewn_bodies, PK_BODY_t** unsewn_bodies) {
    return pk::run("PK_BODY_sew_bodies", [&](Session& s) {
        if (n_bodies < 1 || !bodies || !options || !n_sewn_bodies || !sewn_bodies || !n_unsewn_bodies ||
            !unsewn_bodies)
            return PK_ERROR_bad_value;
        if (options->o_t_version < 1)
            return PK_ERROR_bad_option_version;
        if (options->n_incremental_widths < 0 ||
            (options->n_incremental_widths > 0 && !options->incremental_widths))
            return PK_ERROR_bad_value;
        const auto widths = pk::sewing_widths(gap_width, *options);
        for (double width : widths) {
            if (!(width > 0.0) || !std::isfinite(width))
                return PK_ERROR_bad_value;
        }
        std::set<PK_BODY_t> distinct(bodies, bodies + n_bodies);
        if (distinct.size() != static_cast<size_t>(n_bodies))
            return PK_ERROR_bad_value;

        std::vector<pk::SewnFace> faces;
        std::vector<std::vector<pk::ShapeAttrib>> attribs(n_bodies);
        std::vector<int> face_counts(n_bodies, 0);
        TopoDS_Compound all;
        BRep_Builder builder;
        builder.MakeCompound(all);
        for (int i = 0; i < n_bodies; ++i) {
            pk::BodyData* body = nullptr;
            if (PK_ERROR_code_t error = s.entities.get(bodies[i], body))
                return error;
            if (pk::body_type(body->shape) != PK_BODY_type_sheet_c)
                return PK_ERROR_wrong_class;
            for (TopExp_Explorer face(body->shape, TopAbs_FACE); face.More(); face.Next()) {
                faces.push_back({i, face.Current(), face.Current()});
                builder.Add(all, face.Current());
                ++face_counts[i];
            }
            attribs[i] = pk::topology_attribs(s, bodies[i]);
        }

        TopoDS_Shape result = all;
        for (double width : widths) {
            BRepBuilderAPI_Sewing sewing(width);
            sewing.Add(result);
            sewing.Perform();
            if (sewing.SewedShape().IsNull())
                return PK_ERROR_modeller_failure;
            for (auto& face : faces) {
                if (sewing.IsModifiedSubShape(face.now))
                    face.now = sewing.ModifiedSubShape(face.now);
            }
            result = sewing.SewedShape();
        }

        TopTools_DataMapOfShapeInteger source, by_original;
        for (size_t f = 0; f < faces.size(); ++f) {
            source.Bind(faces[f].now, faces[f].body);
            by_original.Bind(faces[f].original, static_cast<int>(f));
        }
        std::vector<PK_BODY_t> sewn, unsewn;
        std::vector<int> consumed;
        for (const TopoDS_Shape& piece : pk::pieces_of(result)) {
            std::set<int> from;
            int n_faces = 0;
            for (TopExp_Explorer face(piece, TopAbs_FACE); face.More(); face.Next(), ++n_faces) {
                if (const int* body = source.Seek(face.Current()))
                    from.insert(*body);
            }
            // A body that met no other comes out whole: it stays as it was.
            if (from.size() == 1 && face_counts[*from.begin()] == n_faces) {
                unsewn.push_back(bodies[*from.begin()]);
                continue;
            }
            const PK_BODY_t made = pk::add_body(s, pk::as_body(piece));
            for (int i : from) {
                consumed.push_back(i);
                // Face attributes go with the faces into the sewn body.
                for (const auto& attrib : attribs[i]) {
                    if (const int* f = by_original.Seek(attrib.shape))
                        pk::attach_to_shape(s, made, faces[*f].now, attrib);
                }
            }
            sewn.push_back(made);
        }
        for (int i : consumed)
            s.entities.erase(bodies[i]);
        if (PK_ERROR_code_t error = pk::give_array(sewn, n_sewn_bodies, sewn_bodies))
            return error;
        return pk::give_array(unsewn, n_unsewn_bodies, unsewn_bodies);
    });
}
