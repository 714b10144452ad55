#pragma once
// The Gamma function of a complex argument.
#include "core/Complex.h"

namespace trelok {

// Gamma(z) by the six-term Lanczos approximation with g = 5 on Re z >= 0 and the reflection
// formula on Re z < 0. Relative error below 2e-10 on the right half plane. There is no pole
// test: at a negative whole number the rounded sin(pi z) is small but not zero, and the result
// is large and finite. Gamma(0) is taken as 1.
Complex ComplexGamma(Complex z);

}  // namespace trelok
