#pragma once
// The power series of I_nu and I'_nu (and of J_nu, J'_nu) in double, Re nu >= 0
// (core/bessel/PowerSeries.cpp), and the region where it is tried. Internal to the core library.
#include "core/bessel/AccurateDetail.h"

namespace trelok::detail {

// The power series is tried at |z| <= 2 and near the real axis; past |Im z| = 3 its terms
// cancel by about e^|Im z| and the continued fractions take over. For I it is also tried up to
// |z| = 4 at any phase, where CF2 converges slowly near the imaginary axis (its cancellation
// check decides there).
inline constexpr double kSeriesModulus = 2.0;
inline constexpr double kSeriesImaginaryPart = 3.0;
inline constexpr double kSeriesTriedModulus = 4.0;
// The series is accepted when the moduli of its terms add up to at most this many times the
// modulus of its sum: its rounding error is then below about 64 * 40 terms * 1.1e-16 = 3e-13
// at worst, in practice a few times 1e-15.
inline constexpr double kSeriesCancellation = 64.0;
// Below this |Re z| + |Im z| the series' second term is all that is left of its tail, and its
// factor z^2/4 would fall below the normal range of doubles.
inline constexpr double kTinySeriesArgument = 1e-150;

// I_nu(z) and I'_nu(z) by the power series with one Gamma per call; false when its terms cancel
// by more than kSeriesCancellation.
bool PowerSeriesI(const C& nu, const C& z, IValues& out);
// J_nu(z) and J'_nu(z) by their power series likewise (its terms have the moduli of those of I at
// +-iz, so that it is accepted where I's series at +-iz is, up to the check's measure of moduli).
bool PowerSeriesJ(const C& nu, const C& z, C& j, C& dj);

}  // namespace trelok::detail
