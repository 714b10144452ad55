#pragma once
// The values the equations page shares between its runs: the process-wide values of the main
// module that the page reads (the trapezoid slope, the coefficient a, the three lists of curve
// positions and times) and the two slots of the active functions. The controller keeps one and
// copies it into each run's input; a run returns the slots as it leaves them.
#include "equations_page/Integrands.h"
#include "runs/PageRun.h"

#include <array>

namespace trelok {

// The number of curves of the page (the length of the three lists).
inline constexpr int kEquationsCurveCount = 5;
using CurveList = std::array<double, kEquationsCurveCount>;

// The maximum of the track bars that set the half-widths of the two regions.
inline constexpr int kRegionTrackBarMax = 1000;

// The item indices of the shape lists (initial value and initial velocity).
inline constexpr int kUnitShape = 0;
inline constexpr int kTrapezoidShape = 1;
inline constexpr int kCosineShape = 2;

// The trapezoid slope and the coefficient a, with the working values that the main window's
// constructor gives them, are the integrands' values (IntegrandValues).
struct EquationsPageState : IntegrandValues {
    CurveList CurvePositions = {0, 0.01, 0.02, 0.03, 0.05};  // m, curves against time
    CurveList DiffusionCurveTimes = {0.0000001, 0.001, 0.01, 0.02, 0.03};  // s, conduction against x
    CurveList WaveCurveTimes = {0, 0.01, 0.02, 0.03, 0.05};  // s, wave and finite differences
    // Empty until a run selects them; they keep their last value between runs.
    IntegrandKind ActiveInitialFunction = IntegrandKind::None;
    IntegrandKind ActiveVelocityFunction = IntegrandKind::None;

    IntegrandValues integrandValues() const { return *this; }
};

// The half-width of a region from its track bar: position·0.1/max, in extended precision.
inline double RegionHalfWidth(int trackBarPosition)
{
    return static_cast<double>(static_cast<long double>(trackBarPosition) * 0.1 / kRegionTrackBarMax);
}

}  // namespace trelok
