#pragma once
// trelok-cli eval: one value of a Bessel function or of Gamma.
#include <string>
#include <vector>

namespace trelok::cli {

extern const char* const kEvalUsage;

// args: the words after "eval". Prints "RE IM" to standard output; returns the exit status.
// Throws UsageError for bad arguments.
int RunEval(const std::vector<std::string>& args);

}  // namespace trelok::cli
