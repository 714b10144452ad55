#pragma once
// The field maps page's picture: the intensity of a rectangular-waveguide mode, of a
// cylindrical-waveguide mode or of the field of an elementary dipole, computed pixel by pixel and
// coloured between black and three colour limits, as the rows of a 24-bit bitmap.
#include "core/Complex.h"
#include "core/bessel/Bessel.h"
#include "core/bessel/BesselAccurate.h"
#include "fields_page/FieldRun.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace trelok {

// The item indices of the kind and background lists.
inline constexpr int kRectWaveguideMap = 0;
inline constexpr int kCylWaveguideMap = 1;
inline constexpr int kDipoleMap = 2;
inline constexpr int kBlackBackground = 0;
inline constexpr int kWhiteBackground = 1;

// |sin(2π·j/W)·sin(π·i/H)|: the TE20-like mode of a W by H guide, column j and row i.
double RectWaveguideIntensity(double j, double W, double i, double H);

// The modified Bessel function I in the calling form of core (w, ν, z, threshold).
using BesselIFunction = Complex (*)(const Complex& w, const Complex& nu, const Complex& z, double threshold);

// The function of the chosen method: the accurate one ignores the threshold.
BesselIFunction BesselIOf(BesselMethod method);

// |J₂(κ·r/R)·cos 2φ|/c on the disc of radius R = H/2 around the centre pixel, through
// |I₂(−i·κ·r/R)| = |J₂(κ·r/R)|; 1 outside the disc and at the centre.
double CylWaveguideIntensity(double j, double i, double H, BesselIFunction besselI, double threshold);

// 2.5·|E| of a Hertzian dipole on the vertical axis through the centre pixel, wavelength 150
// pixels; 0 at the centre.
double DipoleIntensity(double j, double i, double H);

// One pixel of a 24-bit bitmap, in the order of its bytes.
struct Bgr {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
    friend bool operator==(const Bgr&, const Bgr&) = default;
};

// Each channel the integer part of h·upper + (1 − h)·lower, with t clamped to h in [0, 1]; a t
// that is not a number gives h = 0.
Bgr BlendColor(int upperRed, int lowerRed, int upperGreen, int lowerGreen, int upperBlue, int lowerBlue,
               double t);

struct FieldMapInput {
    int kind = kRectWaveguideMap;  // 0, 1, 2; any other gives a picture without columns
    // 0: intensity 0 is black; otherwise the mapped value is background − intensity (1 − v for
    // item 1: intensity 0 gets the limit colour).
    int background = kBlackBackground;
    int red = 255;  // the colour limits, 0..255
    int green = 255;
    int blue = 255;
    // How the cylindrical map evaluates its Bessel function: the method, and the threshold of
    // the series method (the accurate one ignores it). The window passes the Bessel page's choice.
    BesselMethod method = BesselMethod::Accurate;
    double threshold = kDefaultAsymptoticThreshold;
    // A function evaluated in place of the method's I, or null for the method's.
    BesselIFunction besselI = nullptr;
};

// The I of an input's cylindrical map: its besselI, or that of its method.
BesselIFunction BesselIOf(const FieldMapInput& input);

struct FieldMapSize {
    int width = 0;
    int height = 0;
};

// 700 by 500 for the rectangular guide, 500 by 500 for the others; 0 by 500 for another kind.
FieldMapSize FieldMapSizeOf(int kind);

struct FieldMap {
    int width = 0;
    int height = 0;
    // Rows top-down, 3·width bytes each (blue, green, red per pixel) without padding; white
    // where no intensity has been written.
    std::vector<std::uint8_t> pixels;
    // The largest intensity of the pixels written, 0 when none exceeds 0.
    double max = 0;
};

// Fills `map` row by row. A cancelled run leaves the rows finished before it stopped; a run
// stopped by a floating-point fault has written every pixel before the faulting one, and `max`
// covers exactly those.
FieldRunResult RunFieldMap(const FieldMapInput& input, FieldMap& map, const std::atomic<bool>& cancel,
                           RunProgress& progress, const FieldRunOptions& options = {});

}  // namespace trelok
