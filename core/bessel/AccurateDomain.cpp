#include "core/bessel/AccurateDomain.h"

#include <cfenv>
#include <cmath>

namespace trelok::detail {

bool InAccurateDomain(const Complex& nu, const Complex& z) { return AccurateDomainText(nu, z) == nullptr; }

const char* AccurateDomainText(const Complex& nu, const Complex& z)
{
    // The comparisons are false for NaN parts, which are therefore outside as well.
    if (!(std::fabs(nu.re) <= kMaxRealOrder && std::fabs(nu.im) <= kMaxImaginaryOrder))
        return "Order outside the accurate method's range |Re ν| <= 100, |Im ν| <= 10";
    if (!(std::isfinite(z.re) && std::isfinite(z.im) && Abs(z) <= kMaxArgument))
        return "Argument outside the accurate method's range 0 < |z| <= 1e5";
    return nullptr;
}

namespace {
constexpr int kRangeFlags = FE_INVALID | FE_OVERFLOW;
}

ValueRangeGuard::ValueRangeGuard()
    : before_(std::fetestexcept(kRangeFlags))
{
}

std::complex<double> ValueRangeGuard::Settle(std::complex<double> value, bool realValued) const
{
    const int raised = std::fetestexcept(kRangeFlags) & ~before_;
    if (!(raised & FE_OVERFLOW)) return value;
    if (std::isfinite(value.real()) && std::isfinite(value.imag())) {
        // An infinity of an intermediate the value does not depend on, and the invalid operations
        // it led to (inf - inf beside it).
        std::feclearexcept(raised);
        return value;
    }
    const auto infinite = [](double part) { return std::isnan(part) ? HUGE_VAL : part; };
    value = {infinite(value.real()), realValued ? 0.0 : infinite(value.imag())};
    if (raised & FE_INVALID) std::feclearexcept(FE_INVALID);  // inf - inf after the overflow
    return value;
}

}  // namespace trelok::detail
