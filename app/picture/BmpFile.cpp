/*
 * Builds a whole uncompressed 24-bit BMP in memory, headers first and then the rows from the
 * bottom up, and only then hands it to WriteWholeFile.
 */
#include "app/picture/BmpFile.h"

#include "app/files/FileWriter.h"

#include <cstdint>

namespace trelok {

namespace {

constexpr int kFileHeaderSize = 14;  // BITMAPFILEHEADER
constexpr int kInfoHeaderSize = 40;  // BITMAPINFOHEADER
constexpr int kBitsPerPixel = 24;
constexpr std::uint32_t kUncompressed = 0;  // BI_RGB
// 96 dots per inch, the resolution screens report.
constexpr std::int32_t kPixelsPerMetre = 3780;

// Low byte first, as BMP requires, whatever the machine's byte order: 0x1234 is appended as 34 12.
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
    // Gives every source format the same three bytes per pixel, red first, which the loop below
    // relies on.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const auto width = static_cast<std::uint32_t>(rgb.width());
    const auto height = static_cast<std::uint32_t>(rgb.height());
    // Rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes 16.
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

    // The test comes before the decrement, so the unsigned counter visits height - 1 down to 0,
    // and an image without rows writes none.
    for (std::uint32_t row = height; row-- > 0;) {
        const uchar* line = rgb.constScanLine(static_cast<int>(row));
        for (std::uint32_t x = 0; x < width; ++x) {
            out.append(static_cast<char>(line[3 * x + 2]));  // blue, green, red
            out.append(static_cast<char>(line[3 * x + 1]));
            out.append(static_cast<char>(line[3 * x]));
        }
        for (std::uint32_t pad = width * 3; pad < rowSize; ++pad) out.append('\0');
    }
    return out;
}

void SaveBmp24(const QImage& image, const QString& fileName) { WriteWholeFile(fileName, EncodeBmp24(image)); }

}  // namespace trelok
