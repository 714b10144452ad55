#pragma once
// Bounds shared by the accurate method's complex path (core/bessel/BesselAccurate.cpp) and its real one
// (core/bessel/RealAxis.cpp). Internal to the core library.
#include <cmath>
#include <complex>

namespace trelok::detail {

// The domain of the accurate method: |Re nu| <= 20, |Im nu| <= 10 and |z| <= 1000, every part
// finite (z = 0 is left to each function).
inline constexpr double kMaxAccurateRealOrder = 20.0;
inline constexpr double kMaxAccurateImaginaryOrder = 10.0;
inline constexpr double kMaxAccurateArgument = 1000.0;
inline bool InAccurateDomain(const std::complex<double>& nu, const std::complex<double>& z)
{
    return std::fabs(nu.real()) <= kMaxAccurateRealOrder &&
           std::fabs(nu.imag()) <= kMaxAccurateImaginaryOrder && std::isfinite(z.real()) &&
           std::isfinite(z.imag()) && std::abs(z) <= kMaxAccurateArgument;
}

// The Hankel expansions are used from |z| = 20 + |nu|^2/8 on: there the smallest term is below
// 1e-16 for every order of the domain and the largest term stays below 5 (checked over the
// domain's orders; a sum that still fails to converge falls back to the methods below).
inline double HankelStart(const std::complex<double>& nu) { return 20.0 + std::norm(nu) / 8.0; }

// Iteration limits of the continued fractions; they converge in about |z| + 30 (CF1) and
// 10 + 40/|z| (CF2) steps within the domain, and a fraction that does not converge is a fault.
inline constexpr int kMaxFractionSteps = 20000;
// Steed's CF2 for K of a complex order and argument converges in at most about 170 steps
// wherever it converges within the domain (|z| >= 2, orders up to 20 + 10i); near the negative
// real axis it may not converge at all, and is given up after this many.
inline constexpr int kMaxSteedSteps = 400;
inline constexpr double kFractionTolerance = 1e-16;

}  // namespace trelok::detail
