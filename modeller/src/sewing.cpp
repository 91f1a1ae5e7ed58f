// Sewing sheet bodies together, and the clean-up calls that follow it.
#include "attributes.h"
#include "bodies.h"
#include "call.h"

#include <modeller/pk.h>

#include <BRepBuilderAPI_Sewing.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

using pk::Session;

namespace pk {
namespace {

// An attribute of a face, to be put on the face that takes its place.
struct FaceAttrib {
    TopoDS_Shape face;
    PK_ATTDEF_t attdef;
    std::vector<std::vector<double>> fields;
};

std::vector<FaceAttrib> face_attribs(Session& s, PK_BODY_t body_tag) {
    std::vector<FaceAttrib> found;
    BodyData& body = std::get<BodyData>(s.entities.find(body_tag)->data);
    for (PK_ENTITY_t member : body.members) {
        const Entity& entity = *s.entities.find(member);
        const auto* topol = std::get_if<TopolData>(&entity.data);
        if (!topol || entity.cls != PK_CLASS_face)
            continue;
        for (PK_ATTRIB_t tag : entity.attribs) {
            const auto& attrib = std::get<AttribData>(s.entities.find(tag)->data);
            found.push_back({topol->shape, attrib.attdef, attrib.fields});
        }
    }
    return found;
}

// The pieces a sewing result falls into: its shells and loose faces.
std::vector<TopoDS_Shape> pieces_of(const TopoDS_Shape& shape) {
    if (shape.ShapeType() != TopAbs_COMPOUND)
        return {shape};
    std::vector<TopoDS_Shape> pieces;
    for (TopoDS_Iterator it(shape); it.More(); it.Next())
        pieces.push_back(it.Value());
    return pieces;
}

PK_ERROR_code_t check_widths(double gap_width, const PK_BODY_sew_bodies_o_t& options) {
    if (!(gap_width > 0.0) || !std::isfinite(gap_width) || options.n_incremental_widths < 0 ||
        (options.n_incremental_widths > 0 && !options.incremental_widths))
        return PK_ERROR_bad_value;
    for (int i = 0; i < options.n_incremental_widths; ++i) {
        if (!(options.incremental_widths[i] > 0.0) || !std::isfinite(options.incremental_widths[i]))
            return PK_ERROR_bad_value;
    }
    return PK_ERROR_no_errors;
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
        if (PK_ERROR_code_t error = pk::check_widths(gap_width, *options))
            return error;
        for (int i = 0; i < n_bodies; ++i) {
            pk::BodyData* data = nullptr;
            if (PK_ERROR_code_t error = s.entities.get(bodies[i], data))
                return error;
            if (std::count(bodies, bodies + n_bodies, bodies[i]) > 1)
                return PK_ERROR_bad_value;
        }
        // The widest width bounds the search; narrow gaps are still closed at their own width.
        double widest = gap_width;
        for (int i = 0; i < options->n_incremental_widths; ++i)
            widest = std::max(widest, options->incremental_widths[i]);
        BRepBuilderAPI_Sewing sewing(widest);
        sewing.SetMinTolerance(gap_width);
        sewing.SetMaxTolerance(widest);
        std::vector<int> with_faces;
        for (int i = 0; i < n_bodies; ++i) {
            const TopoDS_Shape& shape = std::get<pk::BodyData>(s.entities.find(bodies[i])->data).shape;
            if (TopExp_Explorer(shape, TopAbs_FACE).More()) {
                sewing.Add(shape);
                with_faces.push_back(i);
            }
        }
        std::vector<TopoDS_Shape> pieces;
        if (with_faces.size() > 1) {
            sewing.Perform();
            pieces = pk::pieces_of(sewing.SewedShape());
        }
        // Which input bodies went into each piece, by their first face.
        std::map<int, std::vector<int>> bodies_of_piece;
        for (int i : with_faces) {
            const TopoDS_Shape& shape = std::get<pk::BodyData>(s.entities.find(bodies[i])->data).shape;
            const TopoDS_Shape face = TopExp_Explorer(shape, TopAbs_FACE).Current();
            const TopoDS_Shape now = sewing.IsModified(face) ? sewing.Modified(face) : face;
            for (std::size_t p = 0; p < pieces.size(); ++p) {
                TopTools_IndexedMapOfShape faces;
                TopExp::MapShapes(pieces[p], TopAbs_FACE, faces);
                if (faces.Contains(now)) {
                    bodies_of_piece[static_cast<int>(p)].push_back(i);
                    break;
                }
            }
        }
        std::vector<bool> consumed(n_bodies, false);
        std::vector<PK_BODY_t> sewn;
        for (const auto& [p, members] : bodies_of_piece) {
            if (members.size() < 2)
                continue;
            std::vector<pk::FaceAttrib> attribs;
            for (int i : members) {
                const auto found = pk::face_attribs(s, bodies[i]);
                attribs.insert(attribs.end(), found.begin(), found.end());
                consumed[i] = true;
            }
            const PK_BODY_t body = pk::add_body(s, pieces[p]);
            for (const pk::FaceAttrib& a : attribs) {
                const TopoDS_Shape face = sewing.IsModified(a.face) ? sewing.Modified(a.face) : a.face;
                PK_ATTRIB_t made = PK_ENTITY_null;
                if (pk::attach_attrib(s.entities, s.entities.topol_tag(body, face), a.attdef, &made) ==
                    PK_ERROR_no_errors)
                    std::get<pk::AttribData>(s.entities.find(made)->data).fields = a.fields;
            }
            sewn.push_back(body);
        }
        std::vector<PK_BODY_t> unsewn;
        for (int i = 0; i < n_bodies; ++i) {
            if (consumed[i])
                s.entities.erase(bodies[i]);
            else
                unsewn.push_back(bodies[i]);
        }
        if (PK_ERROR_code_t error = pk::give_array(sewn, n_sewn_bodies, sewn_bodies))
            return error;
        return pk::give_array(unsewn, n_unsewn_bodies, unsewn_bodies);
    });
}

PK_ERROR_code_t PK_BODY_simplify_geom(PK_BODY_t body, PK_LOGICAL_t /*update*/) {
    return pk::run("PK_BODY_simplify_geom", [&](Session& s) {
        pk::BodyData* data = nullptr;
        return s.entities.get(body, data);
    });
}

PK_ERROR_code_t PK_TOPOL_delete_redundant(PK_TOPOL_t topol) {
    return pk::run("PK_TOPOL_delete_redundant", [&](Session& s) {
        pk::BodyData* data = nullptr;
        return s.entities.get(topol, data);
    });
}
