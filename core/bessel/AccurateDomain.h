#pragma once
// The domain of the accurate Bessel functions (core/bessel/BesselAccurate.h) and of the family
// beside them (core/bessel/BesselFamily.h), and their value outside it. Internal to the core
// library.
#include <cfenv>
#include <limits>

#include "core/Complex.h"

namespace trelok::detail {

// |Re nu| <= kMaxRealOrder, |Im nu| <= kMaxImaginaryOrder, 0 < |z| <= kMaxArgument, every part
// finite (z = 0 is inside: the functions give their limits there or a fault of their own).
inline constexpr double kMaxRealOrder = 100.0;
inline constexpr double kMaxImaginaryOrder = 10.0;
inline constexpr double kMaxArgument = 1e5;

bool InAccurateDomain(const Complex& nu, const Complex& z);

// Why (nu, z) lies outside the domain, as a UTF-8 text for the user, or nullptr inside it.
const char* AccurateDomainText(const Complex& nu, const Complex& z);

// A NaN with the invalid-operation flag raised: the value of a point outside the domain, or of
// one where no method passes its check.
inline Complex Fault()
{
    std::feraiseexcept(FE_INVALID);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return {nan, nan};
}

}  // namespace trelok::detail
