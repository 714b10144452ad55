#include "widgets/chart/SeriesPoints.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace trelok {

namespace {

// Ascending x with NaN after everything, so that sorting and searching stay well defined.
bool xBefore(double a, double b) { return a < b || (!std::isnan(a) && std::isnan(b)); }

bool pointBefore(const ChartPoint& a, const ChartPoint& b) { return xBefore(a.x, b.x); }

// The envelope of a cell needs at most five entries (first, lowest, highest, first non-finite,
// last), so cells of a tenth of the limit keep at most half of it.
constexpr std::size_t kEntriesPerCell = 5;
// An envelope holds at most two fifths of the limit, so that coarsening it (a pass over all its
// entries between two events of the window) stays short; it coarsens to half of that.
constexpr std::size_t envelopeCap(std::size_t limit) { return limit / 5 * 2; }
constexpr std::size_t cellsAfterCoarsening(std::size_t limit)
{
    return envelopeCap(limit) / (2 * kEntriesPerCell);
}

}  // namespace

static_assert(SeriesPoints::kDefaultLimit < std::numeric_limits<std::uint32_t>::max() / 2,
              "the pyramid addresses entries with 32-bit indices");

SeriesPoints::SeriesPoints(std::size_t limit)
    : limit_(std::clamp<std::size_t>(limit, 64, std::numeric_limits<std::uint32_t>::max() / 2))
{
}

void SeriesPoints::clear()
{
    // Gives the memory back: a new run may be much shorter.
    std::vector<ChartPoint>().swap(entries_);
    levels_.clear();
    added_ = 0;
    hasBounds_ = false;
    reduced_ = false;
    origin_ = 0.0;
    cellWidth_ = 1.0;
    inverseCellWidth_ = 1.0;
    tail_ = Tail{};
}

void SeriesPoints::reserve(std::size_t count) { entries_.reserve(std::min(count, limit_)); }

std::optional<ChartBounds> SeriesPoints::bounds() const
{
    if (!hasBounds_) return std::nullopt;
    return bounds_;
}

void SeriesPoints::extendBounds(double x, double y)
{
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    if (!hasBounds_) {
        bounds_ = {x, x, y, y};
        hasBounds_ = true;
        return;
    }
    bounds_.left = std::min(bounds_.left, x);
    bounds_.right = std::max(bounds_.right, x);
    bounds_.bottom = std::min(bounds_.bottom, y);
    bounds_.top = std::max(bounds_.top, y);
}

void SeriesPoints::add(const double* xs, const double* ys, std::size_t count)
{
    if (count == 0) return;
    added_ += count;
    bool sorted = true;
    for (std::size_t i = 0; i < count; ++i) {
        extendBounds(xs[i], ys[i]);
        if (i > 0 && xBefore(xs[i], xs[i - 1])) sorted = false;
    }
    const bool follows = entries_.empty() || !xBefore(xs[0], entries_.back().x);
    if (sorted && follows)
        appendInOrder(xs, ys, count);
    else
        mergeUnordered(xs, ys, count);
}

// Grows the room by doubling while the series is small, then straight to the limit: moving a
// few million points to a larger block (and touching its fresh pages) would stall the window
// for a noticeable moment, while room that is reserved but not yet written costs no memory.
// The room never passes the limit, so that ten million points never briefly hold twenty.
void SeriesPoints::growRoomFor(std::size_t count)
{
    constexpr std::size_t kLargestDoubling = std::size_t{1} << 20;
    const std::size_t needed = entries_.size() + count;
    if (needed <= entries_.capacity()) return;
    const std::size_t doubled = 2 * entries_.capacity();
    entries_.reserve(std::max(needed, doubled <= kLargestDoubling ? doubled : limit_));
}

void SeriesPoints::appendInOrder(const double* xs, const double* ys, std::size_t count)
{
    std::size_t i = 0;
    if (!reduced_) {
        const std::size_t raw = std::min(count, limit_ - std::min(limit_, entries_.size()));
        growRoomFor(raw);
        for (; i < raw; ++i) entries_.push_back({xs[i], ys[i]});
        if (i == count) return;
        reduceAll();
    }
    reopenTail();
    for (; i < count; ++i) appendReduced(xs[i], ys[i]);
    closeTail();
}

