#pragma once
// The series method's complex arithmetic (see core/Complex.h): complex numbers of two doubles,
// their arithmetic and the elementary complex functions. Internal to the core library.
//
// Every part of an arithmetic result is formed in extended precision (long double, the 80-bit
// type with a 64-bit significand on x86-64) and rounded to double once, when it is stored.
// The real elementary functions are the standard library's on doubles.
//
// Branch conventions: the logarithm and both powers with a non-integer exponent use the
// principal logarithm, so their cut lies along the negative real axis and the sign of a zero
// imaginary part decides the side: -(1 + 0i) is -1 - 0i, whose argument is -pi.
#include <cmath>

#include "core/Complex.h"

namespace trelok::detail {

// Converts from and to Complex implicitly and exactly, so that the series method's functions take
// and return Complex while their bodies compute in this arithmetic. An expression that mixes the
// two types computes in this arithmetic; one of Complex values alone computes in the standard
// library's.
class ExtendedComplex {
public:
    double re, im;

    constexpr ExtendedComplex(double re = 0, double im = 0)
        : re(re),
          im(im)
    {
    }

    // The parts are read one by one (a std::complex<double> is an array of its two parts), kept
    // apart by a compiler barrier: the compiler would otherwise copy both with one 16-byte load,
    // which stalls (the store is not forwarded) when the caller has just stored them one by one, as
    // a caller that forms a Complex does.
    ExtendedComplex(const Complex& z)
    {
        const double(&parts)[2] = reinterpret_cast<const double(&)[2]>(z);
        re = parts[0];
#if defined(__GNUC__)
        asm volatile("" ::: "memory");
#endif
        im = parts[1];
    }
    constexpr operator Complex() const { return {re, im}; }

    constexpr double real() const { return re; }
    constexpr double imag() const { return im; }

    friend constexpr bool operator==(const ExtendedComplex&, const ExtendedComplex&) = default;
};

inline constexpr ExtendedComplex ExtendedZero{0.0, 0.0};
inline constexpr ExtendedComplex ExtendedI{0.0, 1.0};

using Extended = long double;
constexpr double Store(Extended x) { return static_cast<double>(x); }

// --- arithmetic -------------------------------------------------------------------------

constexpr ExtendedComplex operator+(const ExtendedComplex& a, const ExtendedComplex& b)
{
    return {Store(Extended(a.re) + b.re), Store(Extended(a.im) + b.im)};
}

constexpr ExtendedComplex operator-(const ExtendedComplex& a, const ExtendedComplex& b)
{
    return {Store(Extended(a.re) - b.re), Store(Extended(a.im) - b.im)};
}

constexpr ExtendedComplex operator-(const ExtendedComplex& a) { return {-a.re, -a.im}; }

constexpr ExtendedComplex operator*(const ExtendedComplex& a, const ExtendedComplex& b)
{
    return {Store(Extended(a.re) * b.re - Extended(a.im) * b.im),
            Store(Extended(a.re) * b.im + Extended(a.im) * b.re)};
}

// Smith's scaled division: the divisor is scaled by its larger component, so that no square of
// a component is formed (Smith, CACM 5 (1962) 435). Equal magnitudes take the second branch.
// The accurate method's Divide (core/bessel/AccurateDetail.h) is the same idea in double, but not
// the same operation, so the two are not one template over the working precision: there equal
// magnitudes take the first branch, and the denominator is b.re + b.im r rather than
// (r^2 + 1) b.re, which rounds differently; either change would alter values of one of the methods.
constexpr ExtendedComplex operator/(const ExtendedComplex& a, const ExtendedComplex& b)
{
    if (std::fabs(b.re) > std::fabs(b.im)) {
        const Extended r = Extended(b.im) / b.re;
        const Extended d = (r * r + 1) * b.re;
        return {Store((a.re + a.im * r) / d), Store((a.im - a.re * r) / d)};
    }
    const Extended r = Extended(b.re) / b.im;
    const Extended d = (r * r + 1) * b.im;
    return {Store((a.re * r + a.im) / d), Store((a.im * r - a.re) / d)};
}

constexpr ExtendedComplex& operator+=(ExtendedComplex& a, const ExtendedComplex& b) { return a = a + b; }
constexpr ExtendedComplex& operator-=(ExtendedComplex& a, const ExtendedComplex& b) { return a = a - b; }
// Both parts of the product are formed before either is stored, so a *= a squares a.
constexpr ExtendedComplex& operator*=(ExtendedComplex& a, const ExtendedComplex& b) { return a = a * b; }
constexpr ExtendedComplex& operator/=(ExtendedComplex& a, const ExtendedComplex& b) { return a = a / b; }

// Mixed with a real s.
constexpr ExtendedComplex operator*(double s, const ExtendedComplex& a)
{
    return {Store(Extended(s) * a.re), Store(Extended(s) * a.im)};
}
constexpr ExtendedComplex operator*(const ExtendedComplex& a, double s) { return s * a; }

constexpr ExtendedComplex operator+(const ExtendedComplex& a, double s)
{
    return {Store(Extended(a.re) + s), a.im};
}
constexpr ExtendedComplex operator+(double s, const ExtendedComplex& a) { return a + s; }

constexpr ExtendedComplex operator-(const ExtendedComplex& a, double s)
{
    return {Store(Extended(a.re) - s), a.im};
}

constexpr ExtendedComplex operator/(const ExtendedComplex& a, double s)
{
    return {Store(Extended(a.re) / s), Store(Extended(a.im) / s)};
}

// s / a is the scaled division of s + 0i by a.
constexpr ExtendedComplex operator/(double s, const ExtendedComplex& a)
{
    return ExtendedComplex(s, 0.0) / a;
}

// --- elementary functions ---------------------------------------------------------------

double Abs(const ExtendedComplex& z);  // hypot(re, im)
ExtendedComplex Exp(const ExtendedComplex& z);  // e^re (cos im + i sin im)
ExtendedComplex Log(const ExtendedComplex& z);  // ln|z| + i atan2(im, re)
ExtendedComplex Sin(const ExtendedComplex& z);  // sin re cosh im + i cos re sinh im

// z^w = exp(w log z) with the principal logarithm.
ExtendedComplex Pow(const ExtendedComplex& z, const ExtendedComplex& w);
// z^s = exp(s log z) with the principal logarithm.
ExtendedComplex Pow(const ExtendedComplex& z, double s);
// x^w = exp(w ln x) for a real base x > 0.
ExtendedComplex Pow(double x, const ExtendedComplex& w);
// z^n by repeated squaring; z^0 = 1 for every z, and z^-n = 1 / z^n.
ExtendedComplex PowInt(const ExtendedComplex& z, int n);

// The principal logarithm of z as its two real parts, ln|z| and arg z, so that several real
// powers of one base share one evaluation of the logarithm.
struct LogParts {
    double lnAbs;
    double arg;
};
LogParts LogOf(const ExtendedComplex& z);
// z^s from the logarithm parts of z; identical to Pow(z, s).
ExtendedComplex Pow(const LogParts& logZ, double s);

// --- integer helpers --------------------------------------------------------------------

// n! in extended precision, 1 for n <= 1 (negative n included); the product is built upwards,
// ((1 * 2) * 3) * ... * n.
long double Factorial(int n);
// H_n = 1 + 1/2 + ... + 1/n in extended precision, the terms added from 1 upwards; 0 for n <= 0.
long double HarmonicNumber(int n);

}  // namespace trelok::detail
