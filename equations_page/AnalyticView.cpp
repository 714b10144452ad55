/*
 * Computes the curves of the conduction or wave solution as composite quadrature sums over a
 * shared, read-only setup. A run first turns the page's settings into steps and half-widths and
 * selects the active functions, then lays the points of all curves end to end in one list. The
 * pool evaluates that list under a floating-point check per point, and the flat values are finally
 * cut back into curves. The setup and the point list must be complete before the pool starts,
 * because its tasks read both through references.
 */
#include "equations_page/AnalyticView.h"

#include "core/FloatingPointFault.h"
#include "runs/BlockEvaluation.h"
#include "runs/ThreadPool.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace trelok {

namespace {

using Extended = long double;

// The composite rule: the sum over k = 0 .. Ns − 1 of the rule over [start + k·h,
// start + (k + 1)·h], with g(lo, hi, x, ξ) the integrand at the point's time.
template <class TimeBoundIntegrand>
double CompositeIntegral(const TimeBoundIntegrand& g, const AnalyticSetup& setup, double lo, double hi,
                         double start, double h, double t, double x)
{
    // The time argument is left unnamed because g is already bound to the point's time.
    const auto integrand = [&g](double l, double u, double, double at, double xi) { return g(l, u, at, xi); };
    double sum = 0.0;
    for (int k = 0; k < setup.subintervals; ++k) {
        // Both ends come from k rather than from a running sum, so the end of one subinterval is
        // the same double as the start of the next: no gap or overlap, and no rounding that grows
        // with k.
        const double a = static_cast<double>(Extended(start) + Extended(k) * h);
        const double b = static_cast<double>(Extended(start) + Extended(k + 1) * h);
        sum = static_cast<double>(Extended(sum) +
                                  IntegrateInterval(integrand, lo, hi, setup.method, a, b, t, x));
    }
    return sum;
}

double ConductionWidth(double s0, int subintervals)
{
    // For s0 = 0.025 and 100 subintervals this gives 0.05/100 = 0.0005. Zero subintervals divide
    // by zero here, which the caller's check turns into a fault.
    return static_cast<double>(std::fabs(2 * Extended(s0)) / subintervals);
}

// The walk of one curve's abscissae: start, then repeated addition of step while ≤ end; it also
// ends when the step no longer advances the value.
std::vector<double> AbscissaWalk(double start, double step, double end)
{
    std::vector<double> values;
    for (double v = start; v <= end;) {
        values.push_back(v);
        const double next = static_cast<double>(Extended(v) + step);
        // Once step is too small to change v after rounding to double, the walk would repeat the
        // same value forever; the negated test also ends it on a NaN.
        if (!(next > v)) break;
        v = next;
    }
    return values;
}

}  // namespace

double ConductionValue(const AnalyticSetup& setup, double x, double t)
{
    // The width is formed again for each point, by the same function that the run checks once
    // before it sets the title.
    const double h = ConductionWidth(setup.s0, setup.subintervals);
    return VisitIntegrandAt(
        setup.initial, setup.values, t,
        [&](const auto& g) { return CompositeIntegral(g, setup, -setup.s0, setup.s0, -setup.s0, h, t, x); },
        0.0);
}

double WaveValue(const AnalyticSetup& setup, double x, double t, int curve, int spread)
{
    constexpr double c = WaveSpeed;
    const double lower = static_cast<double>(Extended(x) - Extended(c) * t);
    // The integration range grows with t: at t = 0 the width is 0 and every subinterval shrinks to
    // the point x.
    const double h = static_cast<double>(std::fabs(2 * Extended(c) * t) / setup.subintervals);
    const double integral = VisitIntegrandAt(
        setup.velocity, setup.values, t,
        [&](const auto& g) { return CompositeIntegral(g, setup, -setup.s1, setup.s1, lower, h, t, x); }, 0.0);
    const auto phi = [&](double xi) {
        return VisitIntegrandAt(
            setup.initial, setup.values, 0.0, [&](const auto& g) { return g(-setup.s0, setup.s0, 0.0, xi); },
            0.0);
    };
    const double ahead = phi(static_cast<double>(Extended(x) + Extended(c) * t));
    const double behind = phi(static_cast<double>(Extended(x) - Extended(c) * t));
    // With spread 1, curve 4 gets (1 − 4·0.02)·0.5 = 0.46; with spread 0 each curve gets the plain
    // 0.5.
    const Extended factor = (1 - Extended(curve * spread) * kSpreadStep) * 0.5;
    return static_cast<double>((ahead + (behind + Extended(integral) / c)) * factor);
}

