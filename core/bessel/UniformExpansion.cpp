// Debye's uniform asymptotic expansions for large order (DLMF 10.41(ii)): with w = z/nu,
// p = (1 + w^2)^(-1/2) and eta = (1 + w^2)^(1/2) + ln(w / (1 + (1 + w^2)^(1/2))) (DLMF 10.41.7,
// 10.41.8),
//   I_nu(nu w)  ~ e^(nu eta) / ((2 pi nu)^(1/2) (1 + w^2)^(1/4)) sum_k u_k(p) / nu^k,
//   K_nu(nu w)  ~ (pi / (2 nu))^(1/2) e^(-nu eta) / (1 + w^2)^(1/4) sum_k (-1)^k u_k(p) / nu^k,
//   I'_nu(nu w) ~ (1 + w^2)^(1/4) e^(nu eta) / ((2 pi nu)^(1/2) w) sum_k v_k(p) / nu^k,
//   K'_nu(nu w) ~ -(pi / (2 nu))^(1/2) (1 + w^2)^(1/4) e^(-nu eta) / w sum_k (-1)^k v_k(p) / nu^k
// (DLMF 10.41.3 to 10.41.6), with u_k and v_k from core/bessel/DebyeCoefficients.h.
//
// The exponent nu eta reaches several hundred, where one unit of rounding of a double is 1e-13:
// the exponent and the factors beside it are formed in long double and the exponential split
// into its modulus and its phase (whose sine and cosine are reduced by whole multiples of pi
// exactly), so that the value leaves the double range only where it truly does (as an infinity
// with FE_OVERFLOW, or 0).
#include "core/bessel/UniformExpansion.h"

#include <cmath>
#include <numbers>

#include "core/GammaAccurate.h"
#include "core/bessel/DebyeCoefficients.h"

