#include "app/cli/EvalCommand.h"

#include <cstdio>

#include "app/cli/CliArguments.h"
#include "core/Bessel.h"
#include "core/BesselAccurate.h"
#include "core/Gamma.h"

namespace trelok::cli {

const char* const kEvalUsage = "usage: trelok-cli eval I|K|dI|J|Gamma [--order RE,IM] --arg RE,IM [--w "
                               "RE,IM] [--threshold T] [--method accurate|series]";

namespace {

void PrintValue(const Complex& value) { std::printf("%.17g %.17g\n", value.re, value.im); }

// --method accurate (the default) or series, the specified method.
BesselMethod ParseMethod(const std::optional<std::string>& text)
{
    if (!text || *text == "accurate") return BesselMethod::Accurate;
    if (*text == "series") return BesselMethod::Series;
    throw UsageError("--method must be accurate or series, not '" + *text + "'", kEvalUsage);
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
    const BesselMethod method = ParseMethod(arguments.Optional("--method"));

    if (function == "I") {
        PrintValue(BesselI(method, w, nu, z, threshold));
    } else if (function == "K") {
        PrintValue(BesselK(method, w, nu, z, threshold));
    } else if (function == "dI") {
        PrintValue(BesselIDerivative(method, w, nu, z, threshold));
    } else {
        arguments.Forbid("--w", "by J");
        if (z.im != 0) throw UsageError("J takes a real argument: --arg X,0", kEvalUsage);
        PrintValue(BesselJ(method, nu, z, threshold));
    }
    return 0;
}

}  // namespace trelok::cli