AnalyticViewResult RunAnalyticView(const AnalyticViewInput& input, const EquationsPageState& state,
                                   const std::atomic<bool>& cancel, unsigned threads, RunProgress* progress)
{
    AnalyticViewResult result;
    // The slots are copied before any return, so a run that stops early hands them back unchanged.
    result.ActiveInitialFunction = state.ActiveInitialFunction;
    result.ActiveVelocityFunction = state.ActiveVelocityFunction;
    result.againstTime = input.abscissa == 0;
    if (input.equation == 0)
        result.equation = AnalyticEquation::Conduction;
    else if (input.equation == 1)
        result.equation = AnalyticEquation::Wave;
    else
        return result;

    AnalyticSetup setup;
    setup.method = input.method;
    setup.subintervals = input.subintervals;
    setup.s0 = RegionHalfWidth(input.region);
    setup.values = state.integrandValues();
    const bool conduction = result.equation == AnalyticEquation::Conduction;

    // dt = |0.1 − 0|/Np and dx = |0.1 − (−0.1)|/Np.
    const Checked<std::pair<double, double>> steps = EvaluateChecked([&] {
        // With 200 points, dt is 0.0005 and dx is 0.001.
        return std::pair{
            static_cast<double>(std::fabs(Extended(kAnalyticTimeEnd) - 0) / input.points),
            static_cast<double>(std::fabs(Extended(kAnalyticPositionEnd) - kAnalyticPositionStart) /
                                input.points)};
    });
    if (conduction) {
        // The subinterval width comes before the title: Ns = 0 stops the run here.
        const Checked<double> h =
            EvaluateChecked([&] { return ConductionWidth(setup.s0, setup.subintervals); });
        if (!steps.ok() || !h.ok()) {
            result.outcome = PageRunOutcome::Fault;
            // When both checks failed, the fault of the steps is the one reported.
            result.fault = steps.ok() ? h.fault : steps.fault;
            return result;
        }
        result.titleSet = true;
        // The choice goes into the result, as state is const; the caller has to store the returned
        // slots for the next run to start from them.
        result.ActiveInitialFunction = SelectInitialFunction(state.ActiveInitialFunction, input.initialShape,
                                                             SelectionColumn::Conduction);
    } else {
        if (!steps.ok()) {
            result.outcome = PageRunOutcome::Fault;
            result.fault = steps.fault;
            return result;
        }
        // No subinterval width is checked in this branch. The wave forms it inside each point, so
        // Ns = 0 faults at the first point evaluated, after the title is set.
        setup.s1 = RegionHalfWidth(input.velocityRegion);
        result.titleSet = true;
        result.ActiveInitialFunction =
            SelectInitialFunction(state.ActiveInitialFunction, input.initialShape, SelectionColumn::Wave);
        result.ActiveVelocityFunction =
            SelectVelocityFunction(state.ActiveVelocityFunction, input.velocityShape);
        setup.velocity = result.ActiveVelocityFunction;
    }
    setup.initial = result.ActiveInitialFunction;

    const auto [dt, dx] = steps.value;
    // A label is the coordinate that stays fixed along a curve: a position against time, otherwise
    // a time.
    const CurveList& labels = result.againstTime ? state.CurvePositions
                              : conduction       ? state.DiffusionCurveTimes
                                                 : state.WaveCurveTimes;

    // The points of all curves in the order the page computes them: curve by curve.
    struct Point {
        int curve;
        double abscissa;
    };
    std::vector<Point> points;
    for (int m = 0; m < kEquationsCurveCount; ++m) {
        auto& curve = result.curves[static_cast<std::size_t>(m)];
        curve.label = labels[static_cast<std::size_t>(m)];
        curve.x = result.againstTime ? AbscissaWalk(conduction ? dt : 0.0, dt, kAnalyticTimeEnd)
                                     : AbscissaWalk(kAnalyticPositionStart, dx, kAnalyticPositionEnd);
        for (double a : curve.x) points.push_back({m, a});
    }
    // An empty slot (no item was ever selected) computes no curve.
    const bool computable =
        setup.initial != IntegrandKind::None && (conduction || setup.velocity != IntegrandKind::None);
    if (!computable) {
        // The abscissae go but the labels stay, and the outcome remains Completed.
        for (auto& curve : result.curves) curve.x.clear();
        return result;
    }

    const int spread = input.spread ? 1 : 0;
    // Sized up front so that each task writes its own element and the order in which threads
    // finish does not matter.
    std::vector<double> values(points.size());
    // Up to two threads; the points evaluated are those before the first fault whatever the timing.
    ThreadPool pool(std::min(threads, 2u));
    if (progress != nullptr) progress->total = points.size();
    BlockChunking chunking;
    chunking.done = progress != nullptr ? &progress->done : nullptr;
    const BlockEvaluation evaluation = EvaluateBlock(
        points.size(), pool, cancel,
        [&](std::size_t i, BlockFault& fault) {
            const Point& p = points[i];
            const double label = labels[static_cast<std::size_t>(p.curve)];
            const double x = result.againstTime ? label : p.abscissa;
            const double t = result.againstTime ? p.abscissa : label;
            const Checked<double> value = EvaluateChecked([&] {
                return conduction ? ConductionValue(setup, x, t) : WaveValue(setup, x, t, p.curve, spread);
            });
            // Stored even when the point faulted; the cut below leaves that value out of the
            // curves.
            values[i] = value.value;
            if (value.ok()) return true;
            fault.message = value.fault;
            return false;
        },
        chunking);
    // Only a cancel stops the walk short of its end without a fault.
    const bool faulted = evaluation.fault.sample != kNoFault;
    const bool cancelled = !faulted && evaluation.evaluated < points.size();

    // Index in the flat list of the current curve's first point.
    std::size_t next = 0;
    for (auto& curve : result.curves) {
        // The inner min keeps the unsigned subtraction from wrapping for curves past the stop.
        // With curves of 201 points and 450 evaluated, the first two keep 201, the third 450 − 402
        // = 48, the rest 0; a cancel then drops the 48 too.
        std::size_t kept =
            std::min(curve.x.size(), evaluation.evaluated - std::min(evaluation.evaluated, next));
        // A cancel keeps the curves finished before it, a fault the points before it.
        if (cancelled && kept < curve.x.size()) kept = 0;
        curve.y.assign(values.begin() + static_cast<std::ptrdiff_t>(next),
                       values.begin() + static_cast<std::ptrdiff_t>(next + kept));
        // Must advance by the full length before the resize below, or later curves would read the
        // wrong values.
        next += curve.x.size();
        curve.x.resize(kept);
        for (double u : curve.y) {
            // Taken over the kept points alone, starting from 0 and −0.05, so a curve that stays
            // within those bounds does not narrow the range.
            if (u > result.vmax) result.vmax = u;
            if (u < result.vmin) result.vmin = u;
        }
    }
    if (faulted) {
        result.outcome = PageRunOutcome::Fault;
        result.fault = evaluation.fault.message;
    } else if (cancelled) {
        result.outcome = PageRunOutcome::Cancelled;
    }
    return result;
}

}  // namespace trelok
