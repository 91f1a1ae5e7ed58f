// Bodies of the modeller written as manifold solid B-rep objects, checked entity by entity.
#include "entities/all.h"
#include "export/brep_export.h"
#include "export_fixture.h"
#include "test_solids.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace iges::testing {
namespace {

// Exports solid bodies through ExportSolidBrep and reads the resulting entities back out of the
// store to compare them with the modeller's own topology. Read follows the pointers from a 186
// down to its 502 and flattens them into a Brep, ExpectSound checks that the indices and loops
// hold together, and the tests then compare counts, flags, coordinates and failure messages. The
// entity store is shared state that grows with each export, so the count before an export has to
// be taken first: it gives the number of the solid to come and shows whether a failed export left
// anything behind.
std::vector<int32_t> Ints(AggrHandle aggr) {
    std::vector<int32_t> values;
    for (int i = 0; i < GetAggrCount(aggr); ++i)
        values.push_back(AggrIntAt(aggr, i));
    return values;
}

// The cast is not checked against the entity's type number, so T has to be chosen by the role the
// pointer plays in its parent.
template <class T> const T& As(int32_t de) {
    const cIGES000* entity = GetEntity(de);
    EXPECT_NE(entity, nullptr) << "no entity " << de;
    return *static_cast<const T*>(entity);
}

// DE numbers are odd and the count is twice the number of entities: three entities give a count of
// 6 and the loop visits 1, 3 and 5. A later start counts just what was written since.
std::map<int32_t, int> Types(int32_t from = 1) {
    std::map<int32_t, int> types;
    for (int32_t de = from; de < GetEntityCount(); de += 2)
        if (const cIGES000* e = GetEntity(de))
            ++types[e->GetType()];
    return types;
}

// Copies the modeller's array into a vector so that it can be freed here. The order is kept, since
// the tests match faces by position.
std::vector<PK_FACE_t> Faces(PK_BODY_t body) {
    int n = 0;
    PK_FACE_t* faces = nullptr;
    PK_BODY_ask_faces(body, &n, &faces);
    std::vector<PK_FACE_t> all(faces, faces + n);
    PK_MEMORY_free(faces);
    return all;
}

// The index counts from 1 into Brep::edges; forward means the loop runs the edge from its start
// vertex (SV) to its end vertex (TV).
struct EdgeUse {
    int index;
    bool forward;
};

// What one 186 says, read back through its pointers.
struct Brep {
    std::vector<std::array<double, 3>> points;            // the 502's
    std::vector<std::array<int32_t, 5>> edges;            // the 504's (CURV, SVP, SV, TVP, TV)
    std::vector<std::pair<int32_t, int>> faces;           // the 514's (510 DE, flag)
    std::vector<std::vector<std::vector<EdgeUse>>> loops; // per face, per loop
    // Zero until Read has met the first edge use, or the first edge.
    int32_t vertexList = 0, edgeList = 0;
};

Brep Read(int32_t solidDe) {
    Brep b;
    // The list is flat pairs of shell DE and orientation flag, so two values mean a single outer
    // shell without voids.
    const std::vector<int32_t> shells = Ints(As<cIGES186>(solidDe).shells);
    EXPECT_EQ(shells.size(), 2u);
    EXPECT_EQ(shells.at(1), 1);
    const std::vector<int32_t> faces = Ints(As<cIGES514>(shells[0]).faces);
    // Written as i + 1 < size, and not with size - 1, because an unsigned size of 0 would wrap
    // round on an empty list.
    for (std::size_t i = 0; i + 1 < faces.size(); i += 2) {
        b.faces.push_back({faces[i], faces[i + 1]});
        const auto& face = As<cIGES510>(faces[i]);
        // An OF of 1 says that the first loop listed is the outer one.
        EXPECT_EQ(face.OF, 1);
        auto& loops = b.loops.emplace_back();
        for (int32_t loopDe : Ints(face.loops)) {
            const std::vector<int32_t> uses = Ints(As<cIGES508>(loopDe).edges);
            auto& loop = loops.emplace_back();
            // A use is five values as long as its last one, the number of parameter-space curves,
            // is 0. With curves present they would follow it and the fixed stride of five would
            // lose its place.
            for (std::size_t k = 0; k + 4 < uses.size(); k += 5) {
                EXPECT_EQ(uses[k], 0) << "an edge use names an edge";
                EXPECT_EQ(uses[k + 4], 0) << "no parameter-space curves";
                // The first use settles which 504 is meant, and the later ones are held to it.
                if (b.edgeList == 0)
                    b.edgeList = uses[k + 1];
                EXPECT_EQ(uses[k + 1], b.edgeList) << "one edge list";
                loop.push_back({uses[k + 2], uses[k + 3] != 0});
            }
        }
    }
    const std::vector<int32_t> edges = Ints(As<cIGES504>(b.edgeList).edges);
    for (std::size_t i = 0; i + 4 < edges.size(); i += 5)
        b.edges.push_back({edges[i], edges[i + 1], edges[i + 2], edges[i + 3], edges[i + 4]});
    // Taken from the first edge's start pointer; ExpectSound holds the other edges' pointers to
    // the same list.
    b.vertexList = b.edges.empty() ? 0 : b.edges[0][1];
    if (b.vertexList) {
        // Three reals make a vertex, so vertex index 1 is points[0].
        const std::vector<double> reals = AggrReals(As<cIGES502>(b.vertexList).vertices);
        for (std::size_t i = 0; i + 2 < reals.size(); i += 3)
            b.points.push_back({reals[i], reals[i + 1], reals[i + 2]});
    }
    return b;
}

// Every index in range; each loop runs head to tail through its edges' vertices; in a closed body
// every edge is used twice, once each way.
void ExpectSound(const Brep& b, bool closed) {
    const int vertices = static_cast<int>(b.points.size());
    const int edges = static_cast<int>(b.edges.size());
    for (const auto& e : b.edges) {
        EXPECT_GT(e[0], 0);
        EXPECT_EQ(e[1], b.vertexList);
        EXPECT_EQ(e[3], b.vertexList);
        EXPECT_TRUE(e[2] >= 1 && e[2] <= vertices && e[4] >= 1 && e[4] <= vertices) << e[2] << " " << e[4];
    }
    // A pair starts at (0, 0) the first time its edge is looked up.
    std::map<int, std::pair<int, int>> uses; // edge index -> (forward, backward) uses
    for (const auto& face : b.loops)
        for (const auto& loop : face) {
            // A fatal assertion returns from this function, so the indices below are used as
            // subscripts only after they have passed.
            ASSERT_FALSE(loop.empty());
            for (std::size_t k = 0; k < loop.size(); ++k) {
                const EdgeUse& use = loop[k];
                // The remainder wraps the last use round to the first. A loop of one edge is
                // compared with itself, which holds just when that edge starts and ends at the
                // same vertex, as a full circle does.
                const EdgeUse& next = loop[(k + 1) % loop.size()];
                ASSERT_TRUE(use.index >= 1 && use.index <= edges) << use.index;
                ASSERT_TRUE(next.index >= 1 && next.index <= edges) << next.index;
                const auto& e = b.edges[use.index - 1];
                const auto& n = b.edges[next.index - 1];
                // A forward use ends at TV (e[4]) and a backward one at SV (e[2]); the next use
                // has to begin at that same vertex index.
                EXPECT_EQ(use.forward ? e[4] : e[2], next.forward ? n[2] : n[4])
                    << "loop breaks after use " << k;
                ++(use.forward ? uses[use.index].first : uses[use.index].second);
            }
        }
    // Looking up an edge that no loop uses gives (0, 0), so it fails here too.
    if (closed)
        for (int i = 1; i <= edges; ++i)
            EXPECT_EQ(uses[i], std::make_pair(1, 1)) << "edge " << i;
}

class BrepExport : public ExportFixture {
protected:
    // The DE of the 186 written for the body.
    static int32_t Export(PK_BODY_t body) {
        // The 186 is expected to take the first free number: with a count of 20 its DE is 21.
        // Reading the count after the export would point past the new entities.
        const int32_t first = GetEntityCount() + 1;
        EXPECT_EQ(ExportSolidBrep(body, 0, 1, 0), "");
        return first;
    }
};

// The reference direction is a unit vector (0.36 + 0.64 = 1) at right angles to z, so bodies are
// turned about z and shifted, and swapped or dropped coordinates show up.
const PK_AXIS2_sf_t kTilted{{{0.001, 0.002, 0.003}}, {{0, 0, 1}}, {{0.6, 0.8, 0}}};

// The expected counts follow from the topology. A cube's 12 edges are used twice, which makes 24
// uses or 4 on each of 6 faces, and each plane brings one 116 and two 123's. The drilled block has
// 13 lines: 12 of the block and one seam along the hole.
TEST_F(BrepExport, SolidsAreOneShellOverOneEdgeAndOneVertexList) {
    PK_BODY_t block = PK_ENTITY_null, cylinder = PK_ENTITY_null;
    ASSERT_EQ(PK_BODY_create_solid_block(0.01, 0.01, 0.01, &kTilted, &block), PK_ERROR_no_errors);
    ASSERT_EQ(PK_BODY_create_solid_cyl(0.005, 0.01, &kTilted, &cylinder), PK_ERROR_no_errors);
    const PK_BODY_t drilled = DrilledBlock(0.04, 0.03, 0.02, 0.006);
    ASSERT_NE(drilled, PK_ENTITY_null);
    struct Case {
        const char* name;
        PK_BODY_t body;
        std::map<int32_t, int> types;    // of the entities written
        std::map<int32_t, int> curves;   // types of the 504's curves
        std::map<int32_t, int> surfaces; // types of the 510's surfaces
        std::vector<int> usesPerFace;    // per face, per loop, in the modeller's order
    };
    const Case cases[] = {
        {"a cube",
         block,
         {{110, 12},
          {116, 6},
          {123, 12},
          {186, 1},
          {190, 6},
          {502, 1},
          {504, 1},
          {508, 6},
          {510, 6},
          {514, 1}},
         {{110, 12}},
         {{190, 6}},
         {4, 4, 4, 4, 4, 4}},
        {"a cylinder",
         cylinder,
         {{100, 2},
          {110, 1},
          {116, 2},
          {123, 4},
          {124, 2},
          {128, 1},
          {186, 1},
          {190, 2},
          {502, 1},
          {504, 1},
          {508, 3},
          {510, 3},
          {514, 1}},
         {{100, 2}, {110, 1}},
         {{128, 1}, {190, 2}},
         {}},
        {"a drilled block", drilled, {}, {{100, 2}, {110, 13}}, {{128, 1}, {190, 6}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier cases stay in the store, so the type counts have to start from here.
        const int32_t first = GetEntityCount() + 1;
        const std::vector<PK_FACE_t> faces = Faces(c.body);
        const int32_t solid = Export(c.body);
        // An empty expectation means that the case does not check this.
        if (!c.types.empty())
            EXPECT_EQ(Types(first), c.types);
        const Brep b = Read(solid);
        ExpectSound(b, true);
        std::map<int32_t, int> curves, surfaces;
        for (const auto& e : b.edges)
            ++curves[GetEntity(e[0])->GetType()];
        EXPECT_EQ(curves, c.curves);
        // Faces in the modeller's order, flagged by whether they look the way their surface does.
        ASSERT_EQ(b.faces.size(), faces.size());
        for (std::size_t i = 0; i < faces.size(); ++i) {
            PK_SURF_t surf = PK_ENTITY_null;
            PK_LOGICAL_t agrees = PK_LOGICAL_true;
            ASSERT_EQ(PK_FACE_ask_oriented_surf(faces[i], &surf, &agrees), PK_ERROR_no_errors);
            // The 514's flag is 1 where the face's normal agrees with its surface's, and 0 where
            // it is opposed.
            EXPECT_EQ(b.faces[i].second, agrees ? 1 : 0) << "face " << i;
            ++surfaces[GetEntity(As<cIGES510>(b.faces[i].first).SURF)->GetType()];
        }
        EXPECT_EQ(surfaces, c.surfaces);
        if (!c.usesPerFace.empty()) {
            std::vector<int> uses;
            for (const auto& face : b.loops) {
                EXPECT_EQ(face.size(), 1u);
                uses.push_back(static_cast<int>(face.at(0).size()));
            }
            EXPECT_EQ(uses, c.usesPerFace);
        }
    }
}

// Points and curves are in the file's unit, at the modeller's vertices.
TEST_F(BrepExport, VerticesAreTheModellersPointsInTheFilesUnit) {
    // Three different side lengths keep a mix-up of directions from passing unseen.
    PK_BODY_t block = PK_ENTITY_null;
    ASSERT_EQ(PK_BODY_create_solid_block(0.01, 0.02, 0.03, &kTilted, &block), PK_ERROR_no_errors);
    int n = 0;
    PK_VERTEX_t* vertices = nullptr;
    ASSERT_EQ(PK_BODY_ask_vertices(block, &n, &vertices), PK_ERROR_no_errors);
    std::vector<std::array<double, 3>> expected;
    for (int i = 0; i < n; ++i) {
        PK_POINT_t point = PK_ENTITY_null;
        PK_POINT_sf_t sf{};
        PK_VERTEX_ask_point(vertices[i], &point);
        PK_POINT_ask(point, &sf);
        // The modeller works in metres and the file here in millimetres: a side of 0.01 becomes
        // 10.
        expected.push_back(
            {sf.position.coord[0] * 1000, sf.position.coord[1] * 1000, sf.position.coord[2] * 1000});
    }
    PK_MEMORY_free(vertices);
    // The points are compared by position, so the exporter has to keep the order of
    // PK_BODY_ask_vertices.
    const Brep b = Read(Export(block));
    ASSERT_EQ(b.points.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(b.points[i][k], expected[i][k], 1e-9) << "vertex " << i;
    // The line has to start at SV and end at TV, so a curve written against its edge's direction
    // fails even though it covers the same points.
    for (const auto& e : b.edges) {
        const auto& line = As<cIGES110>(e[0]);
        const IgesPoint start = line.GetStart(), end = line.GetEnd();
        const auto& s = b.points[e[2] - 1];
        const auto& t = b.points[e[4] - 1];
        EXPECT_NEAR(start.x, s[0], 1e-9);
        EXPECT_NEAR(start.y, s[1], 1e-9);
        EXPECT_NEAR(start.z, s[2], 1e-9);
        EXPECT_NEAR(end.x, t[0], 1e-9);
        EXPECT_NEAR(end.y, t[1], 1e-9);
        EXPECT_NEAR(end.z, t[2], 1e-9);
    }
}

// A body that cannot be written whole leaves the store as it was and says what failed.
TEST_F(BrepExport, ABodyWithAnEdgeOrFaceThatGivesNothingIsLeftOutWhole) {
    // The reason is matched as a part of the message. The cylinder is there for
    // PK_SURF_make_bsurf, since a block has only planes.
    struct Case {
        const char* call;
        int times;
        bool cylinder;
        std::string reason;
    };
    const Case cases[] = {
        {"PK_BODY_ask_faces", 1, false, "its topology cannot be asked"},
        {"PK_EDGE_find_interval", 1, false, "edge 1 gives no IGES curve"},
        {"PK_PLANE_ask", 1, false, "face 1 gives no IGES surface"},
        {"PK_SURF_make_bsurf", 0, true, "gives no IGES surface"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        PK_BODY_t body = PK_ENTITY_null;
        ASSERT_EQ(c.cylinder ? PK_BODY_create_solid_cyl(0.005, 0.01, &kTilted, &body)
                             : PK_BODY_create_solid_block(0.01, 0.02, 0.03, &kTilted, &body),
                  PK_ERROR_no_errors);
        const int32_t before = GetEntityCount();
        // Injected after the body is made, so that the error can strike only the export.
        PK_TEST_inject_error(c.call, PK_ERROR_bad_value, c.times);
        const std::string reason = ExportSolidBrep(body, 0, 1, 0);
        // Cleared before the second export below, which has to succeed on the same body.
        PK_TEST_clear_errors();
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        EXPECT_EQ(GetEntityCount(), before);
        // The store goes on from where it was.
        EXPECT_EQ(Export(body), before + 1);
        // Each case starts from an empty store.
        DeleteAllEntities(GetEntityCount());
        EnsureEntityStore();
    }
}

} // namespace
} // namespace iges::testing
