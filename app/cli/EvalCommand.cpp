#include "app/cli/EvalCommand.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "app/cli/CliArguments.h"
#include "core/FloatingPointFault.h"
#include "core/Gamma.h"
#include "core/bessel/Bessel.h"
#include "core/bessel/BesselAccurate.h"

namespace trelok::cli {

const char* const kEvalUsage = "usage: trelok-cli eval I|K|dI|J|Gamma [--order RE,IM] --arg RE,IM [--w "
                               "RE,IM] [--threshold T] [--method accurate|series]";

namespace {

void PrintValue(const Complex& value) { std::printf("%.17g %.17g\n", value.re, value.im); }

// Exit status of a value that cannot be computed or lies beyond the range of doubles.
constexpr int kNoValueExitStatus = 1;

// A value that cannot be computed (a part NaN) prints nothing and says why, as the window's
// floating-point messages do; a part beyond the range of doubles prints as inf, with the
// message; a value that underflowed prints as 0.
int ReportValue(const Checked<Complex>& value)
{
    const Complex& v = value.value;
    if (std::isnan(v.re) || std::isnan(v.im)) {
        const std::string message = value.ok() ? "Invalid floating point operation" : value.fault;
        std::fprintf(stderr, "trelok-cli: %s\n", message.c_str());
        return kNoValueExitStatus;
    }
    PrintValue(v);
    if (std::isinf(v.re) || std::isinf(v.im)) {
        std::fprintf(stderr, "trelok-cli: %s\n",
                     value.ok() ? "Floating point overflow" : value.fault.c_str());
        return kNoValueExitStatus;
    }
    return 0;
}

}  // namespace

int RunEval(const std::vector<std::string>& args)
{
    const Arguments arguments(args, {"--order", "--arg", "--w", "--threshold", "--method"}, kEvalUsage);
    const std::vector<std::string>& words = arguments.positional();
    if (words.empty()) throw UsageError("eval needs a function: I, K, dI, J or Gamma", kEvalUsage);
    if (words.size() > 1) throw UsageError("unexpected argument '" + words[1] + "'", kEvalUsage);
    const std::string& function = words[0];
    const bool isBessel = function == "I" || function == "K" || function == "dI" || function == "J";
    if (!isBessel && function != "Gamma") throw UsageError("unknown function '" + function + "'", kEvalUsage);

    if (function == "Gamma") {
        arguments.Forbid("--order", "by Gamma");
        arguments.Forbid("--w", "by Gamma");
        arguments.Forbid("--threshold", "by Gamma");
        arguments.Forbid("--method", "by Gamma");
        PrintValue(ComplexGamma(ParseComplexPair(arguments.Required("--arg"), "--arg", kEvalUsage)));
        return 0;
    }

    const Complex nu = ParseComplexPair(arguments.Required("--order"), "--order", kEvalUsage);
    const Complex z = ParseComplexPair(arguments.Required("--arg"), "--arg", kEvalUsage);
    const std::optional<std::string> wText = arguments.Optional("--w");
    const Complex w = wText ? ParseComplexPair(*wText, "--w", kEvalUsage) : ComplexZero;
    const std::optional<std::string> thresholdText = arguments.Optional("--threshold");
    const double threshold =
        thresholdText ? ParseNumber(*thresholdText, "--threshold", kEvalUsage) : kDefaultAsymptoticThreshold;
    const BesselMethod method = arguments.Method();

    if (function == "J") {
        arguments.Forbid("--w", "by J");
        if (z.im != 0) throw UsageError("J takes a real argument: --arg X,0", kEvalUsage);
    }
    const Checked<Complex> value = EvaluateChecked([&] {
        if (function == "I") return BesselI(method, w, nu, z, threshold);
        if (function == "K") return BesselK(method, w, nu, z, threshold);
        if (function == "dI") return BesselIDerivative(method, w, nu, z, threshold);
        return BesselJ(method, nu, z, threshold);
    });
    return ReportValue(value);
}

}  // namespace trelok::cli
