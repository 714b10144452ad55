#include "tests/core/StraightforwardSeries.h"

#include <cmath>
#include <numbers>

#include "core/Gamma.h"
#include "core/bessel/Bessel.h"

namespace trelok::test {

namespace {

constexpr double kEps = SeriesTolerance;
constexpr double kPi = std::numbers::pi;
constexpr double kEulerGamma = 0.5772156649015329;

long double RecursiveFactorial(int n) { return n <= 1 ? 1.0L : n * RecursiveFactorial(n - 1); }

// Adds from the largest term down: n = 3 gives (1 + 1/2) + 1/3. The 0 for n = 0 makes the closing
// term of K vanish at order 0.
long double RecursiveHarmonic(int n)
{
    if (n <= 0) return 0.0L;
    if (n == 1) return 1.0L;
    return RecursiveHarmonic(n - 1) + 1.0L / n;
}

// Both bounds must be met before a sum ends, in effect kEps times the smaller of 1 and |sum|: a
// sum of 100 is held to kEps, one of 0.01 to 0.01·kEps.
bool Continues(const ExtendedComplex& t, const ExtendedComplex& sum)
{
    return Abs(t) > kEps || Abs(t) > static_cast<long double>(Abs(sum)) * kEps;
}

ExtendedComplex ISeries(const ExtendedComplex& w, const ExtendedComplex& nu, const ExtendedComplex& z)
{
    const ExtendedComplex q = (0.25 * z) * z;
    ExtendedComplex p = Pow(0.5 * z, nu);
    ExtendedComplex s = p / ComplexGamma(nu + ExtendedComplex(1.0, 0.0));
    // A seed above kEps, so that the loop is entered; it is never added to s.
    ExtendedComplex t(2.0 * kEps, 0.0);
    double f = 1.0;
    int k = 1;
    while (Continues(t, s)) {
        f = static_cast<double>(static_cast<long double>(f) * k);
        p = p * q;
        t = p / (ComplexGamma((ExtendedComplex(k, 0.0) + nu) + ExtendedComplex(1.0, 0.0)) *
                 ExtendedComplex(f, 0.0));
        s = s + t;
        k = k + 1;
    }
    return s * Pow(z, w);
}

}  // namespace

ExtendedComplex StraightforwardBesselISeries(const ExtendedComplex& w, const ExtendedComplex& nu,
                                             const ExtendedComplex& z)
{
    return ISeries(w, nu, z);
}

ExtendedComplex StraightforwardBesselIDerivativeSeries(const ExtendedComplex& w, const ExtendedComplex& nu,
                                                       const ExtendedComplex& z)
{
    ExtendedComplex t(2.0 * kEps, 0.0);
    const ExtendedComplex q = (0.25 * z) * z;
    ExtendedComplex p(1.0, 0.0);
    // The k = 0 term, with z^(nu + w − 1) and 2^(1 − nu) held back until the return. For nu = w =
    // 0 it is 0, and the k = 1 term z²/4 becomes z/2.
    ExtendedComplex s = ((p * 0.5) * (nu + w)) / ComplexGamma(nu + ExtendedComplex(1.0, 0.0));
    double f = 1.0;
    int k = 1;
    while (Continues(t, s)) {
        f = static_cast<double>(static_cast<long double>(f) * k);
        p = p * q;
        t = (p * (((0.5 * nu) + (0.5 * w)) + ExtendedComplex(k, 0.0))) /
            (ComplexGamma((ExtendedComplex(k, 0.0) + nu) + ExtendedComplex(1.0, 0.0)) *
             ExtendedComplex(f, 0.0));
        s = s + t;
        k = k + 1;
    }
    return (s * Pow(z, (nu + w) - ExtendedComplex(1.0, 0.0))) * Pow(2.0, ExtendedComplex(1.0, 0.0) - nu);
}

ExtendedComplex StraightforwardBesselKSeries(const ExtendedComplex& w, const ExtendedComplex& nu,
                                             const ExtendedComplex& z)
{
    const bool whole = nu.re == std::floor(nu.re) && nu.im == 0;
    // The sine vanishes at whole orders, so those need the logarithmic form below.
    if (!whole) {
        const ExtendedComplex s = 2.0 * Sin(nu * kPi);
        const ExtendedComplex a = ISeries(w, nu, z);
        const ExtendedComplex b = ISeries(w, -nu, z);
        return (kPi * (b - a)) / s;
    }
    const int n = static_cast<int>(std::floor(nu.re));
    const ExtendedComplex minusOne = -ExtendedComplex(1.0, 0.0);
    // Takes out the z^w that ISeries put into a, since the return applies z^w to the whole sum.
    const ExtendedComplex p = Pow(z, -w);
    const ExtendedComplex a = ISeries(w, nu, z);
    const ExtendedComplex g = kEulerGamma + Log(0.5 * z);
    const ExtendedComplex sigma = Pow(minusOne, static_cast<double>(n + 1));
    ExtendedComplex t = ((sigma * g) * a) * p;
    // For n = 2 this adds 2/z² and then −1/2; order 0 adds nothing.
    for (int k = 0; k < n; ++k) {
        t = t + (((0.5 * PowInt(minusOne, k)) * static_cast<double>(RecursiveFactorial(n - k - 1))) *
                 Pow(0.5 * z, static_cast<double>(2 * k - n))) /
                    static_cast<double>(RecursiveFactorial(k));
    }
    ExtendedComplex u;
    ExtendedComplex term(2.0 * kEps, 0.0);
    int k = 1;
    while (Continues(term, u)) {
        const double h = static_cast<double>(RecursiveHarmonic(k) + RecursiveHarmonic(n + k));
        term = ((h * Pow(0.5 * z, static_cast<double>(2 * k + n))) /
                static_cast<double>(RecursiveFactorial(k))) /
               static_cast<double>(RecursiveFactorial(n + k));
        u = u + term;
        k = k + 1;
    }
    // The k = 0 term, left out of the loop above; H_0 = 0 leaves only H_n.
    u = u + (static_cast<double>(RecursiveHarmonic(n)) * PowInt(0.5 * z, n)) /
                static_cast<double>(RecursiveFactorial(n));
    u = (u * 0.5) * PowInt(minusOne, n);
    t = t + u;
    return t * Pow(z, w);
}

}  // namespace trelok::test
