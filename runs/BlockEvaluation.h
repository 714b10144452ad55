#pragma once
// Evaluates the samples of one block on the threads of a pool.
//
// Samples are handed out in chunks of increasing index; a thread that has taken a chunk finishes
// it (unless one of its own samples faults), and no chunk is taken once the run is cancelled or a
// fault is seen at an earlier sample. So the samples evaluated always form a prefix of the block,
// up to the first fault, whatever the timing: the result equals that of a sequential run.
#include "runs/ThreadPool.h"
#include "runs/VectorState.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

namespace trelok {

inline constexpr std::size_t kNoFault = std::numeric_limits<std::size_t>::max();

struct BlockFault {
    std::size_t sample = kNoFault;
    // Which part of the sample faulted (the series index in a plot); 0 where there is one part.
    int part = 0;
    std::string message;
};

struct BlockEvaluation {
    // Samples [0, evaluated) hold their values; the faulting sample, if any, is not counted.
    std::size_t evaluated = 0;
    BlockFault fault;
};

// Small enough to balance the threads at the end of a block (a sample costs microseconds to
// a millisecond) and to notice a cancel within a few milliseconds.
inline constexpr std::size_t kChunkSize = 16;

// How the samples are handed out: chunks of `size` samples; `done`, when given, grows by the
// size of every finished chunk (a progress count that another thread may read at any time).
struct BlockChunking {
    std::size_t size = kChunkSize;
    std::atomic<std::size_t>* done = nullptr;
};

// evaluate(i, fault) computes sample i; it returns false after filling fault.part and
// fault.message when the sample faulted. It checks the fault flags itself (they belong to the
// calling thread), through EvaluateChecked.
template <class Evaluate>
BlockEvaluation EvaluateBlock(std::size_t count, ThreadPool& pool, const std::atomic<bool>& cancel,
                              const Evaluate& evaluate, const BlockChunking& chunking = {})
{
    std::atomic<std::size_t> nextChunk{0};
    std::atomic<std::size_t> faultLimit{kNoFault};
    const std::size_t chunkSize = std::max<std::size_t>(chunking.size, 1);
    const std::size_t chunks = (count + chunkSize - 1) / chunkSize;
    std::vector<BlockFault> faults(pool.threads());

    pool.RunOnAll([&](unsigned thread) {
        // The calling thread may have painted since its last block.
        ClearUpperVectorState();
        BlockFault& own = faults[thread];
        for (;;) {
            if (cancel.load(std::memory_order_relaxed)) return;
            const std::size_t chunk = nextChunk.fetch_add(1);
            if (chunk >= chunks) return;
            const std::size_t begin = chunk * chunkSize;
            if (begin >= faultLimit.load()) return;
            const std::size_t end = std::min(count, begin + chunkSize);
            for (std::size_t i = begin; i < end; ++i) {
                if (!evaluate(i, own)) {
                    own.sample = i;
                    std::size_t limit = faultLimit.load();
                    while (i < limit && !faultLimit.compare_exchange_weak(limit, i)) { }
                    return;
                }
            }
            if (chunking.done != nullptr) chunking.done->fetch_add(end - begin, std::memory_order_relaxed);
        }
    });

    BlockEvaluation result;
    // Every chunk taken was finished, so the chunks taken form the evaluated prefix.
    result.evaluated = std::min(count, std::min(nextChunk.load(), chunks) * chunkSize);
    for (auto& fault : faults)
        if (fault.sample < result.fault.sample) result.fault = std::move(fault);
    result.evaluated = std::min(result.evaluated, result.fault.sample);
    return result;
}

}  // namespace trelok
