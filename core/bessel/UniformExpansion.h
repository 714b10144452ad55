#pragma once
// The uniform asymptotic expansions of I_nu(z) and K_nu(z) for large order (Debye's expansions,
// DLMF 10.41.3 to 10.41.6), for the accurate method (core/BesselAccurate.cpp). Internal to the
// core library.
#include <complex>

#include "core/BesselRealAxis.h"

namespace trelok::detail {

// I_nu(z), I'_nu(z), K_nu(z) and K'_nu(z).
struct UniformValues {
    std::complex<double> value, derivative;
};

// Where the accurate method takes these expansions: orders with |nu| >= kUniformMinOrder and
// Re nu >= 0, arguments with Re z >= kUniformMinRealPart (below the Hankel expansions' start).
// There the other methods lose the range of the double: I_nu(z) reaches 1e308 while K_nu(z) falls
// into the subnormal numbers (from Re z of about 708 on), and the Wronskian, which divides by
// K, and the recurrence of K, which starts from K of a reduced order a factor up to e^(nu^2/(2|z|))
// smaller still, keep only the digits of K that the subnormal numbers hold. Within this region
// |w| = |z/nu| >= 6, so |p| <= 1/6, and the terms fall by about |p/nu| <= 1/120 each: six to eight
// terms reach 1e-17.
// The phase of w is kept below acos(kUniformMinPhaseCosine) = 1.47 (in pi/2 - 0.1): there
// (1 + w^2)^(1/2) and the logarithms stay on the principal branches the formulas are written
// with (checked against Arb up to |ph w| = 1.55 for K).
inline constexpr double kUniformMinOrder = 20.0;
inline constexpr double kUniformMinRealPart = 600.0;
inline constexpr double kUniformMinPhaseCosine = 0.1;
bool UniformRegion(const std::complex<double>& nu, const std::complex<double>& z);

// I_nu(z), I'_nu(z) by DLMF 10.41.3 and 10.41.5, |ph(z/nu)| < pi/2 (away from it: near the
// imaginary axis I also has the recessive part these leave out); false when the sums do not reach
// 1e-17 within the coefficients' terms.
bool UniformI(const std::complex<double>& nu, const std::complex<double>& z, UniformValues& out);
// K_nu(z), K'_nu(z) by DLMF 10.41.4 and 10.41.6, |ph(z/nu)| < 3pi/2 away from the turning points
// z = +-i nu; false when the sums do not reach 1e-17.
bool UniformK(const std::complex<double>& nu, const std::complex<double>& z, UniformValues& out);

// J_nu(x), J'_nu(x), Y_nu(x), Y'_nu(x) of a real order nu >= kUniformMinOrder past the turning
// point, x > kUniformTurningPointFactor nu (the sums converge from about 1.3 nu at nu = 20 on), from
// K_nu(-ix) (the Hankel function H1 = J + iY): there J and Y oscillate, and their errors are of the size of
// the envelope (J^2 + Y^2)^(1/2) times a few units of rounding, where Steed's method loses about x units (its
// CF1 takes x steps). False near the turning point, where the sums do not reach 1e-17 (Steed's method is
// taken there).
inline constexpr double kUniformTurningPointFactor = 1.2;
bool UniformJY(double nu, double x, RealBesselValues& out);

}  // namespace trelok::detail
