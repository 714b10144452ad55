#include "widgets/wmf/WmfPaintEngine.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <numbers>

#include <algorithm>
#include <array>
#include <cmath>

namespace trelok::wmf {

namespace {

// Point counts are signed 16-bit in the records; old players also copy each record into one
// buffer, so long point lists are cut into records of at most this many points.
constexpr int maxPointsPerRecord = 8000;

// A text's clip holds the text as Qt laid it out plus this margin: a quarter of its width plus
// one em to the left and right, half an em above and below. A player that draws the text with
// another font (a wider face, other metrics) would otherwise cut its end off at the clip.
constexpr qreal textClipWidthMargin = 0.25;
constexpr qreal textClipEmMarginX = 1.0;
constexpr qreal textClipEmMarginY = 0.5;

// A path too long for one record is cut into halves of its bounding box this many times at most;
// 2^20 pieces is far beyond any chart, so past that the outline is thinned instead.
constexpr int maxPieceDepth = 20;

int logicalCoordinate(qreal v)
{
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(std::round(v), -32768.0, 32767.0));
}

bool isFinite(const QPointF& p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

// Consecutive points that rounded to the same logical point add nothing to a line or a fill.
QPolygon withoutRepeats(const QPolygon& points)
{
    QPolygon out;
    out.reserve(points.size());
    for (const QPoint& p : points)
        if (out.isEmpty() || out.last() != p) out.append(p);
    return out;
}

QPolygon toLogical(const QPolygonF& devicePoints)
{
    QPolygon out;
    out.reserve(devicePoints.size());
    for (const QPointF& p : devicePoints)
        out.append(QPoint(logicalCoordinate(p.x()), logicalCoordinate(p.y())));
    return withoutRepeats(out);
}

QColor averageColor(const QImage& image)
{
    if (image.isNull()) return Qt::black;
    // A small copy is enough for a mean colour.
    const QImage small = image.scaled(std::min(image.width(), 64), std::min(image.height(), 64))
                             .convertToFormat(QImage::Format_ARGB32);
    double r = 0, g = 0, b = 0, a = 0;
    for (int y = 0; y < small.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(small.constScanLine(y));
        for (int x = 0; x < small.width(); ++x) {
            r += qRed(line[x]);
            g += qGreen(line[x]);
            b += qBlue(line[x]);
            a += qAlpha(line[x]);
        }
    }
    const double n = double(small.width()) * small.height();
    return QColor(qRound(r / n), qRound(g / n), qRound(b / n), qRound(a / n));
}

// The one colour a WMF brush or pen can have for any Qt brush.
QColor representativeColor(const QBrush& brush)
{
    if (const QGradient* gradient = brush.gradient()) {
        const QGradientStops stops = gradient->stops();
        if (stops.isEmpty()) return Qt::black;
        double r = 0, g = 0, b = 0, a = 0;
        for (const auto& stop : stops) {
            r += stop.second.redF();
            g += stop.second.greenF();
            b += stop.second.blueF();
            a += stop.second.alphaF();
        }
        const double n = double(stops.size());
        return QColor::fromRgbF(float(r / n), float(g / n), float(b / n), float(a / n));
    }
    if (brush.style() == Qt::TexturePattern) return averageColor(brush.textureImage());
    return brush.color();
}

// Share of the pixels a dense pattern covers (Qt::Dense1Pattern ... Qt::Dense7Pattern).
qreal densePatternCoverage(Qt::BrushStyle style)
{
    switch (style) {
    case Qt::Dense1Pattern:
        return 0.94;
    case Qt::Dense2Pattern:
        return 0.88;
    case Qt::Dense3Pattern:
        return 0.63;
    case Qt::Dense4Pattern:
        return 0.50;
    case Qt::Dense5Pattern:
        return 0.37;
    case Qt::Dense6Pattern:
        return 0.12;
    case Qt::Dense7Pattern:
        return 0.06;
    default:
        return 1.0;
    }
}

// Windows-1252 bytes for the few typographic characters outside Latin-1 that labels use.
char windows1252Extra(char16_t c)
{
    switch (c) {
    case u'\u20AC':
        return char(0x80);
    case u'\u201A':
        return char(0x82);
    case u'\u201E':
        return char(0x84);
    case u'\u2026':
        return char(0x85);
    case u'\u2018':
        return char(0x91);
    case u'\u2019':
        return char(0x92);
    case u'\u201C':
        return char(0x93);
    case u'\u201D':
        return char(0x94);
    case u'\u2022':
        return char(0x95);
    case u'\u2013':
        return char(0x96);
    case u'\u2014':
        return char(0x97);
    case u'\u2122':
        return char(0x99);
    case u'\u2212':
        return '-';
    case u'\u0141':
        return 'L';  // Ł and ł have no decomposition
    case u'\u0142':
        return 'l';
    default:
        return 0;
    }
}

// The text in the ANSI code page the font record names: Latin-1, a few Windows-1252 signs,
// and letters outside it (Polish ą, ś, ż, ...) reduced to their base letter.
char ansiByte(QChar c)
{
    if (c.unicode() < 0x100) return static_cast<char>(c.unicode());
    if (const char extra = windows1252Extra(c.unicode())) return extra;
    const QString decomposed = c.decomposition();
    if (!decomposed.isEmpty() && decomposed.front().unicode() < 0x80)
        return static_cast<char>(decomposed.front().unicode());
    return '?';
}

}  // namespace

WmfPaintEngine::WmfPaintEngine(QSize sizeInPixels, int dotsPerInch)
    // Every feature is claimed so that QPainter hands over untransformed primitives, paths, text
    // and images instead of rasterising them; what WMF cannot express is approximated here.
    : QPaintEngine(QPaintEngine::AllFeatures),
      size_(sizeInPixels),
      dpi_(dotsPerInch)
{
}

bool WmfPaintEngine::begin(QPaintDevice*)
{
    if (records_.isEmpty()) {
        records_.setMapMode(MM_ANISOTROPIC);
        records_.setWindowOrg(QPoint(0, 0));
        records_.setWindowExt(size_);
        records_.setBkMode(TRANSPARENT);
    }
    transform_ = QTransform();
    pen_ = QPen();
    brush_ = QBrush();
    opacity_ = 1.0;
    clipEnabled_ = false;
    clip_.reset();
    return true;
}

bool WmfPaintEngine::end()
{
    clipEnabled_ = false;
    syncClip();
    return true;
}

QByteArray WmfPaintEngine::metafile() const
{
    RecordBuffer records = records_;
    records.eof();
    return placeableMetafile(records, size_, dpi_, objectCount_);
}

void WmfPaintEngine::updateState(const QPaintEngineState& state)
{
    const QPaintEngine::DirtyFlags flags = state.state();
    if (flags & DirtyTransform) transform_ = state.transform();
    if (flags & DirtyPen) pen_ = state.pen();
    if (flags & DirtyBrush) brush_ = state.brush();
    if (flags & DirtyOpacity) opacity_ = state.opacity();
    if (flags & DirtyClipEnabled) clipEnabled_ = state.isClipEnabled();
    // A clip is given in the coordinates in force when it was set: it is kept in device units.
    if (flags & DirtyClipRegion)
        applyClip(transform_.mapRect(QRectF(state.clipRegion().boundingRect())), state.clipOperation());
    if (flags & DirtyClipPath)
        applyClip(transform_.map(state.clipPath()).boundingRect(), state.clipOperation());
}

// ---- Qt state to WMF objects ------------------------------------------------------------------

std::optional<QRgb> WmfPaintEngine::opaqueColor(const QColor& color) const
{
    // WMF has no transparency: a translucent colour is mixed with the white page, an invisible
    // one gives a null pen or brush.
    const qreal alpha = color.alphaF() * opacity_;
    if (alpha < 0.5 / 255) return std::nullopt;
    const auto mix = [alpha](int c) { return qRound(c * alpha + 255 * (1 - alpha)); };
    return qRgb(mix(color.red()), mix(color.green()), mix(color.blue()));
}

WmfPaintEngine::PenObject WmfPaintEngine::penObject(const QPen& pen) const
{
    constexpr PenObject nullPen{PS_NULL, 1, 0};
    if (pen.style() == Qt::NoPen || pen.brush().style() == Qt::NoBrush) return nullPen;
    const std::optional<QRgb> color = opaqueColor(representativeColor(pen.brush()));
    if (!color) return nullPen;

    std::uint16_t style = PS_SOLID;
    switch (pen.style()) {
    case Qt::DashLine:
        style = PS_DASH;
        break;
    case Qt::DotLine:
        style = PS_DOT;
        break;
    case Qt::DashDotLine:
        style = PS_DASHDOT;
        break;
    case Qt::DashDotDotLine:
        style = PS_DASHDOTDOT;
        break;
    case Qt::CustomDashLine:
        style = PS_DASH;
        break;
    default:
        break;
    }

    // A cosmetic pen's width is in device pixels; any other pen scales with the transform.
    const qreal scale = pen.isCosmetic() ? 1.0 : std::sqrt(std::abs(transform_.determinant()));
    const int width = std::clamp(qRound(pen.widthF() * scale), 1, 32767);
    if (width > 1) {
        switch (pen.capStyle()) {
        case Qt::FlatCap:
            style |= PS_ENDCAP_FLAT;
            break;
        case Qt::SquareCap:
            style |= PS_ENDCAP_SQUARE;
            break;
        default:
            style |= PS_ENDCAP_ROUND;
            break;
        }
        switch (pen.joinStyle()) {
        case Qt::BevelJoin:
            style |= PS_JOIN_BEVEL;
            break;
        case Qt::RoundJoin:
            style |= PS_JOIN_ROUND;
            break;
        default:
            style |= PS_JOIN_MITER;
            break;
        }
    }
    return PenObject{style, static_cast<std::int16_t>(width), *color};
}

WmfPaintEngine::BrushObject WmfPaintEngine::brushObject(const QBrush& brush) const
{
    constexpr BrushObject nullBrush{BS_NULL, 0, 0};
    if (brush.style() == Qt::NoBrush) return nullBrush;
    QColor color = representativeColor(brush);
    std::optional<std::uint16_t> hatch;
    switch (brush.style()) {
    case Qt::HorPattern:
        hatch = HS_HORIZONTAL;
        break;
    case Qt::VerPattern:
        hatch = HS_VERTICAL;
        break;
    case Qt::CrossPattern:
        hatch = HS_CROSS;
        break;
    case Qt::BDiagPattern:
        hatch = HS_BDIAGONAL;
        break;
    case Qt::FDiagPattern:
        hatch = HS_FDIAGONAL;
        break;
    case Qt::DiagCrossPattern:
        hatch = HS_DIAGCROSS;
        break;
    default:
        // A dense pattern becomes its colour thinned by the share of pixels it covers.
        color.setAlphaF(float(color.alphaF() * densePatternCoverage(brush.style())));
        break;
    }
    const std::optional<QRgb> rgb = opaqueColor(color);
    if (!rgb) return nullBrush;
    if (hatch) return BrushObject{BS_HATCHED, *rgb, *hatch};
    return BrushObject{BS_SOLID, *rgb, 0};
}

LogFont WmfPaintEngine::logFont(const QFont& font) const
{
    LogFont f;
    const qreal pixels = font.pixelSize() > 0 ? qreal(font.pixelSize()) : font.pointSizeF() * dpi_ / 72.0;
    const qreal verticalScale = std::hypot(transform_.m21(), transform_.m22());
    // A negative height asks for that character (em) height, as Qt's pixel size means.
    f.height = static_cast<std::int16_t>(-std::clamp(qRound(pixels * verticalScale), 1, 32767));
    // Escapement counts tenths of a degree counter-clockwise on the page, whose y axis points down.
    const qreal degrees = std::atan2(-transform_.m12(), transform_.m11()) * 180.0 / std::numbers::pi;
    int tenths = qRound(degrees * 10.0) % 3600;
    if (tenths < 0) tenths += 3600;
    f.escapement = static_cast<std::int16_t>(tenths);
    f.orientation = f.escapement;
    f.weight = static_cast<std::int16_t>(
        std::clamp(static_cast<int>(font.weight()), 1, 1000));  // same 100..900 scale
    f.italic = font.style() != QFont::StyleNormal;
    f.underline = font.underline();
    f.strikeOut = font.strikeOut();
    f.charSet = 0;  // ANSI_CHARSET
    // PitchAndFamily (family in the high nibble) lets a player that lacks the face, or knows the
    // generic names of fontconfig ("Sans Serif", "Monospace") only as unknown faces, pick a like one.
    QFont::StyleHint hint = font.styleHint();
    if (hint == QFont::AnyStyle) {
        const QString family = font.family().toLower();
        if (family.contains("mono") || family.contains("courier"))
            hint = QFont::Monospace;
        else if (family.contains("sans"))
            hint = QFont::SansSerif;
        else if (family.contains("serif") || family.contains("times"))
            hint = QFont::Serif;
    }
    switch (hint) {
    case QFont::SansSerif:
        f.pitchAndFamily = 0x20;
        break;  // FF_SWISS
    case QFont::Serif:
        f.pitchAndFamily = 0x10;
        break;  // FF_ROMAN
    case QFont::Monospace:
        f.pitchAndFamily = 0x30 | 0x01;
        break;  // FF_MODERN, FIXED_PITCH
    case QFont::Cursive:
        f.pitchAndFamily = 0x40;
        break;  // FF_SCRIPT
    case QFont::Decorative:
        f.pitchAndFamily = 0x50;
        break;  // FF_DECORATIVE
    default:
        f.pitchAndFamily = 0x00;
        break;  // FF_DONTCARE
    }
    QByteArray face;
    for (QChar c : font.family()) face.append(ansiByte(c));
    f.faceName = face.left(31);
    return f;
}

// ---- the object table -------------------------------------------------------------------------

int WmfPaintEngine::allocateSlot()
{
    const auto free = std::find(slotUsed_.begin(), slotUsed_.end(), false);
    const int slot = static_cast<int>(free - slotUsed_.begin());
    if (free == slotUsed_.end())
        slotUsed_.push_back(true);
    else
        *free = true;
    objectCount_ = std::max(objectCount_, static_cast<int>(slotUsed_.size()));
    return slot;
}

void WmfPaintEngine::releaseSlot(int slot)
{
    records_.deleteObject(static_cast<std::uint16_t>(slot));
    slotUsed_[static_cast<std::size_t>(slot)] = false;
}

bool WmfPaintEngine::slotInSavedState(int slot) const
{
    return savedDc_ &&
           (slot == savedDc_->penSlot || slot == savedDc_->brushSlot || slot == savedDc_->fontSlot);
}

void WmfPaintEngine::replaceSelected(int& selectedSlot, int newSlot)
{
    // Select the new object before deleting the old one, which must not be deleted while selected.
    // An object the saved state holds stays: META_RESTOREDC selects it again.
    records_.selectObject(static_cast<std::uint16_t>(newSlot));
    const int old = selectedSlot;
    selectedSlot = newSlot;
    if (old >= 0 && !slotInSavedState(old)) releaseSlot(old);
}

void WmfPaintEngine::selectPen(const PenObject& pen)
{
    if (dc_.pen == pen) return;
    records_.createPenIndirect(pen.style, pen.width, pen.color);
    replaceSelected(dc_.penSlot, allocateSlot());
    dc_.pen = pen;
}

void WmfPaintEngine::selectBrush(const BrushObject& brush)
{
    if (dc_.brush == brush) return;
    records_.createBrushIndirect(brush.style, brush.color, brush.hatch);
    replaceSelected(dc_.brushSlot, allocateSlot());
    dc_.brush = brush;
}

void WmfPaintEngine::selectFont(const LogFont& font)
{
    if (dc_.font == font) return;
    records_.createFontIndirect(font);
    replaceSelected(dc_.fontSlot, allocateSlot());
    dc_.font = font;
}

void WmfPaintEngine::selectNullPen() { selectPen(PenObject{PS_NULL, 1, 0}); }

void WmfPaintEngine::setTextColor(QRgb color)
{
    if (dc_.textColor == color) return;
    records_.setTextColor(color);
    dc_.textColor = color;
}

void WmfPaintEngine::setTextAlign(std::uint16_t mode)
{
    if (dc_.textAlign == mode) return;
    records_.setTextAlign(mode);
    dc_.textAlign = mode;
}

void WmfPaintEngine::setPolyFillMode(std::uint16_t mode)
{
    if (dc_.polyFillMode == mode) return;
    records_.setPolyFillMode(mode);
    dc_.polyFillMode = mode;
}

// ---- clipping ---------------------------------------------------------------------------------

void WmfPaintEngine::applyClip(const QRectF& deviceRect, Qt::ClipOperation operation)
{
    // WMF keeps rectangles only: a clip path or region is replaced by its bounding rectangle.
    switch (operation) {
    case Qt::NoClip:
        clip_.reset();
        break;
    case Qt::ReplaceClip:
        clip_ = deviceRect;
        break;
    case Qt::IntersectClip:
        clip_ = clip_ ? clip_->intersected(deviceRect) : deviceRect;
        break;
    }
}

void WmfPaintEngine::syncClip() { syncClipTo(clipEnabled_ ? clip_ : std::nullopt); }

void WmfPaintEngine::syncClipTo(const std::optional<QRectF>& deviceClip)
{
    // Recorded only when something is drawn, so that clips set and replaced in between cost nothing.
    std::optional<QRect> wanted;
    if (deviceClip) {
        const int left = logicalCoordinate(deviceClip->left());
        const int top = logicalCoordinate(deviceClip->top());
        const int right = std::max(left, logicalCoordinate(deviceClip->right()));
        const int bottom = std::max(top, logicalCoordinate(deviceClip->bottom()));
        wanted = QRect(QPoint(left, top), QSize(right - left, bottom - top));
    }
    if (wanted == emittedClip_) return;
    if (emittedClip_) restoreDc();
    if (wanted) {
        saveDc();
        records_.intersectClipRect(*wanted);
    }
    emittedClip_ = wanted;
}

void WmfPaintEngine::saveDc()
{
    records_.saveDc();
    savedDc_ = dc_;
}

void WmfPaintEngine::restoreDc()
{
    records_.restoreDc();
    const DcState current = dc_;
    dc_ = *savedDc_;
    savedDc_.reset();
    // Objects selected since the save are no longer selected: nothing refers to them any more.
    for (const int slot : {current.penSlot, current.brushSlot, current.fontSlot})
        if (slot >= 0 && slot != dc_.penSlot && slot != dc_.brushSlot && slot != dc_.fontSlot)
            releaseSlot(slot);
}

// ---- geometry ---------------------------------------------------------------------------------

QPoint WmfPaintEngine::toDevice(const QPointF& p) const
{
    const QPointF d = transform_.map(p);
    return QPoint(logicalCoordinate(d.x()), logicalCoordinate(d.y()));
}

QPolygon WmfPaintEngine::toDevice(const QPointF* points, int count) const
{
    QPolygon out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) out.append(toDevice(points[i]));
    return out;
}

