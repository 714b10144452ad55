// Temme's series for K_mu(z) and K_(mu+1)(z) of a reduced order |Re mu| <= 1/2 (N. M. Temme,
// J. Comput. Phys. 19 (1975) 324; as in Press et al., Numerical Recipes, 2nd ed., section 6.7,
// bessik), with the Gamma combinations of core/bessel/TemmeGammas.h.
//
// Used (TemmeRegion) at |z| <= 2 and, near the imaginary axis (Re z <= 3/2), up to |z| = 3, or
// up to 4 where |Im mu| <= 1: there CF2 (Steed.cpp) converges slowly or not at all, while the
// series' terms cancel by no more than about e^(2 Re z). K of higher orders follows by the
// forward recurrence (KRecurrence.cpp).
#include "core/bessel/Temme.h"

#include <cmath>
#include <complex>

#include "core/bessel/PowerSeries.h"
#include "core/bessel/TemmeGammas.h"

namespace trelok::detail {

namespace {

// --- K of order mu, |Re mu| <= 1/2 ------------------------------------------------------

// Temme's Gamma combinations (core/bessel/TemmeGammas.h); past |mu| = 1/2 the difference in gamma1 no
// longer cancels and the Gamma function itself is used.
using TemmeGammasC = detail::TemmeGammas<C>;

TemmeGammasC TemmeGammasOf(const C& mu)
{
    if (FastAbs(mu) <= detail::kTemmeTaylorModulus) return detail::TemmeGammasByTaylor(mu);
    TemmeGammasC g;
    g.plus = Narrow(detail::ReciprocalGammaOfOrderPlusOne(mu));
    g.minus = Narrow(detail::ReciprocalGammaOfOrderPlusOne(-mu));
    g.gamma1 = Divide(g.minus - g.plus, 2.0 * mu);
    g.gamma2 = 0.5 * (g.minus + g.plus);
    return g;
}

}  // namespace

// K_mu(z), K_(mu+1)(z) for |z| <= 2 by Temme's series (Numerical Recipes, bessik):
// K_mu = sum_k c_k f_k, K_(mu+1) = (2/z) sum_k c_k (p_k - k f_k), c_k = (z^2/4)^k / k!.
KPair TemmeK(const C& mu, const C& z)
{
    constexpr int kMaxTerms = 500;
    constexpr double kTolerance = 1e-17;
    const C halfZ = 0.5 * z;
    const C piMu = kPi * mu;
    // (pi mu)/sin(pi mu), by its Taylor series near 0 (as detail::SinhOverArgument).
    const C fact = FastAbs(piMu) < detail::kSmallRatio ? 1.0 + piMu * piMu / 6.0 : Divide(piMu, SinPi(mu));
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
    // For a real order the denominators are real: the quotients part by part, which is what
    // Smith's division gives there, without its branch and the quotient of the parts.
    const bool realOrder = mu.imag() == 0;
    const auto divide = [realOrder](const C& a, const C& b) {
        return realOrder ? C(a.real() / b.real(), a.imag() / b.real()) : Divide(a, b);
    };
    for (int i = 1; i < kMaxTerms; ++i) {
        f = divide(double(i) * f + p + q, double(i) * double(i) - mu2);
        c *= quarterZ2 / double(i);
        p = divide(p, double(i) - mu);
        q = divide(q, double(i) + mu);
        const C term = c * f;
        sum += term;
        const C term1 = c * (p - double(i) * f);
        sum1 += term1;
        if (Norm1(term) < kTolerance * Norm1(sum) && Norm1(term1) < kTolerance * Norm1(sum1)) break;
    }
    return {sum, Divide(2.0 * sum1, z)};
}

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
    const double r = FastAbs(z);
    if (r <= kSeriesModulus) return true;
    if (std::fabs(mu.real()) > 0.5 || std::fabs(z.real()) > kTemmeNearAxisRealPart) return false;
    return r <= (std::fabs(mu.imag()) <= kTemmeSmallImaginaryPart ? kTemmeSmallImaginaryModulus
                                                                  : kTemmeNearAxisModulus);
}

}  // namespace trelok::detail
