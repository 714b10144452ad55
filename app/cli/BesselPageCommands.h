#pragma once
// trelok-cli bessel and zeros: the Bessel page's curves and zero list for scripts.
#include <string>
#include <vector>

namespace trelok::cli {

extern const char* const kBesselUsage;
extern const char* const kZerosUsage;

// The curves of one family as CSV on standard output; --wmf also writes the chart.
int RunBessel(const std::vector<std::string>& args);
// The zero list, line for line as the memo shows it, with a decimal point.
int RunZeros(const std::vector<std::string>& args);

}  // namespace trelok::cli
