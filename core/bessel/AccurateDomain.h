#pragma once
// The domain of the accurate Bessel functions (core/BesselAccurate.h) and the policy for values
// beyond the double range. Internal to the core library.
#include <complex>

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

// The floating-point flags of one evaluation at the edges of the double range. A value beyond
// the range is an infinity with FE_OVERFLOW alone; a value within it raises neither FE_OVERFLOW
// nor FE_INVALID, even where an intermediate that the result does not depend on overflowed (a
// method tried and given up, or K_(nu+1) beside a representable K_nu at a tiny argument).
// Constructed before the evaluation (it notes the flags already raised, which are left as they
// were), and Settle applied to its value.
class ValueRangeGuard {
public:
    ValueRangeGuard();
    ValueRangeGuard(const ValueRangeGuard&) = delete;
    ValueRangeGuard& operator=(const ValueRangeGuard&) = delete;

    // The value as returned: when a part is not finite and the evaluation overflowed, an
    // infinity (a NaN part becomes +inf, or 0 when realValued, the value of a real order at a
    // positive argument) without FE_INVALID; when finite, without the evaluation's FE_OVERFLOW.
    std::complex<double> Settle(std::complex<double> value, bool realValued) const;

private:
    int before_;
};

}  // namespace trelok::detail
