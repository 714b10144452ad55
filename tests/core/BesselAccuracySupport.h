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

// K (or K' when derivative is set) is recessive on the right half plane and has no zeros there
// for real orders; on the left half plane it is e^(-m nu pi i) K_nu(-z) - m pi i I_nu(-z) with m
// the sign of Im z (DLMF 10.34.2; differentiated, the same with K' and I'), whose terms' moduli
// (or, for real orders, pi |I_nu(z)|) it takes as its envelope.
inline double KEnvelope(const Complex& nu, const Complex& z, const Complex& k, bool derivative)
{
    if (z.re >= 0) return Abs(k);
    const double m = std::signbit(z.im) ? -1.0 : 1.0;
    const Complex zeta(-z.re, -z.im);
    const double terms =
        std::exp(-m * std::numbers::pi * nu.im) * Abs(ArbValue(ArbFunction::K, nu, zeta, derivative)) +
        std::numbers::pi * Abs(ArbValue(ArbFunction::I, nu, zeta, derivative));
    return std::max(Abs(k) + std::numbers::pi * Abs(ArbValue(ArbFunction::I, nu, z, derivative)), terms);
}
inline double KScale(const Complex& nu, const Complex& z, const Complex& k)
{
    return KEnvelope(nu, z, k, false);
}

// Where K of a large imaginary order oscillates (|z| below about |Im nu|, right half plane) it is
// pi/2 (I_-nu - I_nu) / sin(nu pi) (DLMF 10.27.4), and near its zeros the moduli of these terms
// (of I' for K') are its envelope.
inline double KReflectionScale(const Complex& nu, const Complex& z, bool derivative = false)
{
    const double i =
        Abs(ArbValue(ArbFunction::I, nu, z, derivative)) + Abs(ArbValue(ArbFunction::I, -nu, z, derivative));
    const double sine = std::hypot(std::sin(std::numbers::pi * nu.re) * std::cosh(std::numbers::pi * nu.im),
                                   std::cos(std::numbers::pi * nu.re) * std::sinh(std::numbers::pi * nu.im));
    return std::numbers::pi * i / (2.0 * sine);
}

}  // namespace trelok::test
