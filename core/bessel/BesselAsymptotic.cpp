// The series method's large-argument (Hankel) expansions of I, I' (both exponentials, DLMF 10.40.5)
// and K (DLMF 10.40.2), with the sums of core/bessel/HankelSums.h; used at |z| above the
// asymptotic threshold.
#include "core/bessel/BesselAsymptotic.h"

#include <cfenv>
#include <cmath>
#include <limits>
#include <numbers>

#include "core/bessel/HankelSums.h"

namespace trelok::detail {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kHalfPi = 1.5707963267948966;

// Where the smallest term of the sums is this large or larger, the truncated expansion is off in
// about the sixth significant digit, which is plainly wrong for values shown to 15 digits: the
// value is flagged as an invalid operation instead. Above the lowest threshold the page offers,
// 10, the smallest term of orders 0 to 8 is below 1e-8; large orders at small |z| meet the flag.
constexpr double kFlaggedTerm = 1e-6;

// The sums of the expansions, or nothing (a raised invalid operation) where they cannot reach
// kFlaggedTerm.
bool Usable(const HankelSums<ExtendedComplex>& sums)
{
    if (sums.smallestTerm < kFlaggedTerm) return true;
    std::feraiseexcept(FE_INVALID);
    return false;
}

constexpr ExtendedComplex kFlagged{std::numeric_limits<double>::quiet_NaN(),
                                   std::numeric_limits<double>::quiet_NaN()};

// The side of the branch cut: +1 on the upper half plane, -1 on the lower one, the sign of a
// zero imaginary part deciding as it does for the principal logarithm that z^(w - 1/2) uses.
double HalfPlaneSign(const ExtendedComplex& z) { return std::signbit(z.im) ? -1.0 : 1.0; }

// s i e^(s i nu pi): the factor of the recessive exponential in DLMF 10.40.5.
ExtendedComplex RecessiveFactor(const ExtendedComplex& nu, double s)
{
    return (s * ExtendedI) * Exp((s * kPi) * (ExtendedI * nu));
}

// z^(w - 1/2) / sqrt(2 pi): the common prefactor (2 pi z)^(-1/2) z^w.
ExtendedComplex IPrefactor(const ExtendedComplex& w, const ExtendedComplex& z)
{
    return Pow(z, w - 0.5) / std::sqrt(kTwoPi);
}

}  // namespace

ExtendedComplex BesselIAsymptotic(const ExtendedComplex& w, const ExtendedComplex& nu,
                                  const ExtendedComplex& z)
{
    const HankelSums<ExtendedComplex> sums = SumHankelSeries(nu, z);
    if (!Usable(sums)) return kFlagged;
    // e^z (1 + sum (-1)^k a_k z^-k) + s i e^(s i nu pi) e^-z (1 + sum a_k z^-k)
    const ExtendedComplex dominant = Exp(z) * sums.alternating;
    const ExtendedComplex recessive = RecessiveFactor(nu, HalfPlaneSign(z)) * (Exp(-z) * sums.plain);
    return (dominant + recessive) * IPrefactor(w, z);
}

ExtendedComplex BesselKAsymptotic(const ExtendedComplex& w, const ExtendedComplex& nu,
                                  const ExtendedComplex& z)
{
    const HankelSums<ExtendedComplex> sums = SumHankelSeries(nu, z);
    if (!Usable(sums)) return kFlagged;
    // sqrt(pi / (2z)) e^-z (1 + sum a_k z^-k) z^w
    return ((Pow(z, w - 0.5) * Exp(-z)) * sums.plain) * std::sqrt(kHalfPi);
}

ExtendedComplex BesselIDerivativeAsymptotic(const ExtendedComplex& w, const ExtendedComplex& nu,
                                            const ExtendedComplex& z)
{
    const HankelSums<ExtendedComplex> sums = SumHankelSeries(nu, z);
    if (!Usable(sums)) return kFlagged;
    // d/dz of z^(w - 1/2) e^(+-z) S(z) is z^(w - 1/2) e^(+-z) [((w - 1/2)/z +- 1) S + S'].
    const ExtendedComplex powerRate = (w - 0.5) / z;
    const ExtendedComplex dominant =
        Exp(z) * ((powerRate + 1.0) * sums.alternating + sums.alternatingDerivative);
    const ExtendedComplex recessive = RecessiveFactor(nu, HalfPlaneSign(z)) *
                                      (Exp(-z) * ((powerRate - 1.0) * sums.plain + sums.plainDerivative));
    return (dominant + recessive) * IPrefactor(w, z);
}

}  // namespace trelok::detail
