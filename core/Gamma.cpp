#include "core/Gamma.h"

#include <cmath>
#include <numbers>

#include "core/ExtendedComplex.h"

namespace trelok {

namespace {

using detail::ExtendedComplex;

// Lanczos coefficients for g = 5, six terms (Press et al., Numerical Recipes, gammln).
constexpr double kLanczos[7] = {
    1.000000000190015,  76.18009172947146,    -86.50532032941678,  24.01409824083091,
    -1.231739572450155, 0.001208650973866179, -5.395239384953e-06,
};
constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = std::numbers::pi;
constexpr double kLanczosShift = 5.5;  // g + 1/2

// Gamma(x) = sqrt(2 pi) (c0 + sum c_i / (x + i)) (x + g + 1/2)^(x + 1/2) e^-(x + g + 1/2) / x
// (Lanczos, SIAM J. Numer. Anal. B 1 (1964) 86), for Re x >= 0.
ExtendedComplex LanczosGamma(const ExtendedComplex& x)
{
    ExtendedComplex series;
    for (int i = 1; i <= 6; ++i) series += kLanczos[i] / (x + ExtendedComplex(i, 0.0));
    const ExtendedComplex a = ExtendedComplex(std::sqrt(kTwoPi), 0.0) * (kLanczos[0] + series);
    const ExtendedComplex b = a * Pow(x + kLanczosShift, x + 0.5);
    const ExtendedComplex c = b * Exp((-x) - kLanczosShift);
    return c / x;
}

}  // namespace

Complex ComplexGamma(Complex z)
{
    if (z.real() == 0 && z.imag() == 0) return {1.0, 0.0};
    if (z.real() >= 0) return LanczosGamma(z);
    // Gamma(z) = -pi / (x Gamma(x) sin(pi x)) with x = -z (DLMF 5.5.3 with 5.5.1).
    const ExtendedComplex x = -ExtendedComplex(z);
    return -kPi / ((x * LanczosGamma(x)) * Sin(kPi * x));
}

}  // namespace trelok
