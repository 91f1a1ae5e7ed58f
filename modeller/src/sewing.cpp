#include "attributes.h"
#include "bodies.h"
#include "call.h"
#include "thread_pool.h"

#include <modeller/pk_topol.h>

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepGProp.hxx>
#include <BRepTools_ReShape.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_DataMapOfShapeInteger.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>

#include <algorithm>
#include <cmath>
#include <new>
#include <numeric>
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

// The input bodies whose boxes, grown by the widest width, overlap, joined through one another: no
// edge of one group can sew to an edge of another. Groups in the order of their first body, each
// body's index ascending, so that the result is the same from run to run.
std::vector<std::vector<int>> overlapping_groups(std::vector<Bnd_Box> boxes, double width) {
    const int n = static_cast<int>(boxes.size());
    std::vector<int> parent(n);
    std::iota(parent.begin(), parent.end(), 0);
    const auto root = [&](int i) {
        while (parent[i] != i)
            i = parent[i] = parent[parent[i]];
        return i;
    };
    std::vector<int> by_x(n);
    std::iota(by_x.begin(), by_x.end(), 0);
    std::vector<double> low_x(n), high_x(n);
    for (int i = 0; i < n; ++i) {
        boxes[i].Enlarge(width);
        if (boxes[i].IsVoid())
            continue;
        double y0, z0, y1, z1;
        boxes[i].Get(low_x[i], y0, z0, high_x[i], y1, z1);
    }
    // A void box (a body without geometry) overlaps nothing.
    by_x.erase(std::remove_if(by_x.begin(), by_x.end(), [&](int i) { return boxes[i].IsVoid(); }),
               by_x.end());
    std::sort(by_x.begin(), by_x.end(), [&](int a, int b) { return low_x[a] < low_x[b]; });
    for (size_t a = 0; a < by_x.size(); ++a) {
        const int i = by_x[a];
        for (size_t b = a + 1; b < by_x.size() && low_x[by_x[b]] <= high_x[i]; ++b) {
            const int j = by_x[b];
            if (!boxes[i].IsOut(boxes[j]))
                parent[root(i)] = root(j);
        }
    }
    std::vector<std::vector<int>> groups;
    std::vector<int> group_of(n, -1);
    for (int i = 0; i < n; ++i) {
        int& group = group_of[root(i)];
        if (group < 0) {
            group = static_cast<int>(groups.size());
            groups.emplace_back();
        }
        groups[group].push_back(i);
    }
    return groups;
}

// A piece of a group's sewing: a body made of faces of the inputs in `from`, or one of them whole.
struct SewnPiece {
    TopoDS_Shape shape; // null when the input comes out whole
    std::set<int> from;
};

// What a face has become in a sewing, as the sewing's own record of changes makes it. Where the
// face's replacement keeps all its edges and vertices, that is the replacement itself; only a face
// whose parts were changed is rebuilt, as rebuilding copies every edge.
TopoDS_Shape sewn_face(BRepTools_ReShape& changes, const TopoDS_Shape& face) {
    const TopoDS_Shape replacement = changes.Apply(face, TopAbs_FACE);
    if (replacement.IsNull())
        return replacement;
    for (TopAbs_ShapeEnum type : {TopAbs_WIRE, TopAbs_EDGE, TopAbs_VERTEX})
        for (TopExp_Explorer part(replacement, type); part.More(); part.Next())
            if (changes.IsRecorded(part.Current()))
                return changes.Apply(face);
    return replacement;
}

// One group sewn on its own: only Open CASCADE's shapes, never the session, so that groups can be
// sewn at once.
struct SewGroup {
    std::vector<SewnFace> faces;
    std::vector<SewnPiece> pieces;
    PK_ERROR_code_t error = PK_ERROR_no_errors;
};

