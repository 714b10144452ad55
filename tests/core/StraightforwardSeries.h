#pragma once
// The power series of I, dI/dz and K written out plainly: a fresh Gamma value per term,
// factorials and harmonic numbers by recursion, the modulus by hypot in every stopping test,
// every real power through its own logarithm. The library evaluates the same sums with cached
// Gamma values and cheaper tests; the two must agree to the last bit.
#include "core/Complex.h"

namespace trelok::test {

Complex StraightforwardBesselISeries(const Complex& w, const Complex& nu, const Complex& z);
Complex StraightforwardBesselIDerivativeSeries(const Complex& w, const Complex& nu, const Complex& z);
Complex StraightforwardBesselKSeries(const Complex& w, const Complex& nu, const Complex& z);

}  // namespace trelok::test
