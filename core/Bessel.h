#pragma once
// Modified Bessel functions of complex order and complex argument, each multiplied by an extra
// power z^w: z^w I_nu(z), z^w K_nu(z) and d/dz [z^w I_nu(z)].
//
// Each function sums a power series while |z| <= threshold (equality included) and uses the
// large-argument (Hankel) expansion above it. The three-argument forms read the process-wide
// AsymptoticThreshold once per call; the four-argument forms take the threshold explicitly,
// which is what a computation running off the user-interface thread passes, so that a whole
// run uses the value it read when it started. All functions are safe to call from any thread.
#include <atomic>

#include "core/Complex.h"

namespace trelok {

// The modulus of z above which the large-argument expansions are used. Initially 30.
// Relaxed loads and stores are enough: it is a single value with no data tied to it.
extern std::atomic<double> AsymptoticThreshold;

// Absolute and relative stopping tolerance of the power series: a series ends once its newest
// term is at most 1e-30 in modulus and at most 1e-30 times the modulus of the sum so far. The
// absolute part lets a series of a small value run on until its terms vanish in double range.
inline constexpr double SeriesTolerance = 1e-30;

// z^w I_nu(z).
Complex BesselI(const Complex& w, const Complex& nu, const Complex& z);
Complex BesselI(const Complex& w, const Complex& nu, const Complex& z, double threshold);

// z^w K_nu(z).
Complex BesselK(const Complex& w, const Complex& nu, const Complex& z);
Complex BesselK(const Complex& w, const Complex& nu, const Complex& z, double threshold);

// d/dz [z^w I_nu(z)].
Complex BesselIDerivative(const Complex& w, const Complex& nu, const Complex& z);
Complex BesselIDerivative(const Complex& w, const Complex& nu, const Complex& z, double threshold);

}  // namespace trelok
