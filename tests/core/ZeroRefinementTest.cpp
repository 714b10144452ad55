// Zeros of J_nu and J'_nu refined on the accurate function; a sign change without a zero.
#include <gtest/gtest.h>

#include <cmath>

#include "core/FloatingPointFault.h"
#include "core/bessel/BesselAccurate.h"
#include "core/bessel/ZeroRefinement.h"

namespace trelok {
namespace {

// mpmath 1.3 besseljzero at 25 digits, agreeing with A&S Table 9.5 where it tabulates them:
// {nu, kind, zero}.
const struct {
    double nu;
    BesselZeroKind kind;
    double zero;
} kZeros[] = {
    {0.0, BesselZeroKind::Function, 2.4048255576957728},
    {0.0, BesselZeroKind::Function, 5.5200781102863106},
    {0.0, BesselZeroKind::Function, 30.634606468431975},
    {0.0, BesselZeroKind::Derivative, 3.8317059702075123},
    {1.0, BesselZeroKind::Function, 3.8317059702075123},
    {1.0, BesselZeroKind::Function, 32.189679910974404},
    {1.0, BesselZeroKind::Derivative, 1.8411837813406593},
    {1.0, BesselZeroKind::Derivative, 8.5363163663462858},
    {2.5, BesselZeroKind::Function, 5.7634591968945498},
    {2.5, BesselZeroKind::Function, 34.470488331284989},
    {2.5, BesselZeroKind::Derivative, 3.6327973198317625},
    {5.0, BesselZeroKind::Function, 8.771483815959954},
    {5.0, BesselZeroKind::Function, 38.159868561967132},
    {5.0, BesselZeroKind::Derivative, 6.4156163757002403},
    {5.0, BesselZeroKind::Derivative, 13.9871886301403},
    {10.0, BesselZeroKind::Function, 14.475500686554541},
    {10.0, BesselZeroKind::Function, 45.231574103535045},
    {10.0, BesselZeroKind::Derivative, 11.770876674955582},
    {10.0, BesselZeroKind::Derivative, 20.223031412681701},
};

TEST(ZeroRefinement, BesselZerosToFullPrecision)
{
    for (const auto& c : kZeros) {
        // Brackets off-centre on either side, as a scan's sampling leaves them.
        for (const double shift : {-0.21, 0.13}) {
            const RefinedZero r = RefineBesselJZero(c.nu, c.kind, c.zero - 0.3 + shift, c.zero + 0.3 + shift);
            const char* kind = c.kind == BesselZeroKind::Function ? "J" : "J'";
            ASSERT_EQ(r.outcome, ZeroOutcome::Zero) << kind << "_" << c.nu << " near " << c.zero;
            EXPECT_LE(std::fabs(r.x - c.zero), kZeroRelativeTolerance * c.zero)
                << kind << "_" << c.nu << ": " << r.x << " against " << c.zero;
        }
    }
}

// J_0 is negative over [3, 4]: no zero, whatever a scan with another method saw there.
TEST(ZeroRefinement, NoZeroWithoutASignChange)
{
    EXPECT_EQ(RefineBesselJZero(0.0, BesselZeroKind::Function, 3.0, 4.0).outcome, ZeroOutcome::NoSignChange);
}

// Without a known point inside, and on another method's values, the refinement raises no
// floating-point flag that a checked unit of work would read as a fault; an order beyond the
// refinement's range is said, with nothing evaluated.
TEST(ZeroRefinement, GivenValuesRaiseNoFlagAndOrdersBeyondTheRangeAreSaid)
{
    const auto j5 = [](double x) { return AccurateBesselJ({5.0, 0.0}, {x, 0.0}).real(); };
    const Checked<RefinedZero> refined = EvaluateChecked([&] {
        return RefineBesselJZero(j5, 5.0, BesselZeroKind::Function, 8.7, 8.8, nullptr, kJumpFraction);
    });
    EXPECT_TRUE(refined.ok()) << refined.fault;
    ASSERT_EQ(refined.value.outcome, ZeroOutcome::Zero);
    EXPECT_NEAR(refined.value.x, 8.771483815959954, 2e-14 * 8.771483815959954);  // A&S Table 9.5

    int calls = 0;
    const auto counted = [&](double x) { return ++calls, std::sin(x); };
    EXPECT_EQ(
        RefineBesselJZero(counted, 120.5, BesselZeroKind::Function, 3.0, 3.3, nullptr, kSeriesJumpFraction)
            .outcome,
        ZeroOutcome::OutOfRange);
    EXPECT_EQ(calls, 0);
}

// A step from -1 to +1 at x = 1.3 changes sign without passing through small values: a jump.
// A smooth function crossing zero there is a zero.
TEST(ZeroRefinement, AJumpIsNotAZero)
{
    const auto envelope = [](double) { return 1.0; };
    const RefinedZero step = RefineBracketedZero(
        [](double x) { return x < 1.3 ? -1.0 - 0.1 * x : 1.0 + 0.1 * x; }, envelope, 1.0, 2.0);
    EXPECT_EQ(step.outcome, ZeroOutcome::Jump);
    const RefinedZero smooth =
        RefineBracketedZero([](double x) { return std::tanh(5.0 * (x - 1.3)); }, envelope, 1.0, 2.0);
    ASSERT_EQ(smooth.outcome, ZeroOutcome::Zero);
    EXPECT_NEAR(smooth.x, 1.3, 1.3e-14);
}

// Values the caller knows are not evaluated again: a known point inside narrows the bracket, and
// with a floor of the envelope a true zero needs no envelope. The zero is the same either way,
// and a jump is still found (the floor only ever confirms a zero).
TEST(ZeroRefinement, KnownValuesSaveEvaluations)
{
    const auto g = [](double x) { return std::tanh(5.0 * (x - 1.3)); };
    int calls = 0, envelopeCalls = 0;
    const auto counted = [&](double x) { return ++calls, g(x); };
    const auto envelope = [&](double) { return ++envelopeCalls, 1.0; };
    const RefinedZero plain = RefineBracketedZero(counted, envelope, 1.0, 2.0);
    const int plainCalls = calls;
    EXPECT_EQ(envelopeCalls, 1);

    calls = envelopeCalls = 0;
    const RefinedZero known =
        RefineBracketedZero(counted, envelope, 1.0, 2.0, {g(1.0), g(2.0), 1.25, g(1.25)}, 0.5);
    ASSERT_EQ(known.outcome, ZeroOutcome::Zero);
    EXPECT_NEAR(known.x, plain.x, 1.3e-14);
    EXPECT_LT(calls, plainCalls - 2);
    EXPECT_EQ(envelopeCalls, 0);

    const auto step = [](double x) { return x < 1.3 ? -1.0 : 1.0; };
    EXPECT_EQ(RefineBracketedZero(step, envelope, 1.0, 2.0, {-1.0, 1.0}, 0.5).outcome, ZeroOutcome::Jump);
}

// The scan's values handed to the refinement give the same zeros of J and J'.
TEST(ZeroRefinement, BesselZerosFromTheScansValues)
{
    for (const auto& c : kZeros) {
        const auto f = [&](double x) {
            return c.kind == BesselZeroKind::Function
                       ? AccurateBesselJ({c.nu, 0.0}, {x, 0.0}).real()
                       : AccurateBesselJDerivative({c.nu, 0.0}, {x, 0.0}).real();
        };
        const double a = c.zero - 0.01, b = c.zero + 0.02, x = c.zero + 0.004;
        const KnownValues known{f(a), f(b), x, f(x)};
        const RefinedZero r = RefineBesselJZero(c.nu, c.kind, a, b, &known);
        ASSERT_EQ(r.outcome, ZeroOutcome::Zero) << c.nu << " near " << c.zero;
        EXPECT_LE(std::fabs(r.x - c.zero), kZeroRelativeTolerance * c.zero) << c.nu << " near " << c.zero;
    }
}

}  // namespace
}  // namespace trelok
