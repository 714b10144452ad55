#include "core/bessel/ZeroRefinement.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "core/ExtendedComplex.h"
#include "core/bessel/BesselAccurate.h"

namespace trelok {

namespace {

bool SameSign(double u, double v) { return std::signbit(u) == std::signbit(v); }

}  // namespace

RefinedZero RefineBracketedZero(const std::function<double(double)>& f,
                                const std::function<double(double)>& envelope, double a, double b)
{
    return RefineBracketedZero(f, envelope, a, b, {f(a), f(b)}, 0.0);
}

RefinedZero RefineBracketedZero(const std::function<double(double)>& f,
                                const std::function<double(double)>& envelope, double a, double b,
                                const KnownValues& known, double envelopeFloor, double jumpFraction)
{
    constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
    double fa = known.atA;
    double fb = known.atB;
    if (fa == 0) return {ZeroOutcome::Zero, a};
    if (fb == 0) return {ZeroOutcome::Zero, b};
    if (!(std::isfinite(fa) && std::isfinite(fb)) || SameSign(fa, fb)) return {ZeroOutcome::NoSignChange, b};
    // A known point inside narrows the bracket to the side where the sign changes.
    // (Without a point x is NaN, which an ordered comparison must not meet: it raises FE_INVALID.)
    if (std::isfinite(known.x) && std::isfinite(known.atX) && known.x > a && known.x < b) {
        if (known.atX == 0) return {ZeroOutcome::Zero, known.x};
        if (SameSign(fa, known.atX)) {
            a = known.x;
            fa = known.atX;
        } else {
            b = known.x;
            fb = known.atX;
        }
    }
    double c = a;
    double fc = fa;
    double d = b - a;
    double e = d;
    for (;;) {
        if (SameSign(fb, fc)) {
            c = a;
            fc = fa;
            d = e = b - a;
        }
        if (std::fabs(fc) < std::fabs(fb)) {
            a = b, b = c, c = a;
            fa = fb, fb = fc, fc = fa;
        }
        // Brent's tolerance 2 eps |b| + t with t a quarter of the wanted relative width, so that
        // the final |b - zero| stays within kZeroRelativeTolerance |zero|.
        const double tol = 2.0 * kEpsilon * std::fabs(b) + 0.25 * kZeroRelativeTolerance * std::fabs(b);
        const double m = 0.5 * (c - b);
        if (fb == 0) return {ZeroOutcome::Zero, b};
        if (std::fabs(m) <= tol) break;
        if (std::fabs(e) < tol || std::fabs(fa) <= std::fabs(fb)) {
            d = e = m;  // bisection
        } else {
            const double s = fb / fa;
            double p, q;
            if (a == c) {  // secant
                p = 2.0 * m * s;
                q = 1.0 - s;
            } else {  // inverse quadratic interpolation
                const double qa = fa / fc;
                const double r = fb / fc;
                p = s * (2.0 * m * qa * (qa - r) - (b - a) * (r - 1.0));
                q = (qa - 1.0) * (r - 1.0) * (s - 1.0);
            }
            if (p > 0) {
                q = -q;
            } else {
                p = -p;
            }
            if (2.0 * p < 3.0 * m * q - std::fabs(tol * q) && p < std::fabs(0.5 * e * q)) {
                e = d;
                d = p / q;
            } else {
                d = e = m;
            }
        }
        a = b;
        fa = fb;
        b += std::fabs(d) > tol ? d : (m > 0 ? tol : -tol);
        fb = f(b);
        if (!std::isfinite(fb)) return {ZeroOutcome::NoSignChange, b};
    }
    const double smaller = std::fmin(std::fabs(fb), std::fabs(fc));
    if (smaller <= jumpFraction * envelopeFloor) return {ZeroOutcome::Zero, b};
    if (smaller > jumpFraction * envelope(b)) return {ZeroOutcome::Jump, b};
    return {ZeroOutcome::Zero, b};
}

RefinedZero RefineBesselJZero(double nu, BesselZeroKind kind, double a, double b, const KnownValues* known)
{
    const Complex order(nu, 0.0);
    const auto function = [&](double x) {
        const Complex at(x, 0.0);
        return kind == BesselZeroKind::Function ? AccurateBesselJ(order, at).real()
                                                : AccurateBesselJDerivative(order, at).real();
    };
    return RefineBesselJZero(function, nu, kind, a, b, known, kJumpFraction);
}

RefinedZero RefineBesselJZero(const std::function<double(double)>& function, double nu, BesselZeroKind kind,
                              double a, double b, const KnownValues* known, double jumpFraction)
{
    if (!(std::fabs(nu) <= kMaxRefinedOrder)) return {ZeroOutcome::OutOfRange, b};
    const Complex order(nu, 0.0);
    // (The derivative's combination computes in the series method's arithmetic, core/Complex.h.)
    // sqrt(J^2 + Y^2) = |H1_nu(x)| = (2/pi) |K_nu(-ix)| (DLMF 10.27.8), and for the derivative
    // (2/pi) |K'_nu(-ix)| with K'_nu = -K_(nu-1) - (nu/z) K_nu = -K_(nu+1) + (nu/z) K_nu
    // (DLMF 10.29.2), the neighbour order taken towards 0 so that it stays in the domain.
    const auto envelope = [&](double x) {
        const Complex z(0.0, -x);
        const detail::ExtendedComplex k = AccurateBesselK(order, z);
        if (kind == BesselZeroKind::Function) return (2.0 / std::numbers::pi) * Abs(k);
        const double step = nu >= 0 ? -1.0 : 1.0;
        const Complex neighbour = AccurateBesselK(Complex(nu + step, 0.0), z);
        const detail::ExtendedComplex derivative =
            step * ((order / detail::ExtendedComplex(z)) * k) - neighbour;  // -K_(nu+step) + step (nu/z) K_nu
        return (2.0 / std::numbers::pi) * Abs(derivative);
    };
    const KnownValues values = known ? *known : KnownValues{function(a), function(b)};
    // sqrt(J^2 + Y^2) decreases with x > 0 for every real order (Nicholson's formula, DLMF
    // 10.9.30: its square is (8/pi^2) times the integral of K_0(2x sinh t) cosh(2 nu t) over
    // t > 0), so |J| at the bracket's right end bounds it from below over the whole bracket.
    // (sqrt(J'^2 + Y'^2) is not monotone near x = |nu|, and gets no such bound.)
    const double floor = kind == BesselZeroKind::Function ? std::fabs(values.atB) : 0.0;
    return RefineBracketedZero(function, envelope, a, b, values, floor, jumpFraction);
}

}  // namespace trelok
