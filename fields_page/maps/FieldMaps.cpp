#include "fields_page/maps/FieldMaps.h"

#include "core/FloatingPointFault.h"
#include "core/bessel/Bessel.h"
#include "core/bessel/BesselAccurate.h"
#include "fields_page/FieldArithmetic.h"
#include "runs/BlockEvaluation.h"
#include "runs/ThreadPool.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

namespace trelok {

namespace {

using namespace fields;

constexpr int kMapHeight = 500;
constexpr int kRectMapWidth = 700;
constexpr int kSquareMapWidth = 500;

// The cylindrical mode: azimuthal index n = 2 (Bessel order and angular multiplier), κ the third
// positive zero of J₂ to seven digits (DLMF 10.21, table of j₂,ₖ), c about the largest |J₂|.
constexpr double kCylIndex = 2.0;
constexpr double kCylZero = 11.61984;
constexpr double kCylNormaliser = 0.48625;
// Pixels nearer the centre than this take intensity 1: the centre pixel itself.
constexpr double kCylCentre = 0.001;

// The dipole: wavelength 150 pixels, k = 2π/λ per pixel.
constexpr double kDipoleWaveNumber = 0.041887902047863905;
constexpr double kDipoleCentre = 0.0001;
constexpr double kDipoleGain = 2.5;

Complex SeriesOrExpansionBesselI(const Complex& w, const Complex& nu, const Complex& z, double threshold)
{
    return BesselI(w, nu, z, threshold);
}

Complex AccurateBesselIIgnoringThreshold(const Complex& w, const Complex& nu, const Complex& z,
                                         double threshold)
{
    return BesselI(BesselMethod::Accurate, w, nu, z, threshold);
}

// The integer part of an extended value (truncation towards zero). A direct conversion switches
// the x87 rounding mode twice per value, which made the colouring the slowest part of a map;
// the conversion of the nearest double is fast and off by at most one, which the comparison in
// extended precision corrects.
int TruncateToInt(Extended value)
{
    int k = static_cast<int>(static_cast<double>(value));
    if (value >= 0 && Extended(k) > value) --k;
    if (value < 0 && Extended(k) < value) ++k;
    return k;
}

// A pixel's offset from the centre of a picture of height H, and its distance r.
struct CentreOffset {
    double x, y, r, R;
};

CentreOffset OffsetOf(double j, double i, double H)
{
    CentreOffset offset;
    offset.R = Store(0.5L * H);
    offset.x = Store(Extended(j) - offset.R);
    offset.y = Store(Extended(i) - offset.R);
    offset.r = std::sqrt(Store(Extended(offset.x) * offset.x + Extended(offset.y) * offset.y));
    return offset;
}

bool InsideCylDisc(const CentreOffset& p) { return !(p.r > p.R) && !(p.r <= kCylCentre); }

// |I₂(−i·κ·r/R)|/c = |J₂(κ·r/R)|/c (DLMF 10.27.6): the radial factor A at distance r.
double CylRadialFactor(double r, double R, BesselIFunction besselI, double threshold)
{
    // −i·κ·r/R, each part of each product and quotient rounded once from extended precision.
    const Complex z(Store(Extended(Store(Extended(r) * -0.0)) / R),
                    Store(Extended(Store(Extended(r) * -kCylZero)) / R));
    return Store(Extended(std::abs(besselI(ComplexZero, Complex(kCylIndex, 0.0), z, threshold))) /
                 kCylNormaliser);
}

// |cos(n·φ)·A| with φ = atan(y/x); the factor is cos 2φ, so the quadrant does not matter.
double CylAngularIntensity(double x, double y, double radial)
{
    const double angle = x == 0 ? Store(Extended(kCylIndex) * kPi * 0.5)
                                : Store(Extended(std::atan(Store(Extended(y) / x))) * kCylIndex);
    return Store(std::fabs(Extended(std::cos(angle)) * radial));
}

// The sine factors of the rectangular mode, each formed before its division.
double RectColumnFactor(double j, double W) { return std::sin(Store(Extended(kTwoPi) * j / W)); }
double RectRowFactor(double i, double H) { return std::sin(Store(Extended(kPi) * i / H)); }
double RectIntensity(double column, double row) { return Store(std::fabs(Extended(column) * row)); }

// The pixels of one row, or those before the first that raised a floating-point fault.
struct RowValues {
    int count = 0;
    std::string fault;
};

// value(j) is the intensity at column j of the row. The row is checked as a whole; only a row
// that faults is evaluated again pixel by pixel, to find the pixel that faults.
template <class Value> RowValues EvaluateRow(int width, const Value& value, double* out)
{
    const Checked<int> row = EvaluateChecked([&] {
        for (int j = 0; j < width; ++j) out[j] = value(j);
        return width;
    });
    if (row.ok()) return {width, {}};
    for (int j = 0; j < width; ++j) {
        const Checked<double> one = EvaluateChecked([&] { return value(j); });
        if (!one.ok()) return {j, one.fault};
        out[j] = one.value;
    }
    return {width, {}};
}

// The radial factor of every distance that occurs in the disc, computed once per distance. The
// distance r of a pixel depends only on its key (2x)² + (2y)², an integer (2x = 2j − H), and
// x² + y² = key/4 is exact, so a pixel's factor is the one the pixel itself would compute.
class CylRadialCache {
public:
    // Fills the cache; false when a factor raised a floating-point fault, and the cache is then
    // not to be used (the map evaluates every pixel itself, so that the fault comes at its pixel).
    bool Fill(int H, const FieldMapInput& input, const std::atomic<bool>& cancel, RunProgress& progress,
              ThreadPool& pool)
    {
        height_ = H;
        index_.assign(2 * static_cast<std::size_t>(H) * H + 1, -1);
        std::vector<std::size_t> keys;
        for (int i = 0; i < H; ++i) {
            for (int j = 0; j < H; ++j) {
                if (!InsideCylDisc(OffsetOf(j, i, H))) continue;
                const std::size_t key = Key(j, i);
                if (index_[key] < 0) {
                    index_[key] = static_cast<int>(keys.size());
                    keys.push_back(key);
                }
            }
        }
        progress.total += keys.size();
        factors_.assign(keys.size(), 0.0);
        std::atomic<bool> faulted{false};
        const BesselIFunction besselI = BesselIOf(input);
        constexpr std::size_t kFactorsPerChunk = 64;
        EvaluateBlock(keys.size(), pool, cancel,
                      [&](std::size_t k, BlockFault&) {
                          const double r = std::sqrt(Store(Extended(keys[k]) / 4));
                          const Checked<double> factor = EvaluateChecked(
                              [&] { return CylRadialFactor(r, Store(0.5L * H), besselI, input.threshold); });
                          factors_[k] = factor.value;
                          if (!factor.ok()) faulted = true;
                          return true;
                      },
                      {kFactorsPerChunk, &progress.done});
        return !faulted;
    }

