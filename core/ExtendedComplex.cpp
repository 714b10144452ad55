#include "core/ExtendedComplex.h"

#include <array>
#include <cmath>

namespace trelok::detail {

namespace {

// r (cos phi + i sin phi) with r = e^lnR.
ExtendedComplex FromLogPolar(double lnR, double phi)
{
    const Extended r = std::exp(lnR);
    return {Store(r * std::cos(phi)), Store(r * std::sin(phi))};
}

}  // namespace

double Abs(const ExtendedComplex& z) { return std::hypot(z.re, z.im); }

ExtendedComplex Exp(const ExtendedComplex& z) { return FromLogPolar(z.re, z.im); }

ExtendedComplex Log(const ExtendedComplex& z) { return {std::log(Abs(z)), std::atan2(z.im, z.re)}; }

ExtendedComplex Sin(const ExtendedComplex& z)
{
    return {Store(Extended(std::sin(z.re)) * std::cosh(z.im)),
            Store(Extended(std::cos(z.re)) * std::sinh(z.im))};
}

LogParts LogOf(const ExtendedComplex& z) { return {std::log(Abs(z)), std::atan2(z.im, z.re)}; }

ExtendedComplex Pow(const ExtendedComplex& z, const ExtendedComplex& w)
{
    const LogParts l = LogOf(z);
    return FromLogPolar(Store(Extended(l.lnAbs) * w.re - Extended(l.arg) * w.im),
                        Store(Extended(l.lnAbs) * w.im + Extended(l.arg) * w.re));
}

ExtendedComplex Pow(const LogParts& logZ, double s)
{
    return FromLogPolar(Store(Extended(logZ.lnAbs) * s), Store(Extended(logZ.arg) * s));
}

ExtendedComplex Pow(const ExtendedComplex& z, double s) { return Pow(LogOf(z), s); }

ExtendedComplex Pow(double x, const ExtendedComplex& w)
{
    const double c = std::log(x);
    return FromLogPolar(Store(Extended(c) * w.re), Store(Extended(c) * w.im));
}

ExtendedComplex PowInt(const ExtendedComplex& z, int n)
{
    // |n| as unsigned, so that the most negative int has a magnitude too.
    unsigned m = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
    ExtendedComplex result(1.0, 0.0);
    ExtendedComplex square = z;
    while (m != 0) {
        if (m & 1u) result *= square;
        m >>= 1;
        if (m != 0) square *= square;
    }
    return n < 0 ? 1.0 / result : result;
}

namespace {

// Tables of the first values, built by the same recurrences as the functions below, so that a
// table value and a recomputed value are the same long double. The size covers every order and
// term count the Bessel series reach; 1754! is the largest factorial below the long double
// overflow, so that building the table raises no overflow.
constexpr int kIntegerTableSize = 1024;

struct IntegerTables {
    std::array<long double, kIntegerTableSize> factorial;
    std::array<long double, kIntegerTableSize> harmonic;

    IntegerTables()
    {
        factorial[0] = 1.0L;
        harmonic[0] = 0.0L;
        factorial[1] = 1.0L;
        harmonic[1] = 1.0L;
        for (int n = 2; n < kIntegerTableSize; ++n) {
            factorial[n] = n * factorial[n - 1];
            harmonic[n] = harmonic[n - 1] + 1.0L / n;
        }
    }
};

const IntegerTables& Tables()
{
    static const IntegerTables tables;
    return tables;
}

}  // namespace

long double Factorial(int n)
{
    if (n <= 1) return 1.0L;
    const IntegerTables& t = Tables();
    if (n < kIntegerTableSize) return t.factorial[n];
    long double f = t.factorial[kIntegerTableSize - 1];
    for (int k = kIntegerTableSize; k <= n; ++k) f = k * f;
    return f;
}

long double HarmonicNumber(int n)
{
    if (n <= 0) return 0.0L;
    const IntegerTables& t = Tables();
    if (n < kIntegerTableSize) return t.harmonic[n];
    long double h = t.harmonic[kIntegerTableSize - 1];
    for (int k = kIntegerTableSize; k <= n; ++k) h = h + 1.0L / k;
    return h;
}

}  // namespace trelok::detail
