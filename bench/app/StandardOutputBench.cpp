// Printing many CSV rows through trelok-cli's checked standard output (one buffered system call
// per 64 KiB), against the C library's printf with "%.17g" on the same kind of descriptor.
#include "app/cli/StandardOutput.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kRows = 100000;

// Six numbers per row, as the page commands print them.
double Value(int row, int column) { return (row + 1) * 0.001 + column * 1.0 / 3.0; }

void BM_CheckedOutputRows(benchmark::State& state)
{
    const int fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    trelok::cli::StandardOutput out(fd);
    for (auto _ : state) {
        for (int row = 0; row < kRows; ++row) {
            out.Number(Value(row, 0));
            for (int column = 1; column < 6; ++column) {
                out.Put(',');
                out.Number(Value(row, column));
            }
            out.EndLine();
        }
        out.Flush();
    }
    close(fd);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_CheckedOutputRows)->Unit(benchmark::kMillisecond);

void BM_PrintfRows(benchmark::State& state)
{
    std::FILE* file = std::fopen("/dev/null", "w");
    for (auto _ : state) {
        for (int row = 0; row < kRows; ++row) {
            std::fprintf(file, "%.17g", Value(row, 0));
            for (int column = 1; column < 6; ++column) std::fprintf(file, ",%.17g", Value(row, column));
            std::fputc('\n', file);
        }
        std::fflush(file);
    }
    std::fclose(file);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_PrintfRows)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