bool WmfPaintEngine::axisAligned() const { return transform_.type() <= QTransform::TxScale; }

QRect WmfPaintEngine::deviceRect(const QRectF& r) const
{
    const QRectF d = transform_.mapRect(r.normalized());
    const int left = logicalCoordinate(d.left());
    const int top = logicalCoordinate(d.top());
    const int right = logicalCoordinate(d.right());
    const int bottom = logicalCoordinate(d.bottom());
    return QRect(QPoint(left, top), QSize(right - left, bottom - top));
}

void WmfPaintEngine::strokePolyline(const QPolygon& points)
{
    const PenObject pen = penObject(pen_);
    if (pen.style == PS_NULL) return;
    QPolygon line = withoutRepeats(points);
    if (line.isEmpty()) return;
    if (line.size() == 1) line.append(line.first());
    syncClip();
    selectPen(pen);
    // Pieces overlap by one point, so that each starts where the previous one ends.
    for (int start = 0;; start += maxPointsPerRecord - 1) {
        const int count = std::min<int>(maxPointsPerRecord, int(line.size()) - start);
        records_.polyline(std::span<const QPoint>(line.constData() + start, static_cast<std::size_t>(count)));
        if (start + count >= line.size()) break;
    }
}

void WmfPaintEngine::polygonRecord(const QPolygon& polygon)
{
    records_.polygon(std::span<const QPoint>(polygon.constData(), static_cast<std::size_t>(polygon.size())));
}

