// The points of a series: the per-column picture drawn from the pyramid against a brute-force
// walk over the points, and the envelope that a series keeps beyond its limit.
#include "widgets/chart/SeriesPoints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <vector>

namespace {

using trelok::ChartPoint;
using trelok::SeriesPoints;

void add(SeriesPoints& points, const std::vector<double>& xs, const std::vector<double>& ys)
{
    points.add(xs.data(), ys.data(), xs.size());
}

bool inXOrder(const SeriesPoints& points)
{
    for (std::size_t i = 1; i < points.size(); ++i)
        if (points[i].x < points[i - 1].x) return false;
    return true;
}

// Per column of [lo, hi]: first, lowest and highest finite, first non-finite, last point, found
// by walking every point; the set the drawn points of that column must equal.
std::vector<std::set<std::size_t>> bruteForceColumns(const SeriesPoints& points, double lo, double hi,
                                                     int columns)
{
    std::vector<std::set<std::size_t>> expected(static_cast<std::size_t>(columns));
    const double width = (hi - lo) / columns;
    std::vector<std::vector<std::size_t>> members(static_cast<std::size_t>(columns));
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double x = points[i].x;
        if (!(x >= lo && x <= hi)) continue;
        std::size_t column = 0;
        while (column + 1 < static_cast<std::size_t>(columns) && x >= lo + (column + 1) * width) ++column;
        members[column].push_back(i);
    }
    for (std::size_t c = 0; c < members.size(); ++c) {
        const auto& m = members[c];
        if (m.empty()) continue;
        std::size_t lowest = m.size(), highest = m.size(), nonFinite = m.size();
        for (std::size_t k = 0; k < m.size(); ++k) {
            const double y = points[m[k]].y;
            if (!std::isfinite(y)) {
                if (nonFinite == m.size()) nonFinite = k;
                continue;
            }
            if (lowest == m.size() || y < points[m[lowest]].y) lowest = k;
            if (highest == m.size() || y > points[m[highest]].y) highest = k;
        }
        expected[c].insert(m.front());
        expected[c].insert(m.back());
        for (const std::size_t k : {lowest, highest, nonFinite})
            if (k != m.size()) expected[c].insert(m[k]);
    }
    return expected;
}

TEST(SeriesPoints, DrawnColumnsMatchAWalkOverEveryPoint)
{
    // Random x (so columns hold uneven counts), random y with ties and NaN, and points merged
    // into the middle after the pyramid was first built, so that stale nodes would show.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> uniform(0.0, 100.0);
    SeriesPoints points;
    std::vector<double> xs(50'000), ys(50'000);
    for (std::size_t i = 0; i < xs.size(); ++i) {
        xs[i] = uniform(random);
        ys[i] = std::round(uniform(random));  // many ties
        if (i % 997 == 0) ys[i] = std::numeric_limits<double>::quiet_NaN();
    }
    add(points, xs, ys);
    ASSERT_TRUE(inXOrder(points));

    const struct {
        const char* what;
        double lo, hi;
        int columns;
    } views[] = {
        {"whole range", 0.0, 100.0, 37},
        {"a part", 12.5, 61.25, 200},
        {"one column", 40.0, 41.0, 1},
    };
    std::vector<ChartPoint> drawn;
    for (int round = 0; round < 2; ++round) {
        for (const auto& v : views) {
            points.drawPoints(v.lo, v.hi, v.columns, drawn);
            const auto expected = bruteForceColumns(points, v.lo, v.hi, v.columns);
            std::set<std::size_t> expectedAll;
            for (const auto& column : expected) expectedAll.insert(column.begin(), column.end());
            // The drawn points, less the one before and after the view, are exactly these.
            std::vector<ChartPoint> inside;
            for (const ChartPoint& p : drawn)
                if (p.x >= v.lo && p.x <= v.hi) inside.push_back(p);
            ASSERT_EQ(inside.size(), expectedAll.size()) << v.what << ", round " << round;
            std::size_t k = 0;
            for (const std::size_t index : expectedAll) {
                EXPECT_EQ(inside[k].x, points[index].x) << v.what << ", round " << round;
                EXPECT_TRUE(inside[k].y == points[index].y ||
                            (std::isnan(inside[k].y) && std::isnan(points[index].y)))
                    << v.what << ", round " << round;
                ++k;
            }
            if (v.lo > 0.0) {
                EXPECT_LT(drawn.front().x, v.lo) << v.what;
                EXPECT_GT(drawn.back().x, v.hi) << v.what;
            }
        }
        // Points into the middle: the pyramid above them must be rebuilt.
        add(points, {30.0, 30.5, 31.0}, {-1000.0, 1000.0, -999.0});
    }
}

