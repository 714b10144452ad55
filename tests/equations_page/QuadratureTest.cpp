// The six fixed-node rules on one interval. Expected values are closed forms: ∫ x^k dx over
// [a, b] = (b^(k+1) − a^(k+1))/(k + 1); the degrees of exactness are those of Gauss-Legendre with
// n nodes (2n − 1) and of Chebyshev's equal-weight rules (n + 1 for even n, n for odd n;
// A&S 25.4.43). The tolerances follow the decimals the tables are stored with.
#include "equations_page/Quadrature.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

namespace trelok {
namespace {

struct RuleCase {
    QuadratureMethod method;
    std::size_t nodes;
    int exactDegree;
    double tolerance;  // from the stored decimals of the table
};

const RuleCase kRules[] = {
    {0, 8, 15, 2e-7},   {1, 10, 19, 1e-13}, {2, 10, 19, 1e-13},
    {3, 15, 29, 1e-13}, {4, 6, 7, 2e-6},    {5, 7, 7, 2e-6},
};

double PowerIntegral(int k, double a, double b)
{
    return (std::pow(b, k + 1) - std::pow(a, k + 1)) / (k + 1);
}

TEST(QuadratureRules, TablesAreSymmetricAscendingAndWeighTwo)
{
    for (const RuleCase& rule : kRules) {
        const QuadratureRule tables = QuadratureRuleOf(rule.method);
        ASSERT_EQ(tables.nodes.size(), rule.nodes) << "rule " << rule.method;
        ASSERT_EQ(tables.weights.size(), rule.nodes) << "rule " << rule.method;
        EXPECT_NEAR(std::accumulate(tables.weights.begin(), tables.weights.end(), 0.0), 2.0, 1e-14)
            << "rule " << rule.method;
        for (std::size_t i = 0; i < rule.nodes; ++i) {
            const std::size_t mirror = rule.nodes - 1 - i;
            EXPECT_EQ(tables.nodes[i], -tables.nodes[mirror]) << "rule " << rule.method << " node " << i;
            EXPECT_EQ(tables.weights[i], tables.weights[mirror]) << "rule " << rule.method << " weight " << i;
            if (i > 0) {
                EXPECT_LT(tables.nodes[i - 1], tables.nodes[i]) << "rule " << rule.method;
            }
        }
    }
    // The item texts keep their larger counts; item 2 has its own copy of the 10-node table.
    EXPECT_STREQ(kQuadratureMethodTexts[2], "Gauss  20 - points");
    EXPECT_STREQ(kQuadratureMethodTexts[5], "Czebyszev 14 - points");
    const QuadratureRule item1 = QuadratureRuleOf(1), item2 = QuadratureRuleOf(2);
    EXPECT_NE(item1.nodes.data(), item2.nodes.data());
    EXPECT_TRUE(std::equal(item1.nodes.begin(), item1.nodes.end(), item2.nodes.begin()));
    EXPECT_TRUE(std::equal(item1.weights.begin(), item1.weights.end(), item2.weights.begin()));
    EXPECT_TRUE(QuadratureRuleOf(-1).nodes.empty());
    EXPECT_TRUE(QuadratureRuleOf(6).nodes.empty());
}

TEST(IntegrateInterval, ExactForPolynomialsUpToTheRulesDegree)
{
    const double intervals[][2] = {{-1.0, 1.0}, {0.3, 1.7}, {-0.05, 0.02}};
    for (const RuleCase& rule : kRules) {
        for (const auto& interval : intervals) {
            for (int k = 0; k <= rule.exactDegree; ++k) {
                const auto power = [k](double, double, double, double, double xi) { return std::pow(xi, k); };
                const double expected = PowerIntegral(k, interval[0], interval[1]);
                const double scale = std::max(1.0, std::fabs(expected));
                EXPECT_NEAR(IntegrateInterval(power, 0, 0, rule.method, interval[0], interval[1], 0, 0),
                            expected, rule.tolerance * scale)
                    << "rule " << rule.method << ", x^" << k << " on [" << interval[0] << ", " << interval[1]
                    << "]";
            }
        }
    }
}

TEST(IntegrateInterval, NotExactBeyondTheDegree)
{
    // One degree further each rule errs visibly: this tells the 10-node table from the 15-node
    // one, and the 6-node Chebyshev rule from the 7-node one, on x^(degree + 1) (even).
    for (const RuleCase& rule : kRules) {
        const int k = rule.exactDegree + 1;
        const auto power = [k](double, double, double, double, double xi) { return std::pow(xi, k); };
        const double error =
            std::fabs(IntegrateInterval(power, 0, 0, rule.method, -1, 1, 0, 0) - 2.0 / (k + 1));
        EXPECT_GT(error, 100 * rule.tolerance) << "rule " << rule.method << ", x^" << k;
    }
}

TEST(IntegrateInterval, StatedEdgeCases)
{
    const auto one = [](double, double, double, double, double) { return 1.0; };
    const auto square = [](double, double, double, double, double xi) { return xi * xi; };
    const auto wiggle = [](double, double, double, double, double xi) {
        return std::exp(xi) * std::sin(7 * xi);
    };
    for (const RuleCase& rule : kRules) {
        const QuadratureMethod m = rule.method;
        EXPECT_NEAR(IntegrateInterval(one, 0, 0, m, 0, 1, 0, 0), 1.0, 1e-14) << "rule " << m;
        EXPECT_NEAR(IntegrateInterval(square, 0, 0, m, -1, 1, 0, 0), 2.0 / 3, m >= 4 ? 1e-6 : 1e-7)
            << "rule " << m;
        // Reversed ends change the sign (the same terms, summed in the opposite order); equal
        // ends give 0.
        const double forward = IntegrateInterval(wiggle, 0, 0, m, -0.4, 0.9, 0, 0);
        EXPECT_NEAR(IntegrateInterval(wiggle, 0, 0, m, 0.9, -0.4, 0, 0), -forward, 4e-16 * std::fabs(forward))
            << "rule " << m;
        EXPECT_EQ(IntegrateInterval(wiggle, 0, 0, m, 0.25, 0.25, 0, 0), 0.0) << "rule " << m;
    }
    // Item 2 gives item 1's values to the bit.
    for (const auto& f :
         {+[](double, double, double, double, double xi) { return std::exp(xi) * std::sin(7 * xi); },
          +[](double, double, double, double, double xi) { return 1 / (1 + xi * xi); }})
        EXPECT_EQ(IntegrateInterval(f, 0, 0, 2, -0.3, 2.2, 0, 0),
                  IntegrateInterval(f, 0, 0, 1, -0.3, 2.2, 0, 0));
}

TEST(IntegrateInterval, CallsTheIntegrandOncePerNodeInAscendingOrder)
{
    struct Call {
        double lo, hi, t, x, xi;
    };
    for (const QuadratureMethod m : {-1, 0, 1, 2, 3, 4, 5, 6}) {
        for (const double b : {2.0, 1.0}) {  // an ordinary interval and one of zero width
            std::vector<Call> calls;
            const auto record = [&calls](double lo, double hi, double t, double x, double xi) {
                calls.push_back({lo, hi, t, x, xi});
                return 1.0;
            };
            const double value = IntegrateInterval(record, -0.25, 0.5, m, 1.0, b, 0.125, -0.0625);
            const QuadratureRule rule = QuadratureRuleOf(m);
            ASSERT_EQ(calls.size(), rule.nodes.size()) << "rule " << m;
            if (calls.empty()) {
                EXPECT_EQ(value, 0.0) << "no rule selected";
            }
            for (std::size_t i = 0; i < calls.size(); ++i) {
                EXPECT_EQ(calls[i].lo, -0.25);
                EXPECT_EQ(calls[i].hi, 0.5);
                EXPECT_EQ(calls[i].t, 0.125);
                EXPECT_EQ(calls[i].x, -0.0625);
                // The node mapped onto [1, b]; [1, 2] is exact in doubles.
                EXPECT_DOUBLE_EQ(calls[i].xi, 1.0 + (b - 1.0) * (rule.nodes[i] + 1) / 2)
                    << "rule " << m << " node " << i;
                if (i > 0 && b > 1.0) {
                    EXPECT_LT(calls[i - 1].xi, calls[i].xi);
                }
            }
        }
    }
}

}  // namespace
}  // namespace trelok
