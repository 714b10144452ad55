#pragma once
// The sequential walk of the samples of a range.
#include <cstddef>
#include <vector>

namespace trelok {

// x = start, then x = x + step (the sum formed in extended precision and rounded to double) as
// long as x ≤ end. The walk also ends when the step does not advance x (a zero step, or a step
// below half an ulp of x), after the sample at that x.
class SampleWalk {
public:
    SampleWalk(double start, double end, double step)
        : x_(start),
          end_(end),
          step_(step)
    {
    }

    // Replaces xs by the next samples, at most `limit` of them; empty when the walk has ended.
    void Next(std::vector<double>& xs, std::size_t limit)
    {
        xs.clear();
        while (xs.size() < limit && !done_ && x_ <= end_) {
            xs.push_back(x_);
            const double next = static_cast<double>(static_cast<long double>(x_) + step_);
            if (!(next > x_)) done_ = true;
            x_ = next;
        }
    }

private:
    double x_;
    double end_;
    double step_;
    bool done_ = false;
};

}  // namespace trelok
