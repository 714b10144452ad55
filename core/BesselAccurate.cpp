// The accurate method, by region of the argument z and the order nu:
//
// - real orders at a positive real argument (J, J') or on the imaginary axis (I, I', K through
//   I_nu(+-iy) = e^(+-i nu pi/2) J_nu(y), DLMF 10.27.6, and K by the Hankel functions, DLMF
//   10.27.8): J and Y in real arithmetic (core/BesselRealAxis.cpp); elsewhere:
// - |z| <= 1 where the values of large orders come within e^109 of the end of the double range
//   (NearTheRangeEnd): I of Re nu < 0 or Re z < 0 by the series of any order in long double, K of
//   complex orders by the reflection of two such series, J from that series with its factor in
//   long double (TinyArgumentI, TinyArgumentK, TinyArgumentJ), where their terms do not cancel;
// - orders Re nu >= 20 (Re nu <= -20 through the reflection of the order): Debye's
//   uniform expansions for large order (DLMF 10.41.3 to 10.41.6, core/bessel/UniformExpansion.h)
//   wherever their sums converge (away from the turning points z = +-i nu), K at |ph(z/nu)| <=
//   pi/2 and I where its recessive part is negligible, and near the imaginary axis past the
//   turning point I by the connection formula from K at z and -z: they replace CF2 with some
//   |nu| steps of K's recurrence and CF1's |z| steps, and keep the range of the double where K
//   is subnormal (Re z beyond about 708);
// - |z| >= 20 + |nu|^2/8: the large-argument (Hankel) expansions with both exponentials for I
//   and I' (DLMF 10.40.5), summed up to their smallest term, which there is below 1e-16 with
//   terms that never grow past a few units (so that rounding stays at the 1e-16 level);
// - Re z < 0: I_nu(-z), K_nu(-z) through the continuation formulas (DLMF 10.34.1, 10.34.2);
//   where I_nu(-z) alone overflows and the factor e^(m nu pi i) brings it back (and likewise
//   J's e^(+-i nu pi/2)), the factor goes into the exponentials of the Hankel or the uniform
//   expansion (ScaledIValuesAt);
//   near the imaginary axis K of |Im nu| <= 2 directly from CF2 there, where it converges;
// - I of Re nu < 0 below the expansions: the reflection I_-nu = I_nu + (2/pi) sin(nu pi) K_nu
//   (DLMF 10.27.2, 10.27.4), or, for complex orders where its terms cancel (near the imaginary
//   axis), the connection formula I_nu(z) = (K_nu(-z) - e^(s nu pi i) K_nu(z)) / (s pi i)
//   (DLMF 10.34.2);
// - I and I' near the real axis (|Im z| <= 3) or at |z| <= 2: the power series with a term
//   recurrence and one Gamma per call (DLMF 10.25.2), accepted when the sum of the moduli of its
//   terms shows no cancellation beyond a factor 64;
// - elsewhere I and I': the continued fraction CF1 for I_(nu+1)/I_nu and the Wronskian
//   I_nu K_(nu+1) + I_(nu+1) K_nu = 1/z (DLMF 10.33.1, 10.28.2; Steed's method as in
//   Press et al., Numerical Recipes, 2nd ed., section 6.7, bessik), or the connection formula
//   first where the Wronskian or the reflection of the order is predicted to cancel (with CF2
//   at z and -z run at once);
// - K everywhere on Re z >= 0: K_mu and K_(mu+1) for the order mu = nu - n with |Re mu| <= 1/2,
//   by Temme's series at |z| <= 2 and up to 3 or 4 near the imaginary axis (N. M. Temme,
//   J. Comput. Phys. 19 (1975) 324) or Steed's continued fraction CF2 above (Thompson and
//   Barnett, Comput. Phys. Commun. 47 (1987) 245), then the forward recurrence K_(mu+j+1) =
//   K_(mu+j-1) + 2(mu+j)/z K_(mu+j), stable for K where K dominates (DLMF 10.29.1);
// - orders with |Im nu| > 2: the section "Orders with a large imaginary part" below (the series
//   of any order in long double, K by the reflection of two such series (up to |z| = |Im nu| +
//   4 at least), I from K by the Wronskian, the reflection of the order or the connection
//   formula DLMF 10.34.2, K by its Hankel expansion DLMF 10.40.2 from 20 + |nu|^2/8 on); where
//   K decays against the other solutions of its recurrence (near the imaginary axis, at the
//   larger real orders) CF2 starts at an order between mu and nu chosen by the error's
//   magnification on the way (CF2's cancellation times the recurrence's growth), as in the
//   section "K of order mu" below.
//
// Everything is in double complex arithmetic except the powers and the Gamma function, which
// are formed in long double so that their large exponents (up to a few hundred) lose nothing.
#include "core/BesselAccurate.h"

#include <algorithm>
#include <array>
#include <bit>
#include <bitset>
#include <cfenv>
#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <numbers>
#include <type_traits>
#include <utility>

#include "core/Bessel.h"
#include "core/BesselRealAxis.h"
#include "core/BesselRegions.h"
#include "core/GammaAccurate.h"
#include "core/HankelSums.h"
#include "core/TemmeGammas.h"
#include "core/bessel/AccurateDomain.h"
#include "core/bessel/UniformExpansion.h"

