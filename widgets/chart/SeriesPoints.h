#pragma once
// The points of one chart series, kept in ascending x, with what drawing them needs: a min/max
// pyramid that gives the picture of any x range at a given number of pixel columns at a cost
// bounded by the columns, not by the points.
//
// Up to a limit (ten million by default) a series keeps every point. Beyond it, it keeps an
// envelope instead: x is cut into cells of equal width, and each cell keeps only its first,
// lowest, highest and last point (and its first point with a non-finite y, so that gaps stay),
// in x order. Cells are far narrower than a pixel of any screen when the whole series is shown,
// so the envelope draws the same line as the points it stands for. When the envelope itself
// reaches two fifths of the limit, the cells double in width until it holds at most half of
// that. No Qt.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace trelok {

struct ChartPoint {
    double x = 0.0;
    double y = 0.0;
    friend bool operator==(const ChartPoint&, const ChartPoint&) = default;
};

struct ChartBounds {
    double left = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    double top = 0.0;
};

class SeriesPoints {
public:
    static constexpr std::size_t kDefaultLimit = 10'000'000;
    // limit: the most points kept one by one (at least 64).
    explicit SeriesPoints(std::size_t limit = kDefaultLimit);

    void clear();
    // Room for this many points (never more than the limit).
    void reserve(std::size_t count);
    // Adds points in any order; blocks that follow the points held go straight to the end.
    void add(const double* xs, const double* ys, std::size_t count);

    // The entries held, in x order: every point added while the series holds no more than the
    // limit; afterwards the envelope's points. Points with a NaN x come last; once the series
    // is reduced they are counted but no longer kept.
    std::size_t size() const { return entries_.size(); }
    const ChartPoint& operator[](std::size_t index) const { return entries_[index]; }
    const std::vector<ChartPoint>& entries() const { return entries_; }

    // Every point ever added since the last clear.
    std::size_t pointsAdded() const { return added_; }
    bool reduced() const { return reduced_; }
    // The extent of the points with finite x and y, over every point added.
    std::optional<ChartBounds> bounds() const;

    // The entries to draw the x range [lo, hi] as `columns` columns of equal width: all of them
    // when they are few, otherwise per column its first, lowest, highest and last entry (and
    // its first with a non-finite y), in x order; plus the entry just before and just after the
    // range, so that the line runs on to the edges.
    void drawPoints(double lo, double hi, int columns, std::vector<ChartPoint>& out) const;

    // The first entry whose x is not below x (NaN x counts as above everything).
    std::size_t lowerIndex(double x) const;
    // The first entry whose x is above x.
    std::size_t upperIndex(double x) const;

private:
    static constexpr std::uint32_t kNone = 0xffffffffu;
    struct Extremes {
        std::uint32_t lowest = kNone;
        std::uint32_t highest = kNone;
        std::uint32_t nonFinite = kNone;  // the first entry whose y is not finite
    };

    void appendInOrder(const double* xs, const double* ys, std::size_t count);
    void mergeUnordered(const double* xs, const double* ys, std::size_t count);
    void growRoomFor(std::size_t count);
    void extendBounds(double x, double y);

    // The envelope.
    double cellOf(double x) const;
    void reduceAll();
    void reduceRange(std::size_t begin, std::size_t end, std::vector<ChartPoint>& out) const;
    void appendReduced(double x, double y);
    void reopenTail();
    void closeTail();

    // The pyramid: level k holds one node per complete group of kFanOut nodes (entries for
    // k = 0) below it; it is built lazily up to the entries held and cut back where entries
    // change.
    void invalidateFrom(std::size_t index);
    void buildPyramid() const;
    void consider(Extremes& into, const Extremes& node) const;
    void considerEntry(Extremes& into, std::size_t index) const;
    Extremes extremes(std::size_t begin, std::size_t end) const;

    std::size_t limit_;
    std::vector<ChartPoint> entries_;
    std::size_t added_ = 0;
    ChartBounds bounds_;
    bool hasBounds_ = false;

    bool reduced_ = false;
    double origin_ = 0.0;  // x where cell 0 starts
    double cellWidth_ = 1.0;
    double inverseCellWidth_ = 1.0;
    // The last cell's envelope while a block of points is appended in order.
    struct Tail {
        bool open = false;
        double cell = 0.0;
        std::uint64_t next = 0;  // sequence number of the next point folded in
        ChartPoint first, last, lowest, highest, nonFinite;
        std::uint64_t firstSeq = 0, lastSeq = 0, lowestSeq = 0, highestSeq = 0, nonFiniteSeq = 0;
        bool hasFinite = false;
        bool hasNonFinite = false;
        void fold(const ChartPoint& point);
        void appendTo(std::vector<ChartPoint>& out) const;
    };
    Tail tail_;

    static constexpr std::size_t kFanOut = 16;
    mutable std::vector<std::vector<Extremes>> levels_;
};

}  // namespace trelok
