/*
 * Writes a solid body into the entity store from the bottom up: vertices, then edges, then faces
 * with their loops. Each step keeps the list index it was given under the modeller's tag, and the
 * next step looks it up there, so the order cannot be changed. BrepWriter carries the shell, the
 * lists and these maps for one body and stops at the first part it cannot write. ExportSolidBrep
 * then cuts the store back to its earlier length.
 */
#include "export/brep_export.h"

#include "entities/solids.h"
#include "entity.h"
#include "export/curve_export.h"
#include "export/face_export.h"
#include "import/import_state.h"

#include <modeller/pk.h>

#include <map>
#include <optional>
#include <vector>

namespace iges {

namespace {

constexpr double kSurfaceTolerance = 1e-6;

// The cast is unchecked, so `type` must be the number of the class named as Entity. A null from
// the factory stays null.
template <class Entity> Entity* New(int32_t type) {
    return static_cast<Entity*>(NewEntityByType(type));
}

// Takes over an array the modeller allocated: the values are copied and the array is freed here,
// so the caller must not use it again. A null array gives an empty vector whatever n says.
template <class T> std::vector<T> Take(int n, T* array) {
    std::vector<T> values(array, array + (array ? n : 0));
    PK_MEMORY_free(array);
    return values;
}

// The members a query gives; none when it fails.
template <class Owner, class Member>
std::optional<std::vector<Member>> Ask(PK_ERROR_code_t (*ask)(Owner, int*, Member**), Owner owner) {
    int n = 0;
    Member* array = nullptr;
    // An empty optional marks a failed query, which Write reports; a query that finds no members
    // gives an empty vector instead.
    if (ask(owner, &n, &array) != PK_ERROR_no_errors) {
        PK_MEMORY_free(array);
        return std::nullopt;
    }
    return Take(n, array);
}

std::optional<PK_VECTOR_t> VertexPosition(PK_VERTEX_t vertex) {
    PK_POINT_t point = PK_ENTITY_null;
    PK_POINT_sf_t sf{};
    if (PK_VERTEX_ask_point(vertex, &point) != PK_ERROR_no_errors ||
        PK_POINT_ask(point, &sf) != PK_ERROR_no_errors)
        return std::nullopt;
    return sf.position;
}

// The point at the lower end of the edge's interval, in the modeller's lengths. No derivatives are
// asked for, so one vector is enough room for the result.
std::optional<PK_VECTOR_t> EdgeStart(PK_EDGE_t edge) {
    PK_CURVE_t curve = PK_ENTITY_null;
    PK_INTERVAL_t interval;
    PK_VECTOR_t at;
    if (PK_EDGE_ask_curve(edge, &curve) != PK_ERROR_no_errors || curve == PK_ENTITY_null ||
        PK_EDGE_find_interval(edge, &interval) != PK_ERROR_no_errors ||
        PK_CURVE_eval(curve, interval.value[0], 0, &at) != PK_ERROR_no_errors)
        return std::nullopt;
    return at;
}

// An edge that is a point (the modeller's edge at a sphere's pole): no curve, one vertex at both
// ends. It is no edge of the B-rep and its fins are no edge uses.
bool IsPointEdge(PK_EDGE_t edge, const PK_VERTEX_t (&ends)[2]) {
    PK_CURVE_t curve = PK_ENTITY_null;
    // A ring also has two equal ends, but both are null, so the first test keeps it out. An
    // ordinary closed edge with one vertex has a curve and is kept out by the second.
    return ends[0] != PK_ENTITY_null && ends[0] == ends[1] &&
           (PK_EDGE_ask_curve(edge, &curve) != PK_ERROR_no_errors || curve == PK_ENTITY_null) &&
           !EdgeStart(edge);
}

// The 190 or 128 under the face; 0 when none can be made.
int32_t ExportFaceSurface(PK_SURF_t surface, PK_FACE_t face) {
    // A plane is written as it is. Other surfaces become a B-surface over the parameter box of the
    // face, or over the surface's own box if the face gives none. That B-surface is a temporary of
    // the modeller and is deleted once it is exported.
    PK_CLASS_t surfaceClass = PK_CLASS_null;
    if (PK_ENTITY_ask_class(surface, &surfaceClass) == PK_ERROR_no_errors && surfaceClass == PK_CLASS_plane)
        return ExportPlane(surface);
    PK_UVBOX_t box;
    if (PK_FACE_find_uvbox(face, &box) != PK_ERROR_no_errors &&
        PK_SURF_ask_uvbox(surface, &box) != PK_ERROR_no_errors)
        return 0;
    PK_SURF_t bsurf = PK_ENTITY_null;
    if (MakeExportBSurface(surface, box, kSurfaceTolerance, kSurfaceTolerance, &bsurf) !=
            PK_ERROR_no_errors ||
        bsurf == PK_ENTITY_null)
        return 0;
    const int32_t de = ExportBSurface(bsurf);
    PK_ENTITY_delete(1, &bsurf);
    return de;
}

class BrepWriter {
public:
    // Empty when the body was written.
    std::string Write(PK_BODY_t body) {
        // The containers come first because the vertices, edges and faces are added to them. The
        // shell is tied to the solid by DE number, so it can be filled afterwards.
        auto* solid = New<cIGES186>(186);
        shell_ = New<cIGES514>(514);
        vertexList_ = New<cIGES502>(502);
        edgeList_ = New<cIGES504>(504);
        if (!solid || !shell_ || !vertexList_ || !edgeList_)
            return "the entity store is full";
        solid->AddShell(shell_->deNumber, 1);
        const auto vertices = Ask(PK_BODY_ask_vertices, body);
        const auto edges = Ask(PK_BODY_ask_edges, body);
        const auto faces = Ask(PK_BODY_ask_faces, body);
        if (!vertices || !edges || !faces)
            return "its topology cannot be asked";
        for (std::size_t i = 0; i < vertices->size(); ++i) {
            const auto position = VertexPosition((*vertices)[i]);
            if (!position)
                return "vertex " + std::to_string(i + 1) + " has no point";
            // AddEdge finds the vertex again by this tag. The numbers in the messages count from
            // 1.
            vertexIndex_[(*vertices)[i]] = AddVertex(*position);
        }
        for (std::size_t i = 0; i < edges->size(); ++i)
            if (!AddEdge((*edges)[i]))
                return "edge " + std::to_string(i + 1) + " gives no IGES curve";
        for (std::size_t i = 0; i < faces->size(); ++i)
            if (!AddFace((*faces)[i]))
                return "face " + std::to_string(i + 1) + " gives no IGES surface";
        return {};
    }

private:
    // Scaling happens here, for body vertices and ring starts alike, so callers pass positions in
    // the modeller's lengths.
    int AddVertex(const PK_VECTOR_t& p) {
        return vertexList_->AddVertex(p.coord[0] * UnitScale, p.coord[1] * UnitScale, p.coord[2] * UnitScale);
    }

