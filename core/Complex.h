#pragma once
// Complex numbers of two doubles, their arithmetic and the elementary complex functions.
//
// Every part of an arithmetic result is formed in extended precision (long double, the 80-bit
// type with a 64-bit significand on x86-64) and rounded to double once, when it is stored.
// The real elementary functions are the standard library's on doubles.
//
// Branch conventions: the logarithm and both powers with a non-integer exponent use the
// principal logarithm, so their cut lies along the negative real axis and the sign of a zero
// imaginary part decides the side: -(1 + 0i) is -1 - 0i, whose argument is -pi.
#include <cmath>

namespace trelok {

class Complex {
public:
    double re, im;

    constexpr Complex(double re = 0, double im = 0)
        : re(re),
          im(im)
    {
    }

    constexpr double real() const { return re; }
    constexpr double imag() const { return im; }

    friend constexpr bool operator==(const Complex&, const Complex&) = default;
};

inline constexpr Complex ComplexZero{0.0, 0.0};
inline constexpr Complex ImaginaryUnit{0.0, 1.0};

namespace detail {
using Extended = long double;
constexpr double Store(Extended x) { return static_cast<double>(x); }
}  // namespace detail

// --- arithmetic -------------------------------------------------------------------------

constexpr Complex operator+(const Complex& a, const Complex& b)
{
    using detail::Extended;
    return {detail::Store(Extended(a.re) + b.re), detail::Store(Extended(a.im) + b.im)};
}

constexpr Complex operator-(const Complex& a, const Complex& b)
{
    using detail::Extended;
    return {detail::Store(Extended(a.re) - b.re), detail::Store(Extended(a.im) - b.im)};
}

constexpr Complex operator-(const Complex& a) { return {-a.re, -a.im}; }

constexpr Complex operator*(const Complex& a, const Complex& b)
{
    using detail::Extended;
    return {detail::Store(Extended(a.re) * b.re - Extended(a.im) * b.im),
            detail::Store(Extended(a.re) * b.im + Extended(a.im) * b.re)};
}

// Smith's scaled division: the divisor is scaled by its larger component, so that no square of
// a component is formed (Smith, CACM 5 (1962) 435). Equal magnitudes take the second branch.
constexpr Complex operator/(const Complex& a, const Complex& b)
{
    using detail::Extended;
    if (std::fabs(b.re) > std::fabs(b.im)) {
        const Extended r = Extended(b.im) / b.re;
        const Extended d = (r * r + 1) * b.re;
        return {detail::Store((a.re + a.im * r) / d), detail::Store((a.im - a.re * r) / d)};
    }
    const Extended r = Extended(b.re) / b.im;
    const Extended d = (r * r + 1) * b.im;
    return {detail::Store((a.re * r + a.im) / d), detail::Store((a.im * r - a.re) / d)};
}

constexpr Complex& operator+=(Complex& a, const Complex& b) { return a = a + b; }
constexpr Complex& operator-=(Complex& a, const Complex& b) { return a = a - b; }
// Both parts of the product are formed before either is stored, so a *= a squares a.
constexpr Complex& operator*=(Complex& a, const Complex& b) { return a = a * b; }
constexpr Complex& operator/=(Complex& a, const Complex& b) { return a = a / b; }

// Mixed with a real s.
constexpr Complex operator*(double s, const Complex& a)
{
    using detail::Extended;
    return {detail::Store(Extended(s) * a.re), detail::Store(Extended(s) * a.im)};
}
constexpr Complex operator*(const Complex& a, double s) { return s * a; }

constexpr Complex operator+(const Complex& a, double s)
{
    return {detail::Store(detail::Extended(a.re) + s), a.im};
}
constexpr Complex operator+(double s, const Complex& a) { return a + s; }

constexpr Complex operator-(const Complex& a, double s)
{
    return {detail::Store(detail::Extended(a.re) - s), a.im};
}

constexpr Complex operator/(const Complex& a, double s)
{
    using detail::Extended;
    return {detail::Store(Extended(a.re) / s), detail::Store(Extended(a.im) / s)};
}

// s / a is the scaled division of s + 0i by a.
constexpr Complex operator/(double s, const Complex& a) { return Complex(s, 0.0) / a; }

// --- elementary functions ---------------------------------------------------------------

double Abs(const Complex& z);  // hypot(re, im)
Complex Exp(const Complex& z);  // e^re (cos im + i sin im)
Complex Log(const Complex& z);  // ln|z| + i atan2(im, re)
Complex Sin(const Complex& z);  // sin re cosh im + i cos re sinh im

// z^w = exp(w log z) with the principal logarithm.
Complex Pow(const Complex& z, const Complex& w);
// z^s = exp(s log z) with the principal logarithm.
Complex Pow(const Complex& z, double s);
// x^w = exp(w ln x) for a real base x > 0.
Complex Pow(double x, const Complex& w);
// z^n by repeated squaring; z^0 = 1 for every z, and z^-n = 1 / z^n.
Complex PowInt(const Complex& z, int n);

// The principal logarithm of z as its two real parts, ln|z| and arg z, so that several real
// powers of one base share one evaluation of the logarithm.
struct LogParts {
    double lnAbs;
    double arg;
};
LogParts LogOf(const Complex& z);
// z^s from the logarithm parts of z; identical to Pow(z, s).
Complex Pow(const LogParts& logZ, double s);

// --- integer helpers --------------------------------------------------------------------

// n! in extended precision, 1 for n <= 1 (negative n included); the product is built upwards,
// ((1 * 2) * 3) * ... * n.
long double Factorial(int n);
// H_n = 1 + 1/2 + ... + 1/n in extended precision, the terms added from 1 upwards; 0 for n <= 0.
long double HarmonicNumber(int n);

}  // namespace trelok
