// The metafile as bytes: headers, records, object table, geometry, text, images and saving.
// Expected numbers come from the [MS-WMF] record layouts and enumerations, or are worked by hand.

#include "widgets/wmf/WmfPaintDevice.h"
#include "WmfReader.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <QTransform>
#include <numbers>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace trelok::wmftest {
namespace {

// Runs paint on a fresh device and parses the resulting bytes back into records, so the tests
// judge the written file and not the device's own state. When the bytes don't parse, the failure
// is recorded without stopping the test and an empty Metafile comes back; callers therefore assert
// that a record was found before they read it.
Metafile drawMetafile(QSize size, const std::function<void(QPainter&)>& paint, int dpi = 96)
{
    WmfPaintDevice device(size, dpi);
    {
        // The inner scope destroys the painter, and so ends painting, before the bytes are taken
        // below.
        QPainter painter(&device);
        paint(painter);
    }
    std::string error;
    const std::optional<Metafile> file = readMetafile(device.toByteArray(), &error);
    if (!file) {
        ADD_FAILURE() << "the metafile does not parse: " << error;
        return {};
    }
    return *file;
}

// Returns the last record with this function, or null when there is none, so an earlier record of
// the same kind, such as one for a previous pen, is passed over. The pointer refers into
// file.records, so the file must outlive it.
const Record* lastOf(const Metafile& file, std::uint16_t function)
{
    const auto records = file.all(function);
    return records.empty() ? nullptr : records.back();
}

// ColorRef: red in the low byte, then green, blue.
std::uint32_t colorRef(int r, int g, int b)
{
    // Casting before the shift keeps the arithmetic unsigned. colorRef(255, 127, 127) gives 0xFF |
    // 0x7F00 | 0x7F0000 = 0x7F7FFF.
    return std::uint32_t(r) | (std::uint32_t(g) << 8) | (std::uint32_t(b) << 16);
}

// ---- headers ----------------------------------------------------------------------------------

TEST(WmfHeader, PlaceableAndMetaHeaderDescribeTheFile)
{
    struct Case {
        const char* name;
        QSize size;
        int dpi;
        std::uint16_t checksum;  // XOR of the ten header words, worked by hand
    };
    // For 320x200 at 96 dpi the two key words 0xCDD7 and 0x9AC6 give 0x5711; XOR with 320
    // (0x0140), 200 (0x00C8) and 96 (0x0060) gives 0x56F9. The other header words are zero and
    // change nothing.
    const Case cases[] = {
        {"320x200 at 96 dpi", QSize(320, 200), 96, 0x56F9},
        {"800x600 at 72 dpi", QSize(800, 600), 72, 0x5621},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WmfPaintDevice device(c.size, c.dpi);
        {
            QPainter painter(&device);
            painter.setPen(QPen(Qt::red, 2));
            painter.setBrush(Qt::yellow);
            painter.drawRect(10, 10, 100, 50);
            painter.drawLine(0, 0, 300, 150);
            painter.drawText(QPointF(20, 100), "Header");
        }
        const QByteArray bytes = device.toByteArray();
        std::string error;
        const std::optional<Metafile> file = readMetafile(bytes, &error);
        ASSERT_TRUE(file) << error;

        EXPECT_EQ(file->key, 0x9AC6CDD7u);
        EXPECT_EQ(file->handle, 0);
        EXPECT_EQ(file->left, 0);
        EXPECT_EQ(file->top, 0);
        EXPECT_EQ(file->right, c.size.width());
        EXPECT_EQ(file->bottom, c.size.height());
        EXPECT_EQ(file->inch, c.dpi);
        EXPECT_EQ(file->reserved, 0u);
        // The first comparison pins the stored checksum to the hand-worked value, the second to
        // the XOR the reader computes from the bytes, so a slip in the reader's own sum shows up
        // too.
        EXPECT_EQ(file->checksum, c.checksum);
        EXPECT_EQ(file->checksum, file->computedChecksum);

        EXPECT_EQ(file->type, 1);
        EXPECT_EQ(file->headerSize, 9);
        EXPECT_EQ(file->version, 0x0300);
        // The size counts the standard metafile: everything after the 22-byte placeable header.
        EXPECT_EQ(qsizetype(file->sizeWords) * 2, bytes.size() - 22);
        // The header gives the longest record in words with its three header words included, so it
        // is compared with the sizes as the records store them.
        std::uint32_t largest = 0;
        for (const Record& r : file->records) largest = std::max(largest, r.sizeWords);
        EXPECT_EQ(file->maxRecord, largest);
        // The header field is the number of slots a player must provide, not the number of objects
        // created: a slot that is freed and filled again counts once.
        EXPECT_EQ(file->numberOfObjects, playObjectTable(*file).tableSize);
        EXPECT_EQ(file->numberOfMembers, 0);

        ASSERT_FALSE(file->records.empty());
        EXPECT_EQ(file->records.back().function, fn::EOF_);
        // The end record has no parameters, so its size is just the record header: two words of
        // size and one of function.
        EXPECT_EQ(file->records.back().sizeWords, 3u);

        // One logical unit per pixel: window origin 0,0 and extent the device size (y before x).
        const Record* org = lastOf(*file, fn::SETWINDOWORG);
        const Record* ext = lastOf(*file, fn::SETWINDOWEXT);
        ASSERT_TRUE(org && ext);
        EXPECT_EQ(org->s(0), 0);
        EXPECT_EQ(org->s(1), 0);
        EXPECT_EQ(ext->s(0), c.size.height());
        EXPECT_EQ(ext->s(1), c.size.width());
        const Record* bk = lastOf(*file, fn::SETBKMODE);
        ASSERT_TRUE(bk);
        EXPECT_EQ(bk->params.at(0), 1) << "background mode TRANSPARENT";
    }
}

// ---- polylines --------------------------------------------------------------------------------

TEST(WmfPolyline, LongPolylineIsSplitIntoJoinedRecords)
{
    // 100 000 distinct points in rows of 1000: no two neighbours coincide.
    constexpr int count = 100000;
    // x runs from 0 to 999 and wraps, while y alternates by one within a row and moves on by 2 per
    // row: point 999 is (999, 1) and point 1000 is (0, 2). The largest y is 99 * 2 + 1 = 199,
    // which stays on the 200-high page. The coordinates are whole numbers, so rounding plays no
    // part in the comparison.
    QPolygonF line;
    QVector<QPoint> expected;
    for (int i = 0; i < count; ++i) {
        line.append(QPointF(i % 1000, i / 1000 * 2 + (i % 2)));
        expected.append(QPoint(i % 1000, i / 1000 * 2 + (i % 2)));
    }
    const Metafile file = drawMetafile(QSize(1000, 200), [&](QPainter& p) { p.drawPolyline(line); });

    const auto pieces = file.all(fn::POLYLINE);
    ASSERT_GT(pieces.size(), 1u);
    // Neighbouring pieces share a point, which keeps the drawn line free of gaps at the cuts. The
    // stitching below drops that point from the later piece, or it would stand twice in the joined
    // list.
    QVector<QPoint> joined;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const QVector<QPoint> points = pieces[i]->points();
        EXPECT_LE(points.size(), 8000) << "piece " << i;
        // Three header words, one count word and two words per point: a full piece of 8000 points
        // takes 16004 words.
        EXPECT_EQ(pieces[i]->sizeWords, 4u + 2u * std::uint32_t(points.size())) << "piece " << i;
        if (i > 0) {
            // back() needs a non-empty list, so this has to stop the test before the comparison
            // that follows.
            ASSERT_FALSE(joined.isEmpty());
            EXPECT_EQ(points.front(), joined.back())
                << "piece " << i << " does not start where piece " << i - 1 << " ends";
            joined.append(points.mid(1));
        } else {
            joined = points;
        }
    }
    EXPECT_EQ(joined, expected);
}

