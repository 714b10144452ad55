// The series method (core/bessel/Bessel.h): at |z| <= threshold the power series of I and I'
// (DLMF 10.25.2, BesselSeries.cpp) and K by the reflection of two of them for fractional orders
// (DLMF 10.27.4) or the logarithmic series for whole orders (DLMF 10.31.1); above the threshold
// the large-argument expansions (DLMF 10.40.2, 10.40.5, BesselAsymptotic.cpp). Every value is
// multiplied by the extra power z^w.
#include "core/bessel/Bessel.h"

#include <cmath>
#include <numbers>

#include "core/bessel/BesselAsymptotic.h"
#include "core/bessel/BesselSeries.h"

namespace trelok {

std::atomic<double> AsymptoticThreshold{kDefaultAsymptoticThreshold};

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kEulerGamma = 0.5772156649015329;

double CurrentThreshold() { return AsymptoticThreshold.load(std::memory_order_relaxed); }

// K_nu = pi (I_-nu - I_nu) / (2 sin(nu pi)) for a fractional order  (DLMF 10.27.4).
Complex BesselKFractionalOrder(const Complex& w, const Complex& nu, const Complex& z)
{
    const Complex s = 2.0 * Sin(nu * kPi);
    const Complex zw = Pow(z, w);
    const Complex a = detail::BesselIPowerSeries(nu, z) * zw;
    const Complex b = detail::BesselIPowerSeries(-nu, z) * zw;
    return (kPi * (b - a)) / s;
}

// Adds the finite sum (1/2) sum_(k=0..n-1) (-1)^k (n-k-1)!/k! (z/2)^(2k-n) of K_n to sum,
// term by term  (DLMF 10.31.1).
Complex AddBesselKFiniteSum(Complex sum, int n, const LogParts& logHalfZ)
{
    const Complex minusOne = -Complex(1.0, 0.0);
    for (int k = 0; k < n; ++k) {
        const Complex sign = PowInt(minusOne, k);
        const double numerator = static_cast<double>(Factorial(n - k - 1));
        const double denominator = static_cast<double>(Factorial(k));
        sum = sum + (((0.5 * sign) * numerator) * Pow(logHalfZ, double(2 * k - n))) / denominator;
    }
    return sum;
}

// sum_(k>=0) (H_k + H_(n+k)) (z/2)^(2k+n) / (k! (n+k)!), the digamma series of K_n written
// with psi(k + 1) = H_k - gamma  (DLMF 10.31.1, 5.4.14). The stopping rule sees the terms from
// k = 1 on; the k = 0 term, zero for n = 0, is added after the loop.
Complex BesselKHarmonicSeries(int n, const Complex& halfZ, const LogParts& logHalfZ)
{
    Complex sum;
    Complex t(2.0 * SeriesTolerance, 0.0);
    for (int k = 1; detail::SeriesContinues(t, sum); ++k) {
        const double h = static_cast<double>(HarmonicNumber(k) + HarmonicNumber(n + k));
        const Complex power = Pow(logHalfZ, double(2 * k + n));
        t = ((h * power) / static_cast<double>(Factorial(k))) / static_cast<double>(Factorial(n + k));
        sum += t;
    }
    const double h0 = static_cast<double>(HarmonicNumber(n));
    return sum + (h0 * PowInt(halfZ, n)) / static_cast<double>(Factorial(n));
}

// K_n(z) = (-1)^(n+1) (ln(z/2) + gamma) I_n(z) + finite sum + (-1)^n (1/2) harmonic series
// (DLMF 10.31.1), times z^w.
Complex BesselKWholeOrder(const Complex& w, const Complex& nu, int n, const Complex& z)
{
    const Complex minusOne = -Complex(1.0, 0.0);
    const Complex zw = Pow(z, w);
    const Complex inverseZw = Pow(z, -w);
    const Complex iw = detail::BesselIPowerSeries(nu, z) * zw;  // z^w I_n(z)
    const Complex halfZ = 0.5 * z;
    const LogParts logHalfZ = LogOf(halfZ);
    const Complex logTerm = kEulerGamma + Log(halfZ);
    const Complex sigma = Pow(minusOne, double(n + 1));  // (-1)^(n+1) through the logarithm
    Complex sum = ((sigma * logTerm) * iw) * inverseZw;
    sum = AddBesselKFiniteSum(sum, n, logHalfZ);
    const Complex harmonic = (BesselKHarmonicSeries(n, halfZ, logHalfZ) * 0.5) * PowInt(minusOne, n);
    sum = sum + harmonic;
    return sum * zw;
}

bool IsWholeOrder(const Complex& nu) { return nu.re == std::floor(nu.re) && nu.im == 0; }

}  // namespace

Complex BesselI(const Complex& w, const Complex& nu, const Complex& z)
{
    return BesselI(w, nu, z, CurrentThreshold());
}

Complex BesselI(const Complex& w, const Complex& nu, const Complex& z, double threshold)
{
    if (Abs(z) > threshold) return detail::BesselIAsymptotic(w, nu, z);
    return detail::BesselIPowerSeries(nu, z) * Pow(z, w);
}

Complex BesselK(const Complex& w, const Complex& nu, const Complex& z)
{
    return BesselK(w, nu, z, CurrentThreshold());
}

Complex BesselK(const Complex& w, const Complex& nu, const Complex& z, double threshold)
{
    if (Abs(z) > threshold) return detail::BesselKAsymptotic(w, nu, z);
    if (IsWholeOrder(nu)) return BesselKWholeOrder(w, nu, static_cast<int>(std::floor(nu.re)), z);
    return BesselKFractionalOrder(w, nu, z);
}

Complex BesselIDerivative(const Complex& w, const Complex& nu, const Complex& z)
{
    return BesselIDerivative(w, nu, z, CurrentThreshold());
}

Complex BesselIDerivative(const Complex& w, const Complex& nu, const Complex& z, double threshold)
{
    if (Abs(z) > threshold) return detail::BesselIDerivativeAsymptotic(w, nu, z);
    return detail::BesselIDerivativePowerSeries(w, nu, z);
}

Complex BesselJ(const Complex& nu, const Complex& z, double threshold)
{
    return Pow(ImaginaryUnit, nu) * BesselI(ComplexZero, nu, (-ImaginaryUnit) * z, threshold);
}

Complex BesselJ(const Complex& nu, double x, double threshold)
{
    return Pow(ImaginaryUnit, nu) * BesselI(ComplexZero, nu, (-ImaginaryUnit) * x, threshold);
}

}  // namespace trelok
