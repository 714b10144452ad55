// The accurate method, by region of the argument z and the order nu:
//
// - real orders at a positive real argument (J, J') or on the imaginary axis (I, I', K through
//   I_nu(+-iy) = e^(+-i nu pi/2) J_nu(y), DLMF 10.27.6, and K by the Hankel functions, DLMF
//   10.27.8): J and Y in real arithmetic (core/bessel/RealAxis.cpp); elsewhere:
// - |z| >= 20 + |nu|^2/8: the large-argument (Hankel) expansions with both exponentials for I
//   and I' (DLMF 10.40.5), summed up to their smallest term, which there is below 1e-16 with
//   terms that never grow past a few units (so that rounding stays at the 1e-16 level);
// - Re z < 0: I_nu(-z), K_nu(-z) through the continuation formulas (DLMF 10.34.1, 10.34.2);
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
#include "core/bessel/BesselAccurate.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cfenv>
#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <numbers>
#include <type_traits>
#include <utility>

#include "core/GammaAccurate.h"
#include "core/bessel/AccurateDetail.h"
#include "core/bessel/Bessel.h"
#include "core/bessel/HankelExpansion.h"
#include "core/bessel/HankelSums.h"
#include "core/bessel/KeptWithinEvaluation.h"
#include "core/bessel/LongSeries.h"
#include "core/bessel/PowerSeries.h"
#include "core/bessel/RealAxis.h"
#include "core/bessel/Regions.h"
#include "core/bessel/Steed.h"
#include "core/bessel/SteedLanes.h"
#include "core/bessel/Temme.h"
#include "core/bessel/TemmeGammas.h"