// A NaN coordinate has no integer form. The point is expected to vanish and the line to start anew
// after it; joining (10, 0) directly to (20, 5) would draw a segment that was not asked for.
TEST(WmfPolyline, NonFinitePointBreaksTheLine)
{
    const QPointF points[] = {{0, 0}, {10, 0}, {qQNaN(), 5}, {20, 5}, {30, 5}};
    const Metafile file = drawMetafile(QSize(100, 100), [&](QPainter& p) { p.drawPolyline(points, 5); });
    const auto pieces = file.all(fn::POLYLINE);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0]->points(), (QVector<QPoint>{{0, 0}, {10, 0}}));
    EXPECT_EQ(pieces[1]->points(), (QVector<QPoint>{{20, 5}, {30, 5}}));
}

// ---- geometry under the world transform ---------------------------------------------------------

TEST(WmfGeometry, WorldTransformIsAppliedAndCoordinatesClamped)
{
    struct Case {
        const char* name;
        QTransform transform;
        QRectF rect;
        int left, top, right, bottom;  // the RECTANGLE record, worked by hand
    };
    // The edges are transformed and then rounded, not the width and height: in the fractions case
    // the right edge is 0.4 + 10.2 = 10.6, which gives 11, while a rounded width would give 0 + 10
    // = 10. Mirroring maps x 10..30 to -10..-30, and the record is expected with the smaller value
    // as left. Values beyond the signed 16-bit range stop at its ends instead of wrapping.
    const Case cases[] = {
        {"identity", QTransform(), QRectF(5, 6, 30, 40), 5, 6, 35, 46},
        {"translation", QTransform::fromTranslate(10, 20), QRectF(0, 0, 30, 40), 10, 20, 40, 60},
        {"scale", QTransform::fromScale(2, 3), QRectF(1, 1, 30, 40), 2, 3, 62, 123},
        {"mirrored scale", QTransform::fromScale(-1, 1), QRectF(10, 0, 20, 5), -30, 0, -10, 5},
        {"fractions round", QTransform(), QRectF(0.4, 0.6, 10.2, 10.0), 0, 1, 11, 11},
        {"clamped to 16 bits", QTransform(), QRectF(-1e6, 0, 2e6, 1e5), -32768, 0, 32767, 32767},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Metafile file = drawMetafile(QSize(400, 300), [&](QPainter& p) {
            p.setTransform(c.transform);
            p.drawRect(c.rect);
        });
        const Record* rect = lastOf(file, fn::RECTANGLE);
        ASSERT_TRUE(rect);
        // Rectangle records store bottom, right, top, left.
        EXPECT_EQ(rect->s(3), c.left);
        EXPECT_EQ(rect->s(2), c.top);
        EXPECT_EQ(rect->s(1), c.right);
        EXPECT_EQ(rect->s(0), c.bottom);
    }
}

