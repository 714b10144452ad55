// ExtendedComplex arithmetic and the elementary functions: methods whose exact results other code
// relies on (scaled division, integer powers, branch of the logarithm), and accuracy against
// mpmath values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "core/ExtendedComplex.h"
#include "tests/core/CoreTestSupport.h"

namespace trelok {
namespace {

using namespace detail;
using test::Identical;
using test::RelativeDistance;

TEST(ComplexSignedZero, NegatedOneIsMinusOneMinusZeroI)
{
    const ExtendedComplex minusOne = -ExtendedComplex(1.0, 0.0);
    EXPECT_EQ(minusOne.re, -1.0);
    EXPECT_TRUE(std::signbit(minusOne.im));
}

// The sign of a zero imaginary part picks the side of the cut of the principal logarithm.
TEST(ComplexSignedZero, DecidesTheBranchOfLogAndPowers)
{
    const ExtendedComplex below(-1.0, -0.0);
    const ExtendedComplex above(-1.0, 0.0);
    EXPECT_EQ(Log(below).im, -std::numbers::pi);
    EXPECT_EQ(Log(above).im, std::numbers::pi);
    EXPECT_NEAR(Pow(below, 0.5).im, -1.0, 1e-16);
    EXPECT_NEAR(Pow(above, 0.5).im, 1.0, 1e-16);
    EXPECT_NEAR(Pow(below, ExtendedComplex(0.5, 0.0)).im, -1.0, 1e-16);
}

// (-1 - 0i)^2 through the logarithm is cos(2 pi) - i sin(2 pi) of the rounded pi: real part 1,
// imaginary part sin(-6.283185307179586) = 2.4492935982947064e-16, not zero.
TEST(ComplexSignedZero, SquareOfMinusOneThroughLogarithmKeepsRoundingInImaginaryPart)
{
    const ExtendedComplex square = Pow(-ExtendedComplex(1.0, 0.0), 2.0);
    EXPECT_EQ(square.re, 1.0);
    EXPECT_EQ(square.im, 2.4492935982947064e-16);
}

TEST(ComplexPowInt, IsExactBySquaring)
{
    const ExtendedComplex minusOne = -ExtendedComplex(1.0, 0.0);
    for (int n = 0; n <= 9; ++n) {
        const ExtendedComplex p = PowInt(minusOne, n);
        EXPECT_EQ(p.re, n % 2 == 0 ? 1.0 : -1.0) << "n = " << n;
        EXPECT_EQ(p.im, 0.0) << "n = " << n;
    }
    const struct {
        ExtendedComplex z;
        int n;
        ExtendedComplex expected;  // exact: small integers throughout
    } cases[] = {
        {{0.0, 0.0}, 0, {1.0, 0.0}},  // z^0 = 1 also for z = 0
        {{1.0, 1.0}, 8, {16.0, 0.0}},  // (1 + i)^2 = 2i, (2i)^2 = -4, (-4)^2 = 16
        {{3.0, 4.0}, 3, {-117.0, 44.0}},  // (3 + 4i)^3
        {{2.0, 0.0}, -3, {0.125, 0.0}},  // 1 / 2^3
        {{0.0, 2.0}, -1, {0.0, -0.5}},  // 1 / (2i)
        {{1.0, -1.0}, 31, {32768.0, 32768.0}},  // (1 - i)^31 = (1 - i) (-2i)^15 = 2^15 (1 + i)
    };
    for (const auto& c : cases) {
        const ExtendedComplex p = PowInt(c.z, c.n);
        EXPECT_TRUE(p == c.expected) << Show(c.z) << "^" << c.n << " = " << Show(p);
    }
}

TEST(ComplexPow, ZeroExponentGivesOneWithZeroImaginaryPart)
{
    for (const ExtendedComplex z : {ExtendedComplex(3.0, -4.0), ExtendedComplex(-2.0, 0.0),
                                    ExtendedComplex(0.25, 0.5), ExtendedComplex(0.0, -7.0)}) {
        const ExtendedComplex p = Pow(z, ExtendedComplex(0.0, 0.0));
        EXPECT_EQ(p.re, 1.0) << Show(z);
        EXPECT_EQ(p.im, 0.0) << Show(z);
    }
}

TEST(ComplexDivision, ScalesByTheLargerComponent)
{
    const struct {
        const char* name;
        ExtendedComplex a, b, expected;
    } cases[] = {
        {"(1+2i)/(3+4i) = (11+2i)/25", {1.0, 2.0}, {3.0, 4.0}, {0.44, 0.08}},
        {"equal magnitudes take the second branch", {2.0, 0.0}, {1.0, 1.0}, {1.0, -1.0}},
        {"components near overflow: |b|^2 would overflow", {1e300, 1e300}, {1e300, 1e300}, {1.0, 0.0}},
        {"components near underflow: |b|^2 would underflow", {1e-300, 0.0}, {0.0, 1e-300}, {0.0, -1.0}},
    };
    for (const auto& c : cases) {
        const ExtendedComplex q = c.a / c.b;
        EXPECT_LT(RelativeDistance(q, c.expected), 2e-16) << c.name << ": " << Show(q);
    }
    // A real over a complex is the scaled division of s + 0i.
    const ExtendedComplex q = 2.0 / ExtendedComplex(0.0, 4.0);
    EXPECT_TRUE(Identical(q, (ExtendedComplex(2.0, 0.0) / ExtendedComplex(0.0, 4.0)))) << Show(q);
    EXPECT_EQ(q.im, -0.5);
}

// Both parts of a product are formed before either is stored.
TEST(ComplexArithmetic, SelfMultiplicationUsesTheOldValue)
{
    ExtendedComplex a(1.0, 2.0);
    a *= a;
    EXPECT_TRUE(a == ExtendedComplex(-3.0, 4.0)) << Show(a);
}

// Each part of a product is formed in extended precision and rounded once: with
// a = (1 + 2^-30) + i and b = (1 - 2^-30) + i the real part is (1 - 2^-60) - 1 = -2^-60, which
// a double evaluation of the two products would round to 0.
TEST(ComplexArithmetic, ProductRoundsOnceFromExtendedPrecision)
{
    const double e = std::ldexp(1.0, -30);
    const ExtendedComplex p = ExtendedComplex(1.0 + e, 1.0) * ExtendedComplex(1.0 - e, 1.0);
    EXPECT_EQ(p.re, -std::ldexp(1.0, -60));
    EXPECT_EQ(p.im, 2.0);
}

TEST(ComplexElementary, AgreesWithMpmath)
{
    // mpmath 1.3, mp.dps = 30 (tests/core/make_reference_values.py)
    const struct {
        const char* name;
        ExtendedComplex value, expected;
    } cases[] = {
        {"Sin(1+i)", Sin({1.0, 1.0}), {1.2984575814159772948, 0.63496391478473610826}},
        {"Exp(2-3i)", Exp({2.0, -3.0}), {-7.3151100949011025175, -1.0427436562359044141}},
        {"Log(3+4i)", Log({3.0, 4.0}), {1.6094379124341003746, 0.92729521800161223243}},
        {"Pow(1+2i, 0.5-1.5i)",
         Pow(ExtendedComplex(1.0, 2.0), ExtendedComplex(0.5, -1.5)),
         {6.2486048363340748086, -4.7848585806310624136}},
        {"Pow(2, 0.3+0.7i)",
         Pow(2.0, ExtendedComplex(0.3, 0.7)),
         {1.0890460677533975365, 0.57419093411622263382}},
        {"Pow(1+2i, 1.5) from its logarithm", Pow(LogOf({1.0, 2.0}), 1.5),
         Pow(ExtendedComplex(1.0, 2.0), ExtendedComplex(1.5, 0.0))},
        {"Abs(3+4i)", ExtendedComplex(Abs({3.0, 4.0}), 0.0), {5.0, 0.0}},
    };
    for (const auto& c : cases) {
        EXPECT_LT(RelativeDistance(c.value, c.expected), 1e-15) << c.name << ": " << Show(c.value);
    }
}

TEST(IntegerHelpers, FactorialAndHarmonicNumbers)
{
    // Exact values, and mpmath.harmonic (mp.dps = 30) for the harmonic numbers.
    const struct {
        int n;
        long double factorial, harmonic;
    } cases[] = {
        {-3, 1.0L, 0.0L},
        {0, 1.0L, 0.0L},
        {1, 1.0L, 1.0L},
        {3, 6.0L, 1.83333333333333333333333333333L},
        {5, 120.0L, 2.28333333333333333333333333333L},
        {20, 2432902008176640000.0L, 3.59773965714368191148376906891L},  // 20! < 2^64: exact
        {25, 15511210043330985984000000.0L, 3.81595817775350686913481367647L},
        {100, 9.33262154439441526816992388563e157L, 5.18737751763962026080511767566L},
    };
    for (const auto& c : cases) {
        // n! to one rounding per factor; H_n to one rounding per term.
        EXPECT_LE(std::fabs(Factorial(c.n) - c.factorial), c.factorial * std::max(c.n, 1) * 0x1p-64L)
            << "n = " << c.n;
        EXPECT_LE(std::fabs(HarmonicNumber(c.n) - c.harmonic), (std::max(c.n, 0) + 1) * 0x1p-63L)
            << "n = " << c.n;
    }
}

// The values are built upwards, n! = n (n-1)! and H_n = H_(n-1) + 1/n, in extended precision,
// the same on either side of any precomputed range.
TEST(IntegerHelpers, FollowTheirRecurrencesExactly)
{
    for (int n = 2; n <= 1100; ++n) {
        ASSERT_EQ(Factorial(n), n * Factorial(n - 1)) << "n = " << n;
        ASSERT_EQ(HarmonicNumber(n), HarmonicNumber(n - 1) + 1.0L / n) << "n = " << n;
    }
}

}  // namespace
}  // namespace trelok