namespace trelok {

std::atomic<BesselMethod> ActiveBesselMethod{BesselMethod::Accurate};

namespace detail {
namespace {

// The supported domain of order and argument (see the header).
constexpr double kMaxRealOrder = 20.0;
constexpr double kMaxImaginaryOrder = 10.0;
constexpr double kMaxArgument = 1000.0;
// A NaN with the invalid-operation flag raised: the value of a point outside the domain.
Complex Fault()
{
    std::feraiseexcept(FE_INVALID);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return {nan, nan};
}

bool InDomain(const Complex& nu, const Complex& z)
{
    return std::fabs(nu.re) <= kMaxRealOrder && std::fabs(nu.im) <= kMaxImaginaryOrder &&
           std::isfinite(z.re) && std::isfinite(z.im) && Abs(z) <= kMaxArgument;
}

// The number n of steps from the reduced order mu = nu - n, |Re mu| <= 1/2, up to nu.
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
    double LowerGrowth() const { return (Norm1(lowerError) + Norm1(lower - lowerError)) / Norm1(lower); }
    double UpperGrowth() const { return (Norm1(upperError) + Norm1(upper - upperError)) / Norm1(upper); }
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
    double forwardGrowth[32];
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
    std::uint32_t tried = 0;  // bit m for each start tried (n <= 21 within the domain)
};

template <class Starts> bool KByStarts(const C& nu, const C& z, Starts starts, BestStart& best)
{
    return starts([&](int m) {
        const std::uint32_t bit = std::uint32_t{1} << m;
        if (best.tried & bit) return false;
        best.tried |= bit;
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
    double growth[32];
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
    best.tried = std::uint32_t{1} << n;
    double moduli[32];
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

// Marks one public evaluation: the results kept are those computed within it.
struct OneEvaluation {
    OneEvaluation()
    {
        keptKPairs.Clear();
        keptSeries.Clear();
        keptSteed.Clear();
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
// The Wronskian I = 1 / (z (K_(nu+1) + r K_nu)) is accepted while |z| (|K_(nu+1)| + |r K_nu|)
// |I| stays below this, i.e. while the denominator keeps all but two bits (the error of K is
// magnified by as much).
constexpr double kWronskianCancellation = 4.0;
// Likewise the reflection of the order, I_-a = I_a + (2/pi) sin(a pi) K_a, is replaced by the
// connection formula where its K term exceeds the sum by more than this factor.
constexpr double kReflectionSumCancellation = 1.5;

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

// I_nu(z), I'_nu(z) anywhere but 0: I_nu(zeta e^(m pi i)) = e^(m nu pi i) I_nu(zeta)
// (DLMF 10.34.1), and dz = -dzeta.
bool IValuesAt(const C& nu, const C& z, IValues& out)
{
    if (z.real() >= 0) return IOfRightHalf(nu, z, out);
    const double m = ContinuationSign(z);
    IValues right;
    if (!IOfRightHalf(nu, -z, right)) return false;
    const C factor = CisPi(m * nu);
    out.i = factor * right.i;
    out.di = -(factor * right.di);
    return true;
}

// K_nu(z) anywhere but 0: K_nu = K_-nu (DLMF 10.27.3), and on Re z < 0
// K_nu(zeta e^(m pi i)) = e^(-m nu pi i) K_nu(zeta) - m pi i I_nu(zeta) (DLMF 10.34.2).
bool KAt(const C& nu, const C& z, C& out)
{
    const C order = nu.real() < 0 ? -nu : nu;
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
// and Y of the real argument |Im z| (core/bessel/RealAxis.h).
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
    IValues i;
    if (!EvaluateI(nu, z, i)) return false;
    const C factor = CisPi(0.5 * s * ToStd(nu));
    j = factor * i.i;
    dj = C(0.0, -s) * (factor * i.di);
    if (nu.im == 0 && w.im == 0 && w.re > 0) {
        j.imag(0.0);
        dj.imag(0.0);
    }
    return true;
}

}  // namespace
}  // namespace detail

Complex AccurateBesselI(const Complex& nu, const Complex& z)
{
    detail::IValues v;
    return detail::EvaluateI(nu, z, v) ? detail::FromStd(v.i) : detail::Fault();
}

Complex AccurateBesselIDerivative(const Complex& nu, const Complex& z)
{
    detail::IValues v;
    return detail::EvaluateI(nu, z, v) ? detail::FromStd(v.di) : detail::Fault();
}

Complex AccurateBesselK(const Complex& nu, const Complex& z)
{
    if (!detail::InDomain(nu, z) || (z.re == 0 && z.im == 0)) return detail::Fault();
    const detail::OneEvaluation evaluation;
    detail::C k;
    if (detail::RealOrderOnImaginaryAxis(nu, z))
        return detail::KOnImaginaryAxis(nu.re, z.im, k) ? detail::FromStd(k) : detail::Fault();
    return detail::KAt(detail::ToStd(nu), detail::ToStd(z), k) ? detail::FromStd(k) : detail::Fault();
}

Complex AccurateBesselJ(const Complex& nu, const Complex& z)
{
    detail::C j, dj;
    return detail::EvaluateJ(nu, z, j, dj) ? detail::FromStd(j) : detail::Fault();
}

Complex AccurateBesselJDerivative(const Complex& nu, const Complex& z)
{
    detail::C j, dj;
    return detail::EvaluateJ(nu, z, j, dj) ? detail::FromStd(dj) : detail::Fault();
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
    detail::IValues v;
    if (!detail::EvaluateI(nu, z, v)) return detail::Fault();
    if (IsZero(w)) return detail::FromStd(v.di);
    // d/dz [z^w I] = z^w (I' + (w/z) I)
    return detail::FromStd(v.di + detail::Divide(detail::ToStd(w), detail::ToStd(z)) * v.i) * Pow(z, w);
}

Complex BesselJ(BesselMethod method, const Complex& nu, const Complex& z, double threshold)
{
    if (method == BesselMethod::Series)
        return Pow(ImaginaryUnit, nu) * BesselI(ComplexZero, nu, (-ImaginaryUnit) * z, threshold);
    return AccurateBesselJ(nu, z);
}

}  // namespace trelok