// Fills with the selected brush and pen; polygons too long for one record are cut into pieces.
void WmfPaintEngine::fillPolygons(const QVector<QPolygon>& polygons, Qt::FillRule rule)
{
    qsizetype total = 0;
    for (const QPolygon& p : polygons) total += p.size();
    if (total == 0) return;
    if (total <= maxPointsPerRecord) {
        setPolyFillMode(rule == Qt::WindingFill ? WINDING : ALTERNATE);
        if (polygons.size() == 1)
            polygonRecord(polygons.front());
        else
            records_.polyPolygon(QVector<QVector<QPoint>>(polygons.begin(), polygons.end()));
        return;
    }
    QPainterPath path;
    path.setFillRule(rule);
    for (const QPolygon& p : polygons) {
        path.addPolygon(QPolygonF(p));
        path.closeSubpath();
    }
    fillPathPieces(path, 0);
}

void WmfPaintEngine::fillPathPieces(const QPainterPath& devicePath, int depth)
{
    QVector<QPolygon> polygons;
    qsizetype total = 0;
    for (const QPolygonF& sub : devicePath.toSubpathPolygons()) {
        const QPolygon p = toLogical(sub);
        if (p.size() >= 3) {
            total += p.size();
            polygons.append(p);
        }
    }
    if (polygons.isEmpty()) return;
    if (total <= maxPointsPerRecord) {
        fillPolygons(polygons, devicePath.fillRule());
        return;
    }
    if (depth < maxPieceDepth) {
        // Halve the bounding box across its longer side: each half holds fewer vertices, and the
        // halves together fill exactly the area of the whole.
        const QRectF box = devicePath.boundingRect();
        const bool wide = box.width() >= box.height();
        const QRectF first = wide ? QRectF(box.left(), box.top(), box.width() / 2, box.height())
                                  : QRectF(box.left(), box.top(), box.width(), box.height() / 2);
        const QRectF second =
            wide ? QRectF(first.right(), box.top(), box.width() - first.width(), box.height())
                 : QRectF(box.left(), first.bottom(), box.width(), box.height() - first.height());
        for (const QRectF& half : {first, second}) {
            QPainterPath window;
            window.addRect(half);
            const QPainterPath piece = devicePath.intersected(window).simplified();
            if (!piece.isEmpty()) fillPathPieces(piece, depth + 1);
        }
        return;
    }
    // Last resort: keep every n-th vertex, and as many polygons as fit in one record.
    const qsizetype step = (2 * total + maxPointsPerRecord - 1) / maxPointsPerRecord;
    QVector<QPolygon> thinned;
    qsizetype kept = 0;
    for (const QPolygon& p : polygons) {
        QPolygon t;
        for (qsizetype i = 0; i < p.size(); i += step) t.append(p[i]);
        if (t.size() < 3 || kept + t.size() > maxPointsPerRecord) continue;
        kept += t.size();
        thinned.append(t);
    }
    fillPolygons(thinned, devicePath.fillRule());
}

