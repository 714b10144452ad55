#pragma once
// Functions of pi x that keep their accuracy at large x: sin(pi x), cos(pi x) exact at their
// zeros and e^(i pi x) of a complex x with the exponent e^(-pi Im x) formed without the
// rounding of a plain pi * x. Internal to the core library.
#include <cmath>
#include <complex>
#include <numbers>

#include "core/GammaAccurate.h"

namespace trelok::detail {

// pi x as the unevaluated sum hi + lo of two doubles: the product's rounding error by a fused
// multiply-add, and pi's own beyond the double, so that e^(pi x) keeps its accuracy at large x
// (a plain pi * x errs by up to |pi x| units of rounding in the exponent).
struct PiProduct {
    double hi, lo;
};
inline PiProduct PiProductOf(double x)
{
    constexpr double kPiTail = 1.2246467991473532e-16;  // pi minus its nearest double
    const double hi = std::numbers::pi * x;
    return {hi, std::fma(std::numbers::pi, x, -hi) + kPiTail * x};
}

// sin(pi x) and cos(pi x) of a real x, exact at whole and half-integer x.
inline void SinCosPiOf(double x, double& s, double& c)
{
    SinCosPiReduced(x, s, c, [](double reduced, double& sr, double& cr) {
        const PiProduct r = PiProductOf(reduced);
        sr = std::sin(r.hi) + r.lo * std::cos(r.hi);
        cr = std::cos(r.hi) - r.lo * std::sin(r.hi);
    });
}

// e^(i pi x) = e^(-pi Im x) (cos(pi Re x) + i sin(pi Re x)): one part exactly 0 at whole and
// half-integer real x, and the modulus to full relative accuracy up to |Im x| of several hundred.
inline std::complex<double> ExpIPi(const std::complex<double>& x)
{
    double s, c;
    SinCosPiOf(x.real(), s, c);
    const PiProduct t = PiProductOf(-x.imag());
    const double e = std::exp(t.hi);
    const double modulus = std::fma(e, t.lo, e);  // e^(hi + lo)
    return {modulus * c, modulus * s};
}

}  // namespace trelok::detail
