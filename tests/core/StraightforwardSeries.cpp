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

long double RecursiveHarmonic(int n)
{
    if (n <= 0) return 0.0L;
    if (n == 1) return 1.0L;
    return RecursiveHarmonic(n - 1) + 1.0L / n;
}

bool Continues(const Complex& t, const Complex& sum)
{
    return Abs(t) > kEps || Abs(t) > static_cast<long double>(Abs(sum)) * kEps;
}

Complex ISeries(const Complex& w, const Complex& nu, const Complex& z)
{
    const Complex q = (0.25 * z) * z;
    Complex p = Pow(0.5 * z, nu);
    Complex s = p / ComplexGamma(nu + Complex(1.0, 0.0));
    Complex t(2.0 * kEps, 0.0);
    double f = 1.0;
    int k = 1;
    while (Continues(t, s)) {
        f = static_cast<double>(static_cast<long double>(f) * k);
        p = p * q;
        t = p / (ComplexGamma((Complex(k, 0.0) + nu) + Complex(1.0, 0.0)) * Complex(f, 0.0));
        s = s + t;
        k = k + 1;
    }
    return s * Pow(z, w);
}

}  // namespace

Complex StraightforwardBesselISeries(const Complex& w, const Complex& nu, const Complex& z)
{
    return ISeries(w, nu, z);
}

Complex StraightforwardBesselIDerivativeSeries(const Complex& w, const Complex& nu, const Complex& z)
{
    Complex t(2.0 * kEps, 0.0);
    const Complex q = (0.25 * z) * z;
    Complex p(1.0, 0.0);
    Complex s = ((p * 0.5) * (nu + w)) / ComplexGamma(nu + Complex(1.0, 0.0));
    double f = 1.0;
    int k = 1;
    while (Continues(t, s)) {
        f = static_cast<double>(static_cast<long double>(f) * k);
        p = p * q;
        t = (p * (((0.5 * nu) + (0.5 * w)) + Complex(k, 0.0))) /
            (ComplexGamma((Complex(k, 0.0) + nu) + Complex(1.0, 0.0)) * Complex(f, 0.0));
        s = s + t;
        k = k + 1;
    }
    return (s * Pow(z, (nu + w) - Complex(1.0, 0.0))) * Pow(2.0, Complex(1.0, 0.0) - nu);
}

Complex StraightforwardBesselKSeries(const Complex& w, const Complex& nu, const Complex& z)
{
    const bool whole = nu.re == std::floor(nu.re) && nu.im == 0;
    if (!whole) {
        const Complex s = 2.0 * Sin(nu * kPi);
        const Complex a = ISeries(w, nu, z);
        const Complex b = ISeries(w, -nu, z);
        return (kPi * (b - a)) / s;
    }
    const int n = static_cast<int>(std::floor(nu.re));
    const Complex minusOne = -Complex(1.0, 0.0);
    const Complex p = Pow(z, -w);
    const Complex a = ISeries(w, nu, z);
    const Complex g = kEulerGamma + Log(0.5 * z);
    const Complex sigma = Pow(minusOne, static_cast<double>(n + 1));
    Complex t = ((sigma * g) * a) * p;
    for (int k = 0; k < n; ++k) {
        t = t + (((0.5 * PowInt(minusOne, k)) * static_cast<double>(RecursiveFactorial(n - k - 1))) *
                 Pow(0.5 * z, static_cast<double>(2 * k - n))) /
                    static_cast<double>(RecursiveFactorial(k));
    }
    Complex u;
    Complex term(2.0 * kEps, 0.0);
    int k = 1;
    while (Continues(term, u)) {
        const double h = static_cast<double>(RecursiveHarmonic(k) + RecursiveHarmonic(n + k));
        term = ((h * Pow(0.5 * z, static_cast<double>(2 * k + n))) /
                static_cast<double>(RecursiveFactorial(k))) /
               static_cast<double>(RecursiveFactorial(n + k));
        u = u + term;
        k = k + 1;
    }
    u = u + (static_cast<double>(RecursiveHarmonic(n)) * PowInt(0.5 * z, n)) /
                static_cast<double>(RecursiveFactorial(n));
    u = (u * 0.5) * PowInt(minusOne, n);
    t = t + u;
    return t * Pow(z, w);
}

}  // namespace trelok::test
