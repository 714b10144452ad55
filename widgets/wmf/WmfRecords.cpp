/*
 * Serialises drawing calls into the little-endian byte stream of a Windows metafile. The
 * RecordBuffer methods lay out their parameters as 16-bit words in the order the format fixes,
 * then pass them to record(), which prefixes size and function number and appends to one growing
 * byte array. Along the way record() tracks the largest record, which placeableMetafile() later
 * needs for the file header. That function copies the finished records behind two headers and adds
 * none itself, so eof() has to be recorded before it is called.
 */
#include "widgets/wmf/WmfRecords.h"

#include <QtEndian>

#include <algorithm>
#include <vector>

namespace trelok::wmf {

namespace {

// Keeps the low 16 bits as a two's complement value: -1 becomes 0xFFFF. There is no clamping, so
// values outside -32768 to 32767 wrap: 40000 becomes 0x9C40, which a reader takes as -25536.
// Callers must keep coordinates in range.
std::uint16_t word(int value) { return static_cast<std::uint16_t>(static_cast<std::int16_t>(value)); }

// ColorRef, [MS-WMF] 2.2.2.8: red, green, blue, reserved byte.
void appendColorRef(std::vector<std::uint16_t>& params, QRgb color)
{
    // Red goes in the low byte because words are later written low byte first. The colour 0x123456
    // gives the words 0x3412 and 0x0056, hence the bytes 12 34 56 00. Alpha is dropped.
    params.push_back(static_cast<std::uint16_t>(qRed(color) | (qGreen(color) << 8)));
    params.push_back(static_cast<std::uint16_t>(qBlue(color)));
}

void appendBytes(std::vector<std::uint16_t>& params, const QByteArray& bytes)
{
    // Packs two bytes per word, first byte low, so that writing the words little-endian restores
    // the original byte order. An odd last byte is paired with zero: "ABC" becomes 0x4241, 0x0043.
    for (qsizetype i = 0; i < bytes.size(); i += 2) {
        const auto lo = static_cast<std::uint8_t>(bytes[i]);
        const auto hi = i + 1 < bytes.size() ? static_cast<std::uint8_t>(bytes[i + 1]) : std::uint8_t{0};
        params.push_back(static_cast<std::uint16_t>(lo | (hi << 8)));
    }
}

void appendPoints(std::vector<std::uint16_t>& params, std::span<const QPoint> points)
{
    for (const QPoint& p : points) {
        params.push_back(word(p.x()));
        params.push_back(word(p.y()));
    }
}

// Writes by shifting rather than copying memory, so the output does not depend on the host's byte
// order.
void appendLe16(QByteArray& out, std::uint16_t v)
{
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>(v >> 8));
}

void appendLe32(QByteArray& out, std::uint32_t v)
{
    appendLe16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    appendLe16(out, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace

void RecordBuffer::record(std::uint16_t function, std::span<const std::uint16_t> params)
{
    // The size is counted in words and includes the record's own prefix: two words for the size
    // and one for the function. A record with one parameter therefore has size 4 and takes 8
    // bytes.
    const auto words = static_cast<std::uint32_t>(3 + params.size());
    maxRecordWords_ = std::max(maxRecordWords_, words);
    data_.reserve(data_.size() + 2 * qsizetype(words));
    appendLe32(data_, words);
    appendLe16(data_, function);
    for (std::uint16_t p : params) appendLe16(data_, p);
}

void RecordBuffer::record(std::uint16_t function, std::initializer_list<std::uint16_t> params)
{
    record(function, std::span<const std::uint16_t>(params.begin(), params.size()));
}

void RecordBuffer::saveDc() { record(META_SAVEDC, {}); }
// A negative argument is relative to the top of the player's stack, so -1 brings back the most
// recently saved state.
void RecordBuffer::restoreDc() { record(META_RESTOREDC, {word(-1)}); }
void RecordBuffer::setBkMode(std::uint16_t mode) { record(META_SETBKMODE, {mode}); }
void RecordBuffer::setMapMode(std::uint16_t mode) { record(META_SETMAPMODE, {mode}); }
void RecordBuffer::setPolyFillMode(std::uint16_t mode) { record(META_SETPOLYFILLMODE, {mode}); }
void RecordBuffer::setTextAlign(std::uint16_t mode) { record(META_SETTEXTALIGN, {mode}); }

void RecordBuffer::setTextColor(QRgb color)
{
    std::vector<std::uint16_t> params;
    appendColorRef(params, color);
    record(META_SETTEXTCOLOR, params);
}

// SetWindowOrg and SetWindowExt store y before x.
void RecordBuffer::setWindowOrg(QPoint origin)
{
    record(META_SETWINDOWORG, {word(origin.y()), word(origin.x())});
}
void RecordBuffer::setWindowExt(QSize extent)
{
    record(META_SETWINDOWEXT, {word(extent.height()), word(extent.width())});
}

void RecordBuffer::createPenIndirect(std::uint16_t style, std::int16_t width, QRgb color)
{
    // LogPen, [MS-WMF] 2.2.1.4: style, width as a PointS whose y is unused, colour.
    std::vector<std::uint16_t> params{style, word(width), 0};
    appendColorRef(params, color);
    record(META_CREATEPENINDIRECT, params);
}

void RecordBuffer::createBrushIndirect(std::uint16_t style, QRgb color, std::uint16_t hatch)
{
    // LogBrush, [MS-WMF] 2.2.2.10.
    std::vector<std::uint16_t> params{style};
    appendColorRef(params, color);
    params.push_back(hatch);
    record(META_CREATEBRUSHINDIRECT, params);
}

void RecordBuffer::createFontIndirect(const LogFont& font)
{
    // The face name field has a fixed length, so the record is always 28 words: 3 of prefix, 5
    // numeric fields, 4 holding the eight single-byte fields and 16 for the name.
    constexpr qsizetype faceNameBytes = 32;  // LF_FACESIZE, terminating zero included
    std::vector<std::uint16_t> params{word(font.height), word(font.width), word(font.escapement),
                                      word(font.orientation), word(font.weight)};
    QByteArray bytes;
    bytes.append(static_cast<char>(font.italic ? 1 : 0));
    bytes.append(static_cast<char>(font.underline ? 1 : 0));
    bytes.append(static_cast<char>(font.strikeOut ? 1 : 0));
    bytes.append(static_cast<char>(font.charSet));
    bytes.append(char(0));  // OutPrecision: OUT_DEFAULT_PRECIS
    bytes.append(char(0));  // ClipPrecision: CLIP_DEFAULT_PRECIS
    bytes.append(char(0));  // Quality: DEFAULT_QUALITY
    bytes.append(static_cast<char>(font.pitchAndFamily));
    // Cutting to 31 bytes leaves room for at least one zero. "Arial" is 5 bytes and gets 27 zeros;
    // a longer name is silently truncated.
    QByteArray face = font.faceName.left(faceNameBytes - 1);
    face.append(QByteArray(faceNameBytes - face.size(), '\0'));
    bytes.append(face);
    appendBytes(params, bytes);
    record(META_CREATEFONTINDIRECT, params);
}

// The index is a slot in the player's object table. The create records carry no index, so the
// caller has to work out which slot each new object received.
void RecordBuffer::selectObject(std::uint16_t index) { record(META_SELECTOBJECT, {index}); }
void RecordBuffer::deleteObject(std::uint16_t index) { record(META_DELETEOBJECT, {index}); }

// Rectangle-shaped records store bottom, right, top, left.
void RecordBuffer::intersectClipRect(const QRect& r)
{
    // Right and bottom are computed as position plus size because QRect::right() and bottom() are
    // one less. A rectangle at (10, 20) sized 30 by 40 is stored as 60, 40, 20, 10.
    record(META_INTERSECTCLIPRECT,
           {word(r.y() + r.height()), word(r.x() + r.width()), word(r.y()), word(r.x())});
}

void RecordBuffer::rectangle(const QRect& r)
{
    record(META_RECTANGLE, {word(r.y() + r.height()), word(r.x() + r.width()), word(r.y()), word(r.x())});
}

void RecordBuffer::ellipse(const QRect& r)
{
    record(META_ELLIPSE, {word(r.y() + r.height()), word(r.x() + r.width()), word(r.y()), word(r.x())});
}

void RecordBuffer::polyline(std::span<const QPoint> points)
{
    // The point count comes first, since the reader has no other mark for where the points end. A
    // polyline stays open, whereas the player closes a polygon itself.
    std::vector<std::uint16_t> params{word(static_cast<int>(points.size()))};
    appendPoints(params, points);
    record(META_POLYLINE, params);
}

void RecordBuffer::polygon(std::span<const QPoint> points)
{
    std::vector<std::uint16_t> params{word(static_cast<int>(points.size()))};
    appendPoints(params, points);
    record(META_POLYGON, params);
}

void RecordBuffer::polyPolygon(const QVector<QVector<QPoint>>& polygons)
{
    // The point counts of all polygons come before the first coordinate. A triangle and a
    // quadrilateral give 2, 3, 4 and then 14 coordinate words.
    std::vector<std::uint16_t> params{static_cast<std::uint16_t>(polygons.size())};
    for (const auto& poly : polygons) params.push_back(static_cast<std::uint16_t>(poly.size()));
    for (const auto& poly : polygons)
        appendPoints(params,
                     std::span<const QPoint>(poly.constData(), static_cast<std::size_t>(poly.size())));
    record(META_POLYPOLYGON, params);
}

void RecordBuffer::extTextOut(QPoint origin, const QByteArray& text)
{
    // [MS-WMF] 2.3.3.5: Y, X, StringLength, fwOpts (no rectangle), String padded to a word.
    std::vector<std::uint16_t> params{word(origin.y()), word(origin.x()),
                                      static_cast<std::uint16_t>(text.size()), 0};
    // The length stored above is the unpadded byte count, so the padding byte added here for odd
    // lengths is not drawn.
    appendBytes(params, text);
    record(META_EXTTEXTOUT, params);
}

void RecordBuffer::stretchDib(const QRect& dest, const QImage& rgbImage)
{
    // This format fixes the byte order at red, green, blue, which the copy loop relies on.
    // Transparency is lost here.
    const QImage image = rgbImage.convertToFormat(QImage::Format_RGB888);
    const int w = image.width();
    const int h = image.height();
    // Rounds up to a multiple of 4: a width of 5 needs 15 bytes and gets 16, a width of 4 needs 12
    // and stays at 12.
    const int stride = (3 * w + 3) & ~3;  // DIB rows are padded to 4 bytes

    // BITMAPINFOHEADER ([MS-WMF] 2.2.2.3): a positive height makes the rows run bottom-up.
    QByteArray dib;
    // The header's own size in bytes; the fields that follow add up to it.
    appendLe32(dib, 40);
    appendLe32(dib, static_cast<std::uint32_t>(w));
    appendLe32(dib, static_cast<std::uint32_t>(h));
    appendLe16(dib, 1);  // planes
    appendLe16(dib, 24);  // bits per pixel
    appendLe32(dib, 0);  // BI_RGB
    appendLe32(dib, static_cast<std::uint32_t>(stride * h));
    appendLe32(dib, 0);  // horizontal resolution unknown
    appendLe32(dib, 0);  // vertical resolution unknown
    appendLe32(dib, 0);  // colours used: none, no colour table
    appendLe32(dib, 0);  // important colours
    // Starts with the last scan line to match the positive height. Starting from the top would
    // turn the picture upside down.
    for (int y = h - 1; y >= 0; --y) {
        const uchar* line = image.constScanLine(y);
        // Zero-filled at full stride, so the padding bytes after the last pixel are defined.
        QByteArray row(stride, '\0');
        for (int x = 0; x < w; ++x) {
            row[3 * x] = static_cast<char>(line[3 * x + 2]);  // blue, green, red
            row[3 * x + 1] = static_cast<char>(line[3 * x + 1]);
            row[3 * x + 2] = static_cast<char>(line[3 * x]);
        }
        dib.append(row);
    }

    // [MS-WMF] 2.3.1.4: RasterOperation, ColorUsage, SrcHeight, SrcWidth, YSrc, XSrc,
    // DestHeight, DestWidth, YDest, XDest, DIB.
    constexpr std::uint32_t SRCCOPY = 0x00CC0020;
    // The 32-bit operation code is split low word first. The source size is the whole image with
    // origin 0, 0, so the player scales it to the destination rectangle.
    std::vector<std::uint16_t> params{static_cast<std::uint16_t>(SRCCOPY & 0xFFFF),
                                      static_cast<std::uint16_t>(SRCCOPY >> 16),
                                      0,  // DIB_RGB_COLORS
                                      word(h),
                                      word(w),
                                      0,
                                      0,
                                      word(dest.height()),
                                      word(dest.width()),
                                      word(dest.y()),
                                      word(dest.x())};
    appendBytes(params, dib);
    record(META_STRETCHDIB, params);
}

void RecordBuffer::eof() { record(META_EOF, {}); }

QByteArray placeableMetafile(const RecordBuffer& records, QSize extent, int unitsPerInch, int objectCount)
{
    QByteArray out;
    constexpr int placeableBytes = 22;
    constexpr int headerWords = 9;
    out.reserve(placeableBytes + 2 * headerWords + records.bytes().size());

    // META_PLACEABLE: key, handle 0, bounding box, units per inch, reserved, checksum.
    appendLe32(out, 0x9AC6CDD7u);
    // Four zero words' worth of handle and box origin would be wrong here: these three are the
    // handle, left and top, so the box starts at 0, 0 and the extent supplies right and bottom.
    appendLe16(out, 0);
    appendLe16(out, 0);
    appendLe16(out, 0);
    appendLe16(out, word(extent.width()));
    appendLe16(out, word(extent.height()));
    appendLe16(out, static_cast<std::uint16_t>(unitsPerInch));
    appendLe32(out, 0);
    std::uint16_t checksum = 0;  // XOR of the ten words before it
    // Reads back the 20 bytes written so far, so the fields above must be complete and in place
    // before this runs.
    for (int i = 0; i < 10; ++i) checksum ^= qFromLittleEndian<std::uint16_t>(out.constData() + 2 * i);
    appendLe16(out, checksum);

    // META_HEADER: the size counts the words of the standard metafile, this header included,
    // and not the placeable header before it.
    const auto totalWords = static_cast<std::uint32_t>(headerWords + records.bytes().size() / 2);
    appendLe16(out, 1);  // MEMORYMETAFILE
    appendLe16(out, headerWords);
    appendLe16(out, 0x0300);  // METAVERSION300
    // With nothing but an end record this is 9 + 3 = 12 words.
    appendLe32(out, totalWords);
    appendLe16(out, static_cast<std::uint16_t>(objectCount));
    // Lets a player allocate one buffer big enough for any record in the file.
    appendLe32(out, records.maxRecordWords());
    appendLe16(out, 0);
    out.append(records.bytes());
    return out;
}

}  // namespace trelok::wmf