// RECTANGLE and ELLIPSE records hold an axis-aligned box and have no angle, so shapes under a
// rotation have to be written as lists of points.
TEST(WmfGeometry, RotatedShapesBecomePolygons)
{
    const Metafile file = drawMetafile(QSize(400, 300), [](QPainter& p) {
        p.translate(100, 100);
        p.rotate(90);  // (x, y) -> (100 - y, 100 + x)
        p.drawRect(QRectF(0, 0, 40, 20));
        p.drawEllipse(QRectF(-10, -10, 20, 20));
    });
    EXPECT_TRUE(file.all(fn::RECTANGLE).empty());
    EXPECT_TRUE(file.all(fn::ELLIPSE).empty());
    const auto polygons = file.all(fn::POLYGON);
    // Records follow drawing order, so the rectangle comes first and the circle second. The
    // tolerance of 1 below is needed because rounding a point to whole coordinates can shift it by
    // up to about 0.71.
    ASSERT_EQ(polygons.size(), 2u);
    // Corner (40, 0) maps to (100 - 0, 100 + 40) = (100, 140) and corner (40, 20) to (80, 140).
    // The closing point is not repeated, as a polygon record closes itself.
    EXPECT_EQ(polygons[0]->points(), (QVector<QPoint>{{100, 100}, {100, 140}, {80, 140}, {80, 100}}));
    // The flattened circle keeps its radius 10 about (100, 100).
    for (const QPoint& q : polygons[1]->points())
        EXPECT_NEAR(std::hypot(q.x() - 100, q.y() - 100), 10.0, 1.0) << q.x() << "," << q.y();
}

// The inner square becomes a hole when both outlines sit in one record and are filled together.
// Written as two polygons, the inner one would be filled over the outer one.
TEST(WmfGeometry, FilledPathWithHoleUsesOnePolyPolygonAndItsFillRule)
{
    QPainterPath frame;
    frame.addRect(0, 0, 100, 100);
    frame.addRect(25, 25, 50, 50);
    frame.setFillRule(Qt::OddEvenFill);
    const Metafile file = drawMetafile(QSize(200, 200), [&](QPainter& p) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::blue);
        p.drawPath(frame);
    });
    const auto polys = file.all(fn::POLYPOLYGON);
    ASSERT_EQ(polys.size(), 1u);
    // Word 0 is the number of polygons, followed by one point count per polygon. The counts are
    // tested as at least 4, so an outline that repeats its first point and has 5 passes as well.
    EXPECT_EQ(polys[0]->params.at(0), 2) << "two polygons";
    EXPECT_GE(polys[0]->params.at(1), 4);
    EXPECT_GE(polys[0]->params.at(2), 4);
    const Record* mode = lastOf(file, fn::SETPOLYFILLMODE);
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->params.at(0), 1) << "ALTERNATE for the odd-even rule";
    // Both outlines are stroked with the pen.
    EXPECT_EQ(file.all(fn::POLYLINE).size(), 2u);
}