void WmfPaintEngine::drawDevicePolygon(const QPolygon& polygon, Qt::FillRule rule)
{
    QPolygon outline = withoutRepeats(polygon);
    if (outline.size() > 1 && outline.first() == outline.last()) outline.removeLast();
    if (outline.isEmpty()) return;
    const PenObject pen = penObject(pen_);
    const BrushObject brush = brushObject(brush_);
    if (pen.style == PS_NULL && brush.style == BS_NULL) return;
    syncClip();
    if (outline.size() <= maxPointsPerRecord) {
        selectPen(pen);
        selectBrush(brush);
        setPolyFillMode(rule == Qt::WindingFill ? WINDING : ALTERNATE);
        polygonRecord(outline);
        return;
    }
    // Too long for one record: fill the pieces without outline, then stroke the closed outline.
    if (brush.style != BS_NULL) {
        selectNullPen();
        selectBrush(brush);
        fillPolygons({outline}, rule);
    }
    outline.append(outline.first());
    strokePolyline(outline);
}

// ---- drawing ----------------------------------------------------------------------------------

void WmfPaintEngine::drawRects(const QRectF* rects, int rectCount)
{
    const PenObject pen = penObject(pen_);
    const BrushObject brush = brushObject(brush_);
    if (pen.style == PS_NULL && brush.style == BS_NULL) return;
    for (int i = 0; i < rectCount; ++i) {
        if (axisAligned()) {
            syncClip();
            selectPen(pen);
            selectBrush(brush);
            records_.rectangle(deviceRect(rects[i]));
        } else {
            const QRectF& r = rects[i];
            const std::array<QPointF, 4> corners{r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
            drawDevicePolygon(toDevice(corners.data(), 4), Qt::OddEvenFill);
        }
    }
}

void WmfPaintEngine::drawLines(const QLineF* lines, int lineCount)
{
    // Lines that continue one another (a ticked axis, a path drawn as segments) become one polyline.
    QPolygon run;
    for (int i = 0; i < lineCount; ++i) {
        if (!isFinite(lines[i].p1()) || !isFinite(lines[i].p2())) continue;
        const QPoint a = toDevice(lines[i].p1());
        const QPoint b = toDevice(lines[i].p2());
        if (!run.isEmpty() && run.last() == a) {
            run.append(b);
        } else {
            strokePolyline(run);
            run = QPolygon({a, b});
        }
    }
    strokePolyline(run);
}

void WmfPaintEngine::drawEllipse(const QRectF& rect)
{
    if (!axisAligned()) {
        QPainterPath path;
        path.addEllipse(rect);
        drawPath(path);
        return;
    }
    const PenObject pen = penObject(pen_);
    const BrushObject brush = brushObject(brush_);
    if (pen.style == PS_NULL && brush.style == BS_NULL) return;
    syncClip();
    selectPen(pen);
    selectBrush(brush);
    records_.ellipse(deviceRect(rect));
}

void WmfPaintEngine::drawPath(const QPainterPath& path)
{
    if (path.isEmpty()) return;
    const QList<QPolygonF> subpaths = path.toSubpathPolygons(transform_);
    // A single closed outline is one polygon drawn with pen and brush together.
    if (subpaths.size() == 1 && subpaths.front().isClosed()) {
        drawDevicePolygon(toLogical(subpaths.front()), path.fillRule());
        return;
    }
    const BrushObject brush = brushObject(brush_);
    if (brush.style != BS_NULL) {
        QVector<QPolygon> polygons;
        for (const QPolygonF& sub : subpaths) {
            const QPolygon p = toLogical(sub);
            if (p.size() >= 3) polygons.append(p);
        }
        if (!polygons.isEmpty()) {
            syncClip();
            selectNullPen();
            selectBrush(brush);
            fillPolygons(polygons, path.fillRule());
        }
    }
    for (const QPolygonF& sub : subpaths) strokePolyline(toLogical(sub));
}

void WmfPaintEngine::drawPoints(const QPointF* points, int pointCount)
{
    // A point is a one-unit line: the pen's width and caps give it its size.
    for (int i = 0; i < pointCount; ++i) {
        if (!isFinite(points[i])) continue;
        const QPoint p = toDevice(points[i]);
        strokePolyline(QPolygon({p, p + QPoint(1, 0)}));
    }
}

void WmfPaintEngine::drawPolygon(const QPointF* points, int pointCount, PolygonDrawMode mode)
{
    if (pointCount <= 0) return;
    if (mode == PolylineMode) {
        // A non-finite point breaks the line, as a gap in the data.
        int start = 0;
        for (int i = 0; i <= pointCount; ++i) {
            if (i == pointCount || !isFinite(points[i])) {
                if (i > start) strokePolyline(toDevice(points + start, i - start));
                start = i + 1;
            }
        }
        return;
    }
    QPolygon polygon;
    polygon.reserve(pointCount);
    for (int i = 0; i < pointCount; ++i)
        if (isFinite(points[i])) polygon.append(toDevice(points[i]));
    drawDevicePolygon(polygon, mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
}

void WmfPaintEngine::drawPixmap(const QRectF& rect, const QPixmap& pixmap, const QRectF& source)
{
    drawImage(rect, pixmap.toImage(), source);
}

void WmfPaintEngine::drawImage(const QRectF& rect, const QImage& image, const QRectF& source,
                               Qt::ImageConversionFlags)
{
    const QRect dest = deviceRect(rect);  // a rotated image is placed in its bounding box
    const QRect src = source.toAlignedRect() & image.rect();
    if (dest.isEmpty() || src.isEmpty()) return;
    syncClip();
    QImage part = image.copy(src);
    // A source much finer than its place on the page only makes the file bigger.
    if (part.width() > 2 * dest.width() || part.height() > 2 * dest.height())
        part =
            part.scaled(std::min(part.width(), 2 * dest.width()), std::min(part.height(), 2 * dest.height()),
                        Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // A DIB has no alpha: transparent pixels show the white page.
    QImage opaque(part.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    {
        QPainter painter(&opaque);
        painter.drawImage(0, 0, part);
    }
    records_.stretchDib(dest, opaque);
}

void WmfPaintEngine::drawTextItem(const QPointF& position, const QTextItem& textItem)
{
    const QString text = textItem.text();
    if (text.isEmpty()) return;
    const std::optional<QRgb> color = opaqueColor(representativeColor(pen_.brush()));
    if (!color || pen_.style() == Qt::NoPen) return;
    if (clipEnabled_ && clip_) {
        // The text's extent as laid out, and the room a player's own font may need around it.
        const qreal em = textItem.ascent() + textItem.descent();
        const QRectF extent(position.x(), position.y() - textItem.ascent(), textItem.width(), em);
        const QRectF deviceExtent = transform_.mapRect(extent);
        // A text wholly outside its clip shows nothing, as on screen.
        if (!clip_->intersects(deviceExtent)) return;
        const qreal marginX = textClipWidthMargin * textItem.width() + textClipEmMarginX * em;
        const qreal marginY = textClipEmMarginY * em;
        syncClipTo(clip_->united(transform_.mapRect(extent.adjusted(-marginX, -marginY, marginX, marginY))));
    } else {
        syncClip();
    }

    // No advances (Dx) are written: the player lays the text out with its own font, and
    // converters then keep the string whole instead of placing each letter apart.
    const QFont font = textItem.font();
    QByteArray bytes;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isLowSurrogate()) continue;
        bytes.append(text[i].isHighSurrogate() ? '?' : ansiByte(text[i]));
    }

    selectFont(logFont(font));
    setTextColor(*color);
    setTextAlign(TA_BASELINE);  // the position is on the baseline, at the left
    records_.extTextOut(toDevice(position), bytes);
}

}  // namespace trelok::wmf
