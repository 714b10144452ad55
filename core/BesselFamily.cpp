// Y, the Hankel functions and the derivatives of K, Y and the Hankel functions, by region of the
// argument w (the order nu is any of the domain):
//
// - real orders at a positive real argument: J, J', Y and Y' in real arithmetic
//   (core/BesselRealAxis.h), H^(1,2) = J +- iY (DLMF 10.4.3);
// - elsewhere each Hankel function where it is K at a rotated argument, which holds on a sector
//   of 3 pi/2 (DLMF 10.27.8): H^(1)_nu(w) = (2/(pi i)) e^(-i nu pi/2) K_nu(-iw) on
//   -pi/2 < ph w <= pi and H^(2)_nu(w) = -(2/(pi i)) e^(i nu pi/2) K_nu(iw) on -pi < ph w <= pi/2;
//   on the rest (-pi <= ph w <= -pi/2 for H^(1), the limit from below at -pi, and
//   pi/2 < ph w <= pi for H^(2)) from J and the other one, H^(1) + H^(2) = 2 J (DLMF 10.4.4).
//   There the one formed from J is the dominant solution (or, at small |w|, of the size of the
//   other), so the sum loses nothing beyond the envelope, and the recessive one is always K on
//   the right half plane, to its relative accuracy;
// - Y = (H^(1) - H^(2)) / (2i) (DLMF 10.4.4), whose terms are both within sqrt(2) of the envelope
//   sqrt(|J|^2 + |Y|^2);
// - the derivatives likewise from K' and J' (DLMF 10.27.8 differentiated, 10.4.4), and
//   K'_nu(z) = -K_(a-1)(z) - (a/z) K_a(z) for the order a = +-nu with Re a >= 0 (DLMF 10.29.2,
//   K_-nu = K_nu by 10.27.3), so that a - 1 stays in the domain; on the right half plane both
//   terms have the same phase for real orders and add without cancellation.
#include "core/BesselFamily.h"

#include <cfenv>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

#include "core/BesselAccurate.h"
#include "core/BesselRealAxis.h"
#include "core/BesselRegions.h"
#include "core/PiFunctions.h"