void sew_group(SewGroup& group, const std::vector<double>& widths, const std::vector<int>& face_counts) {
    if (group.faces.empty())
        return;
    if (group.faces.size() == 1) { // a lone face meets nothing
        group.pieces.push_back({TopoDS_Shape(), {group.faces[0].body}});
        return;
    }
    TopoDS_Compound all;
    BRep_Builder builder;
    builder.MakeCompound(all);
    for (const SewnFace& face : group.faces)
        builder.Add(all, face.original);
    TopoDS_Shape result = all;
    for (double width : widths) {
        BRepBuilderAPI_Sewing sewing(width);
        sewing.Add(result);
        sewing.Perform();
        if (sewing.SewedShape().IsNull()) {
            group.error = PK_ERROR_modeller_failure;
            return;
        }
        for (SewnFace& face : group.faces)
            face.now = sewn_face(*sewing.GetContext(), face.now);
        result = sewing.SewedShape();
    }
    TopTools_DataMapOfShapeInteger source;
    for (const SewnFace& face : group.faces)
        source.Bind(face.now, face.body);
    for (const TopoDS_Shape& piece : pieces_of(result)) {
        std::set<int> from;
        int n_faces = 0;
        for (TopExp_Explorer face(piece, TopAbs_FACE); face.More(); face.Next(), ++n_faces) {
            if (const int* body = source.Seek(face.Current()))
                from.insert(*body);
        }
        // A body that met no other comes out whole: it stays as it was.
        if (from.size() == 1 && face_counts[*from.begin()] == n_faces)
            group.pieces.push_back({TopoDS_Shape(), from});
        else
            group.pieces.push_back({as_body(piece), from});
    }
}

// Groups at once on Open CASCADE's thread pool; a group's failure is its error, read by the caller.
void sew_groups(std::vector<SewGroup>& groups, const std::vector<double>& widths,
                const std::vector<int>& face_counts) {
    for_each_on_pool(static_cast<int>(groups.size()), [&](int g) {
        SewGroup& group = groups[g];
        try {
            sew_group(group, widths, face_counts);
        } catch (const std::bad_alloc&) {
            group.error = PK_ERROR_memory_full;
        } catch (...) {
            group.error = PK_ERROR_modeller_failure;
        }
    });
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

        std::vector<std::vector<pk::ShapeAttrib>> attribs(n_bodies);
        std::vector<int> face_counts(n_bodies, 0);
        std::vector<Bnd_Box> boxes(n_bodies);
        std::vector<const pk::BodyData*> data(n_bodies);
        for (int i = 0; i < n_bodies; ++i) {
            pk::BodyData* body = nullptr;
            if (PK_ERROR_code_t error = s.entities.get(bodies[i], body))
                return error;
            if (pk::body_type(body->shape) != PK_BODY_type_sheet_c)
                return PK_ERROR_wrong_class;
            data[i] = body;
            attribs[i] = pk::topology_attribs(s, bodies[i]);
        }
        // Sewing joins edges: their box is enough, and far cheaper than the faces'.
        pk::for_each_on_pool(n_bodies, [&](int i) {
            for (TopExp_Explorer edge(data[i]->shape, TopAbs_EDGE); edge.More(); edge.Next())
                BRepBndLib::Add(edge.Current(), boxes[i], Standard_False);
        });
        const auto members = pk::overlapping_groups(std::move(boxes), widths.back());
        std::vector<pk::SewGroup> groups(members.size());
        for (size_t g = 0; g < members.size(); ++g) {
            for (int i : members[g]) {
                for (TopExp_Explorer face(data[i]->shape, TopAbs_FACE); face.More(); face.Next()) {
                    groups[g].faces.push_back({i, face.Current(), face.Current()});
                    ++face_counts[i];
                }
            }
        }
        pk::sew_groups(groups, widths, face_counts);
        for (const pk::SewGroup& group : groups) {
            if (group.error != PK_ERROR_no_errors)
                return group.error;
        }

        std::vector<PK_BODY_t> sewn, unsewn;
        std::vector<int> consumed;
        for (const pk::SewGroup& group : groups) {
            TopTools_DataMapOfShapeInteger by_original;
            for (size_t f = 0; f < group.faces.size(); ++f)
                by_original.Bind(group.faces[f].original, static_cast<int>(f));
            for (const pk::SewnPiece& piece : group.pieces) {
                if (piece.shape.IsNull()) {
                    unsewn.push_back(bodies[*piece.from.begin()]);
                    continue;
                }
                const PK_BODY_t made = pk::add_body(s, piece.shape);
                for (int i : piece.from) {
                    consumed.push_back(i);
                    // Face attributes go with the faces into the sewn body.
                    for (const auto& attrib : attribs[i]) {
                        if (const int* f = by_original.Seek(attrib.shape))
                            pk::attach_to_shape(s, made, group.faces[*f].now, attrib);
                    }
                }
                sewn.push_back(made);
            }
        }
        for (int i : consumed)
            s.entities.erase(bodies[i]);
        if (PK_ERROR_code_t error = pk::give_array(sewn, n_sewn_bodies, sewn_bodies))
            return error;
        return pk::give_array(unsewn, n_unsewn_bodies, unsewn_bodies);
    });
}
