#pragma once
// Pseudo-random sampling and the scales against which the accurate Bessel functions' errors are
// measured, shared by the tests of the accurate method and of the rest of its family.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "core/Complex.h"
#include "tests/core/ArbReference.h"

namespace trelok::test {

using Rng = std::mt19937_64;

inline double Uniform(Rng& rng, double lo, double hi)
{
    return std::uniform_real_distribution<double>(lo, hi)(rng);
}
inline double LogUniform(Rng& rng, double lo, double hi)
{
    return std::exp(Uniform(rng, std::log(lo), std::log(hi)));
}

inline Complex Polar(double r, double phase) { return {r * std::cos(phase), r * std::sin(phase)}; }

// The errors of a region, for its maximum and median.
struct Errors {
    std::vector<double> values;
    double Max() const { return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end()); }
    double Median()
    {
        if (values.empty()) return 0.0;
        std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
        return values[values.size() / 2];
    }
};

// Where K of a large imaginary order oscillates (|z| below about |Im nu|, right half plane) it is
// pi/2 (I_-nu - I_nu) / sin(nu pi) (DLMF 10.27.4), and near its zeros the moduli of these terms
// (of I' for K') are its envelope.
inline double KReflectionScale(const Complex& nu, const Complex& z, bool derivative = false)
{
    const double i = std::abs(ArbValue(ArbFunction::I, nu, z, derivative)) +
                     std::abs(ArbValue(ArbFunction::I, -nu, z, derivative));
    const double sine =
        std::hypot(std::sin(std::numbers::pi * nu.real()) * std::cosh(std::numbers::pi * nu.imag()),
                   std::cos(std::numbers::pi * nu.real()) * std::sinh(std::numbers::pi * nu.imag()));
    return std::numbers::pi * i / (2.0 * sine);
}

}  // namespace trelok::test
