#pragma once
// The exit statuses of trelok-cli.

namespace trelok::cli {

// Bad arguments.
inline constexpr int kUsageExitStatus = 2;

// A run stopped by a floating-point fault, a file or standard output that cannot be written, or
// memory that ran out.
inline constexpr int kRunFailedExitStatus = 1;

// A run cancelled by Ctrl+C (128 + SIGINT, as the shell reports a process it ended).
inline constexpr int kInterruptedExitStatus = 130;

}  // namespace trelok::cli
