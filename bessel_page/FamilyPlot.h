#pragma once
// The family plot of the Bessel page: one family of Bessel functions, for any of the whole orders
// 0 to 7, sampled at 1000 equal steps over a range of x, real or imaginary part.
#include "bessel_page/BesselFamilies.h"
#include "core/bessel/Bessel.h"
#include "runs/PageRun.h"

#include <array>
#include <atomic>
#include <vector>

namespace trelok {

inline constexpr int kPlotOrderCount = 8;

struct FamilyPlotInput {
    int family = 1;  // entry of the family list, 0 to 5; any other value plots nothing
    std::array<bool, kPlotOrderCount> orders = {true, true, false, false, false, false, false, false};
    bool imaginaryPart = false;  // plot Im f instead of Re f
    double start = 0.01;
    double end = 50.0;
    double threshold = kDefaultAsymptoticThreshold;  // between the series and the large-argument forms
    BesselMethod method = BesselMethod::Accurate;  // the threshold matters to the series method only
};

// Receives the points of a run as they are computed.
class FamilyPlotSink {
public:
    virtual ~FamilyPlotSink() = default;
    // Points of the series of order `order`, in sample order, following those delivered before.
    // Only checked orders receive points; x and y have the same, non-zero, length.
    virtual void AddPoints(int order, std::vector<double> x, std::vector<double> y) = 0;
    // The last x delivered; called once per block.
    virtual void Progress(double x) { (void)x; }
};

// The samples are start, start + step, ... with step = (end − start)/1000 formed in extended
// precision, each next x the extended sum rounded to double, as long as x ≤ end; the walk also
// ends once the step no longer advances x (start equal to end gives the one sample at start).
// At each sample the checked orders are evaluated in increasing order. A floating-point fault
// stops the run: the orders before the faulting one keep their point at that sample.
PageRunResult RunFamilyPlot(const FamilyPlotInput& input, FamilyPlotSink& sink,
                            const std::atomic<bool>& cancel, const PageRunOptions& options = {});

// The same run with the family given as a function (input.family is not read); nullptr plots
// nothing.
PageRunResult RunFamilyPlot(BesselFamilyFunction family, const FamilyPlotInput& input, FamilyPlotSink& sink,
                            const std::atomic<bool>& cancel, const PageRunOptions& options = {});

}  // namespace trelok
