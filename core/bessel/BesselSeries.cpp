// The series method's power series of I_nu and I'_nu (DLMF 10.25.2) with a Gamma function per term
// (core/Gamma.h), and the stopping test shared with the logarithmic series of K; used at |z| up
// to the asymptotic threshold.
#include "core/bessel/BesselSeries.h"

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "core/Gamma.h"

namespace trelok::detail {

namespace {

// The denominators of the power series terms of one order nu: entry 0 is Gamma(nu + 1), entry
// k >= 1 is Gamma(((k + 0i) + nu) + (1 + 0i)) (k! + 0i) with k! accumulated in a double. They
// depend on nu alone, and callers evaluate one order at many arguments, so each thread keeps
// them for its most recent orders and extends a table as a longer series needs it. The values
// are the ones a fresh evaluation per term would give.
class OrderDenominators {
public:
    bool Holds(const ExtendedComplex& nu) const
    {
        return !values_.empty() && std::bit_cast<std::uint64_t>(nu.re) == keyRe_ &&
               std::bit_cast<std::uint64_t>(nu.im) == keyIm_;
    }

    void Reset(const ExtendedComplex& nu)
    {
        nu_ = nu;
        keyRe_ = std::bit_cast<std::uint64_t>(nu.re);
        keyIm_ = std::bit_cast<std::uint64_t>(nu.im);
        factorial_ = 1.0;
        values_.clear();
        values_.push_back(ComplexGamma(nu + ExtendedComplex(1.0, 0.0)));
    }

    const ExtendedComplex& operator[](int k)
    {
        while (static_cast<int>(values_.size()) <= k) Extend();
        return values_[k];
    }

private:
    void Extend()
    {
        const int k = static_cast<int>(values_.size());
        factorial_ = Store(Extended(factorial_) * k);
        const ExtendedComplex gamma =
            ComplexGamma((ExtendedComplex(k, 0.0) + nu_) + ExtendedComplex(1.0, 0.0));
        values_.push_back(gamma * ExtendedComplex(factorial_, 0.0));
    }

    ExtendedComplex nu_;
    std::uint64_t keyRe_ = 0;
    std::uint64_t keyIm_ = 0;
    double factorial_ = 1.0;
    std::vector<ExtendedComplex> values_;
};

// The plot families evaluate up to eight orders side by side, and K of a fractional order
// needs nu and -nu: sixteen tables hold all of them at once.
constexpr unsigned kCachedOrders = 16;

struct DenominatorCache {
    std::array<OrderDenominators, kCachedOrders> tables;
    unsigned lastUsed = 0;
    unsigned nextToReplace = 0;
};

OrderDenominators& DenominatorsOf(const ExtendedComplex& nu)
{
    thread_local DenominatorCache cache;
    if (cache.tables[cache.lastUsed].Holds(nu)) return cache.tables[cache.lastUsed];
    for (unsigned i = 0; i < kCachedOrders; ++i) {
        if (cache.tables[i].Holds(nu)) {
            cache.lastUsed = i;
            return cache.tables[i];
        }
    }
    const unsigned slot = cache.nextToReplace;
    cache.nextToReplace = (slot + 1) % kCachedOrders;
    cache.tables[slot].Reset(nu);
    cache.lastUsed = slot;
    return cache.tables[slot];
}

// A starting "previous term" above both tolerances, so that the loop runs at least once.
constexpr ExtendedComplex kFirstPass{2.0 * SeriesTolerance, 0.0};

}  // namespace

ExtendedComplex BesselIPowerSeries(const ExtendedComplex& nu, const ExtendedComplex& z)
{
    OrderDenominators& denominators = DenominatorsOf(nu);
    const ExtendedComplex q = (0.25 * z) * z;  // z^2 / 4
    ExtendedComplex p = Pow(0.5 * z, nu);  // (z/2)^(nu + 2k), updated per term
    ExtendedComplex sum = p / denominators[0];
    ExtendedComplex t = kFirstPass;
    for (int k = 1; SeriesContinues(t, sum); ++k) {
        p *= q;
        t = p / denominators[k];
        sum += t;
    }
    return sum;
}

ExtendedComplex BesselIDerivativePowerSeries(const ExtendedComplex& w, const ExtendedComplex& nu,
                                             const ExtendedComplex& z)
{
    OrderDenominators& denominators = DenominatorsOf(nu);
    const ExtendedComplex q = (0.25 * z) * z;  // z^2 / 4
    ExtendedComplex p(1.0, 0.0);  // (z^2/4)^k
    ExtendedComplex sum = ((p * 0.5) * (nu + w)) / denominators[0];
    const ExtendedComplex halfExponent = (0.5 * nu) + (0.5 * w);  // (nu + w)/2
    ExtendedComplex t = kFirstPass;
    for (int k = 1; SeriesContinues(t, sum); ++k) {
        p *= q;
        t = (p * (halfExponent + ExtendedComplex(k, 0.0))) / denominators[k];
        sum += t;
    }
    // times z^(nu + w - 1) 2^(1 - nu)
    return (sum * Pow(z, (nu + w) - ExtendedComplex(1.0, 0.0))) * Pow(2.0, ExtendedComplex(1.0, 0.0) - nu);
}

}  // namespace trelok::detail
