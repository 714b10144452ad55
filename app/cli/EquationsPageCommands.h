#pragma once
// trelok-cli analytic and fd: the equations page's analytic solutions and finite-difference
// levels for scripts.
#include <string>
#include <vector>

namespace trelok::cli {

extern const char* const kAnalyticUsage;
extern const char* const kFiniteDifferenceUsage;

// The five analytic curves as CSV on standard output, "max=… min=…" on standard error; --wmf
// also writes the chart as the page shows it.
int RunAnalytic(const std::vector<std::string>& args);
// The five plotted levels as CSV on standard output, "K=…" on standard error.
int RunFiniteDifference(const std::vector<std::string>& args);

}  // namespace trelok::cli
