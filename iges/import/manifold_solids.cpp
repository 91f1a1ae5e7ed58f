/*
 * Turns the first shell of a 186 entity into one solid body, or into separate trimmed sheets when
 * no solid comes out. The shell is read into FaceEntry records whose edge places have been looked
 * up once, and later steps rely on that. The solid path numbers faces, loops, edges and vertices
 * in a Description, has the modeller build bare topology from it, then attaches points, curves and
 * surfaces through tags that share the Description's indexes. The sheet path reads the shell again
 * and trims each face's surface on its own. Finished bodies go to SolidGroupList.
 */
#include "import/manifold_solids.h"

#include "entities/all.h"
#include "entity.h"
#include "entity_lists.h"
#include "import/curve_import.h"
#include "import/geometry_helpers.h"
#include "import/healing.h"
#include "import/import_state.h"
#include "import/surface_import.h"

#include <modeller/pk.h>

#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

namespace iges {

namespace {

// A position in a 502 vertex list or a 504 edge list: the list's DE and the 1-based index.
using ListPlace = std::pair<int32_t, int32_t>;

// One pass of a loop along an edge; with forward false the loop runs from the edge's end vertex to
// its start.
struct EdgeUse {
    ListPlace edge;
    bool forward = true;
};

// The face pointer is borrowed from the entity lookup; nothing here deletes it.
struct FaceEntry {
    cIGES510* face = nullptr;
    bool orientation = true; // the 514's flag
    std::vector<std::vector<EdgeUse>> loops;
};

// The type number is what makes the cast valid, so T and type have to be given as a matching pair.
// A DE that finds nothing, or an entity of another type, gives null.
template <class T> T* EntityOfType(int32_t de, int32_t type) {
    cIGES000* entity = GetEntity(de);
    return entity && entity->GetType() == type ? static_cast<T*>(entity) : nullptr;
}

// The width is the number of values per entry, and the integer division leaves out an incomplete
// last entry: 14 values at width 5 hold 2 entries, so index 3 is refused.
bool InList(const OwnedAggr& list, int32_t index, int width) {
    return index >= 1 && index <= list.Count() / width;
}

// The five values of a 504 entry: curve DE, start list, start index, end list, end index; none when
// the place or either vertex it names is not in its list.
std::optional<std::vector<int32_t>> EdgeEntry(const ListPlace& place) {
    const cIGES504* edges = EntityOfType<cIGES504>(place.first, 504);
    if (!edges || !InList(edges->edges, place.second, 5))
        return std::nullopt;
    std::vector<int32_t> entry(5);
    // Entry n starts at value 5 * (n - 1), so index 3 reads values 10 to 14.
    for (int i = 0; i < 5; ++i)
        entry[i] = AggrIntAt(edges->edges, 5 * (place.second - 1) + i);
    // Positions 1 and 3 hold the DEs of the vertex lists, and the position after each holds the
    // index in that list.
    for (int end : {1, 3}) {
        const cIGES502* vertices = EntityOfType<cIGES502>(entry[end], 502);
        if (!vertices || !InList(vertices->vertices, entry[end + 1], 3))
            return std::nullopt;
    }
    return entry;
}

// The face of a shell entry with its loops; none when a loop, edge or vertex it names is missing or
// out of its list.
std::optional<FaceEntry> ReadFace(int32_t faceDe, bool orientation) {
    FaceEntry entry{EntityOfType<cIGES510>(faceDe, 510), orientation, {}};
    if (!entry.face || entry.face->loops.Count() == 0)
        return std::nullopt;
    for (int32_t loopDe : AggrInts(entry.face->loops)) {
        const cIGES508* loop = EntityOfType<cIGES508>(loopDe, 508);
        if (!loop || loop->edges.Count() == 0)
            return std::nullopt;
        std::vector<EdgeUse>& uses = entry.loops.emplace_back();
        // A use takes five values: its type, the DE of the edge list, the index in that list, the
        // orientation flag, and a fifth that is not read here. An incomplete last group is
        // dropped.
        for (int i = 0; i + 4 < loop->edges.Count(); i += 5) {
            const EdgeUse use{{AggrIntAt(loop->edges, i + 1), AggrIntAt(loop->edges, i + 2)},
                              AggrIntAt(loop->edges, i + 3) != 0};
            // A use of type 1 is a vertex (a pole of a sphere, say); it makes no edge.
            if (AggrIntAt(loop->edges, i) != 0)
                continue;
            if (!EdgeEntry(use.edge))
                return std::nullopt;
            uses.push_back(use);
        }
        // A loop made of vertex uses alone has no edge to build with and makes the whole face
        // unreadable.
        if (uses.empty())
            return std::nullopt;
    }
    return entry;
}

// The faces of the shell in order; an entry that cannot be read stays empty.
std::vector<std::optional<FaceEntry>> ReadShell(int32_t shellDe) {
    std::vector<std::optional<FaceEntry>> faces;
    const cIGES514* shell = EntityOfType<cIGES514>(shellDe, 514);
    if (!shell)
        return faces;
    const int n = shell->faces.Count();
    // The list holds pairs of face DE and orientation flag. A refused face keeps its slot as an
    // empty optional, so that the solid path can give up on it while the sheet path passes over
    // it.
    for (int i = 0; i + 1 < n; i += 2)
        faces.push_back(ReadFace(AggrIntAt(shell->faces, i), AggrIntAt(shell->faces, i + 1) != 0));
    return faces;
}

// The model-space curve of a 504 entry's curve entity, in its own direction.
PK_CURVE_t EdgeCurve(int32_t curveDe) {
    cIGES000* entity = GetEntity(curveDe);
    if (!entity)
        return PK_ENTITY_null;
    CurveConversionContext context;
    context.surface = kModelSpace;
    // The exact conversion is tried first, then the general one, then B-curves; the first curve
    // found wins. The callers delete the curve they get.
    if (PK_CURVE_t curve = ConvertExactCurve(entity, context))
        return curve;
    if (PK_CURVE_t curve = ConvertCurve(entity, context, false))
        return curve;
    std::vector<PK_CURVE_t> pieces;
    if (!CreateBCurveFromEntity(entity, pieces, context) || pieces.empty())
        return PK_ENTITY_null;
    // Only the first piece is kept: of three, the two from pieces[1] on are deleted.
    if (pieces.size() > 1)
        PK_ENTITY_delete(static_cast<int>(pieces.size()) - 1, pieces.data() + 1);
    return pieces.front();
}

// The vertex point of a 502 place, in metres.
PK_POINT_t VertexPoint(const ListPlace& place) {
    const cIGES502* vertices = EntityOfType<cIGES502>(place.first, 502);
    // Index 2 reads values 3 to 5. The index is not compared with the list's length here, since
    // EdgeEntry does that for both vertices of an edge.
    return vertices ? CreateScaledPoint(vertices->vertices, 3 * place.second - 3) : PK_ENTITY_null;
}

// Runs the attach; when the session's checks refuse the geometry, once more with them off. The
// checks go back to what they were.
template <class Attach> PK_ERROR_code_t AttachWithChecksRelaxed(Attach&& attach) {
    // The callable may run twice, so it must be repeatable after a refusal. Any result other than
    // PK_ERROR_check_failed goes straight back.
    PK_ERROR_code_t error = attach();
    if (error != PK_ERROR_check_failed)
        return error;
    // The two checks are settings of the whole session, so they are read before being switched off
    // and put back whether or not the second run succeeds.
    PK_LOGICAL_t continuity = PK_LOGICAL_true, selfInt = PK_LOGICAL_true;
    PK_SESSION_ask_check_continuity(&continuity);
    PK_SESSION_ask_check_self_int(&selfInt);
    PK_SESSION_set_check_continuity(PK_LOGICAL_false);
    PK_SESSION_set_check_self_int(PK_LOGICAL_false);
    error = attach();
    PK_SESSION_set_check_continuity(continuity);
    PK_SESSION_set_check_self_int(selfInt);
    return error;
}

// The topology description of a shell: entry 0 the shell, then faces, loops, edges and vertices.
struct Description {
    // An entry's position in classes is its index. The parents, children and senses run in step,
    // one element per relation.
    std::vector<PK_CLASS_t> classes;
    std::vector<int> parents, children;
    std::vector<PK_TOPOL_sense_t> senses;
    std::vector<int> faceEntries;             // index of each face
    std::map<ListPlace, int> edges, vertices; // index of each distinct place
    std::map<int, int32_t> edgeCurves;        // curve DE of each edge index
    std::map<int, ListPlace> vertexPlaces;    // place of each vertex index

