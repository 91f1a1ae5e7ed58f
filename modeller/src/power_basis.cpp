/*
 * Turns polynomial coefficients into Bezier poles by ratios of binomials; no coefficients give no
 * poles.
 */
#include "power_basis.h"

namespace pk {
namespace {

double binomial(int n, int k) {
    double value = 1;
    // Every division comes out whole: C(4, 2) goes 1, 3, 6.
    for (int i = 1; i <= k; ++i)
        value = value * (n - k + i) / i;
    return value;
}

} // namespace

std::vector<gp_XYZ> power_to_bezier(const std::vector<gp_XYZ>& coeffs) {
    const int degree = static_cast<int>(coeffs.size()) - 1;
    std::vector<gp_XYZ> poles(coeffs.size());
    for (int j = 0; j <= degree; ++j)
        for (int k = 0; k <= j; ++k)
            poles[j] += coeffs[k] * (binomial(j, k) / binomial(degree, k));
    return poles;
}

} // namespace pk