namespace trelok {

std::atomic<BesselMethod> ActiveBesselMethod{BesselMethod::Accurate};

namespace {

using C = std::complex<double>;
using detail::LongComplex;

constexpr double kPi = std::numbers::pi;

// The supported domain of order and argument (see the header), and the flags of values at the
// edges of the double range (core/bessel/AccurateDomain.h).
using detail::kMaxRealOrder;
using detail::ValueRangeGuard;

// Past |Im nu| = 2 the continued fraction CF2 stops converging near the imaginary axis at
// |z| below about |Im nu|, Temme's sums and the reflection lose digits to cancellation of size
// e^(pi |Im nu|), and the Wronskian cancels where |z I K| grows like e^(pi |Im nu|): such orders
// take the methods of the section "Orders with a large imaginary part" below.
constexpr double kLargeImaginaryOrder = 2.0;
bool LargeImaginaryOrder(const C& nu) { return std::fabs(nu.imag()) > kLargeImaginaryOrder; }

// The Hankel expansions are used from |z| = HankelStart(nu) on (core/BesselRegions.h).
using detail::HankelStart;

// The power series is tried at |z| <= 2 and near the real axis; past |Im z| = 3 its terms
// cancel by about e^|Im z| and the continued fractions take over. For I it is also tried up to
// |z| = 4 at any phase, where CF2 converges slowly near the imaginary axis (its cancellation
// check decides there).
constexpr double kSeriesModulus = 2.0;
constexpr double kSeriesImaginaryPart = 3.0;
constexpr double kSeriesTriedModulus = 4.0;
// The series is accepted when the moduli of its terms add up to at most this many times the
// modulus of its sum: its rounding error is then below about 64 * 40 terms * 1.1e-16 = 3e-13
// at worst, in practice a few times 1e-15.
constexpr double kSeriesCancellation = 64.0;

// Iteration limits of the continued fractions (core/BesselRegions.h).
using detail::kFractionTolerance;
using detail::kMaxFractionSteps;
using detail::kMaxSteedSteps;

C ToStd(const Complex& z) { return {z.re, z.im}; }
Complex FromStd(const C& z) { return {z.real(), z.imag()}; }
C Narrow(const LongComplex& z) { return {static_cast<double>(z.real()), static_cast<double>(z.imag())}; }
LongComplex Widen(const C& z) { return {z.real(), z.imag()}; }

// |re| + |im|: within a factor sqrt(2) of the modulus, enough for stopping tests.
double Norm1(const C& z) { return std::fabs(z.real()) + std::fabs(z.imag()); }

// a / b by Smith's scaled division, free of spurious overflow and underflow.
C Divide(const C& a, const C& b)
{
    if (std::fabs(b.real()) >= std::fabs(b.imag())) {
        const double r = b.imag() / b.real();
        const double d = b.real() + b.imag() * r;
        return {(a.real() + a.imag() * r) / d, (a.imag() - a.real() * r) / d};
    }
    const double r = b.real() / b.imag();
    const double d = b.real() * r + b.imag();
    return {(a.real() * r + a.imag()) / d, (a.imag() * r - a.real()) / d};
}

C Reciprocal(const C& b) { return Divide(C(1.0, 0.0), b); }

// For the steps of CF2, where the moduli stay far inside the double range within the step
// limit: 1/w as conj(w)/|w|^2 without Smith's scaling, and products without the library's
// checks for infinities.
C UnscaledReciprocal(const C& w)
{
    const double scale = 1.0 / (w.real() * w.real() + w.imag() * w.imag());
    return {w.real() * scale, -w.imag() * scale};
}
C Product(const C& x, const C& y)
{
    return {x.real() * y.real() - x.imag() * y.imag(), x.real() * y.imag() + x.imag() * y.real()};
}

// pi x as the unevaluated sum hi + lo of two doubles: the product's rounding error by a fused
// multiply-add, and pi's own beyond the double, so that functions of pi x keep their accuracy
// at large x (a plain pi * x errs by up to |pi x| units of rounding in the exponent of e^(pi x)).
struct PiTimes {
    double hi, lo;
};
PiTimes PiTimesOf(double x)
{
    constexpr double kPiLo = 1.2246467991473532e-16;  // pi - kPi
    const double hi = kPi * x;
    return {hi, std::fma(kPi, x, -hi) + kPiLo * x};
}

// sin(pi x) and cos(pi x) of a real x, with pi x split for the reduced argument.
void SinCosPi(double x, double& s, double& c)
{
    detail::SinCosPiReduced(x, s, c, [](double reduced, double& sr, double& cr) {
        const PiTimes r = PiTimesOf(reduced);
        sr = std::sin(r.hi) + r.lo * std::cos(r.hi);
        cr = std::cos(r.hi) - r.lo * std::sin(r.hi);
    });
}

// e^(i pi x) = e^(-pi Im x) (cos(pi Re x) + i sin(pi Re x)), exact at whole and half-integer
// real x.
C CisPi(const C& x)
{
    double s, c;
    SinCosPi(x.real(), s, c);
    const PiTimes t = PiTimesOf(-x.imag());
    const double e = std::exp(t.hi);
    const double magnitude = std::fma(e, t.lo, e);  // e^(hi + lo)
    return {magnitude * c, magnitude * s};
}

// sin(pi x) = sin(pi Re x) cosh(pi Im x) + i cos(pi Re x) sinh(pi Im x).
C SinPi(const C& x)
{
    double s, c;
    SinCosPi(x.real(), s, c);
    if (x.imag() == 0) return {s, c * x.imag()};
    const PiTimes t = PiTimesOf(x.imag());
    const double sh = std::sinh(t.hi), ch = std::cosh(t.hi);
    return {s * std::fma(sh, t.lo, ch), c * std::fma(ch, t.lo, sh)};
}

// A NaN with the invalid-operation flag raised: the value of a point outside the domain.
Complex Fault()
{
    std::feraiseexcept(FE_INVALID);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return {nan, nan};
}

bool InDomain(const Complex& nu, const Complex& z) { return detail::InAccurateDomain(nu, z); }

// I_nu(z) and I'_nu(z).
struct IValues {
    C i, di;
};

// K_nu(z) and K_(nu+1)(z).
struct KPair {
    C k, k1;
};

// --- Large argument ---------------------------------------------------------------------

// I_nu(z) ~ (2 pi z)^(-1/2) [e^z sum (-1)^k a_k z^-k + s i e^(s i nu pi) e^-z sum a_k z^-k] with
// s = +1 on the upper and -1 on the lower half plane (DLMF 10.40.5), and its derivative. False
// when the sums do not reach 1e-16.
bool HankelI(const C& nu, const C& z, IValues& out, const C& factor = 1.0)
{
    const detail::HankelSums<C> sums = detail::SumHankelSeries(nu, z);
    if (!sums.converged()) return false;
    const double s = std::signbit(z.imag()) ? -1.0 : 1.0;
    const C recessiveFactor = C(0.0, s) * CisPi(s * nu);
    const C prefactor = Reciprocal(std::sqrt(2.0 * kPi * z));
    // e^z = e^shift e^(z - shift) with the shift 700 past Re z = 700, so that e^z itself never
    // overflows where I is finite; e^-z underflows harmlessly.
    constexpr double kSplit = 700.0;
    static const double kExpSplit = std::exp(kSplit);
    const bool split = z.real() > kSplit;
    const C phase(std::cos(z.imag()), std::sin(z.imag()));
    const C expZ = std::exp(split ? z.real() - kSplit : z.real()) * phase;
    const C expMinusZ = std::exp(-z.real()) * std::conj(phase);
    const double shift = split ? kExpSplit : 1.0;
    out.i = ((expZ * sums.alternating) * prefactor) * shift +
            (recessiveFactor * (expMinusZ * sums.plain)) * prefactor;
    // d/dz of z^(-1/2) e^(+-z) S(z) is z^(-1/2) e^(+-z) [(+-1 - 1/(2z)) S + S'].
    const C rate = Divide(C(-0.5, 0.0), z);
    const C dominantDerivative = expZ * ((rate + 1.0) * sums.alternating + sums.alternatingDerivative);
    const C recessiveDerivative =
        recessiveFactor * (expMinusZ * ((rate - 1.0) * sums.plain + sums.plainDerivative));
    out.di = (dominantDerivative * prefactor) * shift + recessiveDerivative * prefactor;
    if (factor != 1.0) {  // ScaledIValuesAt: the factor before the shift, which it may exceed
        out.i = (((expZ * sums.alternating) * prefactor) * factor) * shift +
                factor * ((recessiveFactor * (expMinusZ * sums.plain)) * prefactor);
        out.di =
            ((dominantDerivative * prefactor) * factor) * shift + factor * (recessiveDerivative * prefactor);
    }
    return true;
}

// K_nu(z) ~ (pi/(2z))^(1/2) e^-z sum a_k z^-k (DLMF 10.40.2) and K_(nu+1) = (nu/z) K_nu - K'_nu
// (DLMF 10.29.2). False when the sum does not reach 1e-16.
bool HankelK(const C& nu, const C& z, KPair& out)
{
    const detail::HankelSums<C> sums = detail::SumHankelSeries(nu, z);
    if (!sums.converged()) return false;
    const C prefactor = std::sqrt(Divide(C(kPi / 2.0, 0.0), z)) * std::exp(-z);
    const C rate = Divide(C(-0.5, 0.0), z);
    out.k = prefactor * sums.plain;
    const C derivative = prefactor * ((rate - 1.0) * sums.plain + sums.plainDerivative);
    out.k1 = Divide(nu, z) * out.k - derivative;
    return true;
}

// --- Large order (core/bessel/UniformExpansion.h) -----------------------------------------

// I and I' by the uniform expansions where they are taken (detail::UniformIRegion), else false;
// the connection formula from their K is tried by UniformIFirst (below).
bool UniformIValues(const C& nu, const C& z, IValues& out)
{
    detail::UniformValues v;
    if (!detail::UniformIRegion(nu, z) || !detail::UniformI(nu, z, v)) return false;
    out = {v.value, v.derivative};
    return true;
}

// K and K_(nu+1) = (nu/z) K - K' (DLMF 10.29.2) likewise (detail::UniformKRegion).
bool UniformKPair(const C& nu, const C& z, KPair& out)
{
    detail::UniformValues v;
    if (!detail::UniformKRegion(nu, z) || !detail::UniformK(nu, z, v)) return false;
    out = {v.value, Divide(nu, z) * v.value - v.derivative};
    return true;
}

// --- Power series -----------------------------------------------------------------------

// I_nu(z) = sum_k t_k with t_k = (z/2)^(nu+2k) / (k! Gamma(nu+k+1)), t_k = t_(k-1) (z^2/4) /
// (k (nu + k)) (DLMF 10.25.2), and I'_nu(z) = sum_k (nu + 2k) t_k / z. Re nu >= 0. False when
// the terms cancel by more than kSeriesCancellation.
bool PowerSeriesI(const C& nu, const C& z, IValues& out)
{
    constexpr int kMaxTerms = 1000;
    constexpr double kTolerance = 1e-17;
    // t_0 = exp(nu ln(z/2) - ln Gamma(nu + 1)), formed in long double.
    const LongComplex logHalfZ = std::log(Widen(z) * 0.5L);
    const LongComplex nuLong = Widen(nu);
    C t = Narrow(std::exp(nuLong * logHalfZ - detail::LogGammaOfOrderPlusOne(nu)));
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

// --- K of order mu, |Re mu| <= 1/2 ------------------------------------------------------

// Temme's Gamma combinations (core/TemmeGammas.h); past |mu| = 1/2 the difference in gamma1 no
// longer cancels and the Gamma function itself is used.
using TemmeGammasC = detail::TemmeGammas<C>;

TemmeGammasC TemmeGammasOf(const C& mu)
{
    if (std::abs(mu) <= detail::kTemmeTaylorModulus) return detail::TemmeGammasByTaylor(mu);
    TemmeGammasC g;
    g.plus = Narrow(detail::ReciprocalGammaOfOrderPlusOne(mu));
    g.minus = Narrow(detail::ReciprocalGammaOfOrderPlusOne(-mu));
    g.gamma1 = Divide(g.minus - g.plus, 2.0 * mu);
    g.gamma2 = 0.5 * (g.minus + g.plus);
    return g;
}

// K_mu(z), K_(mu+1)(z) for |z| <= 2 by Temme's series (Numerical Recipes, bessik):
// K_mu = sum_k c_k f_k, K_(mu+1) = (2/z) sum_k c_k (p_k - k f_k), c_k = (z^2/4)^k / k!.
KPair TemmeK(const C& mu, const C& z)
{
    constexpr int kMaxTerms = 500;
    constexpr double kTolerance = 1e-17;
    const C halfZ = 0.5 * z;
    const C piMu = kPi * mu;
    // (pi mu)/sin(pi mu), by its Taylor series near 0 (as detail::SinhOverArgument).
    const C fact = std::abs(piMu) < detail::kSmallRatio ? 1.0 + piMu * piMu / 6.0 : Divide(piMu, SinPi(mu));
    const C d = -std::log(halfZ);
    const C e = mu * d;
    const TemmeGammasC g = TemmeGammasOf(mu);
    C f = fact * (g.gamma1 * std::cosh(e) + g.gamma2 * detail::SinhOverArgument(e) * d);
    C sum = f;
    const C expE = std::exp(e);  // (z/2)^-mu
    C p = Divide(0.5 * expE, g.plus);  // Gamma(1 + mu) (z/2)^-mu / 2
    C q = Divide(C(0.5, 0.0), expE * g.minus);  // Gamma(1 - mu) (z/2)^mu / 2
    C c = 1.0;
    const C quarterZ2 = halfZ * halfZ;
    const C mu2 = mu * mu;
    C sum1 = p;
    for (int i = 1; i < kMaxTerms; ++i) {
        f = Divide(double(i) * f + p + q, double(i) * double(i) - mu2);
        c *= quarterZ2 / double(i);
        p = Divide(p, double(i) - mu);
        q = Divide(q, double(i) + mu);
        const C term = c * f;
        sum += term;
        const C term1 = c * (p - double(i) * f);
        sum1 += term1;
        if (Norm1(term) < kTolerance * Norm1(sum) && Norm1(term1) < kTolerance * Norm1(sum1)) break;
    }
    return {sum, Divide(2.0 * sum1, z)};
}

// K_mu(z), K_(mu+1)(z) for |z| > 2, Re z >= 0, by Steed's continued fraction CF2 for the ratio of
// confluent hypergeometric functions U (Numerical Recipes, bessik; Thompson and Barnett).
// False when it does not converge. cancellation receives the factors by which CF2's two sums
// cancel (the sum of the moduli of their terms over the modulus of the sum), near 1 at small
// orders: the relative error of K_mu is about the larger one's units of rounding, that of the
// ratio K_(mu+1)/K_mu about the ratio's own (which stays small where the normalization's grows).
struct SteedCancellation {
    double value = 1.0;  // of K_mu
    double ratio = 1.0;  // of K_(mu+1)/K_mu
};

// Results within one public evaluation, kept per thread by the bits of order and argument: one
// evaluation of I or K asks for the same K pair or the same series more than once (the Wronskian,
// the reflection of the order and the continuation each need them). A kept result is the same
// as one computed anew; each public evaluation starts with none (OneEvaluation), so that its
// cost does not depend on the calls before it.
template <class Value, std::size_t Size> class KeptWithinEvaluation {
public:
    // The value of compute() for (nu, z), from an earlier call of this evaluation if there was one.
    template <class Compute> const Value& Find(const C& nu, const C& z, Compute compute)
    {
        const Key key{std::bit_cast<std::uint64_t>(nu.real()), std::bit_cast<std::uint64_t>(nu.imag()),
                      std::bit_cast<std::uint64_t>(z.real()), std::bit_cast<std::uint64_t>(z.imag())};
        for (std::size_t i = 0; i < used_; ++i)
            if (keys_[i] == key) return values_[i];
        Value value = compute();  // first, since it may look up other values
        const std::size_t slot = used_ < Size ? used_++ : Size - 1;
        keys_[slot] = key;
        values_[slot] = std::move(value);
        return values_[slot];
    }
    void Clear() { used_ = 0; }

private:
    using Key = std::array<std::uint64_t, 4>;
    std::array<Key, Size> keys_{};
    std::array<Value, Size> values_{};
    std::size_t used_ = 0;
};

// CF2 (SteedKAttempt below) runs at one argument in double or at two arguments at once, one
// in each lane of a pair of doubles (the compiler's vector extension, SSE2 on x86-64): the
// coefficients a and c depend on the order alone, and the steps of the two arguments'
// recurrences, being independent, fill each other's waiting time (two arguments cost about 1.3
// times one; one argument in a pair of lanes would cost 1.15 times the plain doubles). Each lane
// does exactly the operations of the plain steps, so a value does not depend on which argument
// ran beside it.
using Lanes = double __attribute__((vector_size(16)));
using LaneBits = std::int64_t __attribute__((vector_size(16)));

template <class D> constexpr int kLaneCount = std::is_same_v<D, double> ? 1 : 2;

double Magnitude(double x) { return std::fabs(x); }
Lanes Magnitude(Lanes x)
{
    constexpr LaneBits kMagnitude = {0x7fffffffffffffff, 0x7fffffffffffffff};
    return reinterpret_cast<Lanes>(reinterpret_cast<LaneBits>(x) & kMagnitude);
}
double LaneOf(double x, int) { return x; }
double LaneOf(Lanes x, int lane) { return x[lane]; }
bool LaneOf(bool x, int) { return x; }
bool LaneOf(LaneBits x, int lane) { return x[lane] != 0; }
bool Any(bool x) { return x; }
bool Any(LaneBits x) { return (x[0] | x[1]) != 0; }
Lanes Broadcast(Lanes x, int from) { return Lanes{x[from], x[from]}; }

// Complex numbers with parts of type D, and the operations of CF2's steps (Product and
// UnscaledReciprocal as for C above).
template <class D> struct Parts {
    D re, im;

    static Parts Of(const C* values)
    {
        if constexpr (kLaneCount<D> == 1)
            return {values[0].real(), values[0].imag()};
        else
            return {Lanes{values[0].real(), values[1].real()}, Lanes{values[0].imag(), values[1].imag()}};
    }
    static Parts All(const C& value) { return {D{} + value.real(), D{} + value.imag()}; }
    C Lane(int lane) const { return {LaneOf(re, lane), LaneOf(im, lane)}; }
    Parts Broadcast(int from) const { return {trelok::Broadcast(re, from), trelok::Broadcast(im, from)}; }
    friend Parts operator+(const Parts& x, const Parts& y) { return {x.re + y.re, x.im + y.im}; }
    friend Parts operator-(const Parts& x, const Parts& y) { return {x.re - y.re, x.im - y.im}; }
};
template <class D> Parts<D> Product(const Parts<D>& x, const Parts<D>& y)
{
    return {x.re * y.re - x.im * y.im, x.re * y.im + x.im * y.re};
}
template <class D> Parts<D> Product(const C& x, const Parts<D>& y)
{
    return {x.real() * y.re - x.imag() * y.im, x.real() * y.im + x.imag() * y.re};
}
template <class D> Parts<D> UnscaledReciprocal(const Parts<D>& w)
{
    const D scale = 1.0 / (w.re * w.re + w.im * w.im);
    return {w.re * scale, -w.im * scale};
}
template <class D> D Norm1(const Parts<D>& z) { return Magnitude(z.re) + Magnitude(z.im); }

// One argument's result: converged, its K pair and cancellation.
struct SteedResult {
    bool ok = false;
    KPair pair;
    SteedCancellation cancellation;
};

// K_mu(z), K_(mu+1)(z) for |z| > 2, Re z >= 0, by Steed's continued fraction CF2 for the ratio of
// confluent hypergeometric functions U (Numerical Recipes, bessik; Thompson and Barnett), at the
// arguments z[0..N-1] at once (D = double for one, Lanes for two). A result is not ok when CF2
// does not converge there.
template <class D, int N = kLaneCount<D>>
void SteedKAttempt(const C& mu, const C (&z)[N], SteedResult (&out)[N])
{
    using P = Parts<D>;
    const C mu2 = mu * mu;
    const C a1 = 0.25 - mu2;
    C bStart[N], dStart[N], qdStart[N], sStart[N];
    for (int lane = 0; lane < N; ++lane) {
        bStart[lane] = 2.0 * (1.0 + z[lane]);
        dStart[lane] = Reciprocal(bStart[lane]);
        qdStart[lane] = a1 * dStart[lane];
        sStart[lane] = 1.0 + qdStart[lane];
    }
    P b = P::Of(bStart), d = P::Of(dStart), h = d, delh = d;
    P q1 = P::All(0.0), q2 = P::All(1.0), q = P::All(a1);
    P s = P::Of(sStart);
    D hModuli = Norm1(h);
    D sModuli = 1.0 + Norm1(P::Of(qdStart));
    C c = a1;
    C a = -a1;
    bool done[N] = {};
    C hEnd[N], sEnd[N];
    double hModuliEnd[N] = {}, sModuliEnd[N] = {};
    constexpr double kRescaleAbove = 0x1p500;
    constexpr double kRescale = 0x1p-500;
    for (int i = 2; i < kMaxSteedSteps; ++i) {
        a -= 2.0 * (i - 1);
        c = Product(a, c) * (-1.0 / i);
        const P qNew = Product(UnscaledReciprocal(a), q1 - Product(b, q2));
        q1 = q2;
        q2 = qNew;
        q = q + Product(c, qNew);
        // c grows and the q_k decay as their products converge: where that takes long (small
        // |z|, large orders) c would overflow, so c and the pair (q1, q2), which the
        // recurrence carries linearly, are rescaled by a power of two (exactly).
        if (Norm1(c) > kRescaleAbove) {
            c *= kRescale;
            q1 = {q1.re / kRescale, q1.im / kRescale};
            q2 = {q2.re / kRescale, q2.im / kRescale};
        }
        b.re += 2.0;
        d = UnscaledReciprocal(b + Product(a, d));
        const P bd = Product(b, d);
        delh = Product(P{bd.re - 1.0, bd.im}, delh);
        h = h + delh;
        hModuli += Norm1(delh);
        const P dels = Product(q, delh);
        s = s + dels;
        sModuli += Norm1(dels);
        // Converged, or diverged (no use going on).
        const D moduli = sModuli + hModuli;
        const auto converged = Norm1(dels) < kFractionTolerance * Norm1(s);
        const auto stop = decltype(converged)(converged | (moduli != moduli) |
                                              (moduli == std::numeric_limits<double>::infinity()));
        if (!Any(stop)) continue;
        for (int lane = 0; lane < N; ++lane) {
            if (done[lane] || !LaneOf(stop, lane)) continue;
            done[lane] = true;
            out[lane].ok = LaneOf(converged, lane);
            hEnd[lane] = h.Lane(lane);
            sEnd[lane] = s.Lane(lane);
            hModuliEnd[lane] = LaneOf(hModuli, lane);
            sModuliEnd[lane] = LaneOf(sModuli, lane);
        }
        if constexpr (N == 1) {
            break;
        } else {
            if (done[0] && done[1]) break;
            // A lane that is done takes the other one's state and goes on alike: by itself it
            // might run into an overflow that would raise a flag for nothing.
            const int from = done[0] ? 1 : 0;
            b = b.Broadcast(from), d = d.Broadcast(from), h = h.Broadcast(from);
            delh = delh.Broadcast(from), q1 = q1.Broadcast(from), q2 = q2.Broadcast(from);
            q = q.Broadcast(from), s = s.Broadcast(from);
            hModuli = Broadcast(hModuli, from), sModuli = Broadcast(sModuli, from);
        }
    }
    for (int lane = 0; lane < N; ++lane) {
        if (!out[lane].ok) continue;
        SteedCancellation& cancellation = out[lane].cancellation;
        cancellation.ratio = hModuliEnd[lane] / Norm1(hEnd[lane]);
        cancellation.value = std::max(sModuliEnd[lane] / Norm1(sEnd[lane]), cancellation.ratio);
        const C ah = a1 * hEnd[lane];
        // K_mu = sqrt(pi/(2z)) e^-z / s, K_(mu+1) = K_mu (mu + z + 1/2 - h) / z
        KPair& pair = out[lane].pair;
        pair.k = Divide(std::sqrt(kPi / (2.0 * z[lane])) * std::exp(-z[lane]), sEnd[lane]);
        pair.k1 = Divide(pair.k * (mu + z[lane] + 0.5 - ah), z[lane]);
    }
}

// SteedKAttempt, leaving the floating-point flags as they were when an argument fails: where CF2
// does not converge its recurrences may overflow, and a method tried and given up must not leave
// a fault for the caller to see.
template <class D, int N = kLaneCount<D>> void SteedKAt(const C& mu, const C (&z)[N], SteedResult (&out)[N])
{
    std::fexcept_t flags;
    std::fegetexceptflag(&flags, FE_ALL_EXCEPT);
    SteedKAttempt<D>(mu, z, out);
    for (const SteedResult& result : out)
        if (!result.ok) std::fesetexceptflag(&flags, FE_ALL_EXCEPT);
}

thread_local KeptWithinEvaluation<SteedResult, 4> keptSteed;

// CF2 at one argument (false when it does not converge there), kept within the evaluation.
bool SteedK(const C& mu, const C& z, KPair& out, SteedCancellation& cancellation)
{
    const SteedResult& result = keptSteed.Find(mu, z, [&] {
        SteedResult one[1];
        SteedKAt<double>(mu, {z}, one);
        return one[0];
    });
    out = result.pair;
    cancellation = result.cancellation;
    return result.ok;
}

// CF2 at z and -z at once, kept for SteedK, where the connection formula is going to need K on
// both sides; nothing when CF2 at z is already kept.
void SteedKBothSides(const C& mu, const C& z)
{
    SteedResult opposite;
    bool ran = false;
    keptSteed.Find(mu, z, [&] {
        SteedResult both[2];
        SteedKAt<Lanes>(mu, {z, -z}, both);
        opposite = both[1];
        ran = true;
        return both[0];
    });
    if (ran) keptSteed.Find(mu, -z, [&] { return opposite; });
}

// K_(mu+1)(z) / K_mu(z) alone from CF2: its continued fraction h, by the same steps as in
// SteedKAttempt but without the sum that normalizes K_mu, converges in about a third of the steps
// (K_(mu+1)/K_mu = (mu + z + 1/2 - (1/4 - mu^2) h) / z, Numerical Recipes, bessik). cancellation
// receives the factor by which h's terms cancel. False when it does not converge.
bool SteedRatio(const C& mu, const C& z, C& ratio, double& cancellation)
{
    const C a1 = 0.25 - mu * mu;
    C a = -a1;
    C b = 2.0 * (1.0 + z);
    C d = Reciprocal(b);
    C h = d;
    C delh = d;
    double moduli = Norm1(h);
    for (int i = 2; i < kMaxSteedSteps; ++i) {
        a -= 2.0 * (i - 1);
        b += 2.0;
        d = UnscaledReciprocal(b + Product(a, d));
        delh = Product(Product(b, d) - 1.0, delh);
        h += delh;
        moduli += Norm1(delh);
        if (Norm1(delh) < kFractionTolerance * Norm1(h)) {
            cancellation = moduli / Norm1(h);
            ratio = Divide(mu + z + 0.5 - a1 * h, z);
            return std::isfinite(ratio.real()) && std::isfinite(ratio.imag());
        }
        if (!std::isfinite(moduli)) return false;
    }
    return false;
}

constexpr double kLongSeriesModulus = 14.0;
bool KByReflection(const C& nu, const C& z, KPair& out,
                   long double maxCancellation = std::numeric_limits<long double>::infinity());
double ReflectionModulus(const C& nu);

// I_nu(z) and I'_nu(z) by the power series in long double, any order, the principal branch, with
// the sums of the moduli of their terms.
struct LongSeries {
    LongComplex i, di;
    long double moduli, derivativeModuli;
};

// Temme's series is used at |z| <= 2 and, for |Re mu| <= 1/2, up to |z| = 3 near the imaginary
// axis (Re z <= 3/2), up to 4 where |Im mu| <= 1: there CF2 converges slowly or not at all just
// past |z| = 2 (at |Im mu| near 2 and the phase near pi/2) and takes some 100 steps up to 4,
// while the series' terms cancel by no more than about e^(2 Re z), leaving errors below 1e-14
// (checked against Arb; at |Im mu| near 2 they reach 1e-13 by |z| = 3.5).
constexpr double kTemmeNearAxisModulus = 3.0;
constexpr double kTemmeNearAxisRealPart = 1.5;
constexpr double kTemmeSmallImaginaryModulus = 4.0;
constexpr double kTemmeSmallImaginaryPart = 1.0;
bool TemmeRegion(const C& mu, const C& z)
{
    const double r = std::abs(z);
    if (r <= kSeriesModulus) return true;
    if (std::fabs(mu.real()) > 0.5 || std::fabs(z.real()) > kTemmeNearAxisRealPart) return false;
    return r <= (std::fabs(mu.imag()) <= kTemmeSmallImaginaryPart ? kTemmeSmallImaginaryModulus
                                                                  : kTemmeNearAxisModulus);
}

// The number n of steps from the reduced order mu = nu - n, |Re mu| <= 1/2, up to nu (at most
// kMaxShift within the domain).
constexpr int kMaxShift = static_cast<int>(kMaxRealOrder + 0.5);
int ReducedOrderShift(const C& nu) { return static_cast<int>(std::floor(nu.real() + 0.5)); }

// A run of K's recurrence K_(mu+k+1) = K_(mu+k-1) + 2(mu+k)/z K_(mu+k) (DLMF 10.29.1) from a
// pair of values at two neighbouring orders, up or down one order at a time, with beside it the
// solution that an error of the start's upper value excites (started from (0, upper)). A relative
// error d of either start value reaches a later value y as d |e| or d |y - e|, so
// (|e| + |y - e|) / |y| is the factor by which the start's errors have grown.
struct RecurrenceRun {
    C lower, upper;  // the values at the orders mu + k and mu + k + 1
    C lowerError = 0.0, upperError;

    RecurrenceRun(const C& first, const C& second)
        : lower(first),
          upper(second),
          upperError(second)
    {
    }

    // One order up; factor = 2(mu + k)/z with mu + k the upper order before the step.
    void Up(const C& factor)
    {
        const C next = lower + factor * upper;
        lower = upper;
        upper = next;
        const C nextError = lowerError + factor * upperError;
        lowerError = upperError;
        upperError = nextError;
    }
    // One order down; factor = 2(mu + k)/z with mu + k the lower order before the step.
    void Down(const C& factor)
    {
        const C below = upper - factor * lower;
        upper = lower;
        lower = below;
        const C belowError = upperError - factor * lowerError;
        upperError = lowerError;
        lowerError = belowError;
    }
    double LowerGrowth() const { return Growth(lower, lowerError); }
    double UpperGrowth() const { return Growth(upper, upperError); }
    // 1 where the values underflowed to 0 (beyond Re z of about 745), which they then all are.
    static double Growth(const C& value, const C& error)
    {
        const double size = Norm1(value);
        return size == 0 ? 1.0 : (Norm1(error) + Norm1(value - error)) / size;
    }
};

// K_nu(z), K_(nu+1)(z) from K at the order mu = nu - m (Temme's series in TemmeRegion, CF2 elsewhere)
// by m steps of the forward recurrence K_(mu+j+1) = K_(mu+j-1) + 2(mu+j)/z K_(mu+j). False when
// CF2 fails. magnification receives the factor by which the rounding error of the start grows
// on the way: CF2's cancellation times the recurrence's growth. The recurrence also carries the
// solution e started from (0, K_(mu+1)); K - e is the one started from (K_mu, 0). An error d of
// K_mu or K_(mu+1) reaches K_nu as d |K - e| or d |e|, so (|e| + |K - e|) / |K| at the end is the
// recurrence's growth. It stays near 1 where K dominates (the real axis, small orders); at large
// real and imaginary orders near the imaginary axis K decays against the other solutions and,
// from m = n with |Re mu| <= 1/2, the growth passes 1e9.
// The start of a recurrence: K_mu, K_(mu+1) and their error in units of rounding.
struct RecurrenceStart {
    KPair pair;
    double cancellation = 1.0;
};

bool KByRecurrence(const C& nu, int m, const C& z, KPair& out, double& magnification,
                   double* moduli = nullptr, RecurrenceStart* start = nullptr)
{
    const C mu = nu - double(m);
    KPair pair;
    SteedCancellation cancellation;
    if (TemmeRegion(mu, z)) {
        pair = TemmeK(mu, z);
    } else if (!SteedK(mu, z, pair, cancellation)) {
        return false;
    }
    if (start) *start = {pair, cancellation.value};
    const C twoOverZ = Reciprocal(z) * 2.0;
    RecurrenceRun run(pair.k, pair.k1);
    if (moduli) moduli[0] = Norm1(pair.k), moduli[1] = Norm1(pair.k1);
    for (int j = 1; j <= m; ++j) {
        run.Up((mu + double(j)) * twoOverZ);
        if (moduli) moduli[j + 1] = Norm1(run.upper);
    }
    magnification = cancellation.value * run.UpperGrowth();
    out = {run.lower, run.upper};
    return true;
}

// K_nu(z), K_(nu+1)(z) from the ratio K_(rho+1)/K_rho that CF2 gives at the order rho = mu + j
// (good even where CF2's normalization is not: the ratio's sum barely cancels), the recurrence
// run from rho forward up to nu and backward down to mu = nu - n, and the normalization by low =
// K_mu of the reduced order (accurate to about lowCancellation units of rounding). Where K
// decays against the other solutions going forward it dominates them going backward, so an
// order rho where K turns from the one to the other keeps both runs stable. False when CF2
// fails; magnification receives the ratio's cancellation times the larger growth of the two
// runs (each measured by the solution that an error of the ratio excites, as in KByRecurrence).
bool KByRatioAt(const C& nu, int n, int j, const C& z, const RecurrenceStart& low, KPair& out,
                double& magnification)
{
    const C mu = nu - double(n);
    C ratio;
    double ratioCancellation = 1.0;
    if (!SteedRatio(mu + double(j), z, ratio, ratioCancellation)) return false;
    const C twoOverZ = Reciprocal(z) * 2.0;
    // From (y_j, y_(j+1)) = (1, ratio) up to (y_n, y_(n+1)) and down to y_0.
    RecurrenceRun up(1.0, ratio);
    for (int k = j + 1; k <= n; ++k) up.Up((mu + double(k)) * twoOverZ);
    RecurrenceRun down(1.0, ratio);
    for (int k = j; k >= 1; --k) down.Down((mu + double(k)) * twoOverZ);
    magnification =
        std::max(low.cancellation, ratioCancellation * std::max(up.LowerGrowth(), down.LowerGrowth()));
    const C scale = Divide(low.pair.k, down.lower);
    out = {scale * up.lower, scale * up.upper};
    return true;
}

// The growth of the forward recurrence to the order nu from every start order nu - m, m = 0..n,
// without running it from each: K_nu = alpha_j K_(mu+j) + beta_j K_(mu+j+1) for the start
// index j = n - m, with (alpha_n, beta_n) = (1, 0) and, backwards, alpha_j = beta_(j+1),
// beta_j = alpha_(j+1) + beta_(j+1) f_(j+1), f_j = 2 (mu + j) / z; the growth from j is
// (|alpha_j| |K_(mu+j)| + |beta_j| |K_(mu+j+1)|) / |K_nu|. moduli holds |K_(mu+j)|, j = 0..n+1,
// from the recurrence started at mu (good enough for sizes wherever its magnification is below
// about 1e14; the start chosen from it is checked by its own run).
void RecurrenceGrowths(const C& nu, int n, const C& z, const double* moduli, double* growth)
{
    const C mu = nu - double(n);
    const C twoOverZ = Reciprocal(z) * 2.0;
    C alpha = 1.0, beta = 0.0;
    growth[n] = 1.0;
    for (int j = n - 1; j >= 0; --j) {
        const C f = (mu + double(j + 1)) * twoOverZ;
        const C nextAlpha = beta;
        beta = alpha + beta * f;
        alpha = nextAlpha;
        growth[j] = (Norm1(alpha) * moduli[j] + Norm1(beta) * moduli[j + 1]) / moduli[n];
    }
}

// The order rho = mu + j for KByRatioAt predicted from the sizes |K_(mu+k)|, k = 0..n+1, of the
// recurrence run from mu (good enough for sizes wherever its magnification is below about
// 1e14): the least sum of the forward growth from j to n and the backward growth from j to 0,
// both from the transfer coefficients of the recurrence in one pass each way.
int PredictedRatioOrder(const C& nu, int n, const C& z, const double* moduli)
{
    const C mu = nu - double(n);
    const C twoOverZ = Reciprocal(z) * 2.0;
    double forwardGrowth[kMaxShift + 2];
    RecurrenceGrowths(nu, n, z, moduli, forwardGrowth);
    // K_mu = gamma_j K_(mu+j) + delta_j K_(mu+j+1): (gamma_0, delta_0) = (1, 0) and
    // gamma_(j+1) = delta_j - gamma_j f_(j+1), delta_(j+1) = gamma_j.
    C gamma = 1.0, delta = 0.0;
    int best = 0;
    double least = forwardGrowth[0];
    for (int j = 1; j <= n; ++j) {
        const C f = (mu + double(j)) * twoOverZ;
        const C nextGamma = delta - gamma * f;
        delta = gamma;
        gamma = nextGamma;
        const double backwardGrowth = (Norm1(gamma) * moduli[j] + Norm1(delta) * moduli[j + 1]) / moduli[0];
        const double total = forwardGrowth[j] + backwardGrowth;
        if (total < least) {
            least = total;
            best = j;
        }
    }
    return best;
}

// For large imaginary orders CF2 may start at any order nu - m, 0 <= m <= n: its cancellation
// grows with the order and the recurrence's growth with m. The start m = n is accepted up to
// kMaxRecurrenceGrowth (below). From a larger order CF2's cancellation tracks its error less well
// (up to about 80 units of rounding per unit of magnification, against Arb), and the ratio run
// from a middle order (KByRatioAt) or a start is accepted below kGoodMagnification. On the right
// half plane, after the ratio run, the start is predicted from the sizes of the recurrence run
// from mu (the lowest order whose growth stays small), then sought downhill from it one order at
// a time; failing that the reflection of the series is taken (up to |z| = kReflectionLimit), and
// then the least magnification over m halved from n and downhill from there, accepted up to
// kMaxMagnification. Over the domain the least magnification found stays below about 30 nearly
// everywhere, and the errors against Arb below 1e-13. Left of the imaginary axis only the start
// m = n is taken.
constexpr double kGoodMagnification = 30.0;
constexpr double kMaxMagnification = 1e4;
// At |z| up to kReflectionLimit the reflection of the series is taken instead when its terms
// cancel by at most kReflectionCancellation of K (errors below about 1e-14).
constexpr double kReflectionLimit = 30.0;
constexpr long double kReflectionCancellation = 1e5L;
// Up to this far past ReflectionModulus the reflection is tried before CF2.
constexpr double kReflectionBand = 4.0;
// From the reduced order (m = n, |Re mu| <= 1/2, where CF2 does not cancel) the magnification
// tracks the error well, and the recurrence is accepted up to this magnification on either side
// of the imaginary axis (measured errors against Arb below 1.5e-14 up to it, 1e-13 at 1000).
constexpr double kMaxRecurrenceGrowth = 100.0;

// The least magnification over the start orders nu - m, m in starts, kept in best with its pair.
// True once a start is below kGoodMagnification.
struct BestStart {
    KPair pair;
    double magnification = std::numeric_limits<double>::infinity();
    int m = 0;
    std::bitset<kMaxShift + 1> tried;  // bit m for each start tried
};

template <class Starts> bool KByStarts(const C& nu, const C& z, Starts starts, BestStart& best)
{
    return starts([&](int m) {
        if (best.tried[m]) return false;
        best.tried[m] = true;
        KPair pair;
        double candidate = 0.0;
        if (KByRecurrence(nu, m, z, pair, candidate) && candidate < best.magnification) {
            best.pair = pair;
            best.magnification = candidate;
            best.m = m;
        }
        return best.magnification <= kGoodMagnification;
    });
}

// The start order predicted to need the least work: the lowest (where CF2 cancels least) whose
// recurrence grows by at most kPredictedGrowth; -1 when the prediction is not usable.
constexpr double kPredictedGrowth = 4.0;
int PredictedStart(const C& nu, int n, const C& z, const double* moduli)
{
    double growth[kMaxShift + 2];
    RecurrenceGrowths(nu, n, z, moduli, growth);
    for (int j = 0; j < n; ++j)  // the lowest start index j, i.e. the largest m = n - j
        if (growth[j] <= kPredictedGrowth) return n - j;
    return 0;
}

// Whether ComputeKOfRightHalf tries K of a large imaginary order at |z| = r by the Hankel
// expansion or the reflection of the series before CF2 at the reduced order (its first steps).
bool KBySeriesFirst(const C& nu, double r)
{
    return LargeImaginaryOrder(nu) && (r >= HankelStart(nu) || r <= ReflectionModulus(nu) + kReflectionBand);
}

// K_nu(z) and K_(nu+1)(z) for Re nu >= -1/2, Re z >= 0, z != 0 (see KOfRightHalf): K of the order
// reduced to |Re mu| <= 1/2, then the forward recurrence; for large imaginary orders the Hankel
// expansion, the reflection of the series at small |z|, or a way of running the recurrence that
// keeps it stable (the cheap ones first: from m = n, the ratio run from a middle order, the
// predicted start and downhill from it, then the reflection, then m halved). False when CF2 fails
// or no method is accurate enough. (For large imaginary orders z may also lie left of the
// imaginary axis, where CF2 still converges.)
bool ComputeKOfRightHalf(const C& nu, const C& z, KPair& out)
{
    if (UniformKPair(nu, z, out)) return true;
    const bool large = LargeImaginaryOrder(nu);
    if (large && std::abs(z) >= HankelStart(nu) && HankelK(nu, z, out)) return true;
    if (large && std::abs(z) <= ReflectionModulus(nu)) return KByReflection(nu, z, out);
    // Just past it CF2 converges slowly and the recurrence from mu is unstable, while the
    // reflection's terms still cancel by less than kReflectionCancellation nearly everywhere.
    if (large && std::abs(z) <= ReflectionModulus(nu) + kReflectionBand &&
        KByReflection(nu, z, out, kReflectionCancellation))
        return true;
    const int n = ReducedOrderShift(nu);
    BestStart best;
    best.m = n;
    best.tried[n] = true;
    double moduli[kMaxShift + 2];
    RecurrenceStart low;
    const bool recurrence = KByRecurrence(nu, n, z, best.pair, best.magnification, moduli, &low);
    // At |Im nu| <= 2 on the right half plane the magnification exceeds any bound at points where
    // the value is still good to 1e-14 (checked against Arb): there it is not applied.
    const bool right = z.real() >= 0;
    if (recurrence && ((!large && right) || best.magnification <= kMaxRecurrenceGrowth)) {
        out = best.pair;
        return true;
    }
    if (!large) return false;
    // Where the forward recurrence is unstable from mu, it is run from the order where K turns
    // from decaying to dominating, both ways.
    if (right && recurrence && n > 0 && low.cancellation <= kGoodMagnification) {
        KPair fromRatio;
        double magnification = 0.0;
        if (KByRatioAt(nu, n, PredictedRatioOrder(nu, n, z, moduli), z, low, fromRatio, magnification) &&
            magnification <= kGoodMagnification) {
            out = fromRatio;
            return true;
        }
    }
    // Where CF2 cancels at the reduced order itself (|z| near |Im nu|, where K oscillates), the
    // prediction from its run is not to be trusted, and CF2 at the order nu is tried first.
    const auto predicted = [&](auto tryStart) {
        if (recurrence && low.cancellation > kGoodMagnification && tryStart(0)) return true;
        return recurrence && std::isfinite(best.magnification) && tryStart(PredictedStart(nu, n, z, moduli));
    };
    const auto halved = [n](auto tryStart) {
        for (int m = n / 2; m > 0; m /= 2)
            if (tryStart(m)) return true;
        return false;
    };
    // Then downhill from the best start so far, one order at a time, to a least magnification:
    // it varies slowly with m.
    const auto downhill = [n, &best](auto tryStart) {
        for (;;) {
            const int centre = best.m;
            for (const int m : {centre - 1, centre + 1})
                if (m >= 0 && m <= n && tryStart(m)) return true;
            if (best.m == centre) return false;
        }
    };
    if (right && (KByStarts(nu, z, predicted, best) || KByStarts(nu, z, downhill, best))) {
        out = best.pair;
        return true;
    }
    if (std::abs(z) <= kReflectionLimit && KByReflection(nu, z, out, kReflectionCancellation)) return true;
    if (!right) return false;
    // The prediction from the recurrence's sizes fails where its magnification from mu is too
    // large for them (about 1e14): then the starts are sought over m halved from n.
    if (!KByStarts(nu, z, halved, best)) KByStarts(nu, z, downhill, best);
    out = best.pair;
    return best.magnification <= kMaxMagnification;
}

struct KResult {
    bool ok = false;
    KPair pair;
};

thread_local KeptWithinEvaluation<KResult, 4> keptKPairs;
thread_local KeptWithinEvaluation<LongSeries, 4> keptSeries;

// Marks one public evaluation: the results kept are those computed within it.
struct OneEvaluation {
    OneEvaluation()
    {
        keptKPairs.Clear();
        keptSeries.Clear();
        keptSteed.Clear();
        detail::ForgetUniformFailures();
    }
    OneEvaluation(const OneEvaluation&) = delete;
    OneEvaluation& operator=(const OneEvaluation&) = delete;
};

// K_nu(z) and K_(nu+1)(z) for Re nu >= -1/2, Re z >= 0, z != 0, or false (ComputeKOfRightHalf).
bool KOfRightHalf(const C& nu, const C& z, KPair& out)
{
    const KResult& result = keptKPairs.Find(nu, z, [&] {
        KResult computed;
        computed.ok = ComputeKOfRightHalf(nu, z, computed.pair);
        return computed;
    });
    out = result.pair;
    return result.ok;
}

// --- I by the continued fraction and the Wronskian ----------------------------------------

// I_(nu+1)(z) / I_nu(z) = 1 / (b_1 + 1 / (b_2 + ...)), b_k = 2(nu + k)/z (DLMF 10.33.1), by the
// modified Lentz method. False when it does not converge.
bool RatioCF1(const C& nu, const C& z, C& ratio)
{
    constexpr double kTiny = 1e-300;
    const C twoOverZ = Reciprocal(z) * 2.0;
    C f = kTiny;
    C cc = f;
    C dd = 0.0;
    for (int k = 1; k < kMaxFractionSteps; ++k) {
        const C b = (nu + double(k)) * twoOverZ;
        dd = b + dd;
        if (dd == 0.0) dd = kTiny;
        dd = Reciprocal(dd);
        cc = b + Reciprocal(cc);
        if (cc == 0.0) cc = kTiny;
        const C delta = cc * dd;
        f *= delta;
        if (Norm1(delta - 1.0) < kFractionTolerance) {
            ratio = f;
            return true;
        }
    }
    return false;
}

// I_nu = 1 / (z (K_(nu+1) + r K_nu)) with r = I_(nu+1)/I_nu, and I'_nu = I_nu (r + nu/z)
// (DLMF 10.28.2, 10.29.2). Re nu >= 0. size, when given, receives |z| (|K_(nu+1)| + |r K_nu|)
// |I_nu|, the factor by which the denominator cancels.
bool WronskianI(const C& nu, const C& z, const KPair& k, IValues& out, double* size = nullptr)
{
    C r;
    if (!RatioCF1(nu, z, r)) return false;
    out.i = Reciprocal(z * (k.k1 + r * k.k));
    out.di = out.i * (r + Divide(nu, z));
    if (size) *size = std::abs(z) * (std::abs(k.k1) + std::abs(r * k.k)) * std::abs(out.i);
    return true;
}

// The continuation to Re z < 0: z = zeta e^(m pi i) with zeta = -z on the right half plane and
// m = +1 when z lies on the upper half plane (a +0 imaginary part included), -1 below.
double ContinuationSign(const C& z) { return std::signbit(z.imag()) ? -1.0 : 1.0; }

// Where the connection formula is predicted to be the method that does not cancel. I_nu(z)
// ~ (2 pi z)^(-1/2) (e^z + s i e^(s nu pi i) e^-z) (DLMF 10.40.5) holds once |z| reaches about |nu|;
// its e^-z part exceeds its e^z part by e^(-s pi Im nu - 2 Re z). Where that exponent is large
// (s Im nu < 0) I is nearly all e^-z part and the Wronskian cancels by about its exponential;
// where the exponent with the order's sign reversed is large (s Im nu > 0), K_a with a = -nu is
// that much larger than I_nu and the reflection of the order cancels likewise. Only a prediction:
// the connection tried first is accepted only when it does not cancel itself.
bool ConnectionPredicted(const C& nu, const C& z, double orderSign, double cancellation)
{
    const double s = ContinuationSign(z);
    return nu.imag() != 0 && std::abs(z) >= 0.75 * std::abs(nu) &&
           -orderSign * s * kPi * nu.imag() - 2.0 * z.real() >= std::log(cancellation);
}

// --- Orders with a large imaginary part --------------------------------------------------
//
// For |Im nu| > 2 below the Hankel expansions:
// - I and I' at |z| <= 14 by the power series of any order in long double (DLMF 10.25.2, with
//   1/Gamma entire): with |nu + k| >= |Im nu| no denominator is small, and the 64-bit
//   significand leaves room for the cancellation e^|z| of the terms on the imaginary axis;
// - K and K_(nu+1) at |z| <= max(4, |Im nu|), where CF2 does not converge, by the reflection
//   K_nu = pi/2 (I_-nu - I_nu) / sin(nu pi) (DLMF 10.27.4) of two such series: |sin(nu pi)| is
//   at least sinh(2 pi), and I_-nu and I_nu cancel by no more than about e^(2 Re z - pi |Im nu|);
// - elsewhere I from K: the Wronskian (Re nu >= 0) or the reflection of the order (Re nu < 0)
//   where they do not cancel (near the real axis), else the connection I_nu(z) =
//   (K_nu(z e^(-s pi i)) - e^(s nu pi i) K_nu(z)) / (s pi i), s = +1 on the upper half plane
//   (DLMF 10.34.2 with m = -s), whose two terms are the two exponentials of I; CF2 converges at
//   -z wherever the others cancel.

// The series is used up to |z| = kLongSeriesModulus = 14 (declared with KOfRightHalf): its terms
// there cancel by at most about 1e5 of the envelope, which with the long double's 5.4e-20 leaves
// a few times 1e-15.
// A sum whose terms' moduli exceed its own modulus by more than this is handed to the methods
// through K: with the long double's unit roundoff and some 40 terms its error is then below
// about 1e5 * 40 * 5.4e-20 = 2e-13 of the sum at worst, in practice below 1e-15.
constexpr double kLongSeriesCancellation = 1e5;
// The Wronskian I = 1 / (z (K_(nu+1) + r K_nu)) is accepted while |z| (|K_(nu+1)| + |r K_nu|)
// |I| stays below this, i.e. while the denominator keeps all but two bits (the error of K is
// magnified by as much).
constexpr double kWronskianCancellation = 4.0;
// Likewise the reflection of the order, I_-a = I_a + (2/pi) sin(a pi) K_a, is replaced by the
// connection formula where its K term exceeds the sum by more than this factor.
constexpr double kReflectionSumCancellation = 1.5;

// The reflection of the series gives K up to |z| = max(4, |Im nu|) whatever its cancellation
// (CF2 converges only from about 0.7 |Im nu| on, and K has its zeros there); past it CF2 and the
// forward recurrence take over, or up to kReflectionLimit the reflection while it does not cancel.
double ReflectionModulus(const C& nu) { return std::max(4.0, std::fabs(nu.imag())); }

// w^nu = e^(nu ln w) on the principal branch, in long double: the real and imaginary parts of
// nu ln w by hand, and the sine and cosine of the imaginary part through sin(pi x), cos(pi x),
// which reduce it by whole multiples of pi exactly (the library's long double sine reduces any
// argument past pi/4 by its multiple-precision method, and costs as much as the series' terms).
LongComplex PrincipalPower(const LongComplex& w, const LongComplex& nu)
{
    const long double logModulus = 0.5L * std::log(std::norm(w));
    const long double phase = std::atan2(w.imag(), w.real());
    const long double re = nu.real() * logModulus - nu.imag() * phase;
    const long double im = nu.real() * phase + nu.imag() * logModulus;
    long double s, c;
    detail::SinCosPi(im / std::numbers::pi_v<long double>, s, c);
    const long double modulus = std::exp(re);
    return {modulus * c, modulus * s};
}

LongSeries ComputeLongPowerSeriesI(const C& order, const LongComplex& z)
{
    constexpr int kMaxTerms = 1000;
    constexpr double kTolerance = 1e-21;
    const LongComplex halfZ = 0.5L * z;
    // t_0 = (z/2)^nu / Gamma(nu + 1); t_k = t_(k-1) (z^2/4) / (k (nu + k)).
    const LongComplex nu = Widen(order);
    const LongComplex t0 = PrincipalPower(halfZ, nu) * detail::ReciprocalGammaOfOrderPlusOne(order);
    const LongComplex q = halfZ * halfZ;
    LongSeries s{t0, t0 * nu, 0.0L, 0.0L};
    // The loop in real arithmetic: the library's complex operations check every product for
    // infinities and call out for every quotient, which here costs more than the sums. Only the
    // terms and their sums need the long double; the moduli of the terms, which serve the checks
    // of cancellation and the stopping test, are followed in double (where the long double's
    // few registers do not have to hold them), relative to |t_0| so that they stay within the
    // double's range: |t_k| = |t_(k-1)| |q| / (k |nu + k|).
    const long double qr = q.real(), qi = q.imag(), nr = nu.real(), ni = nu.imag();
    const long double t0Modulus = std::sqrt(std::norm(t0));
    const long double unit = t0Modulus > 0 ? t0Modulus : 1.0L;
    const double qNorm = static_cast<double>(std::norm(q)), qModulus = std::sqrt(qNorm);
    const double nrd = order.real(), nid = order.imag();
    double termModulus = static_cast<double>(t0Modulus / unit);
    double moduli = termModulus, derivativeModuli = termModulus * std::hypot(nrd, nid);
    long double tr = t0.real(), ti = t0.imag();
    long double ir = s.i.real(), ii = s.i.imag(), dr = s.di.real(), di = s.di.imag();
    for (int k = 1; k < kMaxTerms; ++k) {
        const long double kk = k;
        const long double pr = nr + kk;  // nu + k
        const long double norm = pr * pr + ni * ni;
        // t *= q conj(nu + k) / (k |nu + k|^2)
        const long double scale = 1.0L / (kk * norm);
        const long double fr = (qr * pr + qi * ni) * scale;
        const long double fi = (qi * pr - qr * ni) * scale;
        const long double nextR = tr * fr - ti * fi;
        ti = tr * fi + ti * fr;
        tr = nextR;
        // derivative term t (nu + 2k)
        const long double wr = pr + kk;
        ir += tr;
        ii += ti;
        dr += tr * wr - ti * ni;
        di += tr * ni + ti * wr;
        const double pd = nrd + k, normd = pd * pd + nid * nid;
        termModulus *= qModulus / (k * std::sqrt(normd));
        const double derivativeModulus = termModulus * std::sqrt((pd + k) * (pd + k) + nid * nid);
        moduli += termModulus;
        derivativeModuli += derivativeModulus;
        // Past the largest term (k |nu + k| > |q|), the term against the moduli first (cheap, and
        // necessary since they exceed the sum), then against the sums.
        if (k * k * normd > qNorm && termModulus <= kTolerance * moduli &&
            termModulus <= kTolerance * static_cast<double>((std::fabs(ir) + std::fabs(ii)) / unit) &&
            derivativeModulus <= kTolerance * static_cast<double>((std::fabs(dr) + std::fabs(di)) / unit))
            break;
    }
    s.moduli = moduli * unit;
    s.derivativeModuli = derivativeModuli * unit;
    s.i = {ir, ii};
    s.di = LongComplex(dr, di) / z;
    return s;
}

// The long series at (order, z), kept within the evaluation (the reflection of K and the series
// of I share I_nu at the same point).
LongSeries LongPowerSeriesI(const C& order, const C& z)
{
    return keptSeries.Find(order, z, [&] { return ComputeLongPowerSeriesI(order, Widen(z)); });
}

// I and I' by the long series, or false when its terms cancel too much.
bool LongSeriesI(const C& nu, const C& z, IValues& out)
{
    const LongSeries s = LongPowerSeriesI(nu, z);
    if (s.moduli > kLongSeriesCancellation * std::abs(s.i)) return false;
    if (s.derivativeModuli > kLongSeriesCancellation * std::abs(s.di)) return false;
    out = {Narrow(s.i), Narrow(s.di)};
    return true;
}

// K_nu(z) = pi/2 (I_-nu(z) - I_nu(z)) / sin(nu pi) and K'_nu likewise (DLMF 10.27.4), then
// K_(nu+1) = (nu/z) K_nu - K'_nu (DLMF 10.29.2). For |Im nu| > 2. False when the terms cancel by
// more than maxCancellation of K.
bool KByReflection(const C& nu, const C& z, KPair& out, long double maxCancellation)
{
    const LongComplex nuLong = Widen(nu);
    const LongComplex zLong = Widen(z);
    const LongSeries plus = LongPowerSeriesI(nu, z);
    const LongSeries minus = LongPowerSeriesI(-nu, z);
    const LongComplex factor = std::numbers::pi_v<long double> / (2.0L * detail::SinPi(nuLong));
    const LongComplex k = factor * (minus.i - plus.i);
    const LongComplex dk = factor * (minus.di - plus.di);
    if ((plus.moduli + minus.moduli) * std::abs(factor) > maxCancellation * std::abs(k)) return false;
    out = {Narrow(k), Narrow(nuLong / zLong * k - dk)};
    return true;
}

// K_nu(z) and K'_nu(z) of any order from the pair of the order a = +-nu with Re a >= 0
// (K_nu = K_a, DLMF 10.27.3; K'_a = (a/z) K_a - K_(a+1), DLMF 10.29.2).
struct KValues {
    C k, dk;
};

KValues KAndDerivative(const C& a, const C& z, const KPair& pair)
{
    return {pair.k, Divide(a, z) * pair.k - pair.k1};
}

// Whether CF2 at -z converges well enough for the connection formula: where the phase of z is at
// least atan(1/2) from the real axis (|Im z| >= Re z / 2).
bool OppositeConverges(const C& z) { return 2.0 * std::fabs(z.imag()) >= z.real(); }

// I_nu(z) = (K_nu(-z) - e^(s nu pi i) K_nu(z)) / (s pi i) and its derivative, with -z taken as
// z e^(-s pi i) on the principal branch; pair is K_a, K_(a+1) at z for a = +-nu, Re a >= 0.
// Tried only where the phase of z is at least atan(1/2) from the real axis (|Im z| >= Re z / 2):
// nearer the negative real axis CF2 at -z converges slowly or not at all, and there the
// Wronskian and the reflection of the order do not cancel.
bool ConnectionI(const C& nu, const C& a, const C& z, const KPair& pair, IValues& out, double* size = nullptr)
{
    if (!OppositeConverges(z)) return false;
    KPair opposite;
    if (!KOfRightHalf(a, -z, opposite)) return false;
    const KValues here = KAndDerivative(a, z, pair);
    const KValues there = KAndDerivative(a, -z, opposite);
    const double s = ContinuationSign(z);
    const C factor = CisPi(s * nu);
    const C denominator(0.0, s * kPi);
    out.i = Divide(there.k - factor * here.k, denominator);
    out.di = Divide(-there.dk - factor * here.dk, denominator);  // d/dz K(-z) = -K'(-z)
    if (size) *size = (Norm1(there.k) + Norm1(factor * here.k)) / (kPi * Norm1(out.i));
    return true;
}

// I and I' of a large order by the uniform expansions (detail::UniformIRegion), else near the
// imaginary axis past the turning point by the connection formula from their K at z and -z
// (detail::UniformConnectionRegion, where their sums converge on both sides).
bool UniformIFirst(const C& nu, const C& z, IValues& out)
{
    if (UniformIValues(nu, z, out)) return true;
    if (!detail::UniformConnectionRegion(nu, z) || !OppositeConverges(z)) return false;
    // Only where the expansions give K at -z (elsewhere the methods below are cheaper than K's
    // other methods there), kept for ConnectionI; K at z is kept too, for the continuation of K.
    KPair here, there;
    if (!UniformKPair(nu, -z, there)) return false;
    keptKPairs.Find(nu, -z, [&] { return KResult{true, there}; });
    return KOfRightHalf(nu, z, here) && ConnectionI(nu, nu, z, here, out);
}

// The connection formula tried before the other methods where ConnectionPredicted says they
// cancel: false when K fails or when its own terms cancel by more than kConnectionCancellation.
constexpr double kConnectionCancellation = 16.0;
bool ConnectionFirst(const C& nu, const C& a, const C& z, IValues& out)
{
    // K at z and at -z both start with CF2 at the reduced order (as in ComputeKOfRightHalf)
    // unless the Hankel expansion, the reflection of the series or Temme's series gives them.
    const C mu = a - double(ReducedOrderShift(a));
    if (OppositeConverges(z) && !KBySeriesFirst(a, std::abs(z)) && !TemmeRegion(mu, z) &&
        !TemmeRegion(mu, -z))
        SteedKBothSides(mu, z);
    KPair pair;
    double size = 0.0;
    return KOfRightHalf(a, z, pair) && ConnectionI(nu, a, z, pair, out, &size) &&
           size <= kConnectionCancellation;
}

bool IOfRightHalf(const C& nu, const C& z, IValues& out);

// I_nu(z), I'_nu(z) for |Im nu| > 2, Re z >= 0, below the Hankel expansions.
bool ILargeImaginaryOrder(const C& nu, const C& z, IValues& out)
{
    if (UniformIFirst(nu, z, out)) return true;
    if (std::abs(z) <= kLongSeriesModulus && LongSeriesI(nu, z, out)) return true;
    const C a = nu.real() < 0 ? -nu : nu;
    const bool positive = nu.real() >= 0;
    if (ConnectionPredicted(nu, z, positive ? 1.0 : -1.0,
                            positive ? kWronskianCancellation : kReflectionSumCancellation) &&
        ConnectionFirst(nu, a, z, out))
        return true;
    KPair pair;
    if (!KOfRightHalf(a, z, pair)) return false;
    // The Wronskian for Re nu >= 0, the reflection I_-a = I_a + (2/pi) sin(a pi) K_a (DLMF
    // 10.27.2, 10.27.4) for Re nu < 0, each where it does not cancel; near the imaginary axis the
    // connection formula. Near the real axis, where CF2 at -z does not converge, neither cancels.
    IValues direct;
    bool haveDirect = false;
    if (nu.real() >= 0) {
        double size = 0.0;
        haveDirect = WronskianI(nu, z, pair, direct, &size);
        if (haveDirect && size <= kWronskianCancellation) {
            out = direct;
            return true;
        }
    } else {
        IValues positive;
        if (ILargeImaginaryOrder(a, z, positive)) {
            const KValues k = KAndDerivative(a, z, pair);
            const C factor = (2.0 / kPi) * SinPi(a);
            direct.i = positive.i + factor * k.k;
            direct.di = positive.di + factor * k.dk;
            haveDirect = true;
            if (Norm1(factor * k.k) <= kReflectionSumCancellation * Norm1(direct.i)) {
                out = direct;
                return true;
            }
        }
    }
    if (ConnectionI(nu, a, z, pair, out)) return true;
    if (!haveDirect) return false;
    out = direct;
    return true;
}

// --- The right half plane ------------------------------------------------------------------

// For |Im nu| <= 2 the Wronskian is replaced by the connection formula past this cancellation
// (where it costs an error above about 3e-14).
constexpr double kComplexOrderWronskianCancellation = 16.0;

// I_nu(z), I'_nu(z) for Re z >= 0 (a zero real part of either sign included), z != 0.
bool IOfRightHalf(const C& nu, const C& z, IValues& out)
{
    const double r = std::abs(z);
    if (r >= HankelStart(nu) && HankelI(nu, z, out)) return true;
    if (UniformIFirst(nu, z, out)) return true;
    if (LargeImaginaryOrder(nu)) return ILargeImaginaryOrder(nu, z, out);
    if (nu.real() < 0) {
        // I_-a = I_a + (2/pi) sin(a pi) K_a with a = -nu (DLMF 10.27.2, 10.27.4), and its
        // derivative with K'_a = -K_(a+1) + (a/z) K_a (DLMF 10.29.2).
        const C a = -nu;
        if (ConnectionPredicted(nu, z, -1.0, kReflectionSumCancellation) &&
            ((r <= kLongSeriesModulus && LongSeriesI(nu, z, out)) || ConnectionFirst(nu, a, z, out)))
            return true;
        IValues positive;
        if (!IOfRightHalf(a, z, positive)) return false;
        const C sine = SinPi(a);
        if (sine == 0.0) {
            out = positive;
            return true;
        }
        KPair k;
        if (!KOfRightHalf(a, z, k)) return false;
        const C factor = (2.0 / kPi) * sine;
        out.i = positive.i + factor * k.k;
        out.di = positive.di + factor * (Divide(a, z) * k.k - k.k1);
        // Near the imaginary axis of the half plane where e^(s nu pi i) is small (s Im nu > 0),
        // the K term exceeds I by up to e^(2 pi |Im nu|) and the sum cancels; the connection
        // formula's two terms are then the envelope of I. (For real orders the K term is within
        // the envelope |I| + |K|/pi.)
        // Up to |z| = 14 the series of the order itself in long double is tried first (accepted
        // only without too much cancellation of its own, which near whole orders it has).
        IValues connected;
        if (nu.imag() != 0 && Norm1(factor * k.k) > kReflectionSumCancellation * Norm1(out.i) &&
            ((r <= kLongSeriesModulus && LongSeriesI(nu, z, connected)) ||
             ConnectionI(nu, a, z, k, connected)))
            out = connected;
        return true;
    }
    if ((r <= kSeriesTriedModulus || std::fabs(z.imag()) <= kSeriesImaginaryPart) && PowerSeriesI(nu, z, out))
        return true;
    if (ConnectionPredicted(nu, z, 1.0, kComplexOrderWronskianCancellation) &&
        ConnectionFirst(nu, nu, z, out))
        return true;
    KPair k;
    double size = 0.0;
    if (!KOfRightHalf(nu, z, k) || !WronskianI(nu, z, k, out, &size)) return false;
    // For complex orders the Wronskian cancels near the imaginary axis (by up to e^(pi |Im nu|));
    // the connection formula's terms are the envelope there.
    IValues connected;
    if (nu.imag() != 0 && size > kComplexOrderWronskianCancellation && ConnectionI(nu, nu, z, k, connected))
        out = connected;
    return true;
}

// At |z| <= kTinyArgument the values of large orders reach the end of the double range, and
// the other methods pass through intermediates up to 1/|sin(nu pi)| (the reflection of the
// order) or e^(pi |Im nu|) (the continuation to Re z < 0) times larger, which may overflow where
// the value itself does not: there I of Re nu < 0 or Re z < 0 is its long series, and K of a
// complex order the reflection of two long series (K_nu = pi/2 (I_-nu - I_nu) / sin(nu pi),
// DLMF 10.27.4), all on the principal branch and in the long double's range, each accepted
// where its terms do not cancel (at whole real orders the reflection does not apply, and the
// forward recurrence of K, which grows towards the value, stays in use).
constexpr double kTinyArgument = 1.0;
// Taken only where |K_nu(z)| ~ Gamma(|Re nu|) (2/|z|)^|Re nu| / 2 (DLMF 10.30.2) exceeds
// e^kTinyLogSize, within a factor e^109 of the range's end (more than the intermediates exceed
// the value by); Gamma by Stirling's leading terms, good to about 0.1 in the exponent.
constexpr double kTinyLogSize = 600.0;
bool NearTheRangeEnd(const C& nu, const C& z)
{
    const double r = std::abs(z);
    if (r > kTinyArgument || r == 0) return false;
    const double a = std::max(std::fabs(nu.real()), 1.0);
    const double logGamma = (a - 0.5) * std::log(a) - a + 0.5 * std::log(2.0 * kPi);
    return logGamma + a * std::log(2.0 / r) >= kTinyLogSize;
}
bool NegativeWholeOrder(const C& nu)
{
    return nu.imag() == 0 && nu.real() < 0 && nu.real() == std::floor(nu.real());
}
constexpr long double kTinyReflectionCancellation = 1e3L;
// (The long series' term recurrence divides by nu + k, which vanishes at the negative whole
// orders: there the order's sign is dropped, I_-n = I_n, DLMF 10.27.1.)
bool TinyArgumentI(const C& nu, const C& z, IValues& out)
{
    const C order = NegativeWholeOrder(nu) ? -nu : nu;
    return NearTheRangeEnd(nu, z) && (order.real() < 0 || z.real() < 0) && LongSeriesI(order, z, out);
}
bool TinyArgumentK(const C& order, const C& z, C& out)
{
    KPair pair;
    if (!NearTheRangeEnd(order, z) || order.imag() == 0 ||
        !KByReflection(order, z, pair, kTinyReflectionCancellation))
        return false;
    out = pair.k;
    return true;
}

// J_nu(w) = e^(s i nu pi/2) I_nu(z), z = -s i w, and J'_nu(w) = -s i e^(s i nu pi/2) I'_nu(z) at
// |z| <= kTinyArgument (see EvaluateJ) with the factor, up to e^(pi |Im nu| / 2), applied to the
// long series in long double, where I alone may overflow while J does not. False where the
// series' terms cancel.
bool TinyArgumentJ(const C& nu, const C& z, double s, C& j, C& dj)
{
    if (!NearTheRangeEnd(nu, z)) return false;
    const OneEvaluation evaluation;
    const LongSeries series = LongPowerSeriesI(NegativeWholeOrder(nu) ? -nu : nu, z);
    if (series.moduli > kLongSeriesCancellation * std::abs(series.i) ||
        series.derivativeModuli > kLongSeriesCancellation * std::abs(series.di))
        return false;
    long double sine, cosine;
    detail::SinCosPi(0.5L * s * nu.real(), sine, cosine);
    const long double modulus = std::exp(-0.5L * s * std::numbers::pi_v<long double> * nu.imag());
    const LongComplex factor(modulus * cosine, modulus * sine);
    j = Narrow(factor * series.i);
    dj = Narrow(LongComplex(0.0L, -s) * (factor * series.di));
    return true;
}

// factor I_nu(z) and factor I'_nu(z) where I_nu(z) alone leaves the double range and factor
// (e^(m nu pi i) of the continuation, e^(+-i nu pi/2) of J, of modulus up to e^(pi |Im nu|))
// brings it back: the factor folded into the exponentials of the Hankel expansion or the uniform
// one, which are the methods at |Re z| past about 700 (I of Re nu < 0 adds the reflection's K
// term, there far below it). False elsewhere.
bool ScaledIOfRightHalf(const C& nu, const C& z, const C& factor, IValues& out)
{
    const C a = nu.real() < 0 ? -nu : nu;
    if (std::abs(z) >= HankelStart(a)) {
        if (!HankelI(a, z, out, factor)) return false;
    } else {
        detail::UniformValues v;
        if (!detail::UniformIRegion(a, z) || !detail::UniformI(a, z, v, factor)) return false;
        out = {v.value, v.derivative};
    }
    if (nu.real() >= 0) return true;
    // I_-a = I_a + (2/pi) sin(a pi) K_a (DLMF 10.27.2, 10.27.4).
    KPair k;
    if (!KOfRightHalf(a, z, k)) return false;
    const KValues kd = KAndDerivative(a, z, k);
    const C term = factor * ((2.0 / kPi) * SinPi(a));
    out.i += term * kd.k;
    out.di += term * kd.dk;
    return true;
}

bool ScaledIValuesAt(const C& nu, const C& z, const C& factor, IValues& out)
{
    if (z.real() >= 0) return ScaledIOfRightHalf(nu, z, factor, out);
    IValues right;
    if (!ScaledIOfRightHalf(nu, -z, factor * CisPi(ContinuationSign(z) * nu), right)) return false;
    out = {right.i, -right.di};
    return true;
}

bool Finite(const IValues& v)
{
    return std::isfinite(v.i.real()) && std::isfinite(v.i.imag()) && std::isfinite(v.di.real()) &&
           std::isfinite(v.di.imag());
}

// I_nu(z), I'_nu(z) anywhere but 0: I_nu(zeta e^(m pi i)) = e^(m nu pi i) I_nu(zeta)
// (DLMF 10.34.1), and dz = -dzeta.
bool IValuesAt(const C& nu, const C& z, IValues& out)
{
    if (TinyArgumentI(nu, z, out)) return true;
    if (z.real() >= 0) return IOfRightHalf(nu, z, out);
    const double m = ContinuationSign(z);
    IValues right;
    if (!IOfRightHalf(nu, -z, right)) return false;
    const C factor = CisPi(m * nu);
    if (!Finite(right) && std::abs(factor) < 1.0 && ScaledIValuesAt(nu, z, 1.0, out)) return true;
    out.i = factor * right.i;
    out.di = -(factor * right.di);
    return true;
}

// K_nu(z) anywhere but 0: K_nu = K_-nu (DLMF 10.27.3), and on Re z < 0
// K_nu(zeta e^(m pi i)) = e^(-m nu pi i) K_nu(zeta) - m pi i I_nu(zeta) (DLMF 10.34.2).
bool KAt(const C& nu, const C& z, C& out)
{
    const C order = nu.real() < 0 ? -nu : nu;
    if (TinyArgumentK(order, z, out)) return true;
    if (z.real() >= 0) {
        KPair k;
        if (!KOfRightHalf(order, z, k)) return false;
        out = k.k;
        return true;
    }
    // Near the imaginary axis CF2 still converges left of it, and K there is its own value, the
    // continuation's two terms cancelling to it: for orders with |Im nu| <= 2 and Re nu <= |z|/2
    // it is taken directly where its recurrence is stable, which there it nearly always is (the
    // continuation needs CF2 at -z and I as well; at larger orders the recurrence is unstable
    // too often to be worth the try).
    KPair k;
    if (!LargeImaginaryOrder(order) && -2.0 * z.real() <= std::fabs(z.imag()) &&
        2.0 * order.real() <= std::abs(z) && KOfRightHalf(order, z, k)) {
        out = k.k;
        return true;
    }
    const C zeta = -z;
    const double m = ContinuationSign(z);
    IValues i;
    // I first: where it takes the connection formula, CF2 runs at zeta and -zeta at once, and K at
    // zeta is then kept from it.
    if (!IOfRightHalf(order, zeta, i) || !KOfRightHalf(order, zeta, k)) return false;
    out = CisPi(-m * order) * k.k - C(0.0, m * kPi) * i.i;
    return true;
}

// I_nu(0) and I'_nu(0) where they are finite: I_0(0) = 1; I_nu(0) = 0 for Re nu > 0 and the
// negative whole orders; I'_nu(0) = (I_(nu-1)(0) + I_(nu+1)(0))/2. False elsewhere.
bool IValuesAtZero(const C& nu, IValues& out)
{
    const auto valueAtZero = [](const C& order, C& value) {
        const bool whole = order.imag() == 0 && order.real() == std::floor(order.real());
        if (order == 0.0) {
            value = 1.0;
        } else if (order.real() > 0 || whole) {
            value = 0.0;
        } else {
            return false;
        }
        return true;
    };
    C below, at, above;
    if (!valueAtZero(nu, at) || !valueAtZero(nu - 1.0, below) || !valueAtZero(nu + 1.0, above)) return false;
    out = {at, 0.5 * (below + above)};
    return true;
}

// --- Real orders on the real and imaginary axes -------------------------------------------

// A real order at a point of the imaginary axis other than 0, where I, I' and K follow from J
// and Y of the real argument |Im z| (core/BesselRealAxis.h).
bool RealOrderOnImaginaryAxis(const Complex& nu, const Complex& z)
{
    return nu.im == 0 && z.re == 0 && z.im != 0;
}

// I_nu(+-iy) = e^(+-i nu pi/2) J_nu(y) and I'_nu(+-iy) = -+i e^(+-i nu pi/2) J'_nu(y), y > 0
// (DLMF 10.27.6 with dz = +-i dy).
bool IOnImaginaryAxis(double nu, double im, IValues& out)
{
    detail::RealBesselValues v;
    if (!detail::RealBesselJY(nu, std::fabs(im), false, v)) return false;
    const detail::QuarterPhase phase = detail::QuarterPhaseOf(nu);
    const double s = std::signbit(im) ? -1.0 : 1.0;
    out.i = C(phase.cos * v.j, s * phase.sin * v.j);
    out.di = C(phase.sin * v.dj, -s * phase.cos * v.dj);
    return true;
}

// K_nu(iy) = -(pi/2) i e^(-i nu pi/2) (J_nu(y) - i Y_nu(y)) and K_nu(-iy) its conjugate, y > 0,
// of the order |nu| (DLMF 10.27.8, 10.4.3, 10.27.3).
bool KOnImaginaryAxis(double nu, double im, C& out)
{
    const double a = std::fabs(nu);
    detail::RealBesselValues v;
    if (!detail::RealBesselJY(a, std::fabs(im), true, v)) return false;
    const detail::QuarterPhase phase = detail::QuarterPhaseOf(a);
    const double s = std::signbit(im) ? -1.0 : 1.0;
    out = (kPi / 2.0) * C(-(phase.sin * v.j + phase.cos * v.y), s * (phase.sin * v.y - phase.cos * v.j));
    return true;
}

// I and I' at any point of the domain, or false.
bool EvaluateI(const Complex& nu, const Complex& z, IValues& out)
{
    const OneEvaluation evaluation;
    if (!InDomain(nu, z)) return false;
    if (z.re == 0 && z.im == 0) return IValuesAtZero(ToStd(nu), out);
    if (RealOrderOnImaginaryAxis(nu, z)) return IOnImaginaryAxis(nu.re, z.im, out);
    return IValuesAt(ToStd(nu), ToStd(z), out);
}

// J_nu(w) = e^(i nu pi/2) I_nu(-iw) on -pi/2 <= ph w <= pi, e^(-i nu pi/2) I_nu(iw) on
// -pi <= ph w < -pi/2 (DLMF 10.27.6), with J'_nu(w) = -i e^(i nu pi/2) I'_nu(-iw) or
// i e^(-i nu pi/2) I'_nu(iw). A real order at a positive argument gives a real value.
bool EvaluateJ(const Complex& nu, const Complex& w, C& j, C& dj)
{
    if (nu.im == 0 && w.im == 0 && w.re > 0) {
        detail::RealBesselValues v;
        if (!InDomain(nu, w) || !detail::RealBesselJY(nu.re, w.re, false, v)) return false;
        j = v.j;
        dj = v.dj;
        return true;
    }
    const bool thirdQuadrant = w.re < 0 && std::signbit(w.im);
    const double s = thirdQuadrant ? -1.0 : 1.0;
    const Complex z = thirdQuadrant ? Complex(-w.im, w.re) : Complex(w.im, -w.re);  // -s i w
    if (InDomain(nu, z) && TinyArgumentJ(ToStd(nu), ToStd(z), s, j, dj)) return true;
    IValues i;
    if (!EvaluateI(nu, z, i)) return false;
    const C factor = CisPi(0.5 * s * ToStd(nu));
    if (!Finite(i) && std::abs(factor) < 1.0) {
        const OneEvaluation evaluation;
        IValues scaled;
        if (ScaledIValuesAt(ToStd(nu), ToStd(z), factor, scaled)) {
            j = scaled.i;
            dj = C(0.0, -s) * scaled.di;
            return true;
        }
    }
    j = factor * i.i;
    dj = C(0.0, -s) * (factor * i.di);
    if (nu.im == 0 && w.im == 0 && w.re > 0) {
        j.imag(0.0);
        dj.imag(0.0);
    }
    return true;
}

}  // namespace

// A value of a real order at a positive argument, which is real.
bool RealValued(const Complex& nu, const Complex& z) { return nu.im == 0 && z.im == 0 && z.re > 0; }

Complex AccurateBesselI(const Complex& nu, const Complex& z)
{
    const ValueRangeGuard range;
    IValues v;
    return EvaluateI(nu, z, v) ? FromStd(range.Settle(v.i, RealValued(nu, z))) : Fault();
}

Complex AccurateBesselIDerivative(const Complex& nu, const Complex& z)
{
    const ValueRangeGuard range;
    IValues v;
    return EvaluateI(nu, z, v) ? FromStd(range.Settle(v.di, RealValued(nu, z))) : Fault();
}

Complex AccurateBesselK(const Complex& nu, const Complex& z)
{
    if (!InDomain(nu, z) || (z.re == 0 && z.im == 0)) return Fault();
    const ValueRangeGuard range;
    const OneEvaluation evaluation;
    C k;
    if (RealOrderOnImaginaryAxis(nu, z)) {
        if (!KOnImaginaryAxis(nu.re, z.im, k)) return Fault();
    } else if (!KAt(ToStd(nu), ToStd(z), k)) {
        return Fault();
    }
    return FromStd(range.Settle(k, RealValued(nu, z)));
}

Complex AccurateBesselJ(const Complex& nu, const Complex& z)
{
    const ValueRangeGuard range;
    C j, dj;
    return EvaluateJ(nu, z, j, dj) ? FromStd(range.Settle(j, RealValued(nu, z))) : Fault();
}

Complex AccurateBesselJDerivative(const Complex& nu, const Complex& z)
{
    const ValueRangeGuard range;
    C j, dj;
    return EvaluateJ(nu, z, j, dj) ? FromStd(range.Settle(dj, RealValued(nu, z))) : Fault();
}

const char* AccurateDomainMessage(const Complex& nu, const Complex& z)
{
    return detail::AccurateDomainText(nu, z);
}

namespace {

bool IsZero(const Complex& w) { return w.re == 0 && w.im == 0; }

}  // namespace

Complex BesselI(BesselMethod method, const Complex& w, const Complex& nu, const Complex& z, double threshold)
{
    if (method == BesselMethod::Series) return BesselI(w, nu, z, threshold);
    const Complex value = AccurateBesselI(nu, z);
    return IsZero(w) ? value : value * Pow(z, w);
}

Complex BesselK(BesselMethod method, const Complex& w, const Complex& nu, const Complex& z, double threshold)
{
    if (method == BesselMethod::Series) return BesselK(w, nu, z, threshold);
    const Complex value = AccurateBesselK(nu, z);
    return IsZero(w) ? value : value * Pow(z, w);
}

Complex BesselIDerivative(BesselMethod method, const Complex& w, const Complex& nu, const Complex& z,
                          double threshold)
{
    if (method == BesselMethod::Series) return BesselIDerivative(w, nu, z, threshold);
    IValues v;
    if (!EvaluateI(nu, z, v)) return Fault();
    if (IsZero(w)) return FromStd(v.di);
    // d/dz [z^w I] = z^w (I' + (w/z) I)
    return FromStd(v.di + Divide(ToStd(w), ToStd(z)) * v.i) * Pow(z, w);
}

Complex BesselJ(BesselMethod method, const Complex& nu, const Complex& z, double threshold)
{
    if (method == BesselMethod::Series)
        return Pow(ImaginaryUnit, nu) * BesselI(ComplexZero, nu, (-ImaginaryUnit) * z, threshold);
    return AccurateBesselJ(nu, z);
}

}  // namespace trelok
