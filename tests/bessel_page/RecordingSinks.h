#pragma once
// Sinks that keep everything a run delivers, for the Bessel page's tests and benchmarks.
#include "bessel_page/FamilyPlot.h"
#include "bessel_page/ZeroScan.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <vector>

namespace trelok::testing {

struct RecordedSeries {
    std::vector<double> x, y;
    std::size_t deliveries = 0;
};

class RecordingPlotSink : public FamilyPlotSink {
public:
    std::array<RecordedSeries, kPlotOrderCount> series;
    std::vector<double> progress;
    bool lengthsMatched = true;

    void AddPoints(int order, std::vector<double> x, std::vector<double> y) override
    {
        lengthsMatched = lengthsMatched && x.size() == y.size() && !x.empty();
        RecordedSeries& s = series.at(static_cast<std::size_t>(order));
        s.x.insert(s.x.end(), x.begin(), x.end());
        s.y.insert(s.y.end(), y.begin(), y.end());
        ++s.deliveries;
    }
    void Progress(double x) override { progress.push_back(x); }
};

class RecordingScanSink : public ZeroScanSink {
public:
    std::vector<double> x, y;
    std::vector<ZeroBracket> zeros;
    std::vector<double> progress;
    // The number of samples delivered when each bracket arrived.
    std::vector<std::size_t> samplesAtZero;
    bool lengthsMatched = true;
    // Set by the sink itself once this many samples have arrived (0: never).
    std::size_t cancelAfter = 0;
    std::atomic<bool> cancel{false};

    void AddPoints(std::vector<double> xs, std::vector<double> ys) override
    {
        lengthsMatched = lengthsMatched && xs.size() == ys.size() && !xs.empty();
        x.insert(x.end(), xs.begin(), xs.end());
        y.insert(y.end(), ys.begin(), ys.end());
        if (cancelAfter != 0 && x.size() >= cancelAfter) cancel = true;
    }
    void AddZero(const ZeroBracket& zero) override
    {
        zeros.push_back(zero);
        samplesAtZero.push_back(x.size());
    }
    void Progress(double at) override { progress.push_back(at); }
};

}  // namespace trelok::testing
