#pragma once
// Evaluates the independent points of a run on one or two threads. Internal to the equations
// page.
//
// Points are handed out in chunks of increasing index; no chunk is taken once the run is
// cancelled or a fault is seen at an earlier point, and a chunk taken is finished up to its own
// first fault. So the points evaluated always include every point before the first fault,
// whatever the timing: the result equals that of a sequential run.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace trelok::detail {

struct PointEvaluation {
    // Points [0, evaluated) hold their values; the faulting point, if any, is not counted.
    std::size_t evaluated = 0;
    std::string fault;  // the first fault's message
    bool cancelled = false;
};

// evaluate(i) computes point i, checking its own fault flags (they belong to the calling thread),
// and returns the fault's message or an empty string.
template <class Evaluate>
PointEvaluation EvaluatePoints(std::size_t count, unsigned threads, const std::atomic<bool>& cancel,
                               const Evaluate& evaluate)
{
    // A point costs microseconds to milliseconds: chunks this small balance the two threads at
    // the end and notice a cancel quickly.
    constexpr std::size_t kChunk = 4;
    std::atomic<std::size_t> nextChunk{0};
    std::atomic<std::size_t> firstFault{count};
    struct Fault {
        std::size_t index;
        std::string message;
    };
    std::vector<Fault> faults(2, Fault{count, {}});

    auto work = [&](Fault& own) {
        while (!cancel.load(std::memory_order_relaxed)) {
            const std::size_t begin = nextChunk.fetch_add(1) * kChunk;
            if (begin >= std::min(count, firstFault.load())) return;
            for (std::size_t i = begin; i < std::min(count, begin + kChunk); ++i) {
                std::string message = evaluate(i);
                if (message.empty()) continue;
                own = {i, std::move(message)};
                std::size_t limit = firstFault.load();
                while (i < limit && !firstFault.compare_exchange_weak(limit, i)) { }
                return;
            }
        }
    };

    std::thread helper;
    if (threads > 1 && count > kChunk) {
        try {
            helper = std::thread(work, std::ref(faults[1]));
        } catch (const std::system_error&) {
            // No second thread to be had: the calling thread does all the points.
        }
    }
    work(faults[0]);
    if (helper.joinable()) helper.join();

    PointEvaluation result;
    const Fault& first = faults[0].index <= faults[1].index ? faults[0] : faults[1];
    result.evaluated = first.index;
    result.fault = first.message;
    // A cancel that stopped the walk before the end, or before the first fault, leaves gaps.
    result.cancelled = cancel.load() && std::min(count, nextChunk.load() * kChunk) < count;
    return result;
}

}  // namespace trelok::detail
