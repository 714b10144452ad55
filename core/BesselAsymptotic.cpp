#include "core/BesselAsymptotic.h"

#include <cmath>
#include <numbers>

namespace trelok::detail {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kHalfPi = 1.5707963267948966;

// Terms are relative to the leading 1 of each sum: one below 1e-16 is under half an ulp of it,
// so nothing after it changes the sum.
constexpr double kHankelTolerance = 1e-16;

// The sums 1 + sum_k a_k(nu) z^-k and 1 + sum_k (-1)^k a_k(nu) z^-k with
// a_k(nu) = (4nu^2 - 1^2)(4nu^2 - 3^2)...(4nu^2 - (2k-1)^2) / (k! 8^k)  (DLMF 10.17.1),
// and their derivatives with respect to z, d(z^-k)/dz = -k z^-(k+1).
struct HankelSums {
    Complex plain = Complex(1.0, 0.0);
    Complex alternating = Complex(1.0, 0.0);
    Complex plainDerivative;
    Complex alternatingDerivative;
};

// Both series are divergent: they are summed up to their smallest term. A term that is exactly
// zero (half-integer orders, where every later term is zero too) or whose modulus is not below
// the previous one (the leading 1 counting as the term before the first) ends the sum before it
// is added; a term below kHankelTolerance ends it after. The two series have terms of equal
// modulus, so they stop together.
HankelSums SumHankelSeries(const Complex& nu, const Complex& z)
{
    HankelSums sums;
    const Complex fourNuSquared = (4.0 * nu) * nu;
    Complex term(1.0, 0.0);  // a_k(nu) z^-k
    double previousModulus = 1.0;
    for (int k = 1;; ++k) {
        const double oddSquare = double(2 * k - 1) * double(2 * k - 1);
        // a_k z^-k = a_(k-1) z^-(k-1) (4nu^2 - (2k-1)^2) / (8k z)
        const Complex next = (term * (fourNuSquared - oddSquare)) / ((8.0 * k) * z);
        if (next.re == 0 && next.im == 0) break;
        const double modulus = Abs(next);
        if (!(modulus < previousModulus)) break;
        term = next;
        const Complex signedTerm = (k % 2 == 0) ? term : -term;
        const Complex derivativeFactor = Complex(-k, 0.0) / z;  // d/dz z^-k = (-k/z) z^-k
        sums.plain += term;
        sums.alternating += signedTerm;
        sums.plainDerivative += term * derivativeFactor;
        sums.alternatingDerivative += signedTerm * derivativeFactor;
        if (modulus < kHankelTolerance) break;
        previousModulus = modulus;
    }
    return sums;
}

// The side of the branch cut: +1 on the upper half plane, -1 on the lower one, the sign of a
// zero imaginary part deciding as it does for the principal logarithm that z^(w - 1/2) uses.
double HalfPlaneSign(const Complex& z) { return std::signbit(z.im) ? -1.0 : 1.0; }

// s i e^(s i nu pi): the factor of the recessive exponential in DLMF 10.40.5.
Complex RecessiveFactor(const Complex& nu, double s)
{
    return (s * ImaginaryUnit) * Exp((s * kPi) * (ImaginaryUnit * nu));
}

// z^(w - 1/2) / sqrt(2 pi): the common prefactor (2 pi z)^(-1/2) z^w.
Complex IPrefactor(const Complex& w, const Complex& z) { return Pow(z, w - 0.5) / std::sqrt(kTwoPi); }

}  // namespace

Complex BesselIAsymptotic(const Complex& w, const Complex& nu, const Complex& z)
{
    const HankelSums sums = SumHankelSeries(nu, z);
    // e^z (1 + sum (-1)^k a_k z^-k) + s i e^(s i nu pi) e^-z (1 + sum a_k z^-k)
    const Complex dominant = Exp(z) * sums.alternating;
    const Complex recessive = RecessiveFactor(nu, HalfPlaneSign(z)) * (Exp(-z) * sums.plain);
    return (dominant + recessive) * IPrefactor(w, z);
}

Complex BesselKAsymptotic(const Complex& w, const Complex& nu, const Complex& z)
{
    const HankelSums sums = SumHankelSeries(nu, z);
    // sqrt(pi / (2z)) e^-z (1 + sum a_k z^-k) z^w
    return ((Pow(z, w - 0.5) * Exp(-z)) * sums.plain) * std::sqrt(kHalfPi);
}

Complex BesselIDerivativeAsymptotic(const Complex& w, const Complex& nu, const Complex& z)
{
    const HankelSums sums = SumHankelSeries(nu, z);
    // d/dz of z^(w - 1/2) e^(+-z) S(z) is z^(w - 1/2) e^(+-z) [((w - 1/2)/z +- 1) S + S'].
    const Complex powerRate = (w - 0.5) / z;
    const Complex dominant = Exp(z) * ((powerRate + 1.0) * sums.alternating + sums.alternatingDerivative);
    const Complex recessive = RecessiveFactor(nu, HalfPlaneSign(z)) *
                              (Exp(-z) * ((powerRate - 1.0) * sums.plain + sums.plainDerivative));
    return (dominant + recessive) * IPrefactor(w, z);
}

}  // namespace trelok::detail
