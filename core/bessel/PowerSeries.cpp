// The power series of I_nu(z) and I'_nu(z) (DLMF 10.25.2) with a recurrence of its terms and one
// Gamma function per call (in long double, core/GammaAccurate.h; for real orders up to 20 the
// real 1/Gamma kept per order, core/bessel/RealAxis.h, and the power (z/2)^nu without the long
// double's transcendental functions, RealOrderPower below).
//
// Used for I and I' of Re nu >= 0 and |Im nu| <= 2 below the Hankel expansions, at |z| <= 4 or
// near the real axis (|Im z| <= 3): there its terms cancel by at most about e^|Im z|, and the
// result is accepted only when the sum of their moduli stays within kSeriesCancellation (64) of
// the sum; elsewhere the continued fractions (Steed.cpp) take over.
#include "core/bessel/PowerSeries.h"

#include "core/bessel/RealAxis.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace trelok::detail {

// --- Power series -----------------------------------------------------------------------

namespace {

// ln 2 split so that e ln2Hi is exact for every binary exponent e of a double.
constexpr double kLn2Hi = 6.93147180369123816490e-01;
constexpr double kLn2Lo = 1.90821492927058770002e-10;

// w^nu for a real order nu >= 0 and w != 0 with |w|^2 inside the normal range: w^n (n the nearest
// whole number to nu) by products in long double, times w^f with f = nu - n, |f| <= 1/2, in double:
// the exponent f ln|w| = (f/2)(e ln 2 + ln m) with |w|^2 = m 2^e, m in [1/sqrt 2, sqrt 2), and the
// phase f ph(w) each as the sum of two doubles (their products' rounding errors by fused
// multiply-adds), so that w^f keeps about the double's precision at any |w| without the long
// double's logarithm, exponential and trigonometric functions.
LongComplex RealOrderPower(double nu, const C& w, double normOfW)
{
    const double n = std::nearbyint(nu);
    const double f = nu - n;
    long double baseR = w.real(), baseI = w.imag(), powerR = 1.0L, powerI = 0.0L;
    for (unsigned m = static_cast<unsigned>(n); m != 0; m >>= 1) {
        if (m & 1u) {
            const long double r = powerR * baseR - powerI * baseI;
            powerI = powerR * baseI + powerI * baseR;
            powerR = r;
        }
        if (m > 1) {
            const long double r = baseR * baseR - baseI * baseI;
            baseI = 2.0L * baseR * baseI;
            baseR = r;
        }
    }
    if (f == 0) return {powerR, powerI};
    int e;
    double m = std::frexp(normOfW, &e);
    if (m < std::numbers::sqrt2 / 2) {
        m *= 2.0;
        --e;
    }
    const double half = 0.5 * f;
    const double big = half * (e * kLn2Hi);
    const double bigError = std::fma(half, e * kLn2Hi, -big);
    const double small = half * std::fma(e, kLn2Lo, std::log(m));
    const double hi = big + small;
    const double smallPart = hi - big;
    const double lo = ((big - (hi - smallPart)) + (small - smallPart)) + bigError;
    const long double modulus = std::exp(hi) * (1.0L + lo);
    const double angle = std::atan2(w.imag(), w.real());
    const double phase = f * angle;
    const double phaseError = std::fma(f, angle, -phase);
    const double sine = std::sin(phase), cosine = std::cos(phase);
    const long double fr = modulus * (cosine - static_cast<long double>(sine) * phaseError);
    const long double fi = modulus * (sine + static_cast<long double>(cosine) * phaseError);
    return {powerR * fr - powerI * fi, powerR * fi + powerI * fr};
}

}  // namespace

