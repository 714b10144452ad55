#pragma once
// Carries out the independent units of work of a field-picture run (the points of a curve set,
// the rows of a map) on a few threads. Internal to the field-picture pages.
//
// Units are handed out in chunks of increasing index; a thread finishes every chunk it has taken
// unless one of its own units faults, and no chunk is taken once the run is cancelled or a fault
// is seen at an earlier unit. So the units carried out always form a prefix, up to the first
// fault, whatever the timing: the outcome equals that of a sequential run.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "runs/VectorState.h"

namespace trelok::detail {

inline constexpr std::size_t kNoUnit = std::numeric_limits<std::size_t>::max();

struct UnitsOutcome {
    // Units [0, completed) are done; the faulting unit, if any, is not.
    std::size_t completed = 0;
    std::size_t faultUnit = kNoUnit;
    std::string fault;
    bool cancelled = false;
};

// work(i) carries out unit i and returns the message of the floating-point fault it raised, or an
// empty string. `done` grows by the size of every finished chunk.
template <class Work>
UnitsOutcome RunUnits(std::size_t count, std::size_t chunkSize, unsigned threads,
                      const std::atomic<bool>& cancel, std::atomic<std::size_t>& done, const Work& work)
{
    const std::size_t chunks = (count + chunkSize - 1) / chunkSize;
    std::atomic<std::size_t> nextChunk{0};
    std::atomic<std::size_t> faultLimit{kNoUnit};
    struct Fault {
        std::size_t unit = kNoUnit;
        std::string message;
    };

    auto worker = [&](Fault& own) {
        ClearUpperVectorState();
        for (;;) {
            if (cancel.load(std::memory_order_relaxed)) return;
            const std::size_t chunk = nextChunk.fetch_add(1);
            if (chunk >= chunks) return;
            const std::size_t begin = chunk * chunkSize;
            if (begin >= faultLimit.load()) return;
            const std::size_t end = std::min(count, begin + chunkSize);
            for (std::size_t i = begin; i < end; ++i) {
                std::string message = work(i);
                if (!message.empty()) {
                    own = {i, std::move(message)};
                    std::size_t limit = faultLimit.load();
                    while (i < limit && !faultLimit.compare_exchange_weak(limit, i)) { }
                    return;
                }
            }
            done.fetch_add(end - begin, std::memory_order_relaxed);
        }
    };

    const unsigned helpers = threads > 1 ? threads - 1 : 0;
    std::vector<Fault> faults(helpers + 1);
    std::vector<std::thread> pool;
    pool.reserve(helpers);
    for (unsigned t = 0; t < helpers; ++t) pool.emplace_back(worker, std::ref(faults[t + 1]));
    worker(faults[0]);
    for (auto& thread : pool) thread.join();

    UnitsOutcome outcome;
    // Every chunk taken was finished, so the chunks taken form the finished prefix.
    outcome.completed = std::min(count, std::min(nextChunk.load(), chunks) * chunkSize);
    for (Fault& fault : faults) {
        if (fault.unit < outcome.faultUnit) {
            outcome.faultUnit = fault.unit;
            outcome.fault = std::move(fault.message);
        }
    }
    outcome.completed = std::min(outcome.completed, outcome.faultUnit);
    outcome.cancelled = outcome.faultUnit == kNoUnit && outcome.completed < count;
    return outcome;
}

}  // namespace trelok::detail
