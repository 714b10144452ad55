#pragma once
// Floating-point faults of a computation: invalid operation, division by zero and overflow.
//
// The numerical code runs with the IEEE exceptions masked and checks nothing itself. A long
// computation clears the sticky flags of its thread before a unit of work (a sample, a row, a
// time level) and checks them afterwards; a raised flag becomes a FloatingPointFault carrying
// the message the user sees. Underflow, denormals and inexact results are not faults.
#include <cfenv>
#include <stdexcept>
#include <string>

namespace trelok {

class FloatingPointFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr int kFaultFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

inline void ClearFloatingPointFaults() { std::feclearexcept(kFaultFlags); }

// The message of the fault raised since the last clear, or an empty string.
// Division by zero and overflow produce infinities that usually lead to an invalid operation
// later in the same unit of work, so when several flags are up the earlier kinds are named.
inline std::string PendingFloatingPointFault()
{
    const int raised = std::fetestexcept(kFaultFlags);
    if (raised & FE_DIVBYZERO) return "Floating point division by zero";
    if (raised & FE_OVERFLOW) return "Floating point overflow";
    if (raised & FE_INVALID) return "Invalid floating point operation";
    return {};
}

// Throws the pending fault, if any, and clears the flags either way.
inline void ThrowPendingFloatingPointFault()
{
    std::string message = PendingFloatingPointFault();
    ClearFloatingPointFaults();
    if (!message.empty()) throw FloatingPointFault(message);
}

} // namespace trelok