    int Add(PK_CLASS_t cls) {
        classes.push_back(cls);
        return static_cast<int>(classes.size()) - 1;
    }
    void Relate(int parent, int child, PK_TOPOL_sense_t sense) {
        parents.push_back(parent);
        children.push_back(child);
        senses.push_back(sense);
    }
    // A place met before gives back its index, so edges that name the same 502 entry meet in one
    // vertex. Places are compared, not coordinates: two entries with equal coordinates stay two
    // vertices.
    int Vertex(const ListPlace& place) {
        if (auto found = vertices.find(place); found != vertices.end())
            return found->second;
        const int index = Add(PK_CLASS_vertex);
        vertices[place] = index;
        vertexPlaces[index] = place;
        return index;
    }
    // Faces that name the same 504 entry get the same edge, which is what joins them in the solid.
    // The entry is dereferenced without a test because ReadFace refuses a face with an edge that
    // cannot be looked up.
    int Edge(const ListPlace& place) {
        if (auto found = edges.find(place); found != edges.end())
            return found->second;
        const std::vector<int32_t> entry = *EdgeEntry(place);
        const int index = Add(PK_CLASS_edge);
        edges[place] = index;
        edgeCurves[index] = entry[0];
        Relate(index, Vertex({entry[1], entry[2]}), PK_TOPOL_sense_none_c);
        Relate(index, Vertex({entry[3], entry[4]}), PK_TOPOL_sense_none_c);
        return index;
    }
};

// The shell has to be added first, because CreateTopology refers to it as entry 0. A cube gives 1
// shell, 6 faces, 6 loops, 12 edges and 8 vertices, 33 entries in all, tied by 6 + 6 + 24 + 24 =
// 60 relations: its loops use edges 24 times, but each edge is described once.
Description Describe(const std::vector<FaceEntry>& faces) {
    Description d;
    const int shell = d.Add(PK_CLASS_shell);
    for (const FaceEntry& face : faces) {
        const int f = d.Add(PK_CLASS_face);
        d.faceEntries.push_back(f);
        d.Relate(shell, f, PK_TOPOL_sense_none_c);
        for (const std::vector<EdgeUse>& uses : face.loops) {
            const int loop = d.Add(PK_CLASS_loop);
            d.Relate(f, loop, PK_TOPOL_sense_none_c);
            // The uses are added from last to first, and each keeps the sense its own flag gives.
            for (auto use = uses.rbegin(); use != uses.rend(); ++use)
                d.Relate(loop, d.Edge(use->edge),
                         use->forward ? PK_TOPOL_sense_positive_c : PK_TOPOL_sense_negative_c);
        }
    }
    return d;
}

// The body of the description, with the tag of each entry; 0 when the modeller refuses it.
PK_BODY_t CreateTopology(Description& d, std::vector<PK_TOPOL_t>& tags) {
    PK_BODY_create_topology_r_t results;
    // Both counts are taken inside the lambda, so the second call also passes the entries and
    // relations added below.
    const auto call = [&](bool general) {
        const int n = static_cast<int>(d.classes.size()), m = static_cast<int>(d.parents.size());
        if (!general)
            return PK_BODY_create_solid_topology(n, d.classes.data(), m, d.parents.data(), d.children.data(),
                                                 d.senses.data(), &results);
        PK_BODY_create_topology_o_t options;
        options.o_t_version = 2;
        options.body_type = PK_BODY_type_solid_c;
        return PK_BODY_create_topology(n, d.classes.data(), m, d.parents.data(), d.children.data(),
                                       d.senses.data(), &options, &results);
    };
    if (call(false) != PK_ERROR_no_errors)
        return PK_ENTITY_null;
    if (results.state == PK_BODY_state_not_closed_c || results.state == PK_BODY_state_not_manifold_c) {
        // A general body holds what a solid cannot: tie a region and the body to the shell.
        const int region = d.Add(PK_CLASS_region);
        // Both new entries go to the end, which keeps the indexes already stored in the
        // description valid: after 33 entries the region is 33 and the body 34.
        const int body = d.Add(PK_CLASS_body);
        d.Relate(region, body, PK_TOPOL_sense_none_c);
        d.Relate(body, 0, PK_TOPOL_sense_none_c);
        if (call(true) != PK_ERROR_no_errors)
            return PK_ENTITY_null;
    }
    // AttachGeometry looks tags up by description index, so their order must stay as returned.
    // They are copied before the modeller's array is freed.
    tags.assign(results.topols, results.topols + results.n_topols);
    PK_MEMORY_free(results.topols);
    return results.state == PK_BODY_state_ok_c ? results.body : PK_ENTITY_null;
}

// Geometry for every vertex, edge and face; false when any is missing or refused.
bool AttachGeometry(const Description& d, const std::vector<PK_TOPOL_t>& tags,
                    const std::vector<FaceEntry>& faces) {
    // Vertices come first, then edges, then faces, and the first failure ends the work. Nothing is
    // undone here, because BuildSolidFromShell deletes the body when this returns false.
    for (const auto& [index, place] : d.vertexPlaces) {
        const PK_POINT_t point = VertexPoint(place);
        const PK_ERROR_code_t error =
            point ? PK_VERTEX_attach_points(1, &tags[index], &point) : PK_ERROR_bad_value;
        PK_ENTITY_delete(1, &point);
        if (error)
            return false;
    }
    for (const auto& [index, curveDe] : d.edgeCurves) {
        const PK_CURVE_t curve = EdgeCurve(curveDe);
        const PK_ERROR_code_t error =
            curve ? AttachWithChecksRelaxed([&] { return PK_EDGE_attach_curves(1, &tags[index], &curve); })
                  : PK_ERROR_bad_value;
        PK_ENTITY_delete(1, &curve);
        if (error)
            return false;
    }
    for (size_t i = 0; i < faces.size(); ++i) {
        int reverse = 0;
        PK_UVBOX_t uvbox = kNoUvBox;
        cIGES000* surfaceEntity = GetEntity(faces[i].face->SURF);
        const PK_SURF_t surf =
            surfaceEntity ? ConvertSurface(surfaceEntity, &reverse, &uvbox) : PK_ENTITY_null;
        // A reversed surface flips the meaning of the face's flag: orientation true with reverse 1
        // gives false, and orientation false with reverse 1 gives true.
        const PK_LOGICAL_t sense =
            (faces[i].orientation != (reverse != 0)) ? PK_LOGICAL_true : PK_LOGICAL_false;
        const PK_TOPOL_t face = tags[d.faceEntries[i]];
        const PK_ERROR_code_t error =
            surf ? AttachWithChecksRelaxed([&] { return PK_FACE_attach_surfs(1, &face, &surf, &sense); })
                 : PK_ERROR_bad_value;
        PK_ENTITY_delete(1, &surf);
        if (error)
            return false;
    }
    return true;
}

// The repairs every solid of the import ends with.
void RepairSolid(PK_BODY_t body) {
    int nShells = 0;
    PK_SHELL_t* shells = nullptr;
    // Only a body of exactly two shells is tested for being inside out, by the sign of the first.
    // The turn comes before the repairs, so they work on the final orientation.
    if (PK_BODY_ask_shells(body, &nShells, &shells) == PK_ERROR_no_errors && nShells == 2) {
        PK_SHELL_sign_t sign = PK_SHELL_sign_positive_c;
        if (PK_SHELL_find_sign(shells[0], &sign) == PK_ERROR_no_errors && sign == PK_SHELL_sign_negative_c)
            PK_BODY_reverse_orientation(body);
    }
    PK_MEMORY_free(shells);
    DS_BODY_repair(body);
    CheckAndReverseFace(body);
    SHopelessCases cases{};
    // Zero means that no hopeless case is left. With some left, or with -1 for a body that could
    // not be healed, the second face pass is skipped.
    if (CHealShaman().HealBody_HumHum(body, 1e-8, cases) == 0)
        CheckAndReverseFacePas2(body);
    delete[] cases.entities;
}

// The trimming input of one face, as four arrays in step with one element per edge use; loops
// holds the number of the loop each curve belongs to. The struct owns its curves and deletes them
// at the end, so it must be passed by reference: a copy would delete the same tags twice.
struct TrimCurves {
    std::vector<PK_CURVE_t> curves;
    std::vector<PK_INTERVAL_t> intervals;
    std::vector<int> loops;
    std::vector<PK_LOGICAL_t> senses;