void SeriesPoints::mergeUnordered(const double* xs, const double* ys, std::size_t count)
{
    std::vector<ChartPoint> block;
    block.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        if (!reduced_ || !std::isnan(xs[i])) block.push_back({xs[i], ys[i]});
    if (block.empty()) return;
    std::stable_sort(block.begin(), block.end(), pointBefore);
    const std::size_t firstChanged = lowerIndex(block.front().x);
    const auto middle = static_cast<std::ptrdiff_t>(entries_.size());
    entries_.insert(entries_.end(), block.begin(), block.end());
    std::inplace_merge(entries_.begin(), entries_.begin() + middle, entries_.end(), pointBefore);
    invalidateFrom(firstChanged);
    // Cells that took new points are reduced again; a series that passed the limit becomes an
    // envelope.
    if (reduced_ || entries_.size() > limit_) reduceAll();
}

// Multiplying by the inverse keeps the cells nested when the width doubles (the inverse halves
// exactly) and is several times quicker than dividing, which counts when ten million entries
// are reduced between two events of the window.
double SeriesPoints::cellOf(double x) const { return std::floor((x - origin_) * inverseCellWidth_); }

void SeriesPoints::Tail::fold(const ChartPoint& point)
{
    const std::uint64_t seq = next++;
    if (seq == 0) {
        first = point;
        firstSeq = seq;
    }
    last = point;
    lastSeq = seq;
    if (std::isfinite(point.y)) {
        if (!hasFinite || point.y < lowest.y) {
            lowest = point;
            lowestSeq = seq;
        }
        if (!hasFinite || point.y > highest.y) {
            highest = point;
            highestSeq = seq;
        }
        hasFinite = true;
    } else if (!hasNonFinite) {
        nonFinite = point;
        nonFiniteSeq = seq;
        hasNonFinite = true;
    }
}

// The cell's points that stand for it, in the order they came (which is x order), each once.
void SeriesPoints::Tail::appendTo(std::vector<ChartPoint>& out) const
{
    if (next == 0) return;
    std::array<std::pair<std::uint64_t, ChartPoint>, kEntriesPerCell> kept;
    std::size_t n = 0;
    kept[n++] = {firstSeq, first};
    if (hasFinite) {
        kept[n++] = {lowestSeq, lowest};
        kept[n++] = {highestSeq, highest};
    }
    if (hasNonFinite) kept[n++] = {nonFiniteSeq, nonFinite};
    kept[n++] = {lastSeq, last};
    for (std::size_t i = 1; i < n; ++i)  // insertion sort of at most five
        for (std::size_t j = i; j > 0 && kept[j].first < kept[j - 1].first; --j)
            std::swap(kept[j], kept[j - 1]);
    for (std::size_t i = 0; i < n; ++i)
        if (i == 0 || kept[i].first != kept[i - 1].first) out.push_back(kept[i].second);
}

// Makes the series an envelope, or coarsens the one it is, so that it keeps at most half the
// limit: cells of a tenth of the limit over the x extent, each doubling of an earlier width
// (so that old cells nest in the new ones).
void SeriesPoints::reduceAll()
{
    while (!entries_.empty() && std::isnan(entries_.back().x)) entries_.pop_back();
    const auto firstFinite = std::find_if(entries_.begin(), entries_.end(),
                                          [](const ChartPoint& p) { return std::isfinite(p.x); });
    const auto lastFinite = std::find_if(entries_.rbegin(), entries_.rend(),
                                         [](const ChartPoint& p) { return std::isfinite(p.x); });
    double width = 0.0;
    if (firstFinite != entries_.end()) {
        width = (lastFinite->x - firstFinite->x) / static_cast<double>(cellsAfterCoarsening(limit_));
        if (!std::isfinite(width)) width = std::numeric_limits<double>::max();
    }
    if (!reduced_) {
        origin_ = firstFinite != entries_.end() ? firstFinite->x : 0.0;
        cellWidth_ = width > 0.0 ? width : 1.0;
        reduced_ = true;
    } else {
        while (cellWidth_ < width) cellWidth_ *= 2.0;
    }
    inverseCellWidth_ = 1.0 / cellWidth_;

    // In place: a cell never writes more entries than it read.
    std::vector<ChartPoint> kept;
    std::size_t written = 0;
    std::size_t begin = 0;
    const std::size_t n = entries_.size();
    while (begin < n) {
        const double cell = cellOf(entries_[begin].x);
        Tail envelope;
        std::size_t end = begin;
        while (end < n && cellOf(entries_[end].x) == cell) envelope.fold(entries_[end++]);
        if (end == begin) envelope.fold(entries_[end++]);  // a cell that compares unequal to itself
        kept.clear();
        envelope.appendTo(kept);
        std::copy(kept.begin(), kept.end(), entries_.begin() + static_cast<std::ptrdiff_t>(written));
        written += kept.size();
        begin = end;
    }
    entries_.resize(written);
    invalidateFrom(0);
}