    bool AddEdge(PK_EDGE_t edge) {
        PK_VERTEX_t ends[2] = {PK_ENTITY_null, PK_ENTITY_null};
        PK_EDGE_ask_vertices(edge, ends);
        if (IsPointEdge(edge, ends))
            return true;
        int start = 0, end = 0;
        if (ends[0] == PK_ENTITY_null && ends[1] == PK_ENTITY_null) {
            // A ring: both ends on a vertex of its own at the start.
            const auto at = EdgeStart(edge);
            if (!at)
                return false;
            start = end = AddVertex(*at);
        } else {
            // An edge with only one vertex uses it for both ends. A vertex missing from the map
            // yields 0, which the test before edgeList_->AddEdge turns into a failure.
            start = vertexIndex_[ends[0] != PK_ENTITY_null ? ends[0] : ends[1]];
            end = vertexIndex_[ends[1] != PK_ENTITY_null ? ends[1] : ends[0]];
        }
        const int32_t curve = ExportFinCurve(edge);
        const int32_t list = vertexList_->deNumber;
        // List indices count from 1 and 0 means none. A curve already made for a refused edge
        // stays in the store until ExportSolidBrep cuts it back.
        const int index = start > 0 && end > 0 ? edgeList_->AddEdge(curve, list, start, list, end) : 0;
        if (index == 0)
            return false;
        // Point edges return before this and so have no entry, which is how AddEdgeUse recognises
        // them.
        edgeIndex_[edge] = index;
        return true;
    }

