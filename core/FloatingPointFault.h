#pragma once
// Floating-point faults of a computation: invalid operation, division by zero and overflow.
//
// The one error convention of the numerical code:
// - a function of core returns its value with the IEEE exceptions masked; a value that does not
//   exist is NaN with the invalid-operation flag raised, one beyond the double range an infinity
//   with the overflow flag, one below it 0 without a fault (WithFlagsOfValue makes the flags of a
//   function follow its value, whatever its intermediate steps raised);
// - inside a function, a method that cannot reach its accuracy at a point says so by returning
//   false, and the next method is tried: that is a choice of method, not an error;
// - a computation checks one unit of work at a time (a sample, a row, a time level) through
//   EvaluateChecked: it clears the sticky flags of the calling thread, computes, and reads the
//   flags into Checked<T>, whose message is what the user sees; a page run ends with
//   PageRunOutcome::Fault and that message (runs/PageRun.h).
// Underflow, denormals and inexact results are not faults.
#include <cfenv>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace trelok {

inline constexpr int kFaultFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

namespace detail {

// The flags among mask that are raised on the calling thread: std::fetestexcept, read on x86-64
// directly from the SSE and x87 status registers (whose bits are the FE_ values), which costs a
// few instructions instead of a library call.
inline int RaisedFlags(int mask)
{
#if defined(__x86_64__) && defined(__GNUC__)
    unsigned short x87;
    asm volatile("fnstsw %0" : "=am"(x87));
    return static_cast<int>((__builtin_ia32_stmxcsr() | x87) & static_cast<unsigned>(mask));
#else
    return std::fetestexcept(mask);
#endif
}

}  // namespace detail

// Clears the fault flags of the calling thread (the library call only when one is raised: it
// costs as much as a short evaluation).
inline void ClearFloatingPointFaults()
{
    if (detail::RaisedFlags(kFaultFlags) != 0) std::feclearexcept(kFaultFlags);
}

// The message of the fault raised since the last clear, or an empty string.
// Division by zero and overflow produce infinities that usually lead to an invalid operation
// later in the same unit of work, so when several flags are up the earlier kinds are named.
inline std::string PendingFloatingPointFault()
{
    const int raised = detail::RaisedFlags(kFaultFlags);
    if (raised & FE_DIVBYZERO) return "Floating point division by zero";
    if (raised & FE_OVERFLOW) return "Floating point overflow";
    if (raised & FE_INVALID) return "Invalid floating point operation";
    return {};
}

// The value of one checked unit of work, or the fault it raised.
template <class T> struct Checked {
    T value{};
    // The fault's message; empty when the unit of work raised none.
    std::string fault;

    bool ok() const { return fault.empty(); }
};

namespace detail {

// Makes the compiler treat every object, and the value at `where`, as read and written here.
// GCC does not honour FENV_ACCESS: without the barriers it may compute a value after the flags
// are read, or before they are cleared. The barriers order what passes through memory; a pure
// computation on values held in registers could still in principle move across them, which is
// why a unit of work reads its inputs through references (as the lambdas passed below do).
template <class T> inline void FenceValue(const T& where) { asm volatile("" : : "r"(&where) : "memory"); }

inline void FenceMemory() { asm volatile("" : : : "memory"); }

}  // namespace detail

// Runs compute() between clearing and reading the fault flags of the calling thread, and
// returns its value with the fault it raised, if any. The flags are left clear.
template <class Compute> auto EvaluateChecked(Compute&& compute) -> Checked<decltype(compute())>
{
    using Value = decltype(compute());
    ClearFloatingPointFaults();
    detail::FenceMemory();
    Checked<Value> result{std::forward<Compute>(compute)(), {}};
    detail::FenceValue(result.value);
    result.fault = PendingFloatingPointFault();
    if (!result.fault.empty()) ClearFloatingPointFaults();
    return result;
}

// Runs compute() and leaves the fault flags of the calling thread as its value warrants: a finite
// value raises none (an overflow or invalid operation in a quantity that was rescaled or not
// used, such as a neighbour order beside a representable value, is not a fault), a value with an
// infinite part raises overflow alone (its other part may then be NaN), as does a NaN that an
// overflow led to (its NaN parts become infinities), and any other NaN invalid alone. Flags raised before
// the call stay raised. For functions whose every result is checked for its own range.
template <class Compute> auto WithFlagsOfValue(Compute&& compute) -> decltype(compute())
{
    const int before = detail::RaisedFlags(kFaultFlags);
    detail::FenceMemory();
    auto value = std::forward<Compute>(compute)();
    detail::FenceValue(value);
    const int raised = detail::RaisedFlags(kFaultFlags) & ~before;
    bool nan = std::isnan(value.real()) || std::isnan(value.imag());
    if (nan && (raised & FE_OVERFLOW)) {
        // An overflow that went on into a NaN (infinity minus infinity, infinity times 0): the
        // modulus is beyond the double range, its phase unknown.
        if (std::isnan(value.real())) value.real(std::numeric_limits<double>::infinity());
        if (std::isnan(value.imag())) value.imag(std::numeric_limits<double>::infinity());
        nan = false;
    }
    const bool infinite = std::isinf(value.real()) || std::isinf(value.imag());
    const int wanted = infinite ? FE_OVERFLOW : nan ? FE_INVALID : 0;
    if (raised & ~wanted) std::feclearexcept(raised & ~wanted);
    if (wanted & ~raised & ~before) std::feraiseexcept(wanted);
    return value;
}

}  // namespace trelok
