#pragma once
// The sums of the large-argument (Hankel) expansions of I and K, shared by the series method
// (on ExtendedComplex, extended-precision intermediates) and the accurate one (on std::complex<double>).
// Internal to the core library.
#include <cmath>
#include <complex>

#include "core/ExtendedComplex.h"

namespace trelok::detail {

// Terms are relative to the leading 1 of each sum: one below 1e-16 is under half an ulp of it,
// so nothing after it changes the sum.
inline constexpr double kHankelTolerance = 1e-16;

// The sums 1 + sum_k a_k(nu) z^-k and 1 + sum_k (-1)^k a_k(nu) z^-k with
// a_k(nu) = (4nu^2 - 1^2)(4nu^2 - 3^2)...(4nu^2 - (2k-1)^2) / (k! 8^k)  (DLMF 10.17.1),
// their derivatives with respect to z, d(z^-k)/dz = -k z^-(k+1), and the modulus of the
// smallest term added (0 when the series terminates, 1 when no term was added): the error of
// the truncated sums is of that size.
template <class C> struct HankelSums {
    C plain = C(1.0, 0.0);
    C alternating = C(1.0, 0.0);
    C plainDerivative = C(0.0, 0.0);
    C alternatingDerivative = C(0.0, 0.0);
    double smallestTerm = 1.0;

    bool converged() const { return smallestTerm < kHankelTolerance; }
};

// The arithmetic of one step, per number type. On ExtendedComplex it is the series method's, operation
// for operation; on std::complex<double> the divisions by z become products with 1/z, formed
// once, and the modulus needs no protection against overflow (terms stay far from it).
inline double Modulus(const ExtendedComplex& z) { return Abs(z); }
inline double Modulus(const std::complex<double>& z) { return std::sqrt(std::norm(z)); }

inline ExtendedComplex InverseForSteps(const ExtendedComplex&) { return {}; }
inline std::complex<double> InverseForSteps(const std::complex<double>& z) { return 1.0 / z; }

// a_(k-1) z^-(k-1) times (4nu^2 - (2k-1)^2) / (8k z).
inline ExtendedComplex NextTerm(const ExtendedComplex& term, const ExtendedComplex& factor, int k,
                                const ExtendedComplex& z, const ExtendedComplex&)
{
    return (term * factor) / ((8.0 * k) * z);
}
inline std::complex<double> NextTerm(const std::complex<double>& term, const std::complex<double>& factor,
                                     int k, const std::complex<double>&, const std::complex<double>& inverseZ)
{
    return (term * factor) * (inverseZ / (8.0 * k));
}

// -k/z, the factor that turns z^-k into its derivative.
inline ExtendedComplex DerivativeFactor(int k, const ExtendedComplex& z, const ExtendedComplex&)
{
    return ExtendedComplex(-k, 0.0) / z;
}
inline std::complex<double> DerivativeFactor(int k, const std::complex<double>&,
                                             const std::complex<double>& inverseZ)
{
    return -double(k) * inverseZ;
}

// Both series are divergent: they are summed up to their smallest term. While k <= |nu| + 1 the
// factor 4nu^2 - (2k-1)^2 may make the terms grow (large orders); past that, a term whose modulus
// is not below the previous one marks the start of the divergence and ends the sum before it is
// added. A term that is exactly zero (half-integer orders, where every later term is zero too)
// ends the sum before it is added; a term below kHankelTolerance ends it after. The two series
// have terms of equal modulus, so they stop together.
template <class C> HankelSums<C> SumHankelSeries(const C& nu, const C& z)
{
    // Past this many terms the sums of any argument for which they are used have ended; the
    // bound only stops a NaN order or argument from looping.
    constexpr int kMaxTerms = 100000;
    HankelSums<C> sums;
    const C fourNuSquared = (4.0 * nu) * nu;
    const double growthEnd = Modulus(nu) + 1.0;
    const C inverseZ = InverseForSteps(z);
    C term(1.0, 0.0);  // a_k(nu) z^-k
    double previousModulus = 1.0;
    for (int k = 1; k < kMaxTerms; ++k) {
        const double oddSquare = double(2 * k - 1) * double(2 * k - 1);
        // a_k z^-k = a_(k-1) z^-(k-1) (4nu^2 - (2k-1)^2) / (8k z)
        const C next = NextTerm(term, fourNuSquared - oddSquare, k, z, inverseZ);
        if (next.real() == 0 && next.imag() == 0) {
            sums.smallestTerm = 0.0;
            break;
        }
        const double modulus = Modulus(next);
        if (std::isnan(modulus)) break;
        if (k > growthEnd && !(modulus < previousModulus)) break;
        term = next;
        const C signedTerm = (k % 2 == 0) ? term : -term;
        const C derivativeFactor = DerivativeFactor(k, z, inverseZ);  // d/dz z^-k = (-k/z) z^-k
        sums.plain += term;
        sums.alternating += signedTerm;
        sums.plainDerivative += term * derivativeFactor;
        sums.alternatingDerivative += signedTerm * derivativeFactor;
        if (modulus < sums.smallestTerm) sums.smallestTerm = modulus;
        if (modulus < kHankelTolerance) break;
        previousModulus = modulus;
    }
    return sums;
}

}  // namespace trelok::detail