// Takes the last cell's entries back into the tail, so that points that follow in the same
// cell fold into its envelope.
void SeriesPoints::reopenTail()
{
    tail_ = Tail{};
    if (entries_.empty()) return;
    const double cell = cellOf(entries_.back().x);
    std::size_t begin = entries_.size();
    while (begin > 0 && cellOf(entries_[begin - 1].x) == cell) --begin;
    if (begin == entries_.size()) return;
    tail_.open = true;
    tail_.cell = cell;
    for (std::size_t i = begin; i < entries_.size(); ++i) tail_.fold(entries_[i]);
    entries_.resize(begin);
    invalidateFrom(begin);
}

void SeriesPoints::closeTail()
{
    if (!tail_.open) return;
    tail_.appendTo(entries_);
    tail_ = Tail{};
}

void SeriesPoints::appendReduced(double x, double y)
{
    if (std::isnan(x)) return;
    const ChartPoint point{x, y};
    if (tail_.open && cellOf(x) == tail_.cell) {
        tail_.fold(point);
        return;
    }
    closeTail();
    if (entries_.size() + kEntriesPerCell > envelopeCap(limit_)) {
        reduceAll();
        reopenTail();
        if (tail_.open && cellOf(x) == tail_.cell) {
            tail_.fold(point);
            return;
        }
        closeTail();
    }
    growRoomFor(kEntriesPerCell);
    tail_.open = true;
    tail_.cell = cellOf(x);
    tail_.fold(point);
}

std::size_t SeriesPoints::lowerIndex(double x) const
{
    const auto it = std::partition_point(entries_.begin(), entries_.end(),
                                         [x](const ChartPoint& p) { return xBefore(p.x, x); });
    return static_cast<std::size_t>(it - entries_.begin());
}

std::size_t SeriesPoints::upperIndex(double x) const
{
    const auto it = std::partition_point(entries_.begin(), entries_.end(),
                                         [x](const ChartPoint& p) { return !xBefore(x, p.x); });
    return static_cast<std::size_t>(it - entries_.begin());
}

void SeriesPoints::invalidateFrom(std::size_t index)
{
    std::size_t complete = index;
    for (auto& level : levels_) {
        complete /= kFanOut;
        if (level.size() > complete) level.resize(complete);
    }
}

void SeriesPoints::considerEntry(Extremes& into, std::size_t index) const
{
    const double y = entries_[index].y;
    const auto i = static_cast<std::uint32_t>(index);
    if (!std::isfinite(y)) {
        into.nonFinite = std::min(into.nonFinite, i);
        return;
    }
    // Ties go to the earlier entry, whatever order the parts of a range are visited in.
    if (into.lowest == kNone || y < entries_[into.lowest].y ||
        (y == entries_[into.lowest].y && i < into.lowest))
        into.lowest = i;
    if (into.highest == kNone || y > entries_[into.highest].y ||
        (y == entries_[into.highest].y && i < into.highest))
        into.highest = i;
}

