#pragma once
// The block-run driver of a sampled computation: walks the samples a block at a time, evaluates
// each block on the run's threads, and hands the evaluated prefix to the computation, which
// delivers it in sample order. A cancel, a floating-point fault, or the end of the walk ends
// the run.
#include "runs/BlockEvaluation.h"
#include "runs/PageRun.h"
#include "runs/SampleWalk.h"
#include "runs/ThreadPool.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

namespace trelok {

// What a computation delivered of an evaluated block.
struct BlockCommit {
    std::size_t samples = 0;  // the samples delivered, a prefix of the block
    std::string fault;  // the fault that stopped the run at the end of that prefix, if any
};

// prepare(xs) readies the room for a block of samples xs; evaluate(xs, i, fault) computes sample
// i of the block as EvaluateBlock describes; commit(xs, evaluation) delivers the block in sample order and
// says how much of it, and whether a fault stopped it. The computation keeps its own state between blocks.
template <class Prepare, class Evaluate, class Commit>
PageRunResult RunBlocks(SampleWalk walk, const std::atomic<bool>& cancel, const PageRunOptions& options,
                        Prepare&& prepare, const Evaluate& evaluate, Commit&& commit)
{
    PageRunResult result;
    ThreadPool pool(options.threads);
    const std::size_t blockSize = std::max<std::size_t>(1, options.blockSize);
    std::vector<double> xs;
    for (;;) {
        if (cancel.load()) {
            result.outcome = PageRunOutcome::Cancelled;
            return result;
        }
        walk.Next(xs, blockSize);
        if (xs.empty()) return result;
        const std::size_t blockCount = xs.size();
        prepare(xs);
        const BlockEvaluation evaluation =
            EvaluateBlock(blockCount, pool, cancel,
                          [&](std::size_t i, BlockFault& fault) { return evaluate(xs, i, fault); });
        const BlockCommit committed = commit(xs, evaluation);
        result.samples += committed.samples;
        if (!committed.fault.empty()) {
            result.outcome = PageRunOutcome::Fault;
            result.fault = committed.fault;
            return result;
        }
        if (committed.samples < blockCount) {
            result.outcome = PageRunOutcome::Cancelled;
            return result;
        }
    }
}

}  // namespace trelok
