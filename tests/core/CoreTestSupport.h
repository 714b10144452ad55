#pragma once
// Helpers shared by the core tests.
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>

#include "core/Complex.h"

namespace trelok {

// gtest prints values through this in failure messages.
inline void PrintTo(const Complex& z, std::ostream* os)
{
    char text[80];
    std::snprintf(text, sizeof text, "(%.17g, %.17g)", z.real(), z.imag());
    *os << text;
}

inline std::string Show(const Complex& z)
{
    char text[80];
    std::snprintf(text, sizeof text, "(%.17g, %.17g)", z.real(), z.imag());
    return text;
}

}  // namespace trelok

namespace trelok::test {

// |a - b| / scale, the difference measured against a scale chosen by the test (the modulus of
// the reference value, or a bound on the function's size where the value itself has zeros).
inline double Distance(const Complex& a, const Complex& b, double scale)
{
    return std::hypot(a.real() - b.real(), a.imag() - b.imag()) / scale;
}

inline double RelativeDistance(const Complex& value, const Complex& reference)
{
    return Distance(value, reference, std::hypot(reference.real(), reference.imag()));
}

// Bitwise identity, which tells +0 from -0 and compares NaNs by their bits.
inline bool Identical(double a, double b)
{
    return std::signbit(a) == std::signbit(b) && (a == b || (std::isnan(a) && std::isnan(b)));
}
inline bool Identical(const Complex& a, const Complex& b)
{
    return Identical(a.real(), b.real()) && Identical(a.imag(), b.imag());
}

}  // namespace trelok::test
