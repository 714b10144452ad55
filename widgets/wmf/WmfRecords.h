#pragma once
// Byte-level writer of Windows metafile (WMF) records, after the public [MS-WMF] documentation.
// Every record is RecordSize (32-bit, in 16-bit words), RecordFunction (16-bit), then its
// parameters; all values little-endian. Coordinates are signed 16-bit logical units.

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QVector>

#include <cstdint>
#include <span>

namespace trelok::wmf {

// RecordType enumeration, [MS-WMF] 2.1.1.1.
enum RecordFunction : std::uint16_t {
    META_EOF = 0x0000,
    META_SAVEDC = 0x001E,
    META_SETBKMODE = 0x0102,
    META_SETMAPMODE = 0x0103,
    META_SETPOLYFILLMODE = 0x0106,
    META_RESTOREDC = 0x0127,
    META_SELECTOBJECT = 0x012D,
    META_SETTEXTALIGN = 0x012E,
    META_DELETEOBJECT = 0x01F0,
    META_SETTEXTCOLOR = 0x0209,
    META_SETWINDOWORG = 0x020B,
    META_SETWINDOWEXT = 0x020C,
    META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB,
    META_CREATEBRUSHINDIRECT = 0x02FC,
    META_POLYGON = 0x0324,
    META_POLYLINE = 0x0325,
    META_INTERSECTCLIPRECT = 0x0416,
    META_ELLIPSE = 0x0418,
    META_RECTANGLE = 0x041B,
    META_POLYPOLYGON = 0x0538,
    META_EXTTEXTOUT = 0x0A32,
    META_STRETCHDIB = 0x0F43,
};

// PenStyle, [MS-WMF] 2.1.1.23: line style in the low bits, end cap and join in the high bits.
enum PenStyle : std::uint16_t {
    PS_SOLID = 0x0000,
    PS_DASH = 0x0001,
    PS_DOT = 0x0002,
    PS_DASHDOT = 0x0003,
    PS_DASHDOTDOT = 0x0004,
    PS_NULL = 0x0005,
    PS_ENDCAP_ROUND = 0x0000,
    PS_ENDCAP_SQUARE = 0x0100,
    PS_ENDCAP_FLAT = 0x0200,
    PS_JOIN_ROUND = 0x0000,
    PS_JOIN_BEVEL = 0x1000,
    PS_JOIN_MITER = 0x2000,
};

// BrushStyle, [MS-WMF] 2.1.1.4, and HatchStyle, 2.1.1.12.
enum BrushStyle : std::uint16_t { BS_SOLID = 0, BS_NULL = 1, BS_HATCHED = 2 };
enum HatchStyle : std::uint16_t {
    HS_HORIZONTAL = 0,
    HS_VERTICAL = 1,
    HS_FDIAGONAL = 2,
    HS_BDIAGONAL = 3,
    HS_CROSS = 4,
    HS_DIAGCROSS = 5,
};

// MapMode 2.1.1.16, MixMode 2.1.1.20, PolyFillMode 2.1.1.25, TextAlignmentMode 2.1.2.3.
enum : std::uint16_t { MM_ANISOTROPIC = 8 };
enum : std::uint16_t { TRANSPARENT = 1 };
enum : std::uint16_t { ALTERNATE = 1, WINDING = 2 };
enum : std::uint16_t { TA_BASELINE = 0x0018 };

// The Font object's fixed part, [MS-WMF] 2.2.1.2; FaceName is written as 32 bytes.
struct LogFont {
    std::int16_t height = 0;  // negative: character (em) height in logical units
    std::int16_t width = 0;
    std::int16_t escapement = 0;  // tenths of a degree, counter-clockwise
    std::int16_t orientation = 0;
    std::int16_t weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::uint8_t charSet = 0;  // ANSI_CHARSET
    std::uint8_t pitchAndFamily = 0;
    QByteArray faceName;  // at most 31 bytes are kept

    friend bool operator==(const LogFont&, const LogFont&) = default;
};

// A sequence of records, with the bookkeeping the META_HEADER needs.
class RecordBuffer {
public:
    bool isEmpty() const { return data_.isEmpty(); }
    const QByteArray& bytes() const { return data_; }
    std::uint32_t maxRecordWords() const { return maxRecordWords_; }

    void saveDc();
    void restoreDc();  // the most recently saved state (nSavedDC = -1)
    void setBkMode(std::uint16_t mode);
    void setMapMode(std::uint16_t mode);
    void setPolyFillMode(std::uint16_t mode);
    void setTextAlign(std::uint16_t mode);
    void setTextColor(QRgb color);
    void setWindowOrg(QPoint origin);
    void setWindowExt(QSize extent);
    void createPenIndirect(std::uint16_t style, std::int16_t width, QRgb color);
    void createBrushIndirect(std::uint16_t style, QRgb color, std::uint16_t hatch);
    void createFontIndirect(const LogFont& font);
    void selectObject(std::uint16_t index);
    void deleteObject(std::uint16_t index);
    void intersectClipRect(const QRect& r);  // left, top inclusive; right, bottom exclusive
    void rectangle(const QRect& r);
    void ellipse(const QRect& r);
    void polyline(std::span<const QPoint> points);
    void polygon(std::span<const QPoint> points);
    void polyPolygon(const QVector<QVector<QPoint>>& polygons);
    // ExtTextOut without clipping rectangle and without character advances.
    void extTextOut(QPoint origin, const QByteArray& text);
    // StretchDIB with SRCCOPY of a 24-bit bottom-up DIB made from the image (alpha already flattened).
    void stretchDib(const QRect& dest, const QImage& rgbImage);
    void eof();

private:
    void record(std::uint16_t function, std::span<const std::uint16_t> params);
    void record(std::uint16_t function, std::initializer_list<std::uint16_t> params);

    QByteArray data_;
    std::uint32_t maxRecordWords_ = 0;
};

// The 22-byte placeable header (META_PLACEABLE, [MS-WMF] 2.3.2.3) and the 18-byte META_HEADER
// (2.3.2.2) that precede the records of a placeable metafile. The records must end with META_EOF.
QByteArray placeableMetafile(const RecordBuffer& records, QSize extent, int unitsPerInch, int objectCount);

}  // namespace trelok::wmf
