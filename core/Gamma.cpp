#include "core/Gamma.h"

#include <cmath>
#include <numbers>

namespace trelok {

namespace {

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
Complex LanczosGamma(const Complex& x)
{
    Complex series;
    for (int i = 1; i <= 6; ++i) series += kLanczos[i] / (x + Complex(i, 0.0));
    const Complex a = Complex(std::sqrt(kTwoPi), 0.0) * (kLanczos[0] + series);
    const Complex b = a * Pow(x + kLanczosShift, x + 0.5);
    const Complex c = b * Exp((-x) - kLanczosShift);
    return c / x;
}

}  // namespace

Complex ComplexGamma(Complex z)
{
    if (z.re == 0 && z.im == 0) return {1.0, 0.0};
    if (z.re >= 0) return LanczosGamma(z);
    // Gamma(z) = -pi / (x Gamma(x) sin(pi x)) with x = -z (DLMF 5.5.3 with 5.5.1).
    const Complex x = -z;
    return -kPi / ((x * LanczosGamma(x)) * Sin(kPi * x));
}

}  // namespace trelok
