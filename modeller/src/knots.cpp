/*
 * Tests whether distinct knots and their multiplicities fit a B-spline of a given degree and
 * vertex count.
 */
#include "knots.h"

#include <cmath>

namespace pk {

bool all_finite(const double* values, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        if (!std::isfinite(values[i]))
            return false;
    }
    return true;
}

PK_ERROR_code_t check_knots(int degree, int n_vertices, int n_knots, const int* mult, const double* knot) {
    if (n_knots < 2 || !all_finite(knot, n_knots))
        return PK_ERROR_bad_knots;
    long total = 0;
    for (int i = 0; i < n_knots; ++i) {
        const bool end = i == 0 || i == n_knots - 1;
        const int most = end ? degree + 1 : degree;
        if (mult[i] < 1 || mult[i] > most || (i > 0 && !(knot[i] > knot[i - 1])))
            return PK_ERROR_bad_knots;
        total += mult[i];
    }
    // For degree 3 with 4 vertices, end multiplicities of 4 and 4 give 8 = 4 + 3 + 1; an inner
    // knot of multiplicity 1 makes 9 and needs a fifth vertex.
    return total == static_cast<long>(n_vertices) + degree + 1 ? PK_ERROR_no_errors
                                                               : PK_ERROR_bad_vertex_count;
}

} // namespace pk
