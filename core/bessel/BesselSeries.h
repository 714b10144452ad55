#pragma once
// Power series of the modified Bessel function I and of its derivative, and the stopping test
// they share with the logarithmic series of K. Internal to the core library.
#include "core/ExtendedComplex.h"
#include "core/bessel/Bessel.h"

#include <algorithm>
#include <cmath>

namespace trelok::detail {

// hypot rounds within one unit in the last place, so these factors bound it safely from
// max(|re|, |im|) below and |re| + |im| above.
inline constexpr long double kBelow = 1.0L - 0x1p-48L;
inline constexpr long double kAbove = 1.0L + 0x1p-48L;

// Whether |t| > bound, with |t| = hypot(t.re, t.im). The exact bounds
// max(|re|, |im|) <= |t| <= |re| + |im| decide most comparisons; hypot is called only when
// they straddle the bound, so the answer is always that of the hypot comparison.
inline bool ModulusExceeds(const ExtendedComplex& t, long double bound)
{
    const double a = std::fabs(t.re);
    const double b = std::fabs(t.im);
    if (std::max(a, b) * kBelow > bound) return true;
    if ((Extended(a) + b) * kAbove <= bound) return false;
    return Abs(t) > bound;
}

// The stopping rule of the power series: go on while |t| > eps or |t| > |sum| eps, the product
// |sum| eps in extended precision; eps is SeriesTolerance.
inline bool SeriesContinues(const ExtendedComplex& t, const ExtendedComplex& sum)
{
    constexpr long double eps = SeriesTolerance;
    if (ModulusExceeds(t, eps)) return true;
    const double sr = std::fabs(sum.re);
    const double si = std::fabs(sum.im);
    const double tr = std::fabs(t.re);
    const double ti = std::fabs(t.im);
    const long double relativeLow = Extended(std::max(sr, si)) * kBelow * eps;
    const long double relativeHigh = (Extended(sr) + si) * kAbove * eps;
    if (Extended(std::max(tr, ti)) * kBelow > relativeHigh) return true;
    if ((Extended(tr) + ti) * kAbove <= relativeLow) return false;
    return Abs(t) > Extended(Abs(sum)) * eps;
}

// sum_k (z/2)^nu (z^2/4)^k / (k! Gamma(nu + k + 1)) = I_nu(z)  (DLMF 10.25.2).
ExtendedComplex BesselIPowerSeries(const ExtendedComplex& nu, const ExtendedComplex& z);

// sum_k (nu + w + 2k) z^(nu + w + 2k - 1) / (2^(nu + 2k) k! Gamma(nu + k + 1))
//   = d/dz [z^w I_nu(z)], the series above differentiated term by term.
ExtendedComplex BesselIDerivativePowerSeries(const ExtendedComplex& w, const ExtendedComplex& nu,
                                             const ExtendedComplex& z);

}  // namespace trelok::detail
