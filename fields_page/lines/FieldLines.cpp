#include "fields_page/lines/FieldLines.h"

#include "core/FloatingPointFault.h"
#include "fields_page/FieldArithmetic.h"
#include "runs/BlockEvaluation.h"
#include "runs/ThreadPool.h"

#include <bit>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

namespace trelok {

namespace {

using namespace fields;

constexpr double kSixPi = 18.84955592153876;  // three turns of the spiral

// The bisection's step limit: a search that reaches it reports 0.
constexpr int kBisectionSteps = 10000;
// Keeps the first bracket of a wavelength away from x = 0, where sin(x)/x is 0/0.
constexpr double kFirstBracketOffset = 0.00001;
// The radius in pixels of the field lines' M wavelengths (x up to 2π·M) is 2π·63: just inside
// the picture.
constexpr double kFieldLinesScale = 63.0;
constexpr double kSpiralRadius = 250.0;
constexpr double kSpiralDecay = -0.1;

bool SameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// The bisection for any function of x with the form of FieldLineFunction. f(a) is evaluated once
// per value of a and f(mid) once per step: the function is pure, so the values are those of
// evaluating it anew each time. A step that leaves a and b as they were repeats itself, with the
// same residual, until the step limit, so the search reports 0 at once.
template <class F> double Bisect(const F& f, double a, double b, double err)
{
    const double tolerance = std::fabs(err);
    double fa = f(a);
    for (int count = 1;; ++count) {
        const double mid = Store((Extended(a) + b) * 0.5);
        const double fm = f(mid);
        const double previousA = a;
        const double previousB = b;
        // A product that is not a number moves b.
        if (Extended(fa) * fm >= 0) {
            a = mid;
            fa = fm;
        } else {
            b = mid;
        }
        if (std::fabs(fm) <= tolerance) return count == kBisectionSteps ? 0.0 : mid;
        if (count >= kBisectionSteps) return 0.0;
        if (SameBits(a, previousA) && SameBits(b, previousB)) return 0.0;
    }
}

// The pixel of a point at angle `angle` from the right and radius r around the centre.
PixelPoint PixelOf(double angle, double r, PixelPoint centre)
{
    return {static_cast<int>(std::trunc(std::cos(angle) * Extended(r))) + centre.x,
            static_cast<int>(std::trunc(std::sin(angle) * Extended(r))) + centre.y};
}

// One field-line point: slot (4·l + h)·N + n at level t of family A (+t on quarter h of the
// first half of wavelength l) or B (−t on quarter h of its second half).
struct FieldLineSet {
    bool familyB;
    double level;
    int points;  // N
    double scale;  // s = 63/M, pixels per unit of x
    double err;
    PixelPoint centre;