TEST(SeriesPoints, FewPointsAreDrawnAsTheyAre)
{
    SeriesPoints points;
    add(points, {3, 1, 2, std::numeric_limits<double>::quiet_NaN()}, {30, 10, 20, 40});
    std::vector<ChartPoint> drawn;
    points.drawPoints(0.0, 10.0, 100, drawn);
    EXPECT_EQ(drawn, (std::vector<ChartPoint>{{1, 10}, {2, 20}, {3, 30}}));  // NaN x is never in view
    points.drawPoints(1.5, 2.5, 100, drawn);
    EXPECT_EQ(drawn, (std::vector<ChartPoint>{{1, 10}, {2, 20}, {3, 30}}));  // neighbours lead the line on
}

// A long series in order, as the zero scan delivers it, through a small limit.
TEST(SeriesPoints, BeyondTheLimitAnEnvelopeKeepsThePicture)
{
    constexpr std::size_t kLimit = 40'000;
    constexpr std::size_t kPoints = 400'000;
    constexpr std::size_t kBlock = 4096;
    const auto f = [](double x) { return std::sin(x) * std::exp(-0.02 * x); };
    SeriesPoints reduced(kLimit);
    SeriesPoints full(kPoints);
    const double h = 100.0 / kPoints;
    std::size_t spike = 123'457;  // one sample far above the curve, as a fault would give
    std::vector<double> xs, ys;
    for (std::size_t start = 0; start < kPoints; start += kBlock) {
        xs.clear();
        ys.clear();
        for (std::size_t i = start; i < std::min(kPoints, start + kBlock); ++i) {
            xs.push_back(i * h);
            ys.push_back(i == spike ? 50.0 : f(i * h));
        }
        add(reduced, xs, ys);
        add(full, xs, ys);
        ASSERT_LE(reduced.size(), kLimit) << "after " << start + xs.size() << " points";
    }
    EXPECT_TRUE(reduced.reduced());
    EXPECT_FALSE(full.reduced());
    EXPECT_EQ(reduced.pointsAdded(), kPoints);
    EXPECT_TRUE(inXOrder(reduced));
    // The ends, the spike and the extremes stay exactly; bounds count every point.
    EXPECT_EQ(reduced[0], full[0]);
    EXPECT_EQ(reduced[reduced.size() - 1], full[full.size() - 1]);
    EXPECT_NE(std::find(reduced.entries().begin(), reduced.entries().end(), full[spike]),
              reduced.entries().end());
    ASSERT_TRUE(reduced.bounds());
    EXPECT_EQ(reduced.bounds()->top, 50.0);
    EXPECT_EQ(reduced.bounds()->right, full[full.size() - 1].x);

    // Drawn at a screen's width, every column reaches as low and as high as the full series
    // does; only where a cell straddles a column edge may it differ, by the curve's rise over
    // one cell (slope at most 1; cells of at most twice 100 / 1600 here).
    const int columns = 200;
    const double cellBound = 2.0 * 100.0 / (kLimit / 25);
    std::vector<ChartPoint> fromReduced, fromFull;
    reduced.drawPoints(0.0, 100.0, columns, fromReduced);
    full.drawPoints(0.0, 100.0, columns, fromFull);
    const auto columnExtremes = [&](const std::vector<ChartPoint>& drawn) {
        std::vector<std::pair<double, double>> extremes(columns, {INFINITY, -INFINITY});
        for (const ChartPoint& p : drawn) {
            const int c = std::min(columns - 1, static_cast<int>(p.x / (100.0 / columns)));
            extremes[c].first = std::min(extremes[c].first, p.y);
            extremes[c].second = std::max(extremes[c].second, p.y);
        }
        return extremes;
    };
    const auto a = columnExtremes(fromReduced);
    const auto b = columnExtremes(fromFull);
    for (int c = 0; c < columns; ++c) {
        EXPECT_NEAR(a[c].first, b[c].first, cellBound) << "column " << c;
        EXPECT_NEAR(a[c].second, b[c].second, cellBound) << "column " << c;
    }
}

TEST(SeriesPoints, AReducedSeriesTakesPointsInAnyOrder)
{
    SeriesPoints points(100);
    std::vector<double> xs, ys;
    for (int i = 0; i < 1000; ++i) {
        xs.push_back(i);
        ys.push_back(i % 7);
    }
    add(points, xs, ys);
    ASSERT_TRUE(points.reduced());
    add(points, {500.5, -10.0, 2000.0}, {-100.0, 3.0, 4.0});
    add(points, {std::numeric_limits<double>::quiet_NaN()}, {1.0});
    EXPECT_TRUE(inXOrder(points));
    EXPECT_LE(points.size(), 100u);
    EXPECT_EQ(points.pointsAdded(), 1004u);
    EXPECT_EQ(points[0], (ChartPoint{-10.0, 3.0}));
    EXPECT_EQ(points[points.size() - 1], (ChartPoint{2000.0, 4.0}));
    EXPECT_NE(std::find(points.entries().begin(), points.entries().end(), ChartPoint{500.5, -100.0}),
              points.entries().end());

    points.clear();
    EXPECT_FALSE(points.reduced());
    EXPECT_EQ(points.size(), 0u);
    EXPECT_FALSE(points.bounds());
}

}  // namespace
