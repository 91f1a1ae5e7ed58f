// Polynomials in the power basis, as B-curves and B-surfaces take them, turned into Bezier poles.
#pragma once

#include <gp_XYZ.hxx>

#include <vector>

namespace pk {

// The Bezier poles over [0, 1] of c0 + c1 s + c2 s^2 + ...: pole j is the sum over k <= j of
// C(j, k) / C(degree, k) c_k.
std::vector<gp_XYZ> power_to_bezier(const std::vector<gp_XYZ>& coeffs);

} // namespace pk