namespace {

// I_nu(z) = sum_k t_k with t_k = (z/2)^(nu+2k) / (k! Gamma(nu+k+1)), t_k = t_(k-1) (z^2/4) /
// (k (nu + k)) (DLMF 10.25.2), and I'_nu(z) = sum_k (nu + 2k) t_k / z; with alternating set,
// J_nu(z) and J'_nu(z) alike, t_k = t_(k-1) (-z^2/4) / (k (nu + k)) (DLMF 10.2.2). Re nu >= 0.
// False when the terms cancel by more than kSeriesCancellation.
bool PowerSeries(const C& nu, const C& z, bool alternating, IValues& out)
{
    constexpr int kMaxTerms = 1000;
    constexpr double kTolerance = 1e-17;
    // t_0 = exp(nu ln(z/2) - ln Gamma(nu + 1)), formed in long double; for a real order up to the
    // real axis' range (z/2)^nu / Gamma(nu + 1) with the real 1/Gamma kept for its order.
    // For real orders past the long double's range of w^n or where |z/2|^2 leaves the normal
    // range, the long double's logarithm.
    const C halfZ = 0.5 * z;
    const double halfNorm = std::norm(halfZ);
    C t;
    if (nu.imag() == 0 && nu.real() >= 0 && nu.real() <= kRealIMaxOrder && halfNorm > 1e-300 &&
        halfNorm < 1e300) {
        t = Narrow(RealOrderPower(nu.real(), halfZ, halfNorm) *
                   static_cast<long double>(ReciprocalGammaOfOrderPlusOne(nu.real())));
    } else {
        const LongComplex logHalfZ = detail::LogLong(Widen(z) * 0.5L);
        t = nu.imag() == 0 && nu.real() <= kRealIMaxOrder
                ? Narrow(detail::ExpLong(static_cast<long double>(nu.real()) * logHalfZ) *
                         static_cast<long double>(ReciprocalGammaOfOrderPlusOne(nu.real())))
                : Narrow(detail::ExpLong(Widen(nu) * logHalfZ - detail::LogGammaOfOrderPlusOne(nu)));
    }
    if (Norm1(z) < kTinySeriesArgument) {
        // z^2/4 is below the normal range: the two first terms, with the second's z^2 taken into
        // z/4, I' = t_0 (nu/z + (nu + 2) z / (4 (nu + 1))); the second is left out of I (relative
        // size below 1e-300).
        out.i = t;
        const C second = Divide((nu + 2.0) * (0.25 * z), nu + 1.0);
        out.di = t * (Divide(nu, z) + (alternating ? -second : second));
        return true;
    }
    const C q = alternating ? -(0.25 * (z * z)) : 0.25 * (z * z);
    const double qNorm = std::norm(q);
    const bool realOrder = nu.imag() == 0;
    C sum = t;
    C derivativeSum = t * nu;
    double moduli = Norm1(t);
    double derivativeModuli = Norm1(derivativeSum);
    if (realOrder) {
        // The same steps in real arithmetic where the order's part is real (the terms stay far
        // inside the double range here, so the library's checks for infinities are not needed).
        const double order = nu.real();
        for (int k = 1; k < kMaxTerms; ++k) {
            const double orderPlusK = order + double(k);
            t = Product(t, q / (k * orderPlusK));
            const double weight = orderPlusK + double(k);
            const C derivativeTerm(t.real() * weight, t.imag() * weight);
            sum += t;
            derivativeSum += derivativeTerm;
            moduli += Norm1(t);
            derivativeModuli += Norm1(derivativeTerm);
            const bool decreasing = double(k) * k * (orderPlusK * orderPlusK) > qNorm;  // k (nu + k) > |q|
            if (decreasing && Norm1(t) <= kTolerance * Norm1(sum) &&
                Norm1(derivativeTerm) <= kTolerance * Norm1(derivativeSum))
                break;
        }
    } else {
        for (int k = 1; k < kMaxTerms; ++k) {
            const C nuPlusK = nu + double(k);
            t = Divide(t * q, double(k) * nuPlusK);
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
    }
    if (moduli > kSeriesCancellation * Norm1(sum)) return false;
    if (derivativeModuli > kSeriesCancellation * Norm1(derivativeSum)) return false;
    out.i = sum;
    out.di = Divide(derivativeSum, z);
    return true;
}

}  // namespace

bool PowerSeriesI(const C& nu, const C& z, IValues& out) { return PowerSeries(nu, z, false, out); }

bool PowerSeriesJ(const C& nu, const C& z, C& j, C& dj)
{
    IValues v;
    if (!PowerSeries(nu, z, true, v)) return false;
    j = v.i;
    dj = v.di;
    return true;
}

}  // namespace trelok::detail
