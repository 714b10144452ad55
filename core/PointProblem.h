#pragma once
// Why a function has no good value at a point, in the words the user reads (the command-line
// tool's eval and the Python module say the same).
#include <cmath>
#include <cstdio>
#include <string>

#include "core/Complex.h"
#include "core/FloatingPointFault.h"

namespace trelok {

// Why a value computed under EvaluateChecked is no good value, or an empty text for a good one: a
// part beyond the double range is an overflow (the raised fault, "Floating point overflow" when
// none was), a NaN part the text outside() gives (why the point lies outside a function's domain,
// nullptr when it does not) or else the raised fault ("Invalid floating point operation" when none
// was). A finite value is good whatever flag an intermediate raised.
template <class Outside> std::string ValueProblem(const Checked<Complex>& value, Outside&& outside)
{
    const Complex& v = value.value;
    if (std::isinf(v.real()) || std::isinf(v.imag()))
        return value.ok() ? "Floating point overflow" : value.fault;
    if (std::isnan(v.real()) || std::isnan(v.imag())) {
        if (const char* text = outside()) return text;
        return value.ok() ? "Invalid floating point operation" : value.fault;
    }
    return {};
}

// The poles of Gamma, z = 0, -1, -2, ...: "Gamma has a pole at -2", or an empty text elsewhere.
// Neither Gamma tests for them (the six-term form's rounded sin(pi z) gives a large finite value
// there), so a point is checked before it is evaluated.
inline std::string GammaPoleText(const Complex& z)
{
    if (z.imag() != 0 || z.real() > 0 || z.real() != std::trunc(z.real())) return {};
    char text[64];
    std::snprintf(text, sizeof text, "Gamma has a pole at %.17g", z.real() == 0 ? 0.0 : z.real());
    return text;
}

}  // namespace trelok
