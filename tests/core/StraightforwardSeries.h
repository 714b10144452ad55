#pragma once
// The power series of I, dI/dz and K written out plainly: a fresh Gamma value per term,
// factorials and harmonic numbers by recursion, the modulus by hypot in every stopping test,
// every real power through its own logarithm. The library evaluates the same sums with cached
// Gamma values and cheaper tests; the two must agree to the last bit.
#include "core/ExtendedComplex.h"

namespace trelok::test {

using detail::ExtendedComplex;

ExtendedComplex StraightforwardBesselISeries(const ExtendedComplex& w, const ExtendedComplex& nu,
                                             const ExtendedComplex& z);
ExtendedComplex StraightforwardBesselIDerivativeSeries(const ExtendedComplex& w, const ExtendedComplex& nu,
                                                       const ExtendedComplex& z);
ExtendedComplex StraightforwardBesselKSeries(const ExtendedComplex& w, const ExtendedComplex& nu,
                                             const ExtendedComplex& z);

}  // namespace trelok::test