    bool AddFace(PK_FACE_t face) {
        auto* entity = New<cIGES510>(510);
        PK_SURF_t surface = PK_ENTITY_null;
        PK_LOGICAL_t agrees = PK_LOGICAL_true;
        if (!entity || PK_FACE_ask_oriented_surf(face, &surface, &agrees) != PK_ERROR_no_errors)
            return false;
        // The surface is exported before the face joins the shell, so the shell never refers to a
        // face without one.
        entity->SURF = ExportFaceSurface(surface, face);
        if (entity->SURF == 0)
            return false;
        entity->OF = 1;
        // The surface is written in its own sense; this flag tells the shell whether the face's
        // normal agrees with it.
        shell_->AddFace(entity->deNumber, agrees ? 1 : 0);
        // The first loop the modeller lists is the outer one.
        for (PK_LOOP_t loop : Ask(PK_FACE_ask_loops, face).value_or(std::vector<PK_LOOP_t>{})) {
            auto* uses = New<cIGES508>(508);
            if (!uses)
                return false;
            entity->AddLoop(uses->deNumber);
            for (PK_FIN_t fin : Ask(PK_LOOP_ask_fins, loop).value_or(std::vector<PK_FIN_t>{}))
                if (!AddEdgeUse(*uses, fin))
                    return false;
        }
        return true;
    }

    bool AddEdgeUse(cIGES508& loop, PK_FIN_t fin) {
        PK_LOGICAL_t positive = PK_LOGICAL_true;
        PK_EDGE_t edge = PK_ENTITY_null;
        if (PK_FIN_is_positive(fin, &positive) != PK_ERROR_no_errors ||
            PK_FIN_ask_edge(fin, &edge) != PK_ERROR_no_errors)
            return false;
        const auto found = edgeIndex_.find(edge);
        if (found == edgeIndex_.end()) {
            // Only a point edge has no index; it is left out of the loop.
            PK_VERTEX_t ends[2] = {PK_ENTITY_null, PK_ENTITY_null};
            PK_EDGE_ask_vertices(edge, ends);
            return IsPointEdge(edge, ends);
        }
        // The edge is shared by the loops that use it; the flag says whether this fin runs along
        // it (1) or against it (0).
        loop.AddEdgeUse(edgeList_->deNumber, found->second, positive ? 1 : 0, 0);
        return true;
    }

    // These three are not owned here: the entities belong to the store, and the pointers are valid
    // only until it drops them.
    cIGES514* shell_ = nullptr;
    cIGES502* vertexList_ = nullptr;
    cIGES504* edgeList_ = nullptr;
    std::map<PK_VERTEX_t, int> vertexIndex_;
    std::map<PK_EDGE_t, int> edgeIndex_;
};

} // namespace

std::string ExportSolidBrep(PK_BODY_t body, int32_t /*reservedA*/, int32_t /*trimmedOutputSwitchA*/,
                            int32_t /*trimmedOutputSwitchB*/) {
    // Taken before anything is made, so that curves, matrices and surfaces created on the way go
    // too. With 10 D lines before a failed body, the next entity is DE 11 again.
    const int32_t before = GetEntityCount();
    std::string reason = BrepWriter().Write(body);
    if (!reason.empty())
        DeleteEntitiesFrom(before);
    return reason;
}

} // namespace iges