TEST(WmfGeometry, HugeFilledPolygonIsCutIntoRecordsThatFit)
{
    // A star of 20 000 vertices: too many for one record, so it is filled in pieces.
    QPolygonF star;
    constexpr int vertices = 20000;
    for (int i = 0; i < vertices; ++i) {
        const double angle = 2 * std::numbers::pi * i / vertices;
        // Alternating radii keep neighbouring vertices at least 40 units apart, so rounding to
        // whole coordinates can't merge them and shorten the outline.
        const double radius = i % 2 == 0 ? 140 : 100;
        star.append(QPointF(150 + radius * std::cos(angle), 150 + radius * std::sin(angle)));
    }
    const Metafile file = drawMetafile(QSize(300, 300), [&](QPainter& p) {
        p.setPen(QPen(Qt::black, 0));
        p.setBrush(Qt::red);
        p.drawPolygon(star);
    });
    // Either record type is accepted for a filled piece. A POLYGON has its point count in word 0,
    // whereas a POLYPOLYGON has the number of polygons there and the point counts after it, so
    // those are summed before the comparison with the limit.
    int filledPieces = 0;
    for (const Record& r : file.records) {
        if (r.function == fn::POLYGON) {
            ++filledPieces;
            EXPECT_LE(r.s(0), 8000);
        } else if (r.function == fn::POLYPOLYGON) {
            ++filledPieces;
            int total = 0;
            for (int k = 0; k < r.params.at(0); ++k) total += r.params.at(1 + std::size_t(k));
            EXPECT_LE(total, 8000);
        } else if (r.function == fn::POLYLINE) {
            EXPECT_LE(r.s(0), 8000);
        }
    }
    EXPECT_GT(filledPieces, 1);
    EXPECT_FALSE(file.all(fn::POLYLINE).empty()) << "the outline is stroked";
    // Replaying the records checks that cutting the fill and stroking the outline separately
    // leaves the pens and brushes selected and deleted in a valid order.
    EXPECT_TRUE(playObjectTable(file).firstProblem.empty()) << playObjectTable(file).firstProblem;
}

// ---- pens, brushes and the object table ---------------------------------------------------------