    CurvePoint Compute(std::size_t slot) const
    {
        const std::size_t bracket = slot / static_cast<std::size_t>(points);  // 4·l + h
        const std::size_t n = slot % static_cast<std::size_t>(points);
        CurvePoint point;
        point.theta = Store(Extended(n + 1) * kPi / points);
        const double c = familyB ? level : -level;
        const double a = familyB ? Store(Extended(bracket + 2) * kHalfPi)
                                 : Store(Extended(bracket) * kHalfPi + kFirstBracketOffset);
        const double b = Store(Extended(bracket + (familyB ? 3 : 1)) * kHalfPi);
        // FieldLineFunction with its θ-term formed once per point, in the same way.
        const double sinTheta = std::sin(point.theta);
        const Extended term = Extended(c) / sinTheta / sinTheta;
        const double x =
            Bisect([term](double x) { return Store(Extended(std::sin(x)) / x + term); }, a, b, err);
        point.r = Store(Extended(x) * scale);
        const PixelPoint pixel = PixelOf(Store(Extended(point.theta) - kHalfPi), point.r, centre);
        point.x = pixel.x;
        point.y = pixel.y;
        return point;
    }
};

// One vertex of the polygon or point of the spiral: slot j.
CurvePoint TestCurvePoint(int curveSet, std::size_t j, int points, int height, PixelPoint centre)
{
    CurvePoint point;
    if (curveSet == kPolygonSet) {
        point.theta = Store(Extended(j) * kTwoPi / points);
        point.r = Store(Extended(height) * (1.0L / 3));
    } else {
        point.theta = Store(Extended(j) * kSixPi / points);
        point.r = Store(kSpiralRadius * Extended(std::exp(Store(kSpiralDecay * Extended(point.theta)))));
    }
    const PixelPoint pixel = PixelOf(point.theta, point.r, centre);
    point.x = pixel.x;
    point.y = pixel.y;
    return point;
}

void CheckCounts(int points, int wavelengths)
{
    if (points < kMinCurvePoints || points > kMaxCurvePoints || wavelengths < kMinWavelengths ||
        wavelengths > kMaxWavelengths)
        throw std::out_of_range("the number of points or of wavelengths is outside the page's bounds");
}

// Draws one pass over the filled slots, mirrored about the vertical line through the centre or not.
void DrawPass(const CurvePictureInput& input, const CurvePointStore& store,
              std::span<const std::uint32_t> filled, bool mirrored, bool closed,
              std::vector<PixelPoint>& pass, CurvePictureSink& sink)
{
    const int mirrorX = 2 * (input.width / 2);
    pass.clear();
    for (const std::uint32_t slot : filled) {
        const CurvePoint& point = store[slot];
        pass.push_back({mirrored ? mirrorX - point.x : point.x, point.y});
    }
    if (input.lineType == kSegmentLines) sink.DrawSegments(pass, closed);
    if (input.lineType == kDottedLines) sink.DrawDots(pass);
}

}  // namespace

double FieldLineFunction(const double& x, const double& theta, const double& c)
{
    return Store(Extended(std::sin(x)) / x + Extended(c) / std::sin(theta) / std::sin(theta));
}

double BisectRoot(FieldLineEquation f, double a, double b, double err, const double& theta, const double& c)
{
    return Bisect([&](double x) { return f(x, theta, c); }, a, b, err);
}

CurvePointStore::CurvePointStore(int points, int wavelengths)
    : slots_(4 * static_cast<std::size_t>(points) * static_cast<std::size_t>(wavelengths))
{
}

std::vector<std::uint32_t> FilledSlots(int curveSet, int points, int wavelengths)
{
    std::vector<std::uint32_t> filled;
    const auto n = static_cast<std::uint32_t>(points);
    if (curveSet == kFieldLinesSet) {
        filled.reserve(2 * static_cast<std::size_t>(n) * static_cast<std::size_t>(wavelengths));
        for (std::uint32_t l = 0; l < static_cast<std::uint32_t>(wavelengths); ++l)
            for (std::uint32_t slot = 4 * l * n; slot < (4 * l + 2) * n; ++slot) filled.push_back(slot);
    } else if (curveSet == kPolygonSet || curveSet == kSpiralSet) {
        filled.reserve(n);
        for (std::uint32_t slot = 0; slot < n; ++slot) filled.push_back(slot);
    }
    return filled;
}

FieldRunResult RunCurvePicture(const CurvePictureInput& input, CurvePictureSink& sink,
                               const std::atomic<bool>& cancel, RunProgress& progress,
                               const FieldRunOptions& options)
{
    CheckCounts(input.points, input.wavelengths);
    const PixelPoint centre{input.width / 2, input.height / 2};
    const std::vector<std::uint32_t> filled = FilledSlots(input.curveSet, input.points, input.wavelengths);
    const bool fieldLines = input.curveSet == kFieldLinesSet;
    const std::size_t sets = fieldLines ? 2 * FieldLineLevels.size() : 1;
    progress.done = 0;
    progress.total = filled.empty() ? 0 : sets * filled.size();

    FieldRunResult result;
    if (filled.empty()) return result;
    CurvePointStore store(input.points, input.wavelengths);
    std::vector<PixelPoint> pass;
    pass.reserve(filled.size());
    // Points per chunk: a few hundred root searches take a fraction of a millisecond, so a
    // cancel is noticed at once and the two threads end a set together.
    constexpr std::size_t kPointsPerChunk = 256;
    ThreadPool pool(options.threads);

    for (std::size_t set = 0; set < sets; ++set) {
        CurveSetLabel label;
        std::function<CurvePoint(std::size_t)> compute;
        if (fieldLines) {
            const std::size_t q = set % FieldLineLevels.size();
            label = {set < FieldLineLevels.size() ? 'A' : 'B', static_cast<int>(q)};
            const FieldLineSet lines{
                label.family == 'B', FieldLineLevels[q],
                input.points,        Store(kFieldLinesScale / Extended(input.wavelengths)),
                input.err,           centre};
            compute = [lines](std::size_t slot) { return lines.Compute(slot); };
        } else {
            compute = [&](std::size_t slot) {
                return TestCurvePoint(input.curveSet, slot, input.points, input.height, centre);
            };
        }
        const BlockEvaluation evaluation =
            EvaluateBlock(filled.size(), pool, cancel,
                          [&](std::size_t i, BlockFault& fault) {
                              const Checked<CurvePoint> point =
                                  EvaluateChecked([&] { return compute(filled[i]); });
                              store[filled[i]] = point.value;
                              fault.message = point.fault;
                              return point.ok();
                          },
                          {kPointsPerChunk, &progress.done});
        if (evaluation.fault.sample != kNoFault) return {PageRunOutcome::Fault, evaluation.fault.message};
        if (evaluation.evaluated < filled.size()) return {PageRunOutcome::Cancelled, {}};

        sink.SetComputed(label, store, filled);
        DrawPass(input, store, filled, false, input.curveSet == kPolygonSet, pass, sink);
        if (fieldLines) DrawPass(input, store, filled, true, false, pass, sink);
    }
    return result;
}

}  // namespace trelok
