#pragma once
// The complex type of the core and of everything above it: std::complex<double>.
//
// Arithmetic. Code that computes on Complex uses the standard library's operators and functions
// (double arithmetic), as the accurate method does, with its own scaled division
// (core/bessel/AccurateDetail.h).
//
// The series method (core/bessel/BesselSeries.*, Bessel.cpp, BesselAsymptotic.*, HankelSums.h
// and core/Gamma.cpp) is specified with another arithmetic: every part of a result formed in
// extended precision and rounded to double once. It computes in detail::ExtendedComplex
// (core/ExtendedComplex.h), a thin wrapper with those operators, which its files convert to and
// from at their entry points (both conversions exact), so that its formulas read as written and
// its values stay the same bit for bit. The wrapper is internal to the core library; no interface
// takes or returns it. The few combinations of accurate values that were built on that arithmetic
// (the extra power z^w, the Hankel functions and derivatives formed from K and J, the envelope of
// the zero refinement) use it too, so that their values stay as they are.
//
// Branch conventions: the principal logarithm, whose cut lies along the negative real axis, the
// sign of a zero imaginary part deciding the side.
#include <complex>

namespace trelok {

using Complex = std::complex<double>;

inline constexpr Complex ComplexZero{0.0, 0.0};
inline constexpr Complex ImaginaryUnit{0.0, 1.0};

}  // namespace trelok
