#include "widgets/chart/ChartData.h"

#include <algorithm>
#include <cmath>

namespace trelok {

namespace {

// The quantiles are taken over at most about this many points, evenly strided: enough for the
// 1st and 99th percentile of any curve, and quick over the ten million points a series may hold.
constexpr std::size_t kQuantileSamples = std::size_t{1} << 21;

}  // namespace

ChartSeries::ChartSeries(ChartData& data, int index, const SeriesLook& look)
    : data_(data),
      index_(index),
      look_(look)
{
}

void ChartSeries::clear()
{
    points_.clear();
    ++revision_;
    emit data_.seriesCleared(index_);
}

void ChartSeries::addPoint(double x, double y)
{
    points_.add(&x, &y, 1);
    ++revision_;
    emit data_.pointsChanged(index_);
}

void ChartSeries::addPoints(const std::vector<double>& xs, const std::vector<double>& ys)
{
    const std::size_t n = std::min(xs.size(), ys.size());
    if (n == 0) return;
    points_.add(xs.data(), ys.data(), n);
    ++revision_;
    emit data_.pointsChanged(index_);
}

void ChartSeries::reserve(std::size_t count) { points_.reserve(count); }

void ChartSeries::setPointLimit(std::size_t limit)
{
    if (points_.pointsAdded() == 0) points_ = SeriesPoints(limit);
}

void ChartSeries::setTitle(const QString& title)
{
    look_.title = title;
    emit data_.lookChanged(index_);
}

void ChartSeries::setShowInLegend(bool show)
{
    look_.showInLegend = show;
    emit data_.lookChanged(index_);
}

ChartData::ChartData(QObject* parent)
    : QObject(parent)
{
}

ChartData::~ChartData() = default;

ChartSeries& ChartData::addSeries(const SeriesLook& look)
{
    series_.push_back(std::make_unique<ChartSeries>(*this, seriesCount(), look));
    emit seriesAdded(seriesCount() - 1);
    return *series_.back();
}

std::optional<ChartBounds> ChartData::bounds() const
{
    std::optional<ChartBounds> all;
    for (const auto& s : series_) {
        const std::optional<ChartBounds> b = s->points().bounds();
        if (!b) continue;
        if (!all) {
            all = b;
            continue;
        }
        all->left = std::min(all->left, b->left);
        all->right = std::max(all->right, b->right);
        all->bottom = std::min(all->bottom, b->bottom);
        all->top = std::max(all->top, b->top);
    }
    return all;
}

std::optional<ChartData::YRange> ChartData::yQuantiles(double xLower, double xUpper, double low,
                                                       double high) const
{
    std::size_t total = 0;
    for (const auto& s : series_) total += s->points().upperIndex(xUpper) - s->points().lowerIndex(xLower);
    const std::size_t stride = std::max<std::size_t>(1, total / kQuantileSamples);
    std::vector<double> ys;
    for (const auto& s : series_) {
        const SeriesPoints& points = s->points();
        const std::size_t end = points.upperIndex(xUpper);
        for (std::size_t i = points.lowerIndex(xLower); i < end; i += stride)
            if (std::isfinite(points[i].y)) ys.push_back(points[i].y);
    }
    if (ys.empty()) return std::nullopt;
    const auto at = [&](double quantile) {
        const auto rank =
            static_cast<std::size_t>(std::llround(quantile * static_cast<double>(ys.size() - 1)));
        std::nth_element(ys.begin(), ys.begin() + static_cast<std::ptrdiff_t>(rank), ys.end());
        return ys[rank];
    };
    const double lower = at(low);
    return YRange{lower, at(high)};
}

}  // namespace trelok