void SeriesPoints::consider(Extremes& into, const Extremes& node) const
{
    into.nonFinite = std::min(into.nonFinite, node.nonFinite);
    if (node.lowest == kNone) return;
    const double low = entries_[node.lowest].y;
    const double high = entries_[node.highest].y;
    if (into.lowest == kNone || low < entries_[into.lowest].y ||
        (low == entries_[into.lowest].y && node.lowest < into.lowest))
        into.lowest = node.lowest;
    if (into.highest == kNone || high > entries_[into.highest].y ||
        (high == entries_[into.highest].y && node.highest < into.highest))
        into.highest = node.highest;
}

void SeriesPoints::buildPyramid() const
{
    std::size_t below = entries_.size();
    for (std::size_t k = 0;; ++k) {
        const std::size_t complete = below / kFanOut;
        if (complete == 0) break;
        if (levels_.size() <= k) levels_.emplace_back();
        std::vector<Extremes>& level = levels_[k];
        level.reserve(complete);
        for (std::size_t node = level.size(); node < complete; ++node) {
            Extremes e;
            for (std::size_t c = node * kFanOut; c < (node + 1) * kFanOut; ++c) {
                if (k == 0)
                    considerEntry(e, c);
                else
                    consider(e, levels_[k - 1][c]);
            }
            level.push_back(e);
        }
        below = complete;
    }
}

// The lowest, highest and first non-finite entry of [begin, end): single items at the ragged
// ends of each level, whole nodes of the level above in between.
SeriesPoints::Extremes SeriesPoints::extremes(std::size_t begin, std::size_t end) const
{
    Extremes e;
    const auto consume = [&](std::size_t level, std::size_t item) {
        if (level == 0)
            considerEntry(e, item);
        else
            consider(e, levels_[level - 1][item]);
    };
    std::size_t a = begin;
    std::size_t b = end;
    for (std::size_t level = 0; a < b; ++level) {  // level 0: the entries; level k: levels_[k - 1]
        const std::size_t above = level < levels_.size() ? levels_[level].size() : 0;
        while (a < b && (a % kFanOut != 0 || a / kFanOut >= above)) consume(level, a++);
        while (b > a && b % kFanOut != 0) consume(level, --b);
        a /= kFanOut;
        b /= kFanOut;
    }
    return e;
}

void SeriesPoints::drawPoints(double lo, double hi, int columns, std::vector<ChartPoint>& out) const
{
    out.clear();
    if (entries_.empty() || columns <= 0 || !(lo <= hi)) return;
    const std::size_t first = lowerIndex(lo);
    const std::size_t last = upperIndex(hi);
    if (first > 0) out.push_back(entries_[first - 1]);
    const std::size_t perColumn = 4;
    if (last - first <= perColumn * static_cast<std::size_t>(columns)) {
        out.insert(out.end(), entries_.begin() + static_cast<std::ptrdiff_t>(first),
                   entries_.begin() + static_cast<std::ptrdiff_t>(last));
    } else {
        buildPyramid();
        const double width = (hi - lo) / columns;
        std::size_t a = first;
        for (int j = 0; j < columns && a < last; ++j) {
            std::size_t b = last;
            if (j + 1 < columns) {
                const double edge = lo + (j + 1) * width;
                const auto it =
                    std::partition_point(entries_.begin() + static_cast<std::ptrdiff_t>(a),
                                         entries_.begin() + static_cast<std::ptrdiff_t>(last),
                                         [edge](const ChartPoint& p) { return xBefore(p.x, edge); });
                b = static_cast<std::size_t>(it - entries_.begin());
            }
            if (b == a) continue;
            const Extremes e = extremes(a, b);
            std::array<std::uint32_t, kEntriesPerCell> picked{static_cast<std::uint32_t>(a), e.lowest,
                                                              e.highest, e.nonFinite,
                                                              static_cast<std::uint32_t>(b - 1)};
            std::sort(picked.begin(), picked.end());
            for (std::size_t i = 0; i < picked.size() && picked[i] != kNone; ++i)
                if (i == 0 || picked[i] != picked[i - 1]) out.push_back(entries_[picked[i]]);
            a = b;
        }
    }
    if (last < entries_.size() && !std::isnan(entries_[last].x)) out.push_back(entries_[last]);
}

}  // namespace trelok
