#pragma once
// The rest of the Bessel family by the accurate method (core/bessel/BesselAccurate.h): Y_nu(z), the
// Hankel functions H^(1)_nu(z) = J_nu(z) + i Y_nu(z) and H^(2)_nu(z) = J_nu(z) - i Y_nu(z), and the
// derivatives K'_nu, Y'_nu, H^(1)'_nu, H^(2)'_nu with respect to z, of complex order and argument,
// principal branches (-pi < ph z <= pi), formed from I, K and J of that method.
//
// Accuracy: within about 1e-13 of sqrt(|J|^2 + |Y|^2) for Y and the Hankel functions (of
// sqrt(|J'|^2 + |Y'|^2) for their derivatives); relative to the value where H^(1) (on the upper
// half plane) or H^(2) (on the lower one) is recessive; K' relative on the right half plane and,
// on the left one, of the moduli of the terms of its continuation, as K itself.
//
// The same domain as the accurate method (core/bessel/AccurateDomain.h): |Re nu| <= 100,
// |Im nu| <= 10, 0 < |z| <= 1e5; outside it the value is NaN with FE_INVALID. z = 0 is a branch point of all
// of these functions (Y and the Hankel functions are infinite there for every order but the negative
// half-integers): the value at z = 0 is NaN with FE_INVALID for every order, as for K. On the negative real
// axis, z = -x + 0i has ph z = pi and z = -x - 0i (a negative zero imaginary part) ph z = -pi, the limit from
// below, as the principal branch with signed zeros gives and as I, K and J take it. A value beyond the double
// range has an infinite part and raises FE_OVERFLOW alone; one below it underflows to 0, which is not a
// fault. Inside the domain no other flag than underflow and inexact is raised for a representable value,
// except within a factor 4 of the end of the double range (large orders at tiny arguments), where an
// intermediate that exceeds the value by up to that factor (K' = (pi/2) |H'|, H^(1) - H^(2) = 2iY, 2J) may
// overflow, and likewise where the envelope sqrt(|J|^2 + |Y|^2) lies beyond the range while a Hankel
// function does not (large complex orders at tiny arguments): the value is then an infinity with
// FE_OVERFLOW, as beyond the range. Near the turning point |z| ~ |nu| of large orders K' is the
// difference of K_(a-1) and (a/z) K_a, which there exceed it by up to some 100: its error is
// about 1e-13 of their size.
#include "core/Complex.h"

namespace trelok {

Complex AccurateBesselY(const Complex& nu, const Complex& z);
Complex AccurateHankel1(const Complex& nu, const Complex& z);
Complex AccurateHankel2(const Complex& nu, const Complex& z);
Complex AccurateBesselKDerivative(const Complex& nu, const Complex& z);
Complex AccurateBesselYDerivative(const Complex& nu, const Complex& z);
Complex AccurateHankel1Derivative(const Complex& nu, const Complex& z);
Complex AccurateHankel2Derivative(const Complex& nu, const Complex& z);

}  // namespace trelok