    double Factor(int j, int i) const { return factors_[static_cast<std::size_t>(index_[Key(j, i)])]; }

private:
    std::size_t Key(int j, int i) const
    {
        const long dx = 2L * j - height_;
        const long dy = 2L * i - height_;
        return static_cast<std::size_t>(dx * dx + dy * dy);
    }

    int height_ = 0;
    std::vector<int> index_;
    std::vector<double> factors_;
};

}  // namespace

double RectWaveguideIntensity(double j, double W, double i, double H)
{
    return RectIntensity(RectColumnFactor(j, W), RectRowFactor(i, H));
}

BesselIFunction BesselIOf(BesselMethod method)
{
    return method == BesselMethod::Accurate ? &AccurateBesselIIgnoringThreshold : &SeriesOrExpansionBesselI;
}

BesselIFunction BesselIOf(const FieldMapInput& input)
{
    return input.besselI != nullptr ? input.besselI : BesselIOf(input.method);
}

double CylWaveguideIntensity(double j, double i, double H, BesselIFunction besselI, double threshold)
{
    const CentreOffset p = OffsetOf(j, i, H);
    if (!InsideCylDisc(p)) return 1.0;
    return CylAngularIntensity(p.x, p.y, CylRadialFactor(p.r, p.R, besselI, threshold));
}

double DipoleIntensity(double j, double i, double H)
{
    const CentreOffset p = OffsetOf(j, i, H);
    if (std::fabs(p.r) <= kDipoleCentre) return 0.0;
    const double alpha = p.x != 0 ? std::atan(Store(Extended(p.y) / p.x)) : kHalfPi;
    const double phi = Store(Extended(alpha) + kHalfPi);
    const double rho = Store(Extended(kDipoleWaveNumber) * p.r);
    // The radial term, largest on the vertical line through the centre, and the transverse
    // term, largest on the horizontal line.
    const double a = Store(Extended(std::cos(phi)) * -2 * std::sin(rho) / rho / rho);
    const double b =
        Store(-Extended(std::sin(phi)) * (Extended(std::cos(rho)) - Extended(std::sin(rho)) / rho) / rho);
    return Store(kDipoleGain * Extended(std::sqrt(Store(1 * Extended(a) * a + 1 * Extended(b) * b))));
}

Bgr BlendColor(int upperRed, int lowerRed, int upperGreen, int lowerGreen, int upperBlue, int lowerBlue,
               double t)
{
    const Extended h = t >= 1 ? 1.0L : (t > 0 ? Extended(t) : 0.0L);  // NaN fails both tests: 0
    const auto channel = [h](int upper, int lower) {
        return static_cast<std::uint8_t>(TruncateToInt(h * upper + (1 - h) * lower));
    };
    return {channel(upperBlue, lowerBlue), channel(upperGreen, lowerGreen), channel(upperRed, lowerRed)};
}

FieldMapSize FieldMapSizeOf(int kind)
{
    switch (kind) {
    case kRectWaveguideMap:
        return {kRectMapWidth, kMapHeight};
    case kCylWaveguideMap:
    case kDipoleMap:
        return {kSquareMapWidth, kMapHeight};
    default:
        return {0, kMapHeight};
    }
}

FieldRunResult RunFieldMap(const FieldMapInput& input, FieldMap& map, const std::atomic<bool>& cancel,
                           RunProgress& progress, const FieldRunOptions& options)
{
    const FieldMapSize size = FieldMapSizeOf(input.kind);
    const int W = size.width;
    const int H = size.height;
    map.width = W;
    map.height = H;
    map.max = 0;
    map.pixels.assign(3 * static_cast<std::size_t>(W) * H, 0xFF);
    progress.done = 0;
    progress.total = static_cast<std::size_t>(H);

    std::vector<double> rectColumns;
    if (input.kind == kRectWaveguideMap) {
        rectColumns.resize(static_cast<std::size_t>(W));
        for (int j = 0; j < W; ++j) rectColumns[static_cast<std::size_t>(j)] = RectColumnFactor(j, W);
    }
    ThreadPool pool(options.threads);
    CylRadialCache cylCache;
    const bool useCylCache =
        input.kind == kCylWaveguideMap && cylCache.Fill(H, input, cancel, progress, pool);
    if (cancel.load()) return {PageRunOutcome::Cancelled, {}};

    const BesselIFunction besselI = BesselIOf(input);
    const auto rowValues = [&](int i, double* out) -> RowValues {
        switch (input.kind) {
        case kRectWaveguideMap: {
            const double rowFactor = RectRowFactor(i, H);
            return EvaluateRow(
                W, [&](int j) { return RectIntensity(rectColumns[static_cast<std::size_t>(j)], rowFactor); },
                out);
        }
        case kCylWaveguideMap:
            if (useCylCache) {
                return EvaluateRow(
                    W,
                    [&](int j) {
                        const CentreOffset p = OffsetOf(j, i, H);
                        return InsideCylDisc(p) ? CylAngularIntensity(p.x, p.y, cylCache.Factor(j, i)) : 1.0;
                    },
                    out);
            }
            return EvaluateRow(
                W, [&](int j) { return CylWaveguideIntensity(j, i, H, besselI, input.threshold); }, out);
        case kDipoleMap:
            return EvaluateRow(
                W, [&](int j) { return DipoleIntensity(j, i, H); }, out);
        default:
            return {};
        }
    };

    std::vector<double> rowMax(static_cast<std::size_t>(H), 0.0);
    constexpr std::size_t kRowsPerChunk = 4;
    const BlockEvaluation outcome =
        EvaluateBlock(static_cast<std::size_t>(H), pool, cancel,
                      [&](std::size_t row, BlockFault& fault) {
                          const int i = static_cast<int>(row);
                          thread_local std::vector<double> values;
                          values.resize(static_cast<std::size_t>(W));
                          const RowValues done = rowValues(i, values.data());
                          std::uint8_t* pixel = map.pixels.data() + 3 * static_cast<std::size_t>(W) * row;
                          double m = 0;
                          for (int j = 0; j < done.count; ++j) {
                              const double v = values[static_cast<std::size_t>(j)];
                              if (v > m) m = v;
                              const double t = input.background == kBlackBackground
                                                   ? v
                                                   : Store(Extended(input.background) - v);
                              const Bgr color = BlendColor(input.red, 0, input.green, 0, input.blue, 0, t);
                              *pixel++ = color.blue;
                              *pixel++ = color.green;
                              *pixel++ = color.red;
                          }
                          rowMax[row] = m;
                          fault.message = done.fault;
                          return done.fault.empty();
                      },
                      {kRowsPerChunk, &progress.done});

    // Rows after the first fault may have been written by the other thread: white again.
    const bool faulted = outcome.fault.sample != kNoFault;
    const std::size_t rowsKept = faulted ? outcome.fault.sample + 1 : outcome.evaluated;
    if (faulted) {
        std::fill(map.pixels.begin() +
                      static_cast<std::ptrdiff_t>(3 * static_cast<std::size_t>(W) * rowsKept),
                  map.pixels.end(), std::uint8_t{0xFF});
    }
    for (std::size_t row = 0; row < rowsKept; ++row) map.max = std::max(map.max, rowMax[row]);

    if (faulted) return {PageRunOutcome::Fault, outcome.fault.message};
    if (outcome.evaluated < static_cast<std::size_t>(H)) return {PageRunOutcome::Cancelled, {}};
    return {};
}

}  // namespace trelok