namespace trelok {
namespace {

constexpr double kPi = std::numbers::pi;

// A NaN with the invalid-operation flag raised: the value outside the domain and at z = 0.
Complex Fault()
{
    std::feraiseexcept(FE_INVALID);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return {nan, nan};
}

// Inside the domain and not 0.
bool Defined(const Complex& nu, const Complex& w)
{
    return detail::InAccurateDomain({nu.re, nu.im}, {w.re, w.im}) && !(w.re == 0 && w.im == 0);
}

// e^(i pi x)
Complex ExpIPi(const Complex& x)
{
    const std::complex<double> e = detail::ExpIPi({x.re, x.im});
    return {e.real(), e.imag()};
}

// A real order at a positive real argument (either sign of a zero imaginary part).
bool RealOrderOnPositiveAxis(const Complex& nu, const Complex& w)
{
    return nu.im == 0 && w.im == 0 && w.re > 0;
}

// On the imaginary axis ph w is +-pi/2 whatever the sign of a zero real part; with +0 the
// rotations by +-i below keep the sign of the rotated argument's zero imaginary part right (i w
// of -0 + iy would be -y - 0i, at ph -pi instead of pi).
Complex WithPositiveZero(Complex w)
{
    if (w.re == 0) w.re = 0.0;
    return w;
}

// The sectors of DLMF 10.27.8: H^(1) from K on -pi/2 < ph w <= pi, H^(2) on -pi < ph w <= pi/2
// (with w.re not -0; a negative zero imaginary part on the negative real axis is ph -pi).
bool FirstFromK(const Complex& w) { return w.re > 0 || !std::signbit(w.im); }
bool SecondFromK(const Complex& w) { return w.re >= 0 || std::signbit(w.im); }

// K'_nu(z) = -K_(a-1)(z) - (a/z) K_a(z), a = +-nu with Re a >= 0 (DLMF 10.29.2, 10.27.3).
Complex KDerivative(const Complex& nu, const Complex& z)
{
    const Complex a = nu.re >= 0 ? nu : -nu;
    return -(AccurateBesselK(a - 1.0, z) + (a / z) * AccurateBesselK(a, z));
}

// s = -1: H^(1)_nu(w) = (2/(pi i)) e^(-i nu pi/2) K_nu(-iw), H^(1)'_nu(w) = -(2/pi) e^(-i nu pi/2)
// K'_nu(-iw); s = +1: H^(2)_nu(w) = -(2/(pi i)) e^(i nu pi/2) K_nu(iw), H^(2)'_nu(w) = -(2/pi) e^(i nu pi/2)
// K'_nu(iw) (DLMF 10.27.8 and its derivative).
Complex HankelFromK(double s, const Complex& nu, const Complex& w, bool derivative)
{
    const Complex zeta = s < 0 ? Complex(w.im, -w.re) : Complex(-w.im, w.re);  // s i w
    const Complex phase = ExpIPi(0.5 * s * nu);
    if (derivative) return (-2.0 / kPi) * (phase * KDerivative(nu, zeta));
    return Complex(0.0, 2.0 * s / kPi) * (phase * AccurateBesselK(nu, zeta));
}

// H^(1) and H^(2) (or their derivatives) at w other than a real order's positive axis, each only
// when asked for.
struct Hankels {
    Complex first, second;
};
Hankels HankelsAt(const Complex& nu, const Complex& w, bool derivative, bool wantFirst, bool wantSecond)
{
    const bool first = FirstFromK(w), second = SecondFromK(w);
    Hankels h;
    if (first && (wantFirst || !second)) h.first = HankelFromK(-1.0, nu, w, derivative);
    if (second && (wantSecond || !first)) h.second = HankelFromK(1.0, nu, w, derivative);
    if (first && second) return h;
    // H^(1) + H^(2) = 2 J (DLMF 10.4.4) for the one outside its sector.
    const Complex j = derivative ? AccurateBesselJDerivative(nu, w) : AccurateBesselJ(nu, w);
    if (!first) h.first = 2.0 * j - h.second;
    if (!second) h.second = 2.0 * j - h.first;
    return h;
}

enum class Which { First, Second, Y };

Complex Evaluate(Which which, const Complex& nu, const Complex& w, bool derivative)
{
    if (!Defined(nu, w)) return Fault();
    if (RealOrderOnPositiveAxis(nu, w)) {
        detail::RealBesselValues v;
        if (!detail::RealBesselJY(nu.re, w.re, true, v)) return Fault();
        const double j = derivative ? v.dj : v.j, y = derivative ? v.dy : v.y;
        // H^(1,2) = J +- iY (DLMF 10.4.3)
        if (which == Which::First) return {j, y};
        if (which == Which::Second) return {j, -y};
        return {y, 0.0};
    }
    const Complex at = WithPositiveZero(w);
    const Hankels h = HankelsAt(nu, at, derivative, which != Which::Second, which != Which::First);
    if (which == Which::First) return h.first;
    if (which == Which::Second) return h.second;
    const Complex difference = h.first - h.second;
    return {0.5 * difference.im, -0.5 * difference.re};  // Y = (H^(1) - H^(2)) / (2i), DLMF 10.4.4
}

}  // namespace

Complex AccurateBesselY(const Complex& nu, const Complex& z) { return Evaluate(Which::Y, nu, z, false); }
Complex AccurateHankel1(const Complex& nu, const Complex& z) { return Evaluate(Which::First, nu, z, false); }
Complex AccurateHankel2(const Complex& nu, const Complex& z) { return Evaluate(Which::Second, nu, z, false); }
Complex AccurateBesselYDerivative(const Complex& nu, const Complex& z)
{
    return Evaluate(Which::Y, nu, z, true);
}
Complex AccurateHankel1Derivative(const Complex& nu, const Complex& z)
{
    return Evaluate(Which::First, nu, z, true);
}
Complex AccurateHankel2Derivative(const Complex& nu, const Complex& z)
{
    return Evaluate(Which::Second, nu, z, true);
}

Complex AccurateBesselKDerivative(const Complex& nu, const Complex& z)
{
    if (!Defined(nu, z)) return Fault();
    return KDerivative(nu, z);
}

}  // namespace trelok
