#include "widgets/picture/BmpFile.h"

#include "widgets/files/FileWriter.h"

#include <cstdint>

namespace trelok {

namespace {

constexpr int kFileHeaderSize = 14;  // BITMAPFILEHEADER
constexpr int kInfoHeaderSize = 40;  // BITMAPINFOHEADER
constexpr int kBitsPerPixel = 24;
constexpr std::uint32_t kUncompressed = 0;  // BI_RGB
// 96 dots per inch, the resolution screens report.
constexpr std::int32_t kPixelsPerMetre = 3780;

void PutU16(QByteArray& out, std::uint16_t value)
{
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>(value >> 8));
}

void PutU32(QByteArray& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8) out.append(static_cast<char>((value >> shift) & 0xFF));
}

}  // namespace

QByteArray EncodeBmp24(const QImage& image)
{
    // The formats the program draws in are read as they are; any other is converted first.
    const bool direct = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32 ||
                        image.format() == QImage::Format_RGB888 || image.format() == QImage::Format_BGR888;
    const QImage rgb = direct ? image : image.convertToFormat(QImage::Format_RGB888);
    const auto width = static_cast<std::uint32_t>(rgb.width());
    const auto height = static_cast<std::uint32_t>(rgb.height());
    const std::uint32_t rowSize = (width * 3 + 3) / 4 * 4;
    const std::uint32_t imageSize = rowSize * height;
    const std::uint32_t offset = kFileHeaderSize + kInfoHeaderSize;

    QByteArray out;
    out.reserve(static_cast<qsizetype>(offset + imageSize));
    out.append("BM", 2);
    PutU32(out, offset + imageSize);
    PutU32(out, 0);  // two reserved words
    PutU32(out, offset);

    PutU32(out, kInfoHeaderSize);
    PutU32(out, width);
    PutU32(out, height);  // positive: rows bottom-up
    PutU16(out, 1);  // planes
    PutU16(out, kBitsPerPixel);
    PutU32(out, kUncompressed);
    PutU32(out, imageSize);
    PutU32(out, kPixelsPerMetre);
    PutU32(out, kPixelsPerMetre);
    PutU32(out, 0);  // colours used: none, no palette
    PutU32(out, 0);  // important colours: all

    // Rows bottom-up, each pixel blue, green, red.
    const QImage::Format format = rgb.format();
    QByteArray row(static_cast<qsizetype>(rowSize), '\0');
    for (std::uint32_t y = height; y-- > 0;) {
        const uchar* line = rgb.constScanLine(static_cast<int>(y));
        char* bgr = row.data();
        for (std::uint32_t x = 0; x < width; ++x, bgr += 3) {
            if (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32) {
                const QRgb pixel = reinterpret_cast<const QRgb*>(line)[x];
                bgr[0] = static_cast<char>(qBlue(pixel));
                bgr[1] = static_cast<char>(qGreen(pixel));
                bgr[2] = static_cast<char>(qRed(pixel));
            } else if (format == QImage::Format_BGR888) {
                bgr[0] = static_cast<char>(line[3 * x]);
                bgr[1] = static_cast<char>(line[3 * x + 1]);
                bgr[2] = static_cast<char>(line[3 * x + 2]);
            } else {
                bgr[0] = static_cast<char>(line[3 * x + 2]);
                bgr[1] = static_cast<char>(line[3 * x + 1]);
                bgr[2] = static_cast<char>(line[3 * x]);
            }
        }
        out.append(row);
    }
    return out;
}

void SaveBmp24(const QImage& image, const QString& fileName) { WriteWholeFile(fileName, EncodeBmp24(image)); }

}  // namespace trelok