namespace trelok::detail {

namespace {

using C = std::complex<double>;

constexpr double kTolerance = 1e-17;

// sum_k s^k u_k(p) / nu^k and sum_k s^k v_k(p) / nu^k, s = +-1: false when a term stays above
// kTolerance of its sum within the table, or the terms start to grow (the expansion diverges).
bool DebyeSums(const C& p, const C& nu, double s, C& u, C& v)
{
    const C p2 = p * p;
    const C step = s * p / nu;  // each u_k, v_k starts at p^k
    C power = 1.0;
    u = 1.0;
    v = 1.0;
    double previous = 1.0;
    for (int k = 1; k < kDebyeTerms; ++k) {
        power *= step;
        C uk = kDebyeU[k][k], vk = kDebyeV[k][k];
        for (int j = k - 1; j >= 0; --j) {
            uk = uk * p2 + kDebyeU[k][j];
            vk = vk * p2 + kDebyeV[k][j];
        }
        const C uTerm = power * uk, vTerm = power * vk;
        u += uTerm;
        v += vTerm;
        const double size = std::max(std::abs(uTerm), std::abs(vTerm));
        if (size <= kTolerance * std::min(std::abs(u), std::abs(v))) return true;
        if (k >= 2 && size > previous) return false;
        previous = size;
    }
    return false;
}

// e^x times y, in long double, rounded once to double: the modulus e^(Re x) and the phase Im x
// apart, the phase's sine and cosine through sin(pi t), cos(pi t) (exact reduction).
C ExpTimes(const LongComplex& x, const C& y)
{
    long double s, c;
    SinCosPi(x.imag() / std::numbers::pi_v<long double>, s, c);
    const LongComplex product = std::exp(x.real()) * (LongComplex(c, s) * LongComplex(y.real(), y.imag()));
    return {static_cast<double>(product.real()), static_cast<double>(product.imag())};
}

// The common parts of the four expansions at nu, z.
struct Debye {
    LongComplex nuEta;  // nu eta
    LongComplex logRoot;  // ln (1 + w^2)^(1/4)
    LongComplex logW;  // ln w
    LongComplex logNu;  // ln nu
    C p;
};

// (1 + w^2)^(1/2) on the branch continuous from the positive real axis: the principal root for
// |w| <= 1, w (1 + w^-2)^(1/2) beyond, so that it is continuous across the imaginary axis away
// from the turning points w = +-i (where 1 + w^2 is real and negative for |w| > 1).
LongComplex RootOf(const LongComplex& w)
{
    return std::norm(w) <= 1.0L ? std::sqrt(1.0L + w * w) : w * std::sqrt(1.0L + 1.0L / (w * w));
}

Debye DebyeOf(const C& nu, const C& z)
{
    const LongComplex nuL(nu.real(), nu.imag());
    const LongComplex w = LongComplex(z.real(), z.imag()) / nuL;
    const LongComplex root = RootOf(w);
    Debye d;
    d.logW = std::log(w);
    d.nuEta = nuL * (root + std::log(w / (1.0L + root)));
    d.logRoot = 0.5L * std::log(root);
    d.logNu = std::log(nuL);
    const LongComplex p = 1.0L / root;
    d.p = {static_cast<double>(p.real()), static_cast<double>(p.imag())};
    return d;
}

}  // namespace

bool UniformRegion(const C& nu, const C& z)
{
    const double cosine = (z.real() * nu.real() + z.imag() * nu.imag()) / (std::abs(z) * std::abs(nu));
    return nu.real() >= 0 && std::norm(nu) >= kUniformMinOrder * kUniformMinOrder &&
           z.real() >= kUniformMinRealPart && cosine >= kUniformMinPhaseCosine;
}

bool UniformI(const C& nu, const C& z, UniformValues& out)
{
    const Debye d = DebyeOf(nu, z);
    C u, v;
    if (!DebyeSums(d.p, nu, 1.0, u, v)) return false;
    constexpr long double kLogTwoPi = 1.8378770664093454835606594728112353L;  // ln(2 pi)
    const LongComplex common = d.nuEta - 0.5L * (kLogTwoPi + d.logNu);
    out.value = ExpTimes(common - d.logRoot, u);
    out.derivative = ExpTimes(common + d.logRoot - d.logW, v);
    return true;
}

namespace {

// K_nu(z) and K'_nu(z) times e^shift.
bool ShiftedK(const C& nu, const C& z, const LongComplex& shift, UniformValues& out)
{
    const Debye d = DebyeOf(nu, z);
    C u, v;
    if (!DebyeSums(d.p, nu, -1.0, u, v)) return false;
    constexpr long double kLogHalfPi = 0.4515827052894548647261952298948821L;  // ln(pi/2)
    const LongComplex common = shift - d.nuEta + 0.5L * (kLogHalfPi - d.logNu);
    out.value = ExpTimes(common - d.logRoot, u);
    out.derivative = ExpTimes(common + d.logRoot - d.logW, -v);
    return true;
}

}  // namespace

bool UniformK(const C& nu, const C& z, UniformValues& out) { return ShiftedK(nu, z, 0.0L, out); }

bool UniformJY(double nu, double x, RealBesselValues& out)
{
    // H1_nu(x) = (2/(pi i)) e^(-i nu pi/2) K_nu(-ix) (DLMF 10.27.8), and d/dx H1_nu(x) =
    // -i (2/(pi i)) e^(-i nu pi/2) K'_nu(-ix): the factor as the shift ln(2/pi) - i (nu + 1) pi/2.
    if (!(x > kUniformTurningPointFactor * nu)) return false;
    constexpr long double kLogTwoOverPi = -0.4515827052894548647261952298948821L;  // ln(2/pi)
    const LongComplex shift(kLogTwoOverPi, -(nu + 1.0L) * std::numbers::pi_v<long double> / 2.0L);
    UniformValues k;
    if (!ShiftedK({nu, 0.0}, {0.0, -x}, shift, k)) return false;
    const C dh = C(0.0, -1.0) * k.derivative;
    out.j = k.value.real();
    out.y = k.value.imag();
    out.dj = dh.real();
    out.dy = dh.imag();
    return true;
}

}  // namespace trelok::detail
