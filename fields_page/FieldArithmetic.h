#pragma once
// How the field pictures compute: arithmetic is formed in extended precision and rounded to
// double where a value is stored; the elementary functions are the standard library's on doubles.
// The constants are the doubles nearest to pi, pi/2 and 2 pi, written with the shortest digits
// that round to them.

namespace trelok::fields {

using Extended = long double;

inline double Store(Extended value) { return static_cast<double>(value); }

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kHalfPi = 1.5707963267948966;
inline constexpr double kTwoPi = 6.283185307179586;

}  // namespace trelok::fields
