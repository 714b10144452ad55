#pragma once
// Bounds shared by the accurate method's complex path (core/bessel/BesselAccurate.cpp) and its real one
// (core/bessel/RealAxis.cpp). Internal to the core library.
#include <cmath>
#include <complex>

namespace trelok::detail {

// The Hankel expansions are used from |z| = 20 + |nu|^2/8 on: there the smallest term is below
// 1e-16 for every order of the domain and the largest term stays below 5 up to |nu| = 20, about
// e^x / (2 pi x)^(1/2) with x = |nu|^2 / (2|z|) < 4 beyond (11 at |nu| = 100, so that rounding
// stays near 1e-15; checked over the domain's orders; a sum that still fails to converge falls
// back to the methods below).
inline double HankelStart(const std::complex<double>& nu) { return 20.0 + std::norm(nu) / 8.0; }

// Iteration limits of the continued fractions; they converge in about |z| + 30 (CF1, taken
// below the Hankel expansions' start, at most 1270) and 10 + 40/|z| (CF2) steps within the
// domain, and a fraction that does not converge is a fault.
inline constexpr int kMaxFractionSteps = 20000;
// Steed's CF2 for K of a complex order and argument converges in at most about 170 steps
// wherever it converges within the domain (|z| >= 2, orders up to 20 + 10i); near the negative
// real axis it may not converge at all, and is given up after this many.
inline constexpr int kMaxSteedSteps = 400;
inline constexpr double kFractionTolerance = 1e-16;

}  // namespace trelok::detail
