// trelok-cli eval, run as a separate process: values against references, the output format,
// and exit status 2 with nothing on standard output for bad arguments.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "CliRun.h"
#include "core/bessel/Bessel.h"
#include "core/bessel/BesselAccurate.h"

namespace {

// Parses "RE IM\n".
bool ParseValue(const std::string& text, double& re, double& im)
{
    char newline = 0;
    return std::sscanf(text.c_str(), "%lf %lf%c", &re, &im, &newline) == 3 && newline == '\n' &&
           text.back() == '\n' && text.find('\n') == text.size() - 1;
}

TEST(CliEval, ValuesAgreeWithReferences)
{
    // mpmath 1.3, mp.dps = 30, and A&S Table 6.7 for Gamma(1 + i).
    const struct {
        std::initializer_list<std::string> args;
        double re, im, tolerance;  // tolerance relative to the modulus
    } cases[] = {
        {{"eval", "I", "--order", "0,0", "--arg", "1,0"}, 1.26606587775200833559824462521, 0.0, 1e-15},
        {{"eval", "J", "--order", "0.5,0", "--arg", "40,0"}, 0.0940009623895335775547394872176, 0.0, 1e-13},
        // The accurate method is the default; below the threshold of 30 the series method's
        // J_5(25) keeps about 4e-5 of rounding.
        {{"eval", "J", "--order", "5,0", "--arg", "25,0"}, -0.0660079953984229933920481631065, 0.0, 1e-13},
        {{"eval", "J", "--order", "5,0", "--arg", "25,0", "--method", "series"},
         -0.0660079953984229933920481631065,
         0.0,
         1e-4},
        {{"eval", "J", "--order", "5,0", "--arg", "25,0", "--threshold", "20", "--method", "series"},
         -0.0660079953984229933920481631065,
         0.0,
         1e-13},
        {{"eval", "K", "--order", "0,0", "--arg", "31,0"}, 7.71838265552761538378121093049e-15, 0.0, 1e-14},
        {{"eval", "K", "--order", "0.5,0", "--arg", "1,0"}, 0.461068504447894558439575873876, 0.0, 1e-12},
        {{"eval", "K", "--order", "1,0", "--arg", "0,2"},
         -0.905917209595989617777553704801,
         -0.168126150312430935227704680455,
         1e-14},
        {{"eval", "dI", "--order", "1,0", "--arg", "2,0"}, 1.48426687501740273574607722831, 0.0, 1e-15},
        {{"eval", "I", "--order", "2,0", "--arg", "3,4", "--w", "0.5,0.5"},
         1.6950818005907976087201725588,
         -3.72032410036764700775976697733,
         1e-12},
        // |z| = 30.5 equals the threshold: the series.
        {{"eval", "I", "--order", "0,0", "--arg", "30.5,0", "--threshold", "30.5", "--method", "series"},
         1278062138712.56647469002872936,
         0.0,
         1e-10},
        {{"eval", "Gamma", "--arg", "1,1"}, 0.498015668118356, -0.154949828301811, 1e-10},
        {{"eval", "Gamma", "--arg", "+0.5,0"}, 1.7724538509055160273, 0.0, 1e-13},
    };
    for (const auto& c : cases) {
        const CliRun run = RunCli(c.args);
        double re = 0, im = 0;
        ASSERT_EQ(run.status, 0) << Join(c.args) << "\n" << run.err;
        ASSERT_TRUE(ParseValue(run.out, re, im)) << Join(c.args) << ": '" << run.out << "'";
        EXPECT_LT(std::hypot(re - c.re, im - c.im), c.tolerance * std::hypot(c.re, c.im))
            << Join(c.args) << ": " << run.out;
        EXPECT_EQ(run.err, "") << Join(c.args);
    }
}

// Each part printed with 17 significant digits, so that the printed text gives back the very
// double the library computed.
TEST(CliEval, PrintsBothPartsToTheLastBit)
{
    const CliRun run = RunCli({"eval", "I", "--order", "2.5,1", "--arg", "3,-2"});
    const trelok::Complex expected = trelok::AccurateBesselI({2.5, 1.0}, {3.0, -2.0});
    char text[80];
    std::snprintf(text, sizeof text, "%.17g %.17g\n", expected.re, expected.im);
    EXPECT_EQ(run.out, text);
}

// A single number takes a decimal comma as well: --threshold 30,5 is 30.5, so |z| = 30.5 takes
// the series (which differs from the expansion in the last digits), as with 30.5 and not 30.
TEST(CliEval, ThresholdAcceptsADecimalComma)
{
    const auto withThreshold = [](const std::string& t) {
        return RunCli(
                   {"eval", "I", "--order", "1,0", "--arg", "0,30.5", "--threshold", t, "--method", "series"})
            .out;
    };
    const std::string comma = withThreshold("30,5");
    EXPECT_EQ(comma, withThreshold("30.5"));
    EXPECT_NE(comma, withThreshold("30"));
    EXPECT_NE(comma, "");
}

TEST(CliEval, BadArgumentsExitWithStatusTwoAndNothingOnStandardOutput)
{
    const std::initializer_list<std::string> cases[] = {
        {"bessels"},
        {"eval"},
        {"eval", "Y", "--order", "0,0", "--arg", "1,0"},
        {"eval", "I", "--arg", "1,0"},
        {"eval", "I", "--order", "0,0"},
        {"eval", "I", "--order", "0,0", "--arg", "1"},
        {"eval", "I", "--order", "0,0", "--arg", "1,0,0"},
        {"eval", "I", "--order", "abc", "--arg", "1,0"},
        {"eval", "I", "--order", "0,0", "--arg", "1x,0"},
        {"eval", "I", "--order", "0,0", "--arg", "1,0", "--threshold", "thirty"},
        {"eval", "I", "--order", "0,0", "--arg", "1,0", "--method", "exact"},
        {"eval", "Gamma", "--arg", "1,0", "--method", "series"},
        {"eval", "I", "--order", "0,0", "--arg", "1,0", "--threshold", "1,2,3"},
        {"eval", "I", "--order", "0,0", "--arg", "nan,0"},
        {"eval", "I", "--order", "0,0", "--arg", "1,0", "extra"},
        {"eval", "I", "--order", "0,0", "--arg", "1,0", "--arg", "2,0"},
        {"eval", "I", "--order", "0,0", "--arg", "1,0", "--colour", "red"},
        {"eval", "I", "--order", "0,0", "--arg"},
        {"eval", "Gamma", "--order", "1,0", "--arg", "1,0"},
        {"eval", "J", "--order", "1,0", "--arg", "1,1"},
    };
    for (const auto& args : cases) {
        const CliRun run = RunCli(args);
        EXPECT_EQ(run.status, 2) << Join(args);
        EXPECT_EQ(run.out, "") << Join(args);
        // One line naming the problem, then one usage line.
        EXPECT_EQ(run.err.rfind("trelok-cli: ", 0), 0u) << Join(args) << ": " << run.err;
        const auto firstEnd = run.err.find('\n');
        ASSERT_NE(firstEnd, std::string::npos) << Join(args);
        EXPECT_EQ(run.err.find("usage: ", firstEnd + 1), firstEnd + 1) << Join(args) << ": " << run.err;
        EXPECT_EQ(run.err.find('\n', firstEnd + 1), run.err.size() - 1) << Join(args) << ": " << run.err;
    }
}

// Without a command the tool says so and prints its full usage: every command's line.
TEST(CliEval, WithoutArgumentsPrintsTheFullUsage)
{
    const CliRun run = RunCli({});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("trelok-cli: missing command\n", 0), 0u) << run.err;
    for (const char* command : {"eval", "bessel", "zeros"})
        EXPECT_NE(run.err.find(std::string("usage: trelok-cli ") + command), std::string::npos) << command;
}

}  // namespace
