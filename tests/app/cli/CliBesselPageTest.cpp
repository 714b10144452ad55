// trelok-cli bessel and zeros, run as separate processes: the page's defaults, the CSV and memo
// formats, the chart file, and status 2 for bad arguments.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CliRun.h"

namespace {

std::vector<double> Fields(const std::string& row)
{
    std::vector<double> fields;
    std::istringstream in(row);
    for (std::string field; std::getline(in, field, ',');) fields.push_back(std::stod(field));
    return fields;
}

TEST(CliBessel, DefaultsGiveTheDefaultPlotAsCsv)
{
    const CliRun run = RunCli({"bessel"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 1u + 1000u);  // the 1001st sample falls past 50 by rounding
    EXPECT_EQ(lines[0], "x,n0,n1");
    EXPECT_EQ(lines[1], "0.01,0.99997500015624996,3.0615787278153705e-19");
    // I_n(ix) = i^n J_n(x): the real parts are J_0 and 0 (DLMF 10.27.6); cyl_bessel_j is the
    // reference. x = 45 is above the threshold, where the expansion is accurate to rounding.
    const std::vector<double> row = Fields(lines[901]);
    ASSERT_EQ(row.size(), 3u);
    EXPECT_NEAR(row[0], 0.01 + 900 * (50 - 0.01) / 1000, 1e-9);
    EXPECT_NEAR(row[1], std::cyl_bessel_j(0.0, row[0]), 1e-13);
    EXPECT_NEAR(row[2], 0.0, 1e-13);
}

TEST(CliBessel, OptionsChooseFamilyOrdersPartAndRange)
{
    const CliRun run =
        RunCli({"bessel", "--family", "0", "--orders", "2,7", "--part", "im", "--from", "1", "--to", "1"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 2u);  // start equal to end: the one sample at start
    EXPECT_EQ(lines[0], "x,n2,n7");
    const std::vector<double> row = Fields(lines[1]);
    ASSERT_EQ(row.size(), 3u);
    EXPECT_EQ(row[0], 1.0);
    EXPECT_NEAR(row[1], 0.0, 1e-16);  // Im J_n(x) is rounding only
    EXPECT_NEAR(row[2], 0.0, 1e-16);

    const CliRun real = RunCli({"bessel", "--family", "0", "--orders", "2", "--from", "1", "--to", "1"});
    ASSERT_EQ(real.status, 0) << real.err;
    EXPECT_NEAR(Fields(Lines(real.out).at(1)).at(1), 0.114903484931900480469646881335,
                1e-15);  // J_2(1), A&S 9.1
}

TEST(CliBessel, WritesTheChartAsAPlaceableMetafile)
{
    const std::string path = testing::TempDir() + "trelok-cli-chart.wmf";
    std::remove(path.c_str());
    const CliRun run = RunCli({"bessel", "--family", "5", "--orders", "0,1,2", "--wmf", path});
    ASSERT_EQ(run.status, 0) << run.err;
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file.good());
    unsigned char header[14] = {};
    file.read(reinterpret_cast<char*>(header), sizeof header);
    EXPECT_EQ(header[0], 0xD7);  // the placeable key 0x9AC6CDD7, little-endian
    EXPECT_EQ(header[1], 0xCD);
    EXPECT_EQ(header[2], 0xC6);
    EXPECT_EQ(header[3], 0x9A);
    // The bounding box is the page's chart, 913 by 609, although no window was shown.
    const auto word = [&](int at) { return header[at] | header[at + 1] << 8; };
    EXPECT_EQ(word(6), 0);
    EXPECT_EQ(word(8), 0);
    EXPECT_EQ(word(10), 913);
    EXPECT_EQ(word(12), 609);

    const CliRun missing = RunCli({"bessel", "--wmf", "/nonexistent-folder/chart.wmf"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("Cannot create file /nonexistent-folder/chart.wmf"), std::string::npos)
        << missing.err;
}

TEST(CliZeros, DefaultsListTheMemoOfTheDefaultScan)
{
    const CliRun run = RunCli({"zeros"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    // J5 has 13 zeros below 50 (mpmath besseljzero: j(5,13) = 47.649, j(5,14) = 50.807).
    ASSERT_EQ(lines.size(), 13u * 4u);
    // The first bracket: samples 175 and 176 of the step (50 - 0.01)/10000 around j(5,1).
    EXPECT_EQ(lines[0].rfind("8.768247999999", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("   ---  0.000794325"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1].rfind("8.771484", 0), 0u) << lines[1];  // j(5,1) = 8.771483815959954, A&S 9.5
    EXPECT_NE(lines[1].find("  -- Bess --->  "), std::string::npos);
    EXPECT_NE(lines[1].find("E-8"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2].rfind("8.773246999999", 0), 0u) << lines[2];
    EXPECT_EQ(lines[3], "  -------------  ");
}

TEST(CliZeros, DerivativeAndHalfOrder)
{
    const CliRun derivative = RunCli({"zeros", "--derivative", "--to", "10"});
    ASSERT_EQ(derivative.status, 0) << derivative.err;
    const std::vector<std::string> lines = Lines(derivative.out);
    ASSERT_EQ(lines.size(), 4u);  // j'(5,1) = 6.4156, j'(5,2) = 10.5199
    EXPECT_EQ(lines[1].rfind("6.41561", 0), 0u) << lines[1];  // mpmath besseljzero(5, 1, 1)

    // J_(1/2)(x) = sqrt(2/(pi x)) sin x: zeros at k pi, also above the threshold.
    const CliRun half = RunCli({"zeros", "--order", "+0,5", "--from", "30", "--to", "40"});
    ASSERT_EQ(half.status, 0) << half.err;
    const std::vector<std::string> halfLines = Lines(half.out);
    ASSERT_EQ(halfLines.size(), 3u * 4u);  // 10 pi, 11 pi, 12 pi
    EXPECT_EQ(halfLines[1].rfind("31.41592", 0), 0u) << halfLines[1];
}

TEST(CliZeros, FaultsAndBadArguments)
{
    const CliRun zeroSteps = RunCli({"zeros", "--steps", "0"});
    EXPECT_EQ(zeroSteps.status, 1);
    EXPECT_EQ(zeroSteps.out, "");
    EXPECT_EQ(zeroSteps.err, "trelok-cli: Floating point division by zero\n");

    const struct {
        std::initializer_list<std::string> args;
    } bad[] = {
        {{"zeros", "--order", "five"}},   {{"zeros", "--steps"}},          {{"zeros", "extra"}},
        {{"bessel", "--family", "6"}},    {{"bessel", "--family", "1.5"}}, {{"bessel", "--orders", "0,8"}},
        {{"bessel", "--orders", "0,,1"}}, {{"bessel", "--part", "real"}},  {{"bessel", "--to", "5O"}},
    };
    for (const auto& c : bad) {
        const CliRun run = RunCli(c.args);
        EXPECT_EQ(run.status, 2) << Join(c.args);
        EXPECT_EQ(run.out, "") << Join(c.args);
        EXPECT_EQ(run.err.rfind("trelok-cli: ", 0), 0u) << Join(c.args) << ": " << run.err;
        EXPECT_NE(run.err.find("usage: trelok-cli"), std::string::npos) << Join(c.args);
    }
}

}  // namespace