    ~TrimCurves() {
        if (!curves.empty())
            PK_ENTITY_delete(static_cast<int>(curves.size()), curves.data());
    }
};

// Takes the parameter of the curve position nearest to the point, so a vertex slightly off its
// curve still gets one.
double ParameterOf(PK_CURVE_t curve, PK_POINT_t point) {
    PK_POINT_sf_t position{};
    PK_POINT_ask(point, &position);
    PK_GEOM_range_vector_o_t options;
    options.o_t_version = 2;
    PK_range_result_t result{};
    PK_GEOM_range_vector(curve, position.position, &options, &result);
    return result.parameters[0];
}

// The curves of the face's loops over the stretch between their vertices; false when one is missing.
bool CollectTrimCurves(const FaceEntry& face, TrimCurves& trim) {
    for (size_t loop = 0; loop < face.loops.size(); ++loop) {
        for (const EdgeUse& use : face.loops[loop]) {
            const std::vector<int32_t> entry = *EdgeEntry(use.edge);
            const PK_CURVE_t curve = EdgeCurve(entry[0]);
            if (!curve)
                return false;
            // The curve is handed over at once, so that the destructor also deletes it when a
            // later edge fails.
            trim.curves.push_back(curve);
            const PK_POINT_t start = VertexPoint({entry[1], entry[2]});
            const PK_POINT_t end = VertexPoint({entry[3], entry[4]});
            double t0 = ParameterOf(curve, start), t1 = ParameterOf(curve, end);
            const PK_POINT_t points[] = {start, end};
            PK_ENTITY_delete(2, points);
            PK_CLASS_t cls = PK_CLASS_null;
            PK_ENTITY_ask_class(curve, &cls);
            // An arc that passes the circle's start has an end parameter below its start
            // parameter. One turn is added to keep the right stretch: 4.71 to 1.57 becomes 4.71 to
            // 7.85, where a swap would pick the other half.
            if (t1 < t0 && cls == PK_CLASS_circle)
                t1 += 2 * std::numbers::pi;
            // Other curves get an ascending interval by swapping: start 5 and end 2 give 2 to 5.
            // The sense comes from the use's flag alone and is not changed by this.
            if (t1 < t0)
                std::swap(t0, t1);
            trim.intervals.push_back({{t0, t1}});
            trim.loops.push_back(static_cast<int>(loop));
            trim.senses.push_back(use.forward ? PK_LOGICAL_true : PK_LOGICAL_false);
        }
    }
    return true;
}

// Gives three kinds of result: the sheet's tag, -1 when the modeller says it cannot make the
// trimmed sheet, and 0 for other errors. Only -1 makes SheetOfFace try again.
PK_BODY_t MakeTrimmedSheet(PK_SURF_t surf, const TrimCurves& trim) {
    PK_SURF_make_sheet_trimmed_o_t options;
    options.o_t_version = 2;
    PK_BODY_t sheet = PK_ENTITY_null;
    const PK_ERROR_code_t error = PK_SURF_make_sheet_trimmed(
        surf, static_cast<int>(trim.curves.size()), trim.curves.data(), trim.intervals.data(),
        trim.loops.data(), trim.senses.data(), 1e-5, &options, &sheet);
    return error == PK_ERROR_no_errors ? sheet : (error == PK_ERROR_cant_make_trimmed_sheet ? -1 : 0);
}

// Evaluates the position alone, with no derivatives; the normal is asked for by the call and
// dropped.
PK_VECTOR_t SurfacePoint(PK_SURF_t surf, double u, double v) {
    PK_VECTOR_t point{}, normal{};
    PK_SURF_eval_with_normal(surf, {{u, v}}, 0, 0, &point, &normal);
    return point;
}

// PK_BSURF_ask hands these arrays to its caller, so they go back through PK_MEMORY_free.
void FreeBSurfData(PK_BSURF_sf_t& data) {
    for (void* array : {static_cast<void*>(data.vertex), static_cast<void*>(data.u_knot_mult),
                        static_cast<void*>(data.v_knot_mult), static_cast<void*>(data.u_knot),
                        static_cast<void*>(data.v_knot)})
        PK_MEMORY_free(array);
}

// The sheet again on a B-surface made anew from the surface's data, closed where its sides meet.
PK_BODY_t RetryOnRemadeBSurface(PK_SURF_t surf, const TrimCurves& trim) {
    PK_BSURF_sf_t data{};
    PK_UVBOX_t box{};
    if (PK_BSURF_ask(surf, &data) != PK_ERROR_no_errors)
        return PK_ENTITY_null;
    PK_BODY_t sheet = PK_ENTITY_null;
    if (PK_SURF_ask_uvbox(surf, &box) == PK_ERROR_no_errors) {
        const double u0 = box.param[0], v0 = box.param[1], u1 = box.param[2], v1 = box.param[3];
        // Closure is judged from corners, not whole sides: the corner at u0, v0 is compared with
        // the one at the far end of v, then of u. Without the healing library Is_Equal is false,
        // and both directions count as open.
        const PK_VECTOR_t corner = SurfacePoint(surf, u0, v0);
        data.is_v_closed =
            Is_Equal(corner, SurfacePoint(surf, u0, v1), 1e-5) ? PK_LOGICAL_true : PK_LOGICAL_false;
        data.is_u_closed =
            Is_Equal(corner, SurfacePoint(surf, u1, v0), 1e-5) ? PK_LOGICAL_true : PK_LOGICAL_false;
        // The continuity check stays off while the surface is created and trimmed, and is restored
        // on success and failure alike.
        PK_LOGICAL_t continuity = PK_LOGICAL_true;
        PK_SESSION_ask_check_continuity(&continuity);
        PK_SESSION_set_check_continuity(PK_LOGICAL_false);
        PK_SURF_t remade = PK_ENTITY_null;
        if (PK_BSURF_create(&data, &remade) == PK_ERROR_no_errors) {
            // The -1 of a second refusal becomes 0 here, so callers that test for non-zero do not
            // take it for a body.
            sheet = std::max(MakeTrimmedSheet(remade, trim), 0);
            PK_ENTITY_delete(1, &remade);
        }
        PK_SESSION_set_check_continuity(continuity);
    }
    FreeBSurfData(data);
    if (sheet)
        DS_BODY_repair(sheet);
    return sheet;
}

// The surface and the trim curves are only input: both are deleted once the sheet has been tried,
// and the sheet alone goes to the caller.
PK_BODY_t SheetOfFace(const FaceEntry& face) {
    int reverse = 0;
    PK_UVBOX_t uvbox = kNoUvBox;
    cIGES000* surfaceEntity = GetEntity(face.face->SURF);
    const PK_SURF_t surf = surfaceEntity ? ConvertSurface(surfaceEntity, &reverse, &uvbox) : PK_ENTITY_null;
    if (!surf)
        return PK_ENTITY_null;
    TrimCurves trim;
    PK_BODY_t sheet = PK_ENTITY_null;
    if (CollectTrimCurves(face, trim)) {
        sheet = MakeTrimmedSheet(surf, trim);
        if (sheet < 0)
            sheet = RetryOnRemadeBSurface(surf, trim);
    }
    PK_ENTITY_delete(1, &surf);
    return sheet;
}

} // namespace

// One unreadable face is enough to give up the solid, since the shell could not be complete
// without it. The body is listed only after its geometry is attached and the repairs have run.
PK_BODY_t BuildSolidFromShell(int32_t shellDe) {
    const std::vector<std::optional<FaceEntry>> entries = ReadShell(shellDe);
    std::vector<FaceEntry> faces;
    for (const std::optional<FaceEntry>& entry : entries) {
        if (!entry)
            return PK_ENTITY_null;
        faces.push_back(*entry);
    }
    if (faces.empty())
        return PK_ENTITY_null;
    Description d = Describe(faces);
    std::vector<PK_TOPOL_t> tags;
    const PK_BODY_t body = CreateTopology(d, tags);
    if (!body)
        return PK_ENTITY_null;
    if (!AttachGeometry(d, tags, faces)) {
        PK_ENTITY_delete(1, &body);
        return PK_ENTITY_null;
    }
    RepairSolid(body);
    SolidGroupList.push_back(body);
    return body;
}

// Faces that cannot be read or trimmed are passed over, so the result may cover only part of the
// shell.
PK_BODY_t BuildSheetsFromShell(int32_t shellDe) {
    for (const std::optional<FaceEntry>& face : ReadShell(shellDe))
        if (face)
            if (PK_BODY_t sheet = SheetOfFace(*face))
                SolidGroupList.push_back(sheet);
    return PK_ENTITY_null;
}

// Only the first shell of the entity is converted, and the options are not used. The sheets are a
// fallback for the case without a solid; the return value stays 0 then, even if sheets were
// listed.
PK_BODY_t ImportManifoldSolid(cIGES000* entity, IGES_OPTIONS*) {
    if (!entity || entity->GetType() != 186)
        return PK_ENTITY_null;
    const auto& solid = static_cast<const cIGES186&>(*entity);
    if (solid.shells.Count() < 1)
        return PK_ENTITY_null;
    const int32_t shellDe = AggrIntAt(solid.shells, 0);
    const PK_BODY_t body = BuildSolidFromShell(shellDe);
    if (!body)
        BuildSheetsFromShell(shellDe);
    return body;
}

} // namespace iges