TEST(WmfObjects, PensMapToLogPens)
{
    struct Case {
        const char* name;
        QPen pen;
        qreal scale;
        std::uint16_t style;  // PenStyle: line style | end cap | join, [MS-WMF] 2.1.1.23
        int width;
        std::uint32_t color;
    };
    // Width 0 is Qt's cosmetic hairline, one pixel wide at whatever scale, so the scale of 5 in
    // its case still expects width 1.
    QPen cosmetic(QColor(255, 0, 0), 0);
    QPen dashed(QColor(0, 0, 255), 3, Qt::DashLine, Qt::FlatCap, Qt::MiterJoin);
    QPen dotted(QColor(0, 128, 0), 1, Qt::DotLine);
    QPen roundWide(QColor(1, 2, 3), 4, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin);
    QPen cosmeticWide(QColor(0, 0, 0), 2);
    cosmeticWide.setCosmetic(true);
    // Cap and join bits are expected for the pens wider than one unit; the one-unit pens carry the
    // line style alone. The dashed pen becomes 3 * 2 = 6 wide with style 0x0001 | 0x0200 | 0x2000
    // = 0x2201. The wide cosmetic pen shows Qt's default square cap and bevel join. A log pen has
    // no alpha, so half-transparent red is blended with white: green and blue become 255 * 127 /
    // 255 = 127.
    const Case cases[] = {
        {"cosmetic hairline", cosmetic, 5.0, 0x0000, 1, colorRef(255, 0, 0)},
        {"dash, width scaled by the transform", dashed, 2.0, 0x0001 | 0x0200 | 0x2000, 6,
         colorRef(0, 0, 255)},
        {"dot", dotted, 1.0, 0x0002, 1, colorRef(0, 128, 0)},
        {"round cap, bevel join", roundWide, 1.0, 0x0000 | 0x0000 | 0x1000, 4, colorRef(1, 2, 3)},
        {"cosmetic pen ignores the scale", cosmeticWide, 3.0, 0x0000 | 0x0100 | 0x1000, 2, colorRef(0, 0, 0)},
        {"no pen", QPen(Qt::NoPen), 1.0, 0x0005, 1, 0},
        {"half-transparent red on the white page", QPen(QColor(255, 0, 0, 128), 1), 1.0, 0x0000, 1,
         colorRef(255, 127, 127)},
        {"invisible colour", QPen(QColor(0, 0, 0, 0), 1), 1.0, 0x0005, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Metafile file = drawMetafile(QSize(100, 100), [&](QPainter& p) {
            p.setBrush(Qt::white);
            p.scale(c.scale, c.scale);
            p.setPen(c.pen);
            p.drawRect(QRectF(1, 1, 5, 5));
        });
        const Record* pen = lastOf(file, fn::CREATEPENINDIRECT);
        ASSERT_TRUE(pen);
        EXPECT_EQ(pen->params.at(0), c.style);
        // Style 0x0005 is the null pen, which draws nothing, so its width and colour carry no
        // meaning and are not compared.
        if (c.style != 0x0005) {
            // The width is stored as an x, y pair of which x carries the pen width; this is why
            // the colour starts at word 3 and not at word 2.
            EXPECT_EQ(pen->s(1), c.width);
            EXPECT_EQ(pen->u32(3), c.color);
        }
    }
}

TEST(WmfObjects, BrushesMapToLogBrushes)
{
    struct Case {
        const char* name;
        QBrush brush;
        std::uint16_t style;  // BrushStyle, [MS-WMF] 2.1.1.4
        std::uint32_t color;
        std::uint16_t hatch;  // HatchStyle, [MS-WMF] 2.1.1.12
    };
    // A log brush can't describe a gradient, so one solid colour stands in for it. The mean of
    // these stops is (200 / 2, 100 / 2, 50 / 2) = (100, 50, 25).
    QLinearGradient gradient(0, 0, 10, 0);
    gradient.setColorAt(0, QColor(0, 0, 0));
    gradient.setColorAt(1, QColor(200, 100, 50));
    const Case cases[] = {
        {"solid", QBrush(QColor(0, 128, 0)), 0, colorRef(0, 128, 0), 0},
        {"none", QBrush(Qt::NoBrush), 1, 0, 0},
        {"cross hatch", QBrush(QColor(255, 0, 0), Qt::CrossPattern), 2, colorRef(255, 0, 0), 4},
        {"diagonal hatch ///", QBrush(QColor(0, 0, 255), Qt::BDiagPattern), 2, colorRef(0, 0, 255), 3},
        {"gradient: mean of its stops", QBrush(gradient), 0, colorRef(100, 50, 25), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Metafile file = drawMetafile(QSize(100, 100), [&](QPainter& p) {
            p.setBrush(c.brush);
            p.drawEllipse(QRectF(10, 10, 20, 20));
        });
        const Record* brush = lastOf(file, fn::CREATEBRUSHINDIRECT);
        ASSERT_TRUE(brush);
        EXPECT_EQ(brush->params.at(0), c.style);
        // Style 1 is the null brush, for which colour and hatch have no meaning.
        if (c.style != 1) {
            EXPECT_EQ(brush->u32(1), c.color);
            EXPECT_EQ(brush->params.at(3), c.hatch);
        }
        // Even without a fill the ellipse has to be written, because the painter's default pen
        // still outlines it.
        EXPECT_FALSE(file.all(fn::ELLIPSE).empty());
    }
}

TEST(WmfObjects, ObjectSlotsAreReusedAndNeverDangle)
{
    // Many pens, brushes and fonts, changed inside and outside clipped, saved painter states.
    const Metafile file = drawMetafile(QSize(400, 400), [](QPainter& p) {
        // Pen and brush colours differ in each round, while the font sizes repeat after ten. Every
        // third round draws under a clip, so objects are also changed between a SAVEDC and its
        // RESTOREDC, where deleting one that the saved state holds would be an error.
        for (int i = 0; i < 200; ++i) {
            p.save();
            if (i % 3 == 0) p.setClipRect(QRect(i, i, 100, 100));
            p.setPen(QPen(QColor(i, 0, 255 - i), 1 + i % 4));
            p.setBrush(QColor(0, i, 0));
            QFont font("DejaVu Sans");
            font.setPixelSize(8 + i % 10);
            p.setFont(font);
            p.drawRect(i, i, 20, 20);
            p.drawText(QPointF(i, i), "x");
            p.restore();
            // After restore the painter is back to its original pen, so the device must leave the
            // round's pen and select a matching one again.
            p.drawLine(0, i, 10, i);
        }
    });
    const ObjectTableReport report = playObjectTable(file);
    EXPECT_TRUE(report.firstProblem.empty()) << report.firstProblem;
    // 200 rounds with a new pen and a new brush give at least 400 objects. Staying within 8 slots
    // then requires that old objects are deleted while new ones are made.
    EXPECT_GE(report.objectsCreated, 400);
    EXPECT_LE(report.tableSize, 8) << "slots are reused";
    EXPECT_EQ(file.numberOfObjects, report.tableSize);
}

// ---- clipping ---------------------------------------------------------------------------------

TEST(WmfClip, ClipRectangleIsSavedIntersectedAndRestored)
{
    const Metafile file = drawMetafile(QSize(200, 200), [](QPainter& p) {
        p.save();
        p.translate(5, 5);
        // The rectangle is given in translated coordinates: left and top are 10 + 5 = 15, right is
        // 15 + 100 = 115 and bottom is 15 + 50 = 65.
        p.setClipRect(QRect(10, 10, 100, 50));
        p.drawLine(0, 0, 150, 150);
        p.restore();
        p.drawLine(0, 150, 150, 0);
    });
    // Pen and setup records are left out, so the comparison depends on the clipping order alone.
    // INTERSECTCLIPRECT can shrink the clip but not widen it, hence the SAVEDC before it and the
    // RESTOREDC before the second, unclipped line.
    std::vector<std::uint16_t> sequence;
    const Record* clip = nullptr;
    for (const Record& r : file.records) {
        if (r.function == fn::SAVEDC || r.function == fn::RESTOREDC || r.function == fn::INTERSECTCLIPRECT ||
            r.function == fn::POLYLINE)
            sequence.push_back(r.function);
        if (r.function == fn::INTERSECTCLIPRECT) clip = &r;
    }
    EXPECT_EQ(sequence, (std::vector<std::uint16_t>{fn::SAVEDC, fn::INTERSECTCLIPRECT, fn::POLYLINE,
                                                    fn::RESTOREDC, fn::POLYLINE}));
    ASSERT_TRUE(clip);
    // bottom, right, top, left of the clip moved by the translation (right and bottom exclusive)
    EXPECT_EQ(clip->s(0), 65);
    EXPECT_EQ(clip->s(1), 115);
    EXPECT_EQ(clip->s(2), 15);
    EXPECT_EQ(clip->s(3), 15);
}

// ---- text -------------------------------------------------------------------------------------

TEST(WmfText, TextRecordCarriesFontColourBaselineAndAnsiBytes)
{
    struct Case {
        const char* name;
        QString text;
        qreal rotation;
        QByteArray bytes;  // Windows ANSI bytes; letters outside it lose their accent
        std::int16_t escapement;  // tenths of a degree counter-clockwise on the page
    };
    // Qt turns clockwise for positive angles because y points down, so -90 turns the text up the
    // page and becomes 900 tenths counter-clockwise. In the second case ó exists in Latin-1 and
    // stays as byte 0xF3, while ż, ł, ć, ę, ś and ą fall back to their base letters; the length
    // stays at 12.
    const Case cases[] = {
        {"plain", "Bessels functions", 0, "Bessels functions", 0},
        {"Latin-1 kept, Polish letters reduced", QString::fromUtf8("Zażółć gęślą"), 0, "Zaz\xF3lc gesla", 0},
        {"text up the page", "y axis", -90, "y axis", 900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFont font("DejaVu Sans");
        font.setPixelSize(20);
        font.setBold(true);
        font.setItalic(true);
        const Metafile file = drawMetafile(QSize(300, 300), [&](QPainter& p) {
            p.setPen(QColor(10, 20, 30));
            p.setFont(font);
            // The baseline starts at the origin, which the translation moves to (50, 60). The
            // rotation turns about that same point, so the three cases expect one position.
            p.translate(50, 60);
            p.rotate(c.rotation);
            p.drawText(QPointF(0, 0), c.text);
        });
        const Record* f = lastOf(file, fn::CREATEFONTINDIRECT);
        ASSERT_TRUE(f);
        // In a Windows font record a negative height means the character height; a positive one
        // would mean the cell height, and the text would come out smaller.
        EXPECT_EQ(f->s(0), -20) << "em height in logical units";
        EXPECT_EQ(f->s(2), c.escapement);
        EXPECT_EQ(f->s(4), 700) << "bold";
        // Words 5 to 8 pack eight one-byte fields, two to a word, and the face name starts at word
        // 9.
        const QByteArray flags = f->bytes(5, 8);
        EXPECT_EQ(flags[0], 1) << "italic";
        EXPECT_EQ(flags[3], 0) << "ANSI_CHARSET";
        // The explicit length takes in the zero byte that ends the eleven-letter name, so a longer
        // name with the same beginning would fail.
        EXPECT_EQ(f->bytes(9, 32).left(12), QByteArray("DejaVu Sans\0", 12));

        const Record* color = lastOf(file, fn::SETTEXTCOLOR);
        ASSERT_TRUE(color);
        EXPECT_EQ(color->u32(0), colorRef(10, 20, 30));
        const Record* align = lastOf(file, fn::SETTEXTALIGN);
        ASSERT_TRUE(align);
        EXPECT_EQ(align->params.at(0), 24) << "TA_BASELINE | TA_LEFT";

        const Record* text = lastOf(file, fn::EXTTEXTOUT);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->s(0), 60) << "y";
        EXPECT_EQ(text->s(1), 50) << "x";
        EXPECT_EQ(text->params.at(2), c.bytes.size());
        EXPECT_EQ(text->params.at(3), 0) << "no options, no rectangle";
        // The length in word 2 counts bytes, two of which fit in a word. The 17 bytes of the first
        // text take 9 words, and the padding byte in the last one is not compared.
        EXPECT_EQ(text->bytes(4, std::size_t(c.bytes.size())), c.bytes);
    }
}

// The clip rectangle in force at each drawing record (SAVEDC + INTERSECTCLIPRECT set it,
// RESTOREDC drops it), for the records of one function.
std::vector<std::optional<QRect>> clipsAt(const Metafile& file, std::uint16_t function)
{
    // Gives one entry per matching record, in file order, with nullopt where no clip is set. It
    // follows a single level: a second INTERSECTCLIPRECT replaces the rectangle instead of
    // narrowing it, and RESTOREDC clears it altogether, so it doesn't suit nested clips.
    std::vector<std::optional<QRect>> clips;
    std::optional<QRect> current;
    for (const Record& r : file.records) {
        if (r.function == fn::INTERSECTCLIPRECT)  // bottom, right, top, left; right and bottom exclusive
            current = QRect(QPoint(r.s(3), r.s(2)), QPoint(r.s(1) - 1, r.s(0) - 1));
        else if (r.function == fn::RESTOREDC)
            current.reset();
        else if (r.function == function)
            clips.push_back(current);
    }
    return clips;
}

// A text clipped to the rectangle Qt laid it out in (as a chart's legend entries are) keeps room
// around it for a player whose font is wider: its clip is its extent plus a margin, a quarter of
// its width plus an em on either side and half an em above and below. What else is drawn in that
// clip keeps the clip as set; a text wholly outside its clip is not written.
TEST(WmfText, ATextsClipHoldsItsExtentWithAMarginForOtherFonts)
{
    QFont font("DejaVu Sans");
    font.setPixelSize(20);
    const QString text = QStringLiteral("t = 0,125");
    const QFontMetricsF metrics(font);
    const qreal width = metrics.horizontalAdvance(text);
    const qreal em = metrics.ascent() + metrics.descent();
    const QPointF baseline(40, 100);
    // drawText positions text by its baseline, so the box starts one ascent above that point.
    const QRectF laidOut(baseline.x(), baseline.y() - metrics.ascent(), width, em);

    struct Case {
        const char* name;
        qreal rotation;  // about the baseline's start
        QRectF clip;  // before the rotation
        bool written;
    };
    // In the last case the clip moves down by two ems, which leaves a full em between the text's
    // bottom and the clip's top. That is more than the half-em margin, so widening the clip can't
    // bring the text back in.
    const Case cases[] = {
        {"clip of the text's own extent", 0, laidOut, true},
        {"clip cutting the text's end", 0, laidOut.adjusted(0, 0, -width / 2, 0), true},
        {"text up the page", -90, laidOut, true},
        {"text wholly outside its clip", 0, laidOut.translated(0, 2 * em), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Qt applies the step added last first: a point is moved so that the baseline start is the
        // origin, rotated, and moved back. The start of the text thus stays where it is.
        QTransform rotation;
        rotation.translate(baseline.x(), baseline.y());
        rotation.rotate(c.rotation);
        rotation.translate(-baseline.x(), -baseline.y());
        const Metafile file = drawMetafile(QSize(300, 300), [&](QPainter& p) {
            p.setTransform(rotation);
            p.setFont(font);
            p.setClipRect(c.clip);
            p.drawText(baseline, text);
            // Drawn after the text under the same painter clip, the line shows whether the wider
            // text clip was dropped again.
            p.drawLine(0, 0, 300, 300);
        });
        const auto textClips = clipsAt(file, fn::EXTTEXTOUT);
        ASSERT_EQ(textClips.size(), c.written ? 1u : 0u);
        const auto lineClips = clipsAt(file, fn::POLYLINE);
        ASSERT_EQ(lineClips.size(), 1u);
        ASSERT_TRUE(lineClips[0]);
        EXPECT_EQ(*lineClips[0], rotation.mapRect(c.clip).toRect()) << "the line keeps the clip as set";
        if (!c.written) continue;
        ASSERT_TRUE(textClips[0]);
        const qreal marginX = width / 4 + em, marginY = em / 2;
        const QRect needed =
            rotation.mapRect(laidOut.adjusted(-marginX, -marginY, marginX, marginY)).toRect();
        // Growing the written clip by one unit on each side absorbs differences in how the edges
        // are rounded.
        EXPECT_TRUE(textClips[0]->adjusted(-1, -1, 1, 1).contains(needed))
            << "clip " << textClips[0]->x() << "," << textClips[0]->y() << " " << textClips[0]->width() << "x"
            << textClips[0]->height() << ", needed " << needed.x() << "," << needed.y() << " "
            << needed.width() << "x" << needed.height();
    }
    // Without a clip, none is written for the text.
    const Metafile unclipped = drawMetafile(QSize(300, 300), [&](QPainter& p) {
        p.setFont(font);
        p.drawText(baseline, text);
    });
    // A single entry without a rectangle shows both that the text was written once and that no
    // clip was in force for it.
    EXPECT_EQ(clipsAt(unclipped, fn::EXTTEXTOUT), (std::vector<std::optional<QRect>>{std::nullopt}));
}

// ---- images -----------------------------------------------------------------------------------

TEST(WmfImage, ImageBecomesStretchDibOfBottomUpBgrRows)
{
    // Four different colours make a swap of rows, columns or colour channels visible in the bytes.
    QImage image(2, 2, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 255, 0));
    image.setPixel(0, 1, qRgb(0, 0, 255));
    image.setPixel(1, 1, qRgba(0, 0, 0, 0));  // transparent: the white page shows
    const Metafile file =
        drawMetafile(QSize(100, 100), [&](QPainter& p) { p.drawImage(QRect(10, 12, 20, 24), image); });
    const Record* dib = lastOf(file, fn::STRETCHDIB);
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->u32(0), 0x00CC0020u) << "SRCCOPY";
    EXPECT_EQ(dib->params.at(2), 0) << "DIB_RGB_COLORS";
    // SrcHeight, SrcWidth, YSrc, XSrc, DestHeight, DestWidth, YDest, XDest
    const std::vector<int> placement{2, 2, 0, 0, 24, 20, 12, 10};
    for (std::size_t i = 0; i < placement.size(); ++i)
        EXPECT_EQ(dib->s(3 + i), placement[i]) << "placement word " << i;
    // The bitmap follows the eight placement words 3 to 10. It has a 40-byte header and two rows
    // of 8 bytes, 56 bytes in total.
    const QByteArray bitmap = dib->bytes(11, 40 + 2 * 8);
    const auto le32 = [&](int at) {
        // Going through uint8_t first prevents sign extension where char is signed: byte 0xFF
        // would otherwise become 0xFFFFFFFF and swamp the other bytes.
        return std::uint32_t(std::uint8_t(bitmap[at])) | std::uint32_t(std::uint8_t(bitmap[at + 1])) << 8 |
               std::uint32_t(std::uint8_t(bitmap[at + 2])) << 16 |
               std::uint32_t(std::uint8_t(bitmap[at + 3])) << 24;
    };
    EXPECT_EQ(le32(0), 40u) << "BITMAPINFOHEADER size";
    EXPECT_EQ(le32(4), 2u) << "width";
    EXPECT_EQ(le32(8), 2u) << "height: positive, rows bottom-up";
    EXPECT_EQ(le32(12) & 0xFFFF, 1u) << "planes";
    EXPECT_EQ(le32(12) >> 16, 24u) << "bits per pixel";
    EXPECT_EQ(le32(16), 0u) << "BI_RGB";
    // Rows of 6 bytes padded to 8: bottom row (blue, white) first, in blue-green-red order.
    const QByteArray pixels = bitmap.mid(40);
    // The explicit length is needed because the data contains zero bytes, at which a plain C
    // string would end.
    EXPECT_EQ(pixels, QByteArray("\xFF\x00\x00\xFF\xFF\xFF\x00\x00"
                                 "\x00\x00\xFF\x00\xFF\x00\x00\x00",
                                 16));
}

// ---- saving -----------------------------------------------------------------------------------

TEST(WmfSave, FileInMissingDirectoryIsNotCreated)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("missing/chart.wmf");
    WmfPaintDevice device(QSize(50, 50));
    {
        QPainter painter(&device);
        painter.drawLine(0, 0, 49, 49);
    }
    QString message;
    // The save must report the failure through its result and message, and must not create the
    // missing directory to make the path work.
    EXPECT_FALSE(device.saveToFile(path, &message));
    EXPECT_EQ(message, "Cannot create file " + path);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty())
        << "nothing written";
}

TEST(WmfSave, ExistingFileIsReplacedByTheMetafile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("chart.wmf");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // The old content is far longer than the metafile, so a save that overwrote without
        // truncating would leave a tail of x bytes and fail the comparison at the end.
        old.write(QByteArray(100000, 'x'));
    }
    WmfPaintDevice device(QSize(50, 50));
    {
        QPainter painter(&device);
        painter.drawEllipse(5, 5, 40, 40);
    }
    QString message;
    ASSERT_TRUE(device.saveToFile(path, &message)) << message.toStdString();
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The bytes are generated again after the save, so this also requires that saving leaves the
    // device's output unchanged.
    EXPECT_EQ(saved.readAll(), device.toByteArray());
}

}  // namespace
}  // namespace trelok::wmftest
