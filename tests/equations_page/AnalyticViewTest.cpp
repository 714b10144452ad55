// The analytic solutions: the conduction value against the closed form of the Poisson integral
// of a unit step, the wave value against d'Alembert's formula evaluated directly, and the runs
// of the view: their samples, extremes, faults and slots.
#include "equations_page/AnalyticView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

namespace trelok {
namespace {

const std::atomic<bool> kNeverCancel{false};

// u(x, t) = ½[erf((s0 − x)/(2a√t)) + erf((s0 + x)/(2a√t))]: the heat equation's solution for the
// unit value on [−s0, s0] (Carslaw & Jaeger 2.2(2)).
double UnitStepConduction(double s0, double a, double x, double t)
{
    const double scale = 2 * a * std::sqrt(t);
    return 0.5 * (std::erf((s0 - x) / scale) + std::erf((s0 + x) / scale));
}

TEST(ConductionValue, UnitStepAgainstTheClosedForm)
{
    struct Case {
        QuadratureMethod method;
        double tolerance;  // the rule's stored decimals
    };
    const Case rules[] = {{0, 1e-7}, {1, 1e-12}, {2, 1e-12}, {3, 1e-12}, {4, 1e-5}, {5, 1e-5}};
    for (const Case& rule : rules) {
        for (const double a : {0.119, 0.5}) {
            AnalyticSetup setup;
            setup.method = rule.method;
            setup.subintervals = 100;
            setup.s0 = 0.025;
            setup.initial = IntegrandKind::DiffusionUnit;
            setup.values = {a, 0.1};
            for (const double t : {0.001, 0.01, 0.03}) {
                for (const double x : {0.0, 0.01, 0.025, 0.04, -0.06, 0.1}) {
                    EXPECT_NEAR(ConductionValue(setup, x, t), UnitStepConduction(0.025, a, x, t),
                                rule.tolerance)
                        << "rule " << rule.method << ", a = " << a << ", x = " << x << ", t = " << t;
                }
            }
        }
    }
}

// d'Alembert for the cosine value cos(70ξ) on [−s0, s0] and the velocity 10·cos(50ξ) on [−s1, s1]
// where [x − t, x + t] lies within [−s1, s1]: ½(φ(x − t) + φ(x + t)) + ½·(10/50)(sin 50(x + t) −
// sin 50(x − t)), c = 1.
double CosineDAlembert(double s0, double x, double t)
{
    const auto phi = [s0](double xi) { return std::fabs(xi) <= s0 ? std::cos(70 * xi) : 0.0; };
    return 0.5 * (phi(x - t) + phi(x + t)) + 0.5 * 0.2 * (std::sin(50 * (x + t)) - std::sin(50 * (x - t)));
}

TEST(WaveValue, AgainstDAlembertsFormula)
{
    AnalyticSetup setup;
    setup.s0 = 0.025;
    setup.s1 = 0.1;
    setup.initial = IntegrandKind::InitialCosine;
    setup.velocity = IntegrandKind::VelocityCosine;
    struct Case {
        double x, t;
    };
    const Case cases[] = {{0.0, 0.0}, {0.0, 0.01}, {0.01, 0.02}, {-0.03, 0.05}, {0.05, 0.05}, {0.02, 0.0123}};
    for (const Case& c : cases) {
        EXPECT_NEAR(WaveValue(setup, c.x, c.t, 0, 0), CosineDAlembert(0.025, c.x, c.t), 1e-12)
            << "x = " << c.x << ", t = " << c.t;
        // Spreading scales curve m by 1 − 0.02·m; without it the curve index plays no part.
        EXPECT_EQ(WaveValue(setup, c.x, c.t, 4, 0), WaveValue(setup, c.x, c.t, 0, 0));
        EXPECT_NEAR(WaveValue(setup, c.x, c.t, 4, 1), 0.92 * WaveValue(setup, c.x, c.t, 0, 0), 1e-15);
    }
}

// The trapezoid P_A of slope s on [lo, hi], written from its picture: A·min(1, distance to the
// nearer end/(s·w)) inside, A at the ends themselves, 0 outside.
double TrapezoidShape(double peak, double s, double lo, double hi, double xi)
{
    if (xi < lo || xi > hi) return 0;
    if (xi == lo || xi == hi) return peak;
    return peak * std::min(1.0, std::min(xi - lo, hi - xi) / (s * (hi - lo)));
}

// ∫ P_A over [u, v], exact: P_A is linear between its corners, so each piece is its width times
// the value at its middle.
double TrapezoidIntegral(double peak, double s, double lo, double hi, double u, double v)
{
    double corners[] = {u, v, lo, lo + s * (hi - lo), hi - s * (hi - lo), hi};
    std::sort(std::begin(corners), std::end(corners));
    double sum = 0;
    for (std::size_t i = 0; i + 1 < std::size(corners); ++i) {
        const double left = std::max(corners[i], u), right = std::min(corners[i + 1], v);
        if (right > left) sum += (right - left) * TrapezoidShape(peak, s, lo, hi, (left + right) / 2);
    }
    return sum;
}

TEST(AnalyticView, WaveCurvesFollowDAlembertWithTrapezoids)
{
    AnalyticViewInput input;  // wave against position, trapezoids with s = 0.1
    input.velocityRegion = 200;
    const EquationsPageState state;
    const double s0 = 0.025, s1 = 0.02;
    const AnalyticViewResult result = RunAnalyticView(input, state, kNeverCancel);
    ASSERT_EQ(result.outcome, PageRunOutcome::Completed) << result.fault;
    for (int m = 0; m < kEquationsCurveCount; ++m) {
        const AnalyticCurve& curve = result.curves[static_cast<std::size_t>(m)];
        const double t = state.WaveCurveTimes[static_cast<std::size_t>(m)];
        EXPECT_EQ(curve.label, t);
        ASSERT_EQ(curve.x.size(), 200u);
        for (std::size_t i = 0; i < curve.x.size(); ++i) {
            const double x = curve.x[i];
            const double expected =
                0.5 * (TrapezoidShape(1, 0.1, -s0, s0, x - t) + TrapezoidShape(1, 0.1, -s0, s0, x + t)) +
                0.5 * TrapezoidIntegral(10, 0.1, -s1, s1, x - t, x + t);
            // The quadrature meets the trapezoid's corners inside its subintervals.
            EXPECT_NEAR(curve.y[i], expected, 2e-4) << "curve " << m << ", x = " << x;
        }
    }
}

// A cancel keeps the curves finished before it, whole and with the values of a complete run, and
// no point of the others; the extremes are those of the curves kept.
TEST(AnalyticView, CancelKeepsTheFinishedCurves)
{
    const EquationsPageState state;
    AnalyticViewInput input;
    input.subintervals = 10000;  // slow enough for the cancel to come after the first curve
    const AnalyticViewResult complete = RunAnalyticView(input, state, kNeverCancel);
    ASSERT_EQ(complete.outcome, PageRunOutcome::Completed);

    std::atomic<bool> cancel{false};
    std::atomic<bool> ended{false};
    RunProgress progress;
    std::thread canceller([&] {
        while (progress.done.load() < 250 && !ended.load()) std::this_thread::yield();
        cancel = true;
    });
    const AnalyticViewResult cancelled = RunAnalyticView(input, state, cancel, 2, &progress);
    ended = true;
    canceller.join();

    ASSERT_EQ(cancelled.outcome, PageRunOutcome::Cancelled);
    EXPECT_EQ(cancelled.curves[0].x, complete.curves[0].x);
    EXPECT_EQ(cancelled.curves[0].y, complete.curves[0].y);
    EXPECT_TRUE(cancelled.curves[4].x.empty());
    double vmax = 0.0, vmin = -0.05;
    for (std::size_t m = 0; m < cancelled.curves.size(); ++m) {
        const AnalyticCurve& curve = cancelled.curves[m];
        EXPECT_EQ(curve.x.size(), curve.y.size()) << "curve " << m;
        if (curve.x.empty()) continue;
        EXPECT_EQ(curve.y, complete.curves[m].y) << "curve " << m << " is whole";
        for (const double u : curve.y) {
            vmax = std::max(vmax, u);
            vmin = std::min(vmin, u);
        }
    }
    EXPECT_EQ(cancelled.vmax, vmax);
    EXPECT_EQ(cancelled.vmin, vmin);
}

TEST(AnalyticView, StartUpValues)
{
    const EquationsPageState state;
    for (const unsigned threads : {1u, 2u}) {
        RunProgress progress;
        const AnalyticViewResult result =
            RunAnalyticView(AnalyticViewInput{}, state, kNeverCancel, threads, &progress);
        ASSERT_EQ(result.outcome, PageRunOutcome::Completed);
        EXPECT_EQ(progress.total, 5u * 200u) << "every point of the five curves";
        EXPECT_EQ(progress.done, progress.total);
        EXPECT_EQ(result.equation, AnalyticEquation::Wave);
        EXPECT_TRUE(result.titleSet);
        EXPECT_FALSE(result.againstTime);
        // Against position: 200 points from −0.1, the accumulated x passing 0.1 by rounding.
        for (const AnalyticCurve& curve : result.curves) {
            ASSERT_EQ(curve.x.size(), 200u);
            ASSERT_EQ(curve.y.size(), 200u);
            EXPECT_EQ(curve.x.front(), -0.1);
            EXPECT_NEAR(curve.x.back(), 0.1 - 0.001, 1e-15);
        }
        EXPECT_EQ(result.vmax, 1.0);
        EXPECT_EQ(result.vmin, -0.05);
        EXPECT_EQ(result.ActiveInitialFunction, IntegrandKind::InitialTrapezoid);
        EXPECT_EQ(result.ActiveVelocityFunction, IntegrandKind::VelocityTrapezoid);
        // Each point is the wave value at it.
        AnalyticSetup setup;
        setup.s0 = 0.025;
        setup.initial = IntegrandKind::InitialTrapezoid;
        setup.velocity = IntegrandKind::VelocityTrapezoid;
        for (int m = 0; m < kEquationsCurveCount; ++m) {
            const AnalyticCurve& curve = result.curves[static_cast<std::size_t>(m)];
            for (std::size_t i = 0; i < curve.x.size(); i += 37)
                EXPECT_EQ(curve.y[i], WaveValue(setup, curve.x[i], curve.label, m, 0))
                    << "curve " << m << ", point " << i;
        }
    }
}

TEST(AnalyticView, CurvesAgainstTime)
{
    const EquationsPageState state;
    AnalyticViewInput input;
    input.abscissa = 0;
    const AnalyticViewResult wave = RunAnalyticView(input, state, kNeverCancel);
    input.equation = 0;
    const AnalyticViewResult conduction = RunAnalyticView(input, state, kNeverCancel);
    for (int m = 0; m < kEquationsCurveCount; ++m) {
        const double x = state.CurvePositions[static_cast<std::size_t>(m)];
        const AnalyticCurve& w = wave.curves[static_cast<std::size_t>(m)];
        const AnalyticCurve& c = conduction.curves[static_cast<std::size_t>(m)];
        EXPECT_EQ(w.label, x);
        EXPECT_EQ(c.label, x);
        // The wave curves start at t = 0 with u = φ(x); the conduction curves at t = dt.
        ASSERT_EQ(w.x.size(), 200u);
        EXPECT_EQ(w.x.front(), 0.0);
        EXPECT_EQ(w.y.front(), InitialTrapezoid({0.119, 0.1}, -0.025, 0.025, 0, 0, x));
        ASSERT_EQ(c.x.size(), 199u);
        EXPECT_EQ(c.x.front(), 0.1 / 200);
        AnalyticSetup setup;
        setup.initial = IntegrandKind::DiffusionTrapezoid;
        for (std::size_t i = 0; i < c.x.size(); i += 41) EXPECT_EQ(c.y[i], ConductionValue(setup, x, c.x[i]));
    }
}

TEST(AnalyticView, ConductionTitlesExtremesAndAnEmptyRegion)
{
    EquationsPageState state;
    AnalyticViewInput input;
    input.equation = 0;
    const AnalyticViewResult conduction = RunAnalyticView(input, state, kNeverCancel);
    EXPECT_EQ(conduction.ActiveInitialFunction, IntegrandKind::DiffusionTrapezoid);
    EXPECT_EQ(conduction.ActiveVelocityFunction, IntegrandKind::None);  // not touched
    for (int m = 0; m < kEquationsCurveCount; ++m)
        EXPECT_EQ(conduction.curves[static_cast<std::size_t>(m)].label,
                  state.DiffusionCurveTimes[static_cast<std::size_t>(m)]);
    // The largest value is the trapezoid's peak at the earliest time, short of 1.
    EXPECT_GT(conduction.vmax, 0.99);
    EXPECT_LE(conduction.vmax, 1.0);
    EXPECT_EQ(conduction.vmin, -0.05);

    // Spreading leaves the conduction curves as they are.
    input.spread = true;
    const AnalyticViewResult spread = RunAnalyticView(input, state, kNeverCancel);
    EXPECT_EQ(spread.curves[4].y, conduction.curves[4].y);

    // No region: 0 everywhere.
    input.region = 0;
    const AnalyticViewResult empty = RunAnalyticView(input, state, kNeverCancel);
    ASSERT_EQ(empty.outcome, PageRunOutcome::Completed);
    for (const AnalyticCurve& curve : empty.curves)
        for (double u : curve.y) EXPECT_EQ(u, 0.0);
    EXPECT_EQ(empty.vmax, 0.0);
    EXPECT_EQ(empty.vmin, -0.05);
}

TEST(AnalyticView, SpreadWaveCurves)
{
    const EquationsPageState state;
    AnalyticViewInput input;
    const AnalyticViewResult plain = RunAnalyticView(input, state, kNeverCancel);
    input.spread = true;
    const AnalyticViewResult spread = RunAnalyticView(input, state, kNeverCancel);
    for (int m = 0; m < kEquationsCurveCount; ++m) {
        const auto& a = plain.curves[static_cast<std::size_t>(m)].y;
        const auto& b = spread.curves[static_cast<std::size_t>(m)].y;
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(b[i], (1 - 0.02 * m) * a[i], 1e-15) << m;
    }
}

TEST(AnalyticView, NoSubintervalsIsAFloatingPointFault)
{
    const EquationsPageState state;
    struct Case {
        int equation, region;
        const char* fault;
        bool titleSet;
    };
    const Case cases[] = {
        {0, 250, "Floating point division by zero", false},  // |2·s0|/0
        {0, 0, "Invalid floating point operation", false},  // 0/0
        {1, 250, "Invalid floating point operation", true},  // the first point is at t = 0
    };
    for (const Case& c : cases) {
        for (const int abscissa : {0, 1}) {
            AnalyticViewInput input;
            input.equation = c.equation;
            input.region = c.region;
            input.abscissa = abscissa;
            input.subintervals = 0;
            const AnalyticViewResult result = RunAnalyticView(input, state, kNeverCancel);
            EXPECT_EQ(result.outcome, PageRunOutcome::Fault);
            EXPECT_EQ(result.fault, c.fault) << c.equation << ' ' << c.region;
            EXPECT_EQ(result.titleSet, c.titleSet);
            for (const AnalyticCurve& curve : result.curves) EXPECT_TRUE(curve.x.empty());
        }
    }
}

TEST(AnalyticView, AFaultKeepsThePointsBeforeIt)
{
    // a = 0 makes the heat kernel divide by zero, at the first point.
    EquationsPageState state;
    state.CoefficientA = 0.0;
    AnalyticViewInput input;
    input.equation = 0;
    const AnalyticViewResult first = RunAnalyticView(input, state, kNeverCancel, 2);
    EXPECT_EQ(first.outcome, PageRunOutcome::Fault);
    EXPECT_EQ(first.fault, "Floating point division by zero");
    EXPECT_TRUE(first.titleSet);
    for (const AnalyticCurve& curve : first.curves) EXPECT_TRUE(curve.x.empty());

    // A negative curve time takes the square root of a negative number at that curve's first
    // point: the curves before it stay complete, with their extremes.
    for (const unsigned threads : {1u, 2u}) {
        state = EquationsPageState{};
        state.DiffusionCurveTimes[3] = -0.01;
        const AnalyticViewResult later = RunAnalyticView(input, state, kNeverCancel, threads);
        EXPECT_EQ(later.fault, "Invalid floating point operation");
        for (std::size_t m = 0; m < 3; ++m) EXPECT_EQ(later.curves[m].y.size(), 200u) << m;
        EXPECT_TRUE(later.curves[3].x.empty());
        EXPECT_TRUE(later.curves[4].x.empty());
        EXPECT_GT(later.vmax, 0.99);
    }
}

TEST(AnalyticView, OtherEquationOrEmptySlotsComputeNothing)
{
    EquationsPageState state;
    AnalyticViewInput input;
    input.equation = -1;
    const AnalyticViewResult none = RunAnalyticView(input, state, kNeverCancel);
    EXPECT_EQ(none.equation, AnalyticEquation::None);
    EXPECT_EQ(none.vmax, 0.0);
    EXPECT_EQ(none.vmin, -0.05);

    // No item selected on the first run: the slot stays empty and no curve is computed.
    input.equation = 1;
    input.initialShape = -1;
    const AnalyticViewResult empty = RunAnalyticView(input, state, kNeverCancel);
    EXPECT_EQ(empty.outcome, PageRunOutcome::Completed);
    EXPECT_EQ(empty.ActiveInitialFunction, IntegrandKind::None);
    for (const AnalyticCurve& curve : empty.curves) EXPECT_TRUE(curve.x.empty());
    // With a slot left by an earlier run, that function is used.
    state.ActiveInitialFunction = IntegrandKind::InitialUnit;
    const AnalyticViewResult kept = RunAnalyticView(input, state, kNeverCancel);
    EXPECT_EQ(kept.ActiveInitialFunction, IntegrandKind::InitialUnit);
    EXPECT_EQ(kept.curves[0].y.size(), 200u);
}

TEST(AnalyticView, ACancelledRunSaysSo)
{
    const std::atomic<bool> cancelled{true};
    const AnalyticViewResult result = RunAnalyticView(AnalyticViewInput{}, EquationsPageState{}, cancelled);
    EXPECT_EQ(result.outcome, PageRunOutcome::Cancelled);
}

}  // namespace
}  // namespace trelok
