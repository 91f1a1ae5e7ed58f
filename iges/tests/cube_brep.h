#pragma once

// A cube of side 10 as a manifold solid B-rep object in a test file, whole or with one fault.

#include "iges_text.h"

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace iges::testing {

// What to break in a cube's B-rep: the reader's faults, then faults a solid is healed of.
enum class CubeFault {
    none,
    missingFace,
    edgeIndexPastList,
    vertexIndexPastList,
    openShell,
    planeAgainstItsFace, // one face's plane faces into the cube, its flag still says along
    facesInwards,        // every face flagged against its outward plane
    edgeOffItsFaces,     // one line 0.05 away from both its faces
};

// A cube of side 10 at the origin as a 186 with its 514, 510s, 508s, one 504 of 110 lines and one
// 502; returns the 186's DE.
inline int AddCube(IgesText& text, CubeFault fault = CubeFault::none) {
    auto bit = [](int v, int k) { return (v >> k) & 1; };
    std::string vertices = "502,8";
    for (int v = 0; v < 8; ++v)
        vertices += "," + std::to_string(10 * bit(v, 0)) + "." + "," + std::to_string(10 * bit(v, 1)) + ".," +
                    std::to_string(10 * bit(v, 2)) + ".";
    const int vertexList = text.Entity(502, vertices + ";", 1);
    std::map<std::pair<int, int>, int> edgeOf; // vertex pair (low, high) -> 1-based edge index
    std::vector<std::pair<int, int>> edges;
    std::vector<int> lines;
    for (int a = 0; a < 8; ++a)
        for (int k = 0; k < 3; ++k)
            if (!bit(a, k)) {
                const int b = a | (1 << k);
                edges.push_back({a, b});
                edgeOf[{a, b}] = static_cast<int>(edges.size());
                // The first edge runs along x at y = z = 0: away from its faces is towards -y, -z.
                const std::string off =
                    fault == CubeFault::edgeOffItsFaces && edges.size() == 1 ? "-0.05" : "0.";
                const auto at = [&](int v, int axis) {
                    return axis > 0 && !bit(v, axis) ? off : std::to_string(10 * bit(v, axis)) + ".";
                };
                lines.push_back(text.Entity(110, "110," + at(a, 0) + "," + at(a, 1) + "," + at(a, 2) + "," +
                                                     at(b, 0) + "," + at(b, 1) + "," + at(b, 2) + ";"));
            }
    const int lastVertex = fault == CubeFault::vertexIndexPastList ? 9 : 0;
    std::string edgeList = "504," + std::to_string(edges.size());
    for (size_t i = 0; i < edges.size(); ++i)
        edgeList += "," + std::to_string(lines[i]) + "," + std::to_string(vertexList) + "," +
                    std::to_string(edges[i].first + 1) + "," + std::to_string(vertexList) + "," +
                    std::to_string(i == 0 && lastVertex ? lastVertex : edges[i].second + 1);
    const int edgeListDe = text.Entity(504, edgeList + ";", 1);
    std::vector<int> faces;
    for (int k = 0; k < 3; ++k)
        for (int side = 0; side < 2; ++side) {
            const int i = (k + 1) % 3, j = (k + 2) % 3;
            std::array<int, 4> corner{};
            const int square[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (int c = 0; c < 4; ++c)
                corner[side ? c : 3 - c] = (side << k) | (square[c][0] << i) | (square[c][1] << j);
            std::string loop = "508,4";
            for (int c = 0; c < 4; ++c) {
                const int a = corner[c], b = corner[(c + 1) % 4];
                const bool forward = a < b;
                int index = edgeOf[{std::min(a, b), std::max(a, b)}];
                if (fault == CubeFault::edgeIndexPastList && faces.empty() && c == 0)
                    index = 13;
                loop += ",0," + std::to_string(edgeListDe) + "," + std::to_string(index) + "," +
                        (forward ? "1" : "0") + ",0";
            }
            const int loopDe = text.Entity(508, loop + ";", 1);
            double normal[3] = {0, 0, 0};
            normal[k] = side ? 1 : -1;
            if (fault == CubeFault::planeAgainstItsFace && faces.empty())
                normal[k] = -normal[k];
            const double d = side ? 10 : 0;
            double at[3] = {0, 0, 0}; // the plane's point
            at[k] = d;
            const int plane =
                text.Entity(108, "108," + std::to_string(normal[0]) + "," + std::to_string(normal[1]) + "," +
                                     std::to_string(normal[2]) + "," + std::to_string(d * normal[k]) + ",0," +
                                     std::to_string(at[0]) + "," + std::to_string(at[1]) + "," +
                                     std::to_string(at[2]) + ",0.;");
            faces.push_back(
                text.Entity(510, "510," + std::to_string(plane) + ",1,1," + std::to_string(loopDe) + ";", 1));
        }
    if (fault == CubeFault::openShell)
        faces.pop_back();
    std::string shell = "514," + std::to_string(faces.size());
    for (size_t f = 0; f < faces.size(); ++f)
        shell += "," + std::to_string(fault == CubeFault::missingFace && f == 2 ? 9999 : faces[f]) +
                 (fault == CubeFault::facesInwards ? ",0" : ",1");
    const int shellDe = text.Entity(514, shell + ";", 1);
    return text.Entity(186, "186," + std::to_string(shellDe) + ",1,0;");
}

} // namespace iges::testing
