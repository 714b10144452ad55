// The power series of I_nu(z) and I'_nu(z) (DLMF 10.25.2) with a recurrence of its terms and one
// Gamma function per call (in long double, core/GammaAccurate.h).
//
// Used for I and I' of Re nu >= 0 and |Im nu| <= 2 below the Hankel expansions, at |z| <= 4 or
// near the real axis (|Im z| <= 3): there its terms cancel by at most about e^|Im z|, and the
// result is accepted only when the sum of their moduli stays within kSeriesCancellation (64) of
// the sum; elsewhere the continued fractions (Steed.cpp) take over.
#include "core/bessel/PowerSeries.h"

#include "core/bessel/RealAxis.h"

#include <cmath>
#include <complex>

namespace trelok::detail {

// --- Power series -----------------------------------------------------------------------

// I_nu(z) = sum_k t_k with t_k = (z/2)^(nu+2k) / (k! Gamma(nu+k+1)), t_k = t_(k-1) (z^2/4) /
// (k (nu + k)) (DLMF 10.25.2), and I'_nu(z) = sum_k (nu + 2k) t_k / z. Re nu >= 0. False when
// the terms cancel by more than kSeriesCancellation.
bool PowerSeriesI(const C& nu, const C& z, IValues& out)
{
    constexpr int kMaxTerms = 1000;
    constexpr double kTolerance = 1e-17;
    // t_0 = exp(nu ln(z/2) - ln Gamma(nu + 1)), formed in long double; for a real order up to the
    // real axis' range (z/2)^nu / Gamma(nu + 1) with the real 1/Gamma kept for its order.
    const LongComplex logHalfZ = detail::LogLong(Widen(z) * 0.5L);
    const LongComplex nuLong = Widen(nu);
    C t = nu.imag() == 0 && nu.real() <= kRealIMaxOrder
              ? Narrow(detail::ExpLong(static_cast<long double>(nu.real()) * logHalfZ) *
                       static_cast<long double>(ReciprocalGammaOfOrderPlusOne(nu.real())))
              : Narrow(detail::ExpLong(nuLong * logHalfZ - detail::LogGammaOfOrderPlusOne(nu)));
    if (Norm1(z) < kTinySeriesArgument) {
        // z^2/4 is below the normal range: the two first terms, with the second's z^2 taken into
        // z/4, I' = t_0 (nu/z + (nu + 2) z / (4 (nu + 1))); the second is left out of I (relative
        // size below 1e-300).
        out.i = t;
        out.di = t * (Divide(nu, z) + Divide((nu + 2.0) * (0.25 * z), nu + 1.0));
        return true;
    }
    const C q = 0.25 * (z * z);
    const double qNorm = std::norm(q);
    const bool realOrder = nu.imag() == 0;
    C sum = t;
    C derivativeSum = t * nu;
    double moduli = Norm1(t);
    double derivativeModuli = Norm1(derivativeSum);
    for (int k = 1; k < kMaxTerms; ++k) {
        const C nuPlusK = nu + double(k);
        t = realOrder ? t * (q / (k * nuPlusK.real())) : Divide(t * q, double(k) * nuPlusK);
        const C derivativeTerm = t * (nuPlusK + double(k));
        sum += t;
        derivativeSum += derivativeTerm;
        moduli += Norm1(t);
        derivativeModuli += Norm1(derivativeTerm);
        const bool decreasing = double(k) * k * std::norm(nuPlusK) > qNorm;  // k |nu + k| > |q|
        if (decreasing && Norm1(t) <= kTolerance * Norm1(sum) &&
            Norm1(derivativeTerm) <= kTolerance * Norm1(derivativeSum))
            break;
    }
    if (moduli > kSeriesCancellation * Norm1(sum)) return false;
    if (derivativeModuli > kSeriesCancellation * Norm1(derivativeSum)) return false;
    out.i = sum;
    out.di = Divide(derivativeSum, z);
    return true;
}

}  // namespace trelok::detail
