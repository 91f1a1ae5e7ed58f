// Bodies for tests and benchmarks of the modeller, and a picture of a body to compare after a round trip.
#pragma once

#include <modeller/pk.h>

#include <array>
#include <vector>

namespace test_bodies {

// Throws when a modeller call fails, naming the error.
void check(PK_ERROR_code_t error);

PK_BODY_t block(double x, double y, double z, PK_VECTOR_t corner);
// A square sheet on the plane z = height.
PK_BODY_t sheet(double size, double height);
// A line and a half circle joined end to end.
PK_BODY_t wire();
PK_BODY_t minimum_body(PK_VECTOR_t position);

void set_colour(PK_ENTITY_t owner, std::array<double, 3> rgb);
// Every face of the body, or every edge of a body without faces, in colours running from the given one.
void colour_all(PK_BODY_t body, std::array<double, 3> first);

template <class T> std::vector<T> take(int n, T* array) {
    std::vector<T> values(array, array + n);
    PK_MEMORY_free(array);
    return values;
}

// The type of a body and its numbers of faces, edges and vertices.
struct Counts {
    PK_BODY_type_t type;
    int faces, edges, vertices;
    bool operator==(const Counts&) const = default;
};
Counts counts(PK_BODY_t body);

// What a body is, as the interface tells it: its type, its numbers of faces, edges and vertices with the
// classes of the faces' surfaces and the edges' curves, the colours of body, faces and edges (-1 for
// none), and the vertices' positions, all in the body's order.
struct Picture {
    std::vector<int> classes;
    std::vector<double> numbers;
};
Picture picture(PK_BODY_t body);
bool same(const Picture& a, const Picture& b, double tolerance = 1e-12);

} // namespace test_bodies
